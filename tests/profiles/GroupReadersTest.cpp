// Group readers and writers on documents of the wrong shape: nothing throws, nothing crashes,
// and a damaged member reads as missing so that its field keeps its default.

#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"
#include "profiles/JsonDocument.h"
#include "profiles/KeyListGroup.h"

#include "keyboard/LogicalKeys.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

using json::GroupRead;

// Reads every group of every family out of `settings`, then writes every group back into it.
void ExerciseEveryGroup(const Json::Value& settings)
{
    // The same document is used as both primary and secondary settings, so the secondary key list
    // reader sees the same damage.
    CKeyboardProfiledata keyboard{KeyboardDefaultAssignments()};
    keyboard.DeviceSettings() = settings;
    keyboard.SecondarySettings() = settings;
    // Results of most getters are discarded; the point is that reading damaged data neither throws
    // nor crashes.
    keyboard.GetLightingRecord();
    keyboard.GetLightList();
    keyboard.GetSystemStages();
    keyboard.GetAudioLightRecord();
    const std::vector<KeyEntry> keys = keyboard.GetKeyList();
    keyboard.GetSecondaryKeyList();
    const int group = keyboard.GetCustomLightGroupIndex();
    const std::vector<CustomKeyColor> colors = keyboard.GetCustomLightGroup(group);
    // An empty key list read from a damaged document is replaced by the default list before it is
    // written back.
    keyboard.SetKeyList(keys.empty() ? MakeDefaultKeyList() : keys);
    keyboard.SetSecondaryKeyList(MakeDefaultKeyList());
    // The group index is passed back exactly as read, even if it is out of range;
    // SetCustomLightGroup reports a bad index by returning false.
    keyboard.SetCustomLightGroup(group, colors);
    keyboard.SetCustomLightGroupIndex(group);
    keyboard.SetSystemStages(keyboard.GetSystemStages());
    keyboard.SetAudioLightRecord(keyboard.GetAudioLightRecord());
    keyboard.SetLightingRecord(keyboard.GetLightingRecord());
    keyboard.SetLightList(keyboard.GetLightList());

    CMouseProfiledata mouse;
    mouse.DeviceSettings() = settings;
    mouse.GetKeyList();
    mouse.GetCorrectInfo();
    mouse.SetDpiStages(mouse.GetDpiStages());
    mouse.SetCurrentDpiStage(mouse.GetCurrentDpiStage());
    mouse.SetPointerSettings(mouse.GetPointerSettings());

    CHs6533Profiledata headset;
    headset.DeviceSettings() = settings;
    // record.EqType may hold any value from the document, so preset reads and writes are driven
    // with arbitrary types.
    const HeadsetRecord record = headset.GetHeadsetRecord();
    headset.GetPresetGains(record.EqType);
    // Type 0 reads preset 1's gains, as PresetGainsFollowTheEqualiserType shows.
    headset.SetPresetGains(record.EqType, headset.GetPresetGains(0));
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.SetCustomEqGains(headset.GetCustomEqGains());
    headset.SetHeadsetRecord(record);
}

TEST(GroupReaders, MalformedDocumentsNeitherThrowNorCrash)
{
    // The fixtures cover top-level non-objects, nested arrays, groups of the wrong type, numbers
    // beyond int and 64-bit range, and keys containing NUL characters.
    const char* documents[] = {
        "null",
        "17",
        "\"text\"",
        "[]",
        "[[[[[[[[[[]]]]]]]]]]",
        "{}",
        R"({"Device": 5})",
        R"({"Device": [5]})",
        R"({"Device": [[]]})",
        R"({"LightInfo": "bright", "LightList": {"a": 1}, "KeyList": {"0": 1}})",
        R"({"LightInfo": {"SelectItem": "1", "Light": [4], "Speed": {}, "Fx": null, "MultiColor": "yes",
            "Red": 1e300, "Green": -1e300, "Blue": 9223372036854775807, "ZZCCLedMode": 18446744073709551615}})",
        R"({"LightList": [null, 1, "x", [], {"Time": -1, "Cyle": 4294967296, "red": 3.5}]})",
        R"({"KeyList": [1, "x", null, [], {"Assignment": 1099511627776}, {"Assignment": -1, "DefaultAssignment": 16777216}]})",
        R"({"SystemStages": "fast", "AudioLightInfo": [], "CustomLightMode": 3, "CustomLightModeGroupIndex": 1e9})",
        R"({"CustomLightMode": {"LightColorInfo": [null, "x", [1, 2, {"Red": "r"}]]}, "CustomLightModeGroupIndex": 2})",
        R"({"CustomLightModeGroupIndex": -3})",
        R"({"DPIStages": [], "ReportStages": "1000Hz", "CorrectInfo": {"CorrectName": 1}})",
        R"({"DPIStages": {"StageActive": "2", "StageDPIs": {"0": {}}}})",
        R"({"DPIStages": {"StageActive": 2147483648, "StageDPIs": [null, 1, {"StageDPIX": 70000}]}})",
        R"({"SystemStages": {"MouseSpeed": []}, "ReportStages": {"StageActive": "x"}, "CorrectInfo": [1, {"CorrectName": [1]}]})",
        R"({"SystemSetStages": [], "EQHzValueInfo": "flat", "CustomEQNameInfo": [1, {"Name": 2}], "CustomEQHzValueInfo": [[{"value": "x"}], 4]})",
        R"({"SystemSetStages": {"EqType": 13}, "EQHzValueInfo": [1, 2, [null, {"value": 1e40}]]})",
        R"({"SystemSetStages": {"EqType": 14}, "EQHzValueInfo": [[], [{"value": 1}, {"value": "2"}]]})",
        R"({"SystemSetStages": {"EqType": -2147483648}})",
        R"({"\u0000": 1, "LightInfo": {"\u0000Red": 1}})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const Json::Value document = ParseJsonText(text);
        // Guards the fixtures themselves: only the literal "null" may parse to a null value.
        ASSERT_FALSE(document.isNull() && std::string_view(text) != "null")
            << "fixture is not JSON";
        EXPECT_NO_THROW(ExerciseEveryGroup(document));
        // Exercises the first element of "Device" as well. When "Device" is missing or not an
        // array, Member and Element must still hand back a value that the readers accept.
        EXPECT_NO_THROW(ExerciseEveryGroup(json::Element(json::Member(document, "Device"), 0)));
        EXPECT_NO_THROW(StyledJsonText(document));
    }
}

TEST(GroupReaders, DamagedMembersKeepTheirDefaults)
{
    // Each reader takes the members it can use and skips the rest: the string "3", the array [1],
    // the out-of-range 1e300 and the string "13" are all rejected. Light 2, the boolean
    // MultiColor, the key lists and MicInValue 37 are read. A group with some rejected members
    // reads as Partial.
    const Json::Value settings = ParseJsonText(R"({
        "LightInfo": {"SelectItem": "3", "Light": 2, "Speed": [1], "Red": 1e300, "MultiColor": false},
        "KeyList": [{"Assignment": 16777216, "DefaultAssignment": 2097193}, {"Assignment": 1.5}],
        "SystemSetStages": {"EqType": "13", "MicInValue": 37}
    })");
    LightingRecord record;
    EXPECT_EQ(ReadLightingRecord(settings, record), GroupRead::Partial);
    LightingRecord expected;
    expected.Light = 2;
    expected.MultiColor = 0;
    EXPECT_EQ(record, expected);

    std::vector<KeyEntry> keys;
    EXPECT_EQ(ReadKeyList(settings, KeyboardDefaultAssignments(), keys), GroupRead::Partial);
    // 16777216 is 0x1000000, one above 0xFFFFFF, so it is rejected. The DefaultAssignment 2097193
    // (0x200029) is used instead and splits into the bytes 0x20, 0x00 and 0x29.
    EXPECT_EQ(keys[0].current,
              (Assignment{0x20, 0x00, 0x29}));  // above 0xFFFFFF: not an assignment
    // 1.5 is not an integer, and there is no DefaultAssignment member, so key 1 gets its built-in
    // default.
    EXPECT_EQ(keys[1].current, DefaultAssignmentOf(1));

    HeadsetRecord headset;
    EXPECT_EQ(ReadHeadsetRecord(settings, headset), GroupRead::Partial);
    // The string "13" is not taken as an EqType, which stays 0.
    EXPECT_EQ(headset.EqType, 0);
    EXPECT_EQ(headset.MicInValue, 37);
}

TEST(GroupReaders, DpiStagesAreOverlaidAndNeverShortened)
{
    // Five stages, each set to a recognisable non-default value. Stages the document does not
    // mention must keep this value.
    std::vector<DpiStage> stages(5, DpiStage{1, 0, 10, 10, 1, 2, 3});
    int current = 4;
    const Json::Value settings = ParseJsonText(R"({"DPIStages": {"StageActive": 1, "StageDPIs": [
        {"StageActive": 0, "StageXY": 0, "StageDPIX": 70001, "StageDPIY": 7, "StageColorR": 255, "StageColorG": 0, "StageColorB": 0}
    ]}})");
    EXPECT_EQ(ReadDpiStages(settings, stages, current), GroupRead::Complete);
    ASSERT_EQ(stages.size(), 5u);
    // The values follow the JSON member order StageActive, StageXY, StageDPIX, StageDPIY, then the
    // three colours. The DPI keeps only its low 16 bits: 70001 & 0xFFFF is 4465.
    EXPECT_EQ(stages[0], (DpiStage{0, 0, 70001 & 0xFFFF, 7, 255, 0, 0}));
    // The list holds only one entry, so stage 4 keeps its earlier value.
    EXPECT_EQ(stages[4], (DpiStage{1, 0, 10, 10, 1, 2, 3}));
    // The current stage comes from the group's own StageActive, 1, not from the stage entry's 0.
    EXPECT_EQ(current, 1);

    // A list far longer than any mouse has is read up to the limit.
    Json::Value many = ParseJsonText(R"({"DPIStages": {"StageDPIs": []}})");
    for (int i = 0; i < 1000; ++i)
        many["DPIStages"]["StageDPIs"].append(Json::Value(Json::objectValue));
    // With 1000 entries the read stops at kMaxDpiStages and reports Partial; the vector is sized
    // to that limit.
    EXPECT_EQ(ReadDpiStages(many, stages, current), GroupRead::Partial);
    EXPECT_EQ(stages.size(), kMaxDpiStages);

    // Without the group the list is left alone.
    EXPECT_EQ(ReadDpiStages(Json::Value(), stages, current), GroupRead::Missing);
    EXPECT_EQ(stages.size(), kMaxDpiStages);
}

TEST(GroupReaders, PointerSettingsNeedTheirGroupAndReportRateFollowsIt)
{
    MousePointerSettings pointer;
    pointer.MouseSpeed = 9;
    // "ReportStages" alone is not read: without "SystemStages" everything is 0.
    EXPECT_EQ(
        ReadMousePointerSettings(ParseJsonText(R"({"ReportStages": {"StageActive": 3}})"), pointer),
        GroupRead::Missing);
    // Even when the group is Missing, the output is reset: MouseSpeed was 9 before the call and
    // ends as 0.
    EXPECT_EQ(pointer, MousePointerSettings{});

    Json::Value settings;
    // Six distinct values, so a swap between any two fields would show in the comparison.
    MousePointerSettings written{1, 2, 3, 4, 5, 7};
    WriteMousePointerSettings(settings, written);
    EXPECT_EQ(ReadMousePointerSettings(settings, pointer), GroupRead::Complete);
    EXPECT_EQ(pointer, written);
}

TEST(GroupReaders, PresetGainsFollowTheEqualiserType)
{
    Json::Value settings;
    WritePresetGains(settings, 1, kEqPresetGains[0]);
    WritePresetGains(settings, 5, kEqPresetGains[4]);
    WritePresetGains(settings, 13, kEqPresetGains[1]);  // not a preset: ignored
    // Writing preset 5 grows the list to six entries; the write for type 13 adds none.
    EXPECT_EQ(settings["EQHzValueInfo"].size(), 6u);

    struct Case {
        int eqType;
        GroupRead read;
        EqGains gains;
    };
    // Types 0 and 14 read preset 1. Type 13 uses the custom curve, and preset 3 was never written;
    // both read as Missing.
    const Case cases[] = {
        {1, GroupRead::Complete, kEqPresetGains[0]},  {5, GroupRead::Complete, kEqPresetGains[4]},
        {0, GroupRead::Complete, kEqPresetGains[0]},   // reads preset 1
        {14, GroupRead::Complete, kEqPresetGains[0]},  // reads preset 1
        {13, GroupRead::Missing, EqGains{}},           // the custom curve is used instead
        {3, GroupRead::Missing, EqGains{}},            // never stored
    };
    for (const Case& c : cases) {
        EqGains gains{};
        // Starting from 99 shows that on Missing the reader zeroes the gains rather than leaving
        // them as they were.
        gains.fill(99);
        EXPECT_EQ(ReadPresetGains(settings, c.eqType, gains), c.read) << c.eqType;
        EXPECT_EQ(gains, c.gains) << c.eqType;
    }
}

TEST(GroupReaders, CustomLightGroupsAreCreatedZeroFilledAndBounded)
{
    CKeyboardProfiledata profile{KeyboardDefaultAssignments()};
    std::vector<CustomKeyColor> colors(logicalkey::kCount);
    colors[5] = {1, 2, 3, 255, true};
    ASSERT_TRUE(profile.SetCustomLightGroup(2, colors));
    EXPECT_EQ(profile.GetCustomLightGroup(2), colors);
    // Setting group 2 creates groups 0 and 1 as well. They are zero-filled and have one entry per
    // logical key.
    EXPECT_EQ(profile.GetCustomLightGroup(0), std::vector<CustomKeyColor>(logicalkey::kCount));
    EXPECT_EQ(profile.DeviceSettings()["CustomLightMode"]["LightColorInfo"][0].size(),
              logicalkey::kCount);
    // Indices kMaxCustomLightGroups and -1 are refused, and the list keeps the three groups it
    // already had.
    EXPECT_FALSE(profile.SetCustomLightGroup(kMaxCustomLightGroups, colors));
    EXPECT_FALSE(profile.SetCustomLightGroup(-1, colors));
    EXPECT_EQ(profile.DeviceSettings()["CustomLightMode"]["LightColorInfo"].size(), 3u);
}

TEST(GroupReaders, EveryRecordRoundTripsThroughADocument)
{
    dw::test::TempFolder folder;
    // One path is rewritten in turn for each family, and each reread loads that family's own
    // document.
    const std::wstring path = folder.File("profile.Json");

    CKeyboardProfiledata keyboard{KeyboardDefaultAssignments()};
    LightingRecord light{7, 3, 1, 1, 0, 10, 20, 30, {}, 4, 5, 6};
    keyboard.SetLightingRecord(light);
    // 4000000000 is above the signed 32-bit maximum, so it checks that an unsigned field survives
    // the round trip.
    LightStep step{1, 2, 3, 1, 0, 4, 5, 6, 4000000000u, 9, true};
    keyboard.SetLightList({step, LightStep{}});
    keyboard.SetAudioLightRecord({6, 1, 2, 3, 4, 5, 6, 1, 1});
    keyboard.SetSystemStages({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(keyboard.WriteDeviceSettings(keyboard.DeviceSettings(), path));

    CKeyboardProfiledata reread{KeyboardDefaultAssignments()};
    reread.LoadDeviceSettings(path);
    EXPECT_EQ(reread.GetLightingRecord(), light);
    EXPECT_EQ(reread.GetLightList(), (std::vector<LightStep>{step, LightStep{}}));
    EXPECT_EQ(reread.GetAudioLightRecord(), (AudioLightInfo{6, 1, 2, 3, 4, 5, 6, 1, 1}));
    EXPECT_EQ(reread.GetSystemStages(), (KeyboardSystemStages{1, 2, 3, 4, 5, 6}));

    CHs6533Profiledata headset;
    // Non-ASCII names must come back unchanged after being stored as UTF-8 and read again.
    const std::vector<std::wstring> names{L"Caf\u00E9", L"\u65E5\u672C\u8A9E", L"Night"};
    headset.SetCustomEqNames(names);
    headset.SetCustomEqGains({kEqPresetGains[2], kEqPresetGains[9], kEqPresetGains[11]});
    headset.SetHeadsetRecord({1, 3, 13, 2, 1, 37, 0, 50});
    ASSERT_TRUE(headset.WriteDeviceSettings(headset.DeviceSettings(), path));
    CHs6533Profiledata headsetReread;
    headsetReread.LoadDeviceSettings(path);
    EXPECT_EQ(headsetReread.GetCustomEqNames(), names);
    EXPECT_EQ(headsetReread.GetCustomEqGains(),
              (std::vector<EqGains>{kEqPresetGains[2], kEqPresetGains[9], kEqPresetGains[11]}));
    EXPECT_EQ(headsetReread.GetHeadsetRecord(), (HeadsetRecord{1, 3, 13, 2, 1, 37, 0, 50}));

    CMouseProfiledata mouse;
    // The second stage has different X and Y values, and stages are written in their given order,
    // so swapped fields or a reordering would show.
    const std::vector<DpiStage> stages{{1, 0, 3, 3, 255, 0, 0}, {0, 1, 700, 800, 0, 0, 255}};
    mouse.SetDpiStages(stages);
    mouse.SetCurrentDpiStage(1);
    mouse.SetPointerSettings({5, 4, 1, 0, 2, 3});
    ASSERT_TRUE(mouse.WriteDeviceSettings(mouse.DeviceSettings(), path));
    CMouseProfiledata mouseReread;
    mouseReread.LoadDeviceSettings(path);
    EXPECT_EQ(mouseReread.GetDpiStages(), stages);
    EXPECT_EQ(mouseReread.GetCurrentDpiStage(), 1);
    EXPECT_EQ(mouseReread.GetPointerSettings(), (MousePointerSettings{5, 4, 1, 0, 2, 3}));
}

}  // namespace
}  // namespace dw
