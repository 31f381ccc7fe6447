#pragma once

// A headset profile that is never written to disk; tests read its document instead and count
// the saves asked of it.

#include "profiles/CHs6533Profiledata.h"

namespace dw::test {

class MemoryProfile final : public CHs6533Profiledata {
public:
    bool SaveDeviceSettings() override
    {
        ++saves;
        return true;
    }
    int saves = 0;
};

}  // namespace dw::test
