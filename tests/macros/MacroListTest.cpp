/*
 * Tests CMacroList against a temporary folder that holds a "macro.config" list plus one "<id>.mac"
 * file per saved macro. The fixture writes the list JSON directly, builds the list object on that
 * folder, and reads names and file bytes back for comparison. Tests change the list through Add,
 * AddNamed, Rename, Delete, SaveEvents, Import and Export. They then inspect both Read() and the
 * folder itself, checking naming, the 50-entry cap, the handling of an unreadable list, ids that
 * are not plain file names, and the exact text of copied files.
 */
#include "macros/CMacroList.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

using platform::WideToUtf8;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

namespace fs = std::filesystem;

// A family folder with a macro list of the given (name, id) entries.
class MacroListTest : public testing::Test {
protected:
    // Writes {"MacroInfo": [{"MacroName", "Guid"}...]} in the given order. An ASSERT inside this
    // void helper only leaves the helper, so a failed write still lets the calling test run on.
    void WriteList(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Json::Value list(Json::objectValue);
        list["MacroInfo"] = Json::Value(Json::arrayValue);
        for (const auto& [name, id] : entries) {
            Json::Value element(Json::objectValue);
            element["MacroName"] = name;
            element["Guid"] = id;
            list["MacroInfo"].append(element);
        }
        ASSERT_TRUE(WriteJsonDocument(m_folder.File("macro.config"), list));
    }
    // Collects the entry names in list order from a fresh Read() on each call.
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const MacroListEntry& entry : m_list.Read())
            names.push_back(entry.name);
        return names;
    }
    // Returns the raw bytes of the macro file named after the id (converted to UTF-8) plus ".mac".
    std::string MacroFile(const std::wstring& id) const
    {
        return ReadBytes(m_folder.Path() / (WideToUtf8(id) + ".mac"));
    }

    // m_folder is declared before m_list, so it is constructed first and its folder exists when
    // m_list is initialized from it.
    TempFolder m_folder{"macros"};
    CMacroList m_list{m_folder.Folder()};
};

TEST_F(MacroListTest, AddsNameTheSmallestFreeNumberAndStoreAFreshId)
{
    WriteList({{"macro_1", "id1"}, {"MACRO_3", "id3"}});
    // Add appends at the end of the list, so the new entry has index 2. It is named "macro_2", the
    // smallest number free when case is ignored.
    const MacroListOutcome first = m_list.Add();
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.index, 2);
    const MacroListOutcome second = m_list.Add();
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"macro_1", L"MACRO_3", L"macro_2", L"macro_4"}));

    const std::vector<MacroListEntry> entries = m_list.Read();
    // Each Add gets its own id, even when two adds come in quick succession.
    EXPECT_NE(entries[2].id, entries[3].id) << "two adds within a millisecond share no file";
    EXPECT_TRUE(IsPlainFileName(WideToUtf8(entries[3].id)));
    // Add only changes the list; no macro file is written.
    EXPECT_FALSE(fs::exists(m_folder.Path() / (WideToUtf8(entries[3].id) + ".mac")))
        << "a new macro has no file until it is saved";
}

TEST_F(MacroListTest, TheFiftiethMacroIsTheLast)
{
    std::vector<std::pair<std::string, std::string>> full;
    // Fifty entries fill the list. Every adding path must then refuse, leave the list bytes
    // unchanged and create no file.
    for (int i = 0; i < 50; ++i)
        full.push_back({"m" + std::to_string(i), "id" + std::to_string(i)});
    WriteList(full);
    const std::string before = ReadBytes(m_folder.Path() / "macro.config");
    EXPECT_EQ(m_list.Add().status, MacroListStatus::Refused);
    EXPECT_EQ(m_list.AddNamed(L"x").status, MacroListStatus::Refused);
    const fs::path source = m_folder.Path() / "in.mac";
    WriteBytes(source, "{\"Events\": []}");
    EXPECT_EQ(m_list.Import(source.wstring()).result, MacroImportResult::ListFull);
    EXPECT_EQ(ReadBytes(m_folder.Path() / "macro.config"), before);
    // The folder must hold exactly two entries: macro.config and the import source in.mac.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 2)
        << "nothing but the list and the import source";
}

TEST_F(MacroListTest, RenameRules)
{
    WriteList({{"macro_1", "id1"}, {"Other", "id2"}});
    struct Case {
        int index;
        std::wstring name;
        MacroRenameResult result;
    };
    // The new name is compared, ignoring case, with every name in the list, including the renamed
    // entry's own. That is why "Macro_1" for entry 0 counts as taken. An index past either end
    // gives Failed.
    const Case cases[] = {
        {0, L"Macro_1", MacroRenameResult::NameTaken},  // a case variant of its own name
        {0, L"macro_1", MacroRenameResult::NameTaken}, {0, L"OTHER", MacroRenameResult::NameTaken},
        {0, L"  ", MacroRenameResult::Blank},          {5, L"new", MacroRenameResult::Failed},
        {-1, L"new", MacroRenameResult::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_list.Rename(c.index, c.name), c.result) << WideToUtf8(c.name);
    // None of the rejected renames changed the list.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"macro_1", L"Other"}));

    EXPECT_EQ(m_list.Rename(0, L"Combo"), MacroRenameResult::Renamed);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Combo", L"Other"}));
    // Renaming changes only the name; the entry keeps id1.
    EXPECT_EQ(m_list.Read()[0].id, L"id1") << "the id never changes";
}

TEST_F(MacroListTest, DeleteMovesLaterMacrosDownAndRemovesTheFile)
{
    WriteList({{"A", "idA"}, {"B", "idB"}, {"C", "idC"}});
    // Saving B and C creates idB.mac and idC.mac, so the delete below has a file to remove and
    // another to keep.
    ASSERT_TRUE(m_list.SaveEvents(1, Json::Value(Json::arrayValue)));
    ASSERT_TRUE(m_list.SaveEvents(2, Json::Value(Json::arrayValue)));
    // The returned index 1 now belongs to C, which moved down into B's place.
    const MacroListOutcome outcome = m_list.Delete(1);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_EQ(outcome.index, 1);
    EXPECT_EQ(m_list.Read(), (std::vector<MacroListEntry>{{L"A", L"idA"}, {L"C", L"idC"}}));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "idB.mac"));
    EXPECT_TRUE(fs::exists(m_folder.Path() / "idC.mac"));
    // A was never saved, yet deleting it still succeeds.
    EXPECT_EQ(m_list.Delete(0).status, MacroListStatus::Ok) << "a missing file is no error";
    // Only one entry is left, so index 4 is out of range.
    EXPECT_EQ(m_list.Delete(4).status, MacroListStatus::Refused);
}

TEST_F(MacroListTest, AListThatCannotBeReadIsNeverWrittenOver)
{
    // A truncated document that cannot be parsed.
    WriteBytes(m_folder.Path() / "macro.config", "{\"MacroInfo\": [ {\"MacroName\": ");
    const std::string before = ReadBytes(m_folder.Path() / "macro.config");
    // Read gives an empty list, but the changing calls refuse rather than treat the list as empty
    // and write over it.
    EXPECT_TRUE(m_list.Read().empty());
    EXPECT_EQ(m_list.Add().status, MacroListStatus::Unreadable);
    EXPECT_EQ(m_list.Delete(0).status, MacroListStatus::Unreadable);
    EXPECT_EQ(m_list.Rename(0, L"x"), MacroRenameResult::Failed);
    EXPECT_EQ(ReadBytes(m_folder.Path() / "macro.config"), before);
}

TEST_F(MacroListTest, IdsThatAreNoPlainFileNamesKeepTheirPlaceButReachNoFile)
{
    const fs::path outside = m_folder.Path() / "outside.mac";
    WriteBytes(outside, "{\"Events\": [{\"Action\": \"down\"}]}");
    fs::create_directory(m_folder.Path() / "sub");
    // The ids of A and B contain path parts, so they are not plain file names. They would lead to
    // outside.mac, which holds one event.
    WriteList({{"A", "sub/../outside"}, {"B", "../outside"}, {"C", "idC"}});
    // Such entries stay in the list, so later entries keep their positions.
    EXPECT_EQ(m_list.Read().size(), 3u) << "macro numbers are positions";
    // A's events come back as an empty array, not the event stored in outside.mac.
    EXPECT_EQ(m_list.StoredEvents(0), Json::Value(Json::arrayValue));
    EXPECT_FALSE(m_list.SaveEvents(1, Json::Value(Json::arrayValue)));
    // Deleting A and then B (which has moved to index 0) removes both entries without touching
    // outside.mac.
    ASSERT_TRUE(m_list.Delete(0).Ok());
    ASSERT_TRUE(m_list.Delete(0).Ok());
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(m_list.Read(), (std::vector<MacroListEntry>{{L"C", L"idC"}}));
}

TEST_F(MacroListTest, SavedFilesCarryTheirEventsNameIdAndVersion)
{
    WriteList({{"macro_1", "id1"}});
    Json::Value events(Json::arrayValue);
    Json::Value event(Json::objectValue);
    event["Action"] = "down";
    event["Button"] = 4;
    event["Type"] = 10;
    event["Delay"] = "0";
    events.append(event);
    // The saved file holds the events together with the entry's Guid, its MacroName and Version
    // 64.
    ASSERT_TRUE(m_list.SaveEvents(0, events));
    const Json::Value saved = ReadJsonDocument(m_folder.File("id1.mac"));
    EXPECT_EQ(saved["Events"], events);
    EXPECT_EQ(saved["Guid"].asString(), "id1");
    EXPECT_EQ(saved["MacroName"].asString(), "macro_1");
    EXPECT_EQ(saved["Version"].asInt(), 64);
    EXPECT_EQ(m_list.StoredEvents(0), events);
    // An index with no entry yields no events.
    EXPECT_FALSE(m_list.StoredEvents(1));
}

TEST_F(MacroListTest, ImportCopiesTheTextUnderAFreeName)
{
    WriteList({{"Boss fight", "id1"}, {"Boss fight_1", "id2"}});
    const fs::path source = m_folder.Path() / "Boss fight.mac";
    // Mixes bare "\n" line ends with one "\r\n". Its own Guid differs from the id the import will
    // assign.
    const std::string text = "{\n\"Events\": [],\r\n\"Guid\": \"elsewhere\"\n}";
    WriteBytes(source, text);
    // The name comes from the source file's stem. "Boss fight" and "Boss fight_1" are taken, so it
    // becomes "Boss fight_1_2".
    const MacroImportOutcome outcome = m_list.Import(source.wstring());
    ASSERT_EQ(outcome.result, MacroImportResult::Imported);
    const MacroListEntry added = outcome.list.entries[static_cast<size_t>(outcome.list.index)];
    EXPECT_EQ(added.name, L"Boss fight_1_2");
    // The Guid inside the copied text is left as "elsewhere".
    EXPECT_EQ(MacroFile(added.id), "{\r\n\"Events\": [],\r\n\"Guid\": \"elsewhere\"\r\n}")
        << "copied as text: bare line ends become CR LF, nothing else changes";

    const fs::path exported = m_folder.Path() / "out.mac";
    // Export copies the stored file's bytes unchanged.
    EXPECT_EQ(m_list.Export(outcome.list.index, exported.wstring()), MacroExportResult::Exported);
    EXPECT_EQ(ReadBytes(exported), MacroFile(added.id));
}

TEST_F(MacroListTest, ImportRefusesWhatCannotBeAMacro)
{
    WriteList({{"A", "idA"}});
    // "many" holds kMaxMacroEvents + 1 empty event objects and "exactly" holds kMaxMacroEvents, so
    // they sit on either side of the limit.
    std::string many = "{\"Events\": [";
    for (size_t i = 0; i <= kMaxMacroEvents; ++i)
        many += (i ? ",{}" : "{}");
    many += "]}";
    std::string exactly = "{\"Events\": [";
    for (size_t i = 0; i < kMaxMacroEvents; ++i)
        exactly += (i ? ",{}" : "{}");
    exactly += "]}";
    struct Case {
        std::string file;
        std::string content;  // empty: not written
        MacroImportResult result;
    };
    // A missing source and one byte over kMaxDocumentBytes are refused before the events are
    // looked at. A stem that is all spaces or contains a tab gives BadName. Exactly the event
    // limit is accepted.
    const Case cases[] = {
        {"missing.mac", "", MacroImportResult::Missing},
        {"large.mac", std::string(kMaxDocumentBytes + 1, ' '), MacroImportResult::TooLarge},
        {"many.mac", many, MacroImportResult::TooManyEvents},
        {"   .mac", "{}", MacroImportResult::BadName},
        {"tab\there.mac", "{}", MacroImportResult::BadName},
        {"exactly.mac", exactly, MacroImportResult::Imported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path source = m_folder.Path() / "in" / c.file;
        fs::create_directories(source.parent_path());
        // Empty content means the file is never written, which is how missing.mac is left absent.
        if (!c.content.empty())
            WriteBytes(source, c.content);
        EXPECT_EQ(m_list.Import(source.wstring()).result, c.result);
    }
    // The list grows from one entry to two; only exactly.mac was imported.
    EXPECT_EQ(m_list.Read().size(), 2u) << "only the acceptable file was added";
}

TEST_F(MacroListTest, ExportOfAMacroWithoutFileWritesNothing)
{
    WriteList({{"A", "idA"}});
    const fs::path target = m_folder.Path() / "out.mac";
    // Entry A has no macro file, so the result is Missing; index 3 has no entry, so it is NoMacro.
    // Neither case creates the target.
    EXPECT_EQ(m_list.Export(0, target.wstring()), MacroExportResult::Missing);
    EXPECT_EQ(m_list.Export(3, target.wstring()), MacroExportResult::NoMacro);
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace dw
