/*
 * Sends one raw request, given as hex text, to a discovered device and prints the result code and
 * reply bytes. The request is zero-padded into a full report and sealed when it is a command
 * report with an empty checksum. A discovery pass fills the slot list, and the chosen slot is
 * redirected to its device's command interface. The transport is then connected, set to the link's
 * frame mode and used for one transaction inside a command scope.
 */
#include "CtlCommands.h"
#include "HexText.h"
#include "transport/CDeviceTransport.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw::ctl {

namespace {

// The command slot that serves `slot`: the slot itself for a command interface, else the first
// command slot of the same device (same ids and kind).
size_t CommandSlotOf(size_t slot)
{
    // If no command row shares the vendor id, product id and kind, the slot is returned unchanged.
    const SupportedInterfaceRow& row = kSupportedInterfaces[slot];
    if (row.role == role::kCommand)
        return slot;
    for (size_t i = 0; i < kSupportedInterfaces.size(); ++i) {
        const SupportedInterfaceRow& other = kSupportedInterfaces[i];
        if (other.role == role::kCommand && other.vendorId == row.vendorId &&
            other.productId == row.productId && other.kind == row.kind)
            return i;
    }
    return slot;
}

}  // namespace

int RunTransact(hid::IHidBackend& backend, int slotArgument, std::string_view hexBytes,
                std::ostream& out, std::ostream& err)
{
    const std::optional<std::vector<uint8_t>> request = ParseHexBytes(hexBytes, kReportSize);
    if (!request || request->empty()) {
        err << "The request must be 1 to 64 hexadecimal bytes, as \"04 00 00 03 22\" or "
               "\"0400000322\".\n";
        return kExitUsage;
    }
    // Bytes past the request stay zero.
    Report frame{};
    std::copy(request->begin(), request->end(), frame.begin());
    // A checksum supplied by the caller is kept; sealing happens only when both checksum bytes are
    // zero.
    if (frame[frame::kReportId] == frame::kCommandReportId && frame[frame::kChecksumLow] == 0 &&
        frame[frame::kChecksumHigh] == 0)
        SealFrame(frame);

    CHidConnection probe(&backend);
    CDeviceSlotList slots;
    if (!RunDiscoveryPass(probe, slots, {})) {
        err << "The HID interfaces could not be listed.\n";
        return kExitDeviceError;
    }
    const size_t slot = CommandSlotOf(static_cast<size_t>(slotArgument));
    const DeviceInterfaceEntry entry = slots.Slot(slot);
    if (entry.connected == 0) {
        err << "No device is present on slot " << slot << ".\n";
        return kExitDeviceError;
    }

    CDeviceTransport transport(&backend);
    if (!transport.Connect(entry)) {
        err << "The command interface of slot " << slot << " could not be opened.\n";
        return kExitDeviceError;
    }
    // Every family, the mousepad and headset included, is spoken to with the frame size of its
    // link.
    transport.SetLinkMode(IsReceiverKind(entry.kind) ? link::kReceiver : link::kWired);

    Report reply{};
    size_t transferred = 0;
    int code = 0;
    {
        // The scope ends before Disconnect, so the command section closes while still connected.
        CDeviceTransport::CommandScope command(transport);
        code = transport.Transact(frame, reply, transferred);
    }
    transport.Disconnect();

    out << "result=" << code << '\n';
    if (transferred > 0)
        out << "reply="
            << FormatHexBytes(
                   std::span<const uint8_t>(reply).first(std::min(transferred, reply.size())))
            << '\n';
    // The result and any reply are printed first, so they appear on failure too.
    if (!result::Succeeded(code)) {
        err << "The transaction failed with result code " << code << ".\n";
        return kExitDeviceError;
    }
    return kExitSuccess;
}

}  // namespace dw::ctl
