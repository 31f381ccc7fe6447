/*
 * Connects an audio lighting record to the skin controls of the lighting panel. Bind resolves
 * every named control once and records any name it does not find. Show and Read refuse to work
 * unless every control was found, while the colour lookups check only the control each one needs.
 * Colours move between the record's RGB triples and opaque ARGB control colours through the two
 * helpers below.
 */
#include "widgets/CAudioLightControls.h"

#include "platform/DebugOutput.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "ui/core/controls/CComboUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CNamedChildren.h"

namespace dw {

namespace {

constexpr ui::UIColor kOpaque = 0xFF000000u;

// The alpha byte is dropped so that only red, green and blue reach the record.
audiolight::Rgb RgbOfColour(ui::UIColor colour)
{
    return audiolight::RgbOf(colour & 0x00FFFFFFu);
}

ui::UIColor ColourOf(const audiolight::Rgb& rgb)
{
    // Controls always receive a fully opaque colour.
    return kOpaque | audiolight::PackedRgb(rgb);
}

}  // namespace

void CAudioLightControls::Bind(ui::CControlUI& panel)
{
    using namespace audioname;
    m_root = &panel;
    CNamedChildren children(panel);
    m_style = children.Find<ui::CComboUI>(kStyleCombo, L"Combo");
    m_background = children.Find<ui::COptionUI>(kBackgroundCheck, L"Option");
    m_foreground = children.Find<ui::COptionUI>(kForegroundCheck, L"Option");
    m_sevenColour = children.Find<ui::COptionUI>(kSevenColourCheck, L"Option");
    m_components = {children.Find(kRedEdit), children.Find(kGreenEdit), children.Find(kBlueEdit)};
    m_palette = children.Find<ui::CColorPaletteUI>(kPalette, L"ColorPalette");
    m_colourButton = children.Find(kColourButton);
    m_backgroundOff = children.Find(kBackgroundOff);
    m_colourLayout = children.Find(kColourLayout);
    m_paletteLayout = children.Find(kPaletteLayout);
    // This must come after the Find calls above, since it reports the names those calls failed to
    // find.
    m_missing = children.Missing();
}

bool CAudioLightControls::Show(const AudioLightRecord& record)
{
    if (!Complete()) {
        DebugOutput(audioname::kShowMissing);
        return false;
    }
    // A mode with no combo item clears the selection instead of leaving the previous style shown.
    if (!m_style->SelectItem(record.AudioMode(), false, false))
        m_style->SelectItem(-1, false, false);
    const bool foreground = audiolight::EditsForeground(record);
    (foreground ? m_foreground : m_background)->Selected(true, false);
    // The hue wheel belongs to the foreground: while the background is edited it shows off.
    m_sevenColour->Selected(foreground && record.SevenColourFlags() != 0, false);
    const audiolight::Rgb colour = audiolight::EditedColour(record);
    for (size_t i = 0; i < colour.size(); ++i)
        m_components[i]->SetText(std::to_wstring(colour[i]));
    m_palette->SetSelectColor(ColourOf(colour));
    m_colourButton->SetBkColor(ColourOf(colour));
    const bool enabled = audiolight::ColourControlsEnabled(record.AudioMode());
    m_colourLayout->SetEnabled(enabled);
    m_paletteLayout->SetEnabled(enabled);
    return true;
}

bool CAudioLightControls::Read(AudioLightRecord& record, bool takeColour) const
{
    if (!Complete()) {
        DebugOutput(audioname::kReadMissing);
        return false;
    }
    AudioLightRecord read = record;
    if (takeColour) {
        // The colour goes into the side that was edited before this read, because the option pair
        // is applied only afterwards. Switching from background to foreground therefore saves the
        // button colour into the background.
        const audiolight::Rgb shown = RgbOfColour(m_colourButton->GetBkColor());
        read = audiolight::EditsForeground(read) ? audiolight::WithForeground(read, shown)
                                                 : audiolight::WithBackground(read, shown);
    }
    // With no style selected (GetCurSel returns -1), the record keeps its mode.
    if (const int style = m_style->GetCurSel(); style >= 0)
        read = audiolight::WithMode(read, static_cast<uint8_t>(style));
    // The option replaces colourTypeFlags outright, dropping any other bits it held; with neither
    // option selected, the flags stay as they were.
    if (m_background->IsSelected())
        read.colourTypeFlags = audiolight::kEditBackground;
    else if (m_foreground->IsSelected())
        read.colourTypeFlags = audiolight::kEditForeground;
    // The check stands for the hue wheel only while the foreground is edited; otherwise the
    // record keeps its own, so editing the background never switches the wheel off.
    if (audiolight::EditsForeground(read))
        read = audiolight::WithSevenColour(read, m_sevenColour->IsSelected());
    record = read;
    return true;
}

std::optional<audiolight::Rgb> CAudioLightControls::PaletteColour() const
{
    // This needs only the palette, so it works even when Bind found other controls missing.
    if (m_palette == nullptr) {
        DebugOutput(audioname::kColourMissing);
        return std::nullopt;
    }
    return RgbOfColour(m_palette->GetSelectColor());
}

std::optional<audiolight::Rgb> CAudioLightControls::PresetColour(size_t index) const
{
    // The preset is looked up by name on each call (index 3 searches for "audiocolor_option_3"),
    // so presets never need to be bound.
    ui::CControlUI* preset =
        m_root != nullptr
            ? CNamedChildren(*m_root).Find(audioname::kPresetPrefix + std::to_wstring(index))
            : nullptr;
    if (preset == nullptr) {
        DebugOutput(audioname::kColourMissing);
        return std::nullopt;
    }
    return RgbOfColour(preset->GetBkColor());
}

std::optional<CAudioLightControls::Component>
CAudioLightControls::TakeComponent(ui::CControlUI* edit) const
{
    for (size_t i = 0; i < m_components.size(); ++i)
        if (edit != nullptr && m_components[i] == edit) {
            // The text is normalised through ComponentOf and written back, so an entry such as
            // "300" is replaced by the number returned.
            const uint8_t value = CLightControlUI::ComponentOf(edit->GetText());
            edit->SetText(std::to_wstring(value));
            return Component{i, value};
        }
    return std::nullopt;
}

}  // namespace dw
