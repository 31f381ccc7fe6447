/*
 * Keeps one process-wide list of skin-change receivers, which it never deletes, and calls each one
 * with a change. Broadcast walks a copy and rechecks membership, so a receiver removed by an
 * earlier handler is skipped.
 */
#include "shell/CSkinObserver.h"

#include <algorithm>

namespace dw {

CSkinObserver& CSkinObserver::GetInstance()
{
    static CSkinObserver observer;
    return observer;
}

void CSkinObserver::AddReceiver(ISkinChangedReceiver* receiver)
{
    // Null and duplicate pointers are dropped, so each receiver is called at most once per
    // broadcast.
    if (receiver != nullptr && !HasReceiver(receiver))
        m_receivers.push_back(receiver);
}

void CSkinObserver::RemoveReceiver(ISkinChangedReceiver* receiver)
{
    m_receivers.erase(std::remove(m_receivers.begin(), m_receivers.end(), receiver),
                      m_receivers.end());
}

void CSkinObserver::Broadcast(const SkinChangedParam& param)
{
    // A receiver may unsubscribe while it handles the change; work on a copy.
    const std::vector<ISkinChangedReceiver*> receivers = m_receivers;
    for (ISkinChangedReceiver* receiver : receivers)
        if (HasReceiver(receiver))
            receiver->OnSkinChanged(param);
}

bool CSkinObserver::HasReceiver(const ISkinChangedReceiver* receiver) const
{
    return std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end();
}

}  // namespace dw
