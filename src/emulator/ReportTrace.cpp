/*
 * Formats trace entries and keeps a bounded, oldest-first record of them. Every member takes
 * m_mutex, so the callback and the stored deque see entries in a single order.
 */
#include "emulator/ReportTrace.h"

#include <cstdio>

namespace dw::emu {

std::string FormatTraceEntry(const TraceEntry& entry)
{
    std::string line = entry.direction == TraceDirection::HostToDevice ? "-> " : "<- ";
    line += entry.node;
    // Four bytes hold a space, two hex digits and the terminator.
    char hex[4];
    for (uint8_t byte : entry.bytes) {
        std::snprintf(hex, sizeof hex, " %02x", byte);
        line += hex;
    }
    return line;
}

void ReportTrace::Record(TraceEntry entry)
{
    std::lock_guard lock(m_mutex);
    // The callback runs even when the capacity is 0, so live printing works with storage off.
    if (m_callback)
        m_callback(entry);
    if (m_capacity == 0)
        return;
    // Drops the oldest entries so that the new one fits within the capacity.
    while (m_entries.size() >= m_capacity)
        m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

std::vector<TraceEntry> ReportTrace::Entries() const
{
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void ReportTrace::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

// Shrinking trims at once: five stored entries and a capacity of 3 leave the newest three.
void ReportTrace::SetCapacity(size_t capacity)
{
    std::lock_guard lock(m_mutex);
    m_capacity = capacity;
    while (m_entries.size() > m_capacity)
        m_entries.pop_front();
}

void ReportTrace::SetCallback(Callback callback)
{
    std::lock_guard lock(m_mutex);
    m_callback = std::move(callback);
}

}  // namespace dw::emu
