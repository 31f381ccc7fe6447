/*
 * Tests CProfileList against a real temporary folder. Each test writes a profile list file and
 * per-profile JSON documents through the fixture, then drives Init, Read, Add, Copy, Delete,
 * Rename, Reset, Import and Export, and checks both the returned view and what is left on disk.
 * SetUp writes a factory document that later tests compare against. WriteList gives every profile
 * a document whose Device values carry its own index and name, so copies, resets and imports show
 * where their data came from. Every operation runs on a newly built list object, so each check
 * sees only what the previous step persisted.
 */
#include "profiles/CProfileList.h"
#include "profiles/JsonDocument.h"

#include "platform/Utf8.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace dw {
namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

namespace fs = std::filesystem;

// A family folder with a factory document, and the list over it.
class ProfileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list folder must exist before any list is built. The factory document sits one level
        // up, outside it, so folder listings in the tests count only list files, set-aside files
        // and profile documents.
        fs::create_directories(m_root.Path() / "family");
        // Three distinct Device values let the Reset test tell a field that is always reset
        // (LightInfo) from the two EQ fields a headset keeps.
        m_factory["Device"][0]["LightInfo"]["Light"] = 3;
        m_factory["Device"][0]["CustomEQNameInfo"] = "factory names";
        m_factory["Device"][0]["CustomEQHzValueInfo"] = "factory curves";
        // An ASSERT in SetUp stops the test before its body runs if the factory document cannot be
        // written.
        ASSERT_TRUE(WriteJsonDocument(m_root.File("factory.Json"), m_factory));
    }

    // A fresh CProfileList per call keeps state from carrying between operations. deviceType
    // defaults to 1, which the Reset test contrasts with kProfileDeviceHeadset.
    CProfileList List(int deviceType = 1) const
    {
        return CProfileList(Folder(), m_root.File("factory.Json"), deviceType);
    }
    // The folder is passed with a trailing slash because WriteList forms document paths by plain
    // concatenation onto it.
    std::wstring Folder() const { return Utf8ToWide((m_root.Path() / "family").string() + "/"); }
    fs::path ListFile() const { return m_root.Path() / "family" / "ProfileList.ini"; }
    Json::Value ListOnDisk() const { return ReadJsonDocument(Utf8ToWide(ListFile().string())); }
    Json::Value Document(const std::wstring& id) const
    {
        // Resolves an id through the list's own DocumentPath, so the tests never assume how
        // document files are named.
        return ReadJsonDocument(List().DocumentPath(id));
    }

    // A list of profiles with these names, each with a document whose settings name it.
    void WriteList(const std::vector<std::string>& names, int selected = 0)
    {
        Json::Value list;
        list["profilelist"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < names.size(); ++i) {
            // Ids share a fixed prefix and end in 100 + index, so index 2 ends in _102; every
            // profile written by one call gets a distinct id.
            const std::string id = "2025_01_07_09_05_03_" + std::to_string(100 + i);
            Json::Value entry;
            entry["profilename"] = names[i];
            entry["profileUUID"] = id;
            entry["profileislink"] = 0;
            entry["profilelinkmame"] = "";
            list["profilelist"].append(entry);
            Json::Value document;
            document["profilename"] = names[i];
            document["profileUUID"] = id;
            // Light holds the index and the EQ fields hold the name, so each document differs from
            // the factory one and from every other profile's.
            document["Device"][0]["LightInfo"]["Light"] = static_cast<int>(i);
            document["Device"][0]["CustomEQNameInfo"] = names[i] + " names";
            document["Device"][0]["CustomEQHzValueInfo"] = names[i] + " curves";
            ASSERT_TRUE(WriteJsonDocument(Folder() + Utf8ToWide(id) + L".Json", document));
        }
        // profileselect is stored as given, with no check against names.size(). Cases that pass no
        // selection get 0.
        list["profileselect"] = selected;
        ASSERT_TRUE(WriteJsonDocument(Utf8ToWide(ListFile().string()), list));
    }

    // Converts the wide entry names to UTF-8, so views can be compared with vectors of string
    // literals.
    static std::vector<std::string> Names(const ProfileListView& view)
    {
        std::vector<std::string> names;
        for (const ProfileListEntry& entry : view.entries)
            names.push_back(WideToUtf8(entry.name));
        return names;
    }

    // Every listed profile has its document, carrying the list's name and id.
    void ExpectListAndDocumentsAgree() const
    {
        const ProfileListView view = List().Read();
        for (const ProfileListEntry& entry : view.entries) {
            SCOPED_TRACE(WideToUtf8(entry.name));
            const Json::Value document = Document(entry.id);
            // An ASSERT inside this void helper returns from it at the first missing or non-object
            // document, so later entries go unchecked.
            ASSERT_TRUE(document.isObject());
            EXPECT_EQ(document["profilename"].asString(), WideToUtf8(entry.name));
            EXPECT_EQ(document["profileUUID"].asString(), WideToUtf8(entry.id));
        }
    }

    TempFolder m_root;
    Json::Value m_factory;
};

TEST_F(ProfileListTest, FirstStartCreatesProfile1FromTheFactoryDocument)
{
    // With no list file present, Init must create a list of exactly one entry, select it, and give
    // it a document built from the factory.
    const ProfileListOutcome outcome = List().Init();
    ASSERT_TRUE(outcome.Ok());
    ASSERT_EQ(Names(outcome.view), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(outcome.view.selected, 0);

    const Json::Value list = ListOnDisk();
    EXPECT_EQ(list["profileselect"].asInt(), 0);
    const Json::Value& entry = list["profilelist"][0];
    EXPECT_EQ(entry["profileislink"].asInt(), 0);
    EXPECT_EQ(entry["profilelinkmame"].asString(), "");
    EXPECT_TRUE(IsPlainFileName(entry["profileUUID"].asString()));
    // The new document must equal the factory document with only profilename and profileUUID
    // added; any other change fails the comparison.
    Json::Value expected = m_factory;
    expected["profilename"] = "Profile1";
    expected["profileUUID"] = entry["profileUUID"];
    EXPECT_EQ(Document(outcome.view.entries[0].id), expected);

    // A second start finds it.
    EXPECT_EQ(List().Init().view.entries, outcome.view.entries);
}

// Each case starts from an empty family folder, writes the given list text, and expects Init to
// produce a one-profile list. Unparseable or wrongly shaped text must survive as a .bad file with
// identical bytes, while a well-formed empty list is simply rebuilt with no .bad file.
TEST_F(ProfileListTest, UnusableListsAreKeptAsideNeverWrittenOver)
{
    struct Case {
        const char* name;
        const char* text;
        bool keptAside;
    };
    const Case cases[] = {
        {"not JSON", "{ \"profilelist\": [", true},
        {"not an object", "[1, 2]", true},
        {"profilelist not an array", R"({"profilelist": 3})", true},
        {"empty list", R"({"profilelist": [], "profileselect": 0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder first stops a .bad file from an earlier case from being counted in
        // this one.
        for (const auto& file : fs::directory_iterator(m_root.Path() / "family"))
            fs::remove(file.path());
        WriteBytes(ListFile(), c.text);
        const ProfileListOutcome outcome = List().Init();
        ASSERT_TRUE(outcome.Ok());
        EXPECT_EQ(Names(outcome.view), std::vector<std::string>{"Profile1"});
        bool asideFound = false;
        for (const auto& file : fs::directory_iterator(m_root.Path() / "family"))
            if (file.path().extension() == ".bad")
                asideFound = asideFound || ReadBytes(file.path()) == c.text;
        EXPECT_EQ(asideFound, c.keptAside);
    }
}

TEST_F(ProfileListTest, EntriesWithUnsafeIdsAreNotShownAndStayInTheFile)
{
    WriteList({"A", "B"}, 2);
    Json::Value list = ListOnDisk();
    Json::Value bad;
    bad["profilename"] = "Evil";
    bad["profileUUID"] = "../../outside";
    // Inserting at index 1 leaves the file holding A, Evil, B, with profileselect 2 pointing at B.
    list["profilelist"].insert(1, bad);
    ASSERT_TRUE(WriteJsonDocument(Utf8ToWide(ListFile().string()), list));

    const ProfileListView view = List().Read();
    EXPECT_EQ(Names(view), (std::vector<std::string>{"A", "B"}));
    // The stored selection is a file index and is mapped to a view index: file index 2 (B), minus
    // the one hidden entry before it, gives view index 1.
    EXPECT_EQ(view.selected, 1) << "profileselect 2 counts the hidden entry";

    // Operations keep the hidden entry where it is.
    ASSERT_TRUE(List().Add().Ok());
    // Add appends profile1, giving A, Evil, B, profile1 in the file. Deleting view index 0 removes
    // A, so three entries remain and the hidden one is now first.
    ASSERT_TRUE(List().Delete(0).Ok());
    const Json::Value after = ListOnDisk();
    ASSERT_EQ(after["profilelist"].size(), 3u);
    EXPECT_EQ(after["profilelist"][0]["profileUUID"].asString(), "../../outside");
    EXPECT_EQ(Names(List().Read()), (std::vector<std::string>{"B", "profile1"}));
}

TEST_F(ProfileListTest, StoredSelectionThatCannotBeUsedSelectsTheFirstEntry)
{
    // The stored values are a string, a negative number, an index past the three entries, a
    // fraction, null and an array. Each must fall back to 0 rather than be rounded or clamped, so
    // 7 does not become 2.
    const char* selections[] = {R"("two")", "-1", "7", "1.5", "null", "[1]"};
    for (const char* selection : selections) {
        SCOPED_TRACE(selection);
        WriteList({"A", "B", "C"}, 2);
        Json::Value list = ListOnDisk();
        list["profileselect"] = ParseJsonText(selection);
        ASSERT_TRUE(WriteJsonDocument(Utf8ToWide(ListFile().string()), list));
        EXPECT_EQ(List().Read().selected, 0);
    }
}

TEST_F(ProfileListTest, AddTakesTheFirstFreeProfileNumberIgnoringCase)
{
    struct Case {
        std::vector<std::string> names;
        std::string added;
    };
    // Existing names are matched case-insensitively against the profileN form, and the lowest free
    // number is taken: profile2 alone gives profile1, and profile1 with profile3 gives profile2.
    // Names such as Game and P0 do not count as numbers.
    const Case cases[] = {
        {{"profile1", "PROFILE2"}, "profile3"},
        {{"Profile1"}, "profile2"},
        {{"profile2"}, "profile1"},
        {{"Game", "profile1", "profile3"}, "profile2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        WriteList(c.names);
        const ProfileListOutcome outcome = List().Add();
        ASSERT_TRUE(outcome.Ok());
        // The new entry is appended at the end, so its index equals the old count.
        ASSERT_EQ(outcome.index, static_cast<int>(c.names.size()));
        EXPECT_EQ(WideToUtf8(outcome.view.entries.back().name), c.added);
        // The new profile is the one the next start selects.
        EXPECT_EQ(ListOnDisk()["profileselect"].asInt(), outcome.index);
        Json::Value expected = m_factory;
        expected["profilename"] = c.added;
        expected["profileUUID"] = WideToUtf8(outcome.view.entries.back().id);
        EXPECT_EQ(Document(outcome.view.entries.back().id), expected);
    }
}

TEST_F(ProfileListTest, AddStopsAtFiftyProfilesWhileCopyAndImportGoOn)
{
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back(std::string(1, 'P').append(std::to_string(i)));
    WriteList(names, 3);
    const std::string before = ReadBytes(ListFile());

    const ProfileListOutcome add = List().Add();
    EXPECT_EQ(add.status, ProfileListStatus::Refused);
    // A refused Add must leave the list file byte-identical.
    EXPECT_EQ(ReadBytes(ListFile()), before);

    const ProfileListOutcome copy = List().Copy(49);
    ASSERT_TRUE(copy.Ok());
    EXPECT_EQ(WideToUtf8(copy.view.entries[50].name), "P49 copy");
    // Copy appends entry 50 but does not move the stored selection from 3.
    EXPECT_EQ(ListOnDisk()["profileselect"].asInt(), 3) << "copy keeps the selection";
    EXPECT_EQ(Document(copy.view.entries[50].id)["Device"],
              Document(copy.view.entries[49].id)["Device"]);

    ASSERT_TRUE(List().Export(0, m_root.File("P0.json")) == ProfileListStatus::Ok);
    EXPECT_TRUE(List().Import(m_root.File("P0.json")).Ok());
    // 50 entries plus one copy plus one import makes 52, past the limit that Add observes.
    EXPECT_EQ(List().Read().Count(), 52);
}

TEST_F(ProfileListTest, DeleteNeverTheLastAndSelectsTheEntryBefore)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        int deleted;
        ProfileListStatus status;
        std::vector<std::string> left;
        int selected;
    };
    // After a delete, the entry before the deleted one is selected, or entry 0 when the first is
    // deleted. Deleting index 2 of A, B, C selects 1 (B); deleting index 1 selects 0 (A). Refused
    // deletes leave WriteList's default selection of 0 both in the view and on disk.
    const Case cases[] = {
        {"the only one", {"A"}, 0, ProfileListStatus::Refused, {"A"}, 0},
        {"the first", {"A", "B", "C"}, 0, ProfileListStatus::Ok, {"B", "C"}, 0},
        {"the second", {"A", "B", "C"}, 1, ProfileListStatus::Ok, {"A", "C"}, 0},
        {"the last", {"A", "B", "C"}, 2, ProfileListStatus::Ok, {"A", "B"}, 1},
        {"no such entry", {"A", "B"}, 5, ProfileListStatus::Refused, {"A", "B"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList(c.names);
        // The view is captured before the delete, so the deleted entry's id is still known and its
        // document path can be checked afterwards.
        const ProfileListView before = List().Read();
        const ProfileListOutcome outcome = List().Delete(c.deleted);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(Names(List().Read()), c.left);
        EXPECT_EQ(List().Read().selected, c.selected);
        EXPECT_EQ(ListOnDisk()["profileselect"].asInt(), c.selected);
        if (c.status == ProfileListStatus::Ok) {
            EXPECT_EQ(outcome.index, c.selected);
            EXPECT_FALSE(fs::exists(WideToUtf8(
                List().DocumentPath(before.entries[static_cast<size_t>(c.deleted)].id))));
        }
        ExpectListAndDocumentsAgree();
    }
}

TEST_F(ProfileListTest, CopyAppendsCopyUntilTheNameIsFree)
{
    struct Case {
        std::vector<std::string> names;
        int copied;
        std::string copy;
    };
    // Copy appends " copy" to the source name and repeats while any entry matches ignoring case.
    // With A and "a COPY" present, the first candidate is taken, so the result is "A copy copy".
    // Copying "A copy" starts from its own name, so the suffix accumulates.
    const Case cases[] = {
        {{"A"}, 0, "A copy"},
        {{"A", "a COPY"}, 0, "A copy copy"},
        {{"A", "A copy", "A copy copy"}, 0, "A copy copy copy"},
        {{"A", "A copy"}, 1, "A copy copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        WriteList(c.names);
        const ProfileListOutcome outcome = List().Copy(c.copied);
        ASSERT_TRUE(outcome.Ok());
        EXPECT_EQ(WideToUtf8(outcome.view.entries.back().name), c.copy);
        // A copy always gets a new id but an identical Device array.
        EXPECT_NE(outcome.view.entries.back().id,
                  outcome.view.entries[static_cast<size_t>(c.copied)].id);
        EXPECT_EQ(Document(outcome.view.entries.back().id)["Device"],
                  Document(outcome.view.entries[static_cast<size_t>(c.copied)].id)["Device"]);
        ExpectListAndDocumentsAgree();
    }
}

TEST_F(ProfileListTest, RenameAcceptsItsOwnNameAndRefusesOthersAndBlanks)
{
    struct Case {
        const char* name;
        std::wstring newName;
        RenameResult result;
        std::vector<std::string> names;
    };
    // Entry 1 is Work. Renaming it to a case variant of its own name succeeds. A case variant of
    // another entry's name is NameTaken, whitespace only or empty is Blank, and non-ASCII names
    // must survive the UTF-8 round trip.
    const Case cases[] = {
        {"same profile, same name", L"Work", RenameResult::Renamed, {"Game", "Work"}},
        {"same profile, other case", L"WORK", RenameResult::Renamed, {"Game", "WORK"}},
        {"other profile differing in case", L"game", RenameResult::NameTaken, {"Game", "Work"}},
        {"three spaces", L"   ", RenameResult::Blank, {"Game", "Work"}},
        {"empty", L"", RenameResult::Blank, {"Game", "Work"}},
        {"non-ASCII", L"游戏 Ü", RenameResult::Renamed, {"Game", "游戏 Ü"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList({"Game", "Work"}, 1);
        // On refusal the out view is still filled, holding the unchanged names the cases expect.
        ProfileListView view;
        EXPECT_EQ(List().Rename(1, c.newName, &view), c.result);
        EXPECT_EQ(Names(view), c.names);
        ExpectListAndDocumentsAgree();
    }
}

TEST_F(ProfileListTest, ResetRestoresTheFactoryKeepingNameIdAndTheHeadsetsCurves)
{
    struct Case {
        int deviceType;
        const char* names;
        const char* curves;
    };
    // With device type 1, every Device field returns to the factory values. With
    // kProfileDeviceHeadset, the two CustomEQ fields keep profile B's own values while LightInfo
    // is still reset.
    const Case cases[] = {
        {1, "factory names", "factory curves"},
        {kProfileDeviceHeadset, "B names", "B curves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        WriteList({"A", "B"});
        // The entry is copied before the reset, so name and id can be compared with what the reset
        // leaves.
        const ProfileListEntry entry = List().Read().entries[1];
        ASSERT_TRUE(List(c.deviceType).Reset(1).Ok());
        const Json::Value document = Document(entry.id);
        EXPECT_EQ(document["profilename"].asString(), "B");
        EXPECT_EQ(document["profileUUID"].asString(), WideToUtf8(entry.id));
        EXPECT_EQ(document["Device"][0]["LightInfo"], m_factory["Device"][0]["LightInfo"]);
        EXPECT_EQ(document["Device"][0]["CustomEQNameInfo"].asString(), c.names);
        EXPECT_EQ(document["Device"][0]["CustomEQHzValueInfo"].asString(), c.curves);
    }
}

TEST_F(ProfileListTest, ResetWithoutAFactoryDocumentKeepsTheProfile)
{
    WriteList({"A"});
    const ProfileListEntry entry = List().Read().entries[0];
    const Json::Value before = Document(entry.id);
    fs::remove(m_root.Path() / "factory.Json");
    // Without a factory document, Reset reports Unreadable and the profile's document must stay
    // exactly as it was.
    EXPECT_EQ(List().Reset(0).status, ProfileListStatus::Unreadable);
    EXPECT_EQ(Document(entry.id), before);
}

TEST_F(ProfileListTest, ImportNamesAfterTheFileWithAccumulatingSuffixes)
{
    // Gaming and gaming(1) are both taken when names are compared ignoring case.
    WriteList({"Gaming", "gaming(1)"});
    Json::Value file;
    file["profilename"] = "Whatever it said";
    // The file's own profilename and profileUUID are ignored. The name comes from the file stem
    // and the id is freshly made, while other keys such as Extra are carried over.
    file["profileUUID"] = "../not/used";
    file["Device"][0]["LightInfo"]["Light"] = 4;
    file["Extra"] = "kept";
    ASSERT_TRUE(WriteJsonDocument(m_root.File("Gaming.json"), file));

    const ProfileListOutcome first = List().Import(m_root.File("Gaming.json"));
    ASSERT_TRUE(first.Ok());
    // The candidates are tried in turn: Gaming is taken, then Gaming(1) is taken, then
    // Gaming(1)(2) is free. Each retry appends the next number to the previous candidate.
    EXPECT_EQ(WideToUtf8(first.view.entries.back().name), "Gaming(1)(2)");
    const ProfileListOutcome second = List().Import(m_root.File("Gaming.json"));
    ASSERT_TRUE(second.Ok());
    // The second import finds Gaming(1)(2) taken as well, so it goes one step further.
    EXPECT_EQ(WideToUtf8(second.view.entries.back().name), "Gaming(1)(2)(3)");
    EXPECT_NE(first.view.entries.back().id, second.view.entries.back().id);
    EXPECT_EQ(ListOnDisk()["profileselect"].asInt(), 0) << "import keeps the selection";

    const Json::Value imported = Document(second.view.entries.back().id);
    EXPECT_EQ(imported["Device"], file["Device"]);
    EXPECT_EQ(imported["Extra"], file["Extra"]);
    EXPECT_EQ(imported["profileUUID"].asString(), WideToUtf8(second.view.entries.back().id));
    ExpectListAndDocumentsAgree();
}

TEST_F(ProfileListTest, ExportThenImportGivesTheSameDeviceArrayUnderANewId)
{
    WriteList({"A", "B"});
    const fs::path exported = m_root.Path() / "Shared.json";
    ASSERT_EQ(List().Export(1, Utf8ToWide(exported.string())), ProfileListStatus::Ok);
    // Export must write exactly the styled JSON text of the stored document, byte for byte.
    EXPECT_EQ(ReadBytes(exported), StyledJsonText(Document(List().Read().entries[1].id)));

    const ProfileListOutcome imported = List().Import(Utf8ToWide(exported.string()));
    ASSERT_TRUE(imported.Ok());
    // The imported name comes from the exported file's stem, Shared.
    EXPECT_EQ(WideToUtf8(imported.view.entries.back().name), "Shared");
    EXPECT_NE(imported.view.entries.back().id, imported.view.entries[1].id);
    EXPECT_EQ(Document(imported.view.entries.back().id)["Device"],
              Document(imported.view.entries[1].id)["Device"]);
}

// A profile document one byte over the size documents may have.
std::string LargeProfileText()
{
    // Makes the text exactly kMaxDocumentBytes + 1 long: the prefix, then kMaxDocumentBytes −
    // prefix − 1 padding bytes, then two closing characters.
    std::string text = R"({"profilename": "x", "profileUUID": "y", "pad": ")";
    text.append(kMaxDocumentBytes - text.size() - 1, 'a');
    text.append("\"}");
    return text;
}

TEST_F(ProfileListTest, ImportRefusesFilesThatAreNoProfileAndChangesNothing)
{
    WriteList({"A"});
    struct Case {
        const char* name;
        std::string bytes;
        ImportCheck check;
    };
    // An oversized or missing file counts as Unreadable. Text that is not JSON, a non-object, a
    // missing profileUUID or a null profilename counts as NotProfile. In every case Import fails
    // and the list file keeps its bytes.
    const Case cases[] = {
        {"too large", LargeProfileText(), ImportCheck::Unreadable},
        {"not JSON", "profilename", ImportCheck::NotProfile},
        {"an array", "[{\"profilename\": \"x\", \"profileUUID\": \"y\"}]", ImportCheck::NotProfile},
        {"no profileUUID", "{\"profilename\": \"x\"}", ImportCheck::NotProfile},
        {"null profilename", "{\"profilename\": null, \"profileUUID\": \"y\"}",
         ImportCheck::NotProfile},
    };
    const std::string before = ReadBytes(ListFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_root.Path() / "import.json";
        WriteBytes(file, c.bytes);
        EXPECT_EQ(CProfileList::CheckImportFile(Utf8ToWide(file.string())), c.check);
        EXPECT_FALSE(List().Import(Utf8ToWide(file.string())).Ok());
        EXPECT_EQ(ReadBytes(ListFile()), before);
    }
    EXPECT_EQ(CProfileList::CheckImportFile(m_root.File("missing.json")), ImportCheck::Unreadable);
}

// A list that does not parse makes every operation refuse, with Unreadable or, for Rename, Failed.
// Nothing is rebuilt or set aside, unlike Init.
TEST_F(ProfileListTest, OperationsOnAListThatCannotBeReadWriteNothing)
{
    WriteBytes(ListFile(), "{ broken");
    EXPECT_EQ(List().Add().status, ProfileListStatus::Unreadable);
    EXPECT_EQ(List().Copy(0).status, ProfileListStatus::Unreadable);
    EXPECT_EQ(List().Delete(0).status, ProfileListStatus::Unreadable);
    EXPECT_EQ(List().Select(0).status, ProfileListStatus::Unreadable);
    EXPECT_EQ(List().Rename(0, L"x"), RenameResult::Failed);
    EXPECT_EQ(ReadBytes(ListFile()), "{ broken");
    // A count of 1 shows that no document and no .bad file was created next to the broken list.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(m_root.Path() / "family"), fs::directory_iterator()),
        1);
}

TEST_F(ProfileListTest, AFailedListWriteLeavesTheFilesAsTheyWere)
{
    // A list larger than the file size limit while the new profile's document fits under it:
    // the document is written, the list is not (as on a disk that fills up in between).
    WriteList({std::string(2000, 'L')});
    const std::string before = ReadBytes(ListFile());
    // RLIMIT_FSIZE caps the size of files the process may write. Writing past it raises SIGXFSZ,
    // which by default ends the process. Ignoring that signal makes the oversized write fail with
    // an error instead.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // A 1000-byte cap is below the list, which holds a 2000-character name, but above a
    // factory-sized profile document.
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ProfileListStatus add = List().Add().status;
    const ProfileListStatus copy = List().Copy(0).status;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(add, ProfileListStatus::WriteFailed);
    EXPECT_EQ(copy, ProfileListStatus::WriteFailed);
    EXPECT_EQ(ReadBytes(ListFile()), before);
    // The list and its one document; no document of a profile that was never listed.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(m_root.Path() / "family"), fs::directory_iterator()),
        2);
}

TEST_F(ProfileListTest, IdsOfProfilesMadeInTheSameMillisecondDiffer)
{
    // Twenty copies made back to back must all get distinct ids. After sorting, adjacent_find
    // reaching the end shows there are no duplicates.
    WriteList({"A"});
    std::vector<std::wstring> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(List().Copy(0).view.entries.back().id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    ExpectListAndDocumentsAgree();
}

}  // namespace
}  // namespace dw
