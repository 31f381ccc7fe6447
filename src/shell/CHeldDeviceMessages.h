#pragma once

// Arrivals (3090) and removals (3091) that reach the main window while the computer sleeps.
// The discovery worker has already claimed or released the slot when it sends one (hidraw
// nodes often come and go before the resume is announced), so a dropped message would leave a
// device missing from the list, or shown while its connection is dead. The window keeps them
// here and hands them to the device list when the computer wakes up.
//
// An arrival that a later removal of the same slot undoes is left out with that removal: the
// device list never saw the device, so it has nothing to open or close. Everything else is
// delivered in the order it came, so that a cable and a receiver of one device still meet the
// link switch in their real order.

#include <cstddef>
#include <vector>

namespace dw {

class CHeldDeviceMessages {
public:
    enum class Kind { Arrival, Removal };
    struct Message {
        Kind kind;
        size_t slot;
        bool operator==(const Message&) const = default;
    };

    void Hold(Kind kind, size_t slot);
    // The messages to deliver, oldest first; the list is empty afterwards.
    std::vector<Message> Take();
    bool Empty() const { return m_held.empty(); }

private:
    std::vector<Message> m_held;
};

}  // namespace dw
