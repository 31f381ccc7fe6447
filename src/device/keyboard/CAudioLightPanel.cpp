/*
 * Passes the audio lighting record to and from the attached controls. With none attached, showing
 * does nothing and reading returns false.
 */
#include "device/keyboard/CAudioLightPanel.h"

#include "widgets/CAudioLightControls.h"

namespace dw {

void CAudioLightPanel::ShowAudioLightRecord(const AudioLightRecord& record)
{
    if (m_controls != nullptr)
        m_controls->Show(record);
}

bool CAudioLightPanel::ReadAudioLightRecord(AudioLightRecord& record, bool takeColour)
{
    return m_controls != nullptr && m_controls->Read(record, takeColour);
}

}  // namespace dw
