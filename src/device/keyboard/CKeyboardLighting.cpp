/*
 * Keeps the lighting engine's record, custom colours and sequence in step with the keyboard
 * profile, and pushes what the keyboard needs to it. Custom colours move between the profile's
 * per-group CustomKeyColor lists and the engine's CustomLights array through GroupLights and
 * StoreGroup. The edit methods change the engine's copy first, then write the lit-key bitmap from
 * that copy through the command channel, store the group and ask for a profile save. KeyEvent maps
 * a key number to a logical key for the engine, and StreamFrame sends one rendered engine frame
 * for the host-drawn effects.
 */
#include "device/keyboard/CKeyboardLighting.h"

#include "keyboard/EffectList.h"
#include "keyboard/KeyboardLightImages.h"
#include "keyboard/LightingGeometry.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

// Written as the alpha of every stored key colour, because the engine's form carries no alpha for
// StoreGroup to copy.
constexpr uint8_t kOpaque = 255;

// The profile keeps one group per custom group number; documents may name any byte.
bool GroupInRange(uint8_t group)
{
    // Guards every profile group read and write, so a group byte at or past kMaxCustomLightGroups
    // reaches neither GetCustomLightGroup nor SetCustomLightGroup.
    return group < kMaxCustomLightGroups;
}

}  // namespace

CKeyboardLighting::CKeyboardLighting(CKeyboardProfiledata& profile,
                                     CKeyboardCommandChannel& channel,
                                     std::function<void()> saveProfile,
                                     CLightingEngine::Clock clock)
    : m_profile(profile),
      m_channel(channel),
      m_saveProfile(std::move(saveProfile)),
      m_engine(std::move(clock))
{}

bool CKeyboardLighting::StreamsFrames(const LightingRecord& record)
{
    // Only these two effects are rendered on the host; every other effect runs on the keyboard
    // itself.
    return record.SelectItem == effect::kAudioReactive ||
           record.SelectItem == effect::kExternalColour;
}

CKeyboardLighting::CustomLights CKeyboardLighting::GroupLights(uint8_t group) const
{
    // Value-initialised, so an out-of-range group, or keys past the end of the stored list, come
    // back with a zero colour and unlit.
    CustomLights lights{};
    if (!GroupInRange(group))
        return lights;
    const std::vector<CustomKeyColor> colours = m_profile.GetCustomLightGroup(group);
    // Stops at the shorter of the two lists: a short stored list leaves the trailing keys dark,
    // and stored entries past the array are ignored.
    for (size_t key = 0; key < lights.size() && key < colours.size(); ++key) {
        const CustomKeyColor& c = colours[key];
        lights[key] = {{c.Red, c.Green, c.Blue}, c.IsBright};
    }
    return lights;
}

void CKeyboardLighting::StoreGroup(uint8_t group, const CustomLights& lights)
{
    if (!GroupInRange(group))
        return;
    // Starts from the stored list so any CustomKeyColor fields other than the five set below keep
    // their values; the resize then makes the list exactly the engine's length, growing it or
    // cutting it.
    std::vector<CustomKeyColor> colours = m_profile.GetCustomLightGroup(group);
    colours.resize(lights.size());
    for (size_t key = 0; key < lights.size(); ++key) {
        CustomKeyColor& c = colours[key];
        c.Red = lights[key].colour.red;
        c.Green = lights[key].colour.green;
        c.Blue = lights[key].colour.blue;
        c.Alpha = kOpaque;
        c.IsBright = lights[key].lit;
    }
    m_profile.SetCustomLightGroup(group, colours);
}

void CKeyboardLighting::ApplyProfileLighting(const LightingRecord& record,
                                             const AudioLightRecord& audio)
{
    m_engine.SetAudioRecord(audio);
    m_engine.SetCustomColours(GroupLights(record.CustomGroup));
    m_engine.SetSequence(m_profile.GetLightList());
    // The record goes in last, after the audio record, colours and sequence it draws on. A re-arm
    // is requested whenever the effect is custom light.
    m_engine.SetRecord(record, record.SelectItem == effect::kCustomLight);
}

void CKeyboardLighting::TakeRecord(const LightingRecord& record, bool rearm)
{
    // Colours are reloaded only when the group differs from the engine's current one, so keeping
    // the same group keeps the engine's colours as they stand.
    if (record.CustomGroup != m_engine.Record().CustomGroup)
        m_engine.SetCustomColours(GroupLights(record.CustomGroup));
    m_engine.SetRecord(record, rearm);
}

int CKeyboardLighting::SetCustomGroup(LightingRecord& record, uint8_t group)
{
    if (!GroupInRange(group))
        return result::kBadArgument;
    // The profile's group index and the record change together before the engine is updated. For
    // any effect other than custom light the bitmap is not written, and the result is kNothing.
    m_profile.SetCustomLightGroupIndex(group);
    record.CustomGroup = group;
    m_engine.SetCustomColours(GroupLights(group));
    m_engine.SetRecord(record);
    if (record.SelectItem != effect::kCustomLight)
        return result::kNothing;
    return WriteBitmap();
}

int CKeyboardLighting::SetAllKeys(const LightingRecord& record, bool lit)
{
    // Starts from the engine's colours, so any entries at or past kGridKeyCount keep their values.
    CustomLights lights = m_engine.CustomColours();
    // Darkening uses a value-initialised colour as well as clearing the lit flag.
    const lighting::Rgb colour =
        lit ? lighting::Rgb{record.Red, record.Green, record.Blue} : lighting::Rgb{};
    for (size_t key = 0; key < lighting::kGridKeyCount; ++key)
        lights[key] = {colour, lit};
    m_engine.SetCustomColours(lights);
    // The bitmap is written before the group is stored and saved. Storing and saving happen
    // whatever the write returns, and the write's code is what the caller gets.
    const int code = WriteBitmap();
    StoreGroup(record.CustomGroup, lights);
    if (m_saveProfile)
        m_saveProfile();
    return code;
}

int CKeyboardLighting::LightKey(const LightingRecord& record, size_t logicalKey)
{
    return LightKeys(record, std::span<const size_t>(&logicalKey, 1));
}

int CKeyboardLighting::LightKeys(const LightingRecord& record, std::span<const size_t> logicalKeys)
{
    if (record.SelectItem != effect::kCustomLight)
        return result::kBadArgument;
    CustomLights lights = m_engine.CustomColours();
    size_t lit = 0;
    // Out-of-grid keys are skipped and only accepted keys are counted. For keys {3, 9999}, key 3
    // is lit and lit is 1; {9999} alone returns kBadArgument before the engine or the profile is
    // touched.
    for (size_t key : logicalKeys) {
        if (key >= lighting::kGridKeyCount)
            continue;
        lights[key] = {{record.Red, record.Green, record.Blue}, true};
        ++lit;
    }
    if (lit == 0)
        return result::kBadArgument;
    m_engine.SetCustomColours(lights);
    StoreGroup(record.CustomGroup, lights);
    if (m_saveProfile)
        m_saveProfile();
    // Through the receiver the lit key waits for the next change that sends the bitmap.
    if (m_channel.Transport().InReceiverMode())
        return result::kNothing;
    return WriteBitmap();
}

int CKeyboardLighting::ReadCustomGroup(const LightingRecord& record)
{
    std::vector<KeyColour> colours;
    // On a failed read the method returns the channel's code and leaves the engine, the profile
    // and the keyboard unchanged.
    const int code = m_channel.ReadCustomColours(record.CustomGroup, colours);
    if (code != result::kSuccess)
        return code;
    CustomLights lights = GroupLights(record.CustomGroup);
    // The keyboard's colours are laid over the stored group. Only the colour changes, so each
    // key's lit flag comes from the profile, and a logical key past the array is dropped.
    for (const KeyColour& key : colours) {
        if (key.logicalKey < lights.size())
            lights[key.logicalKey].colour = key.colour;
    }
    // Stored and saved before the engine is updated and the bitmap is sent, so the profile holds
    // the colours even when the bitmap write fails.
    StoreGroup(record.CustomGroup, lights);
    if (m_saveProfile)
        m_saveProfile();
    m_engine.SetCustomColours(lights);
    return WriteBitmap();
}

int CKeyboardLighting::WriteBitmap()
{
    const CustomLights lights = m_engine.CustomColours();
    // One byte per key in logical-key order, 1 for lit and 0 for dark. BuildCustomLightBitmap
    // places these bytes using the channel's light positions.
    std::vector<uint8_t> lit(lights.size(), 0);
    for (size_t key = 0; key < lights.size(); ++key)
        lit[key] = lights[key].lit ? 1 : 0;
    return m_channel.WriteCustomLightBitmap(
        BuildCustomLightBitmap(lit, m_channel.LightPositions()));
}

void CKeyboardLighting::KeyEvent(uint8_t keyNumber, bool pressed)
{
    // A key number that no slot has gives nullopt, and the event is dropped.
    const std::optional<size_t> key = m_channel.LogicalKeyOfKeyNumber(keyNumber);
    if (key)
        m_engine.KeyEvent(*key, pressed);
}

int CKeyboardLighting::StreamFrame()
{
    const CLightingEngine::Frame frame = m_engine.ReadFrame();
    const std::vector<uint8_t> bytes = m_channel.BuildFrame(frame.keys);
    // An empty frame is not sent; the result is kNothing without a call to StreamLightFrame.
    if (bytes.empty())
        return result::kNothing;
    return m_channel.StreamLightFrame(bytes);
}

}  // namespace dw
