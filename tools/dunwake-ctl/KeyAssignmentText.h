#pragma once

// The words `dunwake-ctl keyboard set-key` takes for a logical key and an assignment. Pure
// functions; the English texts of the vocabulary come in through `TextOf`.
//
//   LOGICAL     a logical key number 0..169, or a key's name: its key-table name without
//               "keyboard_key_" ("Caplk", "F5", "A") or its English text ("Caps Lock"); case
//               and spaces do not count ("CapsLock")
//   ASSIGNMENT  default                    the key's own function
//               raw:T:V1:V2                three bytes, each decimal or 0x-hex
//               key:[MOD+]...NAME          a key of the key table with modifiers (Ctrl, Shift,
//                                          Alt, Win: the left-hand ones); NAME may be a
//                                          modifier itself ("key:LCtrl")
//               media:NAME, system:NAME, mouse:NAME, combo:NAME
//                                          a row of those tables by its English text or name key
//               macro:INDEX[:END_MODE]     macro INDEX of the macro list, end mode 0..3
//               macro-repeat:INDEX:COUNT   macro INDEX repeated COUNT times
//               N or 0xTTVVWW              the assignment's JSON integer

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/Assignment.h"

namespace dw::ctl {

using TextOf = std::function<std::wstring(std::wstring_view nameKey)>;

struct KeyAssignmentChoice {
    bool useDefault = false;  // "default": the key's default assignment
    Assignment assignment;
    friend bool operator==(const KeyAssignmentChoice&, const KeyAssignmentChoice&) = default;
};

// Nothing, with `error` set to one sentence, when the text is no assignment.
std::optional<KeyAssignmentChoice> ParseKeyAssignment(std::string_view text, const TextOf& english,
                                                      std::string& error);

// The logical key a word names; nothing when none.
std::optional<size_t> ParseLogicalKey(std::string_view text, const TextOf& english);

}  // namespace dw::ctl
