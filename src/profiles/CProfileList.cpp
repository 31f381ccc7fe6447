#include "profiles/CProfileList.h"

#include <chrono>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "platform/DebugOutput.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "profiles/HeadsetGroups.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"
#include "profiles/ProfileFolders.h"

namespace dw {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

constexpr const char* kListKey = "profilelist";
constexpr const char* kSelectKey = "profileselect";
constexpr const char* kNameKey = "profilename";
constexpr const char* kIdKey = "profileUUID";
constexpr const char* kLinkKey = "profileislink";
constexpr const char* kLinkNameKey = "profilelinkmame";
constexpr const char* kDeviceKey = "Device";

constexpr const wchar_t* kFirstProfileName = L"Profile1";
constexpr const wchar_t* kAddedNameFormat = L"profile";
constexpr const wchar_t* kCopySuffix = L" copy";

void Debug(const std::wstring& text)
{
    DebugOutput(L"profile list: " + text);
}

Json::Value MakeEntry(const std::wstring& name, const std::string& id)
{
    Json::Value entry(Json::objectValue);
    entry[kNameKey] = WideToUtf8(name);
    entry[kIdKey] = id;
    entry[kLinkKey] = 0;
    entry[kLinkNameKey] = "";
    return entry;
}

bool IsBlank(std::wstring_view name)
{
    for (wchar_t c : name)
        if (!std::iswspace(static_cast<wint_t>(c)))
            return false;
    return true;
}

bool NameInUse(const std::vector<ProfileListEntry>& entries, std::wstring_view name,
               int except = -1)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int>(i) != except && EqualsIgnoringCase(entries[i].name, name))
            return true;
    return false;
}

bool FileExists(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(WideToUtf8(path)), error);
}

void RemoveFile(const std::wstring& path)
{
    std::error_code error;
    if (!std::filesystem::remove(std::filesystem::path(WideToUtf8(path)), error) && error)
        Debug(L"cannot remove " + path);
}

// The list's entries array, made an array when it is missing.
Json::Value& Entries(Json::Value& list)
{
    return json::EnsureArray(json::ObjectMember(list, kListKey), 0);
}

}  // namespace

// The list as read: the document, where each shown entry sits in the file, and the view.
struct CProfileList::Loaded {
    DocumentState state = DocumentState::Absent;
    Json::Value list;
    std::vector<Json::ArrayIndex> fileIndex;  // per shown entry
    ProfileListView view;

    // The list has the shape the operations work on.
    bool Usable() const
    {
        return state == DocumentState::Ok && list.isObject() && list[kListKey].isArray();
    }
    // The file position of the shown entry `index`, or nothing out of range.
    bool Has(int index) const { return index >= 0 && index < view.Count(); }
    // The file position the stored selection takes for shown entry `index`.
    int FileIndexOf(int index) const
    {
        return static_cast<int>(fileIndex[static_cast<size_t>(index)]);
    }
};

CProfileList::CProfileList(std::wstring deviceFolder, std::wstring factoryProfile, int deviceType)
    : m_folder(std::move(deviceFolder)),
      m_factory(std::move(factoryProfile)),
      m_deviceType(deviceType)
{}

std::wstring CProfileList::ListPath() const
{
    return m_folder + std::wstring(kProfileListFileName);
}

std::wstring CProfileList::DocumentPath(const std::wstring& id) const
{
    return CProfileFolders::ProfilePath(m_folder, id);
}

CProfileList::Loaded CProfileList::Load() const
{
    Loaded loaded;
    DocumentRead read = ReadJsonDocumentChecked(ListPath());
    loaded.state = read.state;
    loaded.list = std::move(read.value);
    if (!loaded.Usable())
        return loaded;
    const Json::Value& entries = loaded.list[kListKey];
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        const std::optional<std::string> id = json::ReadString(json::Member(entries[i], kIdKey));
        // An id that is not a plain file name could name a file outside the folder; the entry
        // is not shown, and stays in the file as it is.
        if (!id || !IsPlainFileName(*id)) {
            Debug(L"entry " + std::to_wstring(i) + L" has no usable id and is not shown");
            continue;
        }
        const std::optional<std::string> name =
            json::ReadString(json::Member(entries[i], kNameKey));
        loaded.fileIndex.push_back(i);
        loaded.view.entries.push_back({Utf8ToWide(name.value_or("")), Utf8ToWide(*id)});
    }
    // The stored selection counts file positions; one that is not a number, out of range or
    // an entry not shown selects the first entry.
    const std::optional<int32_t> stored = json::ReadInt(json::Member(loaded.list, kSelectKey));
    loaded.view.selected = 0;
    for (size_t i = 0; stored && i < loaded.fileIndex.size(); ++i)
        if (static_cast<int32_t>(loaded.fileIndex[i]) == *stored)
            loaded.view.selected = static_cast<int>(i);
    return loaded;
}

ProfileListView CProfileList::Read() const
{
    return Load().view;
}

bool CProfileList::WriteList(const Json::Value& list) const
{
    if (WriteJsonDocument(ListPath(), list))
        return true;
    Debug(L"cannot write " + ListPath() + L"; the previous list is kept");
    return false;
}

bool CProfileList::WriteNewProfile(const std::string& id, const Json::Value& document,
                                   const Json::Value& list) const
{
    const std::wstring path = DocumentPath(Utf8ToWide(id));
    if (path.empty() || !WriteJsonDocument(path, document)) {
        Debug(L"cannot write the profile document " + path);
        return false;
    }
    if (WriteList(list))
        return true;
    // The list does not name the new document; nothing may be left behind.
    RemoveFile(path);
    return false;
}

std::string CProfileList::NewId(const Json::Value& list) const
{
    // Two profiles made within one millisecond would get the same timestamp and share one file;
    // the next free millisecond is taken instead.
    auto when = std::chrono::system_clock::now();
    for (;;) {
        const std::string id = MakeTimestampId(when);
        bool used = FileExists(DocumentPath(Utf8ToWide(id)));
        const Json::Value& entries = json::Member(list, kListKey);
        for (Json::ArrayIndex i = 0; !used && entries.isArray() && i < entries.size(); ++i)
            used = json::ReadString(json::Member(entries[i], kIdKey)) == id;
        if (!used)
            return id;
        when += std::chrono::milliseconds(1);
    }
}

ProfileListOutcome CProfileList::Init()
{
    Loaded loaded = Load();
    if (loaded.Usable() && !loaded.view.Empty())
        return {ProfileListStatus::Ok, loaded.view, loaded.view.selected};

    // What a new list starts from: the list itself when it only lacks a profile that can be
    // shown (its other entries and members stay), nothing when there is no list. Anything else
    // is a list that cannot be used; it is kept under another name, never written over.
    const bool startsFresh = loaded.state == DocumentState::Absent ||
                             (loaded.state == DocumentState::Ok && loaded.list.isNull());
    const bool lacksEntries = loaded.state == DocumentState::Ok && loaded.list.isObject() &&
                              (loaded.Usable() || json::Member(loaded.list, kListKey).isNull());
    Json::Value list(Json::objectValue);
    if (lacksEntries) {
        list = loaded.list;
    } else if (!startsFresh) {
        if (KeepDocumentAside(ListPath()).empty()) {
            Debug(L"the unusable list " + ListPath() + L" cannot be moved aside; left as it is");
            return {ProfileListStatus::Unreadable, {}, -1};
        }
        Debug(L"the unusable list " + ListPath() + L" was moved aside");
    }

    const std::string id = NewId(list);
    Json::Value& entries = Entries(list);
    entries.append(MakeEntry(kFirstProfileName, id));
    list[kSelectKey] = static_cast<int>(entries.size() - 1);

    Json::Value document = ReadJsonDocument(m_factory);
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    document[kNameKey] = WideToUtf8(kFirstProfileName);
    document[kIdKey] = id;
    if (!WriteNewProfile(id, document, list))
        return {ProfileListStatus::WriteFailed, {}, -1};
    Loaded after = Load();
    return {ProfileListStatus::Ok, after.view, after.view.selected};
}

ProfileListOutcome CProfileList::Select(int index)
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (!loaded.Has(index))
        return {ProfileListStatus::Refused, loaded.view, -1};
    if (loaded.view.selected == index &&
        json::ReadInt(json::Member(loaded.list, kSelectKey)) == loaded.FileIndexOf(index))
        return {ProfileListStatus::Ok, loaded.view, index};
    loaded.list[kSelectKey] = loaded.FileIndexOf(index);
    if (!WriteList(loaded.list))
        return {ProfileListStatus::WriteFailed, loaded.view, -1};
    loaded.view.selected = index;
    return {ProfileListStatus::Ok, loaded.view, index};
}

ProfileListOutcome CProfileList::Add()
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (loaded.view.entries.size() >= kMaxAddedProfiles)
        return {ProfileListStatus::Refused, loaded.view, -1};

    // The smallest "profileN" no entry uses (ignoring case).
    int n = 1;
    std::wstring name = kAddedNameFormat + std::to_wstring(n);
    while (NameInUse(loaded.view.entries, name))
        name = kAddedNameFormat + std::to_wstring(++n);

    Json::Value document = ReadJsonDocument(m_factory);
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    const std::string id = NewId(loaded.list);
    document[kNameKey] = WideToUtf8(name);
    document[kIdKey] = id;
    Json::Value& entries = Entries(loaded.list);
    entries.append(MakeEntry(name, id));
    loaded.list[kSelectKey] = static_cast<int>(entries.size() - 1);
    if (!WriteNewProfile(id, document, loaded.list))
        return {ProfileListStatus::WriteFailed, loaded.view, -1};
    Loaded after = Load();
    return {ProfileListStatus::Ok, after.view, after.view.Count() - 1};
}

ProfileListOutcome CProfileList::Delete(int index)
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (!loaded.Has(index) || loaded.view.Count() <= 1)
        return {ProfileListStatus::Refused, loaded.view, -1};

    const std::wstring id = loaded.view.entries[static_cast<size_t>(index)].id;
    Json::Value& entries = Entries(loaded.list);
    Json::Value removed;
    // The new selection is the entry before the removed one, or the one after it when the
    // first was removed; its file position moves up when it came after the removed entry.
    const Json::ArrayIndex removedAt = loaded.fileIndex[static_cast<size_t>(index)];
    const Json::ArrayIndex selectedAt =
        loaded.fileIndex[static_cast<size_t>(index == 0 ? 1 : index - 1)];
    const int selectedFileIndex =
        static_cast<int>(selectedAt > removedAt ? selectedAt - 1 : selectedAt);
    entries.removeIndex(removedAt, &removed);
    loaded.list[kSelectKey] = selectedFileIndex;
    if (!WriteList(loaded.list))
        return {ProfileListStatus::WriteFailed, loaded.view, -1};

    Loaded after = Load();
    // The document goes only when no entry names it any more (a hand-edited list may hold one
    // id twice).
    bool stillListed = false;
    for (const ProfileListEntry& entry : after.view.entries)
        stillListed = stillListed || entry.id == id;
    if (!stillListed)
        RemoveFile(DocumentPath(id));
    return {ProfileListStatus::Ok, after.view, after.view.selected};
}

ProfileListOutcome CProfileList::Copy(int index)
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (!loaded.Has(index))
        return {ProfileListStatus::Refused, loaded.view, -1};

    const ProfileListEntry& source = loaded.view.entries[static_cast<size_t>(index)];
    std::wstring name = source.name + kCopySuffix;
    while (NameInUse(loaded.view.entries, name))
        name += kCopySuffix;

    Json::Value document = ReadJsonDocument(DocumentPath(source.id));
    // A source without a document copies as a profile that its first load fills from the
    // factory profile.
    if (!document.isObject())
        document = Json::Value(Json::objectValue);
    const std::string id = NewId(loaded.list);
    document[kNameKey] = WideToUtf8(name);
    document[kIdKey] = id;
    Entries(loaded.list).append(MakeEntry(name, id));
    if (!WriteNewProfile(id, document, loaded.list))
        return {ProfileListStatus::WriteFailed, loaded.view, -1};
    Loaded after = Load();
    return {ProfileListStatus::Ok, after.view, after.view.Count() - 1};
}

RenameResult CProfileList::Rename(int index, std::wstring_view name, ProfileListView* view)
{
    Loaded loaded = Load();
    if (view != nullptr)
        *view = loaded.view;
    if (!loaded.Usable() || !loaded.Has(index))
        return RenameResult::Failed;
    if (IsBlank(name))
        return RenameResult::Blank;
    // The profile's own current name is accepted (it is skipped); another's is not.
    if (NameInUse(loaded.view.entries, name, index))
        return RenameResult::NameTaken;

    const std::wstring id = loaded.view.entries[static_cast<size_t>(index)].id;
    Json::Value& entry = Entries(loaded.list)[loaded.fileIndex[static_cast<size_t>(index)]];
    entry[kNameKey] = WideToUtf8(name);
    if (!WriteList(loaded.list))
        return RenameResult::Failed;

    // The document carries the name too. One that cannot be read is left alone: its load
    // decides what happens to it.
    const std::wstring path = DocumentPath(id);
    DocumentRead document = ReadJsonDocumentChecked(path);
    if (document.state == DocumentState::Absent ||
        (document.state == DocumentState::Ok && document.value.isObject())) {
        if (!document.value.isObject())
            document.value = Json::Value(Json::objectValue);
        document.value[kNameKey] = WideToUtf8(name);
        document.value[kIdKey] = WideToUtf8(id);
        if (!WriteJsonDocument(path, document.value))
            Debug(L"cannot write the new name into " + path);
    }
    if (view != nullptr)
        *view = Load().view;
    return RenameResult::Renamed;
}

ProfileListOutcome CProfileList::Reset(int index)
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (!loaded.Has(index))
        return {ProfileListStatus::Refused, loaded.view, -1};
    const ProfileListEntry& entry = loaded.view.entries[static_cast<size_t>(index)];

    Json::Value factory = ReadJsonDocument(m_factory);
    if (!factory.isObject()) {
        // Without the factory settings there is nothing to reset to; the profile stays.
        Debug(L"the factory profile " + m_factory + L" cannot be read; nothing was reset");
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    }
    factory[kNameKey] = WideToUtf8(entry.name);
    factory[kIdKey] = WideToUtf8(entry.id);

    const std::wstring path = DocumentPath(entry.id);
    if (m_deviceType == kProfileDeviceHeadset) {
        // The user's named equaliser curves survive a reset.
        const Json::Value current = ReadJsonDocument(path);
        const Json::Value& settings = json::Element(json::Member(current, kDeviceKey), 0);
        Json::Value& target = json::EnsureArray(json::ObjectMember(factory, kDeviceKey), 1)[0];
        for (const char* key : {kCustomEqNameInfoKey, kCustomEqHzValueInfoKey}) {
            const Json::Value& kept = json::Member(settings, key);
            if (!kept.isNull())
                json::ObjectMember(target, key) = kept;
        }
    }
    if (!WriteJsonDocument(path, factory)) {
        Debug(L"cannot write the reset profile " + path);
        return {ProfileListStatus::WriteFailed, loaded.view, -1};
    }
    return {ProfileListStatus::Ok, loaded.view, index};
}

ImportCheck CProfileList::CheckImportFile(const std::wstring& path)
{
    const DocumentRead read = ReadJsonDocumentChecked(path);
    if (read.state == DocumentState::Absent || read.state == DocumentState::Unreadable)
        return ImportCheck::Unreadable;
    if (read.state != DocumentState::Ok || !read.value.isObject() ||
        json::Member(read.value, kNameKey).isNull() || json::Member(read.value, kIdKey).isNull())
        return ImportCheck::NotProfile;
    return ImportCheck::Ok;
}

ProfileListOutcome CProfileList::Import(const std::wstring& path)
{
    Loaded loaded = Load();
    if (!loaded.Usable())
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    if (CheckImportFile(path) != ImportCheck::Ok)
        return {ProfileListStatus::Unreadable, loaded.view, -1};
    Json::Value document = ReadJsonDocument(path);

    // Named after the file; "(k)" is appended while the name is in use, and the suffixes
    // accumulate: Boss, Boss(1), Boss(1)(2).
    std::wstring name = FileTitleOf(path);
    for (int k = 1; NameInUse(loaded.view.entries, name); ++k)
        name += L"(" + std::to_wstring(k) + L")";

    const std::string id = NewId(loaded.list);
    document[kNameKey] = WideToUtf8(name);
    document[kIdKey] = id;
    Entries(loaded.list).append(MakeEntry(name, id));
    if (!WriteNewProfile(id, document, loaded.list))
        return {ProfileListStatus::WriteFailed, loaded.view, -1};
    Loaded after = Load();
    return {ProfileListStatus::Ok, after.view, after.view.Count() - 1};
}

ProfileListStatus CProfileList::Export(int index, const std::wstring& path) const
{
    const Loaded loaded = Load();
    if (!loaded.Usable())
        return ProfileListStatus::Unreadable;
    if (!loaded.Has(index))
        return ProfileListStatus::Refused;
    const DocumentRead document =
        ReadJsonDocumentChecked(DocumentPath(loaded.view.entries[static_cast<size_t>(index)].id));
    // A profile whose document cannot be read is not exported as an empty file.
    if (document.state != DocumentState::Ok || !document.value.isObject())
        return ProfileListStatus::Unreadable;
    if (!WriteJsonDocument(path, document.value)) {
        Debug(L"cannot write the exported profile " + path);
        return ProfileListStatus::WriteFailed;
    }
    return ProfileListStatus::Ok;
}

}  // namespace dw
