// The mouse's device object against the emulated mouse, by cable and through the receiver:
// DPI stages, the report rate and a button with a macro as the mouse's memory shows them, the
// recoil files uploaded, the notification codes, and the link rules.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "device/mouse/CKestovarMouseDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/MouseFirmware.h"
#include "emulator/VirtualHidBus.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "profiles/ProfileFolders.h"
#include "profiles/RecoilPatternFiles.h"
#include "support/TempFolder.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UITestHarness.h"
#include "widgets/CShootControlUI.h"
#include "widgets/KeyPanelControls.h"
#include "widgets/ShootControlLayout.h"

namespace dw {
namespace {

using emu::Link;
using test::TempFolder;

// Generous bound for an event from the reader's thread; only a failure waits it out.
constexpr auto kEventWait = std::chrono::seconds(10);
constexpr const wchar_t* kProfile = L"2025_01_07_09_05_03_042";

class FakeMacros : public IMacroSource {
public:
    std::optional<size_t> MacroCount() const override { return macros.size(); }
    std::optional<MacroEvents> Events(size_t index) const override
    {
        return index < macros.size() ? std::optional(macros[index]) : std::nullopt;
    }
    std::vector<MacroEvents> macros;
};

struct LinkCase {
    const char* name;
    const char* devices;
    Link link;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

// The codes the sink received, waited for.
class CodeLog {
public:
    void Add(uint16_t code)
    {
        std::lock_guard lock(m_mutex);
        m_codes.push_back(code);
        m_changed.notify_all();
    }
    bool WaitFor(uint16_t code)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kEventWait, [&] {
            return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<uint16_t> m_codes;
};

class MouseDeviceTest : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override
    {
        std::string bad;
        ASSERT_EQ(emu::BuildEmulatedBus(GetParam().devices, bus, bad), emu::kEmulateOk) << bad;
        emulated = bus->FindDevice(emu::DeviceModel::Mouse);
        ASSERT_NE(emulated, nullptr);
        firmware = emulated->Mouse();
        device =
            std::make_unique<CKestovarMouseDevice>(bus.get(), [](std::chrono::milliseconds) {});
        device->SetProfileFolders(CProfileFolders(platform::Utf8ToWide(home.Path().string()),
                                                  platform::Utf8ToWide(DW_RESOURCES_DIR)));
        device->SetCurrentProfileName(kProfile);
        device->SetScreenSize(1920, 1080);
        macros = std::make_shared<FakeMacros>();
        device->SetMacroSource(macros);
        const DeviceInterfaceEntry entry = Slot(role::kCommand);
        ASSERT_FALSE(entry.path.empty());
        ASSERT_TRUE(device->CommandTransport().Connect(entry));
        device->SetInterfaceEntry(entry);
    }
    void TearDown() override { device.reset(); }

    bool Receiver() const { return GetParam().link == Link::Receiver; }

    DeviceInterfaceEntry Slot(uint16_t role)
    {
        CDeviceSlotList slotList;
        CHidConnection probe(bus.get());
        std::map<int, DeviceInterfaceEntry> found;
        RunDiscoveryPass(probe, slotList,
                         [&](int slot, const DeviceInterfaceEntry& e) { found[slot] = e; });
        for (const auto& [index, entry] : found) {
            if (entry.role == role && IsReceiverKind(entry.kind) == Receiver() &&
                (entry.kind == kind::kMouse || entry.kind == kind::kMouseReceiver))
                return entry;
        }
        return {};
    }

    // Stage `i` of profile 0 in the mouse's settings memory.
    std::vector<uint8_t> StageOnMouse(size_t i) const
    {
        const std::vector<uint8_t> memory = firmware->SettingsMemory();
        const auto at = memory.begin() + 14 + 9 * static_cast<ptrdiff_t>(i);
        return {at, at + 9};
    }

    TempFolder home;
    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* emulated = nullptr;
    emu::MouseFirmware* firmware = nullptr;
    std::shared_ptr<FakeMacros> macros;
    std::unique_ptr<CKestovarMouseDevice> device;
};

TEST_P(MouseDeviceTest, ReadTakesTheLightingAndTheCurrentStageFromTheMouse)
{
    // The emulated mouse's profile 0: effect code 1, brightness 4, speed byte 2, stage 1.
    uint8_t speed = 3;  // speed 1
    firmware->SetSettingsMemory(3, std::span<const uint8_t>(&speed, 1));
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    EXPECT_EQ(device->GetLightingRecord().Speed, 1);
    EXPECT_EQ(device->GetLightingRecord().SelectItem, 1);
    EXPECT_EQ(device->CurrentStage(), 1);
    ASSERT_TRUE(device->FlushProfileSave());
    const Json::Value document = ReadJsonDocument(device->GetProfileFilePath());
    EXPECT_EQ(document["Device"][0]["DPIStages"]["StageActive"].asInt(), 1);
}

TEST_P(MouseDeviceTest, DpiStagesColourAndRateLandOnTheMouseAfterEachStep)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    // Four stages on: the factory profile has all five; switch stage 4 off.
    ASSERT_TRUE(device->SetStageEnabled(4, false));
    EXPECT_EQ(StageOnMouse(4)[0], 0);
    EXPECT_EQ(StageOnMouse(3)[0], 1);

    // 5300 DPI typed on the two-step sensor: index (5300 - 4900) / 200 + 48 = 50.
    ASSERT_TRUE(device->SetStageDpi(2, 5300));
    EXPECT_EQ(StageOnMouse(2)[2], 50);
    EXPECT_EQ(StageOnMouse(2)[4], 50);

    ASSERT_TRUE(device->SetStageColour(2, 0x12, 0x34, 0x56));
    EXPECT_EQ(StageOnMouse(2)[6], 0x12);
    EXPECT_EQ(StageOnMouse(2)[8], 0x56);

    device->SetReportRate(2);
    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_EQ(memory[11], 2);
    EXPECT_EQ(memory[60] | memory[61] << 8, 1920);
    EXPECT_EQ(memory[59], 1);
    EXPECT_FALSE(firmware->SessionOpen());
}

// The lighting page writes the block after each edit; on the mouse that write keeps the host
// flag and the screen size the pointer correction needs, as the mouse page's own edits do.
TEST_P(MouseDeviceTest, ALightingEditKeepsTheHostFlagAndTheScreenSize)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    LightingRecord record = device->GetLightingRecord();
    record.Light = 1;
    device->SetLightingRecord(record);
    ASSERT_EQ(device->ApplyEditedSettings(), 1);
    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_EQ(memory[59], 1);
    EXPECT_EQ(memory[60] | memory[61] << 8, 1920);
    EXPECT_EQ(memory[62] | memory[63] << 8, 1080);
}

TEST_P(MouseDeviceTest, EnableRulesKeepTheCurrentAndTheLastStageOn)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    ASSERT_TRUE(device->SelectStage(0));
    EXPECT_FALSE(device->SetStageEnabled(0, false));  // the current stage
    for (size_t stage : {1, 2, 3})
        EXPECT_TRUE(device->SetStageEnabled(stage, false));
    ASSERT_TRUE(device->SelectStage(4));
    EXPECT_TRUE(device->SetStageEnabled(0, false));
    EXPECT_FALSE(device->SetStageEnabled(4, false));  // current, and the last one on
    EXPECT_EQ(firmware->SettingsMemory()[12], 4);
    EXPECT_FALSE(device->SetStageEnabled(5, true));
}

TEST_P(MouseDeviceTest, AButtonWithAMacroWritesTheImageAndTheTable)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    macros->macros = {{{10, 1, true, 4}, {20, 1, false, 4}}, {{30, 1, true, 5}}};
    const CKestovarMouseDevice::ButtonWrite written =
        device->SetButton(3, Assignment{0x70, 1, 0x01});
    EXPECT_EQ(written.macros, 0);
    ASSERT_EQ(written.table, result::kSuccess);

    const std::vector<uint8_t> table = firmware->ButtonTable(0);
    size_t forward = 0;  // the slot that held button 3's factory code
    const std::vector<uint8_t> factory = emu::MouseFirmware::FactoryButtonTable();
    while (!(factory[3 * forward] == 0x10 && factory[3 * forward + 1] == 0x10))
        ++forward;
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 3 * forward, table.begin() + 3 * forward + 3),
              (std::vector<uint8_t>{0x70, 0x00, 0x01}));
    const std::vector<uint8_t> memory = firmware->MacroMemory();
    const std::vector<uint8_t> image = BuildMacroImage(std::vector<MacroEvents>{macros->macros[1]});
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
    EXPECT_EQ(device->Buttons()[3].current, (Assignment{0x70, 1, 0x01}));
    EXPECT_EQ(device->CollectUsedMacros(), std::vector<int>{1});
}

// The button panel's edits stay on the page until they are written; macros too large for the
// mouse stop the write and name the macro that no longer fits.
TEST_P(MouseDeviceTest, EditedButtonsReachTheMouseOnlyWhenWritten)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    const std::vector<uint8_t> before = firmware->ButtonTable(0);
    MacroEvents huge;
    for (int i = 0; i < 600; ++i)  // 16 + 6 + 4 x 600 bytes: more than the mouse's 2048
        huge.push_back({10, 1, i % 2 == 0, 4});
    macros->macros = {{{10, 1, true, 4}}, huge};
    std::vector<KeyEntry> buttons = device->KeyList();
    buttons[3].current = Assignment{0x70, 1, 0x01};
    device->SetKeyList(buttons);
    EXPECT_EQ(firmware->ButtonTable(0), before);

    const KeyWriteOutcome tooLarge = device->WriteKeyAssignments();
    EXPECT_EQ(tooLarge.kind, KeyWriteOutcome::Kind::MacrosDontFit);
    EXPECT_EQ(tooLarge.macroNotFitting, std::optional<size_t>(1));
    EXPECT_EQ(firmware->ButtonTable(0), before);

    macros->macros[1] = {{30, 1, true, 5}};
    const KeyWriteOutcome written = device->WriteKeyAssignments();
    EXPECT_EQ(written.kind, KeyWriteOutcome::Kind::Written);
    EXPECT_NE(firmware->ButtonTable(0), before);
    EXPECT_EQ(device->Profile().GetKeyList()[3].current, (Assignment{0x70, 1, 0x01}));
}

TEST_P(MouseDeviceTest, RecoilFilesGoToTheMouseAsFourRecords)
{
    const std::wstring folder = device->GetUserFamilyFolder();
    Json::Value gun1;
    PutShot(gun1, 0, RecoilShot{3, 4, true, false, 90});
    ASSERT_TRUE(WriteJsonDocument(folder + RecoilFileName(1), gun1));
    ASSERT_EQ(device->WriteRecoilPatterns(), 0);

    const std::vector<uint8_t> memory = firmware->RecoilMemory();
    EXPECT_EQ(memory[0], 0xAA);
    EXPECT_EQ(memory[4], 4);  // four records
    // Record 1 (gun 1) follows gun 0's empty record: offsets 24 and 28.
    EXPECT_EQ(memory[16] | memory[17] << 8, 24);
    EXPECT_EQ(memory[18] | memory[19] << 8, 28);
    EXPECT_EQ(memory[28], 6);  // six events
    // Its third event: delay 5, type 4 with the down bit (left), button 3.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 32 + 8, memory.begin() + 32 + 12),
              (std::vector<uint8_t>{5, 0, 0x84, 3}));
}

TEST_P(MouseDeviceTest, AShotEditedInTheRecoilEditorReachesTheMouse)
{
    RegisterKeyPanelControls();
    ui::test::UITestWindow window{1000, 400};
    window.Load(test::ShootControlLayout());
    auto* editor = static_cast<CShootControlUI*>(
        window.Find(shootname::kControl)->GetInterface(CShootControlUI::kClassName));
    ASSERT_NE(editor, nullptr);
    editor->Initialise(device->GetUserFamilyFolder(), device->GetDefaultDataFolder());

    // Shot 2 of gun 1: 12 to the left, 34 down, 56 ms.
    editor->SelectGun(1);
    editor->SelectShot(2);
    window.Find(shootname::kXEdit)->SetText(L"12");
    window.Find(shootname::kYEdit)->SetText(L"34");
    window.Find(shootname::kDelayEdit)->SetText(L"56");
    static_cast<ui::COptionUI*>(window.Find(shootname::kXCheck)->GetInterface(L"Option"))
        ->Selected(true, false);
    static_cast<ui::COptionUI*>(window.Find(shootname::kYCheck)->GetInterface(L"Option"))
        ->Selected(false, false);
    ASSERT_EQ(editor->SaveShot(editor->GetCurrentGun(), editor->GetCurrentShot()),
              RecoilFileResult::Ok);
    ASSERT_EQ(device->WriteRecoilPatterns(), 0);

    // The recoil image in the mouse's memory: AA 55, length, four records, their offsets at 16.
    const std::vector<uint8_t> memory = firmware->RecoilMemory();
    const auto word = [&](size_t at) { return memory[at] | memory[at + 1] << 8; };
    ASSERT_EQ(memory[0], 0xAA);
    ASSERT_EQ(memory[1], 0x55);
    ASSERT_EQ(word(4), 4);
    const size_t gun1 = static_cast<size_t>(word(16 + 2));
    ASSERT_EQ(word(gun1), 180);  // the factory pattern's 30 shots, copied in at start-up
    const auto event = [&](size_t e) {
        const auto at = memory.begin() + static_cast<ptrdiff_t>(gun1 + 4 + 4 * e);
        return std::vector<uint8_t>(at, at + 4);
    };
    // Delay (16 bits), type with bit 7 for "down", button.
    const std::vector<std::vector<uint8_t>> shot2 = {
        {10, 0, 0x81, 1},  {0, 0, 0x01, 1}, {5, 0, 0x84, 12},
        {56, 0, 0x05, 34}, {0, 0, 0x84, 0}, {0, 0, 0x05, 0},
    };
    for (size_t e = 0; e < shot2.size(); ++e)
        EXPECT_EQ(event(12 + e), shot2[e]) << "event " << 12 + e;
    // The shots around it are the factory pattern's.
    const auto factory = ReadRecoilEvents(device->GetDefaultDataFolder() + RecoilFileName(1));
    ASSERT_TRUE(factory);
    for (size_t e : {size_t{11}, size_t{18}}) {
        const RecoilEvent& f = (*factory)[e];
        EXPECT_EQ(event(e), (std::vector<uint8_t>{
                                static_cast<uint8_t>(f.delay), static_cast<uint8_t>(f.delay >> 8),
                                static_cast<uint8_t>(f.type | (f.down ? 0x80 : 0)),
                                static_cast<uint8_t>(f.button)}))
            << "event " << e;
    }
}

TEST_P(MouseDeviceTest, NotificationsReachTheObjectAndTheSink)
{
    // The mouse's 15 lights, as the device list gives them.
    device->SetLightCount(KeyPressGlow::kLightCount);
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    LightingRecord record = device->GetLightingRecord();
    record.SelectItem = mousedevice::kGlowEffectEntry;
    device->SetLightingRecord(record);
    CodeLog codes;
    ASSERT_TRUE(device->OpenNotifications(Slot(role::kNotification),
                                          [&codes](uint16_t code) { codes.Add(code); }));

    ASSERT_TRUE(emulated->SendNotification(0x1123));
    ASSERT_TRUE(codes.WaitFor(0x1123));
    EXPECT_EQ(device->ActiveProfile(), 3);

    ASSERT_TRUE(emulated->SendNotification(0x0403));
    ASSERT_TRUE(codes.WaitFor(0x0403));
    // The glow runs by cable only.
    EXPECT_EQ(device->GlowStarted(), !Receiver());
    if (!Receiver()) {
        // The preview thread shows the glow on the page's lights.
        bool lit = false;
        for (int i = 0; i < 5000 && !lit; ++i) {
            lit = device->LightPreview().GetLightState(0).brightness > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(lit);
    }
    device->StopNotifications();
}

INSTANTIATE_TEST_SUITE_P(Links, MouseDeviceTest,
                         testing::Values(LinkCase{"cable", "mouse", Link::Cable},
                                         LinkCase{"receiver", "mouse-receiver", Link::Receiver}),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace dw
