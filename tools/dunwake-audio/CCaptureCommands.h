#pragma once

// What the capture program does with the main program's commands (registered message EBE19,
// wParam the command) and its colour block (kind 10):
//
//   2        start sending sound packets (none are sent before it)
//   4        start the analysis afresh (the sound so far is forgotten)
//   5        send the current colour to the main program (a kind-2 colour input)
//   6, 7, 8  red, green, blue of the current colour := lParam (0..255), then send it
//   kind 10  the current colour := the selected audio style's colour, then send it
//
// The current colour is what effect 30 shows while the capture program runs: the main window's
// R/G/B sliders and the audio styles dialog both set it. Other commands are ignored.

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/MessageWords.h"

namespace dw::audio {

class CCaptureCommands {
public:
    enum class Action { None, SendColour, RestartAnalysis };

    Action OnCommand(platform::WParam command, platform::LParam value);
    Action OnStyleColour(std::span<const uint8_t> block);

    // Whether sound packets are sent (any thread).
    bool Sending() const { return m_sending.load(); }
    // The kind-2 block of the current colour.
    std::vector<uint8_t> ColourBlock() const;

private:
    std::atomic<bool> m_sending{false};
    int32_t m_colour[3] = {0, 0, 0};
};

}  // namespace dw::audio
