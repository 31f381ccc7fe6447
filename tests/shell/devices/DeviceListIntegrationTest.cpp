// The device list in the real main window, headless, with emulated devices plugged and pulled:
// entries appear, switch between cable and receiver, go, select and synchronise as a user sees
// them.

#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <random>
#include <vector>

#include "DeviceListHarness.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatedDevice.h"
#include "shell/devices/CCircleProgressUI.h"
#include "shell/devices/CMpDevicePowerUI.h"
#include "shell/devices/ControlLookup.h"
#include "shell/devices/DeviceListConstants.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CommandFrame.h"
#include "transport/DeviceKinds.h"
#include "ui/core/COptionUI.h"

namespace dw::test {
namespace {

using emu::DeviceModel;

size_t CountEntries(const char* folder)
{
    size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

// Each test gets a fresh harness `h`, so emulated devices, timers and the window never carry over
// between tests. An assertion failing in SetUp ends the test before its body runs.
class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.created); }

    // The first scan has shown the window.
    void WaitForFirstScan()
    {
        // An assertion failing here returns only from this helper. The failure is still recorded,
        // and the test body goes on.
        ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));
    }

    DeviceListHarness h;
};

TEST_F(DeviceListTest, StartUpCreatesTheThreeHiddenPagesAndShowsNoDevice)
{
    WaitForFirstScan();
    // Start-up builds one hidden page for each of the mouse, keyboard and mousepad families. The
    // headset's page is only added when a headset arrives, as the headset test below shows going
    // from three entries to four.
    ASSERT_EQ(h.devices.Entries().size(), 3u);
    for (int f : {family::kMouse, family::kKeyboard, family::kMousepad}) {
        ASSERT_NE(h.Entry(f), nullptr);
        EXPECT_FALSE(h.EntryVisible(f));
        EXPECT_TRUE(h.Entry(f)->MissingControls().empty());
    }
    EXPECT_EQ(h.Entry(family::kKeyboard)->GetIcons().normal,
              L"common/device_ico/kb_device_normal.png");
    // There is one power control per entry, so its count follows the entry count: three here and
    // four once the headset page exists.
    EXPECT_EQ(h.devices.PowerControls().size(), 3u);
    EXPECT_TRUE(h.Visible(devlist::kNoDeviceLink));
    EXPECT_EQ(h.devices.SelectedDevice(), nullptr);
}

TEST_F(DeviceListTest, KeyboardByCableAppearsSelectedAndConnected)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Keyboard).PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    CKestovarUSBDevice* keyboard = h.Device(family::kKeyboard);
    // Selection goes to the first device to become visible. Later arrivals leave it alone, as the
    // removal test checks.
    EXPECT_EQ(h.devices.SelectedDevice(), keyboard) << "the first device shown is selected";
    EXPECT_TRUE(keyboard->CommandTransport().IsOpened());
    EXPECT_FALSE(keyboard->CommandTransport().InReceiverMode());
    // A cable connection uses the wired chunk size. The receiver connection in the
    // cable-and-receiver test uses kReceiverChunkSize, so this value tells which path the
    // transport took.
    EXPECT_EQ(keyboard->CommandTransport().ChunkSize(), kWiredChunkSize);
    EXPECT_EQ(h.devices.ConnectedCount(), 1u);
    // Each connected device runs one notification reader. The count returns to zero once every
    // device is gone.
    ASSERT_TRUE(h.PumpUntil([&] { return h.devices.RunningReaders() == 1; }))
        << "its notification interface is read";
    // The link check reads the keyboard fully: its info block, key map and settings.
    h.Advance(devlist::kLinkCheckFirstMs + 200);
    EXPECT_TRUE(h.EntryVisible(family::kKeyboard));
    EXPECT_EQ(h.Entry(family::kKeyboard)->GetLinkLossCount(), 0);
    // The entry's device is reached through GetInterface by class name. A null result would mean
    // the keyboard page was built as some other class.
    auto* kb = static_cast<CKestovarKeyboardDevice*>(
        keyboard->GetInterface(CKestovarKeyboardDevice::kClassName));
    ASSERT_NE(kb, nullptr) << "the keyboard page is the keyboard class";
    const KeyboardDeviceCache cache = kb->Channel().Cache();
    EXPECT_GT(SlotCountOf(cache.info), 0u);
    // The key map is expected to hold three values per slot that the info block reports. A partial
    // read would leave layer1 shorter than that.
    EXPECT_EQ(cache.layer1.size(), 3 * SlotCountOf(cache.info)) << "the key map was read whole";
    EXPECT_EQ(cache.info[kbinfo::kLinkState], kbinfo::kLinked);
    EXPECT_FALSE(h.Visible(devlist::kNoDeviceLink)) << "the full read reported the keyboard linked";

    // A second start wakes this one with the product-title message; the info block it reads
    // then reports the linked keyboard, so the overlay stays down.
    const ui::UINT productTitle =
        ui::CMessageLoop::RegisterWindowMessage(L"VEXLO Dunwake 75 tri-mode");
    h.loop.SendMessage(h.window->GetHWND(), productTitle, 0, 1);
    // SendMessage runs the handler at once. RunUntilIdle then drains whatever the handler posted,
    // such as the info-block read, before the overlay is checked.
    h.loop.RunUntilIdle();
    EXPECT_FALSE(h.Visible(devlist::kNoDeviceLink))
        << "a linked keyboard never shows the no-device notice";
}

TEST_F(DeviceListTest, ThePreviewTimerRestsWhileTheWindowIsHiddenOrMinimisedAndResumesWhenShown)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Keyboard).PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    CKestovarUSBDevice* keyboard = h.Device(family::kKeyboard);
    // The link check starts the preview timer; with the window shown it keeps running.
    h.Advance(devlist::kLinkCheckFirstMs + 100);
    EXPECT_EQ(h.devices.ParkedPreviews(), 0u);

    struct Case {
        const char* how;
        std::function<void()> hide;
    };
    // Both ways of taking the window off screen must park the timer. Each case runs in the same
    // loop, so the second also checks that the timer resumed cleanly after the first.
    const std::vector<Case> cases = {
        {"hidden", [&] { h.window->ShowWindow(false); }},
        {"minimised", [&] { h.window->ShowWindowCommand(ui::SW_MINIMIZE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.hide();
        // Two paint periods give the preview timer at least one firing while hidden. On that
        // firing it parks instead of re-arming, which the count of 1 shows.
        h.Advance(2 * devlist::kPaintWiredMs);
        EXPECT_EQ(h.devices.ParkedPreviews(), 1u) << "the timer was not restarted";
        h.Advance(1000);
        EXPECT_EQ(h.devices.ParkedPreviews(), 1u);

        // Both calls are needed, one for each case. SW_RESTORE undoes the minimise, and
        // ShowWindow(true) undoes the hide.
        h.window->ShowWindowCommand(ui::SW_RESTORE);
        h.window->ShowWindow(true);
        EXPECT_EQ(h.devices.ParkedPreviews(), 0u) << "showing the window starts the timer again";
        h.Advance(2 * devlist::kPaintWiredMs);
        EXPECT_EQ(h.devices.ParkedPreviews(), 0u);
    }
    EXPECT_TRUE(keyboard->CommandTransport().IsOpened());
}

TEST_F(DeviceListTest, KeyboardNotificationsResynchroniseThroughTimer1002AndFollowItsProfile)
{
    WaitForFirstScan();
    emu::EmulatedDevice& emulated = h.bus->AddDevice(DeviceModel::Keyboard);
    emulated.PlugCable();
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.EntryVisible(family::kKeyboard) && h.devices.RunningReaders() == 1; }));
    auto* kb = static_cast<CKestovarKeyboardDevice*>(
        h.Device(family::kKeyboard)->GetInterface(CKestovarKeyboardDevice::kClassName));
    ASSERT_NE(kb, nullptr);
    h.Advance(devlist::kLinkCheckFirstMs + 200);

    ASSERT_TRUE(emulated.SendNotification(kbnotify::kResync));
    ASSERT_TRUE(h.PumpUntil([&] { return kb->ResyncPending(); }))
        << "the request reached the keyboard";
    // These two checks bracket the reload delay by 10 ms on each side. With a 50 ms delay the
    // re-sync is still pending at 40 ms and done at 60 ms.
    h.Advance(devlist::kReloadDelayMs - 10);
    EXPECT_TRUE(kb->ResyncPending()) << "not before its 50 ms";
    h.Advance(20);
    EXPECT_FALSE(kb->ResyncPending()) << "timer 1002 ran the re-synchronisation";

    // The profile is switched on the device itself. The channel learns of it only through the
    // notification path.
    ASSERT_TRUE(emulated.SwitchProfileOnDevice(2));
    EXPECT_TRUE(h.PumpUntil([&] { return kb->Channel().ActiveProfile() == 2; }));
}

TEST_F(DeviceListTest, ReceiverWithTheMouseOffShowsNoEntryUntilTheMouseIsSwitchedOn)
{
    WaitForFirstScan();
    emu::EmulatedDevice& mouse = h.bus->AddDevice(DeviceModel::Mouse);
    mouse.SetPowered(false);
    mouse.PlugReceiver();
    // The mouse page already exists from start-up, so its device object is available before its
    // entry becomes visible.
    CKestovarUSBDevice* device = h.Device(family::kMouse);
    ASSERT_TRUE(h.PumpUntil([&] { return device->CommandTransport().IsOpened(); }));
    EXPECT_TRUE(device->CommandTransport().InReceiverMode());
    EXPECT_FALSE(h.EntryVisible(family::kMouse)) << "a receiver device waits for its link check";
    // The first link check finds the mouse off. The entry stays hidden and the entry records one
    // link loss.
    h.Advance(devlist::kLinkCheckFirstMs + 100);
    EXPECT_FALSE(h.EntryVisible(family::kMouse));
    EXPECT_EQ(h.Entry(family::kMouse)->GetLinkLossCount(), 1);
    // While the link is down, checks repeat every kLinkCheckDownMs. One more period with the mouse
    // still off keeps the entry hidden.
    h.Advance(devlist::kLinkCheckDownMs);
    EXPECT_FALSE(h.EntryVisible(family::kMouse)) << "still off: still hidden";

    mouse.SetPowered(true);
    // The 100 ms margin past one down period makes sure the next check runs with the mouse
    // powered.
    h.Advance(devlist::kLinkCheckDownMs + 100);
    EXPECT_TRUE(h.EntryVisible(family::kMouse));
    EXPECT_EQ(h.devices.SelectedDevice(), device);
    EXPECT_FALSE(h.Visible(devlist::kNoDeviceLink));

    // Switched off again: the link watch hides it.
    mouse.SetPowered(false);
    // The link watch needs its first delay plus one repeat to notice the lost link. The 100 ms
    // margin covers the work that follows.
    h.Advance(devlist::kLinkWatchFirstMs + devlist::kLinkWatchRepeatMs + 100);
    EXPECT_FALSE(h.EntryVisible(family::kMouse));
    EXPECT_TRUE(h.Visible(devlist::kNoDeviceLink));
}

TEST_F(DeviceListTest, MouseCableWhileItsReceiverIsConnectedKeepsOneEntryAndSwitchesTheTransport)
{
    WaitForFirstScan();
    emu::EmulatedDevice& mouse = h.bus->AddDevice(DeviceModel::Mouse);
    mouse.PlugReceiver();
    CKestovarUSBDevice* device = h.Device(family::kMouse);
    ASSERT_TRUE(h.PumpUntil([&] { return device->CommandTransport().IsOpened(); }));
    h.Advance(devlist::kLinkCheckFirstMs + 100);
    ASSERT_TRUE(h.EntryVisible(family::kMouse));
    // Over the receiver the transport uses the receiver chunk size. Plugging the cable must switch
    // it to the wired size without creating a second entry.
    EXPECT_EQ(device->CommandTransport().ChunkSize(), kReceiverChunkSize);

    mouse.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return !device->CommandTransport().InReceiverMode(); }));
    EXPECT_TRUE(device->CommandTransport().IsOpened());
    EXPECT_EQ(device->CommandTransport().ChunkSize(), kWiredChunkSize);
    EXPECT_EQ(h.devices.ConnectedCount(), 1u) << "one mouse entry";
    EXPECT_TRUE(h.EntryVisible(family::kMouse));
    h.Advance(devlist::kLinkCheckFirstMs + 100);
    EXPECT_TRUE(h.EntryVisible(family::kMouse)) << "nothing flickers";

    mouse.UnplugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return device->CommandTransport().InReceiverMode(); }));
    EXPECT_TRUE(device->CommandTransport().IsOpened());
    EXPECT_EQ(device->CommandTransport().ChunkSize(), kReceiverChunkSize);
    // After the cable is pulled, the transport falls back to the still-plugged receiver. The link
    // watch then runs once and should find it linked.
    h.Advance(devlist::kLinkWatchFirstMs + 100);
    EXPECT_TRUE(h.EntryVisible(family::kMouse));
    EXPECT_EQ(h.devices.ConnectedCount(), 1u);
    // Commands go over the receiver again.
    EXPECT_EQ(h.Entry(family::kMouse)->GetLinkLossCount(), 0);
}

TEST_F(DeviceListTest, RemovingTheSelectedDeviceSelectsTheFirstOtherAndTheLastShowsNoDevice)
{
    WaitForFirstScan();
    emu::EmulatedDevice& keyboard = h.bus->AddDevice(DeviceModel::Keyboard);
    emu::EmulatedDevice& pad = h.bus->AddDevice(DeviceModel::Mousepad);
    keyboard.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    pad.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kMousepad); }));
    // The mousepad became visible second, so selection stays with the keyboard.
    EXPECT_EQ(h.devices.SelectedDevice(), h.Device(family::kKeyboard))
        << "the second arrival does not take the selection";

    keyboard.UnplugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.EntryVisible(family::kKeyboard); }));
    EXPECT_EQ(h.devices.SelectedDevice(), h.Device(family::kMousepad));
    EXPECT_FALSE(h.Visible(devlist::kNoDeviceLink));
    // The keyboard's page and device object remain after unplugging, but its command transport is
    // closed.
    EXPECT_FALSE(h.Device(family::kKeyboard)->CommandTransport().IsOpened());

    pad.UnplugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.EntryVisible(family::kMousepad); }));
    EXPECT_TRUE(h.Visible(devlist::kNoDeviceLink));
    EXPECT_EQ(h.devices.SelectedDevice(), nullptr);
    // With no devices left, every notification reader is expected to stop.
    EXPECT_TRUE(h.PumpUntil([&] { return h.devices.RunningReaders() == 0; }))
        << "the notification readers stop";
}

TEST_F(DeviceListTest, TheSynchronisedLightingBoxesShowOnlyWithMoreThanOneEntry)
{
    WaitForFirstScan();
    emu::EmulatedDevice& keyboard = h.bus->AddDevice(DeviceModel::Keyboard);
    emu::EmulatedDevice& pad = h.bus->AddDevice(DeviceModel::Mousepad);
    keyboard.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    EXPECT_FALSE(h.Entry(family::kKeyboard)->IsSynchroVisible()) << "exactly one visible entry";
    pad.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kMousepad); }));
    EXPECT_TRUE(h.Entry(family::kKeyboard)->IsSynchroVisible());
    EXPECT_TRUE(h.Entry(family::kMousepad)->IsSynchroVisible());

    h.Entry(family::kKeyboard)->SetSynchroTicked(true);
    h.Entry(family::kMousepad)->SetSynchroTicked(true);
    // Ticking the synchro box swaps the entry's image to the synchro variant. Unticking restores
    // the plain one, as checked at the end.
    EXPECT_EQ(h.Entry(family::kKeyboard)->GetOption()->GetNormalImage(),
              L"common/device_ico/kb_device_synchro_normal.png");
    pad.UnplugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.EntryVisible(family::kMousepad); }));
    EXPECT_FALSE(h.Entry(family::kKeyboard)->IsSynchroVisible());
    // Once only one entry is visible, a single tick cannot synchronise anything, so every tick is
    // cleared.
    EXPECT_FALSE(h.Entry(family::kKeyboard)->IsSynchroTicked())
        << "fewer than two ticked: all untick";
    EXPECT_EQ(h.Entry(family::kKeyboard)->GetOption()->GetNormalImage(),
              L"common/device_ico/kb_device_normal.png");
}

TEST_F(DeviceListTest, BatteryLevelEightyFiveShowsItsTextAndProgressFifteen)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Mouse).PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kMouse); }));
    // This waits past the first link check and then the first power read, so the battery value has
    // arrived.
    h.Advance(devlist::kLinkCheckFirstMs + devlist::kPowerFirstMs + 100);
    // PowerControls is indexed by family number.
    auto* power = static_cast<CMpDevicePowerUI*>(h.devices.PowerControls()[family::kMouse]);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(FindNamedControl(power, devlist::kPowerValue)->GetText(), L"85%");
    // The text shows 85%, yet the test expects the ring at 15, so the ring does not display the
    // battery level directly.
    auto* ring = FindNamedControlAs<CCircleProgressUI>(power, devlist::kPowerProgress,
                                                       CCircleProgressUI::kClassName);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetValue(), 15);
    EXPECT_TRUE(FindNamedControl(power, devlist::kPowerLayout)->IsVisible())
        << "the mouse page has the power page flag";
}

TEST(DeviceListStart, TheWindowAppearsEvenWhenTheFirstListingFails)
{
    // The callback configures the bus before the window starts. This makes the very first device
    // listing fail.
    DeviceListHarness h([](emu::VirtualHidBus& bus) { bus.SetListingFails(true); });
    ASSERT_TRUE(h.created);
    ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }))
        << "the first scan is reported anyway";
    EXPECT_TRUE(h.Visible(devlist::kNoDeviceLink));
    EXPECT_EQ(h.devices.ConnectedCount(), 0u);
}

TEST_F(DeviceListTest, PlugsAndUnplugsDuringASleepReachTheListAtTheWakeUp)
{
    WaitForFirstScan();
    emu::EmulatedDevice& keyboard = h.bus->AddDevice(DeviceModel::Keyboard);
    emu::EmulatedDevice& pad = h.bus->AddDevice(DeviceModel::Mousepad);
    emu::EmulatedDevice& mouse = h.bus->AddDevice(DeviceModel::Mouse);
    keyboard.PlugCable();
    pad.PlugCable();
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.EntryVisible(family::kKeyboard) && h.EntryVisible(family::kMousepad); }));
    CKestovarUSBDevice* kb = h.Device(family::kKeyboard);
    // An empty optional would mean the keyboard did not answer. A value is required before the
    // sleep so the check after wake-up means something.
    ASSERT_TRUE(h.devices.ReadKeyboardInfoLinkState(*kb).has_value());
    const CDeviceSlotList& slotList = *h.window->GetSlotList();
    // The slot list must match the expected vector exactly, in order. The helper pumps until it
    // does or the harness times out.
    const auto connected = [&](std::vector<size_t> expected) {
        return h.PumpUntil([&] { return slotList.ConnectedSlots() == expected; });
    };
    // The slots pair up by device. Unplugging the keyboard leaves {8, 9}, so the keyboard holds 0
    // and 1, the mousepad 8 and 9, and, from the later plug, the mouse 4 and 5.
    ASSERT_TRUE(connected({0, 1, 8, 9}));

    // While asleep, the slot list still tracks every plug and unplug. The device list is frozen
    // until the wake-up.
    h.power.AnnounceSleep(true);
    // The keyboard's nodes come back under the resume, as USB re-enumerates; the mousepad is
    // pulled; the mouse is plugged in and out again before the wake-up.
    keyboard.UnplugCable();
    ASSERT_TRUE(connected({8, 9}));
    keyboard.PlugCable();
    ASSERT_TRUE(connected({0, 1, 8, 9}));
    pad.UnplugCable();
    ASSERT_TRUE(connected({0, 1}));
    mouse.PlugCable();
    ASSERT_TRUE(connected({0, 1, 4, 5}));
    mouse.UnplugCable();
    ASSERT_TRUE(connected({0, 1}));
    EXPECT_TRUE(h.EntryVisible(family::kMousepad))
        << "nothing changes in the list while the computer sleeps";

    // At wake-up the list reconciles with the final slot state. The mousepad goes, the mouse never
    // appears, and the keyboard stays with a reopened transport.
    h.power.AnnounceSleep(false);
    EXPECT_TRUE(h.EntryVisible(family::kKeyboard));
    EXPECT_TRUE(kb->CommandTransport().IsOpened());
    EXPECT_TRUE(h.devices.ReadKeyboardInfoLinkState(*kb).has_value())
        << "the keyboard answers on its new connection";
    EXPECT_FALSE(h.EntryVisible(family::kMousepad));
    EXPECT_FALSE(h.Device(family::kMousepad)->CommandTransport().IsOpened());
    EXPECT_FALSE(h.EntryVisible(family::kMouse));
    EXPECT_FALSE(h.Device(family::kMouse)->CommandTransport().IsOpened())
        << "the mouse came and went unseen";
    EXPECT_EQ(h.devices.SelectedDevice(), kb);
    EXPECT_EQ(h.devices.ConnectedCount(), 1u);
    EXPECT_TRUE(h.PumpUntil([&] { return h.devices.RunningReaders() == 1; }))
        << "only the keyboard's notifications are read";
}

TEST_F(DeviceListTest, ASecondIdenticalKeyboardIsIgnored)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Keyboard).PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    emu::EmulatedDevice& second = h.bus->AddDevice(DeviceModel::Keyboard);
    second.PlugCable();
    // There is no condition to wait for with an ignored device, so Settle simply lets all pending
    // work run.
    h.Settle();
    EXPECT_EQ(h.devices.Entries().size(), 3u) << "no page was created for it";
    EXPECT_EQ(h.devices.ConnectedCount(), 1u);
    second.UnplugCable();
    h.Settle();
    EXPECT_TRUE(h.EntryVisible(family::kKeyboard)) << "pulling the ignored one removes nothing";
    EXPECT_TRUE(h.Device(family::kKeyboard)->CommandTransport().IsOpened());
}

TEST_F(DeviceListTest, TheHeadsetGetsItsPageOnItsFirstArrivalOnly)
{
    WaitForFirstScan();
    emu::EmulatedDevice& headset = h.bus->AddDevice(DeviceModel::Headset);
    headset.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kHeadset); }));
    // The fourth entry is the headset page. The later replug must reuse it rather than add a
    // fifth.
    ASSERT_EQ(h.devices.Entries().size(), 4u);
    EXPECT_EQ(h.Entry(family::kHeadset)->GetIcons().normal,
              L"common/device_ico/hd_device_normal.png");
    EXPECT_EQ(h.devices.PowerControls().size(), 4u);
    headset.UnplugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.EntryVisible(family::kHeadset); }));
    headset.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kHeadset); }));
    EXPECT_EQ(h.devices.Entries().size(), 4u) << "the page outlives unplugging";
}

TEST_F(DeviceListTest, PagingSelectsTheNearestVisibleEntry)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Mouse).PlugCable();
    h.bus->AddDevice(DeviceModel::Mousepad).PlugCable();
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.EntryVisible(family::kMouse) && h.EntryVisible(family::kMousepad); }));
    // SelectedIndex counts entries in family order, so it can be compared with the family
    // constants directly.
    ASSERT_EQ(h.devices.SelectedIndex(), family::kMouse);
    // From the mouse, the next visible entry is the mousepad. The hidden keyboard page between
    // them is skipped, and at the end selection stays put.
    h.devices.SelectNext();
    EXPECT_EQ(h.devices.SelectedIndex(), family::kMousepad)
        << "the hidden keyboard entry is skipped";
    h.devices.SelectNext();
    EXPECT_EQ(h.devices.SelectedIndex(), family::kMousepad) << "nothing after the last";
    h.devices.SelectPrevious();
    EXPECT_EQ(h.devices.SelectedIndex(), family::kMouse);
}

TEST_F(DeviceListTest, SynchronisedLightingTakesEveryOpenDeviceAndTheThreadPaintsTheirLights)
{
    WaitForFirstScan();
    h.bus->AddDevice(DeviceModel::Keyboard).PlugCable();
    h.bus->AddDevice(DeviceModel::Mousepad).PlugCable();
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.EntryVisible(family::kKeyboard) && h.EntryVisible(family::kMousepad); }));
    CKestovarUSBDevice* keyboard = h.Device(family::kKeyboard);
    CKestovarUSBDevice* pad = h.Device(family::kMousepad);
    ASSERT_EQ(h.devices.SelectedDevice(), keyboard);

    LightingRecord record = keyboard->GetLightingRecord();
    // An item with no synchronised type leaves the mousepad unsynchronised, so its flag stays 0.
    record.SelectItem = 9;  // no synchronised type: the click changes nothing
    keyboard->SetLightingRecord(record);
    h.devices.SynchroniseLighting();
    EXPECT_EQ(pad->GetSynchronisedLighting(), 0);

    // The keyboard's static-colour item maps to the mousepad's own static-colour item, 3. The
    // colour, brightness and speed travel with it.
    record.SelectItem = 5;  // the keyboard's static colour
    record.Light = 3;
    record.Speed = 4;
    record.Red = 200;
    record.Green = 100;
    record.Blue = 0;
    keyboard->SetLightingRecord(record);
    h.devices.SynchroniseLighting();
    EXPECT_EQ(keyboard->GetSynchronisedLighting(), 1);
    EXPECT_EQ(pad->GetSynchronisedLighting(), 1);
    EXPECT_EQ(pad->GetLightingRecord().SelectItem, 3) << "the mousepad's static colour";
    EXPECT_EQ(h.devices.GetSyncState().type, synclight::kTypeStatic);

    // The thread counts changes of the tick; move the virtual clock a few times.
    const LightState expected{200, 100, 0, 195, 0};
    // The lighting thread advances on changes of the virtual tick. Each pass moves the clock 5 ms
    // and sleeps 3 ms of real time so the thread can run before the light state is checked.
    ASSERT_TRUE(h.PumpUntil([&] {
        h.backend.AdvanceClock(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return pad->GetLightCount() > 0 && pad->GetLightState(0) == expected;
    }));
    EXPECT_EQ(keyboard->GetLightState(0), expected);
}

TEST_F(DeviceListTest, TwoHundredRandomPlugsAndUnplugsLeaveNothingBehind)
{
    WaitForFirstScan();
    // Thread and descriptor counts are taken as a baseline after start-up. Only growth against
    // this baseline is checked at the end.
    const size_t threadsBefore = CountEntries("/proc/self/task");
    const size_t fdsBefore = CountEntries("/proc/self/fd");

    std::vector<emu::EmulatedDevice*> devices{
        &h.bus->AddDevice(DeviceModel::Keyboard), &h.bus->AddDevice(DeviceModel::Mouse),
        &h.bus->AddDevice(DeviceModel::Mousepad), &h.bus->AddDevice(DeviceModel::Headset)};
    // A fixed seed makes the 200 rounds repeat exactly from run to run, so a failure can be
    // reproduced.
    std::mt19937 random(20240607);
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        emu::EmulatedDevice& device = *devices[random() % devices.size()];
        // Only the keyboard and mouse get the receiver and power actions in this test. The
        // mousepad and headset only ever change their cable.
        const bool wireless =
            device.Model() == DeviceModel::Keyboard || device.Model() == DeviceModel::Mouse;
        // There are five outcomes, and the default does nothing. That leaves some rounds with a
        // pacing step and no device change.
        switch (random() % 5) {
            case 0:
                device.CablePlugged() ? device.UnplugCable() : device.PlugCable();
                break;
            case 1:
                if (wireless)
                    device.ReceiverPlugged() ? device.UnplugReceiver() : device.PlugReceiver();
                break;
            case 2:
                // The next command the device receives loses its connection half-way.
                device.InjectFault(emu::FaultSpec{emu::FaultKind::UnplugDuringTransfer});
                break;
            case 3:
                if (wireless)
                    device.SetPowered(!device.Powered());
                break;
            default:
                break;
        }
        // Sometimes at once, sometimes after the worker and the entry timers had their turn.
        switch (random() % 3) {
            case 0:
                h.Settle(1);
                // Settle(1), then an advance of 0 to 599 ms of virtual time, lets entry timers
                // such as link checks fire between changes.
                h.Advance(random() % 600);
                break;
            case 1:
                h.loop.RunUntilIdle();
                break;
            default:
                break;
        }
        // This bounds the whole loop by wall-clock time. A hang fails with the round number it
        // reached.
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120))
            << "round " << round;
    }

    for (emu::EmulatedDevice* device : devices) {
        // Faults are cleared first so the final unplugs are not themselves cut short. Power is
        // restored so the keyboard can reconnect at the end.
        device->ClearFaults();
        device->UnplugCable();
        device->UnplugReceiver();
        device->SetPowered(true);
    }
    ASSERT_TRUE(h.PumpUntil([&] {
        return h.devices.ConnectedCount() == 0 && h.window->GetSlotList()->ConnectedSlots().empty();
    })) << "a stuck entry or slot";
    // The 4000 ms advance lets any timer still armed for a departed device fire and find nothing
    // to do.
    h.Advance(4000);
    EXPECT_EQ(h.devices.ConnectedCount(), 0u);
    EXPECT_TRUE(h.Visible(devlist::kNoDeviceLink));
    EXPECT_EQ(h.devices.RunningReaders(), 0u);
    for (CDeviceOptionUI* entry : h.devices.Entries())
        EXPECT_FALSE(entry->GetDevice()->CommandTransport().IsOpened());
    EXPECT_EQ(CountEntries("/proc/self/task"), threadsBefore) << "a leaked thread";
    // Descriptors may drop below the baseline but never rise above it. Threads must match the
    // baseline exactly.
    EXPECT_LE(CountEntries("/proc/self/fd"), fdsBefore) << "a leaked file descriptor";

    // Still responsive: a keyboard plugged in now appears.
    devices[0]->PlugCable();
    ASSERT_TRUE(
        h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace dw::test
