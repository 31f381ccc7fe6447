#pragma once

// Where the lighting side's entry points meet the mouse page: the DPI stage colours
// ("DPI_color_option_N") open the mouse page's colour picker; every other entry point goes on to
// `next` unchanged. The lighting handlers take it as the handler of what is not theirs.

#include "shell/ILightingHandlers.h"

namespace dw {

class CMouseSettingsHandlers;

class CMouseLightingRoute : public ILightingHandlers {
public:
    CMouseLightingRoute(CMouseSettingsHandlers& mouse, ILightingHandlers& next)
        : m_mouse(mouse),
          m_next(next)
    {}

    void OpenDpiColourPalette(size_t index) override;

    void OnLightingColourChanged(ui::TNotifyUI& msg) override
    {
        m_next.OnLightingColourChanged(msg);
    }
    void OnColourOption(ui::TNotifyUI& msg, size_t index) override
    {
        m_next.OnColourOption(msg, index);
    }
    void OnLightingModeSelected(ui::TNotifyUI& msg) override { m_next.OnLightingModeSelected(msg); }
    void OnCustomLightingAll(bool lit) override { m_next.OnCustomLightingAll(lit); }
    void SelectEffect(CKestovarUSBDevice& device, int effect) override
    {
        m_next.SelectEffect(device, effect);
    }
    void OpenLightingColourPicker() override { m_next.OpenLightingColourPicker(); }
    void OnAudioColourChanged(ui::TNotifyUI& msg) override { m_next.OnAudioColourChanged(msg); }
    void OnAudioColourOption(ui::TNotifyUI& msg, size_t index) override
    {
        m_next.OnAudioColourOption(msg, index);
    }
    void OnAudioLightingModeSelected(ui::TNotifyUI& msg) override
    {
        m_next.OnAudioLightingModeSelected(msg);
    }
    void OnAudioBackgroundColour(ui::TNotifyUI& msg) override
    {
        m_next.OnAudioBackgroundColour(msg);
    }
    void OpenAudioStyleWindow() override { m_next.OpenAudioStyleWindow(); }
    void SetUpAudioDocuments() override { m_next.SetUpAudioDocuments(); }
    void OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes) override
    {
        m_next.OnAudioData(kind, bytes);
    }
    void OnAudioCaptureMessage(ui::WPARAM wParam, ui::LPARAM lParam) override
    {
        m_next.OnAudioCaptureMessage(wParam, lParam);
    }
    void StopAudioCapture() override { m_next.StopAudioCapture(); }

private:
    CMouseSettingsHandlers& m_mouse;
    ILightingHandlers& m_next;
};

}  // namespace dw
