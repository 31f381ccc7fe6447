// The lighting handlers' one pattern on a device that records what is done to it: the record
// changed, the synchronised-lighting flag cleared, the record set back, the profile saved, the
// lighting applied and the settings block written with profile 0, in that order; colours make
// the record single colour; without a selected device nothing happens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/lighting/CLightingHandlers.h"

namespace dw {
namespace {

// This device records each call by name. SetLightingRecord notes whether the synchronised flag was
// still set at that moment, so a plain "set" proves the flag was cleared first. The record is
// really stored, while save, apply and the settings write only report success.
class RecordingDevice : public CKestovarUSBDevice {
public:
    std::vector<std::string> calls;

    void SetLightingRecord(const LightingRecord& record) override
    {
        calls.push_back(GetSynchronisedLighting() != 0 ? "set (synchronised)" : "set");
        CKestovarUSBDevice::SetLightingRecord(record);
    }
    void SaveProfile() override { calls.push_back("save"); }
    int ApplyLightingEffect() override
    {
        calls.push_back("apply");
        return 1;
    }
    int ApplySettings(int profile, uint8_t, int, int, int) override
    {
        calls.push_back("write profile " + std::to_string(profile));
        return 1;
    }
};

// The device list with one device selected (or none).
class OneDevice : public CUnbuiltFeatureHandlers {
public:
    // A null pointer here means no device is selected, which is the case the last handler test
    // uses.
    CKestovarUSBDevice* selected = nullptr;
    CKestovarUSBDevice* SelectedDevice() const override { return selected; }

protected:
    void ReportNotBuilt(std::wstring_view, std::wstring_view) override {}
};

class LightingHandlers : public testing::Test {
protected:
    // The record is set through the base class, so the set is not recorded. The test also calls
    // SetUp again before each case, which gives every case the same multi-colour, synchronised
    // start.
    void SetUp() override
    {
        list.selected = &device;
        LightingRecord record;
        record.MultiColor = 1;
        device.CKestovarUSBDevice::SetLightingRecord(record);
        device.SetSynchronisedLighting(1);
    }

    RecordingDevice device;
    OneDevice list;
    OneDevice others;
    // The handlers keep the two device lists, so the device and the lists are declared before
    // them.
    CLightingHandlers handlers{list, others, {}};
};

TEST_F(LightingHandlers, EveryEditFollowsTheOnePattern)
{
    const std::vector<std::string> pattern{"set", "save", "apply", "write profile 0"};
    struct Case {
        const char* name;
        std::function<void(CLightingHandlers&)> edit;
        std::function<bool(const LightingRecord&)> changed;
    };
    const Case cases[] = {
        {"brightness", [](CLightingHandlers& h) { h.OnBrightness(1); },
         [](const LightingRecord& r) { return r.Light == 1; }},
        {"brightness above 4", [](CLightingHandlers& h) { h.OnBrightness(9); },
         [](const LightingRecord& r) { return r.Light == 4; }},
        {"speed", [](CLightingHandlers& h) { h.OnSpeed(3); },
         [](const LightingRecord& r) { return r.Speed == 3; }},
        {"direction", [](CLightingHandlers& h) { h.OnDirection(1); },
         [](const LightingRecord& r) { return r.Fx == 1; }},
        {"multi colour off", [](CLightingHandlers& h) { h.OnMultiColour(false); },
         [](const LightingRecord& r) { return r.MultiColor == 0; }},
        {"a colour from elsewhere", [](CLightingHandlers& h) { h.TakeColour(0x123456); },
         [](const LightingRecord& r) {
             return r.Red == 0x12 && r.Green == 0x34 && r.Blue == 0x56 && r.MultiColor == 0;
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        // The calls are cleared after the second SetUp, so only the edit's own calls are compared
        // with the pattern.
        device.calls.clear();
        c.edit(handlers);
        EXPECT_EQ(device.calls, pattern) << c.name;
        EXPECT_TRUE(c.changed(device.GetLightingRecord())) << c.name;
        EXPECT_EQ(device.GetSynchronisedLighting(), 0) << c.name;
    }
}

TEST_F(LightingHandlers, WithoutASelectedDeviceNothingHappens)
{
    list.selected = nullptr;
    handlers.OnBrightness(1);
    handlers.TakeColour(0x010203);
    handlers.OpenLightingColourPicker();
    EXPECT_TRUE(device.calls.empty());
    // The record's Light is compared with a default record's, which shows that the device was not
    // touched at all.
    EXPECT_EQ(device.GetLightingRecord().Light, LightingRecord{}.Light);
}

TEST(LightingRecordColour, AColourMakesTheRecordSingleColour)
{
    LightingRecord record;
    record.MultiColor = 1;
    record.Light = 3;
    // The colour 0xA0B0C0 is split into its bytes, red 0xA0, green 0xB0 and blue 0xC0.
    // Multi-colour is turned off, while Light stays at 3.
    const LightingRecord coloured = CLightingHandlers::WithColour(record, 0xA0B0C0);
    EXPECT_EQ(coloured.MultiColor, 0);
    EXPECT_EQ(coloured.Red, 0xA0);
    EXPECT_EQ(coloured.Green, 0xB0);
    EXPECT_EQ(coloured.Blue, 0xC0);
    EXPECT_EQ(coloured.Light, 3);
}

}  // namespace
}  // namespace dw
