/*
 * Reads the keyboard's audio lighting record from the device object and applies each option the
 * command line gave; options not given leave their part of the record as it was. It then stores
 * the record, saves the profile, re-applies the lighting effect and prints the result as
 * name=value lines.
 */
#include "CtlAudioLighting.h"

#include <cstdio>
#include <string>

#include "CtlCommands.h"
#include "LightingArguments.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "model/AudioLightEdits.h"

namespace dw::ctl {
namespace {

std::string Hex(const audiolight::Rgb& colour)
{
    // Six hex digits and the terminating null fit easily; for example, the colour {255, 128, 0}
    // prints as "FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour[0], colour[1], colour[2]);
    return text;
}

}  // namespace

int ChangeAudioLighting(CKestovarKeyboardDevice& device, const LightingArguments& a,
                        std::ostream& out)
{
    AudioLightRecord record = device.GetAudioLightRecord(false);
    if (a.style)
        record = audiolight::WithMode(record, static_cast<uint8_t>(*a.style));
    if (a.editForeground)
        record.colourTypeFlags =
            *a.editForeground ? audiolight::kEditForeground : audiolight::kEditBackground;
    if (a.backgroundOff)
        record = audiolight::WithBackground(record, {0, 0, 0});
    if (a.colour)
        record = audiolight::WithEditedColour(record, audiolight::RgbOf(*a.colour));
    if (a.multicolour)
        record = audiolight::WithSevenColour(record, *a.multicolour != 0);
    device.SetAudioLightRecord(record);
    // Called after SetAudioLightRecord so that the profile save and the effect applied next work
    // on the edited record.
    device.SaveProfile();
    device.ApplyLightingEffect();

    out << "style=" << int{record.AudioMode()} << '\n'
        << "background=" << Hex(audiolight::Background(record)) << '\n'
        << "foreground=" << Hex(audiolight::Foreground(record)) << '\n'
        << "multicolour=" << int{record.SevenColourFlags()} << '\n'
        << "editing=" << (audiolight::EditsForeground(record) ? "foreground" : "background")
        << '\n';
    return kExitSuccess;
}

}  // namespace dw::ctl
