#include "shell/CHeldDeviceMessages.h"

#include <algorithm>
#include <utility>

namespace dw {

void CHeldDeviceMessages::Hold(Kind kind, size_t slot)
{
    if (kind == Kind::Removal) {
        // The discovery worker only releases a slot it claimed, so the latest message held for
        // this slot, if any, is its arrival.
        const auto latest = std::find_if(m_held.rbegin(), m_held.rend(),
                                         [slot](const Message& m) { return m.slot == slot; });
        if (latest != m_held.rend() && latest->kind == Kind::Arrival) {
            m_held.erase(std::next(latest).base());
            return;
        }
    }
    m_held.push_back({kind, slot});
}

std::vector<CHeldDeviceMessages::Message> CHeldDeviceMessages::Take()
{
    return std::exchange(m_held, {});
}

}  // namespace dw
