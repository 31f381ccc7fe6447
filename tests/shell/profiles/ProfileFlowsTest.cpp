// The profile flows' pure parts: which message a switch shows for its macro result.

#include <gtest/gtest.h>

#include "shell/frame/MessageTexts.h"
#include "shell/profiles/CProfileHandlers.h"

namespace dw {
namespace {

TEST(ProfileFlows, TheMacroResultChoosesTheMessage)
{
    struct Case {
        int macroResult;
        std::optional<int> message;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {-1, msgtext::kMacroWriteFailed},
        {-101, msgtext::kMacroWriteFailed},  // not linked: a failed download all the same
        {-103, msgtext::kMacroWriteFailed},
        {1, msgtext::kMacroMemoryExceeded},
        {40, msgtext::kMacroMemoryExceeded},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacroMessageNumber(c.macroResult), c.message) << c.macroResult;
}

}  // namespace
}  // namespace dw
