#pragma once

// The words dunwake-ctl prints for effects, keys, device kinds and interface roles: the English
// texts of the program's language file, so that the command line speaks as the window does in
// English; and values that may hold spaces quoted, so that "name=value" words stay parseable.

#include <string>
#include <string_view>

#include "keyboard/AssignmentLabel.h"

namespace dw::ctl {

// Loads the English texts from the resource folder's skin; a key without a text stays as it
// is. False when the language file cannot be read.
bool LoadEnglishTexts(const std::wstring& resourceFolder);

// The English text of a language key (the key itself when there is none).
std::string EnglishText(std::wstring_view key);
LanguageLookup EnglishLookup();

// `value` as one word: unchanged when it has no blank, quote or backslash, else in double
// quotes with '"' and '\' escaped by a backslash. Pure.
std::string QuotedValue(std::string_view value);

// "keyboard by cable", "mouse through its receiver", ...; "unknown" for another kind. Pure.
std::string_view KindText(int kind);
// "commands" for role 0, "notifications" for 255, else "unknown". Pure.
std::string_view RoleText(int role);

}  // namespace dw::ctl
