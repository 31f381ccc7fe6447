/*
 * Simulated firmware for a family of devices. `HandleCommand` checks a command frame, locks
 * `m_mutex`, and starts a reply that echoes the request with an OK status. It then lets the
 * subclass's `Execute` run a handler that reads or writes the device's memory, and seals the
 * reply. Kept memory is the set of regions `ListKeptRegions` names, copied out as a `KeptMemory`
 * image. The observer gets that image after a successful End or a `FlushKeptMemory` call, but only
 * when it differs from `m_keptHandedOn`. `m_keptLock` is always taken before `m_mutex`, so
 * `HandleCommand` releases `m_mutex` before it flushes.
 */
#include "emulator/DeviceFirmware.h"

#include <algorithm>

namespace dw::emu {

// Settings memory starts as `settingsBytes` zero bytes. The cable firmware version is split across
// two info bytes: a version of 0x0123 puts 0x23 in the low byte and 0x01 in the high byte.
DeviceFirmware::DeviceFirmware(DeviceModel model, size_t settingsBytes)
    : m_settings(settingsBytes, 0),
      m_model(model)
{
    m_info[info::kProtocolVersion] = 0x01;
    m_info[info::kFirmwareLow] = static_cast<uint8_t>(DescribeModel(model).cable.version & 0xFF);
    m_info[info::kFirmwareHigh] = static_cast<uint8_t>(DescribeModel(model).cable.version >> 8);
    m_info[info::kLinkState] = info::kLinked;
}

Report DeviceFirmware::NotLinkedReply()
{
    Report reply{};
    reply[frame::kReportId] = frame::kCommandReportId;
    reply[frame::kCommand] = frame::kNotLinkedEcho;
    SealFrame(reply);
    return reply;
}

std::optional<Report> DeviceFirmware::HandleCommand(std::span<const uint8_t> report, Link link)
{
    // A frame that is not a command is dropped here, before the lock is taken and before it is
    // counted.
    if (report.size() != kReportSize || report[frame::kReportId] != frame::kCommandReportId)
        return std::nullopt;
    Report request;
    std::copy(report.begin(), report.end(), request.begin());

    std::unique_lock lock(m_mutex);
    const uint8_t command = FrameCommand(request);
    // The command is counted before the checksum check, so rejected frames still show up in
    // `CommandCount`.
    ++m_commandCounts[command];
    if (!FrameChecksumValid(request))
        return BuildStatusReply(request, frame::kStatusRejected);
    const uint8_t length = FrameLength(request);
    // This bound keeps both `length`-byte subspans below within the report.
    if (length > frame::kMaxData)
        return BuildStatusReply(request, frame::kStatusRejected);

    Report reply = BuildStatusReply(request, kStatusOk);
    // Handlers write only these `length` bytes after `kData`.
    std::span<uint8_t> replyData = std::span<uint8_t>(reply).subspan(frame::kData, length);
    CommandContext ctx{request,
                       reply,
                       link,
                       length,
                       FrameOffset(request),
                       std::span<const uint8_t>(request).subspan(frame::kData, length),
                       replyData};
    // A command the subclass's table lacks comes back empty and is answered as rejected.
    const uint8_t statusByte = Execute(command, ctx).value_or(frame::kStatusRejected);
    if (statusByte != kStatusOk)
        std::fill(reply.begin() + frame::kData, reply.end(), 0);
    reply[frame::kStatus] = statusByte;
    SealFrame(reply);
    // A session's end is when the firmware commits what it was sent to its flash.
    if (command == cmd::kEnd && statusByte == kStatusOk) {
        // `FlushKeptMemory` takes `m_keptLock` and then `m_mutex`. Flushing while still holding
        // `m_mutex` would reverse that lock order.
        lock.unlock();
        FlushKeptMemory();
    }
    return reply;
}

void DeviceFirmware::ListKeptRegions(KeptRegionList& regions)
{
    regions.emplace_back("settings", &m_settings);
}

// The caller must hold `m_mutex`. Each region's bytes are copied into the image.
KeptMemory DeviceFirmware::KeptMemoryLocked()
{
    KeptRegionList regions;
    ListKeptRegions(regions);
    KeptMemory memory;
    for (const auto& [name, bytes] : regions)
        memory.push_back({std::string(name), *bytes});
    return memory;
}

KeptMemory DeviceFirmware::KeptMemoryNow()
{
    std::lock_guard lock(m_mutex);
    return KeptMemoryLocked();
}

bool DeviceFirmware::RestoreKeptMemory(const KeptMemory& memory)
{
    std::lock_guard kept(m_keptLock);
    std::lock_guard lock(m_mutex);
    KeptRegionList regions;
    ListKeptRegions(regions);
    if (memory.size() != regions.size())
        return false;
    const auto keptFor = [&memory](std::string_view name) {
        return std::find_if(memory.begin(), memory.end(),
                            [name](const KeptRegion& r) { return r.name == name; });
    };
    // Every region is checked before any is written, so a mismatch leaves memory unchanged.
    for (const auto& [name, bytes] : regions) {
        const auto found = keptFor(name);
        if (found == memory.end() || found->bytes.size() != bytes->size())
            return false;
    }
    for (const auto& [name, bytes] : regions)
        *bytes = keptFor(name)->bytes;
    // The restored image becomes the baseline, so the observer is not told about it unless it
    // changes later.
    m_keptHandedOn = KeptMemoryLocked();
    return true;
}

void DeviceFirmware::SetKeptMemoryObserver(KeptMemoryObserver observer)
{
    std::lock_guard kept(m_keptLock);
    // `KeptMemoryNow` takes `m_mutex` itself, after `m_keptLock`, which keeps the lock order.
    const KeptMemory now = KeptMemoryNow();
    m_keptObserver = std::move(observer);
    // With no earlier restore, the baseline is the memory as it is now. The first flush then
    // reports only changes made after this call.
    if (m_keptHandedOn.empty())
        m_keptHandedOn = now;
}

void DeviceFirmware::FlushKeptMemory()
{
    std::lock_guard kept(m_keptLock);
    if (!m_keptObserver)
        return;
    const KeptMemory now = KeptMemoryNow();
    if (now == m_keptHandedOn)
        return;
    m_keptHandedOn = now;
    // `m_keptLock` stays held while the observer runs, so successive images reach it in order.
    m_keptObserver(now);
}

void DeviceFirmware::HandleOutputReport(std::span<const uint8_t>) {}

uint8_t DeviceFirmware::ReadRegion(std::span<const uint8_t> memory, size_t base,
                                   CommandContext& ctx)
{
    const size_t start = base + ctx.offset;
    // The remaining space is compared with `length` instead of adding `start + length`. For
    // example, with size 100, offset 90 and length 16, only 10 bytes remain, so the request is
    // refused.
    if (start > memory.size() || memory.size() - start < ctx.length)
        return frame::kStatusRefused;
    std::copy_n(memory.begin() + static_cast<ptrdiff_t>(start), ctx.length, ctx.replyData.begin());
    return kStatusOk;
}

uint8_t DeviceFirmware::WriteRegion(std::span<uint8_t> memory, size_t base,
                                    const CommandContext& ctx)
{
    const size_t start = base + ctx.offset;
    if (start > memory.size() || memory.size() - start < ctx.length)
        return frame::kStatusRefused;
    // `ctx.data` holds exactly `length` bytes, which fit the range checked above.
    std::copy(ctx.data.begin(), ctx.data.end(), memory.begin() + static_cast<ptrdiff_t>(start));
    return kStatusOk;
}

uint8_t DeviceFirmware::OnBegin(CommandContext&)
{
    m_sessionOpen = true;
    ++m_beginCount;
    return kStatusOk;
}

uint8_t DeviceFirmware::OnEnd(CommandContext&)
{
    m_sessionOpen = false;
    ++m_endCount;
    return kStatusOk;
}

uint8_t DeviceFirmware::OnReadInfo(CommandContext& ctx)
{
    return ReadRegion(m_info, 0, ctx);
}

uint8_t DeviceFirmware::OnReadSettings(CommandContext& ctx)
{
    return ReadRegion(m_settings, 0, ctx);
}

uint8_t DeviceFirmware::OnWriteSettings(CommandContext& ctx)
{
    return WriteRegion(m_settings, 0, ctx);
}

uint8_t DeviceFirmware::OnReadStatus(CommandContext& ctx)
{
    const auto block = BuildStatus(ctx.link);
    // The block is rebuilt for the link the request arrived on. Its 16 bytes bound the read, so a
    // longer read is refused.
    return ReadRegion(block, 0, ctx);
}

// Answered by the device itself, so it is linked whichever way the query arrived; the
// receiver answers for a device it cannot reach before the query gets here.
uint8_t DeviceFirmware::OnLinkQuery(CommandContext& ctx)
{
    // Only the first data byte is set; the rest stay zero.
    ctx.reply[frame::kData] = kLinkQueryLinked;
    return kStatusOk;
}

std::array<uint8_t, status::kSize> DeviceFirmware::BuildStatus(Link link) const
{
    std::array<uint8_t, status::kSize> block{};
    // A device without a battery always reports 100.
    block[status::kBattery] = m_batteryPowered ? m_battery : 100;
    uint8_t power = status::kPowered;
    // Order of precedence: the override first, then a battery-powered device on the receiver
    // counts as on battery, then below 100 on the cable counts as charging, and otherwise powered.
    // For example, a cabled level of 85 gives `kCharging`, while 100 gives `kPowered`.
    if (m_powerState)
        power = *m_powerState;
    else if (m_batteryPowered && link == Link::Receiver)
        power = status::kOnBattery;
    else if (m_batteryPowered && m_battery < 100)
        power = status::kCharging;  // the cable charges the battery
    block[status::kPowerState] = power;
    block[status::kThroughReceiver] = link == Link::Receiver ? 1 : 0;
    block[status::kMode] = m_modeByte;
    block[status::kPhone] = m_phoneType;
    return block;
}

std::vector<uint8_t> DeviceFirmware::InfoBlock() const
{
    std::lock_guard lock(m_mutex);
    return {m_info.begin(), m_info.end()};
}

std::vector<uint8_t> DeviceFirmware::SettingsMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void DeviceFirmware::SetSettingsMemory(size_t offset, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    // An offset past the end is ignored, and bytes past the end are dropped. With 10 settings
    // bytes, offset 8 and 5 bytes given, only 2 are copied.
    if (offset > m_settings.size())
        return;
    const size_t count = std::min(bytes.size(), m_settings.size() - offset);
    std::copy_n(bytes.begin(), count, m_settings.begin() + static_cast<ptrdiff_t>(offset));
}

std::vector<uint8_t> DeviceFirmware::StatusBlock(Link link) const
{
    std::lock_guard lock(m_mutex);
    const auto block = BuildStatus(link);
    return {block.begin(), block.end()};
}

void DeviceFirmware::SetBattery(uint8_t level)
{
    std::lock_guard lock(m_mutex);
    // Levels above 100 are stored as 100.
    m_battery = std::min<uint8_t>(level, 100);
}

void DeviceFirmware::SetPowerState(std::optional<uint8_t> state)
{
    std::lock_guard lock(m_mutex);
    m_powerState = state;
}

void DeviceFirmware::SetModeByte(uint8_t mode)
{
    std::lock_guard lock(m_mutex);
    m_modeByte = mode;
}

uint8_t DeviceFirmware::ActiveProfile() const
{
    std::lock_guard lock(m_mutex);
    // Needs a settings memory of at least one byte.
    return m_settings[0];
}

void DeviceFirmware::SetActiveProfile(uint8_t profile)
{
    std::lock_guard lock(m_mutex);
    m_settings[0] = profile;
}

int DeviceFirmware::BeginCount() const
{
    std::lock_guard lock(m_mutex);
    return m_beginCount;
}

int DeviceFirmware::EndCount() const
{
    std::lock_guard lock(m_mutex);
    return m_endCount;
}

bool DeviceFirmware::SessionOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionOpen;
}

int DeviceFirmware::CommandCount(uint8_t command) const
{
    std::lock_guard lock(m_mutex);
    // A `uint8_t` command always indexes within the 256 counters.
    return m_commandCounts[command];
}

}  // namespace dw::emu
