#pragma once

// Setting up the key assignment panel and the macro editor of a device page, as the keyboard's
// and the mouse's pages both do when they bind their controls: children found, the vocabulary,
// the lists and the macros filled in.

#include <string>
#include <string_view>
#include <vector>

namespace dw {

class CKeySetControlUI;
class CMacroControlUI;

// The language text of a key; empty when the language files have none.
std::wstring PageLanguageText(std::wstring_view key);

// `deviceType` is CKeySetControlUI::kKeyboardDevice or kMouseDevice (which shows the DPI and
// gun-key categories).
void SetUpKeySetPanel(CKeySetControlUI& panel, int deviceType,
                      const std::vector<std::wstring>& macroNames);
// The panel's vocabulary lists and macro list filled in again.
void FillKeySetPanelLists(CKeySetControlUI& panel, const std::vector<std::wstring>& macroNames);
// The editor works on the macro files of `macroFolder` (a device family's folder).
void SetUpMacroEditor(CMacroControlUI& editor, const std::wstring& macroFolder);

}  // namespace dw
