#pragma once

// A keyboard of the test's own on a Wayland compositor that offers virtual keyboards: it uploads
// the US layout of Linux key codes, as a physical keyboard's keymap is, and presses keys by their
// Linux key codes. The compositor delivers them to the focused window exactly as it delivers a
// physical keyboard's keys: key codes, then the modifier state they leave.

#include <cstdint>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace dw::app::test {

class WaylandVirtualKeyboard {
public:
    WaylandVirtualKeyboard() = default;
    ~WaylandVirtualKeyboard();
    WaylandVirtualKeyboard(const WaylandVirtualKeyboard&) = delete;
    WaylandVirtualKeyboard& operator=(const WaylandVirtualKeyboard&) = delete;

    // Connects to the compositor listening on `socket` (an absolute path) and makes the keyboard
    // on its seat. An empty answer on success, else what failed.
    std::string Connect(const std::string& socket);

    // Presses (`down`) or releases the key with Linux key code `code` and waits until the
    // compositor has taken it.
    void Key(uint32_t code, bool down);

private:
    static void OnGlobal(void* self, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void OnGlobalRemove(void* self, wl_registry* registry, uint32_t name);
    std::string UploadKeymap();

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwp_virtual_keyboard_manager_v1* m_manager = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
};

}  // namespace dw::app::test
