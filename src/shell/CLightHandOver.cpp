/*
 * Toggle and Receive both go through Set, which stores the flag and rewrites the status label.
 * Toggle then announces the new flag on the message bus and applies it. Receive only applies it,
 * so another program's announcement is never echoed back. Apply lists the devices again on each
 * call, so devices that arrived since the last call are included.
 */
#include "shell/CLightHandOver.h"

#include <string>

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "shell/IDeviceList.h"
#include "shell/MainWndMessages.h"
#include "shell/RegisteredMessages.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {

namespace {

constexpr const wchar_t* kStatusLabel = L"control_light_status";

}  // namespace

std::vector<CKestovarUSBDevice*> DevicesWithLights(IDeviceList& deviceList)
{
    std::vector<CKestovarUSBDevice*> devices;
    // The order is mice, then mousepads, then keyboards. Null entries in a family's list are
    // skipped.
    for (int family : {family::kMouse, family::kMousepad, family::kKeyboard})
        for (CKestovarUSBDevice* device : deviceList.Devices(family))
            if (device != nullptr)
                devices.push_back(device);
    return devices;
}

CLightHandOver::CLightHandOver(IDeviceList& deviceList, platform::IProgramMessageBus* bus,
                               ui::CPaintManagerUI& manager)
    : m_deviceList(deviceList),
      m_bus(bus),
      m_manager(manager)
{}

void CLightHandOver::Toggle()
{
    Set(m_flag == 1 ? 0 : 1);
    Announce();
    Apply();
}

void CLightHandOver::Receive(ui::WPARAM wParam, ui::LPARAM lParam)
{
    // Any other mark, or an lParam other than 0 or 1, leaves the flag and the label as they were.
    if (wParam != mainwnd::kLightHandOverWParam || (lParam != 0 && lParam != 1))
        return;
    Set(static_cast<int>(lParam));
    Apply();
}

void CLightHandOver::Set(int flag)
{
    m_flag = flag;
    if (ui::CControlUI* status = m_manager.FindControl(kStatusLabel))
        status->SetText(flag == 1 ? kOnText : kOffText);
}

void CLightHandOver::Announce() const
{
    if (m_bus == nullptr)
        return;
    // A failed broadcast is only logged. The flag has already been set here and is still applied
    // by the caller.
    if (m_bus->Broadcast(std::wstring(msgname::kLightHandOverOut), mainwnd::kLightHandOverWParam,
                         m_flag) != platform::kIpcOk)
        DebugOutput(L"the lighting hand-over could not be announced to other programs");
}

void CLightHandOver::Apply() const
{
    for (CKestovarUSBDevice* device : DevicesWithLights(m_deviceList))
        device->SetLightingEnabled(m_flag);
}

}  // namespace dw
