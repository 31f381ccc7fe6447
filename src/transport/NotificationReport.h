#pragma once

// How every device of the family reports a notification: an input report on its Consumer
// Control interface whose first input item carries a 16-bit code. The report comes from the
// device (or from anything that claims to be one), so it is decoded only against the report
// descriptor of the interface it arrived on and taken only when it decodes.

#include <cstdint>
#include <optional>
#include <span>

namespace dw {

class CHidConnection;

// The notification code of `report` (the first usage of the first input item it fills, for a
// value item its value), read on `link`. Nothing when the report does not decode against the
// interface's descriptor.
std::optional<uint16_t> DecodeNotificationReport(CHidConnection& link,
                                                 std::span<const uint8_t> report);

}  // namespace dw
