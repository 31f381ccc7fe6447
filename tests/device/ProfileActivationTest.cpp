// What a device does with the profile the list chose: the order of the loads and writes of a
// switch, what the macro result decides, and restoring the factory settings into the profile's
// document.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "device/ProfileActivation.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

// A device that records the operations a switch calls, and answers the macro write with
// `macroResult`.
class RecordingDevice : public CKestovarUSBDevice {
public:
    // The cases below show how WriteMacros' result is used: zero and negative results still let
    // the key map be written, and positive ones stop it.
    int macroResult = 0;
    std::wstring profileFile;
    std::vector<std::string> calls;

    // Each override records its call name; load, settings and the key map answer 1, so
    // written.settings comes out as 1.
    int LoadWorkingProfile() override { return Note("load", 1); }
    void RefreshKeyLabels() override { Note("labels", 0); }
    void RefreshPage() override { Note("page", 0); }
    int ApplyLightingEffect() override { return Note("lighting", 0); }
    // Every argument goes into the recorded name, so "settings 0 0 1 1920x1080" checks profile 0,
    // first byte 0, flag 1 and the size passed to ActivateCurrentProfile.
    int ApplySettings(int profile, uint8_t firstByte, int flag, int width, int height) override
    {
        return Note("settings " + std::to_string(profile) + " " + std::to_string(firstByte) + " " +
                        std::to_string(flag) + " " + std::to_string(width) + "x" +
                        std::to_string(height),
                    1);
    }
    std::vector<int> CollectUsedMacros() override
    {
        Note("collect", 0);
        // Two macro indices, so the write is recorded as "macros 2".
        return {2, 0};
    }
    int WriteMacros(const std::vector<int>& macros) override
    {
        return Note("macros " + std::to_string(macros.size()), macroResult);
    }
    int WriteAssignments(int profile) override
    {
        return Note("keymap " + std::to_string(profile), 1);
    }
    std::wstring GetProfileFilePath() const override { return profileFile; }

private:
    int Note(const std::string& call, int result)
    {
        calls.push_back(call);
        return result;
    }
};

TEST(ProfileActivation, ASwitchLoadsWritesSettingsMacrosAndTheKeyMapUnlessTheMacrosDoNotFit)
{
    struct Case {
        int macroResult;
        bool keyMapWritten;
    };
    const Case cases[] = {{0, true}, {-1, true}, {-102, true}, {1, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macroResult);
        RecordingDevice device;
        device.macroResult = c.macroResult;
        std::vector<int> reported;
        // The callback receives the macro result once and records "message", so that its place is
        // checked: after the macro write and before the key map.
        const ProfileActivation written =
            ActivateCurrentProfile(device, 1920, 1080, [&](int result) {
                reported.push_back(result);
                device.calls.push_back("message");
            });
        std::vector<std::string> expected = {
            "load", "labels", "page", "settings 0 0 1 1920x1080", "collect", "macros 2", "message"};
        if (c.keyMapWritten)
            expected.push_back("keymap 0");
        EXPECT_EQ(device.calls, expected);
        EXPECT_EQ(reported, std::vector<int>{c.macroResult});
        EXPECT_EQ(written.settings, 1);
        EXPECT_EQ(written.macros, c.macroResult);
        EXPECT_EQ(written.keyMapWritten, c.keyMapWritten);
    }
    // A result of 5 gives an excess of 4, one less than the result; 1 and negative results give 0.
    EXPECT_EQ(MacroExcess(5), 4);
    EXPECT_EQ(MacroExcess(1), 0);
    EXPECT_EQ(MacroExcess(-1), 0);
}

TEST(ProfileActivation, RestoringDefaultsPutsTheFactorySettingsIntoTheProfileKeepingTheRest)
{
    const test::TempFolder root("activation");
    RecordingDevice device;
    device.SetFamilyName(L"keyboard");
    device.SetProfileFolders(
        CProfileFolders(root.Folder(), platform::Utf8ToWide(DW_RESOURCES_DIR)));
    // The file name matches the profileUUID written into the document below.
    device.profileFile = device.GetUserFamilyFolder() + L"2025_01_07_09_05_03_042.Json";
    Json::Value profile;
    profile["profilename"] = "Mine";
    profile["profileUUID"] = "2025_01_07_09_05_03_042";
    profile["Extra"] = 7;
    // The restore replaces this Device[0] entry as a whole with Device[0] from the factory file.
    profile["Device"][0]["LightInfo"]["Light"] = 0;
    ASSERT_TRUE(WriteJsonDocument(device.profileFile, profile));

    ProfileActivation written;
    ASSERT_TRUE(RestoreFactorySettings(device, 800, 600, &written));
    const Json::Value factory = ReadJsonDocument(device.GetDefaultProfileFile());
    // Only Device[0] is expected to change; profilename, profileUUID and Extra stay as written.
    Json::Value expected = profile;
    expected["Device"][0] = factory["Device"][0];
    EXPECT_EQ(ReadJsonDocument(device.profileFile), expected);
    // Restoring applies the lighting and writes the key map before the settings, and it neither
    // collects nor writes macros.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"load", "labels", "lighting", "page",
                                                      "keymap 0", "settings 0 0 1 800x600"}));
    EXPECT_TRUE(written.keyMapWritten);

    // Without a profile document to write into, nothing happens.
    RecordingDevice noProfile;
    // profileFile is empty here, so GetProfilePathFile has no document to give;
    // RestoreFactorySettings returns false before making any device call.
    EXPECT_FALSE(RestoreFactorySettings(noProfile, 800, 600));
    EXPECT_TRUE(noProfile.calls.empty());
}

}  // namespace
}  // namespace dw
