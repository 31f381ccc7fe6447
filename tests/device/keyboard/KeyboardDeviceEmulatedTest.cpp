// The keyboard's device object against the emulated keyboard, by cable and through the
// receiver: the full read and what it leaves in the object and the profile file, settings and
// key-map writes as the keyboard's memory shows them, the notification codes, remapped keys
// after a re-read, an unplug in the middle of a write, and the readers stopping.

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "device/IDevicePowerControl.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "emulator/VirtualHidBus.h"
#include "keyboard/LogicalKeys.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "protocol/CommandProtocol.h"
#include "support/TempFolder.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CWindowWnd.h"

namespace dw {
namespace {

using emu::Link;
using test::TempFolder;

// Generous bound for an event from the emulator's thread; only a failure waits it out.
constexpr auto kEventWait = std::chrono::seconds(10);

constexpr size_t kEsc = 0;
constexpr size_t kF1 = 1;
constexpr size_t kF5 = 5;
constexpr size_t kF6 = 6;
constexpr size_t kQ = 43;
constexpr size_t kCapsLock = 63;
constexpr size_t kLeftCtrl = 105;
constexpr Assignment kShiftA{0x20, 0x02, 0x04};
constexpr Assignment kMacro0{0x70, 0x00, 0x01};
constexpr Assignment kVolumeUp{0x30, 0xE9, 0x00};
constexpr const wchar_t* kProfile = L"2025_01_07_09_05_03_042";
constexpr const wchar_t* kOtherProfile = L"2025_01_08_10_00_00_000";

class FakeMacros : public IMacroSource {
public:
    std::optional<size_t> MacroCount() const override { return macros.size(); }
    std::optional<MacroEvents> Events(size_t index) const override
    {
        return index < macros.size() ? std::optional(macros[index]) : std::nullopt;
    }
    std::vector<MacroEvents> macros;
};

class RecordingPowerControl : public IDevicePowerControl {
public:
    void SetPowerPageFlag(int) override {}
    void ShowPowerStatus(std::span<const uint8_t> block) override
    {
        shown.assign(block.begin(), block.end());
    }
    std::vector<uint8_t> shown;
};

// Waits for events the readers report from their threads.
class EventLog {
public:
    void Add(const std::string& event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    bool WaitFor(const std::string& event)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kEventWait, [&] {
            return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
        });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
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

class KeyboardDeviceTest : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(home.Path().empty());
        std::string bad;
        ASSERT_EQ(emu::BuildEmulatedBus(GetParam().devices, bus, bad), emu::kEmulateOk) << bad;
        emulated = bus->FindDevice(emu::DeviceModel::Keyboard);
        ASSERT_NE(emulated, nullptr);
        firmware = emulated->Keyboard();
        device = MakeDevice();
        ASSERT_TRUE(Connect(*device));
    }
    void TearDown() override { device.reset(); }

    std::unique_ptr<CKestovarKeyboardDevice> MakeDevice()
    {
        auto made =
            std::make_unique<CKestovarKeyboardDevice>(bus.get(), [](std::chrono::milliseconds) {});
        made->SetProfileFolders(CProfileFolders(platform::Utf8ToWide(home.Path().string()),
                                                platform::Utf8ToWide(DW_RESOURCES_DIR)));
        made->ReloadEffectList();
        made->SetCurrentProfileName(kProfile);
        if (macros)
            made->SetMacroSource(macros);
        return made;
    }

    // A new object on the same keyboard and folders, as after a restart of the program.
    void Restart()
    {
        device = MakeDevice();
        ASSERT_TRUE(Connect(*device));
    }

    // The slots learned of the keyboard, as the family folder keeps them.
    std::filesystem::path LearnedSlotsFile() const
    {
        return std::filesystem::path(platform::WideToUtf8(device->GetUserFamilyFolder())) /
               "keyslots.json";
    }

    // The whole text of the current profile's file.
    std::string ProfileText() const { return ReadFileText(device->GetProfileFilePath()); }

    bool Receiver() const { return GetParam().link == Link::Receiver; }

    // The keyboard's slots on this test's link, found as the discovery thread finds them.
    DeviceInterfaceEntry Slot(uint16_t role)
    {
        CDeviceSlotList slotList;
        CHidConnection probe(bus.get());
        std::map<int, DeviceInterfaceEntry> found;
        RunDiscoveryPass(probe, slotList,
                         [&](int slot, const DeviceInterfaceEntry& e) { found[slot] = e; });
        for (const auto& [index, entry] : found) {
            if (entry.role == role && IsReceiverKind(entry.kind) == Receiver() &&
                (entry.kind == kind::kKeyboard || entry.kind == kind::kKeyboardReceiver))
                return entry;
        }
        return {};
    }

    // Opens the command transport as the device list does: opened, link mode from the kind.
    bool Connect(CKestovarKeyboardDevice& target)
    {
        const DeviceInterfaceEntry entry = Slot(role::kCommand);
        if (entry.path.empty())
            return false;
        const bool opened = target.CommandTransport().Connect(entry);
        target.SetInterfaceEntry(entry);
        return opened;
    }

    void Disconnect(CKestovarKeyboardDevice& target) { target.CommandTransport().Disconnect(); }

    size_t SlotOf(size_t logicalKey) const
    {
        const emu::FactoryKey* key = emu::FindByLogicalKey(logicalKey);
        return key != nullptr ? key->slot : slotmap::kNone;
    }

    Assignment KeyboardHolds(size_t logicalKey) const
    {
        const std::vector<uint8_t> map = firmware->KeyMap(1);
        const size_t at = SlotOf(logicalKey) * assignment::kSize;
        return Assignment{map[at], map[at + 1], map[at + 2]};
    }

    void Remap(size_t key, const Assignment& code)
    {
        std::vector<KeyEntry> keys = device->GetKeyList();
        keys[key].current = code;
        device->SetKeyList(keys);
    }

    void Swap(size_t a, size_t b)
    {
        std::vector<KeyEntry> keys = device->GetKeyList();
        std::swap(keys[a].current, keys[b].current);
        device->SetKeyList(keys);
    }

    Json::Value ProfileSettings()
    {
        const Json::Value document = ReadJsonDocument(device->GetProfileFilePath());
        return document["Device"][0];
    }

    TempFolder home;
    std::shared_ptr<IMacroSource> macros;  // handed to every object MakeDevice makes
    std::unique_ptr<emu::VirtualHidBus> bus;
    emu::EmulatedDevice* emulated = nullptr;
    emu::KeyboardFirmware* firmware = nullptr;
    std::unique_ptr<CKestovarKeyboardDevice> device;
};

TEST_P(KeyboardDeviceTest, FullReadTakesTheKeyboardsSettingsIntoTheObjectAndTheProfileFile)
{
    // Profile 0 of the keyboard: effect code of list entry 3, brightness 2, speed byte 1
    // (speed 3), blue, Windows key locked.
    const std::optional<uint8_t> code = device->Effects().CodeOfIndex(3);
    ASSERT_TRUE(code);
    firmware->SetSettingsMemory(kbsettings::kEffect,
                                std::vector<uint8_t>{*code, 2, 1, 1, 0, 0x00, 0x00, 0xFF});
    // Profile 0's block starts at offset 0 of the settings memory: block byte i is memory byte i.
    firmware->SetSettingsMemory(kbsettings::kWinLock, std::vector<uint8_t>{1});

    EXPECT_EQ(device->ReadEverything(), result::kSuccess);

    const LightingRecord record = device->GetLightingRecord();
    EXPECT_EQ(record.SelectItem, 3);
    EXPECT_EQ(record.Light, 2);
    EXPECT_EQ(record.Speed, 3);
    EXPECT_EQ(record.Fx, 1);
    EXPECT_EQ(record.Blue, 0xFF);
    EXPECT_EQ(device->GetSystemStages().WinFlag, 1);
    EXPECT_EQ(device->PageRefreshCount(), 1u);
    EXPECT_EQ(device->Channel().Cache().slotMaps.SlotOf(kEsc), SlotOf(kEsc));
    EXPECT_EQ(device->GetKeyList().size(), logicalkey::kCount);

    // The profile file was created from the factory profile and holds what the keyboard said.
    ASSERT_FALSE(device->GetProfileFilePath().empty());
    const Json::Value settings = ProfileSettings();
    EXPECT_EQ(settings["LightInfo"]["SelectItem"].asInt(), 3);
    EXPECT_EQ(settings["LightInfo"]["Light"].asInt(), 2);
    EXPECT_EQ(settings["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_TRUE(settings["KeyList"].isArray());
}

TEST_P(KeyboardDeviceTest, SettingsWriteReachesTheKeyboardsSettingsMemory)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    LightingRecord record = device->GetLightingRecord();
    record.SelectItem = 5;
    record.Light = 1;
    record.Speed = 4;
    record.Red = 0x12;
    record.Green = 0x34;
    record.Blue = 0x56;
    device->SetLightingRecord(record);
    KeyboardSystemStages stages = device->GetSystemStages();
    stages.PollingRate = 3;
    device->SetSystemStages(stages);

    EXPECT_EQ(device->ApplySettings(0, 0, 0, 0, 0), result::kSuccess);

    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    EXPECT_EQ(memory[kbsettings::kEffect], *device->Effects().CodeOfIndex(5));
    EXPECT_EQ(memory[kbsettings::kBrightness], 1);
    EXPECT_EQ(memory[kbsettings::kSpeed], 0);
    EXPECT_EQ(memory[kbsettings::kRed], 0x12);
    EXPECT_EQ(memory[kbsettings::kBlue], 0x56);
    EXPECT_EQ(memory[kbsettings::kPollingRate], 3);
    EXPECT_FALSE(firmware->SessionOpen());
    // The record went into the profile as well.
    device->SaveProfile();
    EXPECT_EQ(ProfileSettings()["LightInfo"]["Red"].asInt(), 0x12);
    EXPECT_EQ(device->ApplySettings(-1, 0, 0, 0, 0), result::kBadArgument);
}

TEST_P(KeyboardDeviceTest, KeyMapWriteWithAMacroPutsTheMacroSlotAndImageOnTheKeyboard)
{
    auto macros = std::make_shared<FakeMacros>();
    macros->macros = {
        MacroEvents{{10, 0x01, true, 0x04}, {20, 0x01, false, 0x04}, {30, 0x01, true, 0x05}}};
    device->SetMacroSource(macros);
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    Remap(kQ, kMacro0);

    const std::vector<int> used = device->CollectUsedMacros();
    ASSERT_EQ(used, std::vector<int>{0});
    EXPECT_EQ(device->WriteMacros(used), 0);
    EXPECT_EQ(device->WriteAssignments(0), result::kSuccess);

    EXPECT_EQ(KeyboardHolds(kQ), (Assignment{0x70, 0x00, 0x01}));  // device slot 0, end mode 1
    EXPECT_EQ(KeyboardHolds(kEsc), DefaultAssignmentOf(kEsc));
    const std::vector<uint8_t> memory = firmware->MacroMemory();
    ASSERT_GE(memory.size(), 34u);
    // One macro of three events: 16 + 2 + 4 + 12 = 34 bytes, its record at 18.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + 6),
              (std::vector<uint8_t>{0xAA, 0x55, 34, 0, 1, 0}));
    EXPECT_EQ(memory[16], 18);
    EXPECT_EQ(memory[18], 3);
    EXPECT_EQ(device->WriteAssignments(1), result::kBadArgument);
}

// Writing edited keys: macros that do not fit stop the write before anything is sent, and the
// profile keeps only what the keyboard holds, so the two never disagree.
TEST_P(KeyboardDeviceTest, EditedKeysReachTheProfileOnlyOnceTheKeyboardHoldsThem)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    const size_t capacity = MacroCapacityOf(device->Channel().Cache().info);
    auto macroList = std::make_shared<FakeMacros>();
    const MacroDeviceEvent press{10, 0x01, true, 0x04};
    macroList->macros = {MacroEvents(2, press), MacroEvents(capacity / 4, press)};
    device->SetMacroSource(macroList);
    const int64_t macroJson = AssignmentToJsonInt(Assignment{0x70, 0x01, 0x00});
    const auto profileHolds = [&](size_t key) {
        return ProfileSettings()["KeyList"][static_cast<Json::ArrayIndex>(key)]["Assignment"]
            .asInt64();
    };

    ASSERT_TRUE(device->SetKeyAssignment(kF5, Assignment{0x70, 0x00, 0x00}));
    ASSERT_TRUE(device->SetKeyAssignment(kQ, Assignment{0x70, 0x01, 0x00}));
    const KeyWriteOutcome tooLarge = device->WriteKeyAssignments();
    EXPECT_EQ(tooLarge.kind, KeyWriteOutcome::Kind::MacrosDontFit);
    EXPECT_GT(tooLarge.excess, 0u);
    EXPECT_EQ(tooLarge.macroNotFitting, std::optional<size_t>(1));  // the second macro used
    EXPECT_EQ(KeyboardHolds(kQ), DefaultAssignmentOf(kQ));
    device->FlushProfileSave();
    EXPECT_NE(profileHolds(kQ), macroJson);

    macroList->macros[1] = MacroEvents(3, press);
    const KeyWriteOutcome written = device->WriteKeyAssignments();
    EXPECT_EQ(written.kind, KeyWriteOutcome::Kind::Written);
    EXPECT_EQ(written.result, result::kSuccess);
    EXPECT_EQ(KeyboardHolds(kQ), (Assignment{0x70, 0x01, 0x00}));  // device slot 1
    EXPECT_EQ(profileHolds(kQ), macroJson);
    EXPECT_EQ(profileHolds(kF5), AssignmentToJsonInt(Assignment{0x70, 0x00, 0x00}));
}

// A full read that comes while a key is being edited (the keyboard connecting a moment after
// its page was shown) keeps the edit; a profile reload drops it.
TEST_P(KeyboardDeviceTest, AnEditSurvivesAFullReadButNotAProfileReload)
{
    ASSERT_TRUE(device->SetKeyAssignment(kCapsLock, kShiftA));
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    EXPECT_EQ(device->GetKeyList()[kCapsLock].current, kShiftA);
    EXPECT_EQ(KeyboardHolds(kCapsLock), DefaultAssignmentOf(kCapsLock));
    device->ReloadProfile();
    EXPECT_EQ(device->GetKeyList()[kCapsLock].current, DefaultAssignmentOf(kCapsLock));
}

// Custom lighting: a click lights the key in the record's colour in the profile, and by cable the
// keyboard gets the bitmap of lit keys at once; other effects leave the keys alone.
TEST_P(KeyboardDeviceTest, CustomLightingLightsAClickedKey)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    device->SetLightCount(logicalkey::kCount);  // as the keyboard page gives it
    LightingRecord record = device->GetLightingRecord();
    record.SelectItem = 3;
    device->SetLightingRecord(record);
    EXPECT_EQ(device->LightKey(kEsc), result::kBadArgument);

    record.SelectItem = static_cast<uint8_t>(effect::kCustomLight);
    record.Red = 0x11;
    record.Green = 0x22;
    record.Blue = 0x33;
    device->SetLightingRecord(record);
    const int lit = device->LightKey(kEsc);
    EXPECT_EQ(lit, Receiver() ? result::kNothing : result::kSuccess);
    const std::vector<CustomKeyColor> group =
        device->Profile().GetCustomLightGroup(record.CustomGroup);
    ASSERT_GT(group.size(), kEsc);
    EXPECT_EQ(group[kEsc].IsBright, 1);
    EXPECT_EQ(group[kEsc].Red, 0x11);
    EXPECT_EQ(group[kEsc].Blue, 0x33);
    // Esc's light is position 0: bit 0 of byte 0 (through the receiver with the next change).
    if (!Receiver()) {
        EXPECT_EQ(firmware->CustomBitmap()[0] & 0x01, 0x01);
    }
    EXPECT_EQ(device->LightKey(logicalkey::kCount), result::kBadArgument);
}

TEST_P(KeyboardDeviceTest, RemappedKeysAreStillFoundAndWritableAfterAReRead)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    Remap(kEsc, kShiftA);
    Remap(kCapsLock, DefaultAssignmentOf(kLeftCtrl));
    ASSERT_EQ(device->WriteAssignments(0), result::kSuccess);
    device->SaveProfile();
    ASSERT_EQ(KeyboardHolds(kEsc), kShiftA);

    // A new object, as after a restart of the program: the key list comes from the profile.
    device = MakeDevice();
    ASSERT_TRUE(Connect(*device));
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    const KeySlotMaps maps = device->Channel().Cache().slotMaps;
    EXPECT_EQ(maps.SlotOf(kEsc), SlotOf(kEsc));
    EXPECT_EQ(maps.SlotOf(kCapsLock), SlotOf(kCapsLock));
    EXPECT_EQ(maps.SlotOf(kLeftCtrl), SlotOf(kLeftCtrl));

    // Both remapped keys can be changed again, and Left Ctrl is left alone.
    Remap(kEsc, DefaultAssignmentOf(kEsc));
    Remap(kCapsLock, kShiftA);
    ASSERT_EQ(device->WriteAssignments(0), result::kSuccess);
    EXPECT_EQ(KeyboardHolds(kEsc), DefaultAssignmentOf(kEsc));
    EXPECT_EQ(KeyboardHolds(kCapsLock), kShiftA);
    EXPECT_EQ(KeyboardHolds(kLeftCtrl), DefaultAssignmentOf(kLeftCtrl));
}

// The slot of a key is a fact of the keyboard. Each case runs the program's steps against the
// emulated keyboard, then a program reads the keyboard, changes what the case says and writes
// its key list; every key's code must land in the key's own slot.
TEST_P(KeyboardDeviceTest, EveryKeyIsWrittenToItsOwnSlotAfterRemapsRestartsAndResets)
{
    struct Holds {
        size_t key;
        Assignment code;
    };
    struct Case {
        const char* name;
        std::function<void()> before;     // the program's history before the final read
        std::function<void()> afterRead;  // the user's change after the final read
        std::vector<Holds> expected;      // what the keyboard holds after the final write
    };
    const Assignment esc = DefaultAssignmentOf(kEsc);
    const Assignment f1 = DefaultAssignmentOf(kF1);
    const Assignment caps = DefaultAssignmentOf(kCapsLock);
    const Assignment ctrl = DefaultAssignmentOf(kLeftCtrl);
    const Assignment macro2{0x70, 0x02, 0x01};  // macro index 2 of the list, end mode 1
    const auto writeAndSave = [this] {
        ASSERT_EQ(device->WriteAssignments(0), result::kSuccess);
        device->SaveProfile();
    };
    const auto writeMacroKey = [this, macro2, writeAndSave] {
        ASSERT_EQ(device->ReadEverything(), result::kSuccess);
        Remap(kQ, macro2);
        ASSERT_EQ(device->WriteMacros(device->CollectUsedMacros()), 0);
        writeAndSave();
        // The keyboard holds the macro's device slot, the profile the macro's index.
        ASSERT_EQ(KeyboardHolds(kQ), (Assignment{0x70, 0x00, 0x01}));
    };
    const Case cases[] = {
        {"Caps Lock to Left Ctrl written, read again under another profile (two slots hold Ctrl)",
         [&] {
             ASSERT_EQ(device->ReadEverything(), result::kSuccess);
             Remap(kCapsLock, ctrl);
             writeAndSave();
             device->SetCurrentProfileName(kOtherProfile);
         },
         [] {},
         {{kCapsLock, caps}, {kLeftCtrl, ctrl}}},
        {"a macro key, read again after a restart",
         [&] {
             writeMacroKey();
             Restart();
         },
         [&] { Remap(kQ, kShiftA); },
         {{kQ, kShiftA}, {kEsc, esc}}},
        {"a macro key never learned, found by the form it was written in",
         [&] {
             writeMacroKey();
             std::filesystem::remove(LearnedSlotsFile());
             Restart();
         },
         [&] { Remap(kQ, kShiftA); },
         {{kQ, kShiftA}, {kEsc, esc}}},
        {"Esc and F1 swapped in a profile over a factory key map",
         [&] {
             device->LoadWorkingProfile();  // an imported profile, never written to the keyboard
             Swap(kEsc, kF1);
             device->SaveProfile();
             Restart();
         },
         [] {},
         {{kEsc, f1}, {kF1, esc}}},
        {"Esc and F1 swapped on the keyboard, swapped back after a restart",
         [&] {
             ASSERT_EQ(device->ReadEverything(), result::kSuccess);
             Swap(kEsc, kF1);
             writeAndSave();
             Restart();
         },
         [&] { Swap(kEsc, kF1); },
         {{kEsc, esc}, {kF1, f1}}},
        {"a factory reset of the keyboard after remaps",
         [&] {
             ASSERT_EQ(device->ReadEverything(), result::kSuccess);
             Swap(kEsc, kF1);
             Remap(kCapsLock, ctrl);
             writeAndSave();
             firmware->FactoryReset();
             Restart();
         },
         [] {},
         {{kEsc, f1}, {kF1, esc}, {kCapsLock, ctrl}, {kLeftCtrl, ctrl}}},
    };
    auto macroList = std::make_shared<FakeMacros>();
    macroList->macros.resize(3, MacroEvents{{10, 0x01, true, 0x04}, {10, 0x01, false, 0x04}});
    macros = macroList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firmware->FactoryReset();
        std::filesystem::remove_all(platform::WideToUtf8(device->GetUserFamilyFolder()));
        Restart();
        c.before();
        if (HasFatalFailure())
            return;

        ASSERT_EQ(device->ReadEverything(), result::kSuccess);
        const KeySlotMaps maps = device->Channel().Cache().slotMaps;
        c.afterRead();
        ASSERT_EQ(device->WriteAssignments(0), result::kSuccess);
        for (const Holds& h : c.expected) {
            EXPECT_EQ(maps.SlotOf(h.key), SlotOf(h.key)) << "key " << h.key;
            EXPECT_EQ(KeyboardHolds(h.key), h.code) << "key " << h.key;
        }
        EXPECT_TRUE(std::filesystem::exists(LearnedSlotsFile()));
    }
}

TEST_P(KeyboardDeviceTest, AFailedSettingsReadChangesNothingAndAWriteRefreshesTheCache)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    LightingRecord mine = device->GetLightingRecord();
    mine.Light = 1;
    mine.Red = 0x12;
    device->SetLightingRecord(mine);
    device->SaveProfile();
    const std::string saved = ProfileText();

    // Each way a read can fail leaves the object, the profile and its file as the user left them.
    const auto expectUntouched = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_NE(device->ReadSettingsResult(), result::kSuccess);
        EXPECT_EQ(device->GetLightingRecord().Light, 1);
        EXPECT_EQ(device->GetLightingRecord().Red, 0x12);
        EXPECT_EQ(device->Profile().GetLightingRecord().Light, 1);
        EXPECT_EQ(ProfileText(), saved);
    };
    emulated->InjectFault(
        {emu::FaultKind::StatusRejected, emu::FaultMode::Once, 0, cmd::kReadSettings});
    expectUntouched("the keyboard rejects the read");
    emulated->InjectFault({emu::FaultKind::NoReply, emu::FaultMode::Once, 0, cmd::kReadSettings});
    expectUntouched("the reply never comes");
    Disconnect(*device);
    expectUntouched("the keyboard is not connected");
    ASSERT_TRUE(Connect(*device));

    // A write that went through is what the keyboard holds, and the cache says so.
    ASSERT_EQ(device->ApplySettings(0, 0, 0, 0, 0), result::kSuccess);
    const std::vector<uint8_t> memory = firmware->SettingsMemory();
    const SettingsBlock cached = device->Channel().Cache().settings;
    EXPECT_EQ(std::vector<uint8_t>(cached.begin(), cached.end()),
              std::vector<uint8_t>(memory.begin(), memory.begin() + kbsettings::kSize));
    EXPECT_EQ(cached[kbsettings::kBrightness], 1);
    emulated->InjectFault(
        {emu::FaultKind::StatusRejected, emu::FaultMode::Once, 0, cmd::kReadSettings});
    expectUntouched("a failed read after the write");
    // The next successful read takes the keyboard's values again.
    EXPECT_EQ(device->ReadSettingsResult(), result::kSuccess);
    EXPECT_EQ(device->GetLightingRecord().Light, 1);
}

TEST_P(KeyboardDeviceTest, Layer2KeyListIsLoadedWithTheProfileAndWrittenBack)
{
    // A profile whose second layer differs from the defaults: F5 raises the volume there.
    device->LoadWorkingProfile();
    Json::Value document = ReadJsonDocument(device->GetProfileFilePath());
    Json::Value& list = document["Device"][0]["KeyLayer2"]["KeyList"] =
        Json::Value(Json::arrayValue);
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment code = key == kF5 ? kVolumeUp : DefaultAssignmentOf(key);
        Json::Value element(Json::objectValue);
        element["Assignment"] = static_cast<Json::Int64>(AssignmentToJsonInt(code));
        element["DefaultAssignment"] =
            static_cast<Json::Int64>(AssignmentToJsonInt(DefaultAssignmentOf(key)));
        list.append(element);
    }
    ASSERT_TRUE(WriteJsonDocument(device->GetProfileFilePath(), document));

    Restart();
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    ASSERT_EQ(device->GetSecondKeyList().size(), logicalkey::kCount);
    EXPECT_EQ(device->GetSecondKeyList()[kF5].current, kVolumeUp);
    EXPECT_EQ(device->GetKeyList()[kF5].current, DefaultAssignmentOf(kF5))
        << "layer 1 is its own list";

    std::vector<KeyEntry> second = device->GetSecondKeyList();
    second[kF6].current = kShiftA;
    device->SetSecondKeyList(second);
    device->SaveProfile();
    ASSERT_EQ(device->WriteAssignmentsLayer2(0), result::kSuccess);
    const std::vector<uint8_t> layer2 = firmware->KeyMap(2);
    const auto holds = [&](size_t key) {
        const size_t at = SlotOf(key) * assignment::kSize;
        return Assignment{layer2[at], layer2[at + 1], layer2[at + 2]};
    };
    EXPECT_EQ(holds(kF5), kVolumeUp);
    EXPECT_EQ(holds(kF6), kShiftA);

    Restart();
    device->LoadWorkingProfile();
    EXPECT_EQ(device->GetSecondKeyList()[kF5].current, kVolumeUp);
    EXPECT_EQ(device->GetSecondKeyList()[kF6].current, kShiftA);
    EXPECT_EQ(device->GetKeyList()[kF6].current, DefaultAssignmentOf(kF6));
}

TEST_P(KeyboardDeviceTest, NotificationCodesReachTheirCallbacks)
{
    EventLog log;
    std::atomic<int> resyncs{0};
    CKestovarKeyboardDevice::Callbacks callbacks;
    callbacks.scheduleResync = [&](std::chrono::milliseconds delay) {
        ++resyncs;
        log.Add("resync " + std::to_string(delay.count()));
    };
    callbacks.keyEvent = [&](uint8_t key, bool pressed) {
        log.Add(std::string(pressed ? "down " : "up ") + std::to_string(key));
    };
    callbacks.activeProfileChanged = [&](uint8_t profile) {
        log.Add("profile " + std::to_string(profile));
    };
    device->SetCallbacks(callbacks);
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    const DeviceInterfaceEntry notifications = Slot(role::kNotification);
    ASSERT_FALSE(notifications.path.empty());
    ASSERT_TRUE(device->OpenNotificationPath(notifications.path, Receiver()));

    ASSERT_TRUE(emulated->SendNotification(0x0401));
    ASSERT_TRUE(log.WaitFor("resync 50"));
    EXPECT_TRUE(device->ResyncPending());

    ASSERT_TRUE(emulated->SendNotification(0x0513));
    ASSERT_TRUE(log.WaitFor("down 19"));
    ASSERT_TRUE(emulated->SendNotification(0x0613));
    ASSERT_TRUE(log.WaitFor("up 19"));

    ASSERT_TRUE(emulated->SendNotification(0x1003));
    ASSERT_TRUE(log.WaitFor("profile 3"));
    EXPECT_EQ(device->Channel().ActiveProfile(), 3);
    ASSERT_TRUE(emulated->SendNotification(0x1125));
    ASSERT_TRUE(log.WaitFor("profile 5"));
    EXPECT_EQ(device->Channel().ActiveProfile(), 5);
    EXPECT_EQ(device->Channel().Cache().settings[kbsettings::kExtraState], 2);

    ASSERT_TRUE(emulated->SendNotification(0x0404));
    ASSERT_TRUE(emulated->SendNotification(0x0402));
    ASSERT_TRUE(log.WaitFor("resync 50"));
    for (int i = 0; i < 1000 && resyncs.load() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(resyncs.load(), 2);
    EXPECT_EQ(device->HeartbeatCount(), 1u);

    // The timer's run: the profile is reloaded, the settings read, the page refreshed.
    const uint64_t refreshes = device->PageRefreshCount();
    device->RunResync();
    EXPECT_FALSE(device->ResyncPending());
    EXPECT_EQ(device->PageRefreshCount(), refreshes + 1);

    device->CloseNotificationPaths();
    EXPECT_FALSE(device->NotificationReaderRunning(Receiver()));
}

TEST_P(KeyboardDeviceTest, ProfileCodesAreIgnoredWhileTheKeyboardIsNotConnected)
{
    Disconnect(*device);
    int changes = 0;
    CKestovarKeyboardDevice::Callbacks callbacks;
    callbacks.activeProfileChanged = [&](uint8_t) { ++changes; };
    device->SetCallbacks(callbacks);
    device->OnKeyboardEvent(DecodeKeyboardNotification(0x1004));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(device->Channel().ActiveProfile(), 0);
}

TEST_P(KeyboardDeviceTest, UnplugDuringAChunkedWriteEndsWithAResultAndTheNextPlugInWorks)
{
    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    Remap(kEsc, kShiftA);
    device->SaveProfile();
    emulated->InjectFault(
        {emu::FaultKind::UnplugDuringTransfer, emu::FaultMode::Once, 0, cmd::kWriteKeyMap});
    const int code = device->WriteAssignments(0);
    EXPECT_NE(code, result::kSuccess);
    EXPECT_LE(code, result::kNothing);

    Disconnect(*device);
    if (Receiver())
        emulated->PlugReceiver();
    else
        emulated->PlugCable();
    ASSERT_TRUE(Connect(*device));
    EXPECT_EQ(device->ReadEverything(), result::kSuccess);
    EXPECT_EQ(device->WriteAssignments(0), result::kSuccess);
    EXPECT_EQ(KeyboardHolds(kEsc), kShiftA);
}

TEST_P(KeyboardDeviceTest, BlockedReadersStopWhenTheKeyboardGoesAway)
{
    const DeviceInterfaceEntry notifications = Slot(role::kNotification);
    ASSERT_TRUE(device->OpenNotificationPath(notifications.path, Receiver()));
    ASSERT_TRUE(device->NotificationReaderRunning(Receiver()));
    // Opening the same connection again replaces the reader.
    ASSERT_TRUE(device->OpenNotificationPath(notifications.path, Receiver()));
    // The reader waits for a report that never comes; closing breaks the wait.
    device->CloseNotificationPaths();
    EXPECT_FALSE(device->NotificationReaderRunning(Receiver()));
    // Destroying the object with a running reader ends it as well.
    ASSERT_TRUE(device->OpenNotificationPath(notifications.path, Receiver()));
    device.reset();
}

TEST_P(KeyboardDeviceTest, StatusAndLinkStateReachThePowerControlAndTheOwnerWindow)
{
    class RecordingWindow : public ui::CWindowWnd {
    public:
        ui::LRESULT HandleMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override
        {
            if (msg == kbdevice::kMsgStatusReport || msg == kbdevice::kMsgLinkState)
                received.emplace_back(msg, wParam);
            return ui::CWindowWnd::HandleMessage(msg, wParam, lParam);
        }
        std::vector<std::pair<ui::UINT, ui::WPARAM>> received;
    };
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    RecordingWindow window;
    ASSERT_TRUE(window.Create(loop, nullptr, L"owner", ui::WS_POPUP, 0, {0, 0, 100, 100}));
    RecordingPowerControl power;
    device->SetOwnerWindow(window.GetHWND());
    device->SetMessageLoop(&loop);
    device->SetPowerControl(&power);

    ASSERT_EQ(device->ReadEverything(), result::kSuccess);
    device->ReadPowerStatus();
    ASSERT_EQ(device->LastStatusResult(), result::kSuccess);
    loop.RunUntilIdle();

    const std::vector<uint8_t> expected = firmware->StatusBlock(GetParam().link);
    ASSERT_EQ(power.shown.size(), kbstatus::kSize);
    EXPECT_EQ(power.shown[kbstatus::kBattery], expected[kbstatus::kBattery]);
    EXPECT_EQ(power.shown[kbstatus::kThroughReceiver], Receiver() ? 1 : 0);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0],
              std::make_pair(kbdevice::kMsgLinkState, ui::WPARAM{kbinfo::kLinked}));
    EXPECT_EQ(window.received[1],
              std::make_pair(kbdevice::kMsgStatusReport, ui::WPARAM{expected[kbstatus::kMode]}));

    // With the link-status hold the status is not read at all.
    device->SetPowerPageFlag(1);
    ASSERT_TRUE(device->SetLinkStatusHold(1));
    power.shown.clear();
    device->ReadPowerStatus();
    EXPECT_TRUE(power.shown.empty());
    window.Close(0);
    loop.RunUntilIdle();
}

TEST_P(KeyboardDeviceTest, AKeyboardSwitchedOffIsNotLinkedThroughItsReceiverOnly)
{
    // On its cable the keyboard is powered by the cable and no link query is sent at all.
    emulated->SetPowered(false);
    bus->Trace().Clear();
    EXPECT_EQ(device->IsLinkUp(), !Receiver());
    device->ReadPowerStatus();
    EXPECT_EQ(device->LastStatusResult(), Receiver() ? result::kNotLinked : result::kSuccess);
    EXPECT_EQ(device->LastStatus().has_value(), !Receiver());
    emulated->SetPowered(true);
    EXPECT_TRUE(device->IsLinkUp());
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardDeviceTest,
                         testing::Values(LinkCase{"cable", "keyboard", Link::Cable},
                                         LinkCase{"receiver", "keyboard-receiver", Link::Receiver}),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace dw
