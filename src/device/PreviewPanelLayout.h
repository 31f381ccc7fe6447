#pragma once

// What the lighting panel offers for an effect entry of a mouse, mousepad or headset, from the
// step the entry runs: animated steps take brightness, speed and colour, the waves and running
// lights also a direction, a static colour no speed, lights off nothing but the list, and the
// saved sequence brings its own colours.

#include "device/PreviewDispatch.h"
#include "widgets/LightControlLayout.h"

namespace dw {

EffectLayout PreviewPanelLayout(PreviewFamily family, int entry);
// The same for the mousepad and the headset, in the form the panel takes.
EffectLayout PadPanelLayout(int entry);
EffectLayout MousePanelLayout(int entry);

}  // namespace dw
