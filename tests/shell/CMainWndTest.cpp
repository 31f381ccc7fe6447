// The main window driven headless: its set-up, the routing of notifications and messages, the
// lighting hand-over, the suspend gate, the overlay, the game events on the virtual clock, the
// product-title message and the worker shutdown.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "../transport/ScriptedHidBackend.h"
#include "MainWndHarness.h"
#include "platform/hid/HidBackendSelection.h"
#include "shell/MainWndMessages.h"
#include "shell/RegisteredMessages.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceTables.h"
#include "ui/core/CButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace dw::test {
namespace {

using ui::TNotifyUI;

// Fixture around one headless main window. Devices added here are owned by the fixture, while the
// harness's family lists and selected pointer only point at them.
class MainWndTest : public ::testing::Test {
protected:
    // Each test starts with the entry points of "windowinit" set aside.
    MainWndTest()
        : initReached(std::exchange(h.parts.reached, {}))
    {}

    // Declared before the window's harness, so the devices outlive the window: its destruction
    // still reaches them, as the program's device list outlives its window.
    std::vector<std::unique_ptr<RecordingDevice>> devices;
    // This must stay declared before initReached. Members are built in declaration order, so the
    // window and its windowinit have already run when initReached takes their entries.
    MainWndHarness h;
    // Holds what windowinit reached; the exchange leaves h.parts.reached empty, so each test sees
    // only the entries its own steps cause.
    std::vector<std::wstring> initReached;
    CMainWnd& Window() { return *h.window; }
    // The registered message ids belong to the window, so hook and product-title ids are looked up
    // through it rather than fixed.
    const CRegisteredMessages& Ids() { return Window().GetMessages(); }

    // Adds a device to a family of the recording device list.
    RecordingDevice& AddDevice(int family, int kind)
    {
        // A unique_ptr keeps each device at one address while the vector grows, which the raw
        // pointers in the family lists depend on.
        devices.push_back(std::make_unique<RecordingDevice>());
        RecordingDevice& device = *devices.back();
        device.SetKindAndRole(kind, role::kCommand);
        // The family list gets a plain pointer; ownership stays in devices until the fixture ends.
        h.parts.families[family].push_back(&device);
        return device;
    }
    // Sends through the companion bus as another program would, then drains the loop so the window
    // has handled the message before the caller checks anything.
    void Broadcast(std::wstring_view name, ui::WPARAM wParam, ui::LPARAM lParam)
    {
        // ASSERT in a void helper ends only this helper on failure; the calling test goes on.
        ASSERT_EQ(h.companion.Broadcast(std::wstring(name), wParam, lParam), platform::kIpcOk);
        h.loop.RunUntilIdle();
    }
    std::wstring LightStatusText() { return h.Find(L"control_light_status")->GetText(); }
};

// The skin loads every required control, and the nested profile row is built through the same
// element callback, so its select panel has the program's own class.
TEST_F(MainWndTest, BuildsItsSkinWithTheProgramsOwnElements)
{
    ASSERT_TRUE(h.created);
    EXPECT_TRUE(Window().GetMissingControls().empty());
    // "DeviceProfileUI" is a layout row: its file is built in place with the same callback,
    // which also creates the select panel inside it.
    ASSERT_NE(h.Find(L"DeviceProfileItem"), nullptr);
    ui::CControlUI* panel = h.Find(L"profile_select_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetClass(), CSelectPanelUI::kClassName);
}

// The sparse layout lists each required control it lacks, while closebtn, which it has, is not
// listed.
TEST(MainWndSkin, MissingRequiredControlsAreReportedWhenTheLayoutLoads)
{
    MainWndHarness h(L"res_sparse.xml");
    ASSERT_TRUE(h.created);
    const std::vector<std::wstring>& missing = h.window->GetMissingControls();
    for (const wchar_t* name :
         {L"setbtn", L"skinbtn", L"No_device_Link", L"control_light_status", L"device_switch"})
        EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
    EXPECT_EQ(std::find(missing.begin(), missing.end(), L"closebtn"), missing.end());
    // A layout without them still runs; the functions that need them do nothing.
    h.window->SendMessage(mainwnd::kMsgRefreshNoDevice, 0, 0);
}

// The window stays hidden after set-up. The slot list has 11 entries, used as slots 0 to 10 later
// on, and exactly the discovery and lighting-sync workers run.
TEST_F(MainWndTest, WindowInitHidesFillsTheSlotsStartsTwoWorkersAndTakesTheLighting)
{
    EXPECT_FALSE(Window().IsWindowVisible()) << "shown only by the first product-title message";
    ASSERT_NE(Window().GetSlotList(), nullptr);
    EXPECT_EQ(Window().GetSlotList()->Count(), 11u);
    for (size_t slot = 0; slot < CWorkerSlots::Count(); ++slot)
        EXPECT_EQ(Window().GetWorkers().IsRunning(slot),
                  slot == mainwnd::kDiscoveryWorker || slot == mainwnd::kLightingSyncWorker)
            << "slot " << slot;
    // windowinit sends a single hand-over announcement, with wParam 1 and lParam 1.
    const auto sent = h.Sent(msgname::kLightHandOverOut);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 1u);
    EXPECT_EQ(sent[0].lParam, 1);
    // The harness's default screen is 1920 x 1080; the display test below gives that screen a DPI
    // of 144.
    EXPECT_EQ(Window().GetScreenWidth(), 1920);
    EXPECT_EQ(Window().GetScreenHeight(), 1080);
    for (const wchar_t* entry :
         {L"languages: apply the language setting", L"device list: create the start-up pages",
          L"audio lighting: set up AudioFile.json"})
        EXPECT_NE(std::find(initReached.begin(), initReached.end(), entry), initReached.end());
}

// 144 DPI is chosen only when the screen is larger than 1500 x 960 in both width and height; any
// other case, or no metrics at all, gives 96. The window is then sized from 1000 x 640 at 96 DPI,
// so at 144 it becomes 1000 * 144 / 96 = 1500 by 640 * 144 / 96 = 960.
TEST(MainWndDisplay, TheDisplayCheckChoosesTheDpiFromTheMonitorAndSizesTheWindow)
{
    struct Case {
        const char* name;
        std::optional<platform::ScreenMetrics> screen;
        int dpi;
    };
    const Case cases[] = {
        {"large monitor", platform::ScreenMetrics{1920, 1080, 0, 0}, 144},
        {"exactly 1500 x 960 is not larger", platform::ScreenMetrics{1500, 960, 0, 0}, 96},
        {"wide but short", platform::ScreenMetrics{2560, 900, 0, 0}, 96},
        {"laptop", platform::ScreenMetrics{1366, 768, 0, 0}, 96},
        {"no display information", std::nullopt, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWndHarness h(L"res.xml", c.screen);
        // Advancing the virtual clock by the display-check delay fires the one-off check.
        h.backend.AdvanceClock(mainwnd::kDisplayCheckDelayMs);  // timer 1011
        EXPECT_EQ(h.window->GetDPI(), c.dpi);
        const ui::UIRect rect = h.window->GetWindowRect();
        EXPECT_EQ(rect.GetWidth(), 1000 * c.dpi / 96);
        EXPECT_EQ(rect.GetHeight(), 640 * c.dpi / 96);
        EXPECT_FALSE(h.window->IsWindowVisible()) << "a hidden window stays hidden";
        // Another second on the clock leaves the rectangle as it was, so the check does not
        // repeat.
        h.backend.AdvanceClock(1000);
        EXPECT_EQ(h.window->GetWindowRect(), rect) << "timer 1011 runs once";
    }
}

// ---- routing -------------------------------------------------------------------------------------

TEST_F(MainWndTest, EveryRoutingRowReachesItsHandler)
{
    // reached lists the handler entries expected in order; an empty list means the notification
    // reaches no handler at all.
    struct Row {
        const wchar_t* type;
        const wchar_t* sender;
        std::vector<std::wstring> reached;
    };
    // The rows show that matching is not the same for every name. key_12 and KEY_3 both reach the
    // key panel, but the upper-case spread and insert buttons reach nothing. keyset_function_combo
    // reaches two handlers, and unknown senders or notification types reach none.
    const Row rows[] = {
        {L"colorchanged", L"deng_Color_Pallet", {L"lighting control: colour changed"}},
        {L"colorchanged", L"DENG_AUDIOCOLOR_PALLET", {L"audio lighting: colour changed"}},
        {L"colorchanged", L"other_pallet", {}},
        {L"selectchanged",
         L"mouse_dpi_option",
         {L"device settings: selection changed (mouse_dpi_option)"}},
        {L"valuechanged", L"light_slider", {L"device settings: slider value (light_slider)"}},
        {L"movevaluechanged", L"light_slider", {L"device settings: slider drag (light_slider)"}},
        {L"killfocus", L"dpi_edit", {L"device settings: edit box left (dpi_edit)"}},
        {L"itemselect",
         L"light_combo_modeSelect",
         {L"lighting control: mode selected (light_combo_modeSelect)"}},
        {L"itemselect",
         L"light_combo_ZZCCmodeSelect",
         {L"lighting control: mode selected (light_combo_ZZCCmodeSelect)"}},
        {L"itemselect", L"light_combo_audiomodeSelect", {L"audio lighting: mode selected"}},
        {L"itemselect",
         L"keyset_function_combo",
         {L"key assignment: function selected (keyset_function_combo)",
          L"key assignment: apply the edited assignment"}},
        {L"itemselect", L"keyset_media_combo", {L"key assignment: apply the edited assignment"}},
        {L"itemselect", L"macro_name_list", {L"macro editor: macro selected"}},
        {L"itemselect", L"custom_eq_name_combo", {L"headset equaliser: preset selected"}},
        {L"click_select_end",
         L"device_key_light",
         {L"key panel: rubber-band selection (keyboard)"}},
        {L"click_select_end",
         L"mouse_device_key_light",
         {L"key panel: rubber-band selection (mouse)"}},
        {L"click", L"key_12", {L"key panel: key button (12)"}},
        {L"click", L"KEY_3", {L"key panel: key button (3)"}},
        {L"click", L"color_option_2", {L"lighting control: colour option (2)"}},
        {L"click", L"audiocolor_option_5", {L"audio lighting: colour option (5)"}},
        {L"click", L"DPI_color_option_1", {L"colour palette: DPI stage colour (1)"}},
        {L"click", L"default_btn", {L"profiles: restore defaults"}},
        {L"click", L"Device_Copy_Btn", {L"profile list: button (Device_Copy_Btn)"}},
        {L"click",
         L"device_profile_edit_save_btn",
         {L"profile list: button (device_profile_edit_save_btn)"}},
        {L"click", L"key_butt_keysave", {L"key assignment: button (key_butt_keysave)"}},
        {L"click", L"macro_btn_starredio", {L"macro recording: start"}},
        {L"click", L"macro_btn_stopredio", {L"macro recording: stop"}},
        {L"click", L"macro_btn_deleteall", {L"macro editor: button (macro_btn_deleteall)"}},
        {L"click", L"shootdate_import_btn", {L"recoil patterns: button (shootdate_import_btn)"}},
        {L"click", L"bullet_selected_next", {L"recoil patterns: button (bullet_selected_next)"}},
        {L"click", L"custom_bright_color_btn", {L"lighting control: all custom keys (lit)"}},
        {L"click", L"custom_off_color_btn", {L"lighting control: all custom keys (dark)"}},
        {L"click", L"deng_same_mode", {L"device list: synchronised lighting"}},
        {L"click", L"hs_EQ_btn_delete", {L"headset equaliser: button (hs_EQ_btn_delete)"}},
        {L"click", L"profile_fun_spread_btn", {L"profile list: panel"}},
        {L"click", L"Profile_Fun_Spread_Btn", {}},
        {L"click",
         L"macro_inset_moveupkey_btn",
         {L"macro editor: insert button (macro_inset_moveupkey_btn)"}},
        {L"click", L"MACRO_INSET_MOVEUPKEY_BTN", {}},
        {L"click", L"device_select_prev", {L"device list: select the previous entry"}},
        {L"click", L"device_select_next", {L"device list: select the next entry"}},
        {L"click", L"Close_bkColor_btn", {L"audio lighting: background colour"}},
        {L"click", L"music_setting_btn", {L"audio lighting: style window"}},
        {L"click", L"skinbtn", {L"skin window: open"}},
        {L"click", L"setbtn", {L"settings window: open (placed)"}},
        {L"click", L"no_such_btn", {}},
        {L"click_wpremove", L"key_1", {}},
        {L"itemactivate", L"macro_action", {L"macro editor: action activated"}},
        {L"itemclick", L"macro_name_list", {}},
    };
    for (const Row& row : rows) {
        // Each wide character is narrowed by truncation, which keeps these ASCII names readable in
        // the trace.
        SCOPED_TRACE(testing::Message()
                     << std::string(row.type, row.type + wcslen(row.type)) << " "
                     << std::string(row.sender, row.sender + wcslen(row.sender)));
        // A control of the skin when it has one by that name (the caption buttons are
        // recognised by pointer), else a control standing alone with the name.
        ui::CButtonUI loose;
        // The loose button stands in only when the skin has no control by that name; it lives for
        // one row.
        loose.SetName(row.sender);
        ui::CControlUI* sender = h.Find(row.sender);
        TNotifyUI msg;
        msg.sType = row.type;
        msg.pSender = sender != nullptr ? sender : &loose;
        // Cleared per row, so the comparison below sees only what this notification caused.
        h.parts.reached.clear();
        Window().Notify(msg);
        // An exact vector comparison, so an extra handler, a missing one or a change of order all
        // fail the row.
        EXPECT_EQ(h.parts.reached, row.reached);
    }
}

// Three clicks give only two openings, the keyboard page and then the mouse page, in that order.
TEST_F(MainWndTest, DesktopSettingsButtonsOpenTheKeyboardOrMousePage)
{
    for (const wchar_t* name : {L"windowdeviceset_0", L"windowdeviceset_1", L"windowdeviceset_2"}) {
        ui::CButtonUI button;
        button.SetName(name);
        TNotifyUI msg;
        msg.sType = ui::notify::kClick;
        msg.pSender = &button;
        Window().Notify(msg);
    }
    EXPECT_EQ(h.launcher.opened,
              (std::vector<platform::DesktopSettingsPage>{platform::DesktopSettingsPage::Keyboard,
                                                          platform::DesktopSettingsPage::Mouse}));
}

TEST_F(MainWndTest, FocusOnTheKeyEditInstallsTheHookAndMessage1054Switches)
{
    // The set-focus notification goes through the paint manager as a real focus change would, and
    // installs the hook. The hook message sent next then removes it, so both entries appear in
    // that order.
    h.window->GetPaintManager().SendNotify(h.Find(L"keyset_keyboard_text_edit"),
                                           ui::notify::kSetFocus);
    Window().SendMessage(mainwnd::kMsgHook, 0, 0);
    EXPECT_EQ(h.parts.reached,
              (std::vector<std::wstring>{L"input hook: install", L"input hook: remove"}));
}

// A keyboard is selected so the key-assignment inputs have a device to act on.
TEST_F(MainWndTest, SettingTheEditingStateLocksTheDeviceListAndFreesTheKeyInputs)
{
    RecordingDevice& keyboard = AddDevice(family::kKeyboard, kind::kKeyboard);
    h.parts.selected = &keyboard;
    // (true, false) disables the device list, reads back editing state 0 and enables the key
    // inputs.
    Window().SetEditingState(true, false);
    EXPECT_FALSE(h.Find(L"device_select_layout")->IsEnabled());
    EXPECT_EQ(Window().GetEditingState(), 0);
    EXPECT_TRUE(h.parts.Reached(L"key assignment: inputs enabled (on)"));

    h.parts.reached.clear();
    // (false, true) leaves the list disabled from the step before, reads back 1 and reaches no
    // handler.
    Window().SetEditingState(false, true);
    EXPECT_FALSE(h.Find(L"device_select_layout")->IsEnabled()) << "the list is left alone";
    EXPECT_EQ(Window().GetEditingState(), 1);
    EXPECT_TRUE(h.parts.reached.empty());

    // (true, true) enables the list again.
    Window().SetEditingState(true, true);
    EXPECT_TRUE(h.Find(L"device_select_layout")->IsEnabled());
}

// ---- lighting hand-over ----------------------------------------------------------------------------

TEST_F(MainWndTest, TogglingLightControlTwiceRestoresFlagAndTextAndBroadcastsOnceEachTime)
{
    // A mouse and a headset show which families take part in the hand-over: only the mouse's
    // lighting follows the flag.
    RecordingDevice& mouse = AddDevice(family::kMouse, kind::kMouse);
    RecordingDevice& headset = AddDevice(family::kHeadset, kind::kHeadset);
    const std::wstring textBefore = LightStatusText();
    ASSERT_EQ(Window().GetLightControlFlag(), 1);
    ASSERT_EQ(h.Sent(msgname::kLightHandOverOut).size(), 1u) << "the announcement at windowinit";
    // The window is shown before the clicks on the status control.
    Broadcast(msgname::kProductTitle, 0, 0);

    // The first click clears the flag, sets the off text, turns off the mouse's lighting and sends
    // a second hand-over with lParam 0.
    h.Click(L"control_light_status");
    EXPECT_EQ(Window().GetLightControlFlag(), 0);
    EXPECT_EQ(LightStatusText(), CMainWnd::kLightControlOffText);
    EXPECT_EQ(mouse.GetLightingEnabled(), 0);
    EXPECT_EQ(headset.GetLightingEnabled(), 1) << "the headset is not handed over";
    auto sent = h.Sent(msgname::kLightHandOverOut);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].wParam, 1u);
    EXPECT_EQ(sent[1].lParam, 0);

    // The second click puts back the flag, the text seen before the first click and the mouse's
    // lighting, and sends a third hand-over with lParam 1.
    h.Click(L"control_light_status");
    EXPECT_EQ(Window().GetLightControlFlag(), 1);
    EXPECT_EQ(LightStatusText(), textBefore);
    EXPECT_EQ(mouse.GetLightingEnabled(), 1);
    sent = h.Sent(msgname::kLightHandOverOut);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].lParam, 1);
}

// The steps are cumulative: each starts from the state the previous one left. Only wParam 1 with
// lParam 0 or 1 changes the flag, and the receiver keyboard's lighting follows the flag every
// time.
TEST_F(MainWndTest, ReceivedHandOverSetsTheFlagOnlyWithWParam1)
{
    RecordingDevice& keyboard = AddDevice(family::kKeyboard, kind::kKeyboardReceiver);
    struct Step {
        ui::WPARAM wParam;
        ui::LPARAM lParam;
        int flag;
        const wchar_t* text;
    };
    const Step steps[] = {
        {2, 0, 1, CMainWnd::kLightControlOnText},  // wParam 2 changes nothing
        {1, 0, 0, CMainWnd::kLightControlOffText}, {2, 1, 0, CMainWnd::kLightControlOffText},
        {1, 7, 0, CMainWnd::kLightControlOffText},  // an unknown lParam changes nothing either
        {1, 1, 1, CMainWnd::kLightControlOnText},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "EBF17 " << step.wParam << "," << step.lParam);
        Broadcast(msgname::kLightHandOverIn, step.wParam, step.lParam);
        EXPECT_EQ(Window().GetLightControlFlag(), step.flag);
        EXPECT_EQ(LightStatusText(), step.text);
        EXPECT_EQ(keyboard.GetLightingEnabled(), step.flag);
    }
    // Only the windowinit announcement was ever sent.
    EXPECT_EQ(h.Sent(msgname::kLightHandOverOut).size(), 1u)
        << "receiving never answers with EBF16";
}

// ---- suspend -----------------------------------------------------------------------------------------

TEST_F(MainWndTest, WhileSuspendedHookGameAndPrivateMessagesAreIgnoredAndDeviceMessagesHeld)
{
    // The mouse is selected so any game event or hook handler would have a device to reach, which
    // makes the empty calls list below meaningful.
    RecordingDevice& mouse = AddDevice(family::kMouse, kind::kMouse);
    h.parts.selected = &mouse;
    // Going to sleep turns the devices' lighting off.
    h.power.AnnounceSleep(true);
    EXPECT_FALSE(Window().IsNotSuspended());
    EXPECT_EQ(mouse.GetLightingEnabled(), 0) << "the lighting goes off for the sleep";

    h.parts.reached.clear();
    // Hook, mouse-hook and game messages sent during sleep are dropped for good, not held.
    h.loop.PostMessage(h.Hwnd(), Ids().hook[0], 1, 2);
    h.loop.PostMessage(h.Hwnd(), Ids().mouseHook[4], 1, 2);
    Broadcast(msgname::kGameMessages[0], 0, 9);
    // The discovery worker has claimed or released these slots already: they wait for the
    // wake-up instead of being lost.
    Window().SendMessage(mainwnd::kMsgDeviceArrival, 4, 0);
    Window().SendMessage(mainwnd::kMsgDeviceRemoval, 1, 0);
    h.loop.RunUntilIdle();
    // Running the clock past the game restore delay shows that the dropped game message armed no
    // restore either.
    h.backend.AdvanceClock(mainwnd::kGameRestoreDelayMs);
    EXPECT_TRUE(h.parts.reached.empty());
    EXPECT_TRUE(mouse.calls.empty());

    // The product-title message is handled before the gate.
    Broadcast(msgname::kProductTitle, 0, 1);
    EXPECT_TRUE(Window().IsWindowVisible());

    h.parts.reached.clear();
    // Waking applies the light-control flag again and then delivers the held arrival and removal
    // in the order they came.
    h.power.AnnounceSleep(false);
    EXPECT_TRUE(Window().IsNotSuspended());
    EXPECT_EQ(mouse.GetLightingEnabled(), 1) << "the light-control flag is applied again";
    EXPECT_EQ(h.parts.reached, (std::vector<std::wstring>{L"device list: device arrival (slot 4)",
                                                          L"device list: device removal (slot 1)"}))
        << "the held arrival and removal, in order, at the wake-up";
    h.parts.reached.clear();
    // After the wake-up the same two hook messages reach their handlers.
    h.loop.PostMessage(h.Hwnd(), Ids().hook[0], 1, 2);
    h.loop.PostMessage(h.Hwnd(), Ids().mouseHook[4], 1, 2);
    h.loop.RunUntilIdle();
    EXPECT_EQ(h.parts.reached,
              (std::vector<std::wstring>{L"input hook: message (0)", L"input hook: message (18)"}));
    // A second sleep and wake finds nothing held, so no entry is added to the two from the hook
    // messages.
    h.power.AnnounceSleep(true);
    h.power.AnnounceSleep(false);
    EXPECT_EQ(h.parts.reached.size(), 2u) << "held messages are delivered once";
}

// ---- overlay, slots, copy data --------------------------------------------------------------------------

TEST_F(MainWndTest, Message3330RefreshesTheNoDeviceOverlayFromTheSelectedDevice)
{
    // kind 0 leaves no device selected. cachedStatus is the keyboard link state the device list
    // keeps, and status is the wParam the refresh message carries.
    struct Case {
        const char* name;
        int kind;  // 0: no device selected
        bool opened;
        uint8_t cachedStatus;
        ui::WPARAM status;
        bool overlay;
    };
    // No device always shows the overlay, and a mouse needs only an open connection. A cable
    // keyboard goes by the cached status and ignores the message's status, while a receiver
    // keyboard needs an open connection and goes by the status the message carries.
    const Case cases[] = {
        {"no device", 0, false, 0, 0x40, true},
        {"mouse not opened", kind::kMouse, false, 0, 0, true},
        {"mouse opened", kind::kMouse, true, 0, 0, false},
        {"keyboard by cable: its own status, linked", kind::kKeyboard, true, 0x40, 0, false},
        {"keyboard by cable: its own status, not linked", kind::kKeyboard, true, 0, 0x40, true},
        {"receiver keyboard linked", kind::kKeyboardReceiver, true, 0, 0x40, false},
        {"receiver keyboard not linked", kind::kKeyboardReceiver, true, 0, 0, true},
        {"receiver keyboard closed", kind::kKeyboardReceiver, false, 0, 0x40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device;
        device.SetKindAndRole(c.kind, role::kCommand);
        // The scripted backend is selected only for the Connect call and cleared straight after,
        // so nothing later opens through it.
        if (c.opened) {
            // An opened device is connected to a scripted node that stands for its command
            // interface; the connection keeps the node it opened.
            hid::SelectHidBackend(std::make_shared<test::ScriptedHidBackend>());
            const bool connected = device.CommandTransport().Connect(
                LinkSide::Wired, L"hid#vid_5a3c&pid_6a3e&mi_01#/dev/hidraw-test0");
            hid::SelectHidBackend(nullptr);
            ASSERT_TRUE(connected);
        }
        h.parts.selected = c.kind == 0 ? nullptr : &device;
        h.parts.keyboardLinkStatus = c.cachedStatus;
        // The overlay starts in the state opposite to the expected one, so the check below proves
        // the message set it.
        h.Find(L"No_device_Link")->SetVisible(!c.overlay);
        Window().SendMessage(mainwnd::kMsgRefreshNoDevice, c.status, 0);
        EXPECT_EQ(h.Visible(L"No_device_Link"), c.overlay);
        // The device is local to this iteration, so the selected pointer is cleared before the
        // device is destroyed.
        h.parts.selected = nullptr;
    }
}

// After a scan, the overlay hides only when an opened device sits on a claimed slot and, for a
// keyboard, a link state has been read.
TEST_F(MainWndTest, AfterAScanOnlyAnOpenDeviceOnAClaimedSlotHidesTheOverlay)
{
    // Slot rows of the interface table.
    constexpr size_t kKeyboardCommand = 0;
    constexpr size_t kKeyboardNotification = 1;
    constexpr size_t kMouseCommand = 4;
    struct Case {
        const char* name;
        std::vector<size_t> claimed;
        int openedKind;  // 0: no device has its connection open
        bool overlay;
    };
    const Case cases[] = {
        {"nothing claimed", {}, 0, true},
        // The discovery claims the notification interface first; the cable is pulled before
        // the command interface is claimed.
        {"only a keyboard's notification interface", {kKeyboardNotification}, 0, true},
        {"a mouse whose connection did not open", {kMouseCommand}, 0, true},
        {"a mouse connected", {kMouseCommand, kMouseCommand + 1}, kind::kMouse, false},
        // Without a read link state the keyboard counts as not linked.
        {"a keyboard connected, link unknown",
         {kKeyboardCommand, kKeyboardNotification},
         kind::kKeyboard,
         true},
    };
    CDeviceSlotList& slotList = *Window().GetSlotList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each claimed row gets its own path, so the slot list takes every claim as a separate
        // interface.
        for (size_t row : c.claimed) {
            DeviceInterfaceEntry probe = DeviceInterfaceEntry::FromRow(kSupportedInterfaces[row]);
            probe.path = L"/dev/hidraw-test" + std::to_wstring(row);
            int slot = -1;
            // ClaimSlot reports the slot it chose through its out parameter; only success matters
            // here.
            ASSERT_TRUE(slotList.ClaimSlot(probe, slot));
        }
        if (c.openedKind != 0) {
            RecordingDevice& device =
                AddDevice(FamilyOfKind(static_cast<uint16_t>(c.openedKind)), c.openedKind);
            hid::SelectHidBackend(std::make_shared<test::ScriptedHidBackend>());
            const bool connected = device.CommandTransport().Connect(
                LinkSide::Wired, L"hid#vid_5a3c&pid_6a3e&mi_01#/dev/hidraw-test0");
            hid::SelectHidBackend(nullptr);
            ASSERT_TRUE(connected);
        }
        h.Find(L"No_device_Link")->SetVisible(!c.overlay);
        // What an arrival sends once the device list has handled it.
        Window().SendMessage(Ids().productTitle, 0, mainwnd::kShowAfterFirstScan);
        EXPECT_EQ(h.Visible(L"No_device_Link"), c.overlay);

        // The cleanup releases every connected slot and empties the family lists, so the next case
        // starts with nothing claimed or listed. The devices themselves stay owned by the fixture
        // until the test ends.
        for (size_t slot : slotList.ConnectedSlots())
            slotList.ReleaseSlot(slot);
        for (auto& familyDevices : h.parts.families)
            familyDevices.clear();
    }
}

// Slots 0 to 10 exist, so 0 and 10 reach the device list. 11 and the largest WPARAM are dropped
// without reaching any handler.
TEST_F(MainWndTest, ArrivalAndRemovalIgnoreSlotIndexesOutsideTheSlotList)
{
    for (ui::WPARAM slot : {ui::WPARAM{0}, ui::WPARAM{10}, ui::WPARAM{11}, ~ui::WPARAM{0}}) {
        Window().SendMessage(mainwnd::kMsgDeviceArrival, slot, 0);
        Window().SendMessage(mainwnd::kMsgDeviceRemoval, slot, 0);
    }
    EXPECT_EQ(h.parts.reached,
              (std::vector<std::wstring>{L"device list: device arrival (slot 0)",
                                         L"device list: device removal (slot 0)",
                                         L"device list: device arrival (slot 10)",
                                         L"device list: device removal (slot 10)"}));
}

TEST_F(MainWndTest, CopyDataPayloadsLongerThanTheirBuffersAreCut)
{
    // delivered is the byte count expected to reach the handler; nullopt means the payload is
    // dropped.
    struct Case {
        uintptr_t kind;
        size_t size;
        std::optional<size_t> delivered;
    };
    // Kind 1 is cut to 4280 bytes and kind 2 to 156. Kind 3, and a kind-1 payload with no bytes,
    // reach nothing.
    const Case cases[] = {
        {1, 10, 10},   {1, 4280, 4280}, {1, 4281, 4280},       {1, 60000, 4280},     {2, 156, 156},
        {2, 157, 156}, {2, 5000, 156},  {3, 10, std::nullopt}, {1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.size << " bytes");
        std::vector<uint8_t> bytes(c.size);
        // Starting the byte sequence at the size makes each case's bytes differ, so the kept
        // buffer has to match this payload's own first bytes.
        std::iota(bytes.begin(), bytes.end(), static_cast<uint8_t>(c.size));
        h.parts.audioBlockSizes.clear();
        h.loop.SendCopyData(h.Hwnd(), nullptr, c.kind, bytes);
        if (!c.delivered) {
            EXPECT_TRUE(h.parts.audioBlockSizes.empty());
            continue;
        }
        EXPECT_EQ(h.parts.audioBlockSizes, std::vector<size_t>{*c.delivered});
        // Kind 1 is kept as the spectrum and kind 2 as the levels; the prefix comparison shows the
        // cut keeps the front of the payload.
        const std::span<const uint8_t> kept =
            c.kind == 1 ? Window().GetAudioSpectrum() : Window().GetAudioLevels();
        ASSERT_EQ(kept.size(), *c.delivered);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), bytes.begin()));
    }
}

// The same 4280-byte cut holds when the block travels over the companion bus to the main program's
// name.
TEST_F(MainWndTest, CopyDataFromTheAudioProgramArrivesThroughTheBus)
{
    const std::vector<uint8_t> block(5000, 0x5A);
    ASSERT_EQ(h.companion.SendCopyData(std::string(platform::kMainProgramName), 1, block),
              platform::kIpcOk);
    h.loop.RunUntilIdle();
    EXPECT_EQ(h.parts.audioBlockSizes, std::vector<size_t>{4280});
}

// ---- game events ---------------------------------------------------------------------------------------

TEST_F(MainWndTest, AGameEventSwitchesTheEffectAndTheTimerRestoresItAfter5000ms)
{
    RecordingDevice& keyboard = AddDevice(family::kKeyboard, kind::kKeyboard);
    // The record is set through the base class, bypassing the recording override. That keeps the
    // set-up out of calls, so calls holds only what the event does.
    LightingRecord record;
    record.SelectItem = 5;
    keyboard.CKestovarUSBDevice::SetLightingRecord(record);
    keyboard.SetSynchronisedLighting(1);
    h.parts.selected = &keyboard;
    // A game event and its restore each make exactly these four calls, in this order.
    const std::vector<std::string> applied{"SetLightingRecord", "SaveProfile",
                                           "ApplyLightingEffect", "ApplySettings(0,0,1)"};

    // The whole lParam, 0x10C = 268, reaches the effect selector, while its low byte, 12, becomes
    // the selected effect.
    Broadcast(msgname::kGameMessages[0], 0,
              0x10C);  // Game_Start, code 0, effect 12 in the low byte
    // The event turns synchronised lighting off, keeps the previous effect 5 in OldLedmode and
    // passes the screen width to the device.
    EXPECT_EQ(keyboard.GetSynchronisedLighting(), 0);
    EXPECT_EQ(keyboard.calls, applied);
    EXPECT_EQ(keyboard.GetLightingRecord().SelectItem, 12);
    EXPECT_EQ(keyboard.GetLightingRecord().OldLedmode, 5);
    EXPECT_EQ(keyboard.lastScreenWidth, 1920);
    EXPECT_TRUE(h.parts.Reached(L"lighting control: select effect (268)"));

    keyboard.calls.clear();
    // One millisecond short of the restore delay nothing happens. The final millisecond makes the
    // same four calls and brings back effect 5.
    h.backend.AdvanceClock(mainwnd::kGameRestoreDelayMs - 1);
    EXPECT_TRUE(keyboard.calls.empty());
    h.backend.AdvanceClock(1);
    EXPECT_EQ(keyboard.calls, applied);
    EXPECT_EQ(keyboard.GetLightingRecord().SelectItem, 5);
    EXPECT_TRUE(h.parts.Reached(L"lighting control: select effect (5)"));

    keyboard.calls.clear();
    // Three more delays add no calls, so the restore timer is a one-off.
    h.backend.AdvanceClock(3 * mainwnd::kGameRestoreDelayMs);
    EXPECT_TRUE(keyboard.calls.empty()) << "the restore runs once";
}

TEST_F(MainWndTest, GameEventCodesKeepOrReplaceTheEffectToComeBackTo)
{
    struct Case {
        const char* name;
        ui::WPARAM code;
        uint8_t current;
        uint8_t oldBefore;
        uint8_t oldAfter;
        bool changes;
    };
    // A start (code 0) keeps the current effect to come back to, or effect 1 when the current one
    // is 0 or above 20. End (1) and kill (2) keep what was kept before. Code 3 changes nothing but
    // still arms the restore.
    const Case cases[] = {
        {"start keeps the current effect", 0, 7, 3, 7, true},
        {"start from effect 0 keeps effect 1", 0, 0, 3, 1, true},
        {"start from an index above 20 keeps effect 1", 0, 21, 3, 1, true},
        {"end keeps the effect kept before", 1, 7, 3, 3, true},
        {"kill keeps the effect kept before", 2, 7, 3, 3, true},
        {"an unknown code changes nothing", 3, 7, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device;
        device.SetKindAndRole(kind::kMouse, role::kCommand);
        LightingRecord record;
        record.SelectItem = c.current;
        record.OldLedmode = c.oldBefore;
        device.CKestovarUSBDevice::SetLightingRecord(record);
        h.parts.selected = &device;
        // Each code is sent as the game message at its index, modulo 4, with lParam 9 as the
        // effect to switch to.
        Broadcast(msgname::kGameMessages[c.code % 4], c.code, 9);
        EXPECT_EQ(device.GetLightingRecord().OldLedmode, c.oldAfter);
        EXPECT_EQ(device.GetLightingRecord().SelectItem, c.changes ? 9 : c.current);
        // The restore timer runs in every case; it puts the kept effect back.
        h.backend.AdvanceClock(mainwnd::kGameRestoreDelayMs);
        // In every case, the unknown code included, the restore sets the selected effect to the
        // kept one.
        EXPECT_EQ(device.GetLightingRecord().SelectItem, c.oldAfter);
        // Cleared before the local device is destroyed at the end of the iteration.
        h.parts.selected = nullptr;
    }
}

TEST_F(MainWndTest, AGameEventWithoutADeviceOnlyArmsTheRestore)
{
    // With no device selected, the event selects no effect but still starts the restore timer.
    Broadcast(msgname::kGameMessages[1], 1, 4);
    EXPECT_FALSE(h.parts.Reached(L"lighting control: select effect (4)"));
    // A device selected before the timer fires gets its kept effect back.
    RecordingDevice& mouse = AddDevice(family::kMouse, kind::kMouse);
    LightingRecord record;
    record.SelectItem = 9;
    record.OldLedmode = 2;
    mouse.CKestovarUSBDevice::SetLightingRecord(record);
    // The mouse is selected only after the event, yet when the timer fires it gets its kept
    // effect, 2.
    h.parts.selected = &mouse;
    h.backend.AdvanceClock(mainwnd::kGameRestoreDelayMs);
    EXPECT_EQ(mouse.GetLightingRecord().SelectItem, 2);
}

// ---- showing and hiding ------------------------------------------------------------------------------

TEST_F(MainWndTest, TheProductTitleMessageRestoresAHiddenOrMinimisedWindowAndClearsTheHolds)
{
    RecordingDevice& mouse = AddDevice(family::kMouse, kind::kMouseReceiver);
    // A receiver mouse with the power page flag and a link-status hold set; showing the window
    // must clear the hold.
    mouse.SetPowerPageFlag(1);
    ASSERT_TRUE(mouse.SetLinkStatusHold(1));
    ASSERT_FALSE(Window().IsWindowVisible());

    // The show message from a second instance makes the window visible, not minimised, and clears
    // the hold. The overlay appears because no slot is connected.
    Broadcast(msgname::kProductTitle, 0, mainwnd::kShowFromSecondInstance);
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_FALSE(Window().IsIconic());
    EXPECT_EQ(mouse.GetLinkStatusHold(), 0);
    EXPECT_TRUE(h.Visible(L"No_device_Link")) << "no slot is connected";

    // A minimised window is brought back by the same message.
    Window().SendMessage(ui::WM_SYSCOMMAND, ui::SC_MINIMIZE, 0);
    ASSERT_TRUE(Window().IsIconic());
    Broadcast(msgname::kProductTitle, 0, mainwnd::kShowFromSecondInstance);
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_FALSE(Window().IsIconic());
}

TEST(MainWndPutAway, CloseHidesToTheTrayOrMinimisesWhereTheDesktopHasNoTray)
{
    struct Case {
        const char* name;
        bool trayAvailable;
        const wchar_t* button;
        // Minimised means the window stays visible in the task bar but is iconic; hidden means
        // neither.
        bool hidden;  // else minimised, still visible in the task bar
        int hold;     // the keyboard's link-status hold afterwards
        bool popupClosed;
    };
    // Close hides the window where there is a tray and minimises it where there is none, and only
    // close with a tray leaves the keyboard's hold at 1. The no-device OK button does the same
    // hiding or minimising but leaves the settings popup open.
    const Case cases[] = {
        {"close, tray", true, L"closebtn", true, 1, true},
        {"close, no tray", false, L"closebtn", false, 0, true},
        {"no-device OK, tray", true, L"nodevice_ok_btn", true, 0, false},
        {"no-device OK, no tray", false, L"nodevice_ok_btn", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyboard is declared before its harness, so it outlives the window within each case,
        // as the fixture's devices do.
        RecordingDevice keyboard;
        keyboard.SetKindAndRole(kind::kKeyboard, role::kCommand);
        keyboard.SetPowerPageFlag(1);
        // Each case builds its own window, so the tray availability set next holds only for that
        // window.
        MainWndHarness h;
        h.parts.families[family::kKeyboard].push_back(&keyboard);
        h.backend.SetSystemTrayAvailable(c.trayAvailable);
        ASSERT_TRUE(h.window->GetTrayIcon().IsCreated())
            << "the icon exists with or without a tray to show it";
        ASSERT_EQ(h.window->GetTrayIcon().IsInSystemTray(), c.trayAvailable);
        // The first scan shows the window, with the no-device notice: nothing is connected.
        h.window->SendMessage(h.window->GetMessages().productTitle, 0,
                              mainwnd::kShowAfterFirstScan);
        ASSERT_TRUE(h.window->IsWindowVisible());
        ui::CWindowWnd popup;
        ASSERT_TRUE(popup.Create(h.loop, nullptr, L"settings", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {10, 10, 100, 100}));
        h.window->SetPopupWindow(CMainWnd::Popup::Settings, popup.GetHWND());

        // putAway is a running count; the check below only needs it to grow.
        const int putAway = h.parts.putAway;
        h.Click(c.button);
        EXPECT_NE(h.Hwnd(), nullptr) << "the window is never closed";
        EXPECT_GT(h.parts.putAway, putAway) << "hidden or minimised, a recording ends";
        EXPECT_FALSE(h.loop.IsQuitRequested());
        EXPECT_EQ(h.window->IsWindowVisible(), !c.hidden);
        EXPECT_EQ(h.window->IsIconic(), !c.hidden);
        EXPECT_EQ(keyboard.GetLinkStatusHold(), c.hold);
        EXPECT_EQ(popup.GetHWND() == nullptr, c.popupClosed);
        // A tray click is handled only where the tray exists, so without one the task bar is the
        // only way back to a minimised window.
        EXPECT_EQ(h.backend.ClickTray(ui::TrayEvent::LeftClick), c.trayAvailable)
            << "the tray is the way back";
    }
}

TEST_F(MainWndTest, TheTrayIconTogglesTheWindowAndOpensItsMenu)
{
    // Each left-button release toggles the window: the first shows it, with the overlay, and the
    // second hides it.
    Window().SendMessage(mainwnd::kMsgTrayIcon, ui::CTrayIcon::kTrayIconId, ui::WM_LBUTTONUP);
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_TRUE(h.Visible(L"No_device_Link")) << "nothing is connected";
    Window().SendMessage(mainwnd::kMsgTrayIcon, ui::CTrayIcon::kTrayIconId, ui::WM_LBUTTONUP);
    EXPECT_FALSE(Window().IsWindowVisible());

    // A right-button release opens the menu only after the tray menu delay has run on the virtual
    // clock.
    Window().SendMessage(mainwnd::kMsgTrayIcon, ui::CTrayIcon::kTrayIconId, ui::WM_RBUTTONUP);
    EXPECT_FALSE(h.parts.Reached(L"tray: open the menu"));
    h.backend.AdvanceClock(mainwnd::kTrayMenuDelayMs);
    EXPECT_TRUE(h.parts.Reached(L"tray: open the menu"));
}

TEST_F(MainWndTest, MenuCommandsReachTheirWindowsAndExitClosesTheMainWindow)
{
    // The command name goes in WPARAM as a pointer to a local string; SendMessage is synchronous,
    // so the string outlives its use.
    for (const wchar_t* command : {L"about_menu", L"setwnd_menu", L"macro_action_edit"}) {
        const std::wstring name = command;
        Window().SendMessage(mainwnd::kMsgMenuCommand, reinterpret_cast<ui::WPARAM>(&name), 0);
    }
    // The open-settings message opens the same centred settings window as the setwnd_menu command.
    Window().SendMessage(mainwnd::kMsgOpenSettings, 0, 0);
    EXPECT_EQ(h.parts.reached,
              (std::vector<std::wstring>{L"about box: open", L"settings window: open (centred)",
                                         L"macro editor: menu command (macro_action_edit)",
                                         L"settings window: open (centred)"}));

    // Exit destroys the window and requests quit once the loop is drained.
    const std::wstring exit = L"exit";
    Window().SendMessage(mainwnd::kMsgMenuCommand, reinterpret_cast<ui::WPARAM>(&exit), 0);
    h.loop.RunUntilIdle();
    EXPECT_EQ(h.Hwnd(), nullptr);
    EXPECT_TRUE(h.loop.IsQuitRequested());
}

// Destroying the window stops every worker slot. Each of the two workers ran once and both ended,
// the audio-capture program is stopped and quit is requested.
TEST_F(MainWndTest, DestroyingTheWindowStopsEveryWorker)
{
    ASSERT_TRUE(Window().GetWorkers().IsRunning(mainwnd::kDiscoveryWorker));
    Window().DestroyWindow();
    for (size_t slot = 0; slot < CWorkerSlots::Count(); ++slot)
        EXPECT_FALSE(Window().GetWorkers().IsRunning(slot)) << "slot " << slot;
    EXPECT_EQ(h.parts.discoveryRuns.load(), 1);
    EXPECT_EQ(h.parts.lightingRuns.load(), 1);
    EXPECT_EQ(h.parts.workersEnded.load(), 2);
    EXPECT_TRUE(h.parts.Reached(L"audio lighting: stop the audio-capture program"));
    EXPECT_TRUE(h.loop.IsQuitRequested());
}

}  // namespace
}  // namespace dw::test
