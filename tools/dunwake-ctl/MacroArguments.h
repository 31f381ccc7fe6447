#pragma once

// The words of `dunwake-ctl macro ...`, parsed without side effects.

#include <optional>
#include <string>
#include <vector>

namespace dw::ctl {

enum class MacroAction { List, Show, Add, Rename, Delete, Import, Export };

struct MacroArguments {
    MacroAction action = MacroAction::List;
    std::string device = "keyboard";  // --device keyboard|mouse
    bool json = false;                // list, show: --json
    int index = -1;                   // show, rename, delete, export
    std::string name;                 // rename
    std::string file;                 // import, export
};

// `words` are the words after "macro". An error sentence, or nothing when they are right.
std::optional<std::string> ParseMacroWords(const std::vector<std::string>& words,
                                           MacroArguments& out);

}  // namespace dw::ctl
