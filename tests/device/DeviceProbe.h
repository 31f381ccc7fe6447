#pragma once

// A device object that counts the clicks its page's message map receives, and a builder
// callback that creates it (or a plain base object) for the page element.

#include <string>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "profiles/JsonDocument.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/UIMessages.h"

namespace dw::test {

class DeviceProbe : public CKestovarUSBDevice {
public:
    using CKestovarUSBDevice::CKestovarUSBDevice;

    // Counts the clicks this page's message map receives.
    void ListenForClicks()
    {
        OnNotify(ui::notify::kClick, [this](ui::TNotifyUI& msg) {
            ++clicks;
            lastSender = msg.pSender != nullptr ? msg.pSender->GetName() : L"";
        });
    }
    int clicks = 0;
    std::wstring lastSender;

    // The profile, as far as the tests need one: the lighting record's red value, written whole
    // and atomically to `profileFile` (when set) on every write.
    bool WriteProfile() override
    {
        ++profileWrites;
        if (profileFile.empty())
            return true;
        Json::Value document(Json::objectValue);
        document["Red"] = GetLightingRecord().Red;
        return WriteJsonDocument(profileFile, document);
    }
    std::wstring profileFile;
    int profileWrites = 0;
};

// Creates a DeviceProbe for the element "KestovarUSBDevice".
class ProbeBuilderCallback : public ui::IDialogBuilderCallback {
public:
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        if (className == CKestovarUSBDevice::kClassName) {
            auto* page = new DeviceProbe;
            created.push_back(page);
            return page;
        }
        return nullptr;
    }
    std::vector<DeviceProbe*> created;
};

}  // namespace dw::test
