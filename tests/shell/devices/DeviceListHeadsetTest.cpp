// The headset in the device list of the real main window, headless: its notification codes are
// read as the headset's own (a re-read after 500 ms, 0x0404 only counted, the keyboard's profile
// codes meaning nothing), and an audio layer that fails at the start is reported in message boxes
// over the window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceListHarness.h"
#include "device/headset/CKestovarHS6533Device.h"
#include "device/headset/RecordingAudioLayer.h"
#include "emulator/DeviceFirmware.h"
#include "emulator/EmulatedDevice.h"
#include "headset/HeadsetNotification.h"
#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/AudioLayerSelection.h"
#include "protocol/CommandCodes.h"
#include "shell/devices/DeviceListConstants.h"
#include "shell/frame/CMsgWnd.h"
#include "transport/DeviceKinds.h"

namespace dw::test {
namespace {

using emu::DeviceModel;

// Makes `layer` the process's audio layer for the test's lifetime.
class SelectedAudioLayer {
public:
    explicit SelectedAudioLayer(std::shared_ptr<audio::IAudioConfLib> layer)
    {
        audio::SelectAudioLayer(std::move(layer));
    }
    ~SelectedAudioLayer() { audio::SelectAudioLayer(nullptr); }
    SelectedAudioLayer(const SelectedAudioLayer&) = delete;
    SelectedAudioLayer& operator=(const SelectedAudioLayer&) = delete;
};

CKestovarHS6533Device* AsHeadset(CKestovarUSBDevice* device)
{
    return device != nullptr ? static_cast<CKestovarHS6533Device*>(
                                   device->GetInterface(CKestovarHS6533Device::kClassName))
                             : nullptr;
}

TEST(DeviceListHeadsetTest, NotificationsAreTheHeadsetsOwn)
{
    SelectedAudioLayer layer(audio::CreateAudioConfLayer(audio::AudioBackend::Emulated));
    DeviceListHarness h;
    ASSERT_TRUE(h.created);
    ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));
    emu::EmulatedDevice& emulated = h.bus->AddDevice(DeviceModel::Headset);
    emulated.PlugCable();
    ASSERT_TRUE(h.PumpUntil(
        [&] { return h.EntryVisible(family::kHeadset) && h.devices.RunningReaders() >= 1; }));
    h.Advance(devlist::kLinkCheckFirstMs + 200);
    CKestovarHS6533Device* headset = AsHeadset(h.Device(family::kHeadset));
    ASSERT_NE(headset, nullptr);
    emu::DeviceFirmware* firmware = emulated.Firmware();

    // A keyboard reads 0x1001 as "profile 1 is active" and re-reads at once; the headset has no
    // such code. 0x0404 is only counted; its count shows the reader has handed every code on.
    const int before = firmware->CommandCount(cmd::kReadSettings);
    for (uint16_t code : {uint16_t{0x1001}, uint16_t{0x1102}, uint16_t{0x0402}, uint16_t{0x0404}})
        ASSERT_TRUE(emulated.SendNotification(code));
    ASSERT_TRUE(h.PumpUntil([&] { return headset->CountedNotifications() == 1; }));
    h.loop.RunUntilIdle();
    h.Advance(2 * hsnotify::kReloadDelay.count());
    EXPECT_EQ(firmware->CommandCount(cmd::kReadSettings), before)
        << "none of these codes asks the headset's settings again";

    // 0x0401: the settings are read again once the headset's settle time has passed.
    ASSERT_TRUE(emulated.SendNotification(hsnotify::kReloadRequest));
    ASSERT_TRUE(emulated.SendNotification(hsnotify::kCountedOnly));
    ASSERT_TRUE(h.PumpUntil([&] { return headset->CountedNotifications() == 2; }));
    h.loop.RunUntilIdle();
    h.Advance(hsnotify::kReloadDelay.count() - 10);
    EXPECT_EQ(firmware->CommandCount(cmd::kReadSettings), before) << "not before its delay";
    h.Advance(20);
    EXPECT_GT(firmware->CommandCount(cmd::kReadSettings), before) << "timer 1002 read again";
}

TEST(DeviceListHeadsetTest, AFailingAudioStartIsShownInMessageBoxesOverTheWindow)
{
    // The layer cannot initialise, and both devices describe their features with six fields.
    auto failing = std::make_shared<RecordingAudioLayer>(nullptr);
    failing->initResult = audio::kFailed;
    failing->lists[audio::kPlaybackList] = {{1, audio::kTypeHeadphones, 0, audio::kStateUsable}};
    failing->lists[audio::kRecordingList] = {{2, audio::kTypeMicrophone, 0, audio::kStateUsable}};
    failing->answers[L"GetSupportFeature"] = "1,0,0,0,1,0";
    SelectedAudioLayer layer(failing);
    DeviceListHarness h;
    ASSERT_TRUE(h.created);
    ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));

    // Each box is read and confirmed with its OK button as it opens.
    struct Shown {
        std::wstring text;
        ui::HWND owner = nullptr;
    };
    std::vector<Shown> shown;
    h.loop.SetNestedLoopObserver([&] {
        const ui::HWND box = h.backend.GetActiveWindow();
        ui::CPaintManagerUI* pm = nullptr;
        for (ui::CPaintManagerUI* candidate : ui::CPaintManagerUI::GetPaintManagers())
            if (candidate->GetPaintWindow() == box)
                pm = candidate;
        if (pm == nullptr)
            return;
        ui::CControlUI* text = pm->FindControl(msgbox::kTextControl);
        ui::CControlUI* ok = pm->FindControl(msgbox::kConfirmButton);
        shown.push_back({text != nullptr ? text->GetText() : L"", h.loop.GetOwner(box)});
        if (ok != nullptr) {
            pm->UpdateLayout();
            const ui::UIRect& rc = ok->GetPos();
            h.backend.Click(box, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        }
    });

    h.bus->AddDevice(DeviceModel::Headset).PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kHeadset); }));
    h.loop.SetNestedLoopObserver({});

    // Init first, then one box per device whose features could not be read; the start went on.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, CHeadsetAudio::kInitFailedText);
    EXPECT_EQ(shown[1].text, CHeadsetAudio::kFeatureFailedText);
    EXPECT_EQ(shown[2].text, CHeadsetAudio::kFeatureFailedText);
    for (const Shown& box : shown)
        EXPECT_EQ(box.owner, h.window->GetHWND());
    CKestovarHS6533Device* headset = AsHeadset(h.Device(family::kHeadset));
    ASSERT_NE(headset, nullptr);
    EXPECT_EQ(headset->Audio().Recording().type, audio::kTypeMicrophone);
}

}  // namespace
}  // namespace dw::test
