/*
 * Prepares a device page's key assignment panel and macro editor. Each control binds its children
 * and reports any it cannot find on the debug output. It then receives what it draws on: the
 * shared keyboard codec, the vocabulary lists from KeySetChoiceRows, the macro names, the
 * event-name and text lookups, and the macro folder. FillKeySetPanelLists can be called again on
 * its own to refill the panel's lists.
 */
#include "device/keyboard/KeyPagePanels.h"

#include <span>

#include "device/keyboard/CKeyboardKeySetCodec.h"
#include "keyboard/KeySetFormCodec.h"
#include "keyboard/MacroEventNames.h"
#include "platform/DebugOutput.h"
#include "ui/core/CResourceManager.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CMacroControlUI.h"

namespace dw {

namespace {

// Keeps only each row's language key, in row order; these keys are what SetListItems receives.
std::vector<std::wstring> NameKeysOf(std::span<const VocabularyRow> rows)
{
    std::vector<std::wstring> keys;
    for (const VocabularyRow& row : rows)
        keys.emplace_back(row.nameKey);
    return keys;
}

}  // namespace

std::wstring PageLanguageText(std::wstring_view key)
{
    const ui::CResourceManager& resources = ui::CResourceManager::GetInstance();
    const std::wstring wanted(key);
    // Checking HasText first yields an empty string for a key the language files lack.
    return resources.HasText(wanted) ? resources.GetText(wanted) : std::wstring();
}

void SetUpKeySetPanel(CKeySetControlUI& panel, int deviceType,
                      const std::vector<std::wstring>& macroNames)
{
    panel.BindChildren();
    // Missing children are only logged and setup carries on, so the panel works with the controls
    // it did find.
    for (const std::wstring& missing : panel.GetMissingChildren())
        DebugOutput(L"key assignment panel: no control named " + missing);
    // The mouse's page also receives this keyboard codec; the device type set next is the only
    // thing that differs between the two pages.
    panel.SetCodec(&CKeyboardKeySetCodec::Instance());
    panel.SetDeviceType(deviceType);
    FillKeySetPanelLists(panel, macroNames);
}

void FillKeySetPanelLists(CKeySetControlUI& panel, const std::vector<std::wstring>& macroNames)
{
    const KeySetChoices rows = KeySetChoiceRows();
    panel.SetListItems(KeySetList::MouseButtons, NameKeysOf(rows.mouseButtons));
    panel.SetListItems(KeySetList::Dpi, NameKeysOf(rows.dpi));
    panel.SetListItems(KeySetList::Media, NameKeysOf(rows.media));
    panel.SetListItems(KeySetList::System, NameKeysOf(rows.system));
    panel.SetListItems(KeySetList::GunPresets, NameKeysOf(rows.gunPresets));
    panel.SetListItems(KeySetList::Combinations, NameKeysOf(rows.combinations));
    panel.FillMacroList(macroNames);
}

void SetUpMacroEditor(CMacroControlUI& editor, const std::wstring& macroFolder)
{
    editor.BindChildren();
    for (const std::wstring& missing : editor.GetMissingChildren())
        DebugOutput(L"macro editor: no control named " + missing);
    editor.SetEventNames(&MacroEventNameKey);
    editor.SetTexts(&PageLanguageText);
    editor.SetKeyTranslator(&RecordedKeyInput);
    // The macro list is loaded last, after the folder it reads from and the lookups are in place.
    editor.SetMacroFolder(macroFolder);
    editor.LoadMacroList();
}

}  // namespace dw
