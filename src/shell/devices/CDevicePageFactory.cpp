/*
 * Builds one device family's battery control, device page and list entry from that family's rows
 * of the option and page tables, then places them in the main window. Create first checks the row
 * and finds the matching supported interface and the three target containers, so failing there
 * leaves nothing to undo. It then builds the three layouts and deletes them all if any lacks the
 * expected interface. Only after that does it configure and insert them. Insertion comes before
 * the entry's tab and power indexes are read, because those indexes are positions in the
 * containers.
 */
#include "shell/devices/CDevicePageFactory.h"

#include <string>

#include "device/CDeviceProfileUI.h"
#include "device/CKestovarUSBDevice.h"
#include "device/headset/CKestovarHS6533Device.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/DebugOutput.h"
#include "profiles/ProfileFolders.h"
#include "profiles/SelectedProfile.h"
#include "shell/CMainWnd.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/devices/CDeviceListMailbox.h"
#include "shell/devices/CDeviceOptionUI.h"
#include "shell/devices/CMpDevicePowerUI.h"
#include "shell/devices/DeviceListConstants.h"
#include "shell/frame/CMsgWnd.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceLookup.h"
#include "transport/DeviceTables.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {

CDevicePageFactory::CDevicePageFactory(CMainWnd& window, CDeviceListMailbox& mailbox,
                                       IDeviceEntryOwner& entryOwner)
    : m_window(window),
      m_mailbox(mailbox),
      m_entryOwner(entryOwner)
{}

ui::CContainerUI* CDevicePageFactory::FindContainer(std::wstring_view name) const
{
    ui::CControlUI* control = m_window.GetPaintManager().FindControl(std::wstring(name));
    // A control with that name that is not a container yields null, so it counts as missing.
    return control != nullptr ? static_cast<ui::CContainerUI*>(control->GetInterface(L"Container"))
                              : nullptr;
}

ui::CControlUI* CDevicePageFactory::BuildLayout(std::wstring_view layout) const
{
    ui::CDialogBuilder builder;
    ui::CControlUI* control =
        builder.Create(std::wstring(layout), {}, &m_window, &m_window.GetPaintManager());
    for (const ui::UIBuilderError& problem : builder.GetErrors())
        DebugOutput(problem.file + L":" + std::to_wstring(problem.line) + L": " + problem.message);
    return control;
}

std::optional<CDevicePageFactory::Page> CDevicePageFactory::Create(int familyRow) const
{
    // The row indexes kDeviceOptions and kDevicePages directly, so it is range-checked first.
    if (familyRow < 0 || familyRow >= family::kCount)
        return std::nullopt;
    const DeviceOptionEntry& option = kDeviceOptions[static_cast<size_t>(familyRow)];
    const DevicePageEntry& page = kDevicePages[static_cast<size_t>(familyRow)];
    // Matched on vendor, product, kind and role; a negative result means the family has no
    // supported interface row and the page is refused below.
    const int interfaceRow = FindInterfaceRow(
        static_cast<uint16_t>(option.vendorId), static_cast<uint16_t>(option.productId),
        static_cast<uint16_t>(option.kind), static_cast<uint16_t>(option.role));
    ui::CContainerUI* powerSwitch = FindContainer(option.powerContainerName);
    ui::CContainerUI* deviceSwitch = FindContainer(devlist::kDeviceSwitch);
    ui::CContainerUI* entryLayout = FindContainer(devlist::kDeviceSelectLayout);
    // Everything is checked before any layout is built, so a refusal here allocates nothing.
    if (interfaceRow < 0 || powerSwitch == nullptr || deviceSwitch == nullptr ||
        entryLayout == nullptr) {
        DebugOutput(L"device list: the page of family " + std::to_wstring(familyRow) +
                    L" cannot be created");
        return std::nullopt;
    }

    // 1. The three layouts; all or nothing.
    ui::CControlUI* powerRoot = BuildLayout(devlist::kPowerLayoutFile);
    ui::CControlUI* entryRoot = BuildLayout(option.listEntryLayout);
    ui::CControlUI* pageRoot = BuildLayout(page.pageLayout);
    auto* power =
        powerRoot != nullptr
            ? static_cast<CMpDevicePowerUI*>(powerRoot->GetInterface(CMpDevicePowerUI::kClassName))
            : nullptr;
    auto* entry =
        entryRoot != nullptr
            ? static_cast<CDeviceOptionUI*>(entryRoot->GetInterface(CDeviceOptionUI::kClassName))
            : nullptr;
    auto* device = pageRoot != nullptr ? static_cast<CKestovarUSBDevice*>(
                                             pageRoot->GetInterface(CKestovarUSBDevice::kClassName))
                                       : nullptr;
    // A root that exists but lacks the expected interface fails the same way as one that did not
    // build. None of the roots are in a container yet, so all three are deleted here; deleting a
    // null one does nothing.
    if (power == nullptr || entry == nullptr || device == nullptr) {
        DebugOutput(L"device list: a layout of family " + std::to_wstring(familyRow) +
                    L" did not build");
        delete powerRoot;
        delete entryRoot;
        delete pageRoot;
        return std::nullopt;
    }

    // 2. The battery control.
    powerSwitch->Add(power);
    // The battery control gets its kind and role after it is added to the power tabs.
    power->SetKindAndRole(option.kind, option.role);

    // 3. The page.
    device->SetPageLayoutPath(std::wstring(page.pageLayout));
    // The page gets the main window's handle, its counts from the page table and its family data
    // from the option table.
    device->SetOwnerWindow(m_window.GetHWND());
    device->SetKeyButtonCount(static_cast<size_t>(page.keyButtonCount));
    device->SetLightCount(static_cast<size_t>(page.lightCount));
    device->SetFamilyRow(familyRow);
    device->SetPowerPageFlag(page.powerPageFlag);
    device->SetFamilyName(std::wstring(option.familyName));
    device->SetPowerControl(power);
    // Copies the supported-interface row found above.
    device->SetInterfaceEntry(
        DeviceInterfaceEntry::FromRow(kSupportedInterfaces[static_cast<size_t>(interfaceRow)]));
    device->SetDeviceOrdinal(option.deviceOrdinal);
    device->SetLightingFileStem(std::wstring(page.lightingFileStem));
    // The family's files live in the per-user data folder and the program's resource folder.
    device->SetProfileFolders(
        CProfileFolders::FromEnvironment(ui::CPaintManagerUI::GetInstancePath()));
    // The headset's audio messages (a failed start, a curve that cannot be saved) are message
    // boxes over the main window.
    if (auto* headset = static_cast<CKestovarHS6533Device*>(
            device->GetInterface(CKestovarHS6533Device::kClassName))) {
        // The lambda shows a message box with a confirm button only, at the window's DPI, each
        // time the headset asks.
        CMainWnd* window = &m_window;
        headset->SetMessageShower([window](const std::wstring& text) {
            ShowMessageBox(*window, {}, text, window->GetDPI(), false, msgbox::kButtonsConfirmOnly);
        });
    }
    // Called after all the setters above have run.
    device->BindPageControls();
    // The page's profile bar: the family's list, and the profile the device works on.
    AttachProfileControl(*device, option.kind);
    // Runs for keyboards only. A profile name is chosen only when none is set and the user family
    // folder is known.
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device)) {
        // FIXME: the profile control chooses the profile once it exists; until then the keyboard
        // works on the profile its list selects (started as on a first start when missing), so
        // that its key assignments are kept.
        if (const std::wstring folder = keyboard->GetUserFamilyFolder();
            keyboard->GetCurrentProfileName().empty() && !folder.empty())
            keyboard->SetCurrentProfileName(
                SelectedProfileId(folder, keyboard->GetDefaultProfileFile()));
        // The keyboard's notifications come back to the UI thread through the mailbox.
        keyboard->SetMessageLoop(m_window.GetMessageLoop());
        // The callbacks post to the mailbox rather than touching the UI, so they may run on any
        // thread. The family row goes in wParam's low byte beside the flag; for example, row 3
        // posts 0x103 for a resync. The delay argument is ignored.
        CDeviceListMailbox* mailbox = &m_mailbox;
        CKestovarKeyboardDevice::Callbacks callbacks;
        callbacks.scheduleResync = [mailbox, familyRow](std::chrono::milliseconds) {
            mailbox->Post(CDeviceListMailbox::kKeyboardResync | static_cast<ui::WPARAM>(familyRow),
                          0);
        };
        callbacks.activeProfileChanged = [mailbox, familyRow](uint8_t profile) {
            // The active profile travels in lParam; for example, row 2 posts wParam 0x202.
            mailbox->Post(CDeviceListMailbox::kKeyboardProfile | static_cast<ui::WPARAM>(familyRow),
                          profile);
        };
        keyboard->SetCallbacks(std::move(callbacks));
    }

    // 4. Into the tab layout; the device list adds it to the family's list.
    deviceSwitch->Add(device);

    // 5. The list entry, hidden until its device counts as connected.
    entryLayout->Add(entry);
    // Ticks of the entry's timers go to this owner.
    entry->SetOwner(&m_entryOwner);
    entry->SetSynchroVisible(false);
    entry->SetGroup(std::wstring(option.tabHeaderName));
    // Read after the device and power control were added, so both indexes are their positions in
    // those containers.
    entry->SetTabIndex(deviceSwitch->GetItemIndex(device));
    entry->SetPowerContainer(std::wstring(option.powerContainerName),
                             powerSwitch->GetItemIndex(power));
    entry->SetKindAndRole(option.kind, option.role);
    // Kept hidden; the device list shows the entry once its device counts as connected.
    entry->SetVisible(false);
    entry->SetNameText(entry->GetIcons().nameKey);
    // Links entry and device both ways; the Page returned points into the window's tree.
    entry->SetDevice(device);
    return Page{device, entry, power};
}

}  // namespace dw
