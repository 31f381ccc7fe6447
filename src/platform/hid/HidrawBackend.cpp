/*
 * Lists hidraw nodes through udev, sorted by node number, and attaches each node's report
 * descriptor, read from sysfs or, failing that, by ioctl on the node. Open accepts only paths
 * under /dev/hidraw and hands them to HidrawNode. Plug and unplug detection combines the udev
 * monitor's event count with a sorted list of the names in /sys/class/hidraw. A single epoll
 * descriptor gathers the udev monitor and an inotify watch on /dev so callers can wait on one fd.
 * The shared State's mutex guards every udev call and the change counter.
 */
#include "platform/hid/HidrawBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <mutex>
#include <string_view>

#include "platform/hid/HidrawNode.h"
#include "platform/hid/HidrawNodeInfo.h"
#include "platform/hid/Udev.h"

namespace dw::hid {

namespace {

// The kernel never hands out a longer descriptor (HID_MAX_DESCRIPTOR_SIZE).
constexpr size_t kMaxDescriptorBytes = 4096;
constexpr const char* kSysHidrawFolder = "/sys/class/hidraw";
constexpr const char* kReportDescriptorFile = "/report_descriptor";
constexpr std::string_view kHidrawPrefix = "hidraw";
constexpr std::string_view kHidrawNodePrefix = "/dev/hidraw";
constexpr const char* kDevFolder = "/dev";

// Reads and drops every pending inotify event; never blocks (the descriptor is non-blocking).
void DrainInotify(int fd)
{
    if (fd < 0) {
        return;
    }
    // The buffer is aligned for inotify_event records. Because the descriptor is non-blocking, the
    // loop ends when read returns -1 with EAGAIN once the queue is empty.
    alignas(inotify_event) char buffer[4096];
    while (read(fd, buffer, sizeof buffer) > 0) {}
}

// Number of a "hidrawN" name, for ordering; names without one sort last.
unsigned long NodeNumber(std::string_view sysname)
{
    // If the name has no "hidraw" prefix or no digits, from_chars leaves n at the maximum, so that
    // node sorts last. For example, "hidraw10" gives 10.
    unsigned long n = std::numeric_limits<unsigned long>::max();
    if (sysname.substr(0, kHidrawPrefix.size()) == kHidrawPrefix) {
        const std::string_view digits = sysname.substr(kHidrawPrefix.size());
        std::from_chars(digits.data(), digits.data() + digits.size(), n);
    }
    return n;
}

std::vector<uint8_t> ReadFileBounded(const std::string& path, size_t limit)
{
    std::vector<uint8_t> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    // The buffer is sized to the limit before reading and shrunk to what arrived afterwards. A
    // longer file is cut at the limit, and an error other than EINTR keeps the bytes read so far.
    bytes.resize(limit);
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

// Asks the node itself, for systems where sysfs does not show the descriptor.
std::vector<uint8_t> ReadDescriptorByIoctl(const std::string& devnode)
{
    std::vector<uint8_t> bytes;
    const int fd = open(devnode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    int size = 0;
    hidraw_report_descriptor rd{};
    // The reported size must be positive and fit in rd.value before HIDIOCGRDESC is issued, so the
    // kernel's copy stays inside the struct. Otherwise the result is empty.
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 &&
        static_cast<size_t>(size) <= sizeof rd.value) {
        rd.size = static_cast<uint32_t>(size);
        if (ioctl(fd, HIDIOCGRDESC, &rd) == 0) {
            bytes.assign(rd.value, rd.value + rd.size);
        }
    }
    close(fd);
    return bytes;
}

HidNodeInfo MakeNodeInfo(const UdevHidrawDevice& d)
{
    HidNodeInfo info = DescribeHidrawDevice(d);
    if (!d.hidSyspath.empty()) {
        info.reportDescriptor =
            ReadFileBounded(d.hidSyspath + kReportDescriptorFile, kMaxDescriptorBytes);
    }
    // This is also reached when there is no hid syspath or when the sysfs file was empty or
    // unreadable.
    if (info.reportDescriptor.empty()) {
        info.reportDescriptor = ReadDescriptorByIoctl(info.node);
    }
    return info;
}

// The hidraw names present, joined: a change shows a plug or unplug even where no udev
// daemon sends events (containers).
std::string HidrawFingerprint()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(kSysHidrawFolder)) {
        while (const dirent* e = readdir(dir)) {
            const std::string_view name(e->d_name);
            if (name.substr(0, kHidrawPrefix.size()) == kHidrawPrefix) {
                names.emplace_back(name);
            }
        }
        closedir(dir);
    }
    // Sorting makes the string depend only on which names exist, not on readdir order. For
    // example, {hidraw1, hidraw0} gives "hidraw0 hidraw1 ".
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) {
        joined += n;
        joined += ' ';
    }
    return joined;
}

}  // namespace

struct HidrawBackend::State {
    std::mutex mutex;  // libudev objects are not thread-safe
    Udev udev;
    bool monitoring = false;
    std::string fingerprint;
    // The count only ever grows. Both udev events and a fingerprint change add to it, so one plug
    // may raise it by more than one.
    uint64_t changes = 0;
    // One descriptor for the callers' poll: the udev monitor's and the /dev watch's.
    int changeEvents = -1;
    int devWatch = -1;

    ~State()
    {
        if (changeEvents >= 0) {
            close(changeEvents);
        }
        if (devWatch >= 0) {
            close(devWatch);
        }
    }

    void AddChangeSource(int fd)
    {
        // A failure of epoll_ctl is ignored; that source then simply never wakes the caller.
        if (fd < 0 || changeEvents < 0) {
            return;
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(changeEvents, EPOLL_CTL_ADD, fd, &event);
    }
};

HidrawBackend::HidrawBackend()
    : m_state(std::make_unique<State>())
{
    m_state->monitoring = m_state->udev.StartMonitor();
    // The fingerprint taken here is the baseline, so ChangeCount counts only changes made after
    // construction.
    m_state->fingerprint = HidrawFingerprint();
    // If epoll_create1 fails, changeEvents stays -1, AddChangeSource adds nothing, and
    // ChangeEventFd returns -1.
    m_state->changeEvents = epoll_create1(EPOLL_CLOEXEC);
    if (m_state->monitoring) {
        m_state->AddChangeSource(m_state->udev.MonitorFd());
    }
    m_state->devWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_state->devWatch >= 0 &&
        inotify_add_watch(m_state->devWatch, kDevFolder,
                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        // If the watch cannot be added, the inotify fd is closed and set to -1, so it is neither
        // polled nor drained.
        close(m_state->devWatch);
        m_state->devWatch = -1;
    }
    m_state->AddChangeSource(m_state->devWatch);
}

HidrawBackend::~HidrawBackend() = default;

int HidrawBackend::ChangeEventFd()
{
    return m_state->changeEvents;
}

std::vector<HidNodeInfo> HidrawBackend::ListNodes()
{
    std::vector<HidNodeInfo> nodes;
    TryListNodes(nodes);
    return nodes;
}

bool HidrawBackend::TryListNodes(std::vector<HidNodeInfo>& nodes)
{
    nodes.clear();
    std::vector<UdevHidrawDevice> devices;
    {
        // Only the udev listing is locked; descriptors are read afterwards without the mutex. On
        // failure `nodes` stays cleared.
        std::lock_guard lock(m_state->mutex);
        if (!m_state->udev.ListHidraw(devices)) {
            return false;
        }
    }
    std::sort(devices.begin(), devices.end(),
              [](const UdevHidrawDevice& a, const UdevHidrawDevice& b) {
                  const unsigned long na = NodeNumber(a.sysname);
                  const unsigned long nb = NodeNumber(b.sysname);
                  // Comparing numbers first puts hidraw2 before hidraw10, which a plain string
                  // compare would reverse. The name breaks ties between equal numbers.
                  return na != nb ? na < nb : a.sysname < b.sysname;
              });
    nodes.reserve(devices.size());
    for (const UdevHidrawDevice& d : devices) {
        nodes.push_back(MakeNodeInfo(d));
    }
    return true;
}

std::unique_ptr<IHidNode> HidrawBackend::Open(const std::string& node, const OpenMode& mode)
{
    // Only hidraw nodes are opened: a node name can come from an identity string stored by an
    // earlier run, and must not open whatever file it happens to name.
    const std::string_view name(node);
    const std::string_view prefix = kHidrawNodePrefix;
    // The path must start with "/dev/hidraw" and hold no further '/'. For example, "/dev/hidraw3"
    // passes while "/dev/hidraw/x" is refused.
    if (name.substr(0, prefix.size()) != prefix ||
        name.find('/', prefix.size()) != std::string_view::npos) {
        return nullptr;
    }
    return HidrawNode::Open(node, mode);
}

uint64_t HidrawBackend::ChangeCount()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->monitoring) {
        m_state->changes += m_state->udev.DrainMonitor();
    }
    // The /dev watch only wakes the caller; the node names below say whether hidraw changed.
    DrainInotify(m_state->devWatch);
    // This check catches plugs that no udev daemon reports, and adds at most one per call however
    // many nodes changed.
    std::string fingerprint = HidrawFingerprint();
    if (fingerprint != m_state->fingerprint) {
        m_state->fingerprint = std::move(fingerprint);
        ++m_state->changes;
    }
    return m_state->changes;
}

}  // namespace dw::hid
