/*
 * Moves reports between the host's handles and the simulated devices. Plug creates one BusNode per
 * interface layout of a link, numbers it as hidraw would and keeps `nodes` sorted. Unplug marks
 * those nodes gone, drops replies that are still held back and removes them. HandleOutput records
 * and checks each host report, then passes command frames to HandleCommandFrame and LED reports to
 * the firmware. HandleCommandFrame applies a fault taken from the device's plan before or instead
 * of the firmware's reply. Deliver queues each input report on every reader with a due time.
 */
#include "emulator/VirtualBusCore.h"

#include <unistd.h>

#include <algorithm>

namespace dw::emu {

namespace {

constexpr const char* kNodePrefix = "/dev/hidraw-emu";

// The command byte a faulty reply carries instead of the request's. Never 0xAA, which would
// read as "not linked" rather than as a wrong echo.
uint8_t WrongEchoOf(uint8_t command)
{
    // Flipping the top bit turns 0x05 into 0x85.
    const uint8_t wrong = command ^ 0x80;
    return wrong == frame::kNotLinkedEcho ? static_cast<uint8_t>(0x2A) : wrong;
}

// Both the id and the length must match. The length counts the report id byte even on nodes
// without ids.
const OutputReportShape* FindOutputShape(const InterfaceLayout& layout, uint8_t reportId,
                                         size_t byteLength)
{
    for (const OutputReportShape& shape : layout.outputReports) {
        if (shape.reportId == reportId && shape.byteLength == byteLength)
            return &shape;
    }
    return nullptr;
}

}  // namespace

// Scans from 0 upward: with nodes 0, 1 and 3 present, it returns 2. The loop ends because `nodes`
// is finite.
int VirtualBusCore::LowestFreeNumber() const
{
    // As hidraw hands out minor numbers: the lowest one no present node holds.
    for (int number = 0;; ++number) {
        const bool used = std::any_of(nodes.begin(), nodes.end(),
                                      [&](const auto& n) { return n->number == number; });
        if (!used)
            return number;
    }
}

bool VirtualBusCore::Plug(DeviceState& device, Link link)
{
    const ModelDescription& model = DescribeModel(device.model);
    // A model without a receiver cannot be plugged on one. A link that is already plugged returns
    // true without adding nodes.
    if (link == Link::Receiver && !model.hasReceiver)
        return false;
    auto& linkNodes = link == Link::Cable ? device.cableNodes : device.receiverNodes;
    if (!linkNodes.empty())
        return true;
    const UsbIdentity& identity = link == Link::Cable ? model.cable : model.receiver;
    const auto layouts = link == Link::Cable ? model.cableInterfaces : model.receiverInterfaces;
    for (const InterfaceLayout& layout : layouts) {
        auto node = std::make_shared<BusNode>();
        // Each node is added to `nodes` before the next iteration, so the interfaces of one plug
        // get distinct numbers.
        node->number = LowestFreeNumber();
        node->info.node = kNodePrefix + std::to_string(node->number);
        node->info.vendorId = identity.vendorId;
        node->info.productId = identity.productId;
        node->info.version = identity.version;
        node->info.interfaceNumber = layout.interfaceNumber;
        node->info.reportDescriptor.assign(layout.descriptor.begin(), layout.descriptor.end());
        node->layout = &layout;
        node->device = &device;
        node->link = link;
        linkNodes.push_back(node);
        nodes.push_back(node);
        // Fires once per interface, so the change count grows by the number of interfaces.
        NoteChange();
    }
    // A reused low number is appended after higher ones, so sorting restores the order by number
    // that `nodes` keeps.
    std::sort(nodes.begin(), nodes.end(),
              [](const auto& a, const auto& b) { return a->number < b->number; });
    return true;
}

bool VirtualBusCore::Unplug(DeviceState& device, Link link)
{
    auto& linkNodes = link == Link::Cable ? device.cableNodes : device.receiverNodes;
    if (linkNodes.empty())
        return false;
    const Clock::time_point now = Clock::now();
    for (const auto& node : linkNodes) {
        // With present false, Deliver drops anything later aimed at this node. Open handles still
        // hold it through their shared pointers.
        node->present = false;
        // Reports already delivered stay readable, as hidraw keeps them; replies still held
        // back by a late-reply fault never leave the device.
        for (const auto& reader : node->readers) {
            // Only entries due after now are removed, and blocked readers are woken so they can
            // see the change.
            std::erase_if(reader->reports,
                          [&](const HandleQueue::Pending& p) { return p.due > now; });
            reader->wake.notify_all();
        }
        // Removing the node frees its number for LowestFreeNumber.
        std::erase(nodes, node);
        NoteChange();
    }
    linkNodes.clear();
    return true;
}

void VirtualBusCore::NoteChange()
{
    ++changeCount;
    // An eventfd write adds 1 to its counter. The result is ignored.
    if (changeEventFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(changeEventFd, &one, sizeof one);
    }
}

bool VirtualBusCore::ReceiverLinked(const DeviceState& device)
{
    return device.powered && device.cableNodes.empty();
}

BusNode* VirtualBusCore::FindNode(DeviceState& device, Link link, int interfaceNumber)
{
    // Searches only the node list of the given link, so an unplugged link yields null.
    for (const auto& node : link == Link::Cable ? device.cableNodes : device.receiverNodes) {
        if (node->layout->interfaceNumber == interfaceNumber)
            return node.get();
    }
    return nullptr;
}

// Returns the first node whose layout declares a notify report id. The cable wins over the
// receiver, and the receiver counts only while ReceiverLinked holds.
BusNode* VirtualBusCore::NotificationNode(DeviceState& device)
{
    auto withNotify = [](const std::vector<std::shared_ptr<BusNode>>& list) -> BusNode* {
        for (const auto& node : list) {
            if (node->layout->notifyReportId != 0)
                return node.get();
        }
        return nullptr;
    };
    if (!device.cableNodes.empty())
        return withNotify(device.cableNodes);
    if (ReceiverLinked(device))
        return withNotify(device.receiverNodes);
    return nullptr;
}

void VirtualBusCore::HandleOutput(BusNode& node, std::span<const uint8_t> report)
{
    const InterfaceLayout& layout = *node.layout;
    // A node without report ids takes its reports with a leading 0 that never reaches the
    // device, as hidraw does.
    std::span<const uint8_t> wire = report;
    // On a node without ids, a host write of 00 05 … reaches the device as 05 …. A report that
    // does not start with 0 passes whole.
    if (!layout.usesReportIds && !report.empty() && report[0] == 0)
        wire = report.subspan(1);
    // Recorded before the shape check, so reports the device ignores still appear in the trace.
    trace.Record({TraceDirection::HostToDevice, node.info.node, {wire.begin(), wire.end()}});

    const uint8_t reportId = layout.usesReportIds ? report[0] : 0;
    // For a node without ids, one is added for the absent id byte: a 64-byte wire report is
    // checked as length 65.
    const size_t byteLength = layout.usesReportIds ? report.size() : wire.size() + 1;
    if (FindOutputShape(layout, reportId, byteLength) == nullptr)
        return;  // not a report this interface declares: the device ignores it
    // A device that speaks another protocol drops every report.
    if (node.device->firmware == nullptr)
        return;
    if (layout.commandReportId != 0 && reportId == layout.commandReportId) {
        Report frameBytes;
        std::copy(report.begin(), report.end(), frameBytes.begin());
        HandleCommandFrame(node, frameBytes);
    } else if (layout.ledReportId != 0 && reportId == layout.ledReportId) {
        node.device->firmware->HandleOutputReport(report);
    }
}

void VirtualBusCore::HandleCommandFrame(BusNode& node, const Report& frameBytes)
{
    DeviceState& device = *node.device;
    const uint8_t command = FrameCommand(frameBytes);
    // Take consumes the fault planned for this command, if there is one.
    const std::optional<FaultSpec> fault = device.faults.Take(command);
    int delayMs = 0;
    std::optional<Report> reply;
    if (fault) {
        switch (fault->kind) {
            case FaultKind::NoReply:
                return;
            case FaultKind::UnplugDuringTransfer:
                Unplug(device, node.link);
                return;
            case FaultKind::StatusRejected:
                // A status fault builds its reply without the firmware, so the firmware state
                // stays unchanged.
                reply = BuildStatusReply(frameBytes, frame::kStatusRejected);
                break;
            case FaultKind::StatusRefused:
                reply = BuildStatusReply(frameBytes, frame::kStatusRefused);
                break;
            case FaultKind::LateReply:
                delayMs = std::max(0, fault->delayMs);
                break;
            case FaultKind::WrongEcho:
                break;
            case FaultKind::StrayReport:
                // The stray report is delivered at once, ahead of the real reply.
                Deliver(node, fault->report, 0);
                break;
        }
    }
    if (!reply) {
        // A command that arrives through a receiver out of reach gets the not-linked reply instead
        // of reaching the firmware.
        if (node.link == Link::Receiver && !ReceiverLinked(device))
            reply = DeviceFirmware::NotLinkedReply();
        else
            reply = device.firmware->HandleCommand(frameBytes, node.link);
    }
    if (!reply)
        return;
    if (fault && fault->kind == FaultKind::WrongEcho) {
        (*reply)[frame::kCommand] = WrongEchoOf(command);
        SealFrame(*reply);
    }
    Deliver(node, {reply->begin(), reply->end()}, delayMs);
}

void VirtualBusCore::Deliver(BusNode& node, std::vector<uint8_t> wire, int delayMs)
{
    // A report for an absent node is neither traced nor queued.
    if (!node.present)
        return;
    // Traced at the moment it is made, not when it becomes due.
    trace.Record({TraceDirection::DeviceToHost, node.info.node, wire});
    const Clock::time_point now = Clock::now();
    Clock::time_point leaves = now + std::chrono::milliseconds(delayMs);
    // An interrupt endpoint is polled once per interval: the report waits for the next poll,
    // and the device sends at most one report per poll. The reader sleeps until then.
    const std::chrono::microseconds interval =
        node.link == Link::Cable ? cableInterval : receiverInterval;
    if (interval.count() > 0) {
        // Example: with a 1000 µs interval and the previous report due 500 µs from now, a report
        // made now with no delay becomes due at now + 1500 µs.
        leaves = std::max(leaves + interval, node.lastReportDue + interval);
        node.lastReportDue = leaves;
    }
    for (const auto& reader : node.readers) {
        // A full queue skips only this reader. The others still get the report.
        if (reader->reports.size() >= HandleQueue::kCapacity)
            continue;  // the reader lags: the newest report is lost, as with hidraw
        Clock::time_point due = leaves;
        // Reports leave the device's endpoint in order: nothing overtakes a held-back reply.
        if (!reader->reports.empty())
            due = std::max(due, reader->reports.back().due);
        reader->reports.push_back({due, wire});
        reader->wake.notify_all();
    }
}

}  // namespace dw::emu
