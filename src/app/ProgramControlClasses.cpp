/*
 * Maps the names of the program's own control classes to their creators and registers them with
 * the UI control factory. ProgramControlClasses exposes the whole table, including the rows that
 * have no creator, while RegisterProgramControls passes only the rows with a creator to the
 * factory and returns how many it registered. With the rows as they stand, 17 of the 24 are
 * registered, because 7 rows have no creator.
 */
#include "app/ProgramControlClasses.h"

#include <array>
#include <string>

#include "device/CDeviceProfileUI.h"
#include "device/CKestovarUSBDevice.h"
#include "shell/devices/DeviceListControls.h"
#include "shell/settings/CCloudShareListItemUI.h"
#include "shell/settings/CComboEditContainerElementUI.h"
#include "shell/settings/CUpdateInfoListItemUI.h"
#include "ui/core/CControlFactory.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMacroControlUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/CVoice6533ControlUI.h"

namespace dw::app {

namespace {

// One creator per class, each returning a new default-constructed control through the base pointer
// the factory expects.
template <class T>
ui::CControlUI* Create()
{
    return new T();
}

// FIXME: the rows without a creator are filled by the issues that build their classes: lighting, macros, profiles,
// recoil and headset controls, and the mousepad and headset pages.
constexpr std::array<ProgramControlClass, 24> kClasses = {{
    {L"CCircleProgressUI", &CreateCircleProgressControl},
    {L"CChartViewUI", nullptr},
    {L"CWndUI", nullptr},
    {L"CSelectPanelUI", &Create<CSelectPanelUI>},
    {L"CDeviceKeyButtonUI", &Create<CDeviceKeyButtonUI>},
    {L"CCloudShareListItemUI", &Create<CCloudShareListItemUI>},
    {L"CUpdateInfoListItemUI", &Create<CUpdateInfoListItemUI>},
    {L"CDeviceOptionUI", &CreateDeviceOptionControl},
    {L"CMpDevicePowerUI", &CreateMpDevicePowerControl},
    {L"CComboEditContainerElementUI", &Create<CComboEditContainerElementUI>},
    {L"CHandImgButtonUI", &Create<CHandImgButtonUI>},
    {L"CHandImgSelectButtonUI", &Create<CHandImgSelectButtonUI>},
    {L"CRedioMacroButtonUI", nullptr},
    {L"CAudioRecordUI", nullptr},
    {L"CLightControlUI", &Create<CLightControlUI>},
    {L"CMacroControlUI", &Create<CMacroControlUI>},
    {L"CKeySetControlUI", &Create<CKeySetControlUI>},
    {L"CDeviceProfileUI", &Create<CDeviceProfileUI>},
    {L"CShootControlUI", nullptr},
    {L"CMagicControlUI", &Create<CMagicControlUI>},
    {L"CVoice6533ControlUI", &Create<CVoice6533ControlUI>},
    {L"CKestovarUSBDevice", &Create<CKestovarUSBDevice>},
    {L"CKestovarMousePadDevice", nullptr},
    {L"CKestovarHS6533Device", nullptr},
}};

}  // namespace

std::span<const ProgramControlClass> ProgramControlClasses()
{
    return kClasses;
}

int RegisterProgramControls(ui::CControlFactory& factory)
{
    int registered = 0;
    for (const ProgramControlClass& entry : kClasses) {
        // A row without a creator is skipped rather than registered with null, so the skin's use
        // of that class is left to the factory.
        if (entry.create == nullptr)
            continue;
        factory.RegistControl(std::wstring(entry.className), entry.create);
        ++registered;
    }
    return registered;
}

}  // namespace dw::app
