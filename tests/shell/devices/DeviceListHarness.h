#pragma once

// The real main window on the program's skin, headless, with the device list plugged in and the
// emulator's virtual bus as the process's HID backend. The discovery worker runs on its own
// thread in real time (a short period); the entry timers run on the backend's virtual clock,
// which only the test moves.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "device/CKestovarUSBDevice.h"
#include "emulator/VirtualHidBus.h"
#include "platform/hid/HidBackendSelection.h"
#include "platform/power/CManualPowerEvents.h"
#include "platform/screen/CFixedScreenInfo.h"
#include "shell/CMainWnd.h"
#include "shell/devices/CDeviceList.h"
#include "shell/devices/CDeviceOptionUI.h"
#include "shell/devices/DeviceListControls.h"
#include "support/TempFolder.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::test {

inline std::wstring ProgramSkinFolder()
{
    const std::string folder = std::string(DW_RESOURCES_DIR) + "/skin/";
    return std::wstring(folder.begin(), folder.end());
}

// The per-user data folder of one harness: a private folder for its lifetime, so that the profiles
// one test's devices write (an effect chosen, keys changed) never reach another test's devices.
class PrivateDataHome {
public:
    PrivateDataHome()
    {
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            m_previous = previous;
        ::setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
    }
    ~PrivateDataHome()
    {
        if (m_previous)
            ::setenv("XDG_DATA_HOME", m_previous->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

private:
    TempFolder m_folder{"devlist-data"};
    std::optional<std::string> m_previous;
};

class DeviceListHarness {
public:
    static constexpr std::chrono::milliseconds kDiscoveryPeriod{5};

    // `prepareBus` runs before the window exists (and its discovery worker starts);
    // `addServices` may add the window's handlers besides the device list.
    explicit DeviceListHarness(const std::function<void(emu::VirtualHidBus&)>& prepareBus = {},
                               const std::function<void(MainWndServices&)>& addServices = {})
        : bus(std::make_shared<emu::VirtualHidBus>()),
          devices(MakeOptions())
    {
        if (prepareBus)
            prepareBus(*bus);
        hid::SelectHidBackend(bus);
        ui::CPaintManagerUI::SetResourcePath(ProgramSkinFolder());
        ui::CResourceManager::GetInstance().LoadResource(L"res.xml");
        RegisterDeviceListControls(ui::CControlFactory::GetInstance());
        MainWndServices services;
        services.deviceList = &devices;
        services.screens = &screens;
        services.power = &power;
        if (addServices)
            addServices(services);
        window = std::make_unique<CMainWnd>(services);
        devices.Attach(*window);
        created = window->Create(loop, nullptr, L"VEXLO Dunwake 75 tri-mode",
                                 ui::WS_POPUP | ui::WS_VISIBLE, 0, {0, 0, 1000, 640});
        loop.RunUntilIdle();
    }

    ~DeviceListHarness()
    {
        if (window && window->GetHWND() != nullptr)
            window->DestroyWindow();
        loop.RunUntilIdle();
        devices.Detach();
        window.reset();
        hid::SelectHidBackend(nullptr);
    }

    // Runs the UI thread until `done` holds or the real-time bound passes; the discovery worker
    // meanwhile makes its passes. False on time-out.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            loop.RunUntilIdle();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        loop.RunUntilIdle();
        return done();
    }

    // Lets the discovery worker make a few passes and the UI thread handle what they sent.
    void Settle(int passes = 6)
    {
        for (int i = 0; i < passes; ++i) {
            loop.RunUntilIdle();
            std::this_thread::sleep_for(kDiscoveryPeriod);
        }
        loop.RunUntilIdle();
    }

    // Moves the virtual clock (entry timers) in small steps.
    void Advance(uint64_t ms)
    {
        while (ms > 0) {
            const uint64_t step = std::min<uint64_t>(ms, 50);
            backend.AdvanceClock(step);
            loop.RunUntilIdle();
            ms -= step;
        }
    }

    CDeviceOptionUI* Entry(int familyRow)
    {
        for (CDeviceOptionUI* entry : devices.Entries())
            if (entry->GetDevice() != nullptr && entry->GetDevice()->GetFamilyRow() == familyRow)
                return entry;
        return nullptr;
    }
    bool EntryVisible(int familyRow)
    {
        CDeviceOptionUI* entry = Entry(familyRow);
        return entry != nullptr && entry->IsVisible();
    }
    CKestovarUSBDevice* Device(int familyRow)
    {
        CDeviceOptionUI* entry = Entry(familyRow);
        return entry != nullptr ? entry->GetDevice() : nullptr;
    }
    bool Visible(const wchar_t* name)
    {
        ui::CControlUI* control = window->GetPaintManager().FindControl(name);
        return control != nullptr && control->IsVisible();
    }

    static CDeviceList::Options MakeOptions()
    {
        CDeviceList::Options options;
        options.discoveryPeriod = kDiscoveryPeriod;
        return options;
    }

    PrivateDataHome dataHome;
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    std::shared_ptr<emu::VirtualHidBus> bus;
    platform::CFixedScreenInfo screens{platform::ScreenMetrics{1920, 1080, 530, 300}};
    // The test announces sleep and wake-up.
    platform::CManualPowerEvents power;
    CDeviceList devices;
    std::unique_ptr<CMainWnd> window;
    bool created = false;
};

}  // namespace dw::test
