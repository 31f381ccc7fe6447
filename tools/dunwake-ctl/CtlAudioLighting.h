#pragma once

// `dunwake-ctl lighting audio`: the keyboard's audio lighting record (the audio effect's style,
// background and foreground colours, hue wheel, and which colour the lighting panel edits) changed
// with the edits of the panel's audio controls, kept in the profile and applied; nothing is
// written to the keyboard, which is sent the audio effect frame by frame.

#include <ostream>

namespace dw {
class CKestovarKeyboardDevice;
}

namespace dw::ctl {

struct LightingArguments;

// Applies the options of `a` in the order style, colour being edited, black background, colour,
// hue wheel; then prints the record. The process exit status.
int ChangeAudioLighting(CKestovarKeyboardDevice& device, const LightingArguments& a,
                        std::ostream& out);

}  // namespace dw::ctl
