/*
 * Finds a device's command interface with one discovery pass, opens and closes the keyboard
 * object's command transport, turns result codes into sentence fragments, and resolves the
 * resource folder. FindKeyboard calls FindCommandInterface with the cable kind before the receiver
 * kind.
 */
#include "CtlKeyboardDevice.h"

#include <map>

#include "app/ResourceFolder.h"
#include "platform/Utf8.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CHidConnection.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw::ctl {

std::string ResultText(int code)
{
    // kRejected and kRefused print the same sentence; a code not listed prints its number, for
    // example "result code 7".
    switch (code) {
        case result::kNothing:
            return "no reply";
        case result::kWriteFailed:
            return "the request could not be written";
        case result::kNotLinked:
            return "the keyboard is not linked to its receiver";
        case result::kRejected:
        case result::kRefused:
            return "the keyboard refused the request";
        case result::kBadArgument:
            return "bad argument";
        default:
            return "result code " + std::to_string(code);
    }
}

std::optional<DeviceInterfaceEntry> FindKeyboard(hid::IHidBackend& backend)
{
    return FindCommandInterface(backend, {kind::kKeyboard, kind::kKeyboardReceiver});
}

std::optional<DeviceInterfaceEntry> FindCommandInterface(hid::IHidBackend& backend,
                                                         std::initializer_list<uint16_t> kinds)
{
    CHidConnection probe(&backend);
    CDeviceSlotList slots;
    std::map<uint16_t, DeviceInterfaceEntry> byKind;
    // Only the first command-role entry of each kind is kept, so later interfaces of the same kind
    // are ignored; if the pass itself fails, nothing is found.
    if (!RunDiscoveryPass(probe, slots, [&](int, const DeviceInterfaceEntry& entry) {
            if (entry.role == role::kCommand && byKind.count(entry.kind) == 0)
                byKind[entry.kind] = entry;
        }))
        return std::nullopt;
    // The order of kinds, not the discovery order, decides the choice: when both the cable and the
    // receiver are present, {kKeyboard, kKeyboardReceiver} returns the cable.
    for (uint16_t kind : kinds) {
        if (auto found = byKind.find(kind); found != byKind.end())
            return found->second;
    }
    return std::nullopt;
}

bool Connect(CKestovarKeyboardDevice& device, const DeviceInterfaceEntry& entry)
{
    if (!device.CommandTransport().Connect(entry))
        return false;
    // The entry is recorded only after the transport has opened, so a failed connect does not
    // change the object's entry.
    device.SetInterfaceEntry(entry);
    return true;
}

void Disconnect(CKestovarKeyboardDevice& device)
{
    device.CommandTransport().Disconnect();
}

std::wstring ResourceFolderFor(const CtlArguments& arguments)
{
    if (arguments.resources)
        return platform::Utf8ToWide(*arguments.resources);
    return platform::Utf8ToWide(app::FindResourceFolder().folder);
}

}  // namespace dw::ctl
