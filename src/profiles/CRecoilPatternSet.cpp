/*
 * Maps each gun number to its file in the working and default folders, and moves recoil patterns
 * between those files and the user's. SaveShot reads the gun's whole document, replaces one shot
 * and writes it back. Reset, import and export move the raw bytes through CopyFile or an atomic
 * text write. CopyInMissingDefaults resets only the guns whose file does not read as events.
 */
#include "profiles/CRecoilPatternSet.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "profiles/JsonDocument.h"

namespace dw {

namespace {

bool IsPattern(std::string_view text)
{
    return RecoilEventsOf(ParseJsonText(text)).has_value();
}

}  // namespace

CRecoilPatternSet::CRecoilPatternSet(std::wstring dataFolder, std::wstring defaultFolder)
    : m_dataFolder(std::move(dataFolder)),
      m_defaultFolder(std::move(defaultFolder))
{}

std::wstring CRecoilPatternSet::GunFile(int gun) const
{
    // The gun number goes through ClampGun before the name is built, so any number names a file
    // that ClampGun allows.
    return m_dataFolder + RecoilFileName(ClampGun(gun));
}

std::wstring CRecoilPatternSet::DefaultFile(int gun) const
{
    return m_defaultFolder + RecoilFileName(ClampGun(gun));
}

int CRecoilPatternSet::CopyInMissingDefaults()
{
    int copied = 0;
    for (int gun = 0; gun < recoil::kGunCount; ++gun) {
        // A gun whose file already reads as events is skipped, and only resets that end in Ok are
        // counted.
        if (ReadRecoilEvents(GunFile(gun)))
            continue;
        if (ResetGun(gun) == RecoilFileResult::Ok)
            ++copied;
    }
    return copied;
}

RecoilShot CRecoilPatternSet::LoadShot(int gun, int shot) const
{
    return ShotOf(ReadJsonDocument(GunFile(gun)), shot);
}

RecoilFileResult CRecoilPatternSet::SaveShot(int gun, int shot, const RecoilShot& values)
{
    // The shot is checked before anything is read, so a bad number leaves the file untouched.
    if (shot < 0 || shot >= recoil::kShotCount)
        return RecoilFileResult::NoShot;
    DocumentRead read = ReadJsonDocumentChecked(GunFile(gun));
    // A file that is there but cannot be read or parsed would lose its other shots.
    if (read.state == DocumentState::Unreadable || read.state == DocumentState::Invalid)
        return RecoilFileResult::TargetUnreadable;
    // An absent file also reaches here, and PutShot writes into whatever the read returned, using
    // the clamped values.
    PutShot(read.value, shot, ClampedShot(values));
    return WriteJsonDocument(GunFile(gun), read.value) ? RecoilFileResult::Ok
                                                       : RecoilFileResult::WriteFailed;
}

RecoilFileResult CRecoilPatternSet::ResetGun(int gun)
{
    // Without a default-data folder there is no factory pattern (never a file of the working
    // folder).
    if (m_defaultFolder.empty())
        return RecoilFileResult::SourceUnreadable;
    return CopyFile(DefaultFile(gun), GunFile(gun));
}

RecoilFileResult CRecoilPatternSet::ImportGun(int gun, const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path source(path);
    // Checking the size first avoids reading a huge file; when file_size fails, the check after
    // the read still applies.
    if (std::filesystem::is_regular_file(source, error) &&
        std::filesystem::file_size(source, error) > kMaxImportBytes && !error)
        return RecoilFileResult::TooLarge;
    const std::string bytes = ReadFileText(path);
    // An empty file counts as unreadable, just like a missing one.
    if (bytes.empty())
        return RecoilFileResult::SourceUnreadable;
    if (bytes.size() > kMaxImportBytes)
        return RecoilFileResult::TooLarge;
    if (!IsPattern(bytes))
        return RecoilFileResult::NotAPattern;
    return WriteTextFileAtomically(GunFile(gun), bytes) ? RecoilFileResult::Ok
                                                        : RecoilFileResult::WriteFailed;
}

RecoilFileResult CRecoilPatternSet::ExportGun(int gun, const std::wstring& path) const
{
    return CopyFile(GunFile(gun), path);
}

RecoilFileResult CRecoilPatternSet::CopyFile(const std::wstring& from, const std::wstring& to) const
{
    // Refusing an empty read means ExportGun and ResetGun never write an empty target.
    const std::string bytes = ReadFileText(from);
    if (bytes.empty())
        return RecoilFileResult::SourceUnreadable;
    return WriteTextFileAtomically(to, bytes) ? RecoilFileResult::Ok
                                              : RecoilFileResult::WriteFailed;
}

}  // namespace dw
