#include "profiles/CSaveCoalescer.h"

namespace dw {

CSaveCoalescer::CSaveCoalescer(Write write)
    : m_write(std::move(write))
{}

void CSaveCoalescer::Request()
{
    m_pending = true;
    if (m_timerRunning)
        return;
    if (m_timer && m_timer(true)) {
        m_timerRunning = true;
        return;
    }
    WriteNow();
}

void CSaveCoalescer::OnTimer()
{
    // A window timer repeats: it is stopped first, so a slow write cannot bring a second tick.
    if (m_timer)
        m_timer(false);
    m_timerRunning = false;
    if (m_pending)
        WriteNow();
}

bool CSaveCoalescer::Flush()
{
    return !m_pending || WriteNow();
}

bool CSaveCoalescer::WriteNow()
{
    // Cleared before writing: a change the write itself causes is a new one.
    m_pending = false;
    ++m_writes;
    if (m_write && !m_write()) {
        m_pending = true;
        return false;
    }
    return true;
}

}  // namespace dw
