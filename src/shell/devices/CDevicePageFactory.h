#pragma once

// Builds what the device list shows of one device family: the battery control, the device
// object (which is also the family's page) and the list entry, each from its layout and the
// family's rows of the device tables, and places them in the main window (the power tabs, the
// device tabs, the list). All or nothing: when a layout does not build, nothing is placed.
//
// A keyboard's notifications reach the UI thread through the device list's mailbox; the entry's
// timers go to the owner given here. UI thread only.

#include <optional>
#include <string_view>

namespace dw::ui {
class CContainerUI;
class CControlUI;
}  // namespace dw::ui

namespace dw {

class CDeviceListMailbox;
class CDeviceOptionUI;
class CKestovarUSBDevice;
class CMainWnd;
class CMpDevicePowerUI;
class IDeviceEntryOwner;

class CDevicePageFactory {
public:
    // What one family's page is made of; all three are in the window's tree.
    struct Page {
        CKestovarUSBDevice* device = nullptr;
        CDeviceOptionUI* entry = nullptr;
        CMpDevicePowerUI* power = nullptr;
    };

    CDevicePageFactory(CMainWnd& window, CDeviceListMailbox& mailbox,
                       IDeviceEntryOwner& entryOwner);

    // The page of a family row; nothing when the row is out of range, the window lacks the
    // containers the page goes into, or a layout does not build (each is logged).
    std::optional<Page> Create(int familyRow) const;

private:
    ui::CContainerUI* FindContainer(std::wstring_view name) const;
    ui::CControlUI* BuildLayout(std::wstring_view layout) const;

    CMainWnd& m_window;
    CDeviceListMailbox& m_mailbox;
    IDeviceEntryOwner& m_entryOwner;
};

}  // namespace dw
