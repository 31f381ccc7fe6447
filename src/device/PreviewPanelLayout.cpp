/*
 * Derives which lighting panel controls are enabled for an effect entry from the preview step the
 * entry runs; the wrappers only fix the family.
 */
#include "device/PreviewPanelLayout.h"

namespace dw {

EffectLayout PreviewPanelLayout(PreviewFamily family, int entry)
{
    EffectLayout layout;
    // A negative entry becomes 0xFF, past both tables, so it reads as the sequence and leaves
    // every control off.
    const auto step = PreviewRowFor(family, static_cast<uint8_t>(entry < 0 ? 0xFF : entry)).step;
    if (step == PreviewStepKind::Off || step == PreviewStepKind::Sequence)
        return layout;
    // Cycle and the four-colour steps pick their own colours, so they disable colour layout,
    // palette and the multi-colour check.
    const bool ownColour = step != PreviewStepKind::Cycle && step != PreviewStepKind::FourColour &&
                           step != PreviewStepKind::BlinkFourColour;
    layout.multiColourCheckEnabled = ownColour && step != PreviewStepKind::Static;
    layout.colourLayoutEnabled = ownColour;
    layout.paletteEnabled = ownColour;
    layout.brightnessEnabled = true;
    layout.speedEnabled = step != PreviewStepKind::Static;
    const bool directed =
        step == PreviewStepKind::GroupWave || step == PreviewStepKind::LightWave ||
        step == PreviewStepKind::RunningGroups || step == PreviewStepKind::RunningSingles ||
        step == PreviewStepKind::RunningPairs;
    layout.directionEnabled = directed;
    layout.directionShown = directed;
    return layout;
}

EffectLayout PadPanelLayout(int entry)
{
    return PreviewPanelLayout(PreviewFamily::Mousepad, entry);
}

EffectLayout MousePanelLayout(int entry)
{
    return PreviewPanelLayout(PreviewFamily::Mouse, entry);
}

}  // namespace dw
