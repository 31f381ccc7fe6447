#pragma once

// The device list: the connected devices, one entry per device page, and the coordination that
// keeps them up to date — the discovery worker that reports arrivals and removals, what an
// arrival, a removal or a switch between cable and receiver does to the entries, the entries'
// visibility, selection and paging, and synchronised lighting across devices. Its parts do the
// rest: CDevicePageFactory builds a family's page, CDeviceConnections opens and closes the
// devices' connections and notification readers, and CDeviceEntryTimers runs the entries'
// timers (link checks, preview, battery).
//
// The main window owns the slot list and the worker slots and calls in through IDeviceList;
// the list reaches back to it for its paint manager (controls, layouts, timers), its messages
// and its pop-up windows. Attach it before the window is created:
//
//   CDeviceList devices;
//   MainWndServices services;
//   services.deviceList = &devices;
//   CMainWnd window(services);
//   devices.Attach(window);
//   window.Create(loop, ...);
//
// Threads: everything runs on the UI thread except RunDiscovery and RunLightingSync (worker
// slots 0 and 8) and the notification readers, which reach the UI thread only through messages.

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "shell/IDeviceList.h"
#include "shell/devices/CDeviceConnections.h"
#include "shell/devices/CDeviceEntryTimers.h"
#include "shell/devices/CDeviceListMailbox.h"
#include "shell/devices/CDeviceOptionUI.h"
#include "shell/devices/CLightingSynchroniser.h"
#include "shell/devices/CPreviewPaintGate.h"
#include "shell/devices/DeviceListConstants.h"
#include "shell/devices/SyncLighting.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CNotifyPump.h"

namespace dw::hid {
class IHidBackend;
}

namespace dw::ui {
class CTabLayoutUI;
}  // namespace dw::ui

namespace dw {

class CMainWnd;
class CMpDevicePowerUI;
class CDeviceSlotList;
struct DeviceInterfaceEntry;

class CDeviceList : public IDeviceList, public ui::INotifyUI {
public:
    struct Options {
        // The HID backend of the discovery and of the devices' connections (null: the active one).
        hid::IHidBackend* backend = nullptr;
        std::chrono::milliseconds discoveryPeriod = devlist::kDiscoveryPeriod;
        // The macro recording's stop procedure, run when the selected device is lost while the
        // user records. Empty: nothing but removing the hook.
        std::function<void()> stopRecording;
    };

    CDeviceList();
    explicit CDeviceList(Options options);
    ~CDeviceList() override;
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    // The window this list serves; before the window is created.
    void Attach(CMainWnd& window);
    // Stops the notification readers and lets go of the window, its pages and entries. Call it
    // after the window is destroyed and before the window object is deleted (the pages, whose
    // transports the readers use, go with it); the window's destruction stops the workers.
    void Detach();

    // ---- IDeviceList --------------------------------------------------------------------------
    void CreateStartupPages() override;
    void OnDeviceArrival(size_t slot) override;
    void OnDeviceRemoval(size_t slot) override;
    void OnLinkChange(size_t entry, bool linkUp) override;
    void RunDiscovery(WorkerContext context) override;
    void RunLightingSync(WorkerContext context) override;
    CKestovarUSBDevice* SelectedDevice() const override;
    std::vector<CKestovarUSBDevice*> Devices(int family) const override;
    // The device objects of every family.
    std::vector<CKestovarUSBDevice*> AllDevices() const;
    size_t ConnectedCount() const override;
    uint8_t KeyboardLinkStatus(const CKestovarUSBDevice& keyboard) const override;
    std::optional<uint8_t> ReadKeyboardInfoLinkState(CKestovarUSBDevice& keyboard) override;
    void SelectPrevious() override;
    void SelectNext() override;
    void SynchroniseLighting() override;
    void OnWindowShown() override;

    // ---- INotifyUI: the entries' options and synchronised-lighting boxes -------------------------
    void Notify(ui::TNotifyUI& msg) override;

    // ---- the list ------------------------------------------------------------------------------
    // The entries of "device_select_layout", in list order.
    std::vector<CDeviceOptionUI*> Entries() const;
    CDeviceOptionUI* EntryAt(int index) const;
    int IndexOfEntry(const CDeviceOptionUI* entry) const;
    // The first entry whose option is selected, and its index (-1 when none).
    CDeviceOptionUI* SelectedEntry() const;
    int SelectedIndex() const;
    // The device object that serves a slot, if any.
    CKestovarUSBDevice* FindDeviceForSlot(size_t slot) const;
    const std::vector<CMpDevicePowerUI*>& PowerControls() const { return m_powerControls; }

    // Showing an entry: visibility, optionally selecting it, then the overlay and the
    // synchronised-lighting boxes.
    void ShowEntry(int index, bool visible, bool select);
    // The selected device is gone (or its link is): see the .cpp.
    void DeviceLost(int index);

    SyncLightingState GetSyncState() const;
    // Enumerations the discovery worker made (0 before it runs).
    uint64_t EnumerationCount() const { return m_enumerations.load(); }
    // Notification readers running now.
    size_t RunningReaders() const;
    // Entries whose preview timer waits for the window to be shown.
    size_t ParkedPreviews() const { return m_paintGate.ParkedCount(); }
    // Told on the UI thread when a keyboard's effect changed or a device came or went, so that
    // what follows the effects of the devices (the audio capture program) can follow them.
    void SetEffectListener(std::function<void()> listener)
    {
        m_effectListener = std::move(listener);
    }
    // Told on the UI thread when an entry's page was brought to the front or a device went
    // away, so that what belongs to the page shown (a macro recording) can follow.
    void SetSelectionListener(std::function<void()> listener)
    {
        m_selectionListener = std::move(listener);
    }

private:
    ui::CPaintManagerUI* Manager() const;
    CDeviceSlotList* Slots() const;
    ui::CControlUI* FindMainControl(const wchar_t* name) const;
    ui::CTabLayoutUI* FindMainTabs(const wchar_t* name) const;

    CKestovarUSBDevice* CreatePage(int familyRow);
    // A keyboard's effect changed: a keyboard that now streams light frames gets its parked
    // timer back (frames flow whatever the window does); then the effect listener is told.
    void OnKeyboardEffectChanged();
    void TellEffectListener();
    void ConnectCommand(size_t slot, const DeviceInterfaceEntry& entry);
    void LinkSwitch(size_t slot);
    void SelectEntry(int index);
    void CloseSettingsWindow();
    void SendLinkChange(const CKestovarUSBDevice& device, bool up);
    void OnMailbox(ui::WPARAM wParam, ui::LPARAM lParam);
    void OnDeviceNotification(int familyRow, uint16_t code);
    int AnyVisibleIndex(int except) const;

    Options m_options;
    CMainWnd* m_window = nullptr;
    bool m_notifierAdded = false;
    CDeviceListMailbox m_mailbox;

    // Device objects per family; read by the synchronisation worker, so guarded.
    mutable std::mutex m_devicesLock;
    std::array<std::vector<CKestovarUSBDevice*>, family::kCount> m_devices;
    std::vector<CMpDevicePowerUI*> m_powerControls;
    std::vector<CDeviceOptionUI*> m_entries;

    // Opening and closing the devices' connections and notification readers.
    CDeviceConnections m_connections;
    // Parks the preview timers while the window is hidden; the entry timers ask it.
    CPreviewPaintGate m_paintGate;
    std::function<void()> m_effectListener;
    std::function<void()> m_selectionListener;
    // The entries' timers; the entries' owner.
    CDeviceEntryTimers m_entryTimers;

    CLightingSynchroniser m_synchroniser;

    std::atomic<uint64_t> m_enumerations{0};
};

}  // namespace dw
