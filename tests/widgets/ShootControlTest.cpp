// The recoil editor built from the skin's layout over a temporary data folder and a default-data
// folder holding the program's factory patterns: start-up, choosing guns and shots, saving a
// shot from the fields, the direction checks, reset and import.

#include <gtest/gtest.h>

#include <filesystem>

#include "ShootControlLayout.h"
#include "UITestHarness.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"
#include "ui/core/COptionUI.h"
#include "widgets/CShootControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using namespace shootname;

// Each test gets a fresh window built from the skin's recoil layout, a new temporary folder whose
// data subfolder starts empty, and a control that has already been initialised, so the factory
// files are copied in before any test body runs.
class ShootControl : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(test::ShootControlLayout());
        // The control found by name is asked for its CShootControlUI interface; a null result
        // stops SetUp at the assertion below, so the test body never runs.
        control = static_cast<CShootControlUI*>(
            window.Find(kControl)->GetInterface(CShootControlUI::kClassName));
        ASSERT_NE(control, nullptr);
        // The data folder must exist before Initialise, which writes each gun's file into it.
        fs::create_directories(folder.Path() / "data");
        control->Initialise(Data(), Factory());
    }
    // The trailing slash matters, because GunFile appends the file name straight onto this string.
    std::wstring Data() const { return (folder.Path() / "data/").wstring(); }
    static std::wstring Factory() { return fs::path(DW_RESOURCES_DIR "/DefaultData/").wstring(); }
    // Path of a gun's pattern file in the data folder: gun 2 gives Data() followed by
    // RecoilFileName(2).
    std::wstring GunFile(int gun) const { return Data() + RecoilFileName(gun); }
    ui::COptionUI* Option(const std::wstring& name)
    {
        return static_cast<ui::COptionUI*>(window.Find(name)->GetInterface(L"Option"));
    }
    std::wstring Text(const wchar_t* name) { return window.Find(name)->GetText(); }
    void Type(const wchar_t* name, const std::wstring& text) { window.Find(name)->SetText(text); }

    test::TempFolder folder{"shoot-control"};
    ui::test::UITestWindow window{1000, 400};
    CShootControlUI* control = nullptr;
};

TEST_F(ShootControl, StartsOnGunZeroWithoutAShotAndTheFactoryPatternsCopiedIn)
{
    EXPECT_TRUE(control->GetMissingChildren().empty());
    EXPECT_EQ(control->GetCurrentGun(), 0);
    EXPECT_EQ(control->GetCurrentShot(), -1);
    EXPECT_TRUE(Option(L"shoot_gun_op_0")->IsSelected());
    EXPECT_FALSE(window.Find(kEditLayout)->IsEnabled());
    EXPECT_EQ(Text(kShotIndex), L"");
    // Every gun's file starts as a byte-for-byte copy of its factory file.
    for (int gun = 0; gun < recoil::kGunCount; ++gun)
        EXPECT_EQ(ReadFileText(GunFile(gun)), ReadFileText(Factory() + RecoilFileName(gun)));

    // A second start keeps a gun's own file and replaces only one that cannot be read.
    Json::Value own;
    PutShot(own, 0, RecoilShot{7, 7, true, true, 7});
    ASSERT_TRUE(WriteJsonDocument(GunFile(1), own));
    // An empty file stands for one that cannot be read as a pattern.
    test::WriteBytes(fs::path(GunFile(2)), "");
    control->Initialise(Data(), Factory());
    EXPECT_EQ(ReadJsonDocument(GunFile(1)), own);
    EXPECT_EQ(ReadFileText(GunFile(2)), ReadFileText(Factory() + RecoilFileName(2)));
}

TEST_F(ShootControl, ChoosingShotsStaysWithinTheThirty)
{
    // Each row gives the shot selected first (-1 means a freshly initialised control with no
    // shot), the step taken from it, and the shot expected after. Rows 29+1 and 0-1 show that the
    // choice stops at both ends instead of wrapping, and from -1 either step lands on shot 0.
    const struct {
        int from, step, to;
    } kSteps[] = {{29, +1, 29}, {0, -1, 0}, {-1, +1, 0}, {-1, -1, 0}, {4, +1, 5}, {4, -1, 3}};
    for (const auto& row : kSteps) {
        if (row.from >= 0)
            control->SelectShot(row.from);
        else
            control->Initialise(Data(), Factory());
        control->SelectShot(control->GetCurrentShot() + row.step);
        EXPECT_EQ(control->GetCurrentShot(), row.to) << row.from << " " << row.step;
        // The index field counts from one, so shot 4 shows "5".
        EXPECT_EQ(Text(kShotIndex), std::to_wstring(row.to + 1));
        for (int n = 0; n < recoil::kShotCount; ++n)
            EXPECT_EQ(Option(kShotPrefix + std::to_wstring(n))->IsSelected(), n == row.to) << n;
        EXPECT_TRUE(window.Find(kEditLayout)->IsEnabled());
    }
}

TEST_F(ShootControl, TheFieldsShowTheChosenShotOfTheChosenGun)
{
    Json::Value pattern;
    // Only shot 3 of gun 2 is written, and the shot is selected before the gun, so the fields must
    // also follow a gun change.
    PutShot(pattern, 3, RecoilShot{12, 34, true, false, 56});
    ASSERT_TRUE(WriteJsonDocument(GunFile(2), pattern));
    control->SelectShot(3);
    control->SelectGun(2);
    EXPECT_TRUE(Option(L"shoot_gun_op_2")->IsSelected());
    EXPECT_FALSE(Option(L"shoot_gun_op_0")->IsSelected());
    EXPECT_EQ(Text(kXEdit), L"12");
    EXPECT_EQ(Text(kYEdit), L"34");
    EXPECT_EQ(Text(kDelayEdit), L"56");
    // A selected X check reads as left, and an unselected Y check reads as down.
    EXPECT_TRUE(Option(kXCheck)->IsSelected());
    EXPECT_EQ(Text(kXCheck), kLeftText);
    EXPECT_FALSE(Option(kYCheck)->IsSelected());
    EXPECT_EQ(Text(kYCheck), kDownText);
    // Beyond the file's events the shot reads as zeros.
    control->SelectShot(4);
    EXPECT_EQ(Text(kXEdit), L"0");
    EXPECT_EQ(Text(kDelayEdit), L"0");
}

TEST_F(ShootControl, SavingShotTwoOfGunOneWritesItsSixEventsFromTheFields)
{
    const Json::Value before = ReadJsonDocument(GunFile(1));
    const std::string otherGun = ReadFileText(GunFile(0));
    control->SelectGun(1);
    control->SelectShot(2);
    Type(kXEdit, L"300");
    Type(kYEdit, L"");
    Type(kDelayEdit, L"75");
    Option(kXCheck)->Selected(true, false);
    Option(kYCheck)->Selected(true, false);
    ASSERT_EQ(control->SaveShot(control->GetCurrentGun(), control->GetCurrentShot()),
              RecoilFileResult::Ok);

    const Json::Value after = ReadJsonDocument(GunFile(1));
    ASSERT_EQ(after[recoil::kEventsKey].size(), before[recoil::kEventsKey].size());
    for (Json::ArrayIndex i = 0; i < after[recoil::kEventsKey].size(); ++i) {
        // Shot 2 owns events 12 to 17, at six events per shot, so every other event must be
        // unchanged.
        if (i < 12 || i > 17) {
            EXPECT_EQ(after[recoil::kEventsKey][i], before[recoil::kEventsKey][i]) << i;
        }
    }
    // A distance beyond a byte is stored as 255 and an empty field as 0; the fields show it.
    EXPECT_EQ(ShotOf(after, 2), (RecoilShot{255, 0, true, true, 75}));
    EXPECT_EQ(Text(kXEdit), L"255");
    EXPECT_EQ(Text(kYEdit), L"0");
    // Saving one gun leaves the other guns' files untouched.
    EXPECT_EQ(ReadFileText(GunFile(0)), otherGun);
}

TEST_F(ShootControl, ADirectionCheckChangesItsTextButNotTheFile)
{
    control->SelectShot(0);
    const std::string before = ReadFileText(GunFile(0));
    const bool left = Option(kXCheck)->IsSelected();
    Option(kXCheck)->Selected(!left, false);
    // After the check is flipped, ShowDirectionText only relabels it; the file stays the same
    // until SaveShot.
    control->ShowDirectionText(window.Find(kXCheck));
    EXPECT_EQ(Text(kXCheck), left ? kRightText : kLeftText);
    EXPECT_EQ(Text(kYCheck), Option(kYCheck)->IsSelected() ? kUpText : kDownText);
    EXPECT_EQ(ReadFileText(GunFile(0)), before);
    // The next field that is left writes it.
    ASSERT_EQ(control->SaveShot(0, 0), RecoilFileResult::Ok);
    // SaveShot takes the flipped direction from the option's selected state.
    EXPECT_EQ(ShotOf(ReadJsonDocument(GunFile(0)), 0).left, !left);
}

TEST_F(ShootControl, ResetAndImportShowTheNewPatternAndARefusedImportKeepsTheGun)
{
    control->SelectShot(1);
    Type(kXEdit, L"99");
    ASSERT_EQ(control->SaveShot(0, 1), RecoilFileResult::Ok);
    // ResetGun restores the factory file and refreshes the fields; the expected X comes from a
    // separate pattern set over the same folders.
    ASSERT_EQ(control->ResetGun(0), RecoilFileResult::Ok);
    EXPECT_EQ(ReadFileText(GunFile(0)), ReadFileText(Factory() + RecoilFileName(0)));
    EXPECT_EQ(Text(kXEdit), std::to_wstring(CRecoilPatternSet(Data(), Factory()).LoadShot(0, 1).x));

    // A JSON file without the events key is refused as NotAPattern, and gun 0's file stays the
    // factory copy.
    test::WriteBytes(folder.Path() / "bad.shoot", "{\"NoEvents\": 1}");
    EXPECT_EQ(control->ImportGun(folder.File("bad.shoot")), RecoilFileResult::NotAPattern);
    EXPECT_EQ(ReadFileText(GunFile(0)), ReadFileText(Factory() + RecoilFileName(0)));

    Json::Value pattern;
    PutShot(pattern, 1, RecoilShot{4, 5, false, true, 6});
    ASSERT_TRUE(WriteJsonDocument(folder.File("good.shoot"), pattern));
    ASSERT_EQ(control->ImportGun(folder.File("good.shoot")), RecoilFileResult::Ok);
    EXPECT_EQ(Text(kXEdit), L"4");
    EXPECT_EQ(Text(kDelayEdit), L"6");
    // Exporting straight after importing gives back the imported file's exact text.
    ASSERT_EQ(control->ExportGun(folder.File("out.shoot")), RecoilFileResult::Ok);
    EXPECT_EQ(ReadFileText(folder.File("out.shoot")), ReadFileText(folder.File("good.shoot")));
}

}  // namespace
}  // namespace dw
