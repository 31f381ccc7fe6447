/*
 * Parks a list entry's timer while the window callback reports the window hidden; with no
 * callback, every tick keeps painting. The parked set holds each entry only once, and TakeParked
 * empties it.
 */
#include "shell/devices/CPreviewPaintGate.h"

namespace dw {

CPreviewPaintGate::CPreviewPaintGate(WindowShown windowShown)
    : m_windowShown(std::move(windowShown))
{}

bool CPreviewPaintGate::KeepPainting(CDeviceOptionUI& entry)
{
    if (!m_windowShown || m_windowShown())
        return true;
    m_parked.insert(&entry);
    return false;
}

std::vector<CDeviceOptionUI*> CPreviewPaintGate::TakeParked()
{
    std::vector<CDeviceOptionUI*> parked(m_parked.begin(), m_parked.end());
    m_parked.clear();
    return parked;
}

}  // namespace dw
