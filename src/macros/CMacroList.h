#pragma once

// The macros of one device family: the list file "macro.config" in the family's folder
// ("MacroInfo": one object per macro with "MacroName" and "Guid") and one macro file per macro
// (its id + ".mac", holding "Events", "Guid", "MacroName" and "Version" 64). A macro's number is
// its position in the list, which is how key assignments refer to it; its id never changes.
//
// Every operation re-reads the list, changes it and writes it back whole through the atomic
// write, so the macro editor and `dunwake-ctl macro` work on the same files one after the other.
// What must never happen:
// - a list file that exists but cannot be read or parsed is written over (operations that
//   change the list refuse to run; reading it shows an empty list);
// - an id read from the list names a file outside the folder (ids that are not plain file names
//   keep their position in the list, but have no file: no events, nothing deleted or written);
// - an entry is lost or moved: entries that are not objects keep their place, so the numbers of
//   the macros after them stay right.
//
// Not thread-safe; one caller at a time (the UI thread, or the tool).

#include <json/value.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

inline constexpr std::wstring_view kMacroListFileName = L"macro.config";
inline constexpr std::wstring_view kMacroFileExtension = L".mac";
// Adds (also through import) are refused at this many macros.
inline constexpr size_t kMaxMacros = 50;
// A macro holds at most this many events: recording stops adding there, and import refuses a
// file with more.
inline constexpr size_t kMaxMacroEvents = 4000;
// The "Version" every macro file carries.
inline constexpr int kMacroFileVersion = 64;

struct MacroListEntry {
    std::wstring name;
    std::wstring id;
    friend bool operator==(const MacroListEntry&, const MacroListEntry&) = default;
};

enum class MacroListStatus {
    Ok,
    Refused,      // a rule said no and nothing changed: the 50 limit, no macro at that index
    Unreadable,   // the list (or a file the operation needs) could not be read; nothing written
    WriteFailed,  // a write failed; the files are as they were
};

struct MacroListOutcome {
    MacroListStatus status = MacroListStatus::Ok;
    std::vector<MacroListEntry> entries;  // the list afterwards
    int index = -1;                       // the macro made, changed or removed; -1 when none
    bool Ok() const { return status == MacroListStatus::Ok; }
};

enum class MacroRenameResult {
    Renamed,
    Blank,      // empty or white space only; nothing changed
    NameTaken,  // some macro (the renamed one included) has that name, ignoring case
    Failed,     // no macro at that index, or the list could not be read or written
};

enum class MacroImportResult {
    Imported,
    Missing,        // the file does not exist or is empty
    Unreadable,     // not a regular file, no permission, or a read error
    TooLarge,       // larger than 4 MiB
    TooManyEvents,  // its "Events" holds more than kMaxMacroEvents
    BadName,        // the file title cannot be a macro name (blank, or a control character)
    ListFull,       // the list holds kMaxMacros macros
    ListUnreadable,
    WriteFailed,
};

struct MacroImportOutcome {
    MacroImportResult result = MacroImportResult::Imported;
    MacroListOutcome list;  // on success: index and name of the new macro
};

enum class MacroExportResult { Exported, NoMacro, Missing, WriteFailed };

class CMacroList {
public:
    // `familyFolder` is the device family's per-user folder, with a trailing '/'.
    explicit CMacroList(std::wstring familyFolder);

    // The list; empty when the file is missing or cannot be read.
    std::vector<MacroListEntry> Read() const;
    // Whether the list file can be changed: missing (it is then made) or read and parsed.
    bool Writable() const;

    // A new macro named "macro_N" (the smallest N not in use), appended. Refused at kMaxMacros.
    MacroListOutcome Add();
    // A new macro named `base`, with "_k" suffixes while the name is in use (UniqueMacroName).
    MacroListOutcome AddNamed(std::wstring_view base);

    MacroRenameResult Rename(int index, std::wstring_view name);

    // Removes macro `index` from the list and then its file (a missing file is no error).
    // Later macros move down by one; the caller corrects the key assignments that refer to them.
    MacroListOutcome Delete(int index);

    // The "Events" array of macro `index` as stored; an empty array when the macro has no file
    // or the file cannot be read; nothing when there is no such macro.
    std::optional<Json::Value> StoredEvents(int index) const;

    // Writes macro `index`'s file: "Events" = `events`, "Guid", "MacroName" (its current name)
    // and "Version". False when there is no such macro, its id is not a plain file name, or the
    // write fails.
    bool SaveEvents(int index, const Json::Value& events) const;

    // Copies the macro file at `path` in as a new macro named after the file title. The text is
    // copied as it is (a bare LF line end becomes CR LF); it is not otherwise changed.
    MacroImportOutcome Import(const std::wstring& path);
    // Copies macro `index`'s file to `path` in the same way.
    MacroExportResult Export(int index, const std::wstring& path) const;

    // folder + id + ".mac"; empty when `id` is not a plain file name.
    std::wstring MacroPath(std::wstring_view id) const;
    std::wstring ListPath() const;
    const std::wstring& Folder() const { return m_folder; }

private:
    struct Loaded;
    Loaded Load() const;
    std::string NewId(const Json::Value& entries) const;
    // Appends a macro named by `nameFor` (given the names in use); with `fileText` its macro
    // file is written first, and removed again when the list cannot be written.
    MacroListOutcome
    Append(const std::function<std::wstring(std::span<const std::wstring>)>& nameFor,
           const std::string* fileText);

    std::wstring m_folder;
};

// The entries of a list document ("MacroInfo"), one per element in order; an element that is
// not an object, or a member that is not a string, gives empty texts in its place.
std::vector<MacroListEntry> MacroEntriesOf(const Json::Value& list);

// `text` with every LF that has no CR before it preceded by one.
std::string WithCrLfLineEnds(std::string_view text);

}  // namespace dw
