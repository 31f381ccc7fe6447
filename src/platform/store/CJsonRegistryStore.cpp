/*
 * Keeps settings in one JSON document and rewrites it whole on every change. Each read parses the
 * file anew through ReadDocument and finds the key and value members by name without regard to
 * ASCII case. Each write reads the document, changes one member, and hands the result to
 * WriteDocument, which replaces the file through a temporary file and a rename. Nothing is cached
 * between calls, so the file is the only shared state. Reads and writes of the installation
 * version are answered before the file is touched.
 */
#include "platform/store/CJsonRegistryStore.h"

#include <cerrno>
#include <fcntl.h>
#include <json/json.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "platform/folders/UserFolders.h"
#include "platform/store/RegistryKeys.h"

namespace dw::platform {

namespace {

bool IsInstalledVersion(std::wstring_view key, std::wstring_view name)
{
    return RegistryNamesEqual(key, kUninstallKey) &&
           RegistryNamesEqual(name, kDisplayVersionValueName);
}

// The member of `object` whose name equals `name` without regard to ASCII case; empty when none.
std::string FindMemberName(const Json::Value& object, std::wstring_view name)
{
    if (!object.isObject())
        return {};
    // When two members differ only in case, the first one in getMemberNames order is taken.
    for (const std::string& member : object.getMemberNames()) {
        if (RegistryNamesEqual(Utf8ToWide(member), name))
            return member;
    }
    return {};
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Example: "/home/u/.config/x/registry.json" gives "/home/u/.config/x". A name with no slash,
    // or one directly under "/", gives an empty folder, and WriteDocument then refuses to write.
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

bool ReadWholeFile(const std::string& path, size_t limit, std::string& out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Only a regular file of at most limit bytes is read; a folder, device or FIFO is refused
    // before any read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) > limit) {
        close(fd);
        return false;
    }
    out.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again while reading because the file can grow after fstat. On
        // failure out may hold a partial text, which ReadDocument discards.
        if (n < 0 || out.size() + static_cast<size_t>(n) > limit) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress. After
        // a short write the loop continues from where it stopped.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

CJsonRegistryStore::CJsonRegistryStore(std::string path)
    : m_path(std::move(path))
{}

CJsonRegistryStore CJsonRegistryStore::FromEnvironment()
{
    return CJsonRegistryStore(JoinPath(ProductConfigFolder(), kFileName));
}

Json::Value CJsonRegistryStore::ReadDocument() const
{
    std::string text;
    // An empty path, a missing file and a file over kMaxDocumentBytes all read as an empty object,
    // with no log line.
    if (m_path.empty() || !ReadWholeFile(m_path, kMaxDocumentBytes, text))
        return Json::Value(Json::objectValue);
    Json::CharReaderBuilder builder;
    // Comments are dropped while parsing, so the next write saves the document without them.
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &document, &errors);
    } catch (const std::exception&) {
        // The reader throws on documents nested deeper than its limit.
        parsed = false;
    }
    // A document that parses but is not an object, such as [1] or 5, is treated like a corrupt
    // one.
    if (!parsed || !document.isObject()) {
        DebugOutput(L"settings store: " + Utf8ToWide(m_path) +
                    L" is not a settings document; read as empty");
        return Json::Value(Json::objectValue);
    }
    return document;
}

bool CJsonRegistryStore::WriteDocument(const Json::Value& document) const
{
    const std::string folder = FolderOf(m_path);
    if (folder.empty() || !EnsureFolder(folder))
        return false;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    std::string text = Json::writeString(builder, document);
    text.push_back('\n');

    // The temporary name carries the process id so that two programs writing at once do not
    // share a temporary file; the last rename wins whole.
    const std::string temporary = m_path + ".tmp-" + std::to_string(getpid());
    // O_TRUNC empties a temporary left behind by an earlier failed write with the same process id.
    // O_NOFOLLOW refuses to open a symbolic link at that name. Mode 0600 creates the file with
    // owner-only permissions.
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The data is synced before the rename, so the document name is only ever moved to a file
    // whose contents are complete.
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), m_path.c_str()) != 0) {
        // On any failure the temporary file is removed and the old document is left as it was.
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not fail the write, because the rename has
    // already happened.
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

Json::Value CJsonRegistryStore::ReadValue(std::wstring_view key, std::wstring_view name) const
{
    const Json::Value document = ReadDocument();
    const std::string keyMember = FindMemberName(document, key);
    if (keyMember.empty())
        return Json::Value();
    const Json::Value& values = document[keyMember];
    // A key member holding something other than an object yields no value, because FindMemberName
    // finds nothing in it.
    const std::string valueMember = FindMemberName(values, name);
    return valueMember.empty() ? Json::Value() : values[valueMember];
}

int CJsonRegistryStore::WriteValue(std::wstring_view key, std::wstring_view name,
                                   const Json::Value& value)
{
    if (key.empty() || name.empty())
        return kStoreBadArgument;
    // The installation version is refused before the document is read, so the file is not touched.
    if (IsInstalledVersion(key, name))
        return kStoreReadOnly;
    Json::Value document = ReadDocument();
    std::string keyMember = FindMemberName(document, key);
    // A key member holding a non-object, such as a number, is replaced by an empty object, and
    // what it held is dropped.
    if (keyMember.empty() || !document[keyMember].isObject()) {
        if (keyMember.empty())
            keyMember = WideToUtf8(key);
        document[keyMember] = Json::Value(Json::objectValue);
    }
    Json::Value& values = document[keyMember];
    std::string valueMember = FindMemberName(values, name);
    // An existing member keeps its spelling: with "Language" stored, writing "LANGUAGE" changes
    // "Language" rather than adding a second member.
    if (valueMember.empty())
        valueMember = WideToUtf8(name);
    values[valueMember] = value;
    // The document read above is written back whole, including every other key and value.
    if (!WriteDocument(document)) {
        DebugOutput(L"settings store: " + Utf8ToWide(m_path) + L" could not be written");
        return kStoreWriteFailed;
    }
    return kStoreOk;
}

std::optional<uint32_t> CJsonRegistryStore::GetDword(std::wstring_view key,
                                                     std::wstring_view name) const
{
    // The installation version is only ever a string, so it never reads as a number.
    if (IsInstalledVersion(key, name))
        return std::nullopt;
    // Negative numbers, numbers above 4294967295, fractions and strings such as "2" all answer
    // nothing.
    const Json::Value value = ReadValue(key, name);
    // isUInt() also accepts a whole-numbered double; both fit 32 bits when it holds.
    if (!value.isUInt() || value.isBool())
        return std::nullopt;
    return value.asUInt();
}

std::optional<std::wstring> CJsonRegistryStore::GetString(std::wstring_view key,
                                                          std::wstring_view name) const
{
    // Answered from the build, whatever the file holds.
    if (IsInstalledVersion(key, name))
        return InstalledDisplayVersion();
    const Json::Value value = ReadValue(key, name);
    // A number stored under the name is not turned into text; it answers nothing.
    if (!value.isString())
        return std::nullopt;
    return Utf8ToWide(value.asString());
}

int CJsonRegistryStore::SetDword(std::wstring_view key, std::wstring_view name, uint32_t value)
{
    // Stored as an unsigned JSON integer, so GetDword's isUInt accepts it on the next read.
    return WriteValue(key, name, Json::Value(static_cast<Json::UInt>(value)));
}

int CJsonRegistryStore::SetString(std::wstring_view key, std::wstring_view name,
                                  std::wstring_view value)
{
    // Converted to UTF-8, the encoding the document is written in.
    return WriteValue(key, name, Json::Value(WideToUtf8(value)));
}

}  // namespace dw::platform
