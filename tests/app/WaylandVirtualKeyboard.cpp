/*
 * Drives a Wayland virtual keyboard for tests. Connect binds the compositor's first seat and its
 * virtual keyboard manager from the registry, creates a keyboard on that seat, and hands it a US
 * keymap compiled with xkbcommon through a memory file. Key then sends each press or release,
 * replays it into the xkb state kept beside the keymap, and sends the modifier state that results.
 * Key needs an earlier Connect that returned an empty string, because it uses the keyboard and
 * state made there.
 */
#include "WaylandVirtualKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "virtual-keyboard-unstable-v1-client.h"

namespace dw::app::test {

namespace {

// xkb numbers keys as the kernel does plus 8.
constexpr uint32_t kXkbOffset = 8;

// Event times only need to move forward during a test, so the millisecond count from the steady
// clock's epoch is cut to the 32 bits that the protocol's time field holds.
uint32_t NowMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

WaylandVirtualKeyboard::~WaylandVirtualKeyboard()
{
    if (m_keyboard != nullptr)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_manager != nullptr)
        zwp_virtual_keyboard_manager_v1_destroy(m_manager);
    if (m_seat != nullptr)
        wl_seat_destroy(m_seat);
    if (m_registry != nullptr)
        wl_registry_destroy(m_registry);
    // The roundtrip before disconnecting makes the destroy requests above reach the compositor
    // before the connection closes.
    if (m_display != nullptr) {
        wl_display_roundtrip(m_display);
        wl_display_disconnect(m_display);
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

void WaylandVirtualKeyboard::OnGlobal(void* self, wl_registry* registry, uint32_t name,
                                      const char* interface, uint32_t /*version*/)
{
    auto* keyboard = static_cast<WaylandVirtualKeyboard*>(self);
    // Only the first seat is bound and later ones are ignored, while a second manager global would
    // replace the first.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && keyboard->m_seat == nullptr) {
        keyboard->m_seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        keyboard->m_manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void WaylandVirtualKeyboard::OnGlobalRemove(void* /*self*/, wl_registry* /*registry*/,
                                            uint32_t /*name*/)
{}

std::string WaylandVirtualKeyboard::Connect(const std::string& socket)
{
    m_display = wl_display_connect(socket.c_str());
    if (m_display == nullptr)
        return "no Wayland compositor answers on " + socket;
    static const wl_registry_listener kListener{&OnGlobal, &OnGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kListener, this);
    // This one roundtrip delivers the registry's globals to OnGlobal, so the seat and manager are
    // known by the time of the checks below.
    wl_display_roundtrip(m_display);
    if (m_seat == nullptr)
        return "the compositor has no seat";
    if (m_manager == nullptr)
        return "the compositor offers no virtual keyboards";
    m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_manager, m_seat);
    std::string error = UploadKeymap();
    // A second roundtrip makes the compositor process the keymap; a negative result means the
    // connection has failed.
    if (error.empty() && wl_display_roundtrip(m_display) < 0)
        error = "the compositor refused the virtual keyboard";
    return error;
}

std::string WaylandVirtualKeyboard::UploadKeymap()
{
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The evdev rules number keys as Linux key code plus 8, which is what kXkbOffset in Key relies
    // on.
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    m_keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (m_keymap == nullptr)
        return "the US keymap does not compile (package xkb-data missing?)";
    m_state = xkb_state_new(m_keymap);
    const std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    // The compositor maps the keymap from a file: its text with the closing zero.
    const size_t size = std::strlen(text.get()) + 1;
    const int fd = ::memfd_create("dw-test-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return "no memory file for the keymap";
    // A short write leaves the keymap unsent, and the descriptor is closed either way.
    const bool written = ::write(fd, text.get(), size) == static_cast<ssize_t>(size);
    if (written)
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<uint32_t>(size));
    ::close(fd);
    return written ? std::string() : "the keymap could not be written";
}

void WaylandVirtualKeyboard::Key(uint32_t code, bool down)
{
    zwp_virtual_keyboard_v1_key(m_keyboard, NowMilliseconds(), code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The xkb state follows the same key shifted by 8 (Linux code 30 becomes xkb keycode 38), so
    // the modifiers serialised below reflect every key still held.
    xkb_state_update_key(m_state, code + kXkbOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        m_keyboard, xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE));
    // Waiting here means a test's next step sees the key already taken by the compositor.
    wl_display_roundtrip(m_display);
}

}  // namespace dw::app::test
