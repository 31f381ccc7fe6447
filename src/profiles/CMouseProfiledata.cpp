/*
 * Gives the mouse's groups over the inherited caches. Key lists use kMouseFactoryButtons as their
 * defaults. The DPI stages, pointer settings and correction entries are read from DeviceSettings
 * into kept members, which are returned by reference. Setters change only the cached settings.
 */
#include "profiles/CMouseProfiledata.h"

#include "profiles/KeyListGroup.h"

namespace dw {

std::vector<KeyEntry> CMouseProfiledata::GetKeyList() const
{
    std::vector<KeyEntry> entries;
    ReadKeyList(DeviceSettings(), kMouseFactoryButtons, entries);
    return entries;
}

void CMouseProfiledata::SetKeyList(const std::vector<KeyEntry>& entries)
{
    WriteKeyList(DeviceSettings(), entries);
}

std::vector<KeyEntry> CMouseProfiledata::GetSecondaryKeyList() const
{
    std::vector<KeyEntry> entries;
    ReadKeyList(SecondarySettings(), kMouseFactoryButtons, entries);
    return entries;
}

void CMouseProfiledata::SetSecondaryKeyList(const std::vector<KeyEntry>& entries)
{
    WriteKeyList(SecondarySettings(), entries);
}

const std::vector<DpiStage>& CMouseProfiledata::GetDpiStages()
{
    ReadDpiStages(DeviceSettings(), m_dpiStages, m_currentDpiStage);
    return m_dpiStages;
}

int CMouseProfiledata::GetCurrentDpiStage()
{
    // Both DPI getters re-read the stage list and the current stage together, so each returns what
    // the settings hold now.
    ReadDpiStages(DeviceSettings(), m_dpiStages, m_currentDpiStage);
    return m_currentDpiStage;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStage>& stages)
{
    m_dpiStages = stages;
    WriteDpiStages(DeviceSettings(), stages);
}

void CMouseProfiledata::SetCurrentDpiStage(int stage)
{
    m_currentDpiStage = stage;
    // Only the current stage is written, and the stage list stays as it is.
    WriteCurrentDpiStage(DeviceSettings(), stage);
}

const MousePointerSettings& CMouseProfiledata::GetPointerSettings()
{
    ReadMousePointerSettings(DeviceSettings(), m_pointer);
    return m_pointer;
}

void CMouseProfiledata::SetPointerSettings(const MousePointerSettings& pointer)
{
    m_pointer = pointer;
    WriteMousePointerSettings(DeviceSettings(), pointer);
}

const std::vector<CorrectEntry>& CMouseProfiledata::GetCorrectInfo()
{
    // The list is returned by reference to the member, so it changes on the next call.
    ReadCorrectInfo(DeviceSettings(), m_corrections);
    return m_corrections;
}

}  // namespace dw
