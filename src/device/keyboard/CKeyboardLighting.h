#pragma once

// The keyboard's lighting as its device object runs it: the lighting engine, fed from the
// profile (lighting record, audio lighting record, custom colours, active sequence), and what
// of it reaches the keyboard: the custom-light bitmap of lit keys and, for the host-rendered
// effects, the light frames.
//
// Threads: the operations run on the UI thread, except KeyEvent (the notification readers) and
// StreamFrame (the device list entry's timer, also on the UI thread). The engine guards its own
// state; the profile is touched on the UI thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "keyboard/CKeyboardCommandChannel.h"
#include "keyboard/CLightingEngine.h"
#include "model/AudioLightRecord.h"
#include "model/LightingRecord.h"
#include "profiles/CKeyboardProfiledata.h"

namespace dw {

class CKeyboardLighting {
public:
    using CustomLights = CLightingEngine::CustomLights;

    // `profile` and `channel` must outlive the object. `saveProfile` asks for the profile to be
    // written (the device's coalesced save).
    CKeyboardLighting(CKeyboardProfiledata& profile, CKeyboardCommandChannel& channel,
                      std::function<void()> saveProfile, CLightingEngine::Clock clock = {});

    CLightingEngine& Engine() { return m_engine; }
    const CLightingEngine& Engine() const { return m_engine; }

    // Copies the profile's lighting into the engine: the record, the audio record, the custom
    // group's colours and the active sequence. The engine re-arms when the effect changed or it
    // is the custom-light effect.
    void ApplyProfileLighting(const LightingRecord& record, const AudioLightRecord& audio);

    // A new record from the lighting control or the keyboard: takes effect on the next frame;
    // an effect change re-arms (`rearm` forces it).
    void TakeRecord(const LightingRecord& record, bool rearm = false);

    // Makes `group` the custom group in use (profile and `record`, which travels as settings byte
    // 25): its colours go to the engine and, in the custom-light effect, the bitmap is written.
    // The result of the bitmap write, or 0 when none was due.
    int SetCustomGroup(LightingRecord& record, uint8_t group);
    // Lights every grid key in the record's colour, or darkens them all: the bitmap is written,
    // the colours become the current group's and the profile is saved.
    int SetAllKeys(const LightingRecord& record, bool lit);
    // In the custom-light effect only: lights key `logicalKey` in the record's colour, keeps it
    // in the current group and saves the profile. The bitmap is written on a cable connection;
    // through the receiver it waits for the next change that sends it. -201 for another effect
    // or a key outside the grid, 0 when nothing was written.
    int LightKey(const LightingRecord& record, size_t logicalKey);
    // The same for several keys at once (the rubber band), with one bitmap write; keys outside
    // the grid are left out. kBadArgument when none is left or the effect is not custom light.
    int LightKeys(const LightingRecord& record, std::span<const size_t> logicalKeys);
    // Choosing the custom-light effect: the group's colours are read from the keyboard (0x0A),
    // stored as the group in the profile and given to the engine, and the bitmap is written.
    int ReadCustomGroup(const LightingRecord& record);
    // The bitmap of the current group's lit keys (0x0B).
    int WriteBitmap();

    // A key of the keyboard (its key number, a slot) went down or up; a number no slot has is
    // ignored.
    void KeyEvent(uint8_t keyNumber, bool pressed);

    // One light frame of the per-key state to the keyboard (effects 29 and 30).
    int StreamFrame();
    // Whether `record`'s effect is rendered on the host and streamed as frames.
    static bool StreamsFrames(const LightingRecord& record);

    // The current group's colours from the profile, in the engine's form.
    CustomLights GroupLights(uint8_t group) const;

private:
    void StoreGroup(uint8_t group, const CustomLights& lights);

    CKeyboardProfiledata& m_profile;
    CKeyboardCommandChannel& m_channel;
    std::function<void()> m_saveProfile;
    CLightingEngine m_engine;
};

}  // namespace dw
