/*
 * Holds a libudev context and an optional monitor behind a private Handles struct, and hands out
 * only plain strings and counts. The constructor makes the context; each method checks for it, so
 * a failed udev_new makes every call answer false, -1 or 0. ListHidraw scans hidraw devices once
 * and copies the properties of their HID and USB ancestors. StartMonitor must run before MonitorFd
 * returns a socket or DrainMonitor reports anything. The caller polls that socket and then calls
 * DrainMonitor to count adds and removals.
 */
#include "platform/hid/Udev.h"

#include <libudev.h>

#include <poll.h>

#include <cstring>

namespace dw::hid {

namespace {

constexpr const char* kHidrawSubsystem = "hidraw";
constexpr const char* kMonitorSource = "udev";
constexpr unsigned kMaxEventsPerDrain = 256;

// libudev getters return null for a missing value, and building std::string from null is undefined
// behaviour, so null becomes an empty string.
std::string OrEmpty(const char* s)
{
    return s != nullptr ? std::string(s) : std::string();
}

}  // namespace

struct Udev::Handles {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
};

Udev::Udev()
    : m_handles(std::make_unique<Handles>())
{
    m_handles->context = udev_new();
}

Udev::~Udev()
{
    // The monitor is released before the context it was created from.
    if (m_handles->monitor != nullptr) {
        udev_monitor_unref(m_handles->monitor);
    }
    if (m_handles->context != nullptr) {
        udev_unref(m_handles->context);
    }
}

bool Udev::available() const
{
    return m_handles->context != nullptr;
}

bool Udev::ListHidraw(std::vector<UdevHidrawDevice>& devices)
{
    // Cleared first, so every false return leaves `devices` empty.
    devices.clear();
    if (m_handles->context == nullptr) {
        return false;
    }
    udev_enumerate* enumerate = udev_enumerate_new(m_handles->context);
    if (enumerate == nullptr) {
        return false;
    }
    if (udev_enumerate_add_match_subsystem(enumerate, kHidrawSubsystem) < 0 ||
        udev_enumerate_scan_devices(enumerate) < 0) {
        udev_enumerate_unref(enumerate);
        return false;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        const char* syspath = udev_list_entry_get_name(entry);
        if (syspath == nullptr) {
            continue;
        }
        // This call takes a reference of its own; it is released below once every string has been
        // copied out.
        udev_device* dev = udev_device_new_from_syspath(m_handles->context, syspath);
        if (dev == nullptr) {
            continue;  // gone between the scan and now
        }
        UdevHidrawDevice d;
        d.sysname = OrEmpty(udev_device_get_sysname(dev));
        d.devnode = OrEmpty(udev_device_get_devnode(dev));
        // Parents are owned by the child device; they are not unreferenced here.
        if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr)) {
            d.hidSyspath = OrEmpty(udev_device_get_syspath(hid));
            d.hidId = OrEmpty(udev_device_get_property_value(hid, "HID_ID"));
        }
        if (udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
            d.usbVendorId = OrEmpty(udev_device_get_sysattr_value(usb, "idVendor"));
            d.usbProductId = OrEmpty(udev_device_get_sysattr_value(usb, "idProduct"));
            d.usbBcdDevice = OrEmpty(udev_device_get_sysattr_value(usb, "bcdDevice"));
        }
        if (udev_device* intf =
                udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_interface")) {
            d.usbInterfaceNumber = OrEmpty(udev_device_get_sysattr_value(intf, "bInterfaceNumber"));
        }
        udev_device_unref(dev);
        // Entries with no sysname are dropped, since DescribeHidrawDevice builds a node path from
        // it.
        if (!d.sysname.empty()) {
            devices.push_back(std::move(d));
        }
    }
    udev_enumerate_unref(enumerate);
    return true;
}

bool Udev::StartMonitor()
{
    // A second call keeps the running monitor and reports success.
    if (m_handles->monitor != nullptr) {
        return true;
    }
    if (m_handles->context == nullptr) {
        return false;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(m_handles->context, kMonitorSource);
    if (monitor == nullptr) {
        return false;
    }
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, kHidrawSubsystem, nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        // On failure the partly set up monitor is released and m_handles->monitor stays null, so a
        // later call can try again.
        udev_monitor_unref(monitor);
        return false;
    }
    m_handles->monitor = monitor;
    return true;
}

int Udev::MonitorFd() const
{
    return m_handles->monitor != nullptr ? udev_monitor_get_fd(m_handles->monitor) : -1;
}

unsigned Udev::DrainMonitor()
{
    unsigned changes = 0;
    if (m_handles->monitor == nullptr) {
        return changes;
    }
    // Receive only what poll says is pending, so that this never blocks whatever the
    // library's own socket mode.
    pollfd pfd{udev_monitor_get_fd(m_handles->monitor), POLLIN, 0};
    // At most kMaxEventsPerDrain per call, so that a socket that stays readable cannot hold
    // the caller; what is left is read on the next call.
    for (unsigned n = 0; n < kMaxEventsPerDrain && pfd.fd >= 0 && poll(&pfd, 1, 0) > 0 &&
                         (pfd.revents & POLLIN) != 0;
         ++n) {
        udev_device* dev = udev_monitor_receive_device(m_handles->monitor);
        if (dev == nullptr) {
            continue;  // an event the filter dropped; poll tells whether more are pending
        }
        const char* action = udev_device_get_action(dev);
        if (action != nullptr &&
            (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) {
            // Only add and remove count; other actions such as "change" are received and
            // discarded. With 300 events waiting, one call reads 256 and the next reads the other
            // 44.
            ++changes;
        }
        udev_device_unref(dev);
    }
    return changes;
}

}  // namespace dw::hid
