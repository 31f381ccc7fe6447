/*
 * Decodes a report against the link's descriptor and returns its first input usage; a report that
 * fails to unpack gives nothing.
 */
#include "transport/NotificationReport.h"

#include "transport/CHidConnection.h"

namespace dw {

std::optional<uint16_t> DecodeNotificationReport(CHidConnection& link,
                                                 std::span<const uint8_t> report)
{
    if (link.UnpackInputReport(report) != hid::HidStatus::Success)
        return std::nullopt;
    return link.FirstInputUsage();
}

}  // namespace dw
