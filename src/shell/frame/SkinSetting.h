#pragma once

// The background the user chose, kept in "main.ini" of the per-user folder (section
// "SKINIMAGE") and brought back when the program starts:
//
//   FLAGS=0  the skin's own background (IMAGE names it)
//   FLAGS=1  an image: a picture of the skin folder, or a picture the user chose, copied into
//            the per-user folder's "backgrounds" folder so that it stays when the original
//            goes (IMAGE is its full path)
//   FLAGS=2  a colour: COLOR holds it as #AARRGGBB
//
// A value that cannot be used (an unknown flag, a colour that does not parse, a copied picture
// that is gone) leaves the skin's own background.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/SkinChanged.h"

namespace dw::ui {
class IUIBackend;
}

namespace dw::skinsetting {

inline constexpr const char* kColourKey = "COLOR";
inline constexpr int kFlagsColour = 2;
// The folder of the per-user folder that keeps the user's own pictures.
inline constexpr const char* kBackgroundsFolder = "backgrounds";

// The skin change the text of "main.ini" describes; nothing for the skin's own background.
// `imageExists` tells whether an absolute image path is still there. Pure but for that call.
std::optional<SkinChangedParam> Restore(const std::string& iniText,
                                        bool (*imageExists)(const std::wstring& path));

// Records an image (flags 0 or 1) or a colour (flags 2) in the file. False when it could not be
// written.
bool RecordImage(const std::string& iniPath, int flags, const std::wstring& image);
bool RecordColour(const std::string& iniPath, ui::UIColor colour);

// "#AARRGGBB" and back.
std::string FormatColour(ui::UIColor colour);
std::optional<ui::UIColor> ParseColour(const std::string& text);

// Whether the file is a picture the window library can draw (read and decoded).
bool IsReadableImage(ui::IUIBackend& backend, const std::wstring& path);

// Copies the user's picture into `userFolder`/backgrounds under a new name (the old copies are
// removed, the cache of a drawn image is keyed by its path) and returns the copy's full path;
// empty when it could not be copied.
std::wstring KeepUserPicture(const std::string& userFolder, const std::wstring& source);

}  // namespace dw::skinsetting
