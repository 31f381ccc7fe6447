// What the key panel's buttons show of the key list: names, tool tips, the changed state and the
// marks of a key being edited.

#include <gtest/gtest.h>

#include "device/keyboard/KeyButtonStates.h"
#include "keyboard/LogicalKeys.h"

namespace dw {
namespace {

// The logical index of Caps Lock; each case builds its entry from it, and two cases pass it as the
// edited key, so the edited mark is set only there.
constexpr size_t kCapsLock = 63;

// Supplies the tip prefix and the names of the two keys in use; any other key gets an empty text.
std::wstring Texts(std::wstring_view key)
{
    if (key == kKeySetTipKey)
        return L"Function: ";
    if (key == L"keyboard_key_Caplk")
        return L"Caps Lock";
    if (key == L"keyboard_key_LCtrl")
        return L"Left Ctrl";
    return {};
}

TEST(KeyButtonStates, NamesTipsChangedStateAndMarks)
{
    const Assignment caps = DefaultAssignmentOf(kCapsLock);
    const Assignment ctrl{0x20, 0x01, 0x00};
    const KeyEntry atDefault = MakeKeyEntry(kCapsLock, caps, caps);
    // Current code first, then the default; the tip is expected to name the current code, Left
    // Ctrl here.
    const KeyEntry remapped = MakeKeyEntry(kCapsLock, ctrl, caps);
    struct Case {
        const char* what;
        KeyEntry entry;
        int selected;
        KeyButtonState state;
    };
    // Each expected state holds the name, the tip, then the changed flag, the edited mark and the
    // unset mark; a selection of -1 means no key is being edited.
    const Case cases[] = {
        {"no key edited: no marks",
         remapped,
         -1,
         {L"Caps Lock", L"Function: Left Ctrl", true, false, false}},
        {"the edited key",
         remapped,
         kCapsLock,
         {L"Caps Lock", L"Function: Left Ctrl", true, true, false}},
        {"another key edited: remapped keys carry no mark",
         remapped,
         0,
         {L"Caps Lock", L"Function: Left Ctrl", true, false, false}},
        {"a key back at its default shows the unset mark",
         atDefault,
         0,
         {L"Caps Lock", L"Function: Caps Lock", false, false, true}},
        {"the edited key at its default shows both marks",
         atDefault,
         kCapsLock,
         {L"Caps Lock", L"Function: Caps Lock", false, true, true}},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace names the failing case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeyButtonStateOf(c.entry, c.selected, Texts, {}), c.state);
    }
}

}  // namespace
}  // namespace dw
