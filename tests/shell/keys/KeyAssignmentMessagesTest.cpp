// The messages a write of the edited keys ends with, in English: the macros that do not fit
// (with the excess and the macro that no longer fits), a macro image that could not be written,
// a key map that could not be written, and nothing at all for a clean write.

#include <gtest/gtest.h>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "shell/keys/CKeyAssignmentHandlers.h"
#include "ui/core/CResourceManager.h"

namespace dw {
namespace {

TEST(KeyAssignmentMessages, TellWhatTheWriteDid)
{
    ASSERT_TRUE(
        ui::CResourceManager::GetInstance().LoadLanguage(DW_RESOURCES_DIR L"/skin/lan_en.xml"));
    KeyWriteOutcome tooLarge;
    tooLarge.kind = KeyWriteOutcome::Kind::MacrosDontFit;
    tooLarge.excess = 12;
    tooLarge.macroNotFitting = 1;
    KeyWriteOutcome macroFailed;
    macroFailed.macroWriteFailed = true;
    KeyWriteOutcome mapFailed;
    mapFailed.kind = KeyWriteOutcome::Kind::KeyMapFailed;
    struct Case {
        const char* what;
        KeyWriteOutcome outcome;
        std::vector<std::wstring> contains;
    };
    const Case cases[] = {
        {"macros too large", tooLarge, {L"by 12 events", L"\nThis macro no longer fits: Jump"}},
        {"macro image not written", macroFailed, {L"macros could not be written"}},
        {"key map not written", mapFailed, {L"key map could not be written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring text = CKeyAssignmentHandlers::OutcomeMessage(c.outcome, L"Jump");
        for (const std::wstring& part : c.contains)
            EXPECT_NE(text.find(part), std::wstring::npos) << std::string(text.begin(), text.end());
    }
    EXPECT_TRUE(CKeyAssignmentHandlers::OutcomeMessage(KeyWriteOutcome{}, L"Jump").empty());
}

}  // namespace
}  // namespace dw
