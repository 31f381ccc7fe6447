/*
 * Keeps a device family's list file and its per-macro files in step. Each list operation calls
 * Load, which re-reads the list and decides whether it may be written, then edits the parsed
 * document in memory and writes it back whole. Append is the one path that creates a macro; Add,
 * AddNamed and Import reach it with their own naming rule, and Import also passes file text. It
 * picks a name from the names in use and an id free both on disk and in the list, and writes the
 * macro file before the list. Delete takes the opposite order: list first, then the file.
 */
#include "macros/CMacroList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "macros/MacroNaming.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"

namespace dw {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// "Guid" and "MacroName" are used both in list elements and in each macro file, so one constant
// serves both documents.
constexpr const char* kListKey = "MacroInfo";
constexpr const char* kNameKey = "MacroName";
constexpr const char* kIdKey = "Guid";
constexpr const char* kEventsKey = "Events";
constexpr const char* kVersionKey = "Version";

// An empty path, which MacroPath returns for an id that is not a plain file name, counts as absent
// without calling stat.
bool FileExists(const std::wstring& path)
{
    struct stat info {};
    return !path.empty() && ::stat(WideToUtf8(path).c_str(), &info) == 0;
}

// A failed unlink is ignored, so a missing macro file is no error for Delete or for Append's
// clean-up.
void RemoveFile(const std::wstring& path)
{
    if (!path.empty())
        (void)::unlink(WideToUtf8(path).c_str());
}

// The negative check comes before the cast, so -1 is rejected instead of wrapping to a huge
// size_t.
bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

std::vector<std::wstring> NamesOf(const std::vector<MacroListEntry>& entries)
{
    std::vector<std::wstring> names;
    names.reserve(entries.size());
    for (const MacroListEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

}  // namespace

std::vector<MacroListEntry> MacroEntriesOf(const Json::Value& list)
{
    std::vector<MacroListEntry> entries;
    const Json::Value& info = json::Member(list, kListKey);
    // A missing or non-array "MacroInfo" gives no entries here; whether such a document may be
    // written is decided separately in Load.
    if (!info.isArray())
        return entries;
    for (Json::ArrayIndex i = 0; i < info.size(); ++i) {
        const Json::Value& element = info[i];
        entries.push_back(
            {Utf8ToWide(json::ReadString(json::Member(element, kNameKey)).value_or("")),
             Utf8ToWide(json::ReadString(json::Member(element, kIdKey)).value_or(""))});
    }
    return entries;
}

std::string WithCrLfLineEnds(std::string_view text)
{
    std::string out;
    // Reserves about one extra byte per 16 input bytes for inserted CRs; the string still grows if
    // more are needed.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; the first LF gains a CR and the second
        // already has one. An LF at position 0 always gains one.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

// The list document as read, and whether it may be written back.
struct CMacroList::Loaded {
    // False when the list exists but cannot be read or parsed, or has a foreign shape; every
    // operation that writes checks it first.
    bool usable = false;
    // Starts as an empty object, so a missing list file is created from scratch by the first
    // write.
    Json::Value document{Json::objectValue};
    std::vector<MacroListEntry> entries;
};

CMacroList::CMacroList(std::wstring familyFolder)
    : m_folder(std::move(familyFolder))
{}

std::wstring CMacroList::ListPath() const
{
    return m_folder + std::wstring(kMacroListFileName);
}

std::wstring CMacroList::MacroPath(std::wstring_view id) const
{
    // The id is read from the list file, so it is checked before being joined to the folder;
    // callers treat an empty result as "no file".
    if (!IsPlainFileName(WideToUtf8(std::wstring(id))))
        return {};
    return m_folder + std::wstring(id) + std::wstring(kMacroFileExtension);
}

CMacroList::Loaded CMacroList::Load() const
{
    Loaded loaded;
    DocumentRead read = ReadJsonDocumentChecked(ListPath());
    switch (read.state) {
        case DocumentState::Absent:
            // A missing list is usable with an empty document, so the first Add creates the file.
            loaded.usable = true;
            return loaded;
        case DocumentState::Ok:
            // A list whose top level or "MacroInfo" has another shape is not ours to rewrite.
            if (!read.value.isObject())
                break;
            // A missing "MacroInfo" is accepted and becomes an array on the first append; any
            // other non-array value blocks writing.
            if (const Json::Value& info = json::Member(read.value, kListKey);
                !info.isNull() && !info.isArray())
                break;
            loaded.usable = true;
            loaded.document = std::move(read.value);
            loaded.entries = MacroEntriesOf(loaded.document);
            return loaded;
        case DocumentState::Unreadable:
        // Unreadable and Invalid leave usable false and no entries, so Read shows an empty list
        // and the changing operations refuse to run.
        case DocumentState::Invalid:
            break;
    }
    DebugOutput(L"macro list cannot be used: " + ListPath());
    return loaded;
}

std::vector<MacroListEntry> CMacroList::Read() const
{
    // Nothing is cached: every call re-reads the file.
    return Load().entries;
}

bool CMacroList::Writable() const
{
    return Load().usable;
}

std::string CMacroList::NewId(const Json::Value& entries) const
{
    // Two macros made within one millisecond would share one file; the next free millisecond
    // is taken instead.
    auto when = std::chrono::system_clock::now();
    for (;;) {
        const std::string id = MakeTimestampId(when);
        // An id counts as used if its file exists or any list element already carries it, even an
        // element whose file was never written.
        bool used = FileExists(MacroPath(Utf8ToWide(id)));
        for (Json::ArrayIndex i = 0; !used && entries.isArray() && i < entries.size(); ++i)
            used = json::ReadString(json::Member(entries[i], kIdKey)) == id;
        if (!used)
            return id;
        // Example: if the id made from instant t is taken, the next try uses t plus 1 ms; the loop
        // ends at the first free millisecond.
        when += std::chrono::milliseconds(1);
    }
}

MacroListOutcome
CMacroList::Append(const std::function<std::wstring(std::span<const std::wstring>)>& nameFor,
                   const std::string* fileText)
{
    Loaded loaded = Load();
    MacroListOutcome outcome;
    // The outcome starts with the entries as read, so a refusal or failure still reports the
    // unchanged list.
    outcome.entries = loaded.entries;
    if (!loaded.usable) {
        outcome.status = MacroListStatus::Unreadable;
        return outcome;
    }
    // The limit counts every element, non-object placeholders included.
    if (loaded.entries.size() >= kMaxMacros) {
        outcome.status = MacroListStatus::Refused;
        return outcome;
    }
    Json::Value& info = json::ObjectMember(loaded.document, kListKey);
    // Only a missing "MacroInfo" reaches here, since Load refused every other non-array shape, so
    // no entries are discarded.
    if (!info.isArray())
        info = Json::Value(Json::arrayValue);
    const std::vector<std::wstring> names = NamesOf(loaded.entries);
    // nameFor sees every name in list order, including the empty names of placeholder elements.
    const std::wstring name = nameFor(names);
    const std::string id = NewId(info);
    const std::wstring macroPath = MacroPath(Utf8ToWide(id));

    // The macro file goes first, so the list never names a file whose write failed. Add and
    // AddNamed pass no text and create no file here.
    if (fileText && !WriteTextFileAtomically(macroPath, *fileText)) {
        outcome.status = MacroListStatus::WriteFailed;
        return outcome;
    }
    Json::Value element(Json::objectValue);
    element[kNameKey] = WideToUtf8(name);
    element[kIdKey] = id;
    info.append(element);
    if (!WriteJsonDocument(ListPath(), loaded.document)) {
        // The list does not name the new file; nothing may be left behind.
        if (fileText)
            RemoveFile(macroPath);
        outcome.status = MacroListStatus::WriteFailed;
        return outcome;
    }
    outcome.entries.push_back({name, Utf8ToWide(id)});
    // The new macro is always last, so its number is the old entry count.
    outcome.index = static_cast<int>(outcome.entries.size()) - 1;
    return outcome;
}

MacroListOutcome CMacroList::Add()
{
    return Append([](std::span<const std::wstring> names) { return DefaultMacroName(names); },
                  nullptr);
}

MacroListOutcome CMacroList::AddNamed(std::wstring_view base)
{
    return Append(
        [base](std::span<const std::wstring> names) { return UniqueMacroName(base, names); },
        nullptr);
}

MacroRenameResult CMacroList::Rename(int index, std::wstring_view name)
{
    // A blank name is rejected before the list is read at all.
    if (IsBlankMacroName(name))
        return MacroRenameResult::Blank;
    Loaded loaded = Load();
    if (!loaded.usable || !InRange(index, loaded.entries.size()))
        return MacroRenameResult::Failed;
    // The macro's own name counts too: renaming to it, or to a case variant of it, is a clash.
    if (MacroNameTaken(name, NamesOf(loaded.entries)))
        return MacroRenameResult::NameTaken;
    // The index is inside "MacroInfo" because entries holds one entry per element. A non-object
    // element is replaced by an object so the name can be set, and it keeps its position.
    Json::Value& element =
        json::ObjectMember(loaded.document, kListKey)[static_cast<Json::ArrayIndex>(index)];
    if (!element.isObject())
        element = Json::Value(Json::objectValue);
    element[kNameKey] = WideToUtf8(std::wstring(name));
    return WriteJsonDocument(ListPath(), loaded.document) ? MacroRenameResult::Renamed
                                                          : MacroRenameResult::Failed;
}

MacroListOutcome CMacroList::Delete(int index)
{
    Loaded loaded = Load();
    MacroListOutcome outcome;
    outcome.entries = loaded.entries;
    if (!loaded.usable) {
        outcome.status = MacroListStatus::Unreadable;
        return outcome;
    }
    // An out-of-range index, negative ones included, is Refused, not Unreadable.
    if (!InRange(index, loaded.entries.size())) {
        outcome.status = MacroListStatus::Refused;
        return outcome;
    }
    Json::Value& info = json::ObjectMember(loaded.document, kListKey);
    Json::Value removed;
    // removeIndex shifts every later element down by one, which renumbers the macros after it.
    info.removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    if (!WriteJsonDocument(ListPath(), loaded.document)) {
        outcome.status = MacroListStatus::WriteFailed;
        return outcome;
    }
    // The file goes only once the list no longer names it.
    RemoveFile(MacroPath(loaded.entries[static_cast<size_t>(index)].id));
    // Erasing from the copy taken before the write keeps outcome.entries equal to the list just
    // written. index names the removed position, which now holds the next macro, if there is one.
    outcome.entries.erase(outcome.entries.begin() + index);
    outcome.index = index;
    return outcome;
}

std::optional<Json::Value> CMacroList::StoredEvents(int index) const
{
    // Uses Read, so an unreadable list holds no macro and any index gives nullopt.
    const std::vector<MacroListEntry> entries = Read();
    if (!InRange(index, entries.size()))
        return std::nullopt;
    const std::wstring path = MacroPath(entries[static_cast<size_t>(index)].id);
    // An empty path skips reading. A missing file or a non-array "Events" gives an empty array
    // rather than nullopt.
    const Json::Value document = path.empty() ? Json::Value() : ReadJsonDocument(path);
    const Json::Value& events = json::Member(document, kEventsKey);
    return events.isArray() ? events : Json::Value(Json::arrayValue);
}

bool CMacroList::SaveEvents(int index, const Json::Value& events) const
{
    const std::vector<MacroListEntry> entries = Read();
    if (!InRange(index, entries.size()))
        return false;
    const MacroListEntry& entry = entries[static_cast<size_t>(index)];
    const std::wstring path = MacroPath(entry.id);
    if (path.empty())
        return false;
    // The file is rebuilt on every save: members the old file held beyond these four are not kept,
    // and the name and id come from the list.
    Json::Value document(Json::objectValue);
    document[kEventsKey] = events.isArray() ? events : Json::Value(Json::arrayValue);
    document[kIdKey] = WideToUtf8(entry.id);
    document[kNameKey] = WideToUtf8(entry.name);
    document[kVersionKey] = kMacroFileVersion;
    return WriteJsonDocument(path, document);
}

MacroImportOutcome CMacroList::Import(const std::wstring& path)
{
    MacroImportOutcome outcome;
    const DocumentRead read = ReadJsonDocumentChecked(path);
    struct stat info {};
    // stat is needed besides the read result, to tell an oversized regular file apart from the
    // other read failures.
    const bool exists = !path.empty() && ::stat(WideToUtf8(path).c_str(), &info) == 0;
    if (!exists || read.state == DocumentState::Absent) {
        outcome.result = MacroImportResult::Missing;
        return outcome;
    }
    if (read.state == DocumentState::Unreadable) {
        // Example: a regular file over kMaxDocumentBytes gives TooLarge; a directory or a
        // permission failure gives Unreadable.
        outcome.result =
            S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) > kMaxDocumentBytes
                ? MacroImportResult::TooLarge
                : MacroImportResult::Unreadable;
        return outcome;
    }
    // Only an array "Events" is counted against the limit.
    if (const Json::Value& events = json::Member(read.value, kEventsKey);
        events.isArray() && events.size() > kMaxMacroEvents) {
        outcome.result = MacroImportResult::TooManyEvents;
        return outcome;
    }
    const std::wstring title = FileTitleOf(path);
    // The title is the base of the new name; it must also be a plain file name.
    if (IsBlankMacroName(title) || !IsPlainFileName(WideToUtf8(title))) {
        outcome.result = MacroImportResult::BadName;
        return outcome;
    }
    // The raw text is copied, not the parsed value re-serialised, so the file keeps its formatting
    // apart from line ends.
    const std::string text = WithCrLfLineEnds(ReadFileText(path));
    outcome.list = Append(
        [&title](std::span<const std::wstring> names) { return UniqueMacroName(title, names); },
        &text);
    // Each list status maps to exactly one import result; on Ok, outcome.list holds the new index
    // and entries.
    switch (outcome.list.status) {
        case MacroListStatus::Ok:
            outcome.result = MacroImportResult::Imported;
            break;
        case MacroListStatus::Refused:
            outcome.result = MacroImportResult::ListFull;
            break;
        case MacroListStatus::Unreadable:
            outcome.result = MacroImportResult::ListUnreadable;
            break;
        case MacroListStatus::WriteFailed:
            outcome.result = MacroImportResult::WriteFailed;
            break;
    }
    return outcome;
}

MacroExportResult CMacroList::Export(int index, const std::wstring& path) const
{
    const std::vector<MacroListEntry> entries = Read();
    // An empty destination and a missing macro both give NoMacro, before any file is read.
    if (path.empty() || !InRange(index, entries.size()))
        return MacroExportResult::NoMacro;
    const std::wstring source = MacroPath(entries[static_cast<size_t>(index)].id);
    const DocumentRead read = source.empty() ? DocumentRead{} : ReadJsonDocumentChecked(source);
    // A macro that was never saved has no file; an empty copy would pass for a macro file.
    if (read.state == DocumentState::Absent || read.state == DocumentState::Unreadable)
        return MacroExportResult::Missing;
    // The copy is made the same way as Import: raw text with CR LF line ends, written atomically.
    return WriteTextFileAtomically(path, WithCrLfLineEnds(ReadFileText(source)))
               ? MacroExportResult::Exported
               : MacroExportResult::WriteFailed;
}

}  // namespace dw
