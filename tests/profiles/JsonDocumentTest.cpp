/*
 * Checks the JSON document layer through its public functions. WriteJsonDocument must produce a
 * styled layout byte for byte, matching a golden fixture, and every value type must survive a
 * write and read. ReadJsonDocument accepts LF, CR LF, a byte-order mark and comments, and gives
 * null for folders, pipes, oversize, over-deep, empty or broken files; ReadJsonDocumentChecked
 * tells absent, unreadable and invalid apart. Other tests cover KeepDocumentAside's numbered
 * ".bad" names, a write that fails half way, kept permissions, local-time timestamp ids,
 * FileTitleOf and IsPlainFileName.
 */
#include "profiles/JsonDocument.h"

#include "platform/Utf8.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace dw {
namespace {

using dw::test::TempFolder;
using test::ReadBytes;
using test::WriteBytes;

// "[", spaces, "]": one byte over the size limit. Filled in place; GCC 12 at -O3 warns falsely
// (-Wrestrict) about "[" + string.
std::string OverSizeArray()
{
    // The text is a valid JSON array one byte longer than kMaxDocumentBytes, so only its size can
    // cause it to be refused.
    std::string text(kMaxDocumentBytes + 1, ' ');
    text.front() = '[';
    text.back() = ']';
    return text;
}

// A document with every value type and every layout rule the styled text has.
Json::Value LayoutSample()
{
    Json::Value doc(Json::objectValue);
    doc["profilename"] = platform::WideToUtf8(L"Jeu \u00E9t\u00E9 \u65E5\u672C");
    doc["profileUUID"] = "2025_01_07_09_05_03_042";
    doc["escapes"] = "quote \" backslash \\ tab \t line\nbell \x07";
    doc["negative"] = -17;
    // 2^40 is 1099511627776, which does not fit in 32 bits, so the 64-bit path is exercised.
    doc["large"] = Json::UInt64(1) << 40;
    doc["real"] = 0.5;
    // A whole number stored as a double must stay a double on reading, as checked in
    // RoundTripsEveryValueType.
    doc["whole real"] = 3.0;
    doc["flag"] = true;
    doc["nothing"] = Json::Value();
    doc["empty object"] = Json::Value(Json::objectValue);
    doc["empty array"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 10; ++i)
        doc["short array"].append(i * 11);
    // Arrays of two lengths, 10 and 30 entries, so the golden file covers both of them.
    for (int i = 0; i < 30; ++i)
        doc["long array"].append(i * 100);
    Json::Value element(Json::objectValue);
    // 0x200029 is 2097193. Default and current assignment are the same value, as in a factory key
    // entry.
    element["Assignment"] = 0x200029;
    element["DefaultAssignment"] = 0x200029;
    doc["Device"].append(Json::Value(Json::objectValue));
    doc["Device"][0]["KeyList"].append(element);
    doc["Device"][0]["Nested"]["Inner"] = Json::Value(Json::arrayValue);
    doc["Device"][0]["Nested"]["Inner"].append("a");
    doc["Device"][0]["Nested"]["Inner"].append(Json::Value(Json::arrayValue));
    // Byte-wise key order puts upper case before lower case.
    doc["Zebra"] = 1;
    return doc;
}

TEST(JsonDocument, WritesTheStyledLayoutByteForByte)
{
    TempFolder folder;
    ASSERT_TRUE(WriteJsonDocument(folder.File("sample.Json"), LayoutSample()));
    // DW_FIXTURES_DIR is a string literal, so it joins the relative path at compile time.
    const std::string golden = ReadBytes(DW_FIXTURES_DIR "/profiles/styled_document.golden.Json");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(ReadBytes(folder.Path() / "sample.Json"), golden);
    // The text ends with the styled text's own line end and the extra one, both CR LF, and no
    // line end anywhere is a bare LF.
    EXPECT_TRUE(golden.ends_with("}\r\n\r\n"));
    // Every LF must be preceded by a CR.
    for (size_t i = 0; i < golden.size(); ++i) {
        if (golden[i] == '\n') {
            ASSERT_TRUE(i > 0 && golden[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
}

TEST(JsonDocument, RoundTripsEveryValueType)
{
    TempFolder folder;
    const Json::Value sample = LayoutSample();
    ASSERT_TRUE(WriteJsonDocument(folder.File("sample.Json"), sample));
    const Json::Value read = ReadJsonDocument(folder.File("sample.Json"));
    // jsoncpp reads a positive integer back as signed where it fits, so values are compared
    // through their text rather than their stored type.
    EXPECT_EQ(StyledJsonText(read), StyledJsonText(sample));
    // Nested objects and strings with escapes are compared as values, since jsoncpp's integer
    // signedness does not affect them.
    EXPECT_EQ(read["Device"], sample["Device"]);
    EXPECT_EQ(read["escapes"], sample["escapes"]);
    EXPECT_EQ(platform::Utf8ToWide(read["profilename"].asString()),
              L"Jeu \u00E9t\u00E9 \u65E5\u672C");
    EXPECT_EQ(read["large"].asUInt64(), Json::UInt64(1) << 40);
    EXPECT_TRUE(read["whole real"].isDouble());
    // The non-ASCII name is stored as UTF-8, not as escapes.
    EXPECT_NE(ReadBytes(folder.Path() / "sample.Json").find("\xE6\x97\xA5\xE6\x9C\xAC"),
              std::string::npos);
}

TEST(JsonDocument, ReadsLineEndsByteOrderMarkAndComments)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"LF", "{\n   \"a\": 1\n}\n"},
        {"CR LF", "{\r\n   \"a\": 1\r\n}\r\n\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF{ \"a\": 1 }"},
        {"comments", "// profile\n{ /* the value */ \"a\": 1 }\n"},
        {"jsoncpp's own spacing", "{\n   \"a\" : 1\n}\n"},
    };
    TempFolder folder;
    // The same file is overwritten for each case, and each read must see only that case's bytes.
    for (const Case& c : cases) {
        WriteBytes(folder.Path() / "doc.Json", c.text);
        const Json::Value read = ReadJsonDocument(folder.File("doc.Json"));
        ASSERT_TRUE(read.isObject()) << c.name;
        EXPECT_EQ(read["a"].asInt(), 1) << c.name;
    }
}

TEST(JsonDocument, RefusesWhatIsNotADocument)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "folder.Json");
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.Json").c_str(), 0600), 0);
    WriteBytes(folder.Path() / "huge.Json", OverSizeArray());
    WriteBytes(folder.Path() / "deep.Json",
               std::string(kMaxDocumentDepth + 10, '[') + std::string(kMaxDocumentDepth + 10, ']'));
    WriteBytes(folder.Path() / "empty.Json", "");
    WriteBytes(folder.Path() / "broken.Json", "{ \"a\": ");
    for (const char* name : {"missing.Json", "folder.Json", "pipe.Json", "huge.Json", "deep.Json",
                             "empty.Json", "broken.Json"})
        EXPECT_TRUE(ReadJsonDocument(folder.File(name)).isNull()) << name;
    // Nesting below the limit is fine.
    WriteBytes(folder.Path() / "nested.Json", std::string(20, '[') + std::string(20, ']'));
    EXPECT_TRUE(ReadJsonDocument(folder.File("nested.Json")).isArray());
    // An empty path is refused with a null value rather than an error.
    EXPECT_TRUE(ReadJsonDocument(L"").isNull());
}

TEST(JsonDocument, CheckedReadTellsAbsentFromUnreadableFromInvalid)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "folder.Json");
    WriteBytes(folder.Path() / "huge.Json", OverSizeArray());
    WriteBytes(folder.Path() / "empty.Json", "");
    WriteBytes(folder.Path() / "broken.Json", "{ \"a\": ");
    WriteBytes(folder.Path() / "good.Json", "{ \"a\": 1 }");
    const struct {
        const char* name;
        DocumentState state;
    } cases[] = {
        {"missing.Json", DocumentState::Absent},    {"empty.Json", DocumentState::Absent},
        {"folder.Json", DocumentState::Unreadable}, {"huge.Json", DocumentState::Unreadable},
        {"broken.Json", DocumentState::Invalid},    {"good.Json", DocumentState::Ok},
    };
    for (const auto& c : cases) {
        const DocumentRead read = ReadJsonDocumentChecked(folder.File(c.name));
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_EQ(read.value.isNull(), c.state != DocumentState::Ok) << c.name;
    }
}

TEST(JsonDocument, KeepingAsideNeverReplacesAnEarlierFile)
{
    TempFolder folder;
    // All three files are kept aside with one timestamp, so their names collide and the second and
    // third must get the "-2" and "-3" suffixes.
    const auto when = std::chrono::system_clock::now();
    std::vector<std::wstring> kept;
    for (const char* bytes : {"first", "second", "third"}) {
        WriteBytes(folder.Path() / "p.Json", bytes);
        kept.push_back(KeepDocumentAside(folder.File("p.Json"), when));
        ASSERT_FALSE(kept.back().empty()) << bytes;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "p.Json")) << "moved, not copied";
    }
    EXPECT_EQ(ReadBytes(platform::WideToUtf8(kept[0])), "first");
    EXPECT_EQ(ReadBytes(platform::WideToUtf8(kept[1])), "second");
    EXPECT_EQ(ReadBytes(platform::WideToUtf8(kept[2])), "third");
    EXPECT_TRUE(kept[0].ends_with(L".bad"));
    EXPECT_TRUE(kept[1].ends_with(L"-2.bad"));
    EXPECT_TRUE(kept[2].ends_with(L"-3.bad"));
    // A missing source is reported with an empty path.
    EXPECT_TRUE(KeepDocumentAside(folder.File("missing.Json"), when).empty());
}

TEST(JsonDocument, FailedWriteLeavesThePreviousDocument)
{
    TempFolder folder;
    const std::wstring path = folder.File("profile.Json");
    Json::Value previous;
    previous["profilename"] = "before";
    ASSERT_TRUE(WriteJsonDocument(path, previous));
    const std::string before = ReadBytes(folder.Path() / "profile.Json");

    // Let the disk refuse the write half way: a file size limit smaller than the document
    // makes write() fail with EFBIG after the first bytes.
    Json::Value bigger;
    bigger["profilename"] = "after";
    bigger["padding"] = std::string(4096, 'x');
    // Both the size limit and the SIGXFSZ handler are saved. While SIGXFSZ is ignored, exceeding
    // the limit makes write() fail with EFBIG instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 512 bytes is far less than the 4096-byte padding, so the write fails part way through.
    limited.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = WriteJsonDocument(path, bigger);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(folder.Path() / "profile.Json"), before);
    // No temporary file is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    // Only profile.Json remains in the folder.
    EXPECT_EQ(files, 1u);

    // A folder that does not exist, and an empty path, are failures too, not crashes.
    EXPECT_FALSE(WriteJsonDocument(folder.File("no-such-folder/profile.Json"), previous));
    EXPECT_FALSE(WriteJsonDocument(L"", previous));
}

TEST(JsonDocument, RewriteKeepsTheFilePermissions)
{
    TempFolder folder;
    const std::wstring path = folder.File("profile.Json");
    ASSERT_TRUE(WriteJsonDocument(path, Json::Value(1)));
    // The mode is changed between the writes, and the second write must carry that new mode over.
    std::filesystem::permissions(folder.Path() / "profile.Json", std::filesystem::perms(0640));
    ASSERT_TRUE(WriteJsonDocument(path, Json::Value(2)));
    EXPECT_EQ(std::filesystem::status(folder.Path() / "profile.Json").permissions(),
              std::filesystem::perms(0640));
}

TEST(JsonDocument, TimestampIdsFollowLocalTime)
{
    // tm_year counts from 1900 and tm_mon from 0, and tm_isdst = -1 lets mktime decide daylight
    // saving. This is local 09:05:03 on the seventh, plus 42 ms.
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    local.tm_isdst = -1;
    const auto when =
        std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
    EXPECT_EQ(MakeTimestampId(when), "2025_01_07_09_05_03_042");
    // Within one millisecond the id does not change.
    EXPECT_EQ(MakeTimestampId(when + std::chrono::microseconds(500)), MakeTimestampId(when));
    // An id made from the current time must be accepted as a plain file name.
    EXPECT_TRUE(IsPlainFileName(MakeTimestampId()));
}

TEST(JsonDocument, FileTitleOfDropsFolderAndExtension)
{
    // Only the last extension is dropped, as in ".backup" kept before ".json". A leading-dot name
    // stays whole, a dot in a folder name is ignored, and an empty path gives an empty title.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/home/u/.local/share/x/keyboard/2025_01_07_09_05_03_042.Json",
         L"2025_01_07_09_05_03_042"},
        {L"profile.json", L"profile"},
        {L"/tmp/Mon profil \u00E9t\u00E9.backup.json", L"Mon profil \u00E9t\u00E9.backup"},
        {L"/tmp/no extension", L"no extension"},
        {L"/tmp/.hidden", L".hidden"},
        {L"/tmp/dir.d/file", L"file"},
        {L"", L""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(FileTitleOf(path), title) << platform::WideToUtf8(path);
}

TEST(JsonDocument, OnlyPlainNamesAreFileNames)
{
    // Refused: empty, ".", "..", any "..", slashes, backslashes and control bytes including NUL,
    // LF and DEL. Non-ASCII UTF-8 and single dots are allowed. The length limit lies between 200
    // and 201 bytes.
    const std::pair<std::string, bool> cases[] = {
        {"2025_01_07_09_05_03_042", true},
        {"Profil \xC3\xA9t\xC3\xA9", true},
        {"a.b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../../.bashrc", false},
        {"a..b", false},
        {"sub/file", false},
        {"/etc/passwd", false},
        {"back\\slash", false},
        {"line\nbreak", false},
        {std::string("nul\0byte", 8), false},
        {"del\x7F", false},
        {std::string(200, 'a'), true},
        {std::string(201, 'a'), false},
    };
    // The std::string built with an explicit length keeps its embedded NUL, so IsPlainFileName
    // sees the whole eight bytes.
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(IsPlainFileName(name), plain) << name;
}

}  // namespace
}  // namespace dw
