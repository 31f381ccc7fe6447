/*
 * A panel that edits one key's assignment. DoInit binds the named child widgets. LoadEntry turns
 * an entry into a KeySetForm through the codec, and ShowForm spreads it over the widgets.
 * BuildEntry reads the widgets back with ReadForm, and the codec turns that into the Assignment
 * stored in m_working. The captured key is kept in m_keyNameKey and m_keyUsage, apart from its
 * text field. Without a codec, loading only stores the entry, building returns it unchanged, and
 * capturing fails.
 */
#include "widgets/CKeySetControlUI.h"

#include <cwchar>
#include <limits>

#include "ui/core/COptionUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "widgets/IKeySetCodec.h"

namespace dw {

namespace {

// FindControl callback: data points at the wanted std::wstring, and names are compared exactly,
// case included.
ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

// Text typed in a number field: its leading decimal number, 0 when there is none.
int NumberOf(const ui::CControlUI* edit)
{
    if (edit == nullptr)
        return 0;
    const std::wstring text = edit->GetText();
    // Where long is wider than int, values beyond int's range are clamped to its limits rather
    // than truncated.
    const long value = std::wcstol(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void ShowNumber(ui::CControlUI* edit, int value)
{
    if (edit != nullptr)
        edit->SetText(std::to_wstring(value));
}

int RowOf(const ui::CComboUI* combo)
{
    // A missing combo reads as kNoRow, the same as a combo with nothing selected.
    return combo != nullptr ? combo->GetCurSel() : keyset::kNoRow;
}

void ShowRow(ui::CComboUI* combo, int row)
{
    if (combo != nullptr)
        combo->SelectItem(row, false, false);
}

void FillCombo(ui::CComboUI* combo, const std::vector<std::wstring>& texts, bool resourceText)
{
    if (combo == nullptr)
        return;
    // The old items are removed first, so refilling replaces the list instead of growing it.
    combo->RemoveAll();
    for (const std::wstring& text : texts) {
        auto* item = new ui::CListLabelElementUI();
        item->SetResourceText(resourceText);
        item->SetText(text);
        combo->Add(item);
    }
    // After filling, no row is selected until ShowForm picks one.
    combo->SelectItem(keyset::kNoRow, false, false);
}

}  // namespace

std::wstring CKeySetControlUI::GetClass() const
{
    return kClassName;
}

void* CKeySetControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CVerticalLayoutUI::GetInterface(name);
}

void CKeySetControlUI::DoInit()
{
    ui::CVerticalLayoutUI::DoInit();
    BindChildren();
}

template <class T>
T* CKeySetControlUI::Child(const wchar_t* name, const wchar_t* interfaceName)
{
    std::wstring wanted = name;
    ui::CControlUI* control = FindControl(MatchName, &wanted, ui::UIFIND_ALL);
    // A missing child, or one that lacks the wanted interface, is recorded in m_missing and bound
    // as null; every user of these members checks for null.
    if (control == nullptr) {
        m_missing.push_back(wanted);
        return nullptr;
    }
    // A null interface name means any control will do, so it is cast without asking.
    if (interfaceName == nullptr)
        return static_cast<T*>(control);
    auto* typed = static_cast<T*>(control->GetInterface(interfaceName));
    if (typed == nullptr)
        m_missing.push_back(wanted);
    return typed;
}

void CKeySetControlUI::BindChildren()
{
    // Cleared so m_missing lists only what this binding pass failed to find.
    m_missing.clear();
    using namespace keysetname;
    m_layout = Child<ui::CTabLayoutUI>(kLayout, L"TabLayout");
    m_functionCombo = Child<ui::CComboUI>(kFunctionCombo, L"Combo");
    m_mouseKeyCombo = Child<ui::CComboUI>(kMouseKeyCombo, L"Combo");
    m_swingCombo = Child<ui::CComboUI>(kSwingCombo, L"Combo");
    m_swingCount = Child<ui::CControlUI>(kSwingCount, nullptr);
    m_swingDelay = Child<ui::CControlUI>(kSwingDelay, nullptr);
    m_swingSpeed = Child<ui::CControlUI>(kSwingSpeed, nullptr);
    m_wheelCombo = Child<ui::CComboUI>(kWheelCombo, L"Combo");
    m_wheelCount = Child<ui::CControlUI>(kWheelCount, nullptr);
    m_wheelDelay = Child<ui::CControlUI>(kWheelDelay, nullptr);
    m_wheelSpeed = Child<ui::CControlUI>(kWheelSpeed, nullptr);
    m_dpiCombo = Child<ui::CComboUI>(kDpiCombo, L"Combo");
    m_fireInterval = Child<ui::CControlUI>(kFireInterval, nullptr);
    m_fireCount = Child<ui::CControlUI>(kFireCount, nullptr);
    m_keyText = Child<ui::CControlUI>(kKeyText, nullptr);
    for (size_t i = 0; i < m_modifiers.size(); ++i) {
        const std::wstring name = kModifierPrefix + std::to_wstring(i);
        m_modifiers[i] = Child<ui::COptionUI>(name.c_str(), L"Option");
    }
    m_mediaCombo = Child<ui::CComboUI>(kMediaCombo, L"Combo");
    m_systemCombo = Child<ui::CComboUI>(kSystemCombo, L"Combo");
    m_macroCombo = Child<ui::CComboUI>(kMacroCombo, L"Combo");
    m_endModeCombo = Child<ui::CComboUI>(kEndModeCombo, L"Combo");
    m_repeatLayout = Child<ui::CControlUI>(kRepeatLayout, nullptr);
    m_repeatCount = Child<ui::CControlUI>(kRepeatCount, nullptr);
    m_gunCombo = Child<ui::CComboUI>(kGunCombo, L"Combo");
    m_combinationCombo = Child<ui::CComboUI>(kCombinationCombo, L"Combo");
    m_bound = true;
    // Reapplies a device type set before binding, because SetDeviceType skips the combo items
    // while the function combo is still null.
    SetDeviceType(m_deviceType);
}

void CKeySetControlUI::SetDeviceType(int type)
{
    m_deviceType = type;
    // The type is always stored, but items can only be hidden once the function combo is bound.
    // They are hidden rather than removed, so row numbers keep matching category codes.
    if (m_functionCombo == nullptr)
        return;
    // A keyboard has no DPI and no gun key; the items keep their places.
    for (int category : {static_cast<int>(keyset::kDpi), static_cast<int>(keyset::kGunKey)})
        if (ui::CControlUI* item = m_functionCombo->GetItemAt(category))
            item->SetVisible(type != kKeyboardDevice);
}

ui::CComboUI* CKeySetControlUI::ListCombo(KeySetList list) const
{
    switch (list) {
        case KeySetList::MouseButtons:
            return m_mouseKeyCombo;
        case KeySetList::Dpi:
            return m_dpiCombo;
        case KeySetList::Media:
            return m_mediaCombo;
        case KeySetList::System:
            return m_systemCombo;
        case KeySetList::GunPresets:
            return m_gunCombo;
        case KeySetList::Combinations:
            return m_combinationCombo;
    }
    // Reached only for a value outside the listed enumerators; FillCombo ignores the null.
    return nullptr;
}

void CKeySetControlUI::SetListItems(KeySetList list, const std::vector<std::wstring>& nameKeys)
{
    FillCombo(ListCombo(list), nameKeys, true);
}

void CKeySetControlUI::FillMacroList(const std::vector<std::wstring>& names)
{
    // The count is handed to the codec in BuildEntry.
    m_macroCount = names.size();
    FillCombo(m_macroCombo, names, false);
    // Each macro row gets the fixed item height.
    if (m_macroCombo != nullptr)
        for (int i = 0; i < m_macroCombo->GetCount(); ++i)
            m_macroCombo->GetItemAt(i)->SetFixedHeight(kMacroItemHeight);
}

// ---- entries ------------------------------------------------------------------------------------

void CKeySetControlUI::LoadEntry(const KeyEntry& entry)
{
    // Stored first so that BuildEntry builds over this entry and ResetToDefault can read its
    // defaults.
    m_working = entry;
    if (m_codec != nullptr)
        ShowForm(m_codec->FormOf(entry));
}

KeyEntry CKeySetControlUI::BuildEntry()
{
    // When the codec returns no assignment, the current one is kept, and the unchanged entry is
    // still returned.
    if (m_codec != nullptr)
        if (const std::optional<Assignment> built =
                m_codec->AssignmentOf(ReadForm(), m_working, m_macroCount))
            m_working.current = *built;
    return m_working;
}

void CKeySetControlUI::ResetToDefault()
{
    // Loads the defaults back into the widgets through the normal load path.
    m_working.current = m_working.defaults;
    LoadEntry(m_working);
}

// ---- fields -------------------------------------------------------------------------------------

KeySetForm CKeySetControlUI::ReadForm() const
{
    KeySetForm form;
    form.category = RowOf(m_functionCombo);
    form.mouseButtonRow = RowOf(m_mouseKeyCombo);
    // Direction is 1 only for row 1; any other row, or no row, gives 0. The wheel uses the same
    // rule.
    form.pointerMove = {RowOf(m_swingCombo) == 1 ? 1 : 0, NumberOf(m_swingCount),
                        NumberOf(m_swingDelay), NumberOf(m_swingSpeed)};
    form.wheel = {RowOf(m_wheelCombo) == 1 ? 1 : 0, NumberOf(m_wheelCount), NumberOf(m_wheelDelay),
                  NumberOf(m_wheelSpeed)};
    form.dpiRow = RowOf(m_dpiCombo);
    form.fireInterval = NumberOf(m_fireInterval);
    form.fireCount = NumberOf(m_fireCount);
    form.modifier = keyset::kNoModifier;
    // If several modifiers are selected, the highest index wins.
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        if (m_modifiers[i] != nullptr && m_modifiers[i]->IsSelected())
            form.modifier = static_cast<int>(i);
    // A field the user emptied holds no key.
    const bool keyShown = m_keyText != nullptr && !m_keyText->GetText().empty();
    form.keyNameKey = keyShown ? m_keyNameKey : std::wstring();
    form.keyUsage = keyShown ? m_keyUsage : 0;
    form.mediaRow = RowOf(m_mediaCombo);
    form.systemRow = RowOf(m_systemCombo);
    form.macroRow = RowOf(m_macroCombo);
    // No selected row (a negative value) becomes 0 for the end mode and the gun preset.
    form.endMode = std::max(0, RowOf(m_endModeCombo));
    form.repeatCount = NumberOf(m_repeatCount);
    form.gunPreset = std::max(0, RowOf(m_gunCombo));
    form.combinationRow = RowOf(m_combinationCombo);
    return form;
}

void CKeySetControlUI::ShowForm(const KeySetForm& form)
{
    ShowRow(m_functionCombo, form.category);
    ShowRow(m_mouseKeyCombo, form.mouseButtonRow);
    ShowRow(m_swingCombo, form.pointerMove.direction);
    ShowNumber(m_swingCount, form.pointerMove.count);
    ShowNumber(m_swingDelay, form.pointerMove.delay);
    ShowNumber(m_swingSpeed, form.pointerMove.speed);
    ShowRow(m_wheelCombo, form.wheel.direction);
    ShowNumber(m_wheelCount, form.wheel.count);
    ShowNumber(m_wheelDelay, form.wheel.delay);
    ShowNumber(m_wheelSpeed, form.wheel.speed);
    ShowRow(m_dpiCombo, form.dpiRow);
    ShowNumber(m_fireInterval, form.fireInterval);
    ShowNumber(m_fireCount, form.fireCount);
    for (size_t i = 0; i < m_modifiers.size(); ++i)
        if (m_modifiers[i] != nullptr)
            m_modifiers[i]->Selected(static_cast<int>(i) == form.modifier, false);
    // Kept before the text is set, so ReadForm and CaptureKey have the key even after the field is
    // edited.
    m_keyNameKey = form.keyNameKey;
    m_keyUsage = form.keyUsage;
    // The field shows the key's text in the language in force (an edit keeps plain text).
    if (m_keyText != nullptr)
        m_keyText->SetText(form.keyNameKey.empty()
                               ? std::wstring()
                               : ui::CResourceManager::GetInstance().GetText(form.keyNameKey));
    ShowRow(m_mediaCombo, form.mediaRow);
    ShowRow(m_systemCombo, form.systemRow);
    ShowRow(m_macroCombo, form.macroRow);
    ShowRow(m_endModeCombo, form.endMode);
    ShowNumber(m_repeatCount, form.repeatCount);
    ShowRow(m_gunCombo, form.gunPreset);
    ShowRow(m_combinationCombo, form.combinationRow);
    // The page and the repeat layout follow the widgets just set.
    ShowCategoryPage(form.category);
    OnEndModeChosen();
}

void CKeySetControlUI::ShowCategoryPage(int category)
{
    // A category with no page, such as kNoRow, leaves the current page showing.
    if (m_layout != nullptr && category >= 0 && category < m_layout->GetCount())
        m_layout->SelectItem(category);
}

void CKeySetControlUI::OnCategoryChosen()
{
    const int category = RowOf(m_functionCombo);
    ShowCategoryPage(category);
    // Only a switch to the keyboard-key category clears the modifier and key; the other fields go
    // through ReadForm and ShowForm unchanged.
    if (category != keyset::kKeyboardKey)
        return;
    KeySetForm form = ReadForm();
    form.modifier = keyset::kNoModifier;
    form.keyNameKey.clear();
    form.keyUsage = 0;
    ShowForm(form);
}

void CKeySetControlUI::OnEndModeChosen()
{
    if (m_repeatLayout != nullptr)
        m_repeatLayout->SetVisible(RowOf(m_endModeCombo) == keyset::kRepeatEndMode);
}

bool CKeySetControlUI::CaptureKey(uint8_t scanCode, bool extended)
{
    if (m_codec == nullptr)
        return false;
    KeySetForm form = ReadForm();
    // The field may have been emptied by hand; the captured key is what the panel kept.
    form.keyNameKey = m_keyNameKey;
    form.keyUsage = m_keyUsage;
    // When the codec rejects the key, the widgets and m_working are left as they were.
    if (!m_codec->Capture(form, scanCode, extended))
        return false;
    ShowForm(form);
    // Called so m_working takes the captured key at once; its return value is not needed here.
    BuildEntry();
    return true;
}

void CKeySetControlUI::SetInputsEnabled(bool enabled)
{
    // Only the function combo and the page layout are switched on or off; missing ones are
    // skipped.
    for (ui::CControlUI* input :
         {static_cast<ui::CControlUI*>(m_functionCombo), static_cast<ui::CControlUI*>(m_layout)})
        if (input != nullptr)
            input->SetEnabled(enabled);
}

}  // namespace dw
