#pragma once

// What the shell asks of a device over its command connection: whether it answers, its status
// and settings read back, and the writes of key tables, macros and settings (results are
// dw::result codes; 0: nothing written).

#include <cstdint>
#include <vector>

#include "model/KeyEntry.h"

namespace dw {

class IDeviceConnection {
public:
    virtual ~IDeviceConnection() = default;

    // The command connection was closed (the device went away): work that needs it stops.
    virtual void CommandConnectionClosed() = 0;
    virtual void RefreshFromDevice() = 0;
    virtual void ReloadSettings() = 0;
    // Reads the device's status block and hands it to the power control.
    virtual void ReadPowerStatus() = 0;
    // Whether the device answers (through its receiver); the base always says yes.
    virtual bool IsLinkUp() = 0;
    // Writes to the device; results are dw::result codes (0: nothing written).
    virtual int WriteButtonTable(int profile, const std::vector<KeyEntry>& keys) = 0;
    virtual int WriteAssignments(int profile) = 0;
    virtual int WriteAssignmentsLayer2(int profile) = 0;
    virtual int WriteButtonTableLayer2(int profile, const std::vector<KeyEntry>& keys) = 0;
    virtual int WriteMacros(const std::vector<int>& macros) = 0;
    virtual int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                              int screenHeight) = 0;
    // Writes the settings block after an edit on the device's page, with the arguments that
    // family's page edits use.
    virtual int ApplyEditedSettings() = 0;
};

}  // namespace dw
