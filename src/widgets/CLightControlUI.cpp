/*
 * Implements the lighting panel's binding, showing and reading. DoInit binds every named child
 * once, and BindChildren lists any that are absent in m_missing. The Show and Fill operations push
 * a record, a colour or the system settings into the controls through small helpers that skip
 * absent controls and select without notifying. The readers return -1, 0, false or nothing when a
 * control is absent. m_repeatDelayOption and m_groupCount keep the last values shown, so
 * ReloadTexts can rebuild the language-dependent texts after a language change.
 */
#include "widgets/CLightControlUI.h"

#include <cwctype>

#include "platform/NameIndex.h"
#include "ui/core/CButtonUI.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "ui/core/controls/CRichEditUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "ui/core/controls/CTextEditControl.h"
#include "widgets/LightControlLayout.h"

namespace dw {

namespace {

// The alpha byte makes shown colours opaque; kRgbMask strips it again when a colour is read back
// as 0xRRGGBB.
constexpr ui::UIColor kOpaque = 0xFF000000u;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// FindControl callback: `data` must point at a std::wstring, and only a control with exactly that
// name is returned.
ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

// Every child whose name is `prefix` followed by an index, by index.
std::vector<ui::CControlUI*> NumberedChildren(ui::CControlUI& root, std::wstring_view prefix)
{
    // The callback always returns nullptr, so FindControl keeps visiting and every matching
    // control gets collected. An index of 256 or more is ignored, which bounds the vector. Gaps
    // stay null, and a later control with the same index overwrites the earlier one. Example:
    // children "color_option_0" and "color_option_3" give {c0, null, null, c3}.
    struct Search {
        std::wstring_view prefix;
        std::vector<ui::CControlUI*> found;
    } search{prefix, {}};
    root.FindControl(
        [](ui::CControlUI* control, void* data) -> ui::CControlUI* {
            auto* s = static_cast<Search*>(data);
            if (const std::optional<size_t> index = IndexAfterPrefix(control->GetName(), s->prefix);
                index && *index < 256) {
                if (s->found.size() <= *index)
                    s->found.resize(*index + 1, nullptr);
                s->found[*index] = control;
            }
            return nullptr;
        },
        &search, ui::UIFIND_ALL);
    return search.found;
}

void EnablePart(ui::CControlUI* control, bool enabled)
{
    if (control != nullptr)
        control->SetEnabled(enabled);
}

void ShowPart(ui::CControlUI* control, bool visible)
{
    if (control != nullptr)
        control->SetVisible(visible);
}

void Select(ui::COptionUI* option, bool selected)
{
    if (option != nullptr)
        option->Selected(selected, false);
}

// When SelectItem fails (for example, row 40 in a 30-item list), the selection is cleared rather
// than left on the previous row.
void ShowRow(ui::CComboUI* combo, int row)
{
    if (combo != nullptr && !combo->SelectItem(row, false, false))
        combo->SelectItem(-1, false, false);
}

// An absent combo reads like a combo with nothing selected.
int RowOf(const ui::CComboUI* combo)
{
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void ShowLevel(ui::CSliderUI* slider, int value)
{
    if (slider != nullptr)
        slider->SetValue(value);
}

int LevelOf(const ui::CSliderUI* slider)
{
    return slider != nullptr ? slider->GetValue() : 0;
}

// Texts are language keys (SetResourceText), so they follow the language. Hidden items keep their
// place, so row n is still effect n. Selection is cleared after filling.
void FillEffects(ui::CComboUI* combo, const std::vector<EffectItem>& items)
{
    if (combo == nullptr)
        return;
    combo->RemoveAll();
    for (const EffectItem& entry : items) {
        auto* item = new ui::CListLabelElementUI();
        item->SetResourceText(true);
        item->SetText(entry.nameKey);
        item->SetFixedHeight(lightpanel::kEffectItemHeight);
        item->SetVisible(entry.visible);
        combo->Add(item);
    }
    combo->SelectItem(-1, false, false);
}

std::wstring LanguageText(const wchar_t* key)
{
    return ui::CResourceManager::GetInstance().GetText(key);
}

}  // namespace

std::wstring CLightControlUI::GetClass() const
{
    return kClassName;
}

void* CLightControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CVerticalLayoutUI::GetInterface(name);
}

// Children can be looked up only after the base layout's own initialisation.
void CLightControlUI::DoInit()
{
    ui::CVerticalLayoutUI::DoInit();
    BindChildren();
}

// A name is recorded as missing both when no control has it and when the control lacks the
// requested interface. A null interfaceName (Part) returns the plain control. `name` is copied
// because MatchName takes a non-const pointer.
template <class T>
T* CLightControlUI::Child(const std::wstring& name, const wchar_t* interfaceName)
{
    std::wstring wanted = name;
    ui::CControlUI* control = FindControl(MatchName, &wanted, ui::UIFIND_ALL);
    if (control == nullptr) {
        m_missing.push_back(wanted);
        return nullptr;
    }
    if (interfaceName == nullptr)
        return static_cast<T*>(control);
    auto* typed = static_cast<T*>(control->GetInterface(interfaceName));
    if (typed == nullptr)
        m_missing.push_back(wanted);
    return typed;
}

void CLightControlUI::BindChildren()
{
    // Cleared so that binding again does not repeat earlier entries.
    m_missing.clear();
    using namespace lightname;
    m_effectCombo = Child<ui::CComboUI>(kEffectCombo, L"Combo");
    m_groupCombo = Child<ui::CComboUI>(kGroupCombo, L"Combo");
    m_subModeCombo = Child<ui::CComboUI>(kSubModeCombo, L"Combo");
    m_audioCombo = Child<ui::CComboUI>(kAudioCombo, L"Combo");
    m_brightness = Child<ui::CSliderUI>(kBrightnessSlider, L"Slider");
    m_speed = Child<ui::CSliderUI>(kSpeedSlider, L"Slider");
    m_left = Child<ui::COptionUI>(kLeftCheck, L"Option");
    m_right = Child<ui::COptionUI>(kRightCheck, L"Option");
    m_multiColour = Child<ui::COptionUI>(kMultiColourCheck, L"Option");
    m_components = {Part(kRedEdit), Part(kGreenEdit), Part(kBlueEdit)};
    m_palette = Child<ui::CColorPaletteUI>(kPalette, L"ColorPalette");
    m_colourButton = Part(kColourButton);
    m_effectLayout = Part(kEffectLayout);
    m_colourLayout = Part(kColourLayout);
    m_paletteLayout = Part(kPaletteLayout);
    m_brightnessLayout = Part(kBrightnessLayout);
    m_speedLayout = Part(kSpeedLayout);
    m_directionLayout = Part(kDirectionLayout);
    m_customLayout = Part(kCustomLayout);
    m_subModeLayout = Part(kSubModeLayout);
    m_lightColourLayout = Part(kLightColourLayout);
    m_audioLayout = Part(kAudioLayout);
    m_colourTabs = Child<ui::CTabLayoutUI>(kColourTabs, L"TabLayout");
    m_repeatDelayLabel = Part(kRepeatDelayLabel);
    m_repeatRate = Child<ui::CSliderUI>(kRepeatRateSlider, L"Slider");
    m_repeatTest = Part(kRepeatTest);
    m_winLock = Child<ui::COptionUI>(kWinLockSwitch, L"Option");
    m_wFlag = Child<ui::COptionUI>(kWFlagSwitch, L"Option");
    m_key6 = Child<ui::COptionUI>(kKey6Switch, L"Option");
    // The polling and repeat delay options are named by their prefix followed by 0..3.
    for (int i = 0; i < lightpanel::kOptionCount; ++i) {
        m_polling[i] = Child<ui::COptionUI>(kPollingPrefix + std::to_wstring(i), L"Option");
        m_repeatDelay[i] = Child<ui::COptionUI>(kRepeatDelayPrefix + std::to_wstring(i), L"Option");
    }
    // Preset buttons are not counted in advance; whatever indices the skin holds are collected,
    // and their absence is not listed as missing.
    m_presets = NumberedChildren(*this, kPresetPrefix);
    // The synchronisation button is hidden only where the panel itself holds one: the device
    // list's button of the same name belongs to the main window and stays usable.
    std::wstring sync = kSyncButton;
    // Looked up without Child, so a panel without this button does not list it as missing.
    m_syncButton = FindControl(MatchName, &sync, ui::UIFIND_ALL);
    m_audio.Bind(*this);
    // The audio controls bind themselves; their missing names join the panel's list.
    m_missing.insert(m_missing.end(), m_audio.Missing().begin(), m_audio.Missing().end());
    // Composes the texts now that the label, group combo and repeat field are bound.
    ReloadTexts();
}

// ---- lighting ------------------------------------------------------------------------------

void CLightControlUI::FillEffectList(const std::vector<EffectItem>& effects)
{
    FillEffects(m_effectCombo, effects);
}

// The count is stored even without a combo, so ReloadTexts can rebuild the list. Items use plain
// composed text rather than resource keys, which is why a language change must refill them.
// Example: 3 groups give the key's text plus "1", "2" and "3". A previous selection beyond the new
// count ends up cleared by ShowRow.
void CLightControlUI::FillGroupList(int groupCount)
{
    m_groupCount = groupCount;
    if (m_groupCombo == nullptr)
        return;
    const int selected = m_groupCombo->GetCurSel();
    m_groupCombo->RemoveAll();
    const std::wstring text = LanguageText(lightname::kGroupTextKey);
    for (int group = 0; group < groupCount; ++group) {
        auto* item = new ui::CListLabelElementUI();
        item->SetText(text + std::to_wstring(group + 1));
        item->SetFixedHeight(lightpanel::kEffectItemHeight);
        m_groupCombo->Add(item);
    }
    ShowRow(m_groupCombo, selected);
}

// Fx 0 selects left and any other value selects right. ShowEffect runs last so that the enabled
// and visible parts match the record's effect.
void CLightControlUI::ShowRecord(const LightingRecord& record)
{
    ShowRow(m_effectCombo, record.SelectItem);
    ShowRow(m_groupCombo, record.CustomGroup);
    ShowRow(m_subModeCombo, record.ZZCCLedMode);
    ShowLevel(m_brightness, record.Light);
    ShowLevel(m_speed, record.Speed);
    Select(m_left, record.Fx == 0);
    Select(m_right, record.Fx != 0);
    ShowMultiColour(record.MultiColor != 0);
    ShowColour(record.Red, record.Green, record.Blue);
    ShowEffect(record.SelectItem);
}

void CLightControlUI::ShowEffect(int effect)
{
    // A device-specific source, when set, replaces the default table for every effect.
    const EffectLayout layout =
        m_layoutSource != nullptr ? m_layoutSource(effect) : EffectLayoutFor(effect);
    EnablePart(m_effectLayout, layout.effectEnabled);
    EnablePart(m_multiColour, layout.multiColourCheckEnabled);
    EnablePart(m_colourLayout, layout.colourLayoutEnabled);
    EnablePart(m_paletteLayout, layout.paletteEnabled);
    EnablePart(m_brightnessLayout, layout.brightnessEnabled);
    EnablePart(m_speedLayout, layout.speedEnabled);
    ShowPart(m_speedLayout, layout.speedShown);
    EnablePart(m_directionLayout, layout.directionEnabled);
    ShowPart(m_directionLayout, layout.directionShown);
    EnablePart(m_lightColourLayout, layout.lightColourEnabled);
    ShowPart(m_customLayout, layout.customShown);
    ShowPart(m_syncButton, layout.syncShown);
    ShowPart(m_subModeLayout, layout.subModeShown);
    ShowPart(m_audioLayout, layout.audioShown);
    if (m_colourTabs != nullptr)
        m_colourTabs->SelectItem(layout.tabPage, false);
    if (m_left != nullptr)
        m_left->SetText(std::wstring(layout.leftText));
    if (m_right != nullptr)
        m_right->SetText(std::wstring(layout.rightText));
}

void CLightControlUI::ShowColour(uint8_t red, uint8_t green, uint8_t blue)
{
    const std::array<uint8_t, 3> values{red, green, blue};
    for (size_t i = 0; i < m_components.size(); ++i)
        if (m_components[i] != nullptr)
            m_components[i]->SetText(std::to_wstring(values[i]));
    // Example: red 255, green 128, blue 0 give 0xFFFF8000.
    const ui::UIColor colour = kOpaque | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    if (m_palette != nullptr)
        m_palette->SetSelectColor(colour);
    if (m_colourButton != nullptr)
        m_colourButton->SetBkColor(colour);
}

void CLightControlUI::ShowMultiColour(bool multiColour)
{
    Select(m_multiColour, multiColour);
}

int CLightControlUI::SelectedEffect() const
{
    return RowOf(m_effectCombo);
}

int CLightControlUI::SelectedGroup() const
{
    return RowOf(m_groupCombo);
}

int CLightControlUI::SelectedSubMode() const
{
    return RowOf(m_subModeCombo);
}

int CLightControlUI::Brightness() const
{
    return LevelOf(m_brightness);
}

int CLightControlUI::Speed() const
{
    return LevelOf(m_speed);
}

// Only a selected right check gives 1; left, neither or an absent check gives 0.
int CLightControlUI::Direction() const
{
    return m_right != nullptr && m_right->IsSelected() ? 1 : 0;
}

bool CLightControlUI::MultiColour() const
{
    return m_multiColour != nullptr && m_multiColour->IsSelected();
}

uint32_t CLightControlUI::PaletteColour() const
{
    return m_palette != nullptr ? (m_palette->GetSelectColor() & kRgbMask) : 0;
}

std::optional<uint32_t> CLightControlUI::PresetColour(size_t index) const
{
    // Out of range, or a gap where the skin has no button of that index.
    if (index >= m_presets.size() || m_presets[index] == nullptr)
        return std::nullopt;
    return m_presets[index]->GetBkColor() & kRgbMask;
}

std::optional<uint8_t> CLightControlUI::TakeComponent(const ui::CControlUI* edit)
{
    // Matched by pointer identity. The edit is rewritten with the parsed value, so " 300x" shows
    // "255" and "abc" shows "0".
    for (ui::CControlUI* component : m_components)
        if (component != nullptr && component == edit) {
            const uint8_t value = ComponentOf(component->GetText());
            component->SetText(std::to_wstring(value));
            return value;
        }
    return std::nullopt;
}

uint32_t CLightControlUI::EditedColour() const
{
    uint32_t colour = 0;
    for (const ui::CControlUI* component : m_components)
        colour = (colour << 8) | (component != nullptr ? ComponentOf(component->GetText()) : 0);
    return colour;
}

// ---- system settings ---------------------------------------------------------------------------

void CLightControlUI::ShowSystemSettings(const KeyboardSystemStages& stages)
{
    // Clamped through ShownOption, so exactly one polling option ends up selected (when the
    // options exist).
    const int polling = ShownOption(stages.PollingRate);
    for (int i = 0; i < lightpanel::kOptionCount; ++i)
        Select(m_polling[i], i == polling);
    ShowRepeatDelay(stages.RepeatDelay);
    ShowLevel(m_repeatRate, stages.Repeat);
    Select(m_winLock, stages.WinFlag != 0);
    Select(m_wFlag, stages.WFlag != 0);
    Select(m_key6, stages.Key6Flag != 0);
}

void CLightControlUI::ShowRepeatDelay(int option)
{
    // Remembered so that ReloadTexts can relabel the delay in the new language.
    m_repeatDelayOption = ShownOption(option);
    for (int i = 0; i < lightpanel::kOptionCount; ++i)
        Select(m_repeatDelay[i], i == m_repeatDelayOption);
    if (m_repeatDelayLabel != nullptr)
        m_repeatDelayLabel->SetText(
            RepeatDelayLabel(LanguageText(lightname::kRepeatDelayTextKey), m_repeatDelayOption));
}

int CLightControlUI::RepeatRate() const
{
    return LevelOf(m_repeatRate);
}

// False for a name none of the three switches has, and for an absent switch.
bool CLightControlUI::SwitchSelected(const wchar_t* name) const
{
    for (const ui::COptionUI* option : {m_winLock, m_wFlag, m_key6})
        if (option != nullptr && option->GetName() == name)
            return option->IsSelected();
    return false;
}

void CLightControlUI::ClearRepeatTest()
{
    if (m_repeatTest != nullptr)
        m_repeatTest->SetText(L"");
}

void CLightControlUI::ReloadTexts()
{
    // Each step re-reads the language text; the placeholder is set only when the repeat field
    // offers the RichEdit interface.
    ShowRepeatDelay(m_repeatDelayOption);
    FillGroupList(m_groupCount);
    if (m_repeatTest != nullptr)
        if (auto* field = static_cast<ui::CRichEditUI*>(m_repeatTest->GetInterface(L"RichEdit")))
            field->SetPlaceholder(LanguageText(lightname::kRepeatInputTextKey));
}

// ---- pure helpers ------------------------------------------------------------------------------

int CLightControlUI::ShownOption(int index)
{
    // Example: -1 or 4 give 0, and 2 stays 2.
    return index >= 0 && index < lightpanel::kOptionCount ? index : 0;
}

uint8_t CLightControlUI::ComponentOf(std::wstring_view text)
{
    // Leading whitespace is skipped, and reading stops at the first non-digit, so "-5" and "" give
    // 0.
    size_t at = 0;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
        ++at;
    unsigned value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + static_cast<unsigned>(text[at] - L'0');
        // Returning as soon as 255 is passed caps the value and keeps long digit runs from
        // overflowing. Example: "300" reaches 300 at its third digit and gives 255.
        if (value > lightpanel::kMaxComponent)
            return lightpanel::kMaxComponent;
    }
    return static_cast<uint8_t>(value);
}

std::wstring CLightControlUI::RepeatDelayLabel(const std::wstring& prefix, int option)
{
    // Example: option 1 gives prefix + "500ms"; option 7 is shown as 0 and gives prefix + "250ms".
    return prefix + std::to_wstring(lightpanel::kRepeatDelayStepMs * (ShownOption(option) + 1)) +
           L"ms";
}

}  // namespace dw
