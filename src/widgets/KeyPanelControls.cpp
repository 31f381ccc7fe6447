/*
 * Registers each of the device pages' own control classes with a control factory under two names,
 * its element name and its class name, both tied to one creator. The classes are listed in a
 * constexpr table, one row each, and the overload without arguments applies the same table to the
 * process-wide factory.
 */
#include "widgets/KeyPanelControls.h"

#include <array>
#include <string>

#include "ui/core/CControlFactory.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMacroControlUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/CShootControlUI.h"
#include "widgets/CVoice6533ControlUI.h"

namespace dw {

namespace {

// One creator per class, fitting the factory's plain function-pointer type. Each call returns a
// new default-constructed control.
template <class T>
ui::CControlUI* Create()
{
    return new T();
}

struct ControlRow {
    const wchar_t* element;
    const wchar_t* className;
    ui::CControlUI* (*create)();
};

// Adding a control means adding one row. The element name comes from the class's own kClassName,
// so the layouts and the class use the same name.
constexpr std::array kControls{
    ControlRow{CDeviceKeyButtonUI::kClassName, L"CDeviceKeyButtonUI", &Create<CDeviceKeyButtonUI>},
    ControlRow{CSelectPanelUI::kClassName, L"CSelectPanelUI", &Create<CSelectPanelUI>},
    ControlRow{CHandImgButtonUI::kClassName, L"CHandImgButtonUI", &Create<CHandImgButtonUI>},
    ControlRow{CHandImgSelectButtonUI::kClassName, L"CHandImgSelectButtonUI",
               &Create<CHandImgSelectButtonUI>},
    ControlRow{CKeySetControlUI::kClassName, L"CKeySetControlUI", &Create<CKeySetControlUI>},
    ControlRow{CMacroControlUI::kClassName, L"CMacroControlUI", &Create<CMacroControlUI>},
    ControlRow{CLightControlUI::kClassName, L"CLightControlUI", &Create<CLightControlUI>},
    ControlRow{CVoice6533ControlUI::kClassName, L"CVoice6533ControlUI",
               &Create<CVoice6533ControlUI>},
    ControlRow{CMagicControlUI::kClassName, L"CMagicControlUI", &Create<CMagicControlUI>},
    ControlRow{CShootControlUI::kClassName, L"CShootControlUI", &Create<CShootControlUI>},
};

}  // namespace

void RegisterKeyPanelControls(ui::CControlFactory& factory)
{
    for (const ControlRow& row : kControls) {
        // Both names point to the same creator, so a layout may use either.
        factory.RegistControl(row.element, row.create);
        factory.RegistControl(row.className, row.create);
    }
}

void RegisterKeyPanelControls()
{
    RegisterKeyPanelControls(ui::CControlFactory::GetInstance());
}

}  // namespace dw
