/*
 * Lists each property name with the device list it belongs to, the part of the headset it reaches
 * and the quantity it reads or writes. FindProperty matches name and list together, so one name
 * can appear once per list, as GetSupportFeature does. The table and the lookup are constexpr, so
 * a lookup can run at compile time.
 */
#pragma once

// Every property the headset object uses, by name: the device list it belongs to and what it
// controls. The audio layer dispatches on this table; names not in it are unknown.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/audio/AudioDeviceRecord.h"

namespace dw::audio {

// A row's group, together with its quantity, says what the property controls.
enum class PropertyGroup : uint8_t {
    Microphone,  // the capture control of the headset's microphone
    Monitoring,  // the microphone's playback (sidetone) control
    Equaliser,   // the ten-band equaliser on the playback path
    Feature,     // "GetSupportFeature"
    Engine,      // the chip's own sound engine: voice, echo, noise cancelling, room, surround
};

// Band rows carry their slider number in band. Value is the quantity of the feature query and of
// every Engine row.
enum class Quantity : uint8_t { VolumeDb, Scalar, Mute, MaxDb, MinDb, StepDb, Enable, Band, Value };

// No two rows share both name and list, so a lookup finds at most one row.
struct PropertyRow {
    std::wstring_view name;
    // The same name on the other list is a separate row.
    int list;  // kPlaybackList or kRecordingList
    PropertyGroup group;
    Quantity quantity;
    // Stays 0 on every row that is not a Band row. EQ_Slider3 has band 3, and the bands run up to
    // kEqualiserBands.
    int band = 0;  // equaliser band 1..10
};

// clang-format off
inline constexpr auto kAudioProperties = std::to_array<PropertyRow>({
    {L"VolumeControl",          kRecordingList, PropertyGroup::Microphone, Quantity::VolumeDb},
    {L"VolumeScalarControl",    kRecordingList, PropertyGroup::Microphone, Quantity::Scalar},
    {L"MuteControl",            kRecordingList, PropertyGroup::Microphone, Quantity::Mute},
    {L"GetMaxVol",              kRecordingList, PropertyGroup::Microphone, Quantity::MaxDb},
    {L"GetMinVol",              kRecordingList, PropertyGroup::Microphone, Quantity::MinDb},
    {L"GetVolStep",             kRecordingList, PropertyGroup::Microphone, Quantity::StepDb},
    {L"AAVolumeControl",        kRecordingList, PropertyGroup::Monitoring, Quantity::VolumeDb},
    {L"AAVolumeScalarControl",  kRecordingList, PropertyGroup::Monitoring, Quantity::Scalar},
    {L"AAMuteControl",          kRecordingList, PropertyGroup::Monitoring, Quantity::Mute},
    {L"GetAAMaxVol",            kRecordingList, PropertyGroup::Monitoring, Quantity::MaxDb},
    {L"GetAAMinVol",            kRecordingList, PropertyGroup::Monitoring, Quantity::MinDb},
    {L"GetAAVolStep",           kRecordingList, PropertyGroup::Monitoring, Quantity::StepDb},
    {L"Enable_EQ_GFX",          kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Enable},
    {L"EQ_Slider1",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 1},
    {L"EQ_Slider2",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 2},
    {L"EQ_Slider3",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 3},
    {L"EQ_Slider4",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 4},
    {L"EQ_Slider5",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 5},
    {L"EQ_Slider6",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 6},
    {L"EQ_Slider7",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 7},
    {L"EQ_Slider8",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 8},
    {L"EQ_Slider9",             kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 9},
    {L"EQ_Slider10",            kPlaybackList,  PropertyGroup::Equaliser,  Quantity::Band, 10},
    {L"GetSupportFeature",      kPlaybackList,  PropertyGroup::Feature,    Quantity::Value},
    {L"GetSupportFeature",      kRecordingList, PropertyGroup::Feature,    Quantity::Value},
    {L"VirtualSurroundEffectControl", kPlaybackList, PropertyGroup::Engine, Quantity::Value},
    {L"Enable_RFX_GFX",         kPlaybackList,  PropertyGroup::Engine,     Quantity::Value},
    {L"RFX_ENVIRONMENT",        kPlaybackList,  PropertyGroup::Engine,     Quantity::Value},
    {L"RFX_ROOMSIZE",           kPlaybackList,  PropertyGroup::Engine,     Quantity::Value},
    {L"Enable_MAGICVOICE",      kRecordingList, PropertyGroup::Engine,     Quantity::Value},
    {L"MagicVoice_Selection",   kRecordingList, PropertyGroup::Engine,     Quantity::Value},
    {L"Enable_MICECHO",         kRecordingList, PropertyGroup::Engine,     Quantity::Value},
    {L"Enable_ENC_LFX",         kRecordingList, PropertyGroup::Engine,     Quantity::Value},
    {L"ENC_SELFCALIB",          kRecordingList, PropertyGroup::Engine,     Quantity::Value},
});
// clang-format on

inline constexpr int kEqualiserBands = 10;

// The row of `name` on the device list `list`.
constexpr std::optional<PropertyRow> FindProperty(std::wstring_view name, int list)
{
    // A linear scan that compares names exactly, case included: "getmaxvol" finds nothing, unlike
    // the case-insensitive comparisons in TextCase.
    for (const PropertyRow& row : kAudioProperties) {
        if (row.name == name && row.list == list)
            return row;
    }
    // Nothing for an unknown name, or for a known name asked on the other list: "EQ_Slider1" on
    // kRecordingList gives nothing.
    return std::nullopt;
}

}  // namespace dw::audio
