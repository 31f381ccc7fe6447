// The device list's pure parts and its two small controls: the synchronised-lighting tables and
// steps, the icons by kind, the battery control's reading of a status block, the ring's sweep.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <string>

#include "model/LightingTables.h"
#include "shell/devices/CCircleProgressUI.h"
#include "shell/devices/CMpDevicePowerUI.h"
#include "shell/devices/ControlLookup.h"
#include "shell/devices/DeviceIcons.h"
#include "shell/devices/DeviceListConstants.h"
#include "shell/devices/DeviceListControls.h"
#include "shell/devices/SyncLighting.h"
#include "transport/DeviceKinds.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/backend/qt/CQtRenderContext.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {
namespace {

// ---- synchronised lighting ----------------------------------------------------------------------

TEST(SyncLightingTable, EveryTypeMapsBackFromItsModeInEveryFamily)
{
    for (int type = 0; type < synclight::kTypeCount; ++type) {
        for (int f = 0; f < family::kCount; ++f) {
            SCOPED_TRACE("type " + std::to_string(type) + " family " + std::to_string(f));
            const std::optional<uint8_t> mode = SyncModeOf(type, f);
            ASSERT_TRUE(mode.has_value());
            EXPECT_EQ(SyncTypeOfEffect(f, *mode), type);
        }
    }
}

// Effect bytes per family with the synchronised type each reads back as; nullopt marks an effect
// with no synchronised type, and the families -1 and family::kCount, outside the table, give no
// type for any effect.
TEST(SyncLightingTable, ColumnsAsTheTypeTableGivesThem)
{
    struct Row {
        int family;
        uint8_t effect;
        std::optional<int> type;
    };
    const Row rows[] = {
        {family::kKeyboard, 6, 0},
        {family::kKeyboard, 5, 1},
        {family::kKeyboard, 23, 2},
        {family::kKeyboard, 40, 3},
        {family::kKeyboard, 22, 4},
        {family::kKeyboard, 2, std::nullopt},
        {family::kMouse, 2, 0},
        {family::kMouse, 10, 4},
        {family::kMouse, 6, std::nullopt},
        {family::kMousepad, 8, 4},
        {family::kHeadset, 1, 3},
        {family::kHeadset, 10, std::nullopt},
        {-1, 5, std::nullopt},
        {family::kCount, 5, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("family " + std::to_string(row.family) + " effect " +
                     std::to_string(row.effect));
        EXPECT_EQ(SyncTypeOfEffect(row.family, row.effect), row.type);
    }
    // A type of 5, past the types 0 to 4 that the rows use, and a negative type both give no mode,
    // even in a valid family.
    EXPECT_FALSE(SyncModeOf(5, family::kMouse).has_value());
    EXPECT_FALSE(SyncModeOf(-1, family::kMouse).has_value());
}

TEST(SyncLightingTable, ThresholdsBySpeedLevel)
{
    // The threshold falls as the speed level rises, from 8 at level 0 to 1 at level 4; a level
    // outside 0 to 4 takes the level-0 value, 8.
    const int expected[] = {8, 6, 4, 2, 1};
    for (int speed = 0; speed < 5; ++speed)
        EXPECT_EQ(SyncStepThreshold(speed), expected[speed]);
    EXPECT_EQ(SyncStepThreshold(9), 8) << "an unknown speed steps slowest";
}

// The colour is fixed at 10, 20, 30 so that each step's channels can be checked against it; the
// defaults are brightness level 4, a single colour, speed 0 and direction 1.
SyncLightingState State(int type, uint8_t brightness = 4, uint8_t multi = 0, uint8_t speed = 0,
                        uint8_t direction = 1)
{
    SyncLightingState s;
    s.type = type;
    s.brightness = brightness;
    s.multiColour = multi;
    s.speed = speed;
    s.direction = direction;
    s.red = 10;
    s.green = 20;
    s.blue = 30;
    return s;
}

TEST(SyncLightingStep, StaticAndOff)
{
    CSyncLightingStepper stepper;
    // Static passes the state's colour through with the brightness taken from the table at its
    // level, here level 2; Off gives a default LightState, black at brightness 0.
    EXPECT_EQ(stepper.Step(State(synclight::kTypeStatic, 2), 0),
              (LightState{10, 20, 30, lighting::kBrightnessValues[2], 0}));
    EXPECT_EQ(stepper.Step(State(synclight::kTypeOff), 0), LightState{});
}

TEST(SyncLightingStep, BreathingFollowsTheBreathCurveAndWrapsWithinItsLength)
{
    CSyncLightingStepper stepper;
    const SyncLightingState state = State(synclight::kTypeBreathing, 4);
    // Each step moves the counter before it reads the curve, so step i reads entry i, scaled by
    // 255/256 with truncation: an entry of 128 gives 127. The loop stops one short of the length
    // so that the wrap is checked on its own.
    for (unsigned i = 1; i < synclight::kBreathLength; ++i) {
        const LightState light = stepper.Step(state, 0);
        ASSERT_EQ(stepper.BreathCounter(), i);
        EXPECT_EQ(light.brightness, lighting::kBreathCurve[i] * 255u / 256u);
        EXPECT_EQ(light.red, 10);
    }
    // The kBreathLength-th step takes the counter back to 0, so it never indexes past the end of
    // the curve.
    stepper.Step(state, 0);
    EXPECT_EQ(stepper.BreathCounter(), 0u) << "the counter wraps at 128";
}

TEST(SyncLightingStep, BreathingDownwardsWrapsToTheTop)
{
    CSyncLightingStepper stepper;
    // Direction 0 counts down, so the first step from 0 wraps to the last index rather than going
    // below zero.
    stepper.Step(State(synclight::kTypeBreathing, 4, 0, 0, 0), 0);
    EXPECT_EQ(stepper.BreathCounter(), synclight::kBreathLength - 1);
}

TEST(SyncLightingStep, MultiColourBreathingMovesTheHueOnlyAtTheBottomOfTheBreath)
{
    CSyncLightingStepper stepper;
    // With the multi-colour flag, the first step moves the hue by 16; the second leaves it there,
    // because the counter is no longer below 2.
    const SyncLightingState state = State(synclight::kTypeBreathing, 4, 1);
    stepper.Step(state, 0);  // counter 1: below 2, the hue moves
    EXPECT_EQ(stepper.Hue(), 16u);
    stepper.Step(state, 0);  // counter 2: it stays
    EXPECT_EQ(stepper.Hue(), 16u);
}

TEST(SyncLightingStep, BlinkingTogglesAfterItsIntervalAndAdvancesTheHue)
{
    CSyncLightingStepper stepper;
    // Speed 3 gives a 400 ms blink interval. The step at 400 ms toggles the blink on and moves the
    // blink hue to 14, and while on the brightness is 255. At 799 ms only 399 ms have passed, so
    // it stays on; at 800 ms it toggles off.
    const SyncLightingState state = State(synclight::kTypeBlinking, 4, 1, 3);  // 2 x 200 ms
    const LightState first = stepper.Step(state, 400);
    EXPECT_TRUE(stepper.BlinkOn());
    EXPECT_EQ(stepper.BlinkHue(), 14u);
    EXPECT_EQ(first.brightness, 255);
    stepper.Step(state, 799);
    EXPECT_TRUE(stepper.BlinkOn()) << "not yet 400 ms since the toggle";
    EXPECT_EQ(stepper.Step(state, 800), LightState{}) << "off: black at brightness 0";
}

TEST(SyncLightingStep, WheelWrapsAtTheHueCycle)
{
    CSyncLightingStepper stepper;
    // After exactly kHueCycle steps the wheel hue is back at 0, and the brightness comes from the
    // brightness table at level 1.
    const SyncLightingState state = State(synclight::kTypeWheel, 1);
    LightState light;
    for (unsigned i = 0; i < synclight::kHueCycle; ++i)
        light = stepper.Step(state, 0);
    EXPECT_EQ(stepper.WheelHue(), 0u);
    EXPECT_EQ(light.brightness, lighting::kBrightnessValues[1]);
}

// ---- icons -----------------------------------------------------------------------------------

TEST(DeviceIcons, FamilyPartByKindAndRole)
{
    // Only kind 3 tells its roles apart: role 0 is "hard_mp", role 1 is "soft_mp" and any other
    // role is "unknow". Kinds 4 and 7 share "hd", and kinds 0, 6 and 9 fall back to "unknow".
    struct Row {
        int kind;
        int role;
        const wchar_t* part;
    };
    const Row rows[] = {{1, 0, L"kb"},      {2, 0, L"ms"},       {3, 0, L"hard_mp"},
                        {3, 1, L"soft_mp"}, {3, 255, L"unknow"}, {4, 0, L"hd"},
                        {7, 0, L"hd"},      {5, 0, L"hub"},      {6, 0, L"unknow"},
                        {9, 0, L"unknow"},  {0, 0, L"unknow"}};
    for (const Row& row : rows)
        EXPECT_EQ(DeviceIconPart(row.kind, row.role), row.part) << row.kind << "/" << row.role;
    // Each image path is built as common/device_ico/<part>_device_<state>.png, and the name key as
    // <part>_device_name_text.
    const DeviceIconSet kb = DeviceIconsFor(1, 0);
    EXPECT_EQ(kb.normal, L"common/device_ico/kb_device_normal.png");
    EXPECT_EQ(kb.synchroSelected, L"common/device_ico/kb_device_synchro_selected.png");
    EXPECT_EQ(kb.nameKey, L"kb_device_name_text");
}

TEST(DeviceIcons, EveryKindsFourIconsExistAtBothScales)
{
    const std::string skin = std::string(DW_RESOURCES_DIR) + "/skin/";
    for (int kind : {0, 1, 2, 4, 5, 7}) {
        for (int role : {0, 1}) {
            const DeviceIconSet set = DeviceIconsFor(kind, kind == 3 ? role : 0);
            for (const std::wstring& image :
                 {set.normal, set.selected, set.synchroNormal, set.synchroSelected}) {
                // Each wide character is copied into a narrow one, which keeps the ASCII file
                // names written here as they are.
                const std::string path = skin + std::string(image.begin(), image.end());
                EXPECT_TRUE(std::filesystem::exists(path)) << path;
                // The 2x image's name is the path less its last four characters, ".png", with
                // "@2x.png" appended.
                const std::string twice = path.substr(0, path.size() - 4) + "@2x.png";
                EXPECT_TRUE(std::filesystem::exists(twice)) << twice;
            }
        }
    }
}

// ---- battery control -------------------------------------------------------------------------------

class PowerControlTest : public ::testing::Test {
protected:
    // The resource path has to be set before any build so that the layout file and its images
    // resolve under the skin folder, and the device-list controls must be registered so that the
    // builder can create the layout's own control classes.
    void SetUp() override
    {
        const std::string folder = std::string(DW_RESOURCES_DIR) + "/skin/";
        ui::CPaintManagerUI::SetResourcePath(std::wstring(folder.begin(), folder.end()));
        RegisterDeviceListControls(ui::CControlFactory::GetInstance());
    }

    // The returned root owns the whole tree, and power points into it, so power stays valid only
    // while that root is alive; this is why each test holds on to root. Power stays null when the
    // build fails or when the root has no CMpDevicePowerUI interface.
    std::unique_ptr<ui::CControlUI> Build(int kind)
    {
        ui::CDialogBuilder builder;
        std::unique_ptr<ui::CControlUI> root(builder.Create(devlist::kPowerLayoutFile));
        EXPECT_FALSE(builder.HasErrors());
        power =
            root ? static_cast<CMpDevicePowerUI*>(root->GetInterface(CMpDevicePowerUI::kClassName))
                 : nullptr;
        if (power != nullptr) {
            power->SetKindAndRole(kind, 0);
            // Shown, so that the visibility of its parts is their own.
            power->SetPowerPageFlag(1);
        }
        return root;
    }

    ui::CControlUI* Part(const wchar_t* name) { return FindNamedControl(power, name); }
    CCircleProgressUI* Ring()
    {
        return FindNamedControlAs<CCircleProgressUI>(power, devlist::kPowerProgress,
                                                     CCircleProgressUI::kClassName);
    }

    // Declared before power; the control's images and fonts need the backend's application object.
    ui::headless::CHeadlessBackend backend;  // images and fonts need its application object
    CMpDevicePowerUI* power = nullptr;
};

TEST_F(PowerControlTest, TheLayoutHasEveryPartAndTheRingIsACircleProgress)
{
    auto root = Build(kind::kMouse);
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->MissingControls().empty());
    ASSERT_NE(Ring(), nullptr);
}

TEST_F(PowerControlTest, LevelEightyFiveShowsItsTextAndTheUsedPartOnTheRing)
{
    auto root = Build(kind::kMouse);
    // Byte 0 is the level, byte 1 the charge state and byte 3 the receiver flag. The ring holds
    // the used part, 100 - 85 = 15.
    const uint8_t block[] = {85, 2, 0, 1};
    power->ShowPowerStatus(block);
    EXPECT_EQ(Part(devlist::kPowerValue)->GetText(), L"85%");
    EXPECT_EQ(Ring()->GetValue(), 15);
    EXPECT_TRUE(Part(devlist::kPowerWirelessLogo)->IsVisible())
        << "byte 3 = 1: through the receiver";
    EXPECT_EQ(Part(devlist::kPowerStatus)->GetBkImage(), L"file='power/power.png'");
}

TEST_F(PowerControlTest, StateImagesAndTheRingWhileCharging)
{
    struct Row {
        uint8_t state;
        uint8_t receiver;
        const wchar_t* image;
        bool ringShown;
    };
    // Each charge state has its own image: 0 powered, 1 powering, 2 power. The ring is hidden only
    // while charging through the receiver, and the logo shows exactly when the receiver byte is 1.
    const Row rows[] = {
        {0, 0, L"file='power/powered.png'", true},
        {1, 0, L"file='power/powering.png'", true},
        {1, 1, L"file='power/powering.png'", false},
        {2, 1, L"file='power/power.png'", true},
    };
    // One control is reused for every row, so each report has to overwrite everything that the one
    // before it set.
    auto root = Build(kind::kKeyboard);
    for (const Row& row : rows) {
        const uint8_t block[] = {50, row.state, 0, row.receiver};
        power->ShowPowerStatus(block);
        EXPECT_EQ(Part(devlist::kPowerStatus)->GetBkImage(), row.image);
        EXPECT_EQ(Ring()->IsVisible(), row.ringShown) << int(row.state) << "/" << int(row.receiver);
        EXPECT_EQ(Part(devlist::kPowerWirelessLogo)->IsVisible(), row.receiver == 1);
    }
}

TEST_F(PowerControlTest, ShortOrEmptyBlocksReadAsZeros)
{
    auto root = Build(kind::kMousepad);
    // An empty block reads as all zeros: a level of 0 gives "0%" and a full used ring, 100 - 0,
    // and phone code 0 reads as no device.
    power->ShowPowerStatus({});
    EXPECT_EQ(Part(devlist::kPowerValue)->GetText(), L"0%");
    EXPECT_EQ(Ring()->GetValue(), 100);
    EXPECT_EQ(Part(devlist::kPhoneType)->GetText(), L"Phone_type_no_device");
}

TEST_F(PowerControlTest, PhoneOnTheMousepad)
{
    struct Row {
        uint8_t code;
        const wchar_t* key;
    };
    // Byte 5 is the phone code. Codes 1 to 3 have keys of their own, while 0 and any unknown code
    // such as 9 read as no device; the background image's name is the text key.
    const Row rows[] = {{1, L"Phone_type_iphone"},
                        {2, L"Phone_type_samsung"},
                        {3, L"Phone_type_other"},
                        {0, L"Phone_type_no_device"},
                        {9, L"Phone_type_no_device"}};
    auto root = Build(kind::kMousepad);
    for (const Row& row : rows) {
        const uint8_t block[] = {100, 0, 0, 0, 0, row.code};
        power->ShowPowerStatus(block);
        ui::CControlUI* phone = Part(devlist::kPhoneType);
        EXPECT_EQ(phone->GetText(), row.key);
        EXPECT_EQ(phone->GetBkImage(), L"file='power/" + std::wstring(row.key) + L".png'");
    }
}

TEST_F(PowerControlTest, OtherKindsLeaveThePhoneAloneAndTheMousepadHasNoReceiverLogo)
{
    auto root = Build(kind::kMouse);
    const uint8_t block[] = {40, 2, 0, 0, 0, 1};
    power->ShowPowerStatus(block);
    EXPECT_FALSE(Part(devlist::kPhoneType)->IsVisible());
    // The second Build replaces the control that power points to; root is kept so that the first
    // tree also stays alive until the end of the test.
    auto pad = Build(kind::kMousepad);
    const uint8_t padBlock[] = {40, 2, 0, 1};
    power->ShowPowerStatus(padBlock);
    EXPECT_FALSE(Part(devlist::kPowerWirelessLogo)->IsVisible());
}

TEST_F(PowerControlTest, TheBatteryIsShownOnlyOnceReportedAndForgottenWhenTheDeviceGoes)
{
    // A page with a battery display shows nothing before its device reports: no "--%" next to
    // a full ring, and after the device went away not its last level.
    auto root = Build(kind::kMouse);
    // The page flag alone leaves the battery layout hidden; only a report shows it, and
    // ForgetStatus hides it again and clears HasReported.
    power->SetPowerPageFlag(1);
    EXPECT_FALSE(Part(devlist::kPowerLayout)->IsVisible());
    EXPECT_FALSE(power->HasReported());
    const uint8_t block[] = {85, 2, 0, 1};
    power->ShowPowerStatus(block);
    EXPECT_TRUE(Part(devlist::kPowerLayout)->IsVisible());
    EXPECT_TRUE(power->HasReported());
    power->ForgetStatus();
    EXPECT_FALSE(Part(devlist::kPowerLayout)->IsVisible());
    EXPECT_FALSE(power->HasReported());
}

// A report of the mousepad or the headset carries a level byte, but they live on their cable:
// only the keyboard and the mouse show a battery; the mousepad shows the phone on its pad.
TEST_F(PowerControlTest, OnlyTheKeyboardAndTheMouseShowABattery)
{
    struct Row {
        int kind;
        bool battery;
        bool phone;
    };
    // The second SetPowerPageFlag checks that setting the flag again after a report keeps the
    // visibility that the kind decided, rather than showing the battery on the mousepad or the
    // headset.
    for (const Row row :
         {Row{kind::kKeyboard, true, false}, Row{kind::kMouse, true, false},
          Row{kind::kKeyboardReceiver, true, false}, Row{kind::kMouseReceiver, true, false},
          Row{kind::kMousepad, false, true}, Row{kind::kHeadset, false, false}}) {
        SCOPED_TRACE(row.kind);
        auto root = Build(row.kind);
        power->SetPowerPageFlag(1);
        const uint8_t block[] = {100, 0, 0, 0, 0, 1};
        power->ShowPowerStatus(block);
        EXPECT_EQ(Part(devlist::kPowerLayout)->IsVisible(), row.battery);
        EXPECT_EQ(Part(devlist::kPhoneType)->IsVisible(), row.phone);
        EXPECT_TRUE(power->HasReported());
        power->SetPowerPageFlag(1);
        EXPECT_EQ(Part(devlist::kPowerLayout)->IsVisible(), row.battery) << "after the flag again";
    }
}

TEST(PowerPolling, AKeyboardThroughItsReceiverReportsItsBattery)
{
    // Battery polling is on when the page flag is 1 or when the keyboard runs through its
    // receiver; a flag of 0 by cable means no polling.
    EXPECT_TRUE(PollsBattery(1, false)) << "a page with a battery display";
    EXPECT_TRUE(PollsBattery(0, true)) << "the keyboard through its receiver runs on its battery";
    EXPECT_FALSE(PollsBattery(0, false)) << "a keyboard by cable";
}

TEST(CircleProgress, SweepIsValueOverTheRange)
{
    // The sweep is (value - min) / (max - min) x 360: 15 / 100 x 360 = 54. A max of 0 makes the
    // range empty, and the sweep is 0 rather than a division by zero.
    CCircleProgressUI ring;
    ring.SetMinValue(0);
    ring.SetMaxValue(100);
    ring.SetValue(15);
    EXPECT_DOUBLE_EQ(ring.SweepDegrees(), 54.0);
    ring.SetValue(100);
    EXPECT_DOUBLE_EQ(ring.SweepDegrees(), 360.0);
    ring.SetMaxValue(0);
    EXPECT_DOUBLE_EQ(ring.SweepDegrees(), 0.0) << "an empty range draws no pie";
}

TEST(CircleProgress, PaintsARingWhosePieStartsAtTwelveOClock)
{
    ui::headless::CHeadlessBackend backend;  // the Qt application object for painting
    constexpr ui::UIColor kBackground = 0xFF00C000;
    constexpr ui::UIColor kForeground = 0xFF000080;
    CCircleProgressUI ring;
    ring.SetPos({0, 0, 40, 40}, false);
    ring.SetBkColor(kBackground);
    ring.SetForeColor(kForeground);
    // The ring's value is 25 with its range left unset.
    ring.SetValue(25);  // a quarter: from twelve o'clock round to nine o'clock
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        ui::qt::CQtRenderContext context(painter);
        ring.DoPaint(context, {0, 0, 40, 40});
    }
    // The image starts black and the ring paints only inside its circle, so the corners stay
    // black. The pie covers the upper left, starting at twelve o'clock, the rest of the ring takes
    // the background colour, and the centre is painted white.
    EXPECT_EQ(image.pixel(9, 9), kForeground) << "top left of the ring: inside the pie";
    EXPECT_EQ(image.pixel(30, 9), kBackground) << "top right: outside it";
    EXPECT_EQ(image.pixel(20, 33), kBackground) << "bottom";
    EXPECT_EQ(image.pixel(20, 20), 0xFFFFFFFFu) << "the white centre";
    EXPECT_EQ(image.pixel(1, 1), 0xFF000000u) << "the corners stay unpainted";
}

}  // namespace
}  // namespace dw
