/*
 * Shows one device's battery report in the parts of a battery page layout, and hides it when the
 * device goes away. Bind looks the named parts up once and logs any that are absent; every later
 * step checks each part for null and skips it. ShowPowerStatus sets m_reported, which
 * SetPowerPageFlag and ForgetStatus combine with HasBattery to decide whether the display is
 * visible. The parent switcher is shown or hidden only when this control is its selected tab page.
 */
#include "shell/devices/CMpDevicePowerUI.h"

#include <cstdio>

#include "platform/DebugOutput.h"
#include "shell/devices/CCircleProgressUI.h"
#include "shell/devices/ControlLookup.h"
#include "shell/devices/DeviceListConstants.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CTabLayoutUI.h"

namespace dw {

namespace {

constexpr const wchar_t* kImagePowered = L"file='power/powered.png'";
constexpr const wchar_t* kImagePowering = L"file='power/powering.png'";
constexpr const wchar_t* kImageOnBattery = L"file='power/power.png'";

struct PhoneRow {
    uint8_t code;
    const wchar_t* textKey;
    const wchar_t* image;
};
// Codes 1 to 3 only; any other code, including 0 or a byte beyond the block, falls to kNoPhone.
constexpr PhoneRow kPhones[] = {
    {1, L"Phone_type_iphone", L"file='power/Phone_type_iphone.png'"},
    {2, L"Phone_type_samsung", L"file='power/Phone_type_samsung.png'"},
    {3, L"Phone_type_other", L"file='power/Phone_type_other.png'"},
};
constexpr PhoneRow kNoPhone{0, L"Phone_type_no_device", L"file='power/Phone_type_no_device.png'"};

uint8_t ByteOf(std::span<const uint8_t> block, size_t index)
{
    // Bytes past the block's end or past kMaxSize read as 0. A 2-byte block {80, 1} thus gives
    // level 80, charging, not through a receiver, and no phone.
    return index < block.size() && index < powerblock::kMaxSize ? block[index] : 0;
}

}  // namespace

std::wstring CMpDevicePowerUI::GetClass() const
{
    return kClassName;
}

void* CMpDevicePowerUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CMpDevicePowerUI::SetKindAndRole(int kind, int role)
{
    m_kind = kind;
    m_role = role;
}

CMpDevicePowerUI::Parts& CMpDevicePowerUI::Bind()
{
    if (m_bound)
        return m_parts;
    // This is set before MissingControls is called, so that function's own Bind call returns at
    // once instead of recursing. Absent parts stay null for good.
    m_bound = true;
    m_parts.layout = FindNamedControl(this, devlist::kPowerLayout);
    m_parts.value = FindNamedControl(this, devlist::kPowerValue);
    m_parts.wirelessLogo = FindNamedControl(this, devlist::kPowerWirelessLogo);
    m_parts.progress = FindNamedControlAs<CCircleProgressUI>(this, devlist::kPowerProgress,
                                                             CCircleProgressUI::kClassName);
    m_parts.status = FindNamedControl(this, devlist::kPowerStatus);
    m_parts.phone = FindNamedControl(this, devlist::kPhoneType);
    for (const std::wstring& missing : MissingControls())
        DebugOutput(L"battery control: the layout has no '" + missing +
                    L"'; that part is not shown");
    return m_parts;
}

std::vector<std::wstring> CMpDevicePowerUI::MissingControls()
{
    const Parts& parts = Bind();
    std::vector<std::wstring> missing;
    const std::pair<const void*, const wchar_t*> checks[] = {
        {parts.layout, devlist::kPowerLayout},
        {parts.value, devlist::kPowerValue},
        {parts.wirelessLogo, devlist::kPowerWirelessLogo},
        {parts.progress, devlist::kPowerProgress},
        {parts.status, devlist::kPowerStatus},
        {parts.phone, devlist::kPhoneType},
    };
    for (const auto& [control, name] : checks)
        if (control == nullptr)
            missing.emplace_back(name);
    return missing;
}

bool PollsBattery(int powerPageFlag, bool throughReceiver)
{
    return powerPageFlag != 0 || throughReceiver;
}

bool CMpDevicePowerUI::HasBattery() const
{
    // Any other kind counts as having a battery, including the 0 of a control whose kind was never
    // set.
    return m_kind != kind::kMousepad && m_kind != kind::kHeadset;
}

void CMpDevicePowerUI::SetPowerPageFlag(int flag)
{
    m_powerPageFlag = flag;
    // The display waits for the device's first report.
    if (ui::CControlUI* layout = Bind().layout)
        layout->SetVisible(m_reported && HasBattery());
}

void CMpDevicePowerUI::ForgetStatus()
{
    m_reported = false;
    const Parts& parts = Bind();
    if (parts.layout != nullptr)
        parts.layout->SetVisible(false);
    if (parts.phone != nullptr)
        parts.phone->SetVisible(false);
    // The switcher is hidden only when this page is the one it shows, so another device's page
    // stays visible.
    if (ui::CControlUI* switcher = GetParent(); switcher != nullptr && IsSelectedPage())
        switcher->SetVisible(false);
}

bool CMpDevicePowerUI::IsSelectedPage()
{
    auto* tabs = GetParent() != nullptr
                     ? static_cast<ui::CTabLayoutUI*>(GetParent()->GetInterface(L"TabLayout"))
                     : nullptr;
    // Null when the parent is not a tab layout; a negative current selection means no page is
    // shown.
    return tabs != nullptr && tabs->GetCurSel() >= 0 && tabs->GetItemAt(tabs->GetCurSel()) == this;
}

void CMpDevicePowerUI::ShowPowerStatus(std::span<const uint8_t> block)
{
    const Parts& parts = Bind();
    const uint8_t level = ByteOf(block, powerblock::kLevel);
    const uint8_t state = ByteOf(block, powerblock::kPowerState);
    const bool throughReceiver = ByteOf(block, powerblock::kThroughReceiver) == 1;
    m_reported = true;
    if (parts.layout != nullptr)
        parts.layout->SetVisible(HasBattery());
    // The selected device's battery control comes into view with its first report.
    if (ui::CControlUI* switcher = GetParent(); switcher != nullptr && IsSelectedPage())
        switcher->SetVisible(true);

    if (parts.progress != nullptr)
        parts.progress->SetValue(kFullLevel - level);
    if (parts.value != nullptr) {
        wchar_t text[16];
        // Level 80 gives "80%"; 16 characters hold any byte value plus the sign.
        std::swprintf(text, std::size(text), L"%d%ls", static_cast<int>(level), L"%");
        parts.value->SetText(text);
    }
    if ((m_kind == kind::kKeyboard || m_kind == kind::kMouse) && parts.wirelessLogo != nullptr)
        parts.wirelessLogo->SetVisible(throughReceiver);
    if (parts.status != nullptr) {
        switch (state) {
            case powerblock::kStateFull:
                parts.status->SetBkImage(kImagePowered);
                break;
            case powerblock::kStateCharging:
                parts.status->SetBkImage(kImagePowering);
                break;
            case powerblock::kStateOnBattery:
                parts.status->SetBkImage(kImageOnBattery);
                break;
            // An unknown state leaves the previous image in place.
            default:
                break;
        }
    }
    if (parts.progress != nullptr)
        parts.progress->SetVisible(!(state == powerblock::kStateCharging && throughReceiver));
    if (m_kind == kind::kMousepad && parts.phone != nullptr) {
        const uint8_t code = ByteOf(block, powerblock::kPhone);
        const PhoneRow* row = &kNoPhone;
        // Every row is compared and the last match wins; the codes are distinct, so at most one
        // row matches.
        for (const PhoneRow& phone : kPhones)
            if (phone.code == code)
                row = &phone;
        // The phone part takes the row's key as its text along with its image, and is shown even
        // when no phone lies on the pad.
        parts.phone->SetText(row->textKey);
        parts.phone->SetBkImage(row->image);
        parts.phone->SetVisible(true);
    }
}

}  // namespace dw
