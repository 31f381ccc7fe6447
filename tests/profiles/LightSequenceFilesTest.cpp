// The saved light sequences: the list in "zoram_light.config" and the ".light" files, with the
// Guids that may not become file names refused.

#include "profiles/LightSequenceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "profiles/LightingGroups.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

// Checks SavedSequencesFromConfig, which takes one inner array of the config's "LightInfo" array,
// chosen by its second argument, and keeps each entry whose Guid can serve as a file name. It also
// checks WriteSequenceFile, ReadSequenceFile and SequenceFilePath, which store a list of steps in
// a ".light" file named from a Guid inside a given folder. Each test builds its own data, and the
// file tests work in their own temporary folder.
TEST(LightSequenceFiles, ConfigEntriesWithAnUnsafeGuidAreLeftOut)
{
    const Json::Value config = ParseJsonText(R"({"LightInfo": [
        [ {"LightName": "Calm", "Guid": "2024_01_02_03_04_05_006"},
          {"LightName": "Up", "Guid": "../ProfileList"},
          {"LightName": "Abs", "Guid": "/etc/passwd"},
          {"LightName": "Sep", "Guid": "a\\b"},
          {"LightName": "Dots", "Guid": ".."},
          {"LightName": "Empty", "Guid": ""},
          {"LightName": "Number", "Guid": 7},
          "not an object",
          {"Guid": "nameless"} ],
        [ {"LightName": "Other model", "Guid": "other"} ] ]})");
    // Of the nine entries only two are kept. A Guid holding "..", a leading slash or a backslash,
    // an empty Guid, a number in place of a string, and an element that is not an object each drop
    // their entry. A missing LightName only leaves the name empty.
    const std::vector<SavedLightSequence> sequences = SavedSequencesFromConfig(config, 0);
    EXPECT_EQ(sequences, (std::vector<SavedLightSequence>{{"Calm", "2024_01_02_03_04_05_006"},
                                                          {"", "nameless"}}));
    EXPECT_EQ(SavedSequencesFromConfig(config, 1).size(), 1u);
    EXPECT_TRUE(SavedSequencesFromConfig(config, 2).empty());
    EXPECT_TRUE(SavedSequencesFromConfig(Json::Value(), 0).empty());
}

TEST(LightSequenceFiles, TheListIsBounded)
{
    Json::Value config(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < 1000; ++i) {
        Json::Value entry(Json::objectValue);
        entry["Guid"] = "g" + std::to_string(i);
        list.append(entry);
    }
    config["LightInfo"].append(list);
    // Each entry has only a Guid, which is enough for it to be kept, so the 1000 acceptable
    // entries are cut at kMaxSavedSequences rather than refused.
    EXPECT_EQ(SavedSequencesFromConfig(config, 0).size(), lightsequence::kMaxSavedSequences);
}

TEST(LightSequenceFiles, StepsRoundTripWithTheirValidFlagAndRefusedGuidsTouchNoFile)
{
    test::TempFolder folder;
    const std::wstring dir = platform::Utf8ToWide(folder.Path().string() + "/");
    LightStep step;
    step.LEDREGMode = 2;
    step.LEDBrightness = 3;
    step.LEDSpeed = 1;
    step.LEDDirection = 1;
    step.red = 9;
    step.Time = 1500;
    step.Cyle = 2;
    step.valid = true;
    ASSERT_TRUE(WriteSequenceFile(dir, "seq", {step, LightStep{}}));
    EXPECT_EQ(ReadSequenceFile(dir, "seq"), (std::vector<LightStep>{step, LightStep{}}));
    // A Guid that is allowed but names no file reads as an empty list, while a refused Guid below
    // reads as nullopt.
    EXPECT_EQ(ReadSequenceFile(dir, "missing"), std::vector<LightStep>{});

    // "../outside" would land one level above the temporary folder, so the write is refused and no
    // file appears there.
    EXPECT_FALSE(WriteSequenceFile(dir, "../outside", {step}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "outside.light"));
    EXPECT_EQ(ReadSequenceFile(dir, "../seq"), std::nullopt);
    EXPECT_EQ(SequenceFilePath(dir, "a/b"), L"");
}

TEST(LightSequenceFiles, ALongSequenceIsCut)
{
    test::TempFolder folder;
    const std::wstring dir = platform::Utf8ToWide(folder.Path().string() + "/");
    std::vector<LightStep> many(1000);
    for (LightStep& s : many) {
        s.valid = true;
        s.Time = 5;
    }
    ASSERT_TRUE(WriteSequenceFile(dir, "long", many));
    // The write of 1000 steps still succeeds, yet reading back gives only kMaxLightSteps.
    EXPECT_EQ(ReadSequenceFile(dir, "long")->size(), kMaxLightSteps);
}

}  // namespace
}  // namespace dw
