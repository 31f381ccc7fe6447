#pragma once

// A one-node HID backend whose device answers every command frame through a function the test
// supplies, and which can hold the write of one command code until the test lets it go: the
// way to have a transaction in progress at a moment the test chooses, which the emulator
// cannot arrange.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "transport/CommandFrame.h"

namespace dw::kbtest {

// The command collection alone: usage page 0xFF1C, usage 0x92, report id 4, 63 bytes each way.
inline const std::vector<uint8_t> kCommandOnlyDescriptor = {
    0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x75, 0x08, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0,
};

inline constexpr wchar_t kResponderPath[] = L"hid#vid_4e71&pid_0b17&mi_01#/dev/hidraw-kbtest0";

class ResponderHidBackend : public hid::IHidBackend {
public:
    // Returns the reply to a request, or nothing to stay silent.
    using Responder = std::function<std::optional<Report>(const Report& request)>;

    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Responder responder;
        std::deque<Report> replies;
        std::vector<Report> written;
        std::optional<uint8_t> holdCommand;  // writes of this command wait until released
        bool holding = false;                // a held write is waiting now
        bool released = false;
    };

    ResponderHidBackend()
    {
        m_info.node = "/dev/hidraw-kbtest0";
        m_info.vendorId = 0x4E71;
        m_info.productId = 0x0B17;
        m_info.interfaceNumber = 1;
        m_info.reportDescriptor = kCommandOnlyDescriptor;
    }

    std::vector<hid::HidNodeInfo> ListNodes() override { return {m_info}; }
    std::unique_ptr<hid::IHidNode> Open(const std::string& node, const hid::OpenMode&) override;
    uint64_t ChangeCount() override { return 0; }

    void SetResponder(Responder responder)
    {
        std::lock_guard lock(m_state.mutex);
        m_state.responder = std::move(responder);
    }
    void HoldWritesOf(uint8_t command)
    {
        std::lock_guard lock(m_state.mutex);
        m_state.holdCommand = command;
        m_state.released = false;
    }
    void WaitUntilHolding()
    {
        std::unique_lock lock(m_state.mutex);
        m_state.changed.wait(lock, [this] { return m_state.holding; });
    }
    void Release()
    {
        std::lock_guard lock(m_state.mutex);
        m_state.released = true;
        m_state.changed.notify_all();
    }
    std::vector<Report> Written()
    {
        std::lock_guard lock(m_state.mutex);
        return m_state.written;
    }
    size_t CountWritten(uint8_t command)
    {
        size_t count = 0;
        for (const Report& r : Written())
            count += r[frame::kCommand] == command ? 1 : 0;
        return count;
    }

    // The reply a well-behaved device gives: the request's command, length and offset, status 0,
    // sealed.
    static Report Echo(const Report& request, uint8_t status = 0)
    {
        return BuildStatusReply(request, status);
    }

private:
    hid::HidNodeInfo m_info;
    State m_state;
};

class ResponderHidNode : public hid::IHidNode {
public:
    explicit ResponderHidNode(ResponderHidBackend::State& state)
        : m_state(state)
    {}

    hid::IoResult Write(std::span<const uint8_t> report, int, size_t& transferred) override
    {
        std::unique_lock lock(m_state.mutex);
        Report request{};
        std::copy_n(report.begin(), std::min(report.size(), request.size()), request.begin());
        if (m_state.holdCommand == request[frame::kCommand]) {
            m_state.holding = true;
            m_state.changed.notify_all();
            m_state.changed.wait(lock, [this] { return m_state.released || m_aborted; });
            m_state.holding = false;
        }
        m_state.written.push_back(request);
        transferred = report.size();
        if (m_state.responder) {
            if (std::optional<Report> reply = m_state.responder(request))
                m_state.replies.push_back(*reply);
        }
        m_state.changed.notify_all();
        return hid::IoResult::Ok;
    }

    hid::IoResult Read(std::span<uint8_t> buffer, int timeoutMs, size_t& transferred) override
    {
        std::unique_lock lock(m_state.mutex);
        transferred = 0;
        const auto ready = [this] { return m_aborted || !m_state.replies.empty(); };
        if (timeoutMs < 0) {
            m_state.changed.wait(lock, ready);
        } else if (!m_state.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
            return hid::IoResult::TimedOut;
        }
        if (m_aborted) {
            m_aborted = false;
            return hid::IoResult::Aborted;
        }
        const Report reply = m_state.replies.front();
        m_state.replies.pop_front();
        transferred = std::min(reply.size(), buffer.size());
        std::copy_n(reply.begin(), transferred, buffer.begin());
        return hid::IoResult::Ok;
    }

    // Replies left over from an earlier request are what a real node would still hold.
    size_t DiscardPending(size_t limit) override
    {
        std::lock_guard lock(m_state.mutex);
        size_t dropped = 0;
        while (dropped < limit && !m_state.replies.empty()) {
            m_state.replies.pop_front();
            ++dropped;
        }
        return dropped;
    }

    void Abort() override
    {
        std::lock_guard lock(m_state.mutex);
        m_aborted = true;
        m_state.changed.notify_all();
    }

private:
    ResponderHidBackend::State& m_state;
    bool m_aborted = false;
};

inline std::unique_ptr<hid::IHidNode> ResponderHidBackend::Open(const std::string& node,
                                                                const hid::OpenMode&)
{
    return node == m_info.node ? std::make_unique<ResponderHidNode>(m_state) : nullptr;
}

}  // namespace dw::kbtest
