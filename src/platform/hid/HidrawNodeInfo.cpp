/*
 * Builds a HidNodeInfo from the strings udev gives for one hidraw device. Vendor and product come
 * from the parent HID device's HID_ID when it parses, else from the USB device's attributes.
 * Version and interface number come only from USB attributes. Any field whose text does not parse
 * keeps the value HidNodeInfo starts with.
 */
#include "platform/hid/HidrawNodeInfo.h"

#include <charconv>
#include <string_view>

namespace dw::hid {

namespace {

constexpr const char* kDevFolder = "/dev/";
constexpr uint32_t kMaxInterfaceNumber = 0xFF;

// Parses bare hexadecimal with no "0x" prefix and nothing after the digits, so "01\n" gives 1 and
// "1g" fails. A value beyond uint32_t fails as out of range rather than wrapping.
bool ParseHex(std::string_view text, uint32_t& value)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

// HID_ID is "bus:vendor:product", each field hexadecimal ("0003:00005A3C:00006A3E").
bool ParseHidId(std::string_view hidId, uint16_t& vendorId, uint16_t& productId)
{
    // Fewer than two colons leaves `second` at npos and fails. Any further colon stays in the
    // product text and fails its parse. For example, "0003:0000ABCD:00001234" gives vendor 0xABCD
    // and product 0x1234.
    const size_t first = hidId.find(':');
    const size_t second = first == std::string_view::npos ? first : hidId.find(':', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    uint32_t vendor = 0;
    uint32_t product = 0;
    if (!ParseHex(hidId.substr(first + 1, second - first - 1), vendor) ||
        !ParseHex(hidId.substr(second + 1), product)) {
        return false;
    }
    // The cast keeps only the low 16 bits of a wider field.
    vendorId = static_cast<uint16_t>(vendor);
    productId = static_cast<uint16_t>(product);
    return true;
}

}  // namespace

HidNodeInfo DescribeHidrawDevice(const UdevHidrawDevice& d)
{
    HidNodeInfo info;
    // Without a devnode the path is put together from the sysname, for example "/dev/" +
    // "hidraw3".
    info.node = d.devnode.empty() ? kDevFolder + d.sysname : d.devnode;
    if (!ParseHidId(d.hidId, info.vendorId, info.productId)) {
        uint32_t vendor = 0;
        uint32_t product = 0;
        // The USB pair is used only when both parse, so vendor and product never come from
        // different sources.
        if (ParseHex(d.usbVendorId, vendor) && ParseHex(d.usbProductId, product)) {
            info.vendorId = static_cast<uint16_t>(vendor);
            info.productId = static_cast<uint16_t>(product);
        }
    }
    uint32_t value = 0;
    if (ParseHex(d.usbBcdDevice, value)) {
        info.version = static_cast<uint16_t>(value);
    }
    // Reading "1ff" as 0x1FF would exceed 0xFF, so it is rejected and the field keeps its start
    // value.
    if (ParseHex(d.usbInterfaceNumber, value) && value <= kMaxInterfaceNumber) {
        info.interfaceNumber = static_cast<int>(value);
    }
    return info;
}

}  // namespace dw::hid
