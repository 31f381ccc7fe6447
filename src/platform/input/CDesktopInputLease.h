#pragma once

// Owns a started desktop input source: while the lease lives the source reads (and holds the
// keyboard); when it ends, however it ends, the source stops.

#include <memory>

#include "platform/input/IDesktopInputSource.h"

namespace dw::platform {

class CDesktopInputLease {
public:
    // Starts the source; nothing (and `result` says why) when it does not listen.
    static std::unique_ptr<CDesktopInputLease>
    Begin(IDesktopInputSource& source, IDesktopInputSource::Sink sink, DesktopInputStart& result)
    {
        result = source.Start(std::move(sink));
        if (result != DesktopInputStart::Listening)
            return nullptr;
        return std::unique_ptr<CDesktopInputLease>(new CDesktopInputLease(source));
    }
    ~CDesktopInputLease() { m_source.Stop(); }
    CDesktopInputLease(const CDesktopInputLease&) = delete;
    CDesktopInputLease& operator=(const CDesktopInputLease&) = delete;

private:
    explicit CDesktopInputLease(IDesktopInputSource& source)
        : m_source(source)
    {}

    IDesktopInputSource& m_source;
};

}  // namespace dw::platform
