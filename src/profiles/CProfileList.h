#pragma once

// The named profiles of one device family: the list "ProfileList.ini" in the family's folder and
// one profile document per entry (its id + ".Json"). Every operation re-reads the list, changes
// it and writes it back whole, so the window's profile control and `dunwake-ctl profile` can work
// on the same files one after the other; both call this class, and the control only shows what
// it answers.
//
// What a crash, a full disk or a hand-edited file must never cost is a listed profile:
// - every write is the atomic write of WriteJsonDocument (temporary file, flush, rename);
// - a new profile's document is written before the list that names it, and removed again when
//   that list cannot be written; a deleted profile's document is removed only after the list
//   without it was written;
// - a list that exists but cannot be read or parsed is never written over: the operations refuse
//   to run, and only Init (a start of the program) moves it aside (KeepDocumentAside) before it
//   starts a new one;
// - an entry whose id is not a plain file name is left out of what the list shows and kept in
//   the file as it is;
// - new ids are timestamp ids that no entry and no file of the folder uses yet.
//
// Indexes are positions among the entries shown (ProfileListView::entries). Names are compared
// without regard to case. Not thread-safe; one caller at a time (the UI thread, or the tool).

#include <json/value.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

inline constexpr std::wstring_view kProfileListFileName = L"ProfileList.ini";
// The add operation stops at this many profiles; copy and import do not.
inline constexpr size_t kMaxAddedProfiles = 50;
// Device type codes of the owning device; the headset's reset keeps its custom equaliser curves.
inline constexpr int kProfileDeviceHeadset = 7;

struct ProfileListEntry {
    std::wstring name;
    std::wstring id;
    friend bool operator==(const ProfileListEntry&, const ProfileListEntry&) = default;
};

// The list as a profile control shows it.
struct ProfileListView {
    std::vector<ProfileListEntry> entries;
    // The stored selection among `entries`; 0 when the stored one is missing, not a number, out
    // of range or an entry that is not shown.
    int selected = 0;

    bool Empty() const { return entries.empty(); }
    int Count() const { return static_cast<int>(entries.size()); }
};

enum class ProfileListStatus {
    Ok,
    // A rule of the list said no, and nothing changed: the add limit, the last profile, a name
    // in use, no entry at that index.
    Refused,
    // The list (or the factory profile, or the profile document) could not be read; nothing was
    // written.
    Unreadable,
    // A write failed; the files are as they were before the operation.
    WriteFailed,
};

struct ProfileListOutcome {
    ProfileListStatus status = ProfileListStatus::Ok;
    // The list after the operation (before it, when it did not run).
    ProfileListView view;
    // The entry the operation made, changed or selected; -1 when none.
    int index = -1;

    bool Ok() const { return status == ProfileListStatus::Ok; }
};

// Results of Rename, with the numbers the rename flow tests.
enum class RenameResult : int {
    Failed = -1,    // no such entry, or the list could not be read or written
    NameTaken = 0,  // another profile has that name (ignoring case)
    Renamed = 1,
    Blank = 2,  // empty or white space only
};

// Why a file chosen for import was refused.
enum class ImportCheck {
    Ok,
    Unreadable,  // missing, not a regular file, larger than kMaxDocumentBytes, or a read error
    NotProfile,  // not JSON, not an object, or without "profilename" or "profileUUID"
};

class CProfileList {
public:
    // `deviceFolder` with a trailing '/', `factoryProfile` the family's factory document,
    // `deviceType` the owning device's type code (1 keyboard, 2 mouse, 3 mousepad, 7 headset).
    CProfileList(std::wstring deviceFolder, std::wstring factoryProfile, int deviceType);

    // The list as it is now; empty when it is missing or cannot be read.
    ProfileListView Read() const;

    // The list, created when there is none or it holds no profile that can be shown: a first
    // start makes "Profile1" from the factory document and selects it. A list that cannot be read
    // is moved aside first. index = the selected entry.
    ProfileListOutcome Init();

    // Stores `index` as the selected profile. index = `index`.
    ProfileListOutcome Select(int index);

    // A new profile from the factory document, named "profileN" with the smallest N not in use,
    // appended; it becomes the stored selection (the one the next start selects). Refused at
    // kMaxAddedProfiles profiles. index = the new entry.
    ProfileListOutcome Add();

    // Removes entry `index` and then its document; the stored selection becomes the entry before
    // it (0 when it was the first). Refused for the last profile. index = the new selection.
    ProfileListOutcome Delete(int index);

    // A copy of entry `index`'s document under a new id, named after it with " copy" appended
    // (again while the name is in use), appended; the stored selection stays. index = the copy.
    ProfileListOutcome Copy(int index);

    // Renames entry `index` in the list and in its document. `view`, when given, receives the
    // list afterwards.
    RenameResult Rename(int index, std::wstring_view name, ProfileListView* view = nullptr);

    // Rewrites entry `index`'s document from the factory document, keeping its name and id (and
    // the headset's custom equaliser names and curves).
    ProfileListOutcome Reset(int index);

    // Adds the profile document at `path` as a new profile named after the file ("(k)" appended
    // while the name is in use; the suffixes accumulate), under a new id; every other member is
    // kept. The stored selection stays; no limit applies. index = the new entry.
    ProfileListOutcome Import(const std::wstring& path);

    // Writes entry `index`'s document to `path` in the styled layout. Unreadable when the
    // document cannot be read (nothing is written then).
    ProfileListStatus Export(int index, const std::wstring& path) const;

    // Whether the file at `path` would be imported.
    static ImportCheck CheckImportFile(const std::wstring& path);

    // The document of the profile with this id; empty for an id that is not a plain file name.
    std::wstring DocumentPath(const std::wstring& id) const;
    std::wstring ListPath() const;
    const std::wstring& DeviceFolder() const { return m_folder; }

private:
    struct Loaded;
    Loaded Load() const;
    bool WriteList(const Json::Value& list) const;
    // Writes `document` as the new profile `id`'s file, then `list`; removes the document again
    // when the list cannot be written.
    bool WriteNewProfile(const std::string& id, const Json::Value& document,
                         const Json::Value& list) const;
    std::string NewId(const Json::Value& list) const;

    std::wstring m_folder;
    std::wstring m_factory;
    int m_deviceType;
};

}  // namespace dw
