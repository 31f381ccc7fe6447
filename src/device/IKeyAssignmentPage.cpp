/*
 * Looks up a device page's key assignment side through its named interface, giving null for a null
 * device.
 */
#include "device/IKeyAssignmentPage.h"

#include "device/CKestovarUSBDevice.h"

namespace dw {

IKeyAssignmentPage* AsKeyAssignmentPage(CKestovarUSBDevice* device)
{
    return device != nullptr
               ? static_cast<IKeyAssignmentPage*>(device->GetInterface(kKeyAssignmentPageInterface))
               : nullptr;
}

}  // namespace dw
