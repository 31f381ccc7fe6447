/*
 * Maps the sleep flag to a power event word: true gives suspend, false gives automatic resume.
 */
#include "platform/power/IPowerEvents.h"

#include "platform/MessageWords.h"

namespace dw::platform {

WParam PowerBroadcastForSleep(bool starting)
{
    return starting ? kPowerEventSuspend : kPowerEventResumeAutomatic;
}

}  // namespace dw::platform
