/*
 * Wraps each node the inner backend opens so that successful writes and reads are traced as lines
 * through the backend's callback. TracingHidNode forwards every call to the inner node. Only when
 * a call returns Ok does it format the bytes transferred and hand them to Emit, which serialises
 * callback calls under the backend's mutex. Nodes keep a reference to the backend, so the backend
 * must outlive them.
 */
#include "TracingHidBackend.h"

#include <algorithm>

#include "HexText.h"

namespace dw::ctl {

class TracingHidNode : public hid::IHidNode {
public:
    TracingHidNode(std::unique_ptr<hid::IHidNode> inner, TracingHidBackend& owner)
        : m_inner(std::move(inner)),
          m_owner(owner)
    {}

    hid::IoResult Write(std::span<const uint8_t> report, int timeoutMs,
                        size_t& transferred) override
    {
        // Failed writes are not traced, and transferred is clipped to the report size so the
        // logged span never runs past it.
        const hid::IoResult result = m_inner->Write(report, timeoutMs, transferred);
        if (result == hid::IoResult::Ok)
            m_owner.Emit(TracingHidBackend::FormatLine(
                "> ", report.first(std::min(transferred, report.size()))));
        return result;
    }

    hid::IoResult Read(std::span<uint8_t> buffer, int timeoutMs, size_t& transferred) override
    {
        const hid::IoResult result = m_inner->Read(buffer, timeoutMs, transferred);
        if (result == hid::IoResult::Ok)
            m_owner.Emit(TracingHidBackend::FormatLine(
                "< ", buffer.first(std::min(transferred, buffer.size()))));
        return result;
    }

    // Discarding and aborting pass straight through and are not traced.
    size_t DiscardPending(size_t limit) override { return m_inner->DiscardPending(limit); }

    void Abort() override { m_inner->Abort(); }

private:
    std::unique_ptr<hid::IHidNode> m_inner;
    TracingHidBackend& m_owner;
};

TracingHidBackend::TracingHidBackend(hid::IHidBackend& inner, LineCallback callback)
    : m_inner(inner),
      m_callback(std::move(callback))
{}

std::unique_ptr<hid::IHidNode> TracingHidBackend::Open(const std::string& node,
                                                       const hid::OpenMode& mode)
{
    std::unique_ptr<hid::IHidNode> inner = m_inner.Open(node, mode);
    // A failed open stays nullptr rather than being wrapped.
    if (!inner)
        return nullptr;
    return std::make_unique<TracingHidNode>(std::move(inner), *this);
}

std::string TracingHidBackend::FormatLine(const char* prefix, std::span<const uint8_t> report)
{
    return prefix + FormatHexBytes(report);
}

void TracingHidBackend::Emit(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    // With an empty callback, tracing does nothing.
    if (m_callback)
        m_callback(line);
}

}  // namespace dw::ctl
