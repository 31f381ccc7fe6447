/*
 * Loads and stores JSON documents as files through POSIX calls. On the read side, ReadFileChecked
 * takes a whole regular file up to a size limit, ParseJsonText parses it leniently into a jsoncpp
 * value, and ReadJsonDocumentChecked sorts the outcome into Ok, Absent, Unreadable or Invalid. On
 * the write side, StyledTextWriter lays out the text, StyledJsonText turns its line breaks into
 * CRLF, and WriteFileAtomically writes a temporary file beside the target, syncs it and renames it
 * over the target. KeepDocumentAside moves a bad document to a timestamped ".bad" name without
 * overwriting anything. Small helpers build timestamp ids and file titles and check plain file
 * names.
 */
#include "profiles/JsonDocument.h"

#include "platform/DebugOutput.h"
#include "platform/Utf8.h"

#include <json/reader.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dw {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Layout width: a one-line array must stay shorter than this many characters.
constexpr unsigned kRightMargin = 74;
constexpr std::string_view kIndentStep = "   ";
// The longest plain file name accepted, and also the buffer size for timestamp ids.
constexpr size_t kMaxFileNameBytes = 200;

// The message is built only when debug output is on, so the path conversion costs nothing
// otherwise.
void Debug(std::wstring_view what, const std::string& path)
{
    if (DebugOutputEnabled())
        DebugOutput(std::wstring(what) + platform::Utf8ToWide(path));
}

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool Close()
    {
        // The descriptor is set to -1 before closing, so the destructor never closes it a second
        // time. Closing one that is already closed reports success.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// ----- styled text -------------------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    // Strings are written as UTF-8; bytes that are not valid UTF-8 are replaced so that the
    // file stays valid UTF-8 whatever a caller stored.
    const std::string valid = platform::WideToUtf8(platform::Utf8ToWide(text));
    for (const char ch : valid) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

std::string DoubleText(double value)
{
    // JSON has no infinities or NaN; such a value is written as null.
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double. For
    // example, 3.0 gives "3", which the next step makes "3.0", while 1e+20 already holds an
    // exponent and is kept as it is.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, result.ptr);
    // A real number keeps a fraction or exponent so that it reads back as a real.
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

// Text of a single value. Arrays and objects reach here only when empty, because WriteValue sends
// non-empty ones to WriteObject and WriteArray, so "[]" and "{}" are enough.
std::string ScalarText(const Json::Value& value)
{
    std::string text;
    switch (value.type()) {
        case Json::nullValue:
            return "null";
        case Json::intValue:
            return std::to_string(value.asLargestInt());
        case Json::uintValue:
            return std::to_string(value.asLargestUInt());
        case Json::realValue:
            return DoubleText(value.asDouble());
        case Json::booleanValue:
            return value.asBool() ? "true" : "false";
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            // A string whose bytes cannot be had is written as an empty string, so the output
            // stays valid JSON.
            if (value.getString(&begin, &end))
                AppendQuoted(text, std::string_view(begin, static_cast<size_t>(end - begin)));
            else
                text = "\"\"";
            return text;
        }
        case Json::arrayValue:
            return "[]";
        case Json::objectValue:
            return "{}";
    }
    return "null";
}

// The styled layout: objects open on the line of their key, one member per line, arrays of
// scalars on one line when "[ a, b ]" stays under the right margin.
class StyledTextWriter {
public:
    // Both buffers are reset, so one writer can lay out several documents. The result is moved
    // out, which leaves the writer empty.
    std::string Write(const Json::Value& root)
    {
        m_out.clear();
        m_indent.clear();
        WriteValue(root);
        m_out += '\n';
        return std::move(m_out);
    }

private:
    void WriteIndent()
    {
        // The check on ' ' covers two cases: the ": " after a key, and an indent that WriteArray
        // already placed before an element. In both, the value must not get a second line break or
        // indent.
        if (!m_out.empty()) {
            // A value that follows its key on the same line starts there.
            if (m_out.back() == ' ')
                return;
            if (m_out.back() != '\n')
                m_out += '\n';
        }
        m_out += m_indent;
    }
    void WriteWithIndent(std::string_view text)
    {
        WriteIndent();
        m_out += text;
    }
    void Indent() { m_indent += kIndentStep; }
    // Only correct when paired with an earlier Indent; WriteObject and WriteArray always call them
    // in pairs.
    void Unindent() { m_indent.resize(m_indent.size() - kIndentStep.size()); }

    void WriteValue(const Json::Value& value)
    {
        // Empty containers go to ScalarText and stay on the current line as "{}" or "[]".
        if (value.isObject() && !value.empty()) {
            WriteObject(value);
        } else if (value.isArray() && !value.empty()) {
            WriteArray(value);
        } else {
            m_out += ScalarText(value);
        }
    }

    void WriteObject(const Json::Value& value)
    {
        // Members are written in the order getMemberNames returns them, not in the order they were
        // inserted.
        const Json::Value::Members names = value.getMemberNames();
        WriteWithIndent("{");
        Indent();
        for (size_t i = 0; i < names.size(); ++i) {
            std::string key;
            AppendQuoted(key, names[i]);
            WriteWithIndent(key);
            m_out += ": ";
            WriteValue(value[names[i]]);
            // The comma goes after every member except the last, and before the line break that
            // the next WriteIndent adds.
            if (i + 1 < names.size())
                m_out += ',';
        }
        Unindent();
        WriteWithIndent("}");
    }

    // Returns the one-line texts of the elements when the array fits on one line.
    static bool SingleLine(const Json::Value& value, std::vector<std::string>& texts)
    {
        const Json::ArrayIndex size = value.size();
        // A quick refusal before any text is built: each element needs at least one character plus
        // ", ", so 25 or more elements can never fit under 74.
        if (size * 3 >= kRightMargin)
            return false;
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            const Json::Value& child = value[i];
            // Only scalars and empty containers qualify; any non-empty child forces the multi-line
            // layout.
            if ((child.isArray() || child.isObject()) && !child.empty())
                return false;
        }
        // The fixed cost: four characters for the brackets and their spaces, plus two per
        // separator. For [1, 2, 3] that is 4 + 4 + 3 = 11, matching "[ 1, 2, 3 ]".
        size_t lineLength = 4 + (size - 1) * 2;  // "[ " + ", " between + " ]"
        texts.reserve(size);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            texts.push_back(ScalarText(value[i]));
            lineLength += texts.back().size();
        }
        return lineLength < kRightMargin;
    }

    void WriteArray(const Json::Value& value)
    {
        std::vector<std::string> texts;
        // The one-line form is appended where the cursor stands, right after a key's ": " or an
        // element's indent, without a line break of its own.
        if (SingleLine(value, texts)) {
            m_out += "[ ";
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i != 0)
                    m_out += ", ";
                m_out += texts[i];
            }
            m_out += " ]";
            return;
        }
        WriteWithIndent("[");
        Indent();
        const Json::ArrayIndex size = value.size();
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            // Each element starts on its own indented line. A nested object or array then sees the
            // trailing indent space and does not indent again.
            WriteIndent();
            WriteValue(value[i]);
            if (i + 1 < size)
                m_out += ',';
        }
        Unindent();
        WriteWithIndent("]");
    }

    std::string m_out;
    std::string m_indent;
};

// ----- files -------------------------------------------------------------------------------

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take only part of the bytes; the loop goes on from where the last call
        // stopped.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A write cut short by a signal is retried.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes ends the loop as a failure, so it cannot spin forever.
        if (written == 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The folder holding `path`: "a/b" gives "a", "/x" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a temporary file beside `target` that no other writer uses. Empty name on failure.
std::string CreateTemporaryBeside(const std::string& target, int& fd)
{
    // The counter is shared by every call in the process, and the process id separates processes,
    // so two writers never pick the same name.
    static std::atomic<unsigned> counter{0};
    const std::string base = target + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = base + std::to_string(counter.fetch_add(1));
        // O_EXCL creates only a new file and O_NOFOLLOW refuses a symbolic link at that name. The
        // process umask still narrows the 0666 mode.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
            return name;
        // Only a name that is already taken moves on to the next counter value. Any other error
        // gives up at once, after at most 16 attempts in all.
        if (errno != EEXIST)
            break;
    }
    fd = -1;
    return {};
}

bool WriteFileAtomically(const std::string& target, std::string_view bytes)
{
    if (target.empty())
        return false;
    int rawFd = -1;
    const std::string temporary = CreateTemporaryBeside(target, rawFd);
    if (temporary.empty())
        return false;
    FileDescriptor fd(rawFd);

    // A document replaced in place keeps the permissions its owner gave it.
    struct stat existing {};
    // Permissions are copied only from an existing regular file. A new document keeps the mode the
    // temporary file was created with.
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        (void)::fchmod(fd.Get(), existing.st_mode & 07777);

    // The order matters: all bytes, then fsync, then a checked close. The data is therefore on
    // disk before the target name points to it. If any step fails, the old document stays
    // untouched.
    const bool written = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 && fd.Close();
    // On failure the temporary file is removed, so no stray ".tmp-" file is left beside the
    // target.
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves the new document in place anyway.
    const FileDescriptor folder(
        ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        (void)::fsync(folder.Get());
    return true;
}

// Reads a whole regular file into `text`: Ok (possibly empty), Absent when there is no such
// file, Unreadable otherwise.
DocumentState ReadFileChecked(const std::wstring& path, std::string& text)
{
    text.clear();
    const std::string nativePath = platform::WideToUtf8(path);
    // A path that converts to no bytes at all is treated as no document.
    if (nativePath.empty())
        return DocumentState::Absent;
    // Non-blocking so that a pipe or device node given as a path cannot stall the reader; such
    // files are refused below anyway.
    const FileDescriptor fd(
        ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        // errno is saved before Debug runs, because the debug output may change it.
        const bool absent = errno == ENOENT;
        Debug(L"document not opened: ", nativePath);
        return absent ? DocumentState::Absent : DocumentState::Unreadable;
    }
    struct stat info {};
    // Only regular files up to kMaxDocumentBytes are read. The size from fstat sets how much is
    // read.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > kMaxDocumentBytes) {
        Debug(L"document refused (not a regular file or too large): ", nativePath);
        return DocumentState::Unreadable;
    }
    // Reading stops once st_size bytes are in, so bytes added after fstat are not read. A file
    // that shrank gives a short read, handled below.
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or an error both stop the loop; the size check below decides the outcome.
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    // A short read means the file changed or failed under us; half a document is no document.
    if (done != text.size()) {
        Debug(L"document not read completely: ", nativePath);
        text.clear();
        return DocumentState::Unreadable;
    }
    return DocumentState::Ok;
}

// The local time as YYYYMMDD-HHMMSS; empty when it cannot be had.
std::string CompactTimestamp(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr)
        return {};
    char buffer[32];
    // strftime returns 0 when the text does not fit, which gives the empty result.
    const size_t length = std::strftime(buffer, sizeof(buffer), "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, length);
}

// Renames `from` to `to` unless `to` exists. EEXIST in errno when it does.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST, with no gap between
    // a check and the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only "not supported" errors fall back to linking. Any other error, EEXIST included, is
    // reported to the caller through errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    (void)::unlink(from.c_str());
    return true;
}

}  // namespace

// Absent, unreadable and empty files all give an empty text here.
std::string ReadFileText(const std::wstring& path)
{
    std::string text;
    ReadFileChecked(path, text);
    return text;
}

Json::Value ParseJsonText(std::string_view text)
{
    // A leading byte-order mark is skipped, so a file saved with one still parses.
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    if (text.empty())
        return Json::Value();
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    // Comments in the file are accepted and dropped, and nesting deeper than kMaxDocumentDepth is
    // refused.
    builder["stackLimit"] = kMaxDocumentDepth;
    Json::Value root;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // A parse failure yields a null value. A document whose whole content is null therefore
        // looks the same as a failure to every caller.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
            return Json::Value();
    } catch (...) {
        // The reader throws when the nesting limit is exceeded; such a document is invalid.
        return Json::Value();
    }
    return root;
}

DocumentRead ReadJsonDocumentChecked(const std::wstring& path)
{
    DocumentRead read;
    std::string text;
    read.state = ReadFileChecked(path, text);
    if (read.state != DocumentState::Ok)
        return read;
    // An existing but empty file counts as no document, the same as a missing one.
    if (text.empty()) {
        read.state = DocumentState::Absent;
        return read;
    }
    read.value = ParseJsonText(text);
    // Any null result is reported as Invalid, including a BOM-only file or a file whose content is
    // just null.
    if (read.value.isNull()) {
        Debug(L"document is not valid JSON: ", platform::WideToUtf8(path));
        read.state = DocumentState::Invalid;
    }
    return read;
}

std::wstring KeepDocumentAside(const std::wstring& path, std::chrono::system_clock::time_point when)
{
    const std::string nativePath = platform::WideToUtf8(path);
    const std::string stamp = CompactTimestamp(when);
    if (nativePath.empty() || stamp.empty())
        return {};
    constexpr int kMaxSuffix = 1000;
    // Candidate names run path.<stamp>.bad, then path.<stamp>-2.bad, and so on up to -1000, each
    // tried without replacing.
    for (int n = 1; n <= kMaxSuffix; ++n) {
        std::string aside = nativePath;
        aside += '.';
        aside += stamp;
        if (n > 1) {
            aside += '-';
            aside += std::to_string(n);
        }
        aside += ".bad";
        if (RenameWithoutReplacing(nativePath, aside))
            return platform::Utf8ToWide(aside);
        // Only a taken name moves on to the next suffix. Any other error stops, and the document
        // stays where it is.
        if (errno != EEXIST)
            break;
    }
    Debug(L"document could not be kept aside: ", nativePath);
    return {};
}

std::wstring KeepDocumentAside(const std::wstring& path)
{
    return KeepDocumentAside(path, std::chrono::system_clock::now());
}

Json::Value ReadJsonDocument(const std::wstring& path)
{
    // Unlike ReadJsonDocumentChecked, absent, unreadable, empty and invalid documents all come
    // back as null.
    const std::string text = ReadFileText(path);
    if (text.empty())
        return Json::Value();
    Json::Value root = ParseJsonText(text);
    if (root.isNull())
        Debug(L"document is not valid JSON: ", platform::WideToUtf8(path));
    return root;
}

std::string StyledJsonText(const Json::Value& value)
{
    std::string text = StyledTextWriter().Write(value);
    // Write already ends the text with a line break; this second one makes the file end with an
    // empty line.
    text += '\n';
    std::string crlf;
    // The capacity is a guess at one added byte for every sixteen, for the carriage returns; each
    // "\n" becomes "\r\n".
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

bool WriteJsonDocument(const std::wstring& path, const Json::Value& value)
{
    const std::string nativePath = platform::WideToUtf8(path);
    // A path that converts to no bytes makes WriteFileAtomically fail at once.
    const bool written = WriteFileAtomically(nativePath, StyledJsonText(value));
    if (!written)
        Debug(L"document not written: ", nativePath);
    return written;
}

bool WriteTextFileAtomically(const std::wstring& path, std::string_view bytes)
{
    const std::string nativePath = platform::WideToUtf8(path);
    const bool written = WriteFileAtomically(nativePath, bytes);
    if (!written)
        Debug(L"file not written: ", nativePath);
    return written;
}

std::string MakeTimestampId(std::chrono::system_clock::time_point when)
{
    const auto sinceEpoch = when.time_since_epoch();
    // floor keeps the millisecond part within 0 to 999 even for times before the epoch, where a
    // plain cast would go negative.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr)
        return {};
    char buffer[kMaxFileNameBytes];
    // Fields run year, month, day, hour, minute, second and milliseconds, joined by underscores;
    // all but the year are zero-padded.
    const int length =
        std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d_%02d_%02d_%02d_%03d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, static_cast<int>(millis));
    if (length <= 0)
        return {};
    // snprintf returns the length it wanted, so the result is cut to what the buffer actually
    // holds.
    return std::string(buffer, std::min(static_cast<size_t>(length), sizeof(buffer) - 1));
}

std::string MakeTimestampId()
{
    return MakeTimestampId(std::chrono::system_clock::now());
}

std::wstring FileTitleOf(std::wstring_view path)
{
    // Only '/' separates folders. The last extension is dropped, so "a/b.c.json" gives "b.c",
    // while a leading dot, as in ".profile", is kept.
    const size_t slash = path.rfind(L'/');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos && dot != 0)
        name = name.substr(0, dot);
    return std::wstring(name);
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name.size() > kMaxFileNameBytes)
        return false;
    // Any "..", not only a whole ".." name, is refused.
    if (name.find("..") != std::string_view::npos)
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Folder separators of both kinds, control bytes and DEL are refused. Bytes from 0x80
        // upward, as in UTF-8 names, are allowed.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

}  // namespace dw
