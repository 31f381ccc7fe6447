#pragma once

// Registers the device pages' own controls with the control factory, so layouts can create them
// by element name ("DeviceKeyButton", "SelectPanel", "HandImgButton", "HandImgSelectButton",
// "KeySetControl", "Voice6533Control", "MagicControl", "ShootControl") or class name ("CDeviceKeyButtonUI", ...). Registering again replaces the
// creators with identical ones.

namespace dw::ui {
class CControlFactory;
}

namespace dw {

void RegisterKeyPanelControls(ui::CControlFactory& factory);
// The same on the process-wide factory.
void RegisterKeyPanelControls();

}  // namespace dw
