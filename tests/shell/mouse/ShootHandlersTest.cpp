// The recoil editor's handlers in the real main window, headless, with the emulated mouse's page
// from the program's skin: the notifications a user's clicks and edits raise reach the editor
// through the window's settings dispatch, the shot lands in the gun's file, the upload lands in
// the mouse's recoil memory, and a refused import or an upload the mouse refused is told.

#include <gtest/gtest.h>

#include <json/value.h>

#include <memory>
#include <vector>

#include "device/mouse/CKestovarMouseDevice.h"
#include "emulator/EmulatedDevice.h"
#include "emulator/FaultPlan.h"
#include "emulator/MouseFirmware.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/devices/DeviceListHarness.h"
#include "shell/frame/MessageTexts.h"
#include "shell/mouse/CShootHandlers.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "widgets/CShootControlUI.h"

namespace dw::test {
namespace {

using namespace shootname;

// The command that carries the recoil image.
constexpr uint8_t kRecoilCommand = 0x17;

// The companions the window has besides the device list and the recoil handlers; the message
// numbers the user was told are kept.
class TellingParts : public CUnbuiltFeatureHandlers {
public:
    void TellUser(int messageNumber) override { told.push_back(messageNumber); }
    std::vector<int> told;
};

class ShootHandlersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.created);
        shoot->Attach(*h.window);
        ASSERT_TRUE(h.PumpUntil([&] {
            return h.devices.SelectedDevice() != nullptr &&
                   h.devices.SelectedDevice()->GetInterface(CKestovarMouseDevice::kClassName) !=
                       nullptr &&
                   h.devices.SelectedDevice()->CommandTransport().IsOpened();
        })) << "the mouse is selected";
        mouse = static_cast<CKestovarMouseDevice*>(
            h.devices.SelectedDevice()->GetInterface(CKestovarMouseDevice::kClassName));
    }
    void TearDown() override
    {
        shoot->Detach();
        ui::CPaintManagerUI::SetInstance(previousInstance);
    }

    ui::CControlUI* Control(const std::wstring& name)
    {
        ui::CControlUI* control = h.window->GetPaintManager().FindSubControlByName(mouse, name);
        EXPECT_NE(control, nullptr) << platform::WideToUtf8(name);
        return control;
    }
    // What the window receives when the user acts on the control.
    void Raise(const wchar_t* type, const std::wstring& name)
    {
        ui::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = Control(name);
        h.window->Notify(msg);
        h.loop.RunUntilIdle();
    }
    void Choose(const std::wstring& option)
    {
        static_cast<ui::COptionUI*>(Control(option)->GetInterface(L"Option"))
            ->Selected(true, false);
        Raise(ui::notify::kSelectChanged, option);
    }
    void TypeAndLeave(const wchar_t* field, const std::wstring& text)
    {
        Control(field)->SetText(text);
        Raise(ui::notify::kKillFocus, field);
    }
    std::wstring GunFile(int gun) const
    {
        return mouse->GetUserFamilyFolder() + RecoilFileName(gun);
    }

    std::wstring previousInstance;
    emu::EmulatedDevice* emulated = nullptr;
    TellingParts parts;
    std::unique_ptr<CShootHandlers> shoot;
    DeviceListHarness h{[this](emu::VirtualHidBus& bus) {
                            // The pages find DefaultData in the program folder.
                            previousInstance = ui::CPaintManagerUI::GetInstancePath();
                            ui::CPaintManagerUI::SetInstance(
                                platform::Utf8ToWide(DW_RESOURCES_DIR "/"));
                            emulated = &bus.AddDevice(emu::DeviceModel::Mouse);
                            emulated->PlugCable();
                        },
                        [this](MainWndServices& services) {
                            shoot = std::make_unique<CShootHandlers>(*services.deviceList, parts);
                            services.deviceSettings = shoot.get();
                            services.windows = &parts;
                        }};
    CKestovarMouseDevice* mouse = nullptr;
};

TEST_F(ShootHandlersTest, AShotEditedOnThePageIsSavedAndUploaded)
{
    Choose(L"shoot_gun_op_1");
    Choose(L"bullet_op_1");
    Raise(ui::notify::kClick, kNextButton);  // shot 2
    EXPECT_EQ(Control(kShotIndex)->GetText(), L"3");
    // Left, then the fields; each field left saves the shot.
    const std::wstring rightText = Control(kXCheck)->GetText();
    Choose(kXCheck);
    EXPECT_NE(Control(kXCheck)->GetText(), rightText) << "the check's text follows it";
    TypeAndLeave(kXEdit, L"12");
    TypeAndLeave(kYEdit, L"34");
    TypeAndLeave(kDelayEdit, L"56");
    const Json::Value pattern = ReadJsonDocument(GunFile(1));
    EXPECT_EQ(pattern["Events"].size(), 180u) << "gun 1 started from its factory pattern";
    EXPECT_EQ(ShotOf(pattern, 2).x, 12);
    EXPECT_EQ(ShotOf(pattern, 2).left, true);
    EXPECT_EQ(ShotOf(pattern, 2).delay, 56);

    Raise(ui::notify::kClick, kSaveButton);
    EXPECT_TRUE(parts.told.empty());
    const std::vector<uint8_t> memory = emulated->Mouse()->RecoilMemory();
    const auto word = [&](size_t at) { return memory[at] | memory[at + 1] << 8; };
    ASSERT_EQ(word(0), 0x55AA);
    const size_t gun1 = static_cast<size_t>(word(16 + 2));
    // Events 14 and 15 of gun 1: the X move (5 ms, type 4 with the left bit, 12) and the Y move
    // (56 ms, type 5, 34).
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + static_cast<ptrdiff_t>(gun1 + 4 + 4 * 14),
                                   memory.begin() + static_cast<ptrdiff_t>(gun1 + 4 + 4 * 16)),
              (std::vector<uint8_t>{5, 0, 0x84, 12, 56, 0, 0x05, 34}));
}

TEST_F(ShootHandlersTest, ARefusedImportKeepsTheGunAndARefusedUploadIsTold)
{
    Choose(L"bullet_op_0");  // starts the editor: the factory patterns are copied in
    const std::string before = ReadFileText(GunFile(0));
    ASSERT_FALSE(before.empty());
    ui::CFileDialog::QueueAnswer({false, L"/nonexistent/folder/pattern.shoot"});
    Raise(ui::notify::kClick, kImportButton);
    EXPECT_EQ(parts.told, std::vector<int>{msgtext::kRecoilImportRefused});
    EXPECT_EQ(ReadFileText(GunFile(0)), before);

    // The mouse refuses the recoil data: the upload failed, and the user hears of it.
    emu::FaultSpec refuse;
    refuse.kind = emu::FaultKind::StatusRejected;
    refuse.mode = emu::FaultMode::UntilCleared;
    refuse.command = kRecoilCommand;
    emulated->InjectFault(refuse);
    parts.told.clear();
    Raise(ui::notify::kClick, kSaveButton);
    EXPECT_EQ(parts.told, std::vector<int>{msgtext::kRecoilUploadFailed});
    emulated->ClearFaults();
}

}  // namespace
}  // namespace dw::test
