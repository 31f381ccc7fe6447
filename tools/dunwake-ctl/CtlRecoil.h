#pragma once

// `dunwake-ctl mouse recoil ...`: the recoil patterns of the mouse's data folder, edited on the
// same files and with the same rules as the mouse page's recoil editor (CRecoilPatternSet). No
// mouse is needed; `mouse recoil-upload` sends the files to it.
//
//   recoil show GUN [--json]          the 30 shots of gun 0-3
//   recoil set GUN SHOT X Y DELAY     one shot; X < 0 moves left, Y < 0 moves up
//   recoil reset GUN                  the gun's factory pattern
//   recoil import GUN FILE            a pattern file over the gun's
//   recoil export GUN FILE            the gun's pattern to a file
//
// As when the page starts, a gun whose file cannot be read first gets its factory pattern.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dw::ctl {

struct CtlArguments;

enum class RecoilAction { Show, Set, Reset, Import, Export };

struct RecoilArguments {
    RecoilAction action = RecoilAction::Show;
    bool json = false;
    int gun = 0;
    int shot = 0;
    int x = 0;  // signed: the sign is the direction
    int y = 0;
    int delay = 0;
    std::string file;
};

// `words` are the words after "recoil". Nothing when they are right, else one sentence.
std::optional<std::string> ParseRecoilWords(const std::vector<std::string>& words,
                                            RecoilArguments& recoil);

int RunRecoil(const CtlArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace dw::ctl
