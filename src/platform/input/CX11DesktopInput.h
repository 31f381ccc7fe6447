#pragma once

// The desktop's keys and mouse buttons on an X server, through the X Input extension's raw
// events (version 2.1 or later, which reports them whatever window has the focus or a grab).
//
// Start opens a connection of its own to the display, grabs every master keyboard on the root
// window asking for its raw key events (so no other program receives keys; the server still
// toggles Caps, Num and Scroll Lock), asks for the raw button events of the root window, and
// starts a reader thread. The reader
// blocks in poll() on the connection and on a wake pipe; each raw event becomes one
// DesktopInputEvent for the sink (buttons carry the pointer's position, asked of the server as
// the event is read). The pointer is not grabbed: the mouse keeps working everywhere.
//
// Stop writes to the wake pipe, joins the reader, then lets the keyboard go, drops the event
// selection and closes the connection. A connection the server broke ends the reader by itself;
// Stop then only joins it (Xlib cannot close a broken connection). The destructor stops.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/input/IDesktopInputSource.h"

namespace dw::platform {

class CX11DesktopInput : public IDesktopInputSource {
public:
    // `display`: the X display name; empty for the one in $DISPLAY.
    explicit CX11DesktopInput(std::string display = {});
    ~CX11DesktopInput() override;
    CX11DesktopInput(const CX11DesktopInput&) = delete;
    CX11DesktopInput& operator=(const CX11DesktopInput&) = delete;

    DesktopInputStart Start(Sink sink) override;
    void Stop() override;
    bool IsStarted() const override { return m_session != nullptr; }

private:
    struct Session;
    void Read(Session& session);

    std::string m_display;
    std::unique_ptr<Session> m_session;
    std::thread m_reader;
};

}  // namespace dw::platform
