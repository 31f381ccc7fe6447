/*
 * Gives the keyboard's groups over the inherited caches. The system stages, audio lighting record,
 * custom-light groups and layer-1 key list come from DeviceSettings, and the layer-2 list from its
 * "KeyLayer2" object. The secondary key list comes from SecondarySettings. Key lists and
 * custom-light groups are sized by m_keyDefaults, which must outlive the object. Setters change
 * the caches only, and saving is up to the caller.
 */
#include "profiles/CKeyboardProfiledata.h"

#include "profiles/KeyListGroup.h"

namespace dw {
namespace {

// The object of the device settings that holds the layer-2 key list.
constexpr const char* kLayer2Key = "KeyLayer2";

}  // namespace

KeyboardSystemStages CKeyboardProfiledata::GetSystemStages()
{
    // The stages are read into a fresh record so a stage missing from this profile cannot keep an
    // earlier value, and m_systemStages is then replaced whole.
    KeyboardSystemStages stages;
    ReadKeyboardSystemStages(DeviceSettings(), stages);
    m_systemStages = stages;
    return stages;
}

void CKeyboardProfiledata::SetSystemStages(const KeyboardSystemStages& stages)
{
    m_systemStages = stages;
    WriteKeyboardSystemStages(DeviceSettings(), stages);
}

std::vector<KeyEntry> CKeyboardProfiledata::GetKeyList() const
{
    std::vector<KeyEntry> entries;
    ReadKeyList(DeviceSettings(), m_keyDefaults, entries);
    return entries;
}

void CKeyboardProfiledata::SetKeyList(const std::vector<KeyEntry>& entries)
{
    WriteKeyList(DeviceSettings(), entries);
}

std::vector<KeyEntry> CKeyboardProfiledata::GetLayer2KeyList() const
{
    std::vector<KeyEntry> entries;
    ReadKeyList(json::Member(DeviceSettings(), kLayer2Key), m_keyDefaults, entries);
    return entries;
}

void CKeyboardProfiledata::SetLayer2KeyList(const std::vector<KeyEntry>& entries)
{
    // Writing goes through ObjectMember, while the getter reads through Member on const settings,
    // which cannot change them when "KeyLayer2" is absent.
    WriteKeyList(json::ObjectMember(DeviceSettings(), kLayer2Key), entries);
}

std::vector<KeyEntry> CKeyboardProfiledata::GetSecondaryKeyList() const
{
    std::vector<KeyEntry> entries;
    ReadKeyList(SecondarySettings(), m_keyDefaults, entries);
    return entries;
}

void CKeyboardProfiledata::SetSecondaryKeyList(const std::vector<KeyEntry>& entries)
{
    WriteKeyList(SecondarySettings(), entries);
}

const AudioLightInfo& CKeyboardProfiledata::GetAudioLightRecord()
{
    m_audioLightRecord = AudioLightInfo{};
    ReadAudioLightRecord(DeviceSettings(), m_audioLightRecord);
    return m_audioLightRecord;
}

void CKeyboardProfiledata::SetAudioLightRecord(const AudioLightInfo& record)
{
    m_audioLightRecord = record;
    WriteAudioLightRecord(DeviceSettings(), record);
}

int CKeyboardProfiledata::GetCustomLightGroupIndex() const
{
    int group = 0;
    ReadCustomLightGroupIndex(DeviceSettings(), group);
    return group;
}

void CKeyboardProfiledata::SetCustomLightGroupIndex(int group)
{
    WriteCustomLightGroupIndex(DeviceSettings(), group);
}

std::vector<CustomKeyColor> CKeyboardProfiledata::GetCustomLightGroup(int group) const
{
    std::vector<CustomKeyColor> colors;
    // The key count comes from m_keyDefaults, so a group holds one colour per logical key.
    ReadCustomLightGroup(DeviceSettings(), group, m_keyDefaults.size(), colors);
    return colors;
}

bool CKeyboardProfiledata::SetCustomLightGroup(int group, const std::vector<CustomKeyColor>& colors)
{
    return WriteCustomLightGroup(DeviceSettings(), group, colors);
}

}  // namespace dw
