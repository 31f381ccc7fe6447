/*
 * Sends the DPI stage colour requests from the lighting side to the mouse page's stage colour
 * picker.
 */
#include "shell/mouse/CMouseLightingRoute.h"

#include "shell/mouse/CMouseSettingsHandlers.h"

namespace dw {

void CMouseLightingRoute::OpenDpiColourPalette(size_t index)
{
    m_mouse.OpenStageColourPicker(index);
}

}  // namespace dw
