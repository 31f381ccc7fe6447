#pragma once

// The four recoil pattern files of the mouse's data folder, with the factory patterns of the
// default-data folder to fall back on: a shot read from and written into its gun's file, a gun
// put back to its factory pattern, and a pattern copied in from or out to a file of the user.
//
// Every write goes through the atomic replacement of the document code, so a gun's file is
// never seen half-written, and nothing is written over a gun's file that could not be read or
// with a file that is not a pattern. Used by the recoil control of the mouse page and by
// dunwake-ctl alike.

#include <cstddef>
#include <string>

#include "profiles/RecoilPatternFiles.h"

namespace dw {

// How a copy or a save ended.
enum class RecoilFileResult {
    Ok,
    SourceUnreadable,  // the file to copy from cannot be read (missing, empty, too large)
    NotAPattern,       // the file to copy in is not a document with an "Events" array
    TooLarge,          // the file to copy in is larger than a pattern can be
    TargetUnreadable,  // the gun's file exists but cannot be read: it is left alone
    WriteFailed,       // the file could not be written; the old one stays as it was
    NoShot,            // the shot number is outside 0 ... 29 (no shot is chosen)
};

class CRecoilPatternSet {
public:
    // A pattern of 30 shots is about 20 KB; a file chosen for import may be at most this big.
    static constexpr size_t kMaxImportBytes = 1024u * 1024u;

    // `dataFolder` and `defaultFolder` end in a separator, as the device's folders do.
    CRecoilPatternSet(std::wstring dataFolder, std::wstring defaultFolder);

    std::wstring GunFile(int gun) const;
    std::wstring DefaultFile(int gun) const;

    // Copies the factory pattern over every gun's file that cannot be read as a pattern; a gun
    // without a factory pattern keeps what it has. The number of guns copied in.
    int CopyInMissingDefaults();

    // Shot `shot` of gun `gun`; zeros when the file is missing or too short.
    RecoilShot LoadShot(int gun, int shot) const;
    // Writes the shot's six events into the gun's file (started when there is none), clamped to
    // what the mouse plays; the other events stay as they are.
    RecoilFileResult SaveShot(int gun, int shot, const RecoilShot& values);

    // The factory pattern byte for byte over the gun's file. Without a factory pattern the
    // gun keeps its file.
    RecoilFileResult ResetGun(int gun);
    // The file at `path` byte for byte over the gun's file, when it is a pattern no larger than
    // kMaxImportBytes; otherwise the gun keeps its file.
    RecoilFileResult ImportGun(int gun, const std::wstring& path);
    // The gun's file byte for byte to `path`. A gun without a readable file exports nothing
    // rather than an empty file.
    RecoilFileResult ExportGun(int gun, const std::wstring& path) const;

private:
    RecoilFileResult CopyFile(const std::wstring& from, const std::wstring& to) const;

    std::wstring m_dataFolder;
    std::wstring m_defaultFolder;
};

}  // namespace dw
