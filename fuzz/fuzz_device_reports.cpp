// Every report a device, or something that claims to be one, sends to the host, through the
// emulator's HID backend so that the program's own I/O paths run.
//
// Notifications: the fuzzer's bytes arrive as an input report on the notification interface of
// every emulated device kind (and the headset's only collection), are read on the connection the
// notification reader uses and decoded as it decodes them: the report against the interface's
// report descriptor, then the keyboard's code into an event.
//
// Command replies: the keyboard's command channel runs its read operations by cable and through
// the receiver while the firmware, on the fuzzer's choice of requests, sends the fuzzer's bytes
// ahead of its reply or answers with a rejecting or refusing status. The transport's reply
// checks (echo, status byte, lengths) and everything the channel does with what it read then
// meet hostile replies. No fault used here leaves a request without an answer, so no read waits
// out its time-out.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "keyboard/CKeyboardCommandChannel.h"
#include "keyboard/KeyboardNotification.h"
#include "transport/CDeviceTransport.h"
#include "transport/CHidConnection.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceTables.h"
#include "transport/HidPathParsers.h"
#include "transport/NotificationReport.h"
#include "transport/TransportResult.h"

namespace {

using dw::emu::DeviceModel;
using dw::emu::Link;

constexpr size_t kMaxRecords = 16;
constexpr size_t kMaxReportBytes = 80;
constexpr size_t kMaxFaults = 8;
constexpr size_t kMaxOperations = 4;

std::unique_ptr<dw::emu::VirtualHidBus> MakeBus(const char* devices)
{
    std::unique_ptr<dw::emu::VirtualHidBus> bus;
    std::string bad;
    if (dw::emu::BuildEmulatedBus(devices, bus, bad) != dw::emu::kEmulateOk)
        std::abort();
    return bus;
}

// The path of `row` on the bus, found in the interface list as the device list finds it.
std::wstring FindPath(dw::emu::VirtualHidBus& bus, const dw::SupportedInterfaceRow& row)
{
    dw::CHidConnection lister(&bus);
    if (!lister.EnumerateHidPaths())
        return {};
    while (std::optional<std::wstring> path = lister.NextHidPath()) {
        if (dw::VendorIdOfPath(*path) == row.vendorId &&
            dw::ProductIdOfPath(*path) == row.productId &&
            dw::InterfaceNumberOfPath(*path) == row.interfaceNumber &&
            dw::CollectionNumberOfPath(*path) == row.collectionNumber)
            return *path;
    }
    return {};
}

DeviceModel ModelOf(uint16_t kind)
{
    switch (kind) {
        case dw::kind::kKeyboard:
        case dw::kind::kKeyboardReceiver:
            return DeviceModel::Keyboard;
        case dw::kind::kMouse:
        case dw::kind::kMouseReceiver:
            return DeviceModel::Mouse;
        case dw::kind::kMousepad:
            return DeviceModel::Mousepad;
        default:
            return DeviceModel::Headset;
    }
}

void Drain(dw::CHidConnection& connection)
{
    std::array<uint8_t, 128> buffer{};
    size_t got = 0;
    while (connection.ReadReport(buffer, got, 0)) {}
}

// One interface that notifications arrive on, opened as the notification reader opens it.
struct NotificationInterface {
    dw::emu::EmulatedDevice* device = nullptr;
    Link link = Link::Cable;
    int interfaceNumber = 0;
    bool keyboard = false;
    std::unique_ptr<dw::CHidConnection> connection;
};

// A keyboard's command interface on one link, opened as the device list opens it.
struct CommandLink {
    std::unique_ptr<dw::emu::VirtualHidBus> bus;
    dw::emu::EmulatedDevice* keyboard = nullptr;
    std::unique_ptr<dw::CDeviceTransport> transport;
};

struct Devices {
    std::unique_ptr<dw::emu::VirtualHidBus> all = MakeBus("all");
    std::vector<NotificationInterface> notifications;
    std::array<CommandLink, 2> commands;

    Devices()
    {
        for (const dw::SupportedInterfaceRow& row : dw::kSupportedInterfaces) {
            const bool notificationInterface =
                row.role == dw::role::kNotification || row.kind == dw::kind::kHeadset;
            if (!notificationInterface)
                continue;
            NotificationInterface entry;
            entry.device = all->FindDevice(ModelOf(row.kind));
            entry.link = dw::IsReceiverKind(row.kind) ? Link::Receiver : Link::Cable;
            entry.interfaceNumber = row.interfaceNumber;
            entry.keyboard = ModelOf(row.kind) == DeviceModel::Keyboard;
            entry.connection = std::make_unique<dw::CHidConnection>(all.get());
            const std::wstring path = FindPath(*all, row);
            if (entry.device == nullptr || path.empty() ||
                !entry.connection->OpenPath(path, dw::OpenMode::Notification))
                std::abort();
            notifications.push_back(std::move(entry));
        }
        OpenCommandLink(commands[0], "keyboard", dw::kSupportedInterfaces[0], dw::link::kWired);
        OpenCommandLink(commands[1], "keyboard-receiver", dw::kSupportedInterfaces[2],
                        dw::link::kReceiver);
    }

    static void OpenCommandLink(CommandLink& command, const char* devices,
                                const dw::SupportedInterfaceRow& row, int mode)
    {
        command.bus = MakeBus(devices);
        command.keyboard = command.bus->FindDevice(DeviceModel::Keyboard);
        command.transport = std::make_unique<dw::CDeviceTransport>(command.bus.get());
        const std::wstring path = FindPath(*command.bus, row);
        const dw::LinkSide side =
            mode == dw::link::kReceiver ? dw::LinkSide::Receiver : dw::LinkSide::Wired;
        if (command.keyboard == nullptr || path.empty() ||
            !command.transport->Connect(side, path, dw::OpenMode::Command))
            std::abort();
        command.transport->SetLinkMode(mode);
    }
};

Devices& TheDevices()
{
    static Devices devices;
    return devices;
}

void CheckKeyboardEvent(uint16_t code)
{
    const dw::KeyboardEvent event = dw::DecodeKeyboardNotification(code);
    if (event.code != code || event.profile > dw::kbnotify::kProfileMask || event.extraState > 0x0F)
        std::abort();
    const bool keyEvent = event.kind == dw::KeyboardEventKind::KeyPressed ||
                          event.kind == dw::KeyboardEventKind::KeyReleased;
    if (keyEvent && event.key != (code & 0xFF))
        std::abort();
}

void SendNotifications(FuzzedDataProvider& in, Devices& devices)
{
    const size_t records = in.ConsumeIntegralInRange<size_t>(0, kMaxRecords);
    for (size_t n = 0; n < records && in.remaining_bytes() > 0; ++n) {
        NotificationInterface& target = devices.notifications[in.ConsumeIntegralInRange<size_t>(
            0, devices.notifications.size() - 1)];
        const std::vector<uint8_t> report =
            in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, kMaxReportBytes));
        Drain(*target.connection);
        if (report.empty() ||
            !target.device->SendInputReport(target.link, target.interfaceNumber, report))
            continue;
        // The reader's buffer has the interface's input report length; a longer report is cut to it.
        std::vector<uint8_t> buffer = target.connection->InputReportBuffer();
        if (buffer.empty())
            buffer.resize(dw::kReportSize);
        size_t received = 0;
        // The connection reads only its collection's reports: one with another report id
        // never reaches the decoder.
        if (!target.connection->ReadReport(buffer, received, 0))
            continue;
        const std::optional<uint16_t> code = dw::DecodeNotificationReport(
            *target.connection, std::span<const uint8_t>(buffer).first(received));
        if (code && target.keyboard)
            CheckKeyboardEvent(*code);
    }
}

void ArmFaults(FuzzedDataProvider& in, dw::emu::EmulatedDevice& keyboard)
{
    static constexpr std::array<uint8_t, 10> kCommands{
        dw::cmd::kBegin,         dw::cmd::kEnd,
        dw::cmd::kReadInfo,      dw::cmd::kReadSettings,
        dw::cmd::kReadStatus,    dw::cmd::kReadKeyMap,
        dw::cmd::kReadSlotBytes, dw::cmd::kReadCustomColours,
        dw::cmd::kLinkQuery,     0x00};
    const size_t faults = in.ConsumeIntegralInRange<size_t>(0, kMaxFaults);
    for (size_t n = 0; n < faults && in.remaining_bytes() > 0; ++n) {
        dw::emu::FaultSpec fault;
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
                fault.kind = dw::emu::FaultKind::StatusRejected;
                break;
            case 1:
                fault.kind = dw::emu::FaultKind::StatusRefused;
                break;
            default:
                fault.kind = dw::emu::FaultKind::StrayReport;
                fault.report =
                    in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, kMaxReportBytes));
                break;
        }
        if (in.ConsumeBool())
            fault.command = kCommands[in.ConsumeIntegralInRange<size_t>(0, kCommands.size() - 1)];
        keyboard.InjectFault(fault);
    }
}

void RunCommands(FuzzedDataProvider& in, Devices& devices)
{
    CommandLink& link = devices.commands[in.ConsumeBool() ? 1 : 0];
    link.transport->SetTotalLength(dw::CDeviceTransport::kMaxTotalLength);
    ArmFaults(in, *link.keyboard);
    dw::CKeyboardCommandChannel channel(*link.transport, [](std::chrono::milliseconds) {});

    const size_t operations = in.ConsumeIntegralInRange<size_t>(1, kMaxOperations);
    for (size_t n = 0; n < operations; ++n) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                (void)channel.FullRead();
                break;
            case 1:
                (void)channel.ReadSettings();
                break;
            case 2: {
                dw::StatusBlock block{};
                (void)channel.ReadStatus(block);
                break;
            }
            case 3: {
                std::vector<dw::KeyColour> colours;
                (void)channel.ReadCustomColours(in.ConsumeIntegral<uint8_t>(), colours);
                break;
            }
            default:
                (void)channel.IsLinked();
                break;
        }
        // What the channel took from the keyboard must stay within what the host can hold.
        if (link.transport->TotalLength() > dw::CDeviceTransport::kMaxTotalLength)
            std::abort();
    }
    // Stray reports left on the command node are discarded by the transport before its next request.
    link.keyboard->ClearFaults();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Devices& devices = TheDevices();
    FuzzedDataProvider in(data, size);
    SendNotifications(in, devices);
    RunCommands(in, devices);
    // The buses keep a trace of every report; it is emptied so that runs stay independent and
    // allocate no more than they free.
    devices.all->Trace().Clear();
    for (CommandLink& link : devices.commands)
        link.bus->Trace().Clear();
    return 0;
}
