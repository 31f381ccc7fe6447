#pragma once

// The whole chain of audio-reactive lighting outside the window: a private sound server with a
// null output, a private session bus, the real `dunwake-audio` started by the main program's audio
// handlers, and the keyboard's device object on the emulated keyboard with effect 29 chosen. The
// main program's side of the bus hands the capture program's blocks to the audio handlers, which
// feed the keyboard; Pump() streams a light frame as the device list's timer does.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/services/PrivateDBus.h"
#include "PrivateSoundServer.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeyboardLayout75.h"
#include "emulator/VirtualHidBus.h"
#include "platform/Utf8.h"
#include "platform/ipc/CDBusProgramMessageBus.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/RegisteredMessages.h"
#include "shell/audio/CAudioLightingHandlers.h"
#include "support/EmulatedBus.h"
#include "support/TempFolder.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw::test {

// The device list as the audio handlers see it: one keyboard, selected.
class COneKeyboardList final : public CUnbuiltFeatureHandlers {
public:
    explicit COneKeyboardList(CKestovarUSBDevice& keyboard)
        : m_keyboard(keyboard)
    {}
    CKestovarUSBDevice* SelectedDevice() const override { return &m_keyboard; }
    std::vector<CKestovarUSBDevice*> Devices(int family) const override
    {
        return family == family::kKeyboard ? std::vector<CKestovarUSBDevice*>{&m_keyboard}
                                           : std::vector<CKestovarUSBDevice*>{};
    }

protected:
    void ReportNotBuilt(std::wstring_view, std::wstring_view) override {}

private:
    CKestovarUSBDevice& m_keyboard;
};

class CAudioChain {
public:
    // Colours of the audio style: lit keys red, the rest black.
    static constexpr uint8_t kStyleColumns = 0;

    bool Start(std::string& error)
    {
        platform::test::EnsureCoreApplication();
        if (!m_dbus.Start()) {
            error = "no private session bus: " + m_dbus.Error();
            return false;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", m_dbus.Address().c_str(), 1);
        if (!m_sound.Start(error))
            return false;
        if (!StartKeyboard(error))
            return false;

        m_bus = platform::CDBusProgramMessageBus::ConnectToAddress(m_dbus.Address());
        if (!m_bus->IsConnected() ||
            !m_bus->ClaimProgramName(std::string(platform::kMainProgramName))) {
            error = "the main program's bus name could not be taken";
            return false;
        }
        m_list = std::make_unique<COneKeyboardList>(*m_keyboard);
        m_audio = std::make_unique<CAudioLightingHandlers>(*m_list, m_bus.get(), m_panel,
                                                           DW_AUDIO_CAPTURE_BINARY);
        const platform::MessageId request = CRegisteredMessages::Register().audioCapture;
        m_bus->Listen(std::wstring(msgname::kAudioCapture));
        m_bus->SetMessageHandler(
            [this, request](platform::MessageId id, platform::WParam w, platform::LParam l) {
                if (id == request)
                    m_audio->OnAudioCaptureMessage(w, l);
            });
        m_bus->SetCopyDataHandler([this](uintptr_t kind, std::vector<uint8_t> bytes) {
            m_audio->OnAudioData(kind, bytes);
            if (kind == 1) {
                ++m_packets;
                if (m_onPacket)
                    m_onPacket();
            }
        });
        m_audio->FollowEffects();
        if (!m_audio->CaptureRunning()) {
            error = "the capture program did not start";
            return false;
        }
        // Packets flow once the capture program has announced itself and been told to start.
        if (!platform::test::PumpUntil([this] { return m_packets > 0; }, 15000)) {
            error = "no sound packets arrived";
            return false;
        }
        return true;
    }

    ~CAudioChain()
    {
        m_audio.reset();
        m_bus.reset();
        m_keyboard.reset();
    }

    // Qt events for about `ms`, as the program's loop handles them (a block from the bus as soon
    // as it arrives), with a light frame every 10 ms (the cable pace) as the device list's timer
    // sends it.
    void Pump(int ms)
    {
        using std::chrono::steady_clock;
        const auto end = steady_clock::now() + std::chrono::milliseconds(ms);
        for (auto now = steady_clock::now(); now < end; now = steady_clock::now()) {
            if (now >= m_nextFrame) {
                m_keyboard->PaintPreview();
                m_nextFrame = now + kFramePeriod;
                if (m_onFrame)
                    m_onFrame();
                continue;
            }
            const auto until = std::min(end, m_nextFrame);
            QEventLoop wait;
            QTimer::singleShot(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1,
                Qt::PreciseTimer, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }

    // One light frame as the device list's timer sends it.
    void StreamFrame() { m_keyboard->PaintPreview(); }

    // Keys of the last light frame shown lit (any colour; the background is black).
    size_t LitKeys() const
    {
        size_t lit = 0;
        for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
            if (key.logicalKey >= 126)
                continue;
            const std::optional<emu::KeyboardFirmware::Colour> c =
                m_firmware->ShownFrameColour(key.slot);
            if (c && (c->red != 0 || c->green != 0 || c->blue != 0))
                ++lit;
        }
        return lit;
    }

    // Called after each sound packet was taken (measurements).
    void SetPacketObserver(std::function<void()> observer) { m_onPacket = std::move(observer); }
    // Called after each light frame was sent (measurements).
    void SetFrameObserver(std::function<void()> observer) { m_onFrame = std::move(observer); }

    uint64_t Frames() const { return m_firmware->LightFramesReceived(); }
    uint64_t Packets() const { return m_packets; }
    CAudioLightingHandlers& Audio() { return *m_audio; }
    CKestovarKeyboardDevice& Keyboard() { return *m_keyboard; }

private:
    bool StartKeyboard(std::string& error)
    {
        m_emulated = testsupport::MakeBus("keyboard");
        if (!m_emulated) {
            error = "no emulated keyboard";
            return false;
        }
        m_firmware = m_emulated->FindDevice(emu::DeviceModel::Keyboard)->Keyboard();
        m_keyboard = std::make_unique<CKestovarKeyboardDevice>(m_emulated.get(),
                                                               [](std::chrono::milliseconds) {});
        m_keyboard->SetProfileFolders(CProfileFolders(platform::Utf8ToWide(m_home.Path().string()),
                                                      platform::Utf8ToWide(DW_RESOURCES_DIR)));
        m_keyboard->ReloadEffectList();
        m_keyboard->SetCurrentProfileName(L"audio");
        for (const auto& [slot, entry] : testsupport::Discover(*m_emulated)) {
            if (entry.role == role::kCommand && entry.kind == kind::kKeyboard) {
                m_keyboard->CommandTransport().Connect(entry);
                m_keyboard->SetInterfaceEntry(entry);
            }
        }
        if (!m_keyboard->CommandTransport().IsOpened() ||
            m_keyboard->ReadEverything() != result::kSuccess) {
            error = "the emulated keyboard did not answer";
            return false;
        }
        AudioLightRecord audio;
        audio.modeAndBackground = AudioLightRecord::Pack(kStyleColumns, 0, 0, 0);
        audio.foregroundAndFlags = AudioLightRecord::Pack(255, 0, 0, 0);
        m_keyboard->SetAudioLightRecord(audio);
        LightingRecord record = m_keyboard->GetLightingRecord();
        record.SelectItem = 29;
        record.Light = 4;
        if (m_keyboard->ChangeLighting(record) != result::kSuccess) {
            error = "effect 29 could not be chosen";
            return false;
        }
        m_keyboard->ApplyLightingEffect();
        return true;
    }

    platform::test::CPrivateDBus m_dbus;
    CPrivateSoundServer m_sound;
    TempFolder m_home{"audio-chain"};
    std::unique_ptr<emu::VirtualHidBus> m_emulated;
    emu::KeyboardFirmware* m_firmware = nullptr;
    std::unique_ptr<CKestovarKeyboardDevice> m_keyboard;
    std::unique_ptr<platform::CDBusProgramMessageBus> m_bus;
    CUnbuiltFeatureHandlers m_panel;
    std::unique_ptr<COneKeyboardList> m_list;
    std::unique_ptr<CAudioLightingHandlers> m_audio;
    uint64_t m_packets = 0;
    std::function<void()> m_onPacket;
    std::function<void()> m_onFrame;
    static constexpr std::chrono::milliseconds kFramePeriod{10};
    std::chrono::steady_clock::time_point m_nextFrame{};
};

}  // namespace dw::test
