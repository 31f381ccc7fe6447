/*
 * Gives the headset's groups over the inherited device settings cache. Each getter reads its group
 * from DeviceSettings, and each setter writes it back in memory, leaving the save to the caller.
 */
#include "profiles/CHs6533Profiledata.h"

namespace dw {

const HeadsetRecord& CHs6533Profiledata::GetHeadsetRecord()
{
    // The group is read into the kept record without resetting it first, and the record is
    // returned by reference.
    ReadHeadsetRecord(DeviceSettings(), m_record);
    return m_record;
}

void CHs6533Profiledata::SetHeadsetRecord(const HeadsetRecord& record)
{
    m_record = record;
    WriteHeadsetRecord(DeviceSettings(), record);
}

EqGains CHs6533Profiledata::GetPresetGains(int eqType) const
{
    // The gains are value-initialised, so they start at zero before the reader fills them.
    EqGains gains{};
    ReadPresetGains(DeviceSettings(), eqType, gains);
    return gains;
}

void CHs6533Profiledata::SetPresetGains(int preset, const EqGains& gains)
{
    WritePresetGains(DeviceSettings(), preset, gains);
}

std::vector<std::wstring> CHs6533Profiledata::GetCustomEqNames() const
{
    std::vector<std::wstring> names;
    ReadCustomEqNames(DeviceSettings(), names);
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::wstring>& names)
{
    WriteCustomEqNames(DeviceSettings(), names);
}

std::vector<EqGains> CHs6533Profiledata::GetCustomEqGains() const
{
    std::vector<EqGains> curves;
    ReadCustomEqGains(DeviceSettings(), curves);
    return curves;
}

void CHs6533Profiledata::SetCustomEqGains(const std::vector<EqGains>& curves)
{
    WriteCustomEqGains(DeviceSettings(), curves);
}

}  // namespace dw
