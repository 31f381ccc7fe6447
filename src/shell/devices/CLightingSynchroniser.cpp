/*
 * Copies the clicked device's lighting record to every open device of the four families, each in
 * its own family's mode of one synchronised type, and runs a worker that repaints every
 * synchronised device's lights from one stepped colour. Synchronise stores the shared state under
 * m_lock, then writes to the eventfd. Run reads that state through State, sleeps on the stop event
 * and the eventfd between steps, and drains the eventfd after each wake.
 */
#include "shell/devices/CLightingSynchroniser.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <optional>

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "shell/CStopEvent.h"
#include "shell/CWorkerWait.h"
#include "shell/devices/DeviceListConstants.h"

namespace dw {

namespace {

// The order the click takes the families in.
constexpr std::array kFamilyOrder{family::kKeyboard, family::kMouse, family::kMousepad,
                                  family::kHeadset};

}  // namespace

// A non-blocking eventfd that starts at zero; if it cannot be created, m_wakeFd stays negative and
// Wake does nothing.
CLightingSynchroniser::CLightingSynchroniser(DevicesOfFamily devices)
    : m_devices(std::move(devices)),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

CLightingSynchroniser::~CLightingSynchroniser()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CLightingSynchroniser::Wake()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    // Adds one to the eventfd counter. Several wakes before the worker reads add up and are
    // cleared by its single read, so no wake is lost.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

SyncLightingState CLightingSynchroniser::State() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

bool CLightingSynchroniser::Synchronise(CKestovarUSBDevice* selected, int screenWidth,
                                        int screenHeight)
{
    if (selected == nullptr)
        return false;
    const LightingRecord record = selected->GetLightingRecord();
    // The type comes from the family of the selected device's kind and its current effect. An
    // effect with no synchronised type leaves the state and every device unchanged.
    const std::optional<int> type = SyncTypeOfEffect(
        FamilyOfKind(static_cast<uint16_t>(selected->GetKind())), record.SelectItem);
    if (!type)
        return false;
    {
        // The state is stored before the devices are changed, so the worker's next step already
        // uses the new type and speed.
        std::lock_guard lock(m_lock);
        m_state =
            SyncLightingState{*type,      record.Speed, record.Light, record.Fx, record.MultiColor,
                              record.Red, record.Green, record.Blue};
    }
    for (int familyRow : kFamilyOrder) {
        // A family with no mode for this type is skipped whole; the selected device is rewritten
        // too when the provider lists it.
        const std::optional<uint8_t> mode = SyncModeOf(*type, familyRow);
        for (CKestovarUSBDevice* device : m_devices(familyRow)) {
            if (!mode || !device->CommandTransport().IsOpened())
                continue;
            device->SetSynchronisedLighting(1);
            LightingRecord synced = record;
            synced.SelectItem = *mode;
            // FIXME: the record is also shown in the device's lighting control once that exists.
            device->SetLightingRecord(synced);
            device->SaveProfile();
            device->ApplyLightingEffect();
            device->ApplySettings(0, 0, 1, screenWidth, screenHeight);
        }
    }
    Wake();
    return true;
}

std::vector<CKestovarUSBDevice*> CLightingSynchroniser::SynchronisedDevices() const
{
    std::vector<CKestovarUSBDevice*> result;
    for (int familyRow : kFamilyOrder)
        for (CKestovarUSBDevice* device : m_devices(familyRow))
            if (device->GetSynchronisedLighting() != 0 && device->CommandTransport().IsOpened())
                result.push_back(device);
    return result;
}

void CLightingSynchroniser::Run(CStopEvent& stop, const TickSource& tick)
{
    CSyncLightingStepper stepper;
    CWorkerWait wait(stop, m_wakeFd);
    uint64_t lastStep = tick();
    for (;;) {
        std::optional<std::chrono::milliseconds> timeout;
        const std::vector<CKestovarUSBDevice*> devices = SynchronisedDevices();
        if (!devices.empty()) {
            const SyncLightingState state = State();
            // Example: a threshold of 5 gives 5 × 2 = 10 ms. With lastStep 1000 and now 1004 the
            // worker waits 6 ms, and at now 1010 it makes a step.
            const uint64_t period =
                static_cast<uint64_t>(SyncStepThreshold(state.speed)) * devlist::kSyncTickMs;
            const uint64_t now = tick();
            if (now >= lastStep + period) {
                // lastStep takes now, not lastStep + period, so a late step moves the schedule on
                // rather than catching up. The continue recomputes the next due time without
                // waiting.
                lastStep = now;
                const LightState colour = stepper.Step(state, now);
                const uint32_t packed =
                    PackLightColour(colour.red, colour.green, colour.blue, colour.brightness);
                for (CKestovarUSBDevice* device : devices) {
                    const int count = static_cast<int>(device->GetLightCount());
                    for (int i = 0; i < count; ++i)
                        device->SetLightState(i, packed, device->GetLightState(i).flag);
                }
                ++m_steps;
                continue;
            }
            timeout = std::chrono::milliseconds(lastStep + period - now);
        } else if (!wait.Watches()) {
            // Without a wake descriptor a click is seen at the next look.
            timeout = devlist::kSyncIdleWait;
        }
        const CWorkerWait::Reason reason = wait.Wait(timeout);
        m_wakeups.store(wait.WakeupCount());
        if (reason == CWorkerWait::Reason::Stopped)
            break;
        if (reason == CWorkerWait::Reason::Woken) {
            uint64_t pending = 0;
            // Draining the counter stops the next wait from returning at once.
            [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &pending, sizeof pending);
        }
    }
    DebugOutput(L"同步灯光线程设定退出");
}

}  // namespace dw
