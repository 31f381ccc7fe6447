// The recoil pattern documents: a shot written into its six events and read back, the events
// of the other shots untouched, short documents read as zeros.

#include <gtest/gtest.h>

#include "profiles/JsonDocument.h"
#include "profiles/RecoilPatternFiles.h"

namespace dw {
namespace {

// A document of `shots` shots whose every event carries its own number as "Button", so that
// an event written by mistake shows.
Json::Value NumberedDocument(int shots)
{
    Json::Value document(Json::objectValue);
    Json::Value& events = document[recoil::kEventsKey];
    events = Json::Value(Json::arrayValue);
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
    EXPECT_EQ(ShotOf(Json::Value(), 0), RecoilShot{});
    EXPECT_EQ(ShotOf(document, -1), RecoilShot{});
}

TEST(RecoilPatternFiles, WritingPastTheEndLengthensTheEvents)
{
    Json::Value document = NumberedDocument(1);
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
    const auto events = RecoilEventsOf(ParseJsonText(
        "{\"Events\": [7, {\"Action\": \"down\", \"Button\": \"x\", \"Delay\": 4, \"Type\": 5}]}"));
    ASSERT_TRUE(events);
    EXPECT_EQ(*events, (std::vector<RecoilEvent>{{false, 0, 0, 0}, {true, 0, 4, 5}}));
}

TEST(RecoilPatternFiles, FileNamesCarryTheGunNumber)
{
    EXPECT_EQ(RecoilFileName(3), L"ShootData_3.Shoot");
}

}  // namespace
}  // namespace dw
