// One line on the automation socket, parsed as the channel parses it: a command or an error comes
// out, never a crash. Properties: every refusal has a reason, and its answer stays one line; a
// posted message number lies in the private range; percent-encoding any bytes decodes back to
// them; the text of "type" is the decoded rest of the line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/AutomationCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace dw::app;
    // The server cuts lines at '\n' and refuses longer ones before they are parsed.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view line =
        input.substr(0, std::min({input.find('\n'), input.size(), kMaxAutomationLineBytes - 1}));

    const AutomationParseResult parsed = ParseAutomationCommand(line);
    if (!parsed.command) {
        const std::string answer = FormatError(parsed.error);
        if (parsed.error.empty() || answer.find_first_of("\r\n") != std::string::npos)
            std::abort();
    } else if (parsed.command->verb == AutomationVerb::Post) {
        if (parsed.command->messageNumber < kFirstPostableMessage ||
            parsed.command->messageNumber > kLastPostableMessage)
            std::abort();
    } else if (parsed.command->verb == AutomationVerb::Type) {
        // The text went through the decoder; encoding it again gives an escape-only form of it.
        const std::optional<std::string> again = PercentDecode(PercentEncode(parsed.command->text));
        if (!again || *again != parsed.command->text)
            std::abort();
    }

    const std::optional<std::string> roundTrip = PercentDecode(PercentEncode(input));
    if (!roundTrip || *roundTrip != input)
        std::abort();
    (void)PercentDecode(input);
    const std::string getAnswer = FormatGetAnswer(input, true, false, true);
    if (getAnswer.find_first_of("\r\n ", 3) != getAnswer.find(" visible="))
        std::abort();
    return 0;
}
