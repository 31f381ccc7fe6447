#include "platform/input/CWindowKeySource.h"

namespace dw::platform {

bool CWindowKeySource::Start(Sink sink)
{
    m_sink = std::move(sink);
    return static_cast<bool>(m_sink);
}

void CWindowKeySource::Stop()
{
    m_sink = nullptr;
}

bool CWindowKeySource::Deliver(const KeyInputEvent& event)
{
    if (!m_sink)
        return false;
    // The sink may stop the source while it handles the event; a copy stays callable.
    const Sink sink = m_sink;
    sink(event);
    return true;
}

}  // namespace dw::platform
