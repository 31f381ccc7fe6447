/*
 * Adapts IWindowHost to a CQtHostWidget that it creates and registers with the backend under the
 * window's HWND. Every method checks that the widget still exists, so calls after Destroy, or
 * after Qt has deleted the widget, do nothing or return defaults. Destroy unregisters, detaches
 * and hides the widget, then hands it to the backend to delete later, since it may still be inside
 * its own event handler.
 */
#pragma once

// IWindowHost over a CQtHostWidget: a real top-level window, frameless where the skin draws its
// own caption.

#include <QPointer>

#include "ui/backend/qt/CQtHostWidget.h"
#include "ui/core/IUIBackend.h"

namespace dw::ui::qt {

// Only a reference is held, so a forward declaration is enough here.
class CQtBackend;

class CQtWindowHost : public IWindowHost {
public:
    CQtWindowHost(CQtBackend& backend, CWindowWnd& window, const WindowCreateParams& params,
                  PaintCallback paint);
    ~CQtWindowHost() override;

    void SetCaption(const std::wstring& caption) override;
    void SetRect(const UIRect& screenRect) override;
    UIRect GetRect() const override;
    void Show(ShowCommand command) override;
    bool IsVisible() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    void SetTopMost(bool topMost) override;
    void Activate() override;
    void SetIcon(const std::wstring& imagePath) override;
    void SetMinSize(UISize size) override;
    void SetRoundCorner(int radius) override;
    void SetTranslucent(bool translucent) override;
    void Invalidate(const UIRect& rc) override;
    void SetCursor(CursorShape shape) override;
    void SetCapture(bool capture) override;
    void BeginSystemMove() override;
    void SetImeCursorRect(const UIRect& rc) override;
    double GetDevicePixelRatio() const override;
    void Destroy() override;

    // Returns null after Destroy or once Qt has deleted the widget.
    CQtHostWidget* GetWidget() const { return m_widget; }

private:
    CQtBackend& m_backend;
    // Kept apart from the widget so Destroy can unregister the host under the same key it was
    // registered with.
    HWND m_hwnd;
    // QPointer turns null by itself when the widget is deleted, which is what the null checks in
    // every method rely on.
    QPointer<CQtHostWidget> m_widget;
};

}  // namespace dw::ui::qt
