/*
 * Keeps the main window's device list: one device, entry and power control per page, held in
 * parallel vectors. The devices of each family are guarded by m_devicesLock, because the lighting
 * synchroniser reads them through Devices from its worker. The discovery worker sends arrival and
 * removal messages; OnDeviceArrival and OnDeviceRemoval then map the slot to its device, open or
 * close its connections and show or hide its entry, and the entry timers take over the link check,
 * preview and battery. Device notifications and keyboard effect changes come back through the
 * mailbox window as reload timers or page refreshes. Attach must come before CreateStartupPages;
 * Detach undoes both.
 */
#include "shell/devices/CDeviceList.h"

#include <algorithm>
#include <mutex>

#include "device/CKestovarUSBDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "headset/HeadsetNotification.h"
#include "keyboard/KeyboardNotification.h"
#include "mouse/MouseNotification.h"
#include "platform/DebugOutput.h"
#include "profiles/ProfileFolders.h"
#include "protocol/CommandProtocol.h"
#include "shell/CMainWnd.h"
#include "shell/CStopEvent.h"
#include "shell/MainWndMessages.h"
#include "shell/RegisteredMessages.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/devices/CDevicePageFactory.h"
#include "shell/devices/CDiscoveryLoop.h"
#include "shell/devices/CMpDevicePowerUI.h"
#include "transport/CDeviceNotificationThread.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceLookup.h"
#include "transport/DeviceTables.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "widgets/CSelectPanelUI.h"

namespace dw {

namespace {

// The messages of the synchronised-lighting button: the selected effect has no counterpart on
// the other devices; there is no other device.
constexpr int kMessageSyncEffectNotSynchronisable = 42;
constexpr int kMessageSyncNoOtherDevice = 43;

// Only these two kinds count as the cable side of a pair, so a link switch is started only from a
// cable slot.
bool IsCableKind(uint16_t k)
{
    return k == kind::kKeyboard || k == kind::kMouse;
}

// Unlike IsCableKind this tests the family, so every kind that maps to the keyboard or mouse
// family passes.
bool IsKeyboardOrMouseKind(uint16_t k)
{
    const int f = FamilyOfKind(k);
    return f == family::kKeyboard || f == family::kMouse;
}

// The diagnostic lines of an arrival and a removal, per family that has them.
struct FamilyDiagnostics {
    int family;
    const wchar_t* arrival;
    const wchar_t* removal;
};
constexpr FamilyDiagnostics kFamilyDiagnostics[] = {
    {family::kKeyboard, L"添加一个键盘设备", L"删除一个键盘设备"},
    {family::kMouse, L"添加一个鼠标设备", L"删除一个鼠标设备"},
    {family::kMousepad, L"添加一个鼠标垫设备", L"删除一个鼠标垫设备"},
};

// A family without a row, such as the headset, gets no diagnostic line.
const FamilyDiagnostics* DiagnosticsOfKind(uint16_t k)
{
    for (const FamilyDiagnostics& row : kFamilyDiagnostics)
        if (row.family == FamilyOfKind(k))
            return &row;
    return nullptr;
}

void DiagnosticOfArrival(uint16_t k)
{
    if (const FamilyDiagnostics* row = DiagnosticsOfKind(k))
        DebugOutput(row->arrival);
}

void DiagnosticOfRemoval(uint16_t k)
{
    if (const FamilyDiagnostics* row = DiagnosticsOfKind(k))
        DebugOutput(row->removal);
}

}  // namespace

CDeviceList::CDeviceList()
    : CDeviceList(Options{})
{}

// The lambdas capture this. The paint gate counts a detached, hidden or minimised window as not
// shown.
CDeviceList::CDeviceList(Options options)
    : m_options(std::move(options)),
      m_connections(m_mailbox),
      m_paintGate([this] {
          return m_window != nullptr && m_window->IsWindowVisible() && !m_window->IsIconic();
      }),
      m_entryTimers(
          [this](const CKestovarUSBDevice& device, bool up) { SendLinkChange(device, up); },
          m_paintGate),
      m_synchroniser([this](int familyRow) { return Devices(familyRow); })
{}

CDeviceList::~CDeviceList()
{
    Detach();
}

void CDeviceList::Attach(CMainWnd& window)
{
    m_window = &window;
}

void CDeviceList::Detach()
{
    // After a Detach m_window is null, so a second call, such as the destructor's, does nothing.
    if (m_window == nullptr)
        return;
    // The readers first: they use the devices' transports, which go with the window.
    m_connections.StopAll(AllDevices());
    if (m_notifierAdded) {
        m_window->GetPaintManager().RemoveNotifier(this);
        m_notifierAdded = false;
    }
    // Destroying the mailbox means no posted effect or notification message arrives once the lists
    // below are cleared.
    if (m_mailbox.GetHWND() != nullptr)
        m_mailbox.DestroyWindow();
    // At exit the profile changes still waiting for their delay are written.
    for (int familyRow = 0; familyRow < family::kCount; ++familyRow)
        for (CKestovarUSBDevice* device : Devices(familyRow))
            device->FlushProfileSave();
    {
        // The lock is held only for the clear; the flush above worked on copies taken through
        // Devices.
        std::lock_guard lock(m_devicesLock);
        for (auto& familyDevices : m_devices)
            familyDevices.clear();
    }
    m_entries.clear();
    m_powerControls.clear();
    m_entryTimers.Clear();
    // The parked entries are taken and dropped, so the gate keeps no pointer to an entry that was
    // let go.
    m_paintGate.TakeParked();
    m_window = nullptr;
}

// ---- helpers -----------------------------------------------------------------------------------

ui::CPaintManagerUI* CDeviceList::Manager() const
{
    // Null before Attach and after Detach; every helper below passes that null on.
    return m_window != nullptr ? &m_window->GetPaintManager() : nullptr;
}

CDeviceSlotList* CDeviceList::Slots() const
{
    return m_window != nullptr ? m_window->GetSlotList() : nullptr;
}

ui::CControlUI* CDeviceList::FindMainControl(const wchar_t* name) const
{
    ui::CPaintManagerUI* manager = Manager();
    return manager != nullptr ? manager->FindControl(name) : nullptr;
}

ui::CTabLayoutUI* CDeviceList::FindMainTabs(const wchar_t* name) const
{
    ui::CControlUI* control = FindMainControl(name);
    return control != nullptr ? static_cast<ui::CTabLayoutUI*>(control->GetInterface(L"TabLayout"))
                              : nullptr;
}

std::vector<CDeviceOptionUI*> CDeviceList::Entries() const
{
    // Returns a copy, so callers may iterate while the list changes.
    return m_entries;
}

CDeviceOptionUI* CDeviceList::EntryAt(int index) const
{
    // Any index out of range, including -1, gives null, so the callers below may pass -1.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

int CDeviceList::IndexOfEntry(const CDeviceOptionUI* entry) const
{
    const auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

CDeviceOptionUI* CDeviceList::SelectedEntry() const
{
    return EntryAt(SelectedIndex());
}

// The first selected entry counts; -1 when none is selected.
int CDeviceList::SelectedIndex() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->IsOptionSelected())
            return static_cast<int>(i);
    return -1;
}

CKestovarUSBDevice* CDeviceList::SelectedDevice() const
{
    const CDeviceOptionUI* entry = SelectedEntry();
    return entry != nullptr ? entry->GetDevice() : nullptr;
}

std::vector<CKestovarUSBDevice*> CDeviceList::Devices(int familyIndex) const
{
    if (familyIndex < 0 || familyIndex >= family::kCount)
        return {};
    std::lock_guard lock(m_devicesLock);
    // Returns a copy taken under the lock, so the caller iterates without holding it.
    return m_devices[static_cast<size_t>(familyIndex)];
}

std::vector<CKestovarUSBDevice*> CDeviceList::AllDevices() const
{
    std::vector<CKestovarUSBDevice*> all;
    std::lock_guard lock(m_devicesLock);
    for (const auto& family : m_devices)
        all.insert(all.end(), family.begin(), family.end());
    return all;
}

size_t CDeviceList::ConnectedCount() const
{
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const CDeviceOptionUI* e) { return e->IsVisible(); }));
}

int CDeviceList::AnyVisibleIndex(int except) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (static_cast<int>(i) != except && m_entries[i]->IsVisible())
            return static_cast<int>(i);
    return -1;
}

uint8_t CDeviceList::KeyboardLinkStatus(const CKestovarUSBDevice& keyboard) const
{
    // AsKeyboardDevice takes a non-const pointer; only reads follow.
    auto& device = const_cast<CKestovarUSBDevice&>(keyboard);
    if (CKestovarKeyboardDevice* kb = AsKeyboardDevice(&device))
        return kb->Channel().Cache().info[kbinfo::kLinkState];
    // A keyboard page without the keyboard class: an open keyboard counts as linked.
    return device.CommandTransport().IsOpened() ? kbinfo::kLinked : 0;
}

std::optional<uint8_t> CDeviceList::ReadKeyboardInfoLinkState(CKestovarUSBDevice& keyboard)
{
    return ReadDeviceInfoLinkByte(keyboard);
}

SyncLightingState CDeviceList::GetSyncState() const
{
    return m_synchroniser.State();
}

size_t CDeviceList::RunningReaders() const
{
    return m_connections.RunningReaders(AllDevices());
}

CKestovarUSBDevice* CDeviceList::FindDeviceForSlot(size_t slotIndex) const
{
    const CDeviceSlotList* slots = Slots();
    if (slots == nullptr || slotIndex >= CDeviceSlotList::Count())
        return nullptr;
    DeviceInterfaceEntry copy = slots->Slot(slotIndex);
    // A notification slot stands for the command slot with the same vendor, product and kind. When
    // that is a partnered receiver slot, its partner is used in its place.
    if (copy.role == role::kNotification) {
        for (size_t i = 0; i < CDeviceSlotList::Count(); ++i) {
            const DeviceInterfaceEntry other = slots->Slot(i);
            if (other.role == role::kCommand && other.vendorId == copy.vendorId &&
                other.productId == copy.productId && other.kind == copy.kind) {
                copy = other;
                if (IsReceiverKind(copy.kind) && copy.hasPartner != 0)
                    copy = slots->Slot(copy.partnerIndex);
                break;
            }
        }
    } else if (IsReceiverKind(copy.kind) && copy.hasPartner != 0 &&
               slots->Slot(copy.partnerIndex).partnerIndex == slotIndex) {
        copy = slots->Slot(copy.partnerIndex);
    }
    // Devices are matched by their interface entry under the lock; no match gives null.
    std::lock_guard lock(m_devicesLock);
    for (const auto& familyDevices : m_devices)
        for (CKestovarUSBDevice* device : familyDevices)
            if (InterfacesEqual(device->GetInterfaceEntry(), copy))
                return device;
    return nullptr;
}

// ---- pages -----------------------------------------------------------------------------------------

void CDeviceList::CreateStartupPages()
{
    ui::CPaintManagerUI* manager = Manager();
    if (manager == nullptr)
        return;
    // The notifier is added once per attachment; Detach removes it.
    if (!m_notifierAdded) {
        manager->AddNotifier(this);
        m_notifierAdded = true;
    }
    // The mailbox is created once and needs the window's message loop.
    if (m_mailbox.GetHWND() == nullptr && m_window->GetMessageLoop() != nullptr) {
        m_mailbox.Create(*m_window->GetMessageLoop(), [this](ui::WPARAM wParam, ui::LPARAM lParam) {
            OnMailbox(wParam, lParam);
        });
    }
    // The three pages made at start; other families get theirs when a device arrives, through
    // CreatePage in OnDeviceArrival.
    for (int familyRow : {family::kMouse, family::kKeyboard, family::kMousepad})
        CreatePage(familyRow);
    // Index -1 matches no entry, so this only brings the overlay, synchro boxes and power control
    // in line with nothing shown.
    ShowEntry(-1, false, false);
}

CKestovarUSBDevice* CDeviceList::CreatePage(int familyRow)
{
    if (m_window == nullptr)
        return nullptr;
    const std::optional<CDevicePageFactory::Page> page =
        CDevicePageFactory(*m_window, m_mailbox, m_entryTimers).Create(familyRow);
    // The factory may give no page for a family row; then nothing is added and null is returned.
    if (!page)
        return nullptr;
    m_powerControls.push_back(page->power);
    {
        std::lock_guard lock(m_devicesLock);
        m_devices[static_cast<size_t>(familyRow)].push_back(page->device);
    }
    m_entries.push_back(page->entry);
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(page->device)) {
        // Posted: the effect may change inside a handler that is still using the device.
        keyboard->SetEffectObserver([this, familyRow](size_t effect) {
            // The low byte of wParam carries the family row; OnMailbox reads it back with wParam &
            // 0xFF.
            m_mailbox.Post(CDeviceListMailbox::kKeyboardEffect | static_cast<ui::WPARAM>(familyRow),
                           static_cast<ui::LPARAM>(effect));
        });
    }
    return page->device;
}

void CDeviceList::OnKeyboardEffectChanged()
{
    for (CKestovarUSBDevice* device : Devices(family::kKeyboard)) {
        CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device);
        CDeviceOptionUI* entry = device->GetListEntry();
        if (keyboard == nullptr || entry == nullptr || !keyboard->StreamsLightFrames() ||
            !device->CommandTransport().IsOpened())
            continue;
        // Only a streaming keyboard whose entry the gate had parked gets a new paint timer.
        if (m_paintGate.Unpark(entry))
            entry->StartTimer(devlist::kTimerPaint, devlist::kPaintFirstMs);
    }
    TellEffectListener();
}

void CDeviceList::TellEffectListener()
{
    if (m_effectListener)
        m_effectListener();
}

// ---- arrival and removal ---------------------------------------------------------------------------

void CDeviceList::OnDeviceArrival(size_t slotIndex)
{
    CDeviceSlotList* slots = Slots();
    if (slots == nullptr || slotIndex >= CDeviceSlotList::Count())
        return;
    const DeviceInterfaceEntry slot = slots->Slot(slotIndex);
    // The discovery worker may already have released the slot again (a device pulled at once).
    if (slot.connected == 0)
        return;
    DiagnosticOfArrival(slot.kind);

    // A notification slot only opens the reader of a device that already exists. A command slot
    // makes a page first when no device matches it.
    if (slot.role == role::kNotification) {
        if (CKestovarUSBDevice* device = FindDeviceForSlot(slotIndex))
            m_connections.OpenNotification(*device, slotIndex, slot);
    } else {
        if (FindDeviceForSlot(slotIndex) == nullptr)
            CreatePage(FamilyRowOfSlot(slotIndex));
        ConnectCommand(slotIndex, slot);
    }

    TellEffectListener();
    // The show procedure: overlay refresh, restore, bring to front.
    if (m_window != nullptr)
        m_window->SendMessage(m_window->GetMessages().productTitle, 0,
                              mainwnd::kShowAfterFirstScan);
}

void CDeviceList::ConnectCommand(size_t slotIndex, const DeviceInterfaceEntry& slot)
{
    // Called only after OnDeviceArrival checked the slot list, so it is used without a check.
    CDeviceSlotList* slots = Slots();
    // 1. The same device is already connected the other way.
    if (IsKeyboardOrMouseKind(slot.kind) && slot.hasPartner != 0) {
        const DeviceInterfaceEntry partner = slots->Slot(slot.partnerIndex);
        // The partner counts only when it is connected and points back to this slot; then no
        // second connection opens. A cable slot arriving beside a connected receiver switches the
        // device to the cable. A receiver slot arriving beside a connected cable changes nothing.
        if (partner.connected != 0 && partner.partnerIndex == slotIndex) {
            if (IsCableKind(slot.kind))
                LinkSwitch(slotIndex);
            return;
        }
    }

    // 2. Open the connection of the slot's kind.
    CKestovarUSBDevice* device = FindDeviceForSlot(slotIndex);
    if (device == nullptr)
        return;
    // A device whose connection did not open is not connected: its entry stays as it was.
    if (!m_connections.OpenCommand(*device, slot, *slots)) {
        DebugOutput(L"device list: the connection of slot " + std::to_wstring(slotIndex) +
                    L" did not open");
        return;
    }
    // The headset has a single interface: its notification codes arrive where its replies do,
    // and its reader reads them there.
    if (FamilyOfKind(slot.kind) == family::kHeadset)
        m_connections.OpenNotification(*device, slotIndex, slot);

    // 3. The entry: a cable device shows at once (selected when nothing was shown), a receiver
    // device once its link check finds the device.
    CDeviceOptionUI* entry = device->GetListEntry();
    const int index = IndexOfEntry(entry);
    if (entry == nullptr || index < 0)
        return;
    if (!IsReceiverKind(slot.kind))
        ShowEntry(index, true, AnyVisibleIndex(-1) < 0);
    // Both ways start the link check; for a receiver it decides whether the entry appears.
    entry->StartTimer(devlist::kTimerLinkCheck, devlist::kLinkCheckFirstMs);
}

void CDeviceList::OnDeviceRemoval(size_t slotIndex)
{
    CDeviceSlotList* slots = Slots();
    if (slots == nullptr || slotIndex >= CDeviceSlotList::Count())
        return;
    const DeviceInterfaceEntry slot = slots->Slot(slotIndex);

    // Losing the notification interface closes only its reader; the entry stays.
    if (slot.role == role::kNotification) {
        if (CKestovarUSBDevice* device = FindDeviceForSlot(slotIndex))
            m_connections.CloseNotification(*device, slotIndex, *slots);
        return;
    }
    // 1. The device is still reached the other way.
    if (IsKeyboardOrMouseKind(slot.kind) && slot.hasPartner != 0) {
        const DeviceInterfaceEntry partner = slots->Slot(slot.partnerIndex);
        if (partner.connected != 0 && partner.partnerIndex == slotIndex) {
            if (IsCableKind(slot.kind))
                LinkSwitch(slotIndex);
            return;
        }
    }
    // 2. Gone: close its connections, then the device-lost procedure for its entry.
    CKestovarUSBDevice* device = FindDeviceForSlot(slotIndex);
    if (device == nullptr)
        return;
    if (FamilyOfKind(slot.kind) == family::kKeyboard)
        DebugOutput(L"键盘设备丢失");
    else if (FamilyOfKind(slot.kind) == family::kMouse)
        DebugOutput(L"鼠标设备丢失");
    DiagnosticOfRemoval(slot.kind);
    // The headset's reader is on its single interface, so it is closed explicitly.
    if (FamilyOfKind(slot.kind) == family::kHeadset)
        m_connections.CloseNotification(*device, slotIndex, *slots);
    m_connections.CloseCommand(*device);
    CDeviceOptionUI* entry = device->GetListEntry();
    if (entry != nullptr) {
        // Nothing is left for the entry's timers to do until the device comes back.
        entry->StopAllTimers();
        m_entryTimers.StopLinkQuery(*entry);
        m_paintGate.Forget(entry);
    }
    // With no entry, IndexOfEntry gives -1 and DeviceLost does nothing.
    DeviceLost(IndexOfEntry(entry));
    TellEffectListener();
    if (m_selectionListener)
        m_selectionListener();
}

void CDeviceList::OnMailbox(ui::WPARAM wParam, ui::LPARAM lParam)
{
    // For example, kKeyboardEffect | 1 carries family row 1 in the low byte and the flag above it.
    const int familyRow = static_cast<int>(wParam & 0xFF);
    // The flags are tested in this order, and the first match returns. A wParam with none of them
    // is a device notification whose code is in lParam.
    if ((wParam & CDeviceListMailbox::kKeyboardResync) != 0) {
        // Timer 1002 runs the keyboard's re-synchronisation.
        for (CKestovarUSBDevice* device : Devices(familyRow))
            if (CDeviceOptionUI* entry = device->GetListEntry())
                entry->StartTimer(devlist::kTimerReload, devlist::kReloadDelayMs);
        return;
    }
    if ((wParam & CDeviceListMailbox::kKeyboardEffect) != 0) {
        OnKeyboardEffectChanged();
        return;
    }
    if ((wParam & CDeviceListMailbox::kKeyboardProfile) != 0) {
        for (CKestovarUSBDevice* device : Devices(familyRow))
            device->RefreshPage();
        return;
    }
    OnDeviceNotification(familyRow, static_cast<uint16_t>(lParam));
}

void CDeviceList::OnDeviceNotification(int familyRow, uint16_t code)
{
    // The mousepad asks only for a re-read (0x0401), and is given longer for it.
    if (familyRow == family::kMousepad) {
        if (DecodeMousepadNotification(code).kind != MouseEventKind::Resync)
            return;
        for (CKestovarUSBDevice* device : Devices(familyRow))
            if (CDeviceOptionUI* entry = device->GetListEntry())
                entry->StartTimer(devlist::kTimerReload, devlist::kPadReloadDelayMs);
        return;
    }
    // The headset has no profile codes: it asks only for a re-read, after its own settle time.
    if (familyRow == family::kHeadset) {
        if (DecodeHeadsetNotification(code) != HeadsetNotice::Reload)
            return;
        for (CKestovarUSBDevice* device : Devices(familyRow))
            if (CDeviceOptionUI* entry = device->GetListEntry())
                entry->StartTimer(devlist::kTimerReload,
                                  static_cast<unsigned>(hsnotify::kReloadDelay.count()));
        return;
    }
    // Every device of the family gets the same decoded event.
    for (CKestovarUSBDevice* device : Devices(familyRow)) {
        const KeyboardEvent event = DecodeKeyboardNotification(code);
        switch (event.kind) {
            case KeyboardEventKind::Resync:
            case KeyboardEventKind::ResyncWithProfileReload:
                // The settings are read again a moment later, on the entry's timer.
                if (CDeviceOptionUI* entry = device->GetListEntry())
                    entry->StartTimer(devlist::kTimerReload, devlist::kReloadDelayMs);
                break;
            // A profile change is read and shown at once, without the delay timer.
            case KeyboardEventKind::ActiveProfile:
            case KeyboardEventKind::ActiveProfileWithState:
                device->ReloadSettings();
                device->RefreshPage();
                break;
            default:
                break;
        }
    }
}

// ---- link switch -------------------------------------------------------------------------------------

void CDeviceList::LinkSwitch(size_t slotIndex)
{
    CKestovarUSBDevice* device = FindDeviceForSlot(slotIndex);
    if (device == nullptr)
        return;
    const CDeviceConnections::Switch switched =
        m_connections.SwitchLink(*device, slotIndex, *Slots());
    // On failure the entry and its timers stay as they were.
    if (switched == CDeviceConnections::Switch::Failed)
        return;

    CDeviceOptionUI* entry = device->GetListEntry();
    if (switched == CDeviceConnections::Switch::ToReceiver) {
        // Now through the receiver: the link query runs on the entry's timer, one try every
        // 50 ms, and reads the battery when it ends.
        if (PollsBattery(device->GetPowerPageFlag(), true) && entry != nullptr)
            m_entryTimers.StartLinkQuery(*entry);
        if (entry != nullptr) {
            SendBeginCommand(*device);
            entry->StartTimer(devlist::kTimerLinkWatch, devlist::kLinkWatchFirstMs);
            device->RefreshFromDevice();
            CloseSettingsWindow();
        }
    } else {
        // Back on the cable: the receiver's query stops, and the link check and link-change
        // message bring the entry back.
        if (entry != nullptr) {
            m_entryTimers.StopLinkQuery(*entry);
            entry->StartTimer(devlist::kTimerLinkCheck, devlist::kLinkCheckFirstMs);
            SendLinkChange(*device, true);
            CloseSettingsWindow();
        }
        if (device->GetPowerPageFlag() != 0)
            ReadDevicePowerStatus(*device);
    }
}

void CDeviceList::CloseSettingsWindow()
{
    if (m_window == nullptr)
        return;
    const ui::HWND settings = m_window->GetPopupWindow(CMainWnd::Popup::Settings);
    ui::CMessageLoop* loop = m_window->GetMessageLoop();
    // A settings handle that no longer names a window is left alone.
    if (settings != nullptr && loop != nullptr && loop->IsWindow(settings))
        loop->SendMessage(settings, ui::WM_CLOSE, 0, 0);
}

void CDeviceList::SendLinkChange(const CKestovarUSBDevice& device, bool up)
{
    // A device with a negative family row sends nothing.
    if (m_window != nullptr && device.GetFamilyRow() >= 0)
        m_window->SendMessage(mainwnd::kMsgLinkChange,
                              static_cast<ui::WPARAM>(device.GetFamilyRow()), up ? 1 : 0);
}

// ---- entries -----------------------------------------------------------------------------------------

void CDeviceList::OnLinkChange(size_t index, bool linkUp)
{
    const int i = static_cast<int>(index);
    CDeviceOptionUI* entry = EntryAt(i);
    if (entry == nullptr)
        return;
    if (!linkUp) {
        DeviceLost(i);
        return;
    }
    // A link coming up shows a hidden entry, selected only when no other entry is visible; an
    // entry already shown is left as it is.
    if (!entry->IsVisible())
        ShowEntry(i, true, AnyVisibleIndex(-1) < 0);
}

void CDeviceList::DeviceLost(int index)
{
    CDeviceOptionUI* entry = EntryAt(index);
    if (entry == nullptr)
        return;
    // Only a visible, selected entry hands its selection on.
    const bool wasSelected = entry->IsVisible() && entry->IsOptionSelected();
    // What the device last reported goes with it.
    if (const int power = entry->GetPowerIndex();
        power >= 0 && static_cast<size_t>(power) < m_powerControls.size())
        m_powerControls[static_cast<size_t>(power)]->ForgetStatus();
    int other = -1;
    if (wasSelected) {
        m_window->ClosePopups();
        if (m_window->GetEditingState() == 0) {
            // The user was recording or editing on the device that went away.
            m_window->SendMessage(mainwnd::kMsgHook, 0, 0);
            if (m_options.stopRecording)
                m_options.stopRecording();
            m_window->SetEditingState(true, true);
        }
        // Another visible entry, not this one, takes the selection.
        other = AnyVisibleIndex(index);
    }
    // Hidden first, then another entry is selected. With none left, the option is cleared, so no
    // hidden entry stays selected.
    ShowEntry(index, false, false);
    if (other >= 0)
        ShowEntry(other, true, true);
    else if (wasSelected)
        entry->SelectOption(false, false);
}

void CDeviceList::SelectEntry(int index)
{
    CDeviceOptionUI* entry = EntryAt(index);
    if (entry == nullptr)
        return;
    // A negative tab index leaves the page tabs where they are.
    if (ui::CTabLayoutUI* tabs = FindMainTabs(devlist::kDeviceSwitch);
        tabs != nullptr && entry->GetTabIndex() >= 0)
        tabs->SelectItem(entry->GetTabIndex());
    ui::CControlUI* powerControl = FindMainControl(entry->GetPowerContainerName().c_str());
    if (powerControl != nullptr) {
        auto* powerTabs = static_cast<ui::CTabLayoutUI*>(powerControl->GetInterface(L"TabLayout"));
        const int powerIndex = entry->GetPowerIndex();
        if (powerIndex >= 0 && powerTabs != nullptr) {
            powerTabs->SelectItem(powerIndex);
            // Shown only for a device that has reported its battery; its first report shows it.
            const auto* power = static_cast<size_t>(powerIndex) < m_powerControls.size()
                                    ? m_powerControls[static_cast<size_t>(powerIndex)]
                                    : nullptr;
            // A device that has not reported its battery keeps the power control hidden.
            powerControl->SetVisible(power != nullptr && power->HasReported());
        } else {
            powerControl->SetVisible(false);
        }
    }
    // Skipped when already selected, so a selection that came from Notify does not select again.
    if (!entry->IsOptionSelected())
        entry->SelectOption(true, true);
    if (m_selectionListener)
        m_selectionListener();
}

void CDeviceList::ShowEntry(int index, bool visible, bool select)
{
    if (CDeviceOptionUI* entry = EntryAt(index)) {
        entry->SetVisible(visible);
        if (select)
            SelectEntry(index);
    }
    // Visible and ticked entries are counted after the change above.
    size_t shown = 0;
    size_t ticked = 0;
    for (CDeviceOptionUI* entry : m_entries) {
        if (!entry->IsVisible())
            continue;
        ++shown;
        if (entry->IsSynchroTicked())
            ++ticked;
    }
    if (ui::CControlUI* overlay = FindMainControl(devlist::kNoDeviceLink))
        overlay->SetVisible(shown == 0);
    // With nothing shown, both tab layouts go back to their first item.
    if (shown == 0) {
        for (const wchar_t* name : {devlist::kPowerSwitch, devlist::kDeviceSwitch})
            if (ui::CTabLayoutUI* tabs = FindMainTabs(name))
                tabs->SelectItem(0);
        // No device, no battery: not the last one's level, not an empty ring.
        if (ui::CControlUI* power = FindMainControl(devlist::kPowerSwitch))
            power->SetVisible(false);
    }
    // The synchro boxes appear only when more than one device is shown.
    const bool boxes = shown > 1;
    for (CDeviceOptionUI* entry : m_entries)
        entry->SetSynchroVisible(boxes);
    // With one device or none, each headset's synchronised lighting is set to 0.
    if (!boxes) {
        for (CKestovarUSBDevice* headset : Devices(family::kHeadset))
            headset->SetSynchronisedLighting(0);
    }
    // A single tick means nothing to synchronise with. For example, with three shown and one
    // ticked, that tick is cleared.
    if (ticked < 2) {
        for (CDeviceOptionUI* entry : m_entries)
            if (entry->IsSynchroTicked())
                entry->SetSynchroTicked(false);
    }
}

void CDeviceList::SelectPrevious()
{
    // With nothing selected (-1) the loop does not run.
    const int selected = SelectedIndex();
    for (int i = selected - 1; i >= 0; --i) {
        if (EntryAt(i)->IsVisible()) {
            SelectEntry(i);
            return;
        }
    }
}

void CDeviceList::SelectNext()
{
    // With nothing selected (-1) the search starts at index 0, so the first visible entry is
    // selected.
    const int selected = SelectedIndex();
    for (int i = selected + 1; i < static_cast<int>(m_entries.size()); ++i) {
        if (EntryAt(i)->IsVisible()) {
            SelectEntry(i);
            return;
        }
    }
}

void CDeviceList::Notify(ui::TNotifyUI& msg)
{
    if (msg.sType != ui::notify::kSelectChanged || msg.pSender == nullptr)
        return;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CDeviceOptionUI* entry = m_entries[i];
        // Only a change to selected moves the page; a deselection is ignored.
        if (msg.pSender == entry->GetOption()) {
            // The user selected the entry: its page and battery control come to the front.
            if (entry->IsOptionSelected())
                SelectEntry(static_cast<int>(i));
            return;
        }
        if (msg.pSender == entry->GetSynchroBox()) {
            entry->RefreshIcons();
            return;
        }
    }
}

void CDeviceList::OnWindowShown()
{
    // TakeParked empties the gate's list. Entries no longer in the list, or whose transport is
    // closed, stay stopped.
    for (CDeviceOptionUI* entry : m_paintGate.TakeParked()) {
        if (IndexOfEntry(entry) < 0 || entry->GetDevice() == nullptr ||
            !entry->GetDevice()->CommandTransport().IsOpened())
            continue;
        entry->StartTimer(devlist::kTimerPaint, devlist::kPaintFirstMs);
    }
}

// ---- workers -----------------------------------------------------------------------------------------

void CDeviceList::RunDiscovery(WorkerContext context)
{
    // Runs on a worker for as long as the stop context allows, and talks to the main window only
    // through messages.
    CDeviceSlotList* slots = Slots();
    if (slots == nullptr)
        return;
    // Built once, for the whole run: the probe connection lives in it.
    CDiscoveryLoop loop(m_options.backend, *slots, m_options.discoveryPeriod);
    const ui::UINT productTitle = CRegisteredMessages::Register().productTitle;
    CDiscoveryLoop::Callbacks callbacks;
    // Arrivals and removals are sent to the main window, and the first pass is posted.
    callbacks.arrival = [&](size_t slot) {
        context.loop.SendMessage(context.mainWindow, mainwnd::kMsgDeviceArrival, slot, 0);
    };
    callbacks.removal = [&](size_t slot) {
        context.loop.SendMessage(context.mainWindow, mainwnd::kMsgDeviceRemoval, slot, 0);
    };
    callbacks.firstPass = [&] {
        context.loop.PostMessage(context.mainWindow, productTitle, 0, mainwnd::kShowAfterFirstScan);
    };
    // Published for the measurement and the tests.
    callbacks.passed = [&] { m_enumerations.store(loop.EnumerationCount()); };
    loop.Run(context.stop, callbacks);
}

void CDeviceList::RunLightingSync(WorkerContext context)
{
    ui::CMessageLoop& loop = context.loop;
    // The synchroniser takes its time from the message loop's tick count.
    m_synchroniser.Run(context.stop, [&loop] { return loop.GetTickCount(); });
}

// ---- synchronised lighting -------------------------------------------------------------------------

void CDeviceList::SynchroniseLighting()
{
    if (m_window == nullptr)
        return;
    CKestovarUSBDevice* selected = SelectedDevice();
    // Counts open devices in every family, the selected one included. For example, with only the
    // selected device open the count is 1, and the user is told there is no other device.
    size_t connected = 0;
    for (int familyRow = 0; familyRow < family::kCount; ++familyRow)
        for (CKestovarUSBDevice* device : Devices(familyRow))
            if (device != nullptr && device->CommandTransport().IsOpened())
                ++connected;
    // The click either synchronises or says in one line why it cannot.
    if (selected == nullptr || connected < 2) {
        m_window->TellUser(kMessageSyncNoOtherDevice);
        return;
    }
    // A false result means the selected effect cannot be synchronised, and the user is told so.
    if (!m_synchroniser.Synchronise(selected, m_window->GetScreenWidth(),
                                    m_window->GetScreenHeight()))
        m_window->TellUser(kMessageSyncEffectNotSynchronisable);
}

}  // namespace dw
