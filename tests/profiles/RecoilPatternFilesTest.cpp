// The recoil pattern documents: a shot written into its six events and read back, the events
// of the other shots untouched, short documents read as zeros.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "profiles/CRecoilPatternSet.h"
#include "profiles/JsonDocument.h"
#include "profiles/RecoilPatternFiles.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

// A document of `shots` shots whose every event carries its own number as "Button", so that
// an event written by mistake shows.
Json::Value NumberedDocument(int shots)
{
    // An objectValue root keeps the document an object even when shots is 0.
    Json::Value document(Json::objectValue);
    Json::Value& events = document[recoil::kEventsKey];
    events = Json::Value(Json::arrayValue);
    // Six events per shot, so 4 shots give 24 events and shot 2 owns indices 12 to 17.
    for (int i = 0; i < recoil::kEventsPerShot * shots; ++i) {
        Json::Value event(Json::objectValue);
        event[recoil::kActionKey] = "up";
        event[recoil::kButtonKey] = 1000 + i;
        event[recoil::kDelayKey] = 0;
        event[recoil::kTypeKey] = 9;
        events.append(event);
    }
    return document;
}

TEST(RecoilPatternFiles, SavingShotTwoWritesEventsTwelveToSeventeenOnly)
{
    const Json::Value before = NumberedDocument(4);
    Json::Value document = before;
    const RecoilShot shot{12, 34, true, false, 56};
    PutShot(document, 2, shot);

    const Json::Value& events = document[recoil::kEventsKey];
    ASSERT_EQ(events.size(), 24u);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        if (i < 12 || i > 17) {
            EXPECT_EQ(events[i], before[recoil::kEventsKey][i]) << "event " << i;
        }
    }
    const auto events2 = RecoilEventsOf(document);
    ASSERT_TRUE(events2);
    // Traced from shot {12, 34, true, false, 56}: events 12 and 13 carry button 1 with delays 10
    // and 0. Event 14 is a down event holding 12 with delay 5. Event 15 is an up event holding 34
    // with the shot's delay 56. Events 16 and 17 are zero down and up events of types 4 and 5.
    const std::vector<RecoilEvent> expected = {
        {true, 1, 10, 1},   {false, 1, 0, 1}, {true, 12, 5, 4},
        {false, 34, 56, 5}, {true, 0, 0, 4},  {false, 0, 0, 5},
    };
    EXPECT_EQ(std::vector<RecoilEvent>(events2->begin() + 12, events2->begin() + 18), expected);
    EXPECT_EQ(ShotOf(document, 2), shot);
}

TEST(RecoilPatternFiles, DirectionsMapToActions)
{
    Json::Value document;
    // The third field false and the fourth true make event 2 an up and event 3 a down. Each flag
    // selects "down" when set.
    PutShot(document, 0, RecoilShot{1, 2, false, true, 3});
    const Json::Value& events = document[recoil::kEventsKey];
    EXPECT_EQ(events[2][recoil::kActionKey].asString(), "up");    // right
    EXPECT_EQ(events[3][recoil::kActionKey].asString(), "down");  // up
    EXPECT_EQ(ShotOf(document, 0), (RecoilShot{1, 2, false, true, 3}));
}

TEST(RecoilPatternFiles, ShortDocumentsReadAsZeros)
{
    // Shot 1 needs events 8 and 9; a document of 9 events lacks the second.
    Json::Value document = NumberedDocument(1);
    document[recoil::kEventsKey].append(Json::Value(Json::objectValue));
    document[recoil::kEventsKey].append(Json::Value(Json::objectValue));
    document[recoil::kEventsKey].append(Json::Value(Json::objectValue));
    EXPECT_EQ(ShotOf(document, 1), RecoilShot{});
    // A null document and a negative shot number also read as a zero shot.
    EXPECT_EQ(ShotOf(Json::Value(), 0), RecoilShot{});
    EXPECT_EQ(ShotOf(document, -1), RecoilShot{});
}

TEST(RecoilPatternFiles, WritingPastTheEndLengthensTheEvents)
{
    Json::Value document = NumberedDocument(1);
    // Writing shot 3 into a one-shot document lengthens the events to 24, and the events added in
    // between read back as a zero shot 2.
    PutShot(document, 3, RecoilShot{5, 6, false, false, 7});
    EXPECT_EQ(document[recoil::kEventsKey].size(), 24u);
    EXPECT_EQ(ShotOf(document, 3), (RecoilShot{5, 6, false, false, 7}));
    EXPECT_EQ(ShotOf(document, 2), RecoilShot{});
}

TEST(RecoilPatternFiles, OnlyADocumentWithEventsIsAPattern)
{
    EXPECT_FALSE(RecoilEventsOf(ParseJsonText("{}")));
    EXPECT_FALSE(RecoilEventsOf(ParseJsonText("{\"Events\": 3}")));
    EXPECT_FALSE(RecoilEventsOf(ParseJsonText("[1, 2]")));
    // Only an object whose Events value is an array counts. A non-object element reads as all
    // zeros, and a non-numeric Button reads as 0, while numeric Delay and Type are kept.
    const auto events = RecoilEventsOf(ParseJsonText(
        "{\"Events\": [7, {\"Action\": \"down\", \"Button\": \"x\", \"Delay\": 4, \"Type\": 5}]}"));
    ASSERT_TRUE(events);
    EXPECT_EQ(*events, (std::vector<RecoilEvent>{{false, 0, 0, 0}, {true, 0, 4, 5}}));
}

TEST(RecoilPatternFiles, FileNamesCarryTheGunNumber)
{
    EXPECT_EQ(RecoilFileName(3), L"ShootData_3.Shoot");
}

TEST(RecoilPatternFiles, NumbersAreLimitedToWhatThePageAndTheMouseTake)
{
    // Next on shot 29 and previous on shot 0 stay where they are.
    const struct {
        int asked, shot, gun;
    } kSteps[] = {{30, 29, 3}, {-1, 0, 0}, {-2, 0, 0}, {29, 29, 3}, {4, 4, 3}, {2, 2, 2}};
    // ClampShot keeps shots within 0 to 29 and ClampGun keeps guns within 0 to 3, so 30 gives shot
    // 29 and gun 3, and −2 gives 0 for both.
    for (const auto& step : kSteps) {
        EXPECT_EQ(ClampShot(step.asked), step.shot) << step.asked;
        EXPECT_EQ(ClampGun(step.asked), step.gun) << step.asked;
    }
    // The first two values are clamped into 0 to 255 and the last into 0 to 65535, leaving the
    // flags untouched. Values already at the limits pass unchanged.
    EXPECT_EQ(ClampedShot({300, -4, true, true, 70000}), (RecoilShot{255, 0, true, true, 65535}));
    EXPECT_EQ(ClampedShot({255, 0, false, false, 65535}),
              (RecoilShot{255, 0, false, false, 65535}));

    // ShotNumberOfText skips leading spaces, takes an optional sign and digits, and stops at the
    // first other character. It gives 0 when no digits follow and saturates at INT_MAX or INT_MIN
    // on overflow.
    const struct {
        const char* text;
        int value;
    } kTexts[] = {{"", 0},
                  {"abc", 0},
                  {"12", 12},
                  {" 7", 7},
                  {"12px", 12},
                  {"-5", -5},
                  {"+3", 3},
                  {"99999999999", INT_MAX},
                  {"-", 0},
                  {"0042", 42},
                  {"-99999999999", INT_MIN}};
    for (const auto& row : kTexts)
        EXPECT_EQ(ShotNumberOfText(row.text), row.value) << '"' << row.text << '"';
}

TEST(RecoilPatternFiles, DelaysWrittenAsTextAreRead)
{
    // Button and Delay given as text are parsed as numbers. Shot 0 takes its delay from event 3
    // ("120"), so event 2's delay "5" does not appear in the result.
    const Json::Value document = ParseJsonText(R"({"Events": [{}, {}, {"Action": "down",
        "Button": 3, "Delay": "5", "Type": 4}, {"Action": "up", "Button": "9", "Delay": "120",
        "Type": 5}]})");
    EXPECT_EQ(ShotOf(document, 0), (RecoilShot{3, 9, true, false, 120}));
}

// A data folder and a default-data folder with factory patterns for guns 0 and 1 only.
class RecoilPatternSet : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.Path() / "data");
        std::filesystem::create_directories(folder.Path() / "default");
        for (int gun = 0; gun < 2; ++gun) {
            Json::Value pattern = NumberedDocument(30);
            // Shot 0's first value is gun + 1, so the factory files of guns 0 and 1 differ.
            PutShot(pattern, 0, RecoilShot{gun + 1, 2, false, false, 80});
            ASSERT_TRUE(WriteJsonDocument(set.DefaultFile(gun), pattern));
        }
    }
    test::TempFolder folder{"recoil-set"};
    // Both folders are passed with trailing slashes, matching how the set forms file paths from
    // them.
    CRecoilPatternSet set{(folder.Path() / "data/").wstring(),
                          (folder.Path() / "default/").wstring()};
};

TEST_F(RecoilPatternSet, UnreadableGunsGetTheirFactoryPatternAndOthersKeepTheirFile)
{
    Json::Value own;
    PutShot(own, 0, RecoilShot{9, 9, true, true, 9});
    ASSERT_TRUE(WriteJsonDocument(set.GunFile(1), own));
    test::WriteBytes(set.GunFile(2), "not a pattern");

    EXPECT_EQ(set.CopyInMissingDefaults(), 1);  // gun 0; guns 2 and 3 have no factory pattern
    // The missing gun 0 file is copied byte for byte from its factory pattern.
    EXPECT_EQ(ReadFileText(set.GunFile(0)), ReadFileText(set.DefaultFile(0)));
    EXPECT_EQ(set.LoadShot(1, 0), (RecoilShot{9, 9, true, true, 9}));
    EXPECT_EQ(ReadFileText(set.GunFile(2)), "not a pattern");
    EXPECT_FALSE(std::filesystem::exists(set.GunFile(3)));
    // A gun without a file shows zeros.
    EXPECT_EQ(set.LoadShot(3, 5), RecoilShot{});
}

TEST_F(RecoilPatternSet, SavingAShotKeepsTheRestOfTheFileAndClampsTheValues)
{
    // Resetting first gives gun 1 the full factory pattern, so the save below must keep 29 other
    // shots intact.
    ASSERT_EQ(set.ResetGun(1), RecoilFileResult::Ok);
    const Json::Value before = ReadJsonDocument(set.GunFile(1));
    // The out-of-range values are clamped on save: 400 becomes 255 and 100000 becomes 65535.
    ASSERT_EQ(set.SaveShot(1, 2, RecoilShot{400, 3, true, true, 100000}), RecoilFileResult::Ok);

    const Json::Value after = ReadJsonDocument(set.GunFile(1));
    ASSERT_EQ(after[recoil::kEventsKey].size(), before[recoil::kEventsKey].size());
    for (Json::ArrayIndex i = 0; i < after[recoil::kEventsKey].size(); ++i) {
        if (i < 12 || i > 17) {
            EXPECT_EQ(after[recoil::kEventsKey][i], before[recoil::kEventsKey][i]) << i;
        }
    }
    EXPECT_EQ(set.LoadShot(1, 2), (RecoilShot{255, 3, true, true, 65535}));

    // A gun without a file gets one holding the shot.
    ASSERT_EQ(set.SaveShot(3, 1, RecoilShot{1, 2, false, true, 3}), RecoilFileResult::Ok);
    EXPECT_EQ(set.LoadShot(3, 1), (RecoilShot{1, 2, false, true, 3}));
    // No shot chosen, or a file that is not JSON: nothing is written.
    EXPECT_EQ(set.SaveShot(1, -1, RecoilShot{}), RecoilFileResult::NoShot);
    test::WriteBytes(set.GunFile(2), "{broken");
    // A target file that does not parse is refused rather than replaced, so its bytes survive.
    EXPECT_EQ(set.SaveShot(2, 0, RecoilShot{1, 1, false, false, 1}),
              RecoilFileResult::TargetUnreadable);
    EXPECT_EQ(ReadFileText(set.GunFile(2)), "{broken");
}

TEST_F(RecoilPatternSet, CopiesAreByteForByteAndNeverLeaveAGunEmpty)
{
    ASSERT_EQ(set.ResetGun(0), RecoilFileResult::Ok);
    const std::string gun0 = ReadFileText(set.GunFile(0));

    // The trailing spaces show that a successful import copies the source bytes rather than
    // re-serializing them.
    const std::string pattern = "{ \"Events\": [] }  ";
    test::WriteBytes(folder.File("mine.shoot"), pattern);
    test::WriteBytes(folder.File("no-events.shoot"), "{\"Other\": []}");
    test::WriteBytes(folder.File("text.shoot"), "hello");
    // The file is valid JSON followed by kMaxImportBytes spaces, so it exceeds the limit by the
    // prefix length. TooLarge therefore comes from the size, not from parsing.
    test::WriteBytes(folder.File("huge.shoot"),
                     "{\"Events\": []}" + std::string(CRecoilPatternSet::kMaxImportBytes, ' '));
    const struct {
        const char* file;
        RecoilFileResult result;
    } kImports[] = {
        {"no-events.shoot", RecoilFileResult::NotAPattern},
        {"text.shoot", RecoilFileResult::NotAPattern},
        {"huge.shoot", RecoilFileResult::TooLarge},
        {"missing.shoot", RecoilFileResult::SourceUnreadable},
    };
    for (const auto& row : kImports) {
        EXPECT_EQ(set.ImportGun(0, folder.File(row.file)), row.result) << row.file;
        // Each refused import must leave gun 0's file exactly as ResetGun wrote it.
        EXPECT_EQ(ReadFileText(set.GunFile(0)), gun0) << row.file;
    }
    ASSERT_EQ(set.ImportGun(0, folder.File("mine.shoot")), RecoilFileResult::Ok);
    EXPECT_EQ(ReadFileText(set.GunFile(0)), pattern);

    ASSERT_EQ(set.ExportGun(0, folder.File("out.shoot")), RecoilFileResult::Ok);
    EXPECT_EQ(ReadFileText(folder.File("out.shoot")), pattern);
    // Gun 3 has no file and no factory pattern: reset keeps nothing, export writes nothing.
    EXPECT_EQ(set.ResetGun(3), RecoilFileResult::SourceUnreadable);
    EXPECT_EQ(set.ExportGun(3, folder.File("none.shoot")), RecoilFileResult::SourceUnreadable);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.shoot")));
    // Reset without a factory pattern keeps the gun's own file.
    ASSERT_EQ(set.ImportGun(2, folder.File("mine.shoot")), RecoilFileResult::Ok);
    EXPECT_EQ(set.ResetGun(2), RecoilFileResult::SourceUnreadable);
    EXPECT_EQ(ReadFileText(set.GunFile(2)), pattern);
}

// The factory patterns the program ships: 30 shots of six events each in the form the page
// writes, so that a shot read and saved again leaves the file as it was.
TEST(RecoilFactoryPatterns, EveryGunHasThirtyShotsInThePageForm)
{
    for (int gun = 0; gun < recoil::kGunCount; ++gun) {
        const std::wstring path =
            std::filesystem::path(DW_RESOURCES_DIR "/DefaultData/").wstring() + RecoilFileName(gun);
        const Json::Value document = ReadJsonDocument(path);
        // Each shipped file must hold exactly kShotCount × kEventsPerShot events.
        ASSERT_EQ(document[recoil::kEventsKey].size(),
                  static_cast<Json::ArrayIndex>(recoil::kShotCount * recoil::kEventsPerShot))
            << gun;
        // Rewriting a copy shot by shot and comparing it with the original catches any field that
        // PutShot writes differently from the shipped form.
        Json::Value rewritten = document;
        for (int shot = 0; shot < recoil::kShotCount; ++shot) {
            const RecoilShot values = ShotOf(document, shot);
            EXPECT_EQ(ClampedShot(values), values) << gun << "/" << shot;
            // Every shipped shot must have a positive delay, besides lying within the clamp
            // ranges.
            EXPECT_GT(values.delay, 0) << gun << "/" << shot;
            PutShot(rewritten, shot, values);
        }
        EXPECT_EQ(rewritten, document) << gun;
    }
}

}  // namespace
}  // namespace dw
