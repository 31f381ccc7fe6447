/*
 * Each node added to the backend gets one Shared state, and every FakeHidNode opened on that node
 * holds it through a shared_ptr, so several connections to one node read from one input queue and
 * write to one log. The test works on that state through the backend: QueueInput feeds reads,
 * Written copies out the log, NodeState lets it set failWith, and WaitForReader syncs with a
 * blocked Read. Nodes must be added before Open, which gives nullptr for any other node.
 */
#pragma once

// A HID backend in memory for the tests of the HID layer: nodes with fixed descriptors, input
// reports queued by the test, output reports recorded. Reads wait on a condition variable and
// honour Abort the way the real nodes do (remembered once when nothing waits).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/HidBackend.h"

namespace dw::hid::test {

class FakeHidNode final : public IHidNode {
public:
    // Every field is read and written only under mutex, and changed is notified when input, an
    // abort or a new waiting reader appears.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::vector<uint8_t>>
            input;  // as the node delivers them (no id byte without ids)
        std::vector<std::vector<uint8_t>> written;
        bool abortPending = false;
        int readersWaiting = 0;
        IoResult failWith = IoResult::Ok;  // Failed: the device "went away"
    };

    explicit FakeHidNode(std::shared_ptr<Shared> shared)
        : m_shared(std::move(shared))
    {}

    // The timeout is ignored; once failWith is set, each write fails and nothing is logged.
    IoResult Write(std::span<const uint8_t> report, int, size_t& transferred) override
    {
        std::lock_guard lock(m_shared->mutex);
        transferred = 0;
        if (m_shared->failWith != IoResult::Ok) {
            return m_shared->failWith;
        }
        m_shared->written.emplace_back(report.begin(), report.end());
        transferred = report.size();
        return IoResult::Ok;
    }

    IoResult Read(std::span<uint8_t> buffer, int timeoutMs, size_t& transferred) override
    {
        std::unique_lock lock(m_shared->mutex);
        transferred = 0;
        ++m_shared->readersWaiting;
        // The mutex is released only inside the wait below, so WaitForReader can see this count
        // only once this Read is already waiting.
        m_shared->changed.notify_all();
        const auto ready = [this] {
            return m_shared->abortPending || !m_shared->input.empty() ||
                   m_shared->failWith != IoResult::Ok;
        };
        bool woke = true;
        if (timeoutMs < 0) {
            m_shared->changed.wait(lock, ready);
        } else {
            woke = m_shared->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        }
        --m_shared->readersWaiting;
        if (!woke) {
            return IoResult::TimedOut;
        }
        // An abort wins over queued input and over a failure, and this Read uses it up; set while
        // no Read waited, it ends the next Read at once.
        if (m_shared->abortPending) {
            m_shared->abortPending = false;
            return IoResult::Aborted;
        }
        if (m_shared->failWith != IoResult::Ok) {
            return m_shared->failWith;
        }
        const std::vector<uint8_t> report = std::move(m_shared->input.front());
        m_shared->input.pop_front();
        // A report longer than the buffer is cut, and its remaining bytes are lost.
        transferred = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), transferred, buffer.begin());
        return IoResult::Ok;
    }

    size_t DiscardPending(size_t limit) override
    {
        std::lock_guard lock(m_shared->mutex);
        size_t dropped = 0;
        // Drops at most limit queued reports, oldest first, and returns how many went.
        while (dropped < limit && !m_shared->input.empty()) {
            m_shared->input.pop_front();
            ++dropped;
        }
        return dropped;
    }

    void Abort() override
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->abortPending = true;
        m_shared->changed.notify_all();
    }

private:
    std::shared_ptr<Shared> m_shared;
};

class FakeHidBackend final : public IHidBackend {
public:
    void AddNode(HidNodeInfo info)
    {
        m_shared[info.node] = std::make_shared<FakeHidNode::Shared>();
        m_nodes.push_back(std::move(info));
        // Raising the count on each added node tells ChangeCount callers that the node list
        // changed.
        ++m_changes;
    }

    // map::at throws std::out_of_range for a node never added.
    FakeHidNode::Shared& NodeState(const std::string& node) { return *m_shared.at(node); }

    void QueueInput(const std::string& node, std::vector<uint8_t> report)
    {
        FakeHidNode::Shared& s = NodeState(node);
        std::lock_guard lock(s.mutex);
        s.input.push_back(std::move(report));
        s.changed.notify_all();
    }

    std::vector<std::vector<uint8_t>> Written(const std::string& node)
    {
        FakeHidNode::Shared& s = NodeState(node);
        std::lock_guard lock(s.mutex);
        return s.written;
    }

    // Blocks until a reader waits on the node: lets a test abort a read that is surely waiting.
    void WaitForReader(const std::string& node)
    {
        FakeHidNode::Shared& s = NodeState(node);
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&s] { return s.readersWaiting > 0; });
    }

    std::vector<HidNodeInfo> ListNodes() override { return m_nodes; }

    std::unique_ptr<IHidNode> Open(const std::string& node, const OpenMode&) override
    {
        const auto it = m_shared.find(node);
        if (it == m_shared.end()) {
            return nullptr;
        }
        // The OpenMode is ignored, and each Open makes a new node over the same shared state.
        return std::make_unique<FakeHidNode>(it->second);
    }

    uint64_t ChangeCount() override { return m_changes; }

private:
    std::vector<HidNodeInfo> m_nodes;
    std::map<std::string, std::shared_ptr<FakeHidNode::Shared>> m_shared;
    uint64_t m_changes = 0;
};

}  // namespace dw::hid::test
