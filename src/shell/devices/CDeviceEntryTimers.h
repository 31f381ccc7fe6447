#pragma once

// The timers of the device list's entries, one set per entry, and what each does when it fires:
//
//   link check (1001)  after a connection opened: is the device there? Then the preview, the
//                      battery reading and (through the receiver) the link watch start.
//   paint (1000)       the device's preview step, again and again while it is open.
//   reload (1002)      the device's settings read again (the keyboard's re-synchronisation).
//   power (1005)       the battery read again and again.
//   link watch (1007)  through the receiver: the link went up or down, and the entry follows.
//   link query (1008)  after a switch to the receiver: a few tries to find the device, then the
//                      battery reading.
//
// The numbers are devlist::kTimer... (DeviceListConstants.h).
//
// The entries call in as their owner; the link changes go back to the device list through the
// function it gives. UI thread only.

#include <functional>
#include <map>

#include "shell/devices/CDeviceOptionUI.h"
#include "shell/devices/CPreviewPaintGate.h"

namespace dw {

class CKestovarUSBDevice;

class CDeviceEntryTimers : public IDeviceEntryOwner {
public:
    // Reports that a device's link went up or down (the device list's link-change message).
    using LinkChange = std::function<void(const CKestovarUSBDevice& device, bool up)>;

    // `paintGate` decides whether a preview timer goes on or rests until the window is shown; it
    // must outlive the timers.
    CDeviceEntryTimers(LinkChange linkChange, CPreviewPaintGate& paintGate);

    void OnEntryTimer(CDeviceOptionUI& entry, unsigned id) override;

    // The link query of an entry whose device is now reached through the receiver.
    void StartLinkQuery(CDeviceOptionUI& entry);
    // Ends the entry's link query (its device went back to the cable, or away).
    void StopLinkQuery(CDeviceOptionUI& entry);
    // Forgets every entry (the list lets go of its entries).
    void Clear();

private:
    void OnLinkCheck(CDeviceOptionUI& entry, CKestovarUSBDevice& device);
    void OnPaint(CDeviceOptionUI& entry, CKestovarUSBDevice& device);
    void OnPower(CDeviceOptionUI& entry, CKestovarUSBDevice& device);
    void OnLinkWatch(CDeviceOptionUI& entry, CKestovarUSBDevice& device);
    void OnLinkQuery(CDeviceOptionUI& entry, CKestovarUSBDevice& device);

    LinkChange m_linkChange;
    CPreviewPaintGate& m_paintGate;
    // Link query tries made after a switch to the receiver, per entry.
    std::map<CDeviceOptionUI*, int> m_linkQueryTries;
};

}  // namespace dw
