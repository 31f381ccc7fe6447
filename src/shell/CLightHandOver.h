#pragma once

// Which program drives the devices' lights: this one (flag 1) or another one that was handed the
// lights (0). The flag is shown in the main window's "control_light_status" label, announced to
// the other programs when the user changes it here, and applied to every device with lights.
// Another program's announcement sets it here without being announced back.
//
// UI thread only.

#include <vector>

#include "ui/core/UIDefs.h"

namespace dw::platform {
class IProgramMessageBus;
}

namespace dw::ui {
class CPaintManagerUI;
}

namespace dw {

class CKestovarUSBDevice;
class IDeviceList;

// The device objects whose lights the program drives: mice, mousepads and keyboards.
std::vector<CKestovarUSBDevice*> DevicesWithLights(IDeviceList& deviceList);

class CLightHandOver {
public:
    // The texts of "control_light_status"; language keys when the control shows resource text.
    static constexpr const wchar_t* kOnText = L"控制灯光";
    static constexpr const wchar_t* kOffText = L"不控制灯光";

    // Companions are not owned and must outlive this object; the bus may be null (no other
    // programs to tell).
    CLightHandOver(IDeviceList& deviceList, platform::IProgramMessageBus* bus,
                   ui::CPaintManagerUI& manager);

    int Flag() const { return m_flag; }

    // The user clicked the label: the flag flips, is announced and applied.
    void Toggle();
    // Another program announced the hand-over (wParam the hand-over's mark, lParam 0 or 1); other
    // values are ignored.
    void Receive(ui::WPARAM wParam, ui::LPARAM lParam);
    // Tells the other programs the flag as it is.
    void Announce() const;
    // Gives every device with lights the flag as it is.
    void Apply() const;

private:
    void Set(int flag);

    IDeviceList& m_deviceList;
    platform::IProgramMessageBus* m_bus;
    ui::CPaintManagerUI& m_manager;
    int m_flag = 1;
};

}  // namespace dw
