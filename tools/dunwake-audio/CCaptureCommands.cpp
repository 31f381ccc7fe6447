/*
 * Turns the main program's numbered commands and style-colour blocks into actions, keeping the
 * sending flag and the current colour between calls. OnCommand and OnStyleColour update that state
 * and say whether a colour send or a restart is due, and ColourBlock encodes the colour they left.
 */
#include "CCaptureCommands.h"

#include <algorithm>

#include "keyboard/AudioPackets.h"

namespace dw::audio {
namespace {

constexpr platform::WParam kStart = 2;
constexpr platform::WParam kRestart = 4;
constexpr platform::WParam kSendColour = 5;
constexpr platform::WParam kRed = 6;
constexpr platform::WParam kBlue = 8;

// Clamps a value into one colour component: -5 gives 0 and 300 gives 255.
int32_t Component(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255));
}

}  // namespace

CCaptureCommands::Action CCaptureCommands::OnCommand(platform::WParam command,
                                                     platform::LParam value)
{
    if (command == kStart) {
        m_sending = true;
        return Action::None;
    }
    if (command == kRestart)
        return Action::RestartAnalysis;
    if (command == kSendColour)
        return Action::SendColour;
    // Commands 6, 7 and 8 index red, green and blue, so command 7 writes m_colour[1].
    if (command >= kRed && command <= kBlue) {
        m_colour[command - kRed] = Component(value);
        return Action::SendColour;
    }
    return Action::None;
}

CCaptureCommands::Action CCaptureCommands::OnStyleColour(std::span<const uint8_t> block)
{
    const std::optional<Triple> colour = DecodeStyleColour(block);
    if (!colour)
        return Action::None;
    for (size_t i = 0; i < 3; ++i)
        m_colour[i] = Component((*colour)[i]);
    return Action::SendColour;
}

std::vector<uint8_t> CCaptureCommands::ColourBlock() const
{
    return EncodeColourInput(m_colour[0], m_colour[1], m_colour[2]);
}

}  // namespace dw::audio
