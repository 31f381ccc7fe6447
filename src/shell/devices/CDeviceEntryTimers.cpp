/*
 * Runs the timers of the device list's entries. Each entry hands a fired timer to OnEntryTimer,
 * which stops that timer, picks a handler by its id, and leaves it to the handler whether the same
 * or a following timer starts again. A link check that finds the device starts the paint and power
 * timers, and the link watch when the device is reached through the receiver. Those timers repeat
 * only while the command transport stays open. Link changes go back through the stored LinkChange
 * function, and the paint gate decides whether a preview keeps running. The only state kept here
 * is the try count per entry, keyed by the entry's address, so OnLinkQuery does something only
 * after StartLinkQuery.
 */
#include "shell/devices/CDeviceEntryTimers.h"

#include "shell/devices/CMpDevicePowerUI.h"

#include "device/CKestovarUSBDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/DebugOutput.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/devices/DeviceListConstants.h"
#include "transport/DeviceKinds.h"

namespace dw {

CDeviceEntryTimers::CDeviceEntryTimers(LinkChange linkChange, CPreviewPaintGate& paintGate)
    : m_linkChange(std::move(linkChange)),
      m_paintGate(paintGate)
{}

void CDeviceEntryTimers::StartLinkQuery(CDeviceOptionUI& entry)
{
    // Set back to zero even when a query is already running, so a repeated switch to the receiver
    // gets the full number of tries.
    m_linkQueryTries[&entry] = 0;
    entry.StartTimer(devlist::kTimerLinkQuery, devlist::kLinkQueryIntervalMs);
}

void CDeviceEntryTimers::StopLinkQuery(CDeviceOptionUI& entry)
{
    // Erasing the count alone ends the query: OnLinkQuery returns at once for an entry that has no
    // count.
    m_linkQueryTries.erase(&entry);
    entry.StopTimer(devlist::kTimerLinkQuery);
}

void CDeviceEntryTimers::Clear()
{
    // Only the try counts are dropped; no entry's timers are stopped here.
    m_linkQueryTries.clear();
}

void CDeviceEntryTimers::OnEntryTimer(CDeviceOptionUI& entry, unsigned id)
{
    // Stopping the fired timer makes every timer one-shot: a handler that should run again starts
    // its timer anew, and a handler that returns early ends that chain.
    entry.StopTimer(id);
    CKestovarUSBDevice* device = entry.GetDevice();
    // An entry without a device lets the timer lapse.
    if (device == nullptr)
        return;
    switch (id) {
        case devlist::kTimerLinkCheck:
            OnLinkCheck(entry, *device);
            break;
        case devlist::kTimerPaint:
            OnPaint(entry, *device);
            break;
        case devlist::kTimerReload:
            if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device))
                keyboard->RunResync();
            else
                device->ReloadSettings();
            break;
        case devlist::kTimerPower:
            OnPower(entry, *device);
            break;
        case devlist::kTimerLinkWatch:
            OnLinkWatch(entry, *device);
            break;
        case devlist::kTimerLinkQuery:
            OnLinkQuery(entry, *device);
            break;
        default:
            break;
    }
}

void CDeviceEntryTimers::OnLinkCheck(CDeviceOptionUI& entry, CKestovarUSBDevice& device)
{
    CDeviceTransport& transport = device.CommandTransport();
    if (!transport.IsOpened())
        return;
    const bool receiver = transport.InReceiverMode();
    // The link is asked for only through the receiver; over the cable an open transport counts as
    // present.
    if (receiver && !QueryDeviceLink(device)) {
        entry.CountLinkLoss();
        // The link-lost message hides the entry (and selects another when it was selected).
        if (entry.IsVisible())
            m_linkChange(device, false);
        // While the link is down, only the check repeats, at the down interval; the paint, power
        // and watch timers wait until it finds the device.
        entry.StartTimer(devlist::kTimerLinkCheck, devlist::kLinkCheckDownMs);
        return;
    }
    // Through the receiver, the entry is shown by the link-change message. A cable entry was
    // already shown when its connection opened.
    if (receiver)
        m_linkChange(device, true);
    device.RefreshFromDevice();
    entry.ResetLinkLosses();
    entry.StartTimer(devlist::kTimerPaint, devlist::kPaintFirstMs);
    if (PollsBattery(device.GetPowerPageFlag(), transport.InReceiverMode()) && transport.IsOpened())
        entry.StartTimer(devlist::kTimerPower, devlist::kPowerFirstMs);
    if (receiver)
        entry.StartTimer(devlist::kTimerLinkWatch, devlist::kLinkWatchFirstMs);
}

void CDeviceEntryTimers::OnPaint(CDeviceOptionUI& entry, CKestovarUSBDevice& device)
{
    CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(&device);
    // The preview counts as shown only for the selected entry while the gate reports the window
    // shown.
    const bool pageShown = entry.IsOptionSelected() && m_paintGate.IsWindowShown();
    // The keyboard's lighting thread and the mouse's and mousepad's preview threads render for
    // the screen only while the page is shown.
    device.SetPreviewShown(pageShown);
    device.PaintPreview();
    CDeviceTransport& transport = device.CommandTransport();
    // Light frames of a host-rendered effect go out whether or not the window is shown; so do
    // the headset's LED reports, which are its only lights.
    const bool streaming = (keyboard != nullptr && keyboard->StreamsLightFrames()) ||
                           device.GetFamilyRow() == family::kHeadset;
    // Apart from streaming, the paint gate decides whether to go on; when it says no, the chain
    // ends here.
    if (transport.IsOpened() && (streaming || m_paintGate.KeepPainting(entry)))
        entry.StartTimer(devlist::kTimerPaint, transport.InReceiverMode()
                                                   ? devlist::kPaintReceiverMs
                                                   : devlist::kPaintWiredMs);
}

void CDeviceEntryTimers::OnPower(CDeviceOptionUI& entry, CKestovarUSBDevice& device)
{
    ReadDevicePowerStatus(device);
    CDeviceTransport& transport = device.CommandTransport();
    if (PollsBattery(device.GetPowerPageFlag(), transport.InReceiverMode()) && transport.IsOpened())
        entry.StartTimer(devlist::kTimerPower, devlist::kPowerRepeatMs);
}

void CDeviceEntryTimers::OnLinkWatch(CDeviceOptionUI& entry, CKestovarUSBDevice& device)
{
    CDeviceTransport& transport = device.CommandTransport();
    if (!transport.InReceiverMode() || !transport.IsOpened())
        return;
    // Only a change is reported: the message goes out when the link state and the entry's
    // visibility disagree, so a steady link sends nothing.
    const bool up = QueryDeviceLink(device);
    if (up && !entry.IsVisible()) {
        m_linkChange(device, true);
        // A device that comes back gets its battery read at once instead of waiting for a power
        // timer.
        if (PollsBattery(device.GetPowerPageFlag(), true))
            ReadDevicePowerStatus(device);
    } else if (!up && entry.IsVisible()) {
        m_linkChange(device, false);
    }
    if (transport.InReceiverMode() && transport.IsOpened())
        entry.StartTimer(devlist::kTimerLinkWatch, devlist::kLinkWatchRepeatMs);
}

void CDeviceEntryTimers::OnLinkQuery(CDeviceOptionUI& entry, CKestovarUSBDevice& device)
{
    const auto it = m_linkQueryTries.find(&entry);
    if (it == m_linkQueryTries.end())
        return;
    const bool linked = QueryDeviceLink(device);
    // With a limit of 3, the first and second failures leave counts 1 and 2 and try again, and the
    // third makes 3 and ends, so there are three queries in all. A closed transport ends the query
    // after the failure it is on.
    if (!linked && ++it->second < devlist::kLinkQueryTries &&
        device.CommandTransport().IsOpened()) {
        entry.StartTimer(devlist::kTimerLinkQuery, devlist::kLinkQueryIntervalMs);
        return;
    }
    // Whether linked or out of tries, the count is dropped and the battery is read once.
    m_linkQueryTries.erase(it);
    if (!linked)
        DebugOutput(L"获取2.4G模式失败");
    ReadDevicePowerStatus(device);
}

}  // namespace dw
