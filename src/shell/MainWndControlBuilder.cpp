/*
 * Maps the skin's element names that only this program knows to the controls they create. The
 * dialog builder reaches CreateMainWndControl through its callback. The name is looked up in kRows
 * without regard to case, and the row's BuiltControl value then picks one of three outcomes: a
 * newly created widget or device object, a nested layout file, or nothing. A nested layout is
 * built with the same callback, so its own custom elements come back through this table. A layout
 * file is first checked on disk under the paint manager's resource path, and any builder problems
 * go to the diagnostic output.
 */
#include "shell/MainWndControlBuilder.h"

#include <array>
#include <filesystem>
#include <string>

#include "device/CDeviceProfileUI.h"
#include "device/CKestovarUSBDevice.h"
#include "device/headset/CKestovarHS6533Device.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "device/mouse/CKestovarMouseDevice.h"
#include "device/mousepad/CKestovarMousePadDevice.h"
#include "platform/DebugOutput.h"
#include "platform/TextCase.h"
#include "platform/audio/AudioLayerSelection.h"
#include "shell/MainWndRouting.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CPaintManagerUI.h"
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

using enum BuiltControl;

// clang-format off
constexpr std::array kRows{
    ControlBuilderRow{L"CircleProgress", NotBuiltYet, {}},
    ControlBuilderRow{L"SelectPanel", SelectPanel, {}},
    ControlBuilderRow{L"DeviceKeyButton", DeviceKeyButton, {}},
    ControlBuilderRow{L"HandImgButton", HandImgButton, {}},
    ControlBuilderRow{L"AudioRecord", NotBuiltYet, {}},
    ControlBuilderRow{L"HandImgSelectButton", HandImgSelectButton, {}},
    ControlBuilderRow{L"RedioMacroButton", NotBuiltYet, {}},
    ControlBuilderRow{L"ComboEditContainerElement", NotBuiltYet, {}},
    ControlBuilderRow{L"KestovarMousePadDevice", MousepadDevice, {}},
    ControlBuilderRow{L"KestovarHS6533Device", HeadsetDevice, {}},
    ControlBuilderRow{L"KestovarMouseDevice", MouseDevice, {}},
    ControlBuilderRow{L"KestovarKeyboardDevice", KeyboardDevice, {}},
    ControlBuilderRow{L"DeviceProfile", DeviceProfile, {}},
    ControlBuilderRow{L"LightControl", LightControl, {}},
    ControlBuilderRow{L"MagicControl", MagicControl, {}},
    ControlBuilderRow{L"Voice6533Control", Voice6533Control, {}},
    ControlBuilderRow{L"KeySetControl", KeySetControl, {}},
    ControlBuilderRow{L"MacroControl", MacroControl, {}},
    ControlBuilderRow{L"ShootControl", ShootControl, {}},
    ControlBuilderRow{L"DeviceProfileUI", Layout, L"XML\\CustomControlXML\\DeviceProfile.xml"},
    ControlBuilderRow{L"LightSetControlUI", Layout, L"XML\\CustomControlXML\\LightControl.xml"},
    ControlBuilderRow{L"Voice6533SetControlUI", Layout, L"XML\\CustomControlXML\\Voice6533Control.xml"},
    ControlBuilderRow{L"MagicSetControlUI", Layout, L"XML\\CustomControlXML\\MagicControl.xml"},
    ControlBuilderRow{L"KeySetControlUI", Layout, L"XML\\CustomControlXML\\KeySetControl.xml"},
    ControlBuilderRow{L"MacroSetControlUI", Layout, L"XML\\CustomControlXML\\MacroControl.xml"},
    ControlBuilderRow{L"ShootKeySetControlUI", Layout, L"XML\\CustomControlXML\\ShootControl.xml"},
    ControlBuilderRow{L"VirtualSetControlUI", Layout, L"XML\\CustomControlXML\\VirtualSet.xml"},
};
// clang-format on

std::filesystem::path SkinFile(std::wstring_view layout)
{
    // The table spells paths with backslashes. Turning them into forward slashes lets
    // std::filesystem split the path into folders on every platform, since a backslash is a
    // separator only on Windows.
    std::wstring relative(layout);
    for (wchar_t& c : relative)
        if (c == L'\\')
            c = L'/';
    return std::filesystem::path(ui::CPaintManagerUI::GetResourcePath()) / relative;
}

// Returns null when the file is not a regular file under the resource path, before any builder is
// made; otherwise it returns whatever CDialogBuilder::Create gives. The layout is passed to the
// builder as the table spells it; only the existence check uses the converted path.
ui::CControlUI* BuildLayout(std::wstring_view layout, ui::IDialogBuilderCallback& callback,
                            ui::CPaintManagerUI* manager)
{
    // With the error_code overload, a file-system failure makes is_regular_file return false and
    // fill `error` instead of throwing, so an unreadable path is treated like a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(SkinFile(layout), error))
        return nullptr;
    ui::CDialogBuilder builder;
    ui::CControlUI* control = builder.Create(std::wstring(layout), {}, &callback, manager);
    // Every recorded problem is written, whether or not Create returned a control.
    for (const ui::UIBuilderError& problem : builder.GetErrors())
        DebugOutput(problem.file + L":" + std::to_wstring(problem.line) + L": " + problem.message);
    return control;
}

}  // namespace

// The span views the namespace-scope constexpr array, so it stays valid for the whole run of the
// program.
std::span<const ControlBuilderRow> ControlBuilderTable()
{
    return kRows;
}

// A linear scan in table order that returns the first row whose element equals the name, ignoring
// case; for example, "selectpanel" finds the SelectPanel row. The pointer points into the static
// table.
const ControlBuilderRow* FindControlBuilderRow(std::wstring_view element)
{
    for (const ControlBuilderRow& row : kRows)
        if (EqualsIgnoringCase(element, row.element))
            return &row;
    return nullptr;
}

ui::CControlUI* CreateMainWndControl(std::wstring_view element,
                                     ui::IDialogBuilderCallback& callback,
                                     ui::CPaintManagerUI* manager)
{
    // Unknown names give null here, which the header describes as leaving them to the library's
    // own classes.
    const ControlBuilderRow* row = FindControlBuilderRow(element);
    if (row == nullptr)
        return nullptr;
    switch (row->built) {
        case NotBuiltYet:
            return nullptr;
        case SelectPanel:
            return new CSelectPanelUI();
        case DeviceKeyButton:
            return new CDeviceKeyButtonUI();
        case HandImgButton:
            return new CHandImgButtonUI();
        case HandImgSelectButton:
            return new CHandImgSelectButtonUI();
        case KeySetControl:
            return new CKeySetControlUI();
        case MacroControl:
            return new CMacroControlUI();
        case LightControl:
            return new CLightControlUI();
        case Voice6533Control:
            return new CVoice6533ControlUI();
        case MagicControl:
            return new CMagicControlUI();
        case ShootControl:
            return new CShootControlUI();
        case DeviceObject:
            return new CKestovarUSBDevice();
        case KeyboardDevice:
            return new CKestovarKeyboardDevice();
        case HeadsetDevice:
            // The only object created with arguments: a null first argument and the process's
            // active audio layer.
            return new CKestovarHS6533Device(nullptr, audio::ActiveAudioLayer());
        case MouseDevice:
            return new CKestovarMouseDevice();
        case MousepadDevice:
            return new CKestovarMousePadDevice();
        case DeviceProfile:
            return new CDeviceProfileUI();
        case Layout:
            // Nested layouts reuse the caller's callback and paint manager, so the elements inside
            // the file resolve through this same table.
            return BuildLayout(row->layout, callback, manager);
    }
    // Reached only when `built` holds a value outside the enumerators listed above.
    return nullptr;
}

}  // namespace dw
