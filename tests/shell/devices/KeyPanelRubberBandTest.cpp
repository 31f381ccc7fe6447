// The rubber band over the keyboard page's key panel in the real main window, headless, with the
// key buttons bound from the program's skin: on the custom-light effect the keys it meets are
// lit in the chosen colour, in the lighting engine and on the emulated keyboard; in key mode it
// lights nothing.

#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "DeviceListHarness.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatedDevice.h"
#include "emulator/KeyboardFirmware.h"
#include "keyboard/EffectList.h"
#include "protocol/CommandCodes.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/devices/DeviceListConstants.h"
#include "shell/keys/CKeyAssignmentHandlers.h"
#include "transport/DeviceKinds.h"
#include "widgets/CDeviceKeyButtonUI.h"

namespace dw::test {
namespace {

size_t LitBits(const std::vector<uint8_t>& bitmap)
{
    size_t lit = 0;
    for (uint8_t byte : bitmap)
        lit += std::bitset<8>(byte).count();
    return lit;
}

TEST(KeyPanelRubberBand, LightsEveryKeyItMeetsOnTheCustomLightEffect)
{
    CUnbuiltFeatureHandlers unbuilt;
    std::unique_ptr<CKeyAssignmentHandlers> keys;
    DeviceListHarness h({}, [&](MainWndServices& services) {
        keys = std::make_unique<CKeyAssignmentHandlers>(*services.deviceList, unbuilt);
        services.keyPanel = keys.get();
        services.keysAndMacros = keys.get();
    });
    ASSERT_TRUE(h.created);
    keys->Attach(*h.window);
    ASSERT_TRUE(h.PumpUntil([&] { return h.window->IsWindowVisible(); }));
    emu::EmulatedDevice& emulated = h.bus->AddDevice(emu::DeviceModel::Keyboard);
    emulated.PlugCable();
    ASSERT_TRUE(h.PumpUntil([&] { return h.EntryVisible(family::kKeyboard); }));
    auto* keyboard = AsKeyboardDevice(h.Device(family::kKeyboard));
    ASSERT_NE(keyboard, nullptr);
    emu::KeyboardFirmware& firmware = *emulated.Keyboard();
    // The keyboard is read once its first link check found it.
    h.Advance(devlist::kLinkCheckFirstMs + 200);
    ASSERT_GT(firmware.CommandCount(cmd::kReadSettings), 0);

    // The custom-light effect in a colour of its own, every key dark.
    LightingRecord record = keyboard->GetLightingRecord();
    record.SelectItem = effect::kCustomLight;
    record.Red = 0x12;
    record.Green = 0x34;
    record.Blue = 0x56;
    keyboard->SetLightingRecord(record);
    keyboard->Lighting().SetAllKeys(record, false);
    h.loop.RunUntilIdle();

    ui::CPaintManagerUI& pm = h.window->GetPaintManager();
    pm.UpdateLayout();
    ui::CControlUI* panel = pm.FindControl(L"keyboard_device_key_light");
    ASSERT_NE(panel, nullptr);
    const ui::UIRect area = panel->GetPos();
    // From the panel's free top edge down to the middle of the "2" key (key_23): the band meets
    // Esc, F1, F2 and `, 1, 2.
    const auto band = [&](ui::UIPoint from, ui::UIPoint to) {
        h.backend.MouseMove(h.window->GetHWND(), from);
        h.backend.MouseDown(h.window->GetHWND(), from);
        h.backend.MouseMove(h.window->GetHWND(), to, ui::MK_LBUTTON);
        h.backend.MouseUp(h.window->GetHWND(), to);
        h.loop.RunUntilIdle();
    };
    const ui::UIRect two = keyboard->GetKeyButton(23)->GetPos();
    const uint64_t bitmapsBefore = firmware.CommandCount(cmd::kWriteCustomBitmap);
    band({area.left + 6, area.top + 6}, {(two.left + two.right) / 2, (two.top + two.bottom) / 2});

    const std::set<size_t> met = {0, 1, 2, 21, 22, 23};
    const CLightingEngine::CustomLights lights = keyboard->Lighting().Engine().CustomColours();
    for (size_t key = 0; key < keyboard->GetKeyButtonCount(); ++key) {
        CDeviceKeyButtonUI* button = keyboard->GetKeyButton(key);
        if (button == nullptr)
            continue;
        const bool inBand = met.count(key) != 0;
        EXPECT_EQ(button->IsSelected(), inBand) << "key " << key;
        ASSERT_LT(key, lights.size());
        EXPECT_EQ(lights[key].lit, inBand) << "key " << key;
        if (inBand) {
            EXPECT_EQ(lights[key].colour, (lighting::Rgb{0x12, 0x34, 0x56})) << "key " << key;
        }
    }
    EXPECT_GT(firmware.CommandCount(cmd::kWriteCustomBitmap), bitmapsBefore);
    EXPECT_EQ(LitBits(firmware.CustomBitmap()), met.size()) << "the keyboard lights the six keys";

    // In key mode the band only selects.
    keyboard->SelectFunctionTab(kbdevice::kKeyModeState);
    const uint64_t bitmapsInKeyMode = firmware.CommandCount(cmd::kWriteCustomBitmap);
    band({area.right - 6, area.top + 6}, {area.right - 200, area.top + 120});
    EXPECT_EQ(firmware.CommandCount(cmd::kWriteCustomBitmap), bitmapsInKeyMode);
    EXPECT_EQ(LitBits(firmware.CustomBitmap()), met.size());
}

}  // namespace
}  // namespace dw::test
