// The device object as a page: binding its key-button and light controls from a built layout,
// painting the preview into them, the function tabs, the light-state vectors, the identity
// setters and the routing of notifications.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "DeviceProbe.h"
#include "UITestHarness.h"
#include "device/IDevicePowerControl.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"
#include "ui/core/CTabLayoutUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

using test::DeviceProbe;
using test::ProbeBuilderCallback;

// Table sizes of the keyboard page: 126 key-button slots and 170 light slots, both larger than the
// 120 buttons and 104 lights the layout provides, so every index past the layout must come back
// null.
constexpr size_t kKeyboardKeys = 126;
constexpr size_t kKeyboardLights = 170;
constexpr size_t kButtons = 120;     // key_0 .. key_119 in the panel
constexpr size_t kLitButtons = 104;  // of which key_0 .. key_103 carry light_N

// Builds one DeviceKeyButton element as XML text. An empty userData leaves the attribute out, so
// that button carries no light. visible="false" is written only for hidden buttons.
std::wstring Button(const std::wstring& name, const std::wstring& userData, bool visible = true)
{
    std::wstring xml = L"<DeviceKeyButton name=\"" + name + L"\" width=\"4\" height=\"4\"";
    if (!userData.empty())
        xml += L" userdata=\"" + userData + L"\"";
    if (!visible)
        xml += L" visible=\"false\"";
    return xml + L"/>";
}

// A keyboard-like page: 120 key buttons, the first 104 with a light, except that key_7 has
// none and key_12 shows light 7; key_3's light is hidden; a few buttons that must not bind.
std::wstring KeyboardPage()
{
    // Builds key_0 to key_119 with these exceptions: key_7 has no light, key_12 shows light_7,
    // key_5 spells its light in capitals, and buttons from 104 on get no light.
    std::wstring panel;
    for (size_t i = 0; i < kButtons; ++i) {
        const std::wstring name = L"key_" + std::to_wstring(i);
        std::wstring light;
        if (i == 7)
            light.clear();
        else if (i == 12)
            light = L"light_7";
        else if (i == 5)
            light = L"LIGHT_5";  // prefixes compare without case
        else if (i < kLitButtons)
            light = L"light_" + std::to_wstring(i);
        // key_30 is written as "Key_30", and the binding tests still expect it at key-button 30,
        // so name prefixes also match without case. key_3 is written hidden.
        panel += Button(i == 30 ? L"Key_30" : name, light, i != 3);
    }
    // Buttons that must stay unbound: key_200 is past both tables, key_121 is a plain Button
    // rather than a key button, and "keyboard" has no index to read.
    panel += Button(L"key_200", L"light_200");                      // beyond both tables
    panel += L"<Button name=\"key_121\" userdata=\"light_121\"/>";  // not a key button
    panel += Button(L"keyboard", L"light");                         // no index
    // The KestovarUSBDevice element is the one the probe callback builds. key_122 sits outside
    // kb_panel, so binding, which reads only the select panel, skips it. The two TabLayouts have
    // four and three pages for the function-tab tests.
    return L"<Window size=\"800,600\"><KestovarUSBDevice name=\"kb_page\">"
           L"<SelectPanel name=\"kb_panel\">" +
           panel + L"</SelectPanel>" + Button(L"key_122", L"light_122") +  // outside the panel
           L"<TabLayout "
           L"name=\"device_function_switch\"><Control/><Control/><Control/><Control/></TabLayout>"
           L"<TabLayout "
           L"name=\"device_key_function_switch\"><Control/><Control/><Control/></TabLayout>"
           L"</KestovarUSBDevice></Window>";
}

// Each test gets a fresh 800x600 window with the keyboard page loaded. BindPageControls runs last,
// after the layout path and both table sizes are set.
class DevicePage : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(KeyboardPage(), &callback);
        // The builder callback must have created exactly one device page. If not, the builder's
        // last error message is printed.
        ASSERT_EQ(callback.created.size(), 1u) << window.builder.GetLastErrorMessage();
        page = callback.created.front();
        page->SetPageLayoutPath(L"XML\\keyboard.xml");
        page->SetKeyButtonCount(kKeyboardKeys);
        page->SetLightCount(kKeyboardLights);
        page->BindPageControls();
    }

    // Looks a control up by name anywhere in the window, not only in the panel. It is viewed
    // through its key-button interface so it compares directly with the page's bound pointers.
    CDeviceKeyButtonUI* Named(const std::wstring& name)
    {
        return static_cast<CDeviceKeyButtonUI*>(
            window.Find(name)->GetInterface(CDeviceKeyButtonUI::kClassName));
    }

    ui::test::UITestWindow window{800, 600};
    ProbeBuilderCallback callback;
    DeviceProbe* page = nullptr;
};

TEST_F(DevicePage, BindsKeyButtonsByNameAndLightsByUserData)
{
    ASSERT_NE(page->GetSelectPanel(), nullptr);
    EXPECT_EQ(static_cast<ui::CControlUI*>(page->GetSelectPanel()), window.Find(L"kb_panel"));

    // Indices below 120 bind to the button of the same number, including key_30 spelled "Key_30".
    // Indices 120 to 125 stay null; key_121 would fall here but is not a key button.
    for (size_t i = 0; i < kKeyboardKeys; ++i) {
        SCOPED_TRACE(i);
        if (i < kButtons)
            EXPECT_EQ(page->GetKeyButton(i),
                      Named(i == 30 ? L"Key_30" : L"key_" + std::to_wstring(i)));
        else
            EXPECT_EQ(page->GetKeyButton(i), nullptr);
    }
    // Lights bind by userdata, not by name. Light 7 is key_12, and light 12 is null because
    // key_12's userdata names light 7. Light 5 is found through "LIGHT_5". Light 3 binds although
    // its button is hidden. Indices 104 and up are null.
    for (size_t i = 0; i < kKeyboardLights; ++i) {
        SCOPED_TRACE(i);
        if (i == 7)
            EXPECT_EQ(page->GetLightControl(i), Named(L"key_12"));
        else if (i == 12 || i >= kLitButtons)
            EXPECT_EQ(page->GetLightControl(i), nullptr);
        else
            EXPECT_EQ(page->GetLightControl(i),
                      Named(i == 30 ? L"Key_30" : L"key_" + std::to_wstring(i)));
    }
    // key_12 is both key-button 12 and light 7.
    EXPECT_EQ(page->GetKeyButton(12), page->GetLightControl(7));

    // Bound lights start white and opaque with their swatch on; others are untouched.
    CDeviceKeyButtonUI* light = page->GetLightControl(0);
    // Binding sets each bound light to opaque white, 0xFFFFFFFF, with full alpha, and turns its
    // preview on.
    EXPECT_EQ(light->GetPreviewColour(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetPreviewAlpha(), 255);
    EXPECT_TRUE(light->IsPreview());
    // key_110 has no userdata and key_7 has an empty one, so neither holds a light, and binding
    // leaves their preview off.
    EXPECT_FALSE(Named(L"key_110")->IsPreview());
    EXPECT_FALSE(Named(L"key_7")->IsPreview());
    // Buttons outside the panel or beyond the tables are never bound.
    EXPECT_FALSE(Named(L"key_122")->IsPreview());
    EXPECT_FALSE(Named(L"key_200")->IsPreview());
}

TEST_F(DevicePage, PaintingReachesOnlyVisibleBoundLights)
{
    // Light i gets red 10, green 20, blue i, brightness 99 and extra byte 0.
    for (int i = 0; i < static_cast<int>(kKeyboardLights); ++i)
        page->SetLightState(i, PackLightColour(10, 20, static_cast<uint8_t>(i), 99), 0);
    page->PaintPreview();

    // The preview colour is ARGB with alpha forced to FF and red in bits 16 to 23. That is the
    // byte order reversed from the packed word, with brightness moved to a separate alpha. Light 0
    // therefore reads 0xFF0A1400 with alpha 99.
    EXPECT_EQ(page->GetLightControl(0)->GetPreviewColour(), 0xFF0A1400u);
    EXPECT_EQ(page->GetLightControl(0)->GetPreviewAlpha(), 99);
    EXPECT_EQ(page->GetLightControl(7)->GetPreviewColour(), 0xFF0A1407u);  // key_12 shows light 7
    // Light 103 has blue 103 = 0x67, giving 0xFF0A1467.
    EXPECT_EQ(page->GetLightControl(103)->GetPreviewColour(), 0xFF0A1467u);
    // The hidden key_3 keeps its colour.
    EXPECT_EQ(Named(L"key_3")->GetPreviewColour(), 0xFFFFFFFFu);
    EXPECT_EQ(Named(L"key_3")->GetPreviewAlpha(), 255);

    // With lighting off nothing is painted.
    page->SetLightingEnabled(0);
    page->SetLightState(0, PackLightColour(1, 2, 3, 4), 0);
    page->PaintPreview();
    EXPECT_EQ(page->GetLightControl(0)->GetPreviewColour(), 0xFF0A1400u);
}

// The lights are drawn about 30 times a second: on the cable's 10 ms timer every third tick shows
// the states the preview has reached.
TEST_F(DevicePage, LightsAreDrawnEveryThirdTickOnTheCable)
{
    page->SetLightState(0, PackLightColour(1, 1, 1, 10), 0);
    // This first paint draws: the control moves from its bound alpha of 255 to 10.
    page->PaintPreview();
    std::vector<uint8_t> shown;
    for (uint8_t tick = 1; tick <= 3; ++tick) {
        page->SetLightState(0, PackLightColour(1, 1, 1, static_cast<uint8_t>(10 + tick)), 0);
        page->PaintPreview();
        shown.push_back(page->GetLightControl(0)->GetPreviewAlpha());
    }
    // Ticks 1 and 2 only advance the counter, so the control still shows 10. Tick 3 draws the
    // newest state, brightness 13.
    EXPECT_EQ(shown, (std::vector<uint8_t>{10, 10, 13}));
}

TEST_F(DevicePage, RebindingForgetsControlsTheLayoutNoLongerHas)
{
    auto* panel = page->GetSelectPanel();
    // After key_1 is removed and the window pumped, rebinding rebuilds both tables. Slot 1 goes
    // null in each instead of keeping the old pointer, while key_2 stays bound.
    panel->Remove(Named(L"key_1"));
    window.Pump();
    page->BindPageControls();
    EXPECT_EQ(page->GetKeyButton(1), nullptr);
    EXPECT_EQ(page->GetLightControl(1), nullptr);
    EXPECT_NE(page->GetKeyButton(2), nullptr);
}

TEST_F(DevicePage, EmptyLayoutPathUnbindsEverything)
{
    // An empty layout path clears both table sizes and the panel. PaintPreview then has nothing to
    // walk.
    page->SetPageLayoutPath(L"");
    page->BindPageControls();
    EXPECT_EQ(page->GetKeyButtonCount(), 0u);
    EXPECT_EQ(page->GetLightCount(), 0u);
    EXPECT_EQ(page->GetSelectPanel(), nullptr);
    page->PaintPreview();  // nothing to paint, nothing touched
}

TEST(DevicePageWithoutPanel, BindsNothing)
{
    RegisterKeyPanelControls();
    ui::test::UITestWindow window;
    ProbeBuilderCallback callback;
    // key_1 sits in a HorizontalLayout with no SelectPanel. Even with both tables sized 4, nothing
    // binds, and setting and painting light 1 reaches no control.
    window.Load(L"<Window><KestovarUSBDevice><HorizontalLayout>" + Button(L"key_1", L"light_1") +
                    L"</HorizontalLayout></KestovarUSBDevice></Window>",
                &callback);
    ASSERT_EQ(callback.created.size(), 1u);
    DeviceProbe& page = *callback.created.front();
    page.SetPageLayoutPath(L"XML\\mouse.xml");
    page.SetKeyButtonCount(4);
    page.SetLightCount(4);
    page.BindPageControls();
    EXPECT_EQ(page.GetSelectPanel(), nullptr);
    EXPECT_EQ(page.GetKeyButton(1), nullptr);
    EXPECT_EQ(page.GetLightControl(1), nullptr);
    page.SetLightState(1, PackLightColour(1, 2, 3, 4), 0);
    page.PaintPreview();
}

// A slider drag: many changes, each saved, a few milliseconds apart.
TEST_F(DevicePage, ARunOfProfileChangesIsWrittenOnceAfterTheDelayWithTheLastState)
{
    const test::TempFolder folder("pagesave");
    const std::filesystem::path file = folder.Path() / "profile.json";
    // Writes go to a file in a temporary folder. profileWrites counts them, and fileRed reads the
    // "Red" value back from the written JSON.
    page->profileFile = file.wstring();
    const auto fileRed = [&] { return ReadJsonDocument(file.wstring())["Red"].asInt(); };

    LightingRecord record = page->GetLightingRecord();
    // Sixty save requests, each with a new red value, 2 ms of window time apart.
    for (int red = 1; red <= 60; ++red) {
        record.Red = static_cast<uint8_t>(red);
        page->SetLightingRecord(record);
        page->SaveProfile();
        window.Advance(2);
    }
    EXPECT_EQ(page->profileWrites, 0) << "no write while the drag goes on";
    EXPECT_FALSE(std::filesystem::exists(file));
    // One full save delay after the last request produces exactly one write, and it carries red
    // 60.
    window.Advance(CKestovarUSBDevice::kProfileSaveDelayMs);
    EXPECT_EQ(page->profileWrites, 1);
    EXPECT_EQ(fileRed(), 60) << "the last state was written";
    window.Advance(10 * CKestovarUSBDevice::kProfileSaveDelayMs);
    EXPECT_EQ(page->profileWrites, 1) << "nothing more to write, no more writes";

    // At exit the change still waiting for its delay is written at once, and only once.
    record.Red = 77;
    page->SetLightingRecord(record);
    page->SaveProfile();
    EXPECT_EQ(page->profileWrites, 1);
    EXPECT_TRUE(page->FlushProfileSave());
    EXPECT_EQ(fileRed(), 77);
    window.Advance(10 * CKestovarUSBDevice::kProfileSaveDelayMs);
    EXPECT_EQ(page->profileWrites, 2);
    EXPECT_FALSE(page->ProfileSaves().Pending());
}

TEST(DevicePageOutsideAWindow, SavesItsProfileAtOnce)
{
    // A DeviceProbe built without a window writes on every SaveProfile, so two calls give two
    // writes.
    DeviceProbe device;
    device.SaveProfile();
    device.SaveProfile();
    EXPECT_EQ(device.profileWrites, 2) << "no window, no timer: nothing may wait";
}

TEST_F(DevicePage, FunctionTabsFollowTheStateTable)
{
    auto* functionTab = static_cast<ui::CTabLayoutUI*>(window.Find(L"device_function_switch"));
    auto* keyTab = static_cast<ui::CTabLayoutUI*>(window.Find(L"device_key_function_switch"));
    // Each case sets both tabs to a starting page, sets the device kind, then selects a state and
    // gives the pages expected afterwards.
    struct Case {
        int state;
        int kind;
        int functionBefore, keyBefore;
        int functionAfter, keyAfter;
    };
    constexpr int kb = 1, ms = 2, pad = 3, hs = 7;
    const Case
        cases[] =
            {
                {2, kb, 3, 0, 0, 1},
                {6, hs, 3, 2, 0, 1},
                {3, kb, 0, 2, 1, 2},  // key function page unchanged
                {8, pad, 0, 1, 1, 1},
                {4, kb, 0, 1, 3, 1},  // a keyboard shows its fourth page
                {4, ms, 0, 2, 3, 2},
                {4, hs, 3, 1, 0, 2},  // a headset shows page 0 and key function page 2
                {4, pad, 3, 0, 0, 2},
                {7, kb, 3, 0, 0, 2},
                {5, ms, 0, 1, 2, 1},
                {1, kb, 3, 2, 0, 0},
                {0, hs, 3, 2, 0, 0},
                {-1, kb, 3, 2, 0, 0},
                {99, kb, 3, 2, 0, 0},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " kind " << c.kind);
        functionTab->SelectItem(c.functionBefore);
        keyTab->SelectItem(c.keyBefore);
        // The kind is set before the state because, in these cases, state 4 selects different
        // pages by kind.
        page->SetKindAndRole(c.kind, 0);
        page->SelectFunctionTab(c.state);
        EXPECT_EQ(page->GetFunctionTabState(), c.state);
        EXPECT_EQ(functionTab->GetCurSel(), c.functionAfter);
        EXPECT_EQ(keyTab->GetCurSel(), c.keyAfter);
    }
}

TEST(DevicePageTabs, MissingTabsOnlyRememberTheState)
{
    DeviceProbe page;
    // Without tab controls a fresh page reports state 1. Selecting 5 only stores it.
    EXPECT_EQ(page.GetFunctionTabState(), 1);
    page.SelectFunctionTab(5);
    EXPECT_EQ(page.GetFunctionTabState(), 5);
}

// Two device pages of one window whose buttons share a name: each page hears only its own.
TEST(DevicePageNotifications, OnlyThisPagesControlsReachItsMessageMap)
{
    RegisterKeyPanelControls();
    ui::test::UITestWindow window(400, 100);
    ProbeBuilderCallback callback;
    const std::wstring pageXml =
        L"<KestovarUSBDevice width=\"200\"><Button name=\"apply_btn\"/><Button "
        L"name=\"other_btn\"/></KestovarUSBDevice>";
    // The same page XML is loaded twice side by side, so both pages contain an apply_btn and an
    // other_btn.
    window.Load(L"<Window><HorizontalLayout>" + pageXml + pageXml + L"</HorizontalLayout></Window>",
                &callback);
    ASSERT_EQ(callback.created.size(), 2u);
    DeviceProbe& left = *callback.created[0];
    DeviceProbe& right = *callback.created[1];
    left.ListenForClicks();
    right.ListenForClicks();
    // Both pages listen on one manager, so each is offered every notification and has to decide by
    // sender whether it is its own.
    window.manager.AddNotifier(&left);
    window.manager.AddNotifier(&right);

    // A name lookup scoped to each page finds that page's own apply_btn, so the two controls
    // differ.
    ui::CControlUI* rightApply = window.manager.FindSubControlByName(&right, L"apply_btn");
    ASSERT_NE(rightApply, window.manager.FindSubControlByName(&left, L"apply_btn"));
    const ui::UIPoint at = ui::test::UITestWindow::Center(rightApply);
    // A press and release at the centre of the right page's button, then a pump, delivers one
    // click, and only the right page counts it.
    window.Press(at);
    window.Release(at);
    window.Pump();
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(right.clicks, 1);
    EXPECT_EQ(right.lastSender, L"apply_btn");

    // A notification whose sender is not in the tree at all reaches nobody.
    ui::CButtonUI stray;
    stray.SetName(L"apply_btn");
    ui::TNotifyUI msg;
    msg.sType = ui::notify::kClick;
    msg.pSender = &stray;
    left.Notify(msg);
    right.Notify(msg);
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(right.clicks, 1);

    window.manager.RemoveNotifier(&left);
    window.manager.RemoveNotifier(&right);
}

// ---- state without a page -------------------------------------------------------------------

TEST(DeviceLights, SettingTheLightCountAlwaysClearsTheStates)
{
    // Each LightExtra is filled with 9s so a reset to default is visible.
    DeviceProbe device;
    device.SetLightCount(3);
    LightExtra extra;
    extra.bytes.fill(9);
    for (int i = 0; i < 3; ++i) {
        device.SetLightState(i, PackLightColour(1, 2, 3, 4), 1);
        device.LightPreview().SetLightExtra(static_cast<size_t>(i), extra);
    }
    // Setting the same count again still resets every state and extra to default.
    device.SetLightCount(3);  // the same count
    EXPECT_EQ(device.LightPreview().LightStates(), std::vector<LightState>(3));
    EXPECT_EQ(device.LightPreview().LightExtras(), std::vector<LightExtra>(3));

    device.SetLightState(2, PackLightColour(1, 2, 3, 4), 1);
    // Growing the count to 5 also starts from defaults: the state set at index 2 is gone.
    device.SetLightCount(5);
    EXPECT_EQ(device.GetLightCount(), 5u);
    EXPECT_EQ(device.LightPreview().LightStates(), std::vector<LightState>(5));
    EXPECT_EQ(device.LightPreview().LightExtras().size(), 5u);
}

TEST(DeviceLights, OutOfRangeIndicesAreIgnored)
{
    DeviceProbe device;
    device.SetLightCount(3);
    // Each of -1, the count 3, 4, INT_MAX and INT_MIN is dropped, both negative and too-large
    // indices, leaving all three states at default.
    for (int index : {-1, 3, 4, INT_MAX, INT_MIN})
        device.SetLightState(index, PackLightColour(9, 9, 9, 9), 9);
    EXPECT_EQ(device.LightPreview().LightStates(), std::vector<LightState>(3));
    device.SetLightState(2, PackLightColour(5, 6, 7, 8), 1);
    for (int index : {-1, 3, INT_MAX, INT_MIN})
        EXPECT_EQ(device.GetLightState(index), LightState{}) << index;
    EXPECT_EQ(device.GetLightState(2), (LightState{5, 6, 7, 8, 1}));
}

// Records every flag the device passes in, in order.
class RecordingPowerControl : public IDevicePowerControl {
public:
    void SetPowerPageFlag(int flag) override { flags.push_back(flag); }
    std::vector<int> flags;
};

TEST(DeviceIdentity, StartsAsTheContractSaysAndTakesKindAndRoleFromItsEntry)
{
    DeviceProbe device;
    // The device answers to its own class name and to its HorizontalLayout base. The base pointer
    // is compared after casting, since under inheritance it need not equal the object's address.
    EXPECT_EQ(device.GetClass(), L"KestovarUSBDevice");
    EXPECT_EQ(device.GetInterface(L"KestovarUSBDevice"), static_cast<void*>(&device));
    EXPECT_EQ(device.GetInterface(L"HorizontalLayout"),
              static_cast<void*>(static_cast<ui::CHorizontalLayoutUI*>(&device)));
    // Defaults of a new device: no family row, ordinal 0, lighting and preview painting on,
    // synchronised lighting off, nothing selected, link up and no used macros.
    EXPECT_EQ(device.GetFamilyRow(), -1);
    EXPECT_EQ(device.GetDeviceOrdinal(), 0);
    EXPECT_EQ(device.GetLightingEnabled(), 1);
    EXPECT_EQ(device.GetPreviewPainting(), 1);
    EXPECT_EQ(device.GetSynchronisedLighting(), 0);
    EXPECT_EQ(device.GetSelectedKey(), -1);
    EXPECT_EQ(device.GetSelectedLight(), -1);
    EXPECT_TRUE(device.IsLinkUp());
    EXPECT_TRUE(device.CollectUsedMacros().empty());

    DeviceInterfaceEntry entry;
    entry.kind = 9;
    entry.role = 255;
    entry.path = L"hid#vid_5a3c&pid_6a21&mi_01&col03#/dev/hidraw-emu1";
    // Kind and role are read from the interface entry, including a role of 255, and the entry's
    // path is kept as given.
    device.SetInterfaceEntry(entry);
    EXPECT_EQ(device.GetKind(), 9);
    EXPECT_EQ(device.GetRole(), 255);
    EXPECT_EQ(device.GetInterfaceEntry().path, entry.path);
}

TEST(DeviceIdentity, PowerPageFlagReachesThePowerControlAndGatesTheHold)
{
    DeviceProbe device;
    RecordingPowerControl power;
    // The link-status hold needs the power-page flag. Without it, a request for 1 fails and the
    // hold stays 0.
    EXPECT_FALSE(device.SetLinkStatusHold(1));  // no power page yet
    EXPECT_EQ(device.GetLinkStatusHold(), 0);

    device.SetPowerPageFlag(1);
    // Attaching the power control passes it the current flag, 1. Later flag changes are forwarded
    // as they happen.
    device.SetPowerControl(&power);  // the control learns the current flag
    EXPECT_EQ(power.flags, std::vector<int>{1});
    EXPECT_TRUE(device.SetLinkStatusHold(1));
    EXPECT_EQ(device.GetLinkStatusHold(), 1);

    device.SetPowerPageFlag(0);
    EXPECT_EQ(power.flags, (std::vector<int>{1, 0}));
    // Releasing the hold succeeds even with the flag off, but setting it again then fails.
    EXPECT_TRUE(device.SetLinkStatusHold(0));  // a hold can always be released
    EXPECT_EQ(device.GetLinkStatusHold(), 0);
    EXPECT_FALSE(device.SetLinkStatusHold(1));
}

TEST(DeviceFiles, FamilyFoldersComeFromTheProfileFolders)
{
    const test::TempFolder temp("devbase");
    const std::filesystem::path& root = temp.Path();
    DeviceProbe device;
    // The data folder and resource folder are separate roots under the temporary folder.
    device.SetProfileFolders(CProfileFolders((root / "data").wstring(), (root / "res").wstring()));
    device.SetFamilyName(L"keyboard");

    // The user family folder is the data root, then a fixed product folder, then the family name,
    // with a trailing slash, and the lookup creates it on disk.
    const std::wstring folder = device.GetUserFamilyFolder();
    EXPECT_EQ(folder, (root / "data" / "VEXLO Dunwake 75 tri-mode" / "keyboard").wstring() + L"/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Default data lives in res/DefaultData/ with a trailing slash. The default profile is the
    // family name with a ".Json" extension in that folder.
    EXPECT_EQ(device.GetDefaultDataFolder(), (root / "res" / "DefaultData").wstring() + L"/");
    EXPECT_EQ(device.GetDefaultProfileFile(),
              (root / "res" / "DefaultData" / "keyboard.Json").wstring());
    EXPECT_FALSE(std::filesystem::exists(root / "res"));  // the factory folder is never created
}

}  // namespace
}  // namespace dw
