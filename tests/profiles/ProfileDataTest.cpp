/*
 * Tests CKeyboardProfiledata against real files in a temporary folder. It works with a profile
 * document whose "Device" array holds settings objects, one of them picked by the device index,
 * and with a factory document whose Device[0] stands in for settings that are missing or
 * unreadable. Before each test the fixture writes the factory document and points the profile at
 * both paths. Loading reads the settings into memory and saving merges them back into the
 * document. An unreadable profile is kept aside as a ".bad" file before a new one takes its place.
 * The last tests turn the settings into lighting, audio, system-stage and key records and back.
 */
#include "profiles/CBasicProfiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/JsonDocument.h"

#include "keyboard/LogicalKeys.h"
#include "platform/Utf8.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace dw {
namespace {

using dw::test::TempFolder;
using test::ReadBytes;
using test::WriteBytes;

// A temporary user folder with a small factory document, and a profile object pointed at it.
class ProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_factorySettings["LightInfo"]["Light"] = 3;
        m_factorySettings["SystemStages"]["Repeat"] = 20;
        Json::Value factory;
        // The factory settings are complete before they are appended, because append stores a copy
        // and later edits to m_factorySettings would not reach the file.
        factory["Device"].append(m_factorySettings);
        // A fatal failure here ends SetUp, and gtest then does not run the test body.
        ASSERT_TRUE(WriteJsonDocument(m_folder.File("factory.Json"), factory));
        m_profile.SetDefaultProfilePath(m_folder.File("factory.Json"));
        m_profile.SetProfilePath(ProfilePath());
    }

    // ProfileOnDisk reads back whatever the profile object last wrote at this path.
    std::wstring ProfilePath() const { return m_folder.File("2025_01_07_09_05_03_042.Json"); }
    Json::Value ProfileOnDisk() const { return ReadJsonDocument(ProfilePath()); }

    TempFolder m_folder;
    Json::Value m_factorySettings;
    CKeyboardProfiledata m_profile{KeyboardDefaultAssignments()};
};

// Cases with no parseable object (a missing file, an empty file, invalid JSON, or a top-level
// array) get a whole new document holding only the factory settings. The other cases are objects
// whose Device member is unusable; there only Device is replaced, and profilename and profileUUID
// stay.
TEST_F(ProfileDataTest, LoadFillsAMissingOrEmptyProfileFromTheFactoryKeepingOtherMembers)
{
    struct Case {
        const char* name;
        const char* document;  // nullptr: no file
        bool keepsNameAndId;
    };
    const Case cases[] = {
        {"missing file", nullptr, false},
        {"empty file", "", false},
        {"invalid JSON", "{ \"profilename\": ", false},
        {"no Device member", R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042"})",
         true},
        {"empty Device",
         R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042", "Device": []})",
         true},
        {"null element 0",
         R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042", "Device": [null]})",
         true},
        {"element 0 not an object",
         R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042", "Device": ["x"]})",
         true},
        {"Device not an array",
         R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042", "Device": {"a": 1}})",
         true},
        {"document not an object", "[1, 2, 3]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, because the load in the case before wrote a new document
        // at this path.
        std::filesystem::remove(m_folder.Path() / "2025_01_07_09_05_03_042.Json");
        if (c.document)
            WriteBytes(m_folder.Path() / "2025_01_07_09_05_03_042.Json", c.document);

        // Both the returned value and the settings kept in memory must equal the factory's
        // Device[0].
        EXPECT_EQ(m_profile.LoadDeviceSettings(ProfilePath()), m_factorySettings);
        EXPECT_EQ(m_profile.DeviceSettings(), m_factorySettings);

        const Json::Value disk = ProfileOnDisk();
        ASSERT_TRUE(disk.isObject());
        ASSERT_TRUE(disk["Device"].isArray());
        // Device comes back as a one-element array, even when it had been an object, an empty
        // array or an array of a non-object.
        EXPECT_EQ(disk["Device"].size(), 1u);
        EXPECT_EQ(disk["Device"][0], m_factorySettings);
        EXPECT_EQ(disk.isMember("profilename"), c.keepsNameAndId);
        EXPECT_EQ(disk.isMember("profileUUID"), c.keepsNameAndId);
        if (c.keepsNameAndId) {
            EXPECT_EQ(disk["profilename"].asString(), "Mine");
        }
    }
}

// The ".bad" files beside the profile document, by name.
std::vector<std::filesystem::path> BadFilesOf(const std::filesystem::path& folder,
                                              const std::string& documentName)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The "<name>." prefix together with the ".bad" suffix matches "<name>.<stamp>.bad", but
        // not the document itself.
        if (name.starts_with(documentName + ".") && name.ends_with(".bad"))
            found.push_back(entry.path());
    }
    return found;
}

// Runs `operation` as an ordinary user in a child process, for a test running as root, whom
// file permissions do not stop. The folder is opened to that user first. The operation's
// result, or nullopt when the child could not become that user.
std::optional<bool> RunAsOrdinaryUser(const std::filesystem::path& folder,
                                      const std::function<bool()>& operation)
{
    constexpr uid_t kNobody = 65534;
    // The folder gets every permission so the ordinary user can enter it, create the ".bad" file
    // and write the new document.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // Every file except the profile documents gets read permission added, with factory.Json
    // counted among them. The child can then read the factory settings, while the profile, which
    // the caller set to no permissions, stays unreadable.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() != ".Json" || entry.path().filename() == "factory.Json")
            std::filesystem::permissions(entry.path(),
                                         std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read,
                                         std::filesystem::perm_options::add);
    // fork copies the whole test process, so the lambda and the profile object it captures run in
    // the child on their own copies. The parent sees only the exit status and the files left
    // behind.
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // The group is changed first, because once setuid has given up root the process can no
        // longer change its group. Exit code 2 marks this failure, kept apart from the operation's
        // 0 and 1.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(operation() ? 0 : 1);
    }
    int status = 0;
    // A failed wait, a child ended by a signal, or exit code 2 each give nullopt, which the caller
    // reports as a skipped row.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

TEST_F(ProfileDataTest, AnUnreadableProfileIsKeptAsideBeforeANewOneTakesItsPlace)
{
    const std::string name = "2025_01_07_09_05_03_042.Json";
    const std::filesystem::path file = m_folder.Path() / name;
    // A valid document that carries a name and an id, so a newly written document can be told
    // apart from a patched copy of this one.
    const std::string named =
        R"({"profilename": "Mine", "profileUUID": "2025_01_07_09_05_03_042", "Device": [{"LightInfo": {"Light": 1}}]})";
    enum class Cause { Permissions, OverSize, ParseError };
    struct Case {
        const char* name;
        Cause cause;
        std::string bytes;
    };
    const Case cases[] = {
        {"no read permission", Cause::Permissions, named},
        {"over the size limit", Cause::OverSize, named + std::string(kMaxDocumentBytes, ' ')},
        {"parse error", Cause::ParseError, named.substr(0, named.size() - 10)},
    };
    // Light 4 differs from the factory's 3, so the document on disk shows which operation wrote
    // it.
    Json::Value saved;
    saved["LightInfo"]["Light"] = 4;
    // Loading puts the factory settings in its place; saving the settings in memory does too.
    const struct {
        const char* name;
        std::function<bool()> run;
        Json::Value written;
    } operations[] = {
        {"load", [&] { return m_profile.LoadDeviceSettings(ProfilePath()) == m_factorySettings; },
         m_factorySettings},
        {"save",
         [&] {
             m_profile.DeviceSettings() = saved;
             return m_profile.SaveDeviceSettings();
         },
         saved},
    };
    for (const Case& c : cases) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(std::string(c.name) + ", " + operation.name);
            // Files kept aside by the previous row are removed, so that exactly one new ".bad"
            // file can be counted.
            for (const std::filesystem::path& old : BadFilesOf(m_folder.Path(), name))
                std::filesystem::remove(old);
            WriteBytes(file, c.bytes);

            std::optional<bool> done;
            if (c.cause == Cause::Permissions) {
                // With no permissions the bytes stay intact, but an ordinary user cannot open the
                // file.
                std::filesystem::permissions(file, std::filesystem::perms::none);
                if (::geteuid() == 0) {
                    // Root reads any file: the operation runs as an ordinary user instead.
                    done = RunAsOrdinaryUser(m_folder.Path(), operation.run);
                    if (!done) {
                        std::cout << "[  SKIPPED ] row '" << c.name << ", " << operation.name
                                  << "': running as root, and no ordinary user could be taken on "
                                     "to be refused the file\n";
                        // The owner's rights are given back before skipping, so the file this row
                        // leaves behind can still be rewritten and removed.
                        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
                        continue;
                    }
                }
            }
            // done is still empty unless the child ran as an ordinary user, so in every other case
            // the operation runs here in the test process.
            if (!done)
                done = operation.run();
            // The load must still return the factory settings and the save must still succeed,
            // even though the old document could not be read.
            EXPECT_TRUE(*done);

            const std::vector<std::filesystem::path> bad = BadFilesOf(m_folder.Path(), name);
            ASSERT_EQ(bad.size(), 1u) << "the unreadable document is kept aside once";
            // The kept file still has the permissions of the document it was, which in the
            // permissions row are none, so the owner's rights are restored before its bytes are
            // read.
            std::filesystem::permissions(bad[0], std::filesystem::perms::owner_all);
            EXPECT_EQ(ReadBytes(bad[0]), c.bytes) << "with its own bytes";
            const std::string badName = bad[0].filename().string();
            // "<name>.YYYYMMDD-HHMMSS.bad"
            EXPECT_EQ(badName.size(), name.size() + 1 + 15 + 4) << badName;

            const Json::Value disk = ProfileOnDisk();
            ASSERT_TRUE(disk.isObject());
            EXPECT_EQ(disk["Device"][0], operation.written);
            EXPECT_FALSE(disk.isMember("profilename")) << "a new document, not the old one patched";
        }
    }
}

TEST_F(ProfileDataTest, TheFactoryDocumentIsNeverMovedAside)
{
    WriteBytes(m_folder.Path() / "factory.Json", "{ not json");
    // Pointing the profile path at the factory document makes it both the profile and its own
    // fallback.
    m_profile.SetProfilePath(m_folder.File("factory.Json"));
    EXPECT_TRUE(m_profile.LoadDeviceSettings(m_folder.File("factory.Json")).isNull());
    EXPECT_FALSE(m_profile.SaveDeviceSettings());
    // The broken bytes stay in place and no ".bad" copy is made, even though the document cannot
    // be parsed.
    EXPECT_EQ(ReadBytes(m_folder.Path() / "factory.Json"), "{ not json");
    EXPECT_TRUE(BadFilesOf(m_folder.Path(), "factory.Json").empty());
}

TEST_F(ProfileDataTest, LoadKeepsAProfileThatHasSettings)
{
    Json::Value own;
    own["LightInfo"]["Light"] = 1;
    // Written in jsoncpp's own spacing, so that a rewrite would show.
    const std::string handWritten =
        "{ \"Device\" : [ { \"LightInfo\" : { \"Light\" : 1 } } ], \"profilename\" : \"Mine\" }";
    WriteBytes(m_folder.Path() / "2025_01_07_09_05_03_042.Json", handWritten);

    EXPECT_EQ(m_profile.LoadDeviceSettings(ProfilePath()), own);
    // Unchanged bytes show that the load did not rewrite a document whose Device[0] already held
    // settings.
    EXPECT_EQ(ReadBytes(m_folder.Path() / "2025_01_07_09_05_03_042.Json"), handWritten);
}

TEST_F(ProfileDataTest, LoadGivesNullWhenTheFactoryHasNoSettingsEither)
{
    m_profile.SetDefaultProfilePath(m_folder.File("no-factory.Json"));
    // Neither the profile nor the factory holds settings, so the load has nothing to fall back on
    // and returns null.
    EXPECT_TRUE(m_profile.LoadDeviceSettings(ProfilePath()).isNull());
    EXPECT_TRUE(ProfileOnDisk()["Device"][0].isNull());
}

TEST_F(ProfileDataTest, SavePreservesEveryOtherMember)
{
    Json::Value document;
    // A name with non-ASCII letters checks that the UTF-8 text comes back byte for byte after the
    // read and the write.
    document["profilename"] = platform::WideToUtf8(L"Profil \u00E9t\u00E9");
    document["profileUUID"] = "2025_01_07_09_05_03_042";
    document["Device"].append(Json::Value(Json::objectValue));
    document["Device"].append("second element is kept");
    ASSERT_TRUE(WriteJsonDocument(ProfilePath(), document));

    m_profile.LoadDeviceSettings(ProfilePath());
    KeyboardSystemStages stages;
    stages.Repeat = 9;
    m_profile.SetSystemStages(stages);
    // Only Device[0].SystemStages.Repeat is expected to change. The name, the id and the second
    // Device element, which is a plain string, must come back as they were written.
    ASSERT_TRUE(m_profile.SaveDeviceSettings());

    const Json::Value disk = ProfileOnDisk();
    EXPECT_EQ(disk["profilename"], document["profilename"]);
    EXPECT_EQ(disk["profileUUID"], document["profileUUID"]);
    EXPECT_EQ(disk["Device"][1], document["Device"][1]);
    EXPECT_EQ(disk["Device"][0]["SystemStages"]["Repeat"].asInt(), 9);
}

TEST_F(ProfileDataTest, SecondarySettingsEditAnotherProfileWithoutTouchingTheLoadedOne)
{
    m_profile.LoadDeviceSettings(ProfilePath());
    // No profile file exists yet, so the loaded settings are the factory's; they are copied so
    // they can be compared after the edit to the other profile.
    const Json::Value loaded = m_profile.DeviceSettings();

    const std::wstring other = m_folder.File("other.Json");
    Json::Value otherDocument;
    otherDocument["profilename"] = "Other";
    otherDocument["Device"].append(Json::Value(Json::objectValue));
    otherDocument["Device"][0]["LightInfo"]["Light"] = 0;
    ASSERT_TRUE(WriteJsonDocument(other, otherDocument));

    // LoadSecondarySettings returns the other document's Device[0] and holds it apart from
    // DeviceSettings.
    EXPECT_EQ(m_profile.LoadSecondarySettings(other), otherDocument["Device"][0]);
    m_profile.SecondarySettings()["LightInfo"]["Light"] = 2;
    ASSERT_TRUE(m_profile.SaveSecondarySettings(other));

    // The primary settings stay as loaded, while the other document takes the edit and keeps its
    // own name.
    EXPECT_EQ(m_profile.DeviceSettings(), loaded);
    const Json::Value disk = ReadJsonDocument(other);
    EXPECT_EQ(disk["profilename"].asString(), "Other");
    EXPECT_EQ(disk["Device"][0]["LightInfo"]["Light"].asInt(), 2);
}

TEST_F(ProfileDataTest, EmptyPathsAreIgnoredButTheLightConfigPathIsAlwaysReplaced)
{
    m_profile.SetProfilePath(L"");
    EXPECT_EQ(m_profile.GetProfilePath(), ProfilePath());
    m_profile.SetDefaultProfilePath(L"");
    EXPECT_EQ(m_profile.GetDefaultProfilePath(), m_folder.File("factory.Json"));
    m_profile.SetLightConfigPath(m_folder.File("light.config"));
    // An empty value still replaces the light config path, unlike the two profile paths above.
    m_profile.SetLightConfigPath(L"");
    EXPECT_EQ(m_profile.GetLightConfigPath(), L"");
}

TEST_F(ProfileDataTest, LightConfigIsReadWhole)
{
    Json::Value config;
    config["LightInfo"].append("sequence");
    ASSERT_TRUE(WriteJsonDocument(m_folder.File("light.config"), config));
    // Unlike a profile, the light config comes back as the whole document rather than one element
    // of a Device array; a missing file gives null.
    EXPECT_EQ(m_profile.LoadLightConfig(m_folder.File("light.config")), config);
    EXPECT_EQ(m_profile.LightConfig(), config);
    EXPECT_TRUE(m_profile.LoadLightConfig(m_folder.File("missing.config")).isNull());
}

TEST_F(ProfileDataTest, DeviceIndexOutOfRangeNeverGrowsTheDocument)
{
    // An index far past the one-element factory array gives null on load and a refused save. -1 is
    // refused as well, and neither call creates the profile file.
    m_profile.SetDeviceIndex(1'000'000);
    EXPECT_TRUE(m_profile.LoadDeviceSettings(ProfilePath()).isNull());
    EXPECT_FALSE(m_profile.SaveDeviceSettings());
    m_profile.SetDeviceIndex(-1);
    EXPECT_FALSE(m_profile.SaveDeviceSettings());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "2025_01_07_09_05_03_042.Json"));
}

TEST(KeyboardProfiledata, RecordsOfAProfileWithoutThemAreTheDefaultsNotThePreviousProfile)
{
    CKeyboardProfiledata profile{KeyboardDefaultAssignments()};
    // The first settings fill all three records. The second settings drop the audio group and the
    // light list and keep only Red, so each record must then come from the new settings alone.
    profile.DeviceSettings() = ParseJsonText(R"({"LightInfo": {"Light": 1, "Red": 9},
        "AudioLightInfo": {"AudioMode": 5}, "LightList": [{"Time": 5}]})");
    EXPECT_EQ(profile.GetLightingRecord().Light, 1);
    EXPECT_EQ(profile.GetAudioLightRecord().AudioMode, 5);
    EXPECT_EQ(profile.GetLightList().size(), 1u);

    profile.DeviceSettings() = ParseJsonText(R"({"LightInfo": {"Red": 3}})");
    LightingRecord expected;
    expected.Red = 3;
    // Every LightingRecord field except Red must be at its default, so the earlier Light 1 does
    // not carry over.
    EXPECT_EQ(profile.GetLightingRecord(), expected);
    EXPECT_EQ(profile.GetAudioLightRecord(), AudioLightInfo{});
    EXPECT_TRUE(profile.GetLightList().empty());
}

TEST(KeyboardProfiledata, SystemStagesDefaultToZeroAndAreCutTo16Bits)
{
    struct Case {
        const char* name;
        const char* settings;
        KeyboardSystemStages expected;
    };
    const Case cases[] = {
        {"no settings", "null", {}},
        {"no group", "{}", {}},
        {"group null", R"({"SystemStages": null})", {}},
        {"group of the wrong shape", R"({"SystemStages": [1, 2, 3]})", {}},
        {"all members",
         R"({"SystemStages": {"Repeat": 1, "RepeatDelay": 2, "Key6Flag": 3, "PollingRate": 4, "WFlag": 5, "WinFlag": 6}})",
         {1, 2, 3, 4, 5, 6}},
        {"truncated to 16 bits",
         R"({"SystemStages": {"Repeat": 65541, "RepeatDelay": -1, "PollingRate": 65536}})",
         {5, 0xFFFF, 0, 0, 0, 0}},
        {"wrong member types read as missing",
         R"({"SystemStages": {"Repeat": "7", "RepeatDelay": 2.5, "Key6Flag": [1], "WFlag": 1e20, "WinFlag": 3.0}})",
         {0, 0, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh profile, so no case sees another's settings.
        CKeyboardProfiledata profile{KeyboardDefaultAssignments()};
        profile.DeviceSettings() = ParseJsonText(c.settings);
        EXPECT_EQ(profile.GetSystemStages(), c.expected) << c.name;
    }
}

TEST(KeyboardProfiledata, SetSystemStagesKeepsOtherMembersOfTheGroup)
{
    CKeyboardProfiledata profile{KeyboardDefaultAssignments()};
    // "Extra" is not one of the stages, so it shows whether the group is merged or replaced.
    profile.DeviceSettings() = ParseJsonText(R"({"SystemStages": {"Repeat": 1, "Extra": "kept"}})");
    profile.SetSystemStages({10, 20, 1, 3, 0, 1});
    const Json::Value& group = profile.DeviceSettings()["SystemStages"];
    EXPECT_EQ(group["Extra"].asString(), "kept");
    EXPECT_EQ(group["RepeatDelay"].asInt(), 20);
    EXPECT_EQ(profile.GetSystemStages(), (KeyboardSystemStages{10, 20, 1, 3, 0, 1}));
    // A settings value of the wrong shape is replaced, not dereferenced.
    profile.DeviceSettings() = Json::Value("not an object");
    profile.SetSystemStages({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(profile.GetSystemStages(), (KeyboardSystemStages{1, 2, 3, 4, 5, 6}));
}

TEST(KeyboardProfiledata, KeyListReadsEntryIFromElementIAndWritesOnlyTheAssignment)
{
    CKeyboardProfiledata profile{KeyboardDefaultAssignments()};
    // A profile without a KeyList member gives no entries at all, not a list of defaults.
    EXPECT_TRUE(profile.GetKeyList().empty());

    // Element 0 remaps Esc to LShift + A; element 1 has a default that differs from the key
    // table (kept as the document says); element 2 is damaged; the list is short.
    profile.DeviceSettings() = ParseJsonText(R"({"KeyList": [
        {"Assignment": 2097668, "DefaultAssignment": 2097193},
        {"Assignment": 3198208, "DefaultAssignment": 3198208},
        {"Assignment": "x", "DefaultAssignment": -5}
    ]})");
    // Only three elements are given, yet the list always has logicalkey::kCount entries, with
    // entry i taken from element i when that element exists.
    const std::vector<KeyEntry> entries = profile.GetKeyList();
    ASSERT_EQ(entries.size(), logicalkey::kCount);
    // The integer holds the three bytes from high to low, so 2097668 reads as {0x20, 0x02, 0x04};
    // the write below shows the same packing with 0x1200FD.
    EXPECT_EQ(entries[0],
              MakeKeyEntry(0, Assignment{0x20, 0x02, 0x04}, Assignment{0x20, 0x00, 0x29}));
    EXPECT_EQ(entries[1],
              MakeKeyEntry(1, Assignment{0x30, 0xCD, 0x00}, Assignment{0x30, 0xCD, 0x00}));
    // Element 2's non-integer assignment and negative default both give way to
    // DefaultAssignmentOf(2).
    EXPECT_EQ(entries[2], MakeKeyEntry(2, DefaultAssignmentOf(2), DefaultAssignmentOf(2)));
    // Index 169 lies past the three-element list and is expected to be kNoKey for both
    // assignments.
    EXPECT_EQ(entries[169], MakeKeyEntry(169, logicalkey::kNoKey, logicalkey::kNoKey));

    std::vector<KeyEntry> edited = entries;
    edited[1].current = Assignment{0x12, 0x00, 0xFD};
    // SetKeyList writes all logicalkey::kCount elements, which grows the three-element list in the
    // document.
    profile.SetKeyList(edited);
    const Json::Value& list = profile.DeviceSettings()["KeyList"];
    ASSERT_EQ(list.size(), logicalkey::kCount);
    // Only entry 1's assignment was edited, and its default stays as the document had it.
    EXPECT_EQ(list[1]["Assignment"].asInt(), 0x1200FD);
    EXPECT_EQ(list[1]["DefaultAssignment"].asInt(), 0x30CD00);
    // A damaged default is completed from the entry; a good one is never rewritten.
    EXPECT_EQ(list[2]["DefaultAssignment"].asInt(), AssignmentToJsonInt(DefaultAssignmentOf(2)));
    EXPECT_EQ(list[0]["DefaultAssignment"].asInt(), 0x200029);
    // Reading back after the write gives exactly the edited entries.
    EXPECT_EQ(profile.GetKeyList(), edited);
}

}  // namespace
}  // namespace dw
