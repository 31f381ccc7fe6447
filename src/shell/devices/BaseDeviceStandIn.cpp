/*
 * Answers the device list's link, status, info and begin queries. For an object whose dynamic type
 * is exactly the base device class, it drives a CCommandSession over the command transport itself;
 * objects of a derived class use their own virtual IsLinkUp and ReadPowerStatus. The info byte and
 * Begin functions always use the session, holding a CommandScope on the transport while they run.
 */
#include "shell/devices/BaseDeviceStandIn.h"

#include <typeinfo>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "device/IDevicePowerControl.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "protocol/CCommandSession.h"
#include "protocol/CommandCodes.h"
#include "transport/TransportResult.h"

namespace dw {

bool IsBaseDeviceObject(const CKestovarUSBDevice& device)
{
    // typeid on a reference gives the dynamic type, so any derived device object yields false.
    return typeid(device) == typeid(CKestovarUSBDevice);
}

CKestovarKeyboardDevice* AsKeyboardDevice(CKestovarUSBDevice* device)
{
    // The device's own GetInterface is asked by class name.
    return device != nullptr ? static_cast<CKestovarKeyboardDevice*>(
                                   device->GetInterface(CKestovarKeyboardDevice::kClassName))
                             : nullptr;
}

bool QueryDeviceLink(CKestovarUSBDevice& device)
{
    if (!IsBaseDeviceObject(device))
        return device.IsLinkUp();
    CCommandSession session(device.CommandTransport());
    return session.IsLinked();
}

void ReadDevicePowerStatus(CKestovarUSBDevice& device)
{
    if (!IsBaseDeviceObject(device)) {
        device.ReadPowerStatus();
        return;
    }
    CCommandSession session(device.CommandTransport());
    StatusBlock block{};
    // A failed read leaves the power control as it was.
    if (session.ReadStatus(block) != result::kSuccess)
        return;
    if (IDevicePowerControl* control = device.GetPowerControl())
        control->ShowPowerStatus(block);
}

std::optional<uint8_t> ReadDeviceInfoLinkByte(CKestovarUSBDevice& device)
{
    CDeviceTransport& transport = device.CommandTransport();
    CDeviceTransport::CommandScope command(transport);
    // The scope exists before the open check, so the check and the read both run inside it.
    if (!transport.IsOpened())
        return std::nullopt;
    // The info block up to its link byte, in as many chunks as the link carries.
    CCommandSession session(transport);
    std::vector<uint8_t> info;
    // Exactly kLinkState + 1 bytes are requested, so the link byte is the last one read.
    if (session.ReadImage(cmd::kReadInfo, kbinfo::kLinkState + 1, 0, info) != result::kSuccess)
        return std::nullopt;
    return info[kbinfo::kLinkState];
}

int SendBeginCommand(CKestovarUSBDevice& device)
{
    CDeviceTransport& transport = device.CommandTransport();
    CDeviceTransport::CommandScope command(transport);
    // A closed transport gives kNothing, without sending anything.
    if (!transport.IsOpened())
        return result::kNothing;
    CCommandSession session(transport);
    return session.SendBegin();
}

}  // namespace dw
