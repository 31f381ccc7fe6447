/*
 * Maps key and character events to CTextEditModel operations and reports through EditOutcome
 * whether the event was consumed and whether the text changed. Navigation and deletion keys are
 * handled first, with or without Ctrl; any other key counts only together with Ctrl. The read-only
 * and concealed options block edits and clipboard copies, but the key is still marked as handled.
 */
#include "ui/core/controls/TextEditCommands.h"

#include "ui/core/TEventUI.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {

namespace {

constexpr UINT kKeyA = 'A';
constexpr UINT kKeyC = 'C';
constexpr UINT kKeyV = 'V';
constexpr UINT kKeyX = 'X';

}  // namespace

EditOutcome ApplyEditKey(CTextEditModel& model, UINT key, uint16_t keyState,
                         const EditOptions& options, IUIBackend* clipboard)
{
    const bool shift = (keyState & UIKEYSTATE_SHIFT) != 0;
    const bool ctrl = (keyState & UIKEYSTATE_CONTROL) != 0;
    EditOutcome out;
    out.handled = true;
    switch (key) {
        case VK_LEFT:
            // While concealed, Ctrl+arrow moves one character like the plain arrow, so the caret
            // never steps by word inside a password.
            if (ctrl && !options.concealed)
                model.MoveWordLeft(shift);
            else
                model.MoveLeft(shift);
            return out;
        case VK_RIGHT:
            if (ctrl && !options.concealed)
                model.MoveWordRight(shift);
            else
                model.MoveRight(shift);
            return out;
        case VK_HOME:
            model.SetCaret(0, shift);
            return out;
        case VK_END:
            model.SetCaret(model.GetText().size(), shift);
            return out;
        case VK_BACK:
            if (!options.readOnly) {
                // With Ctrl and no selection, the word to the left is selected first, and
                // DeleteBackward then acts on that selection.
                if (ctrl && !model.HasSelection() && !options.concealed)
                    model.MoveWordLeft(true);
                out.textChanged = model.DeleteBackward();
            }
            return out;
        case VK_DELETE:
            if (!options.readOnly) {
                if (ctrl && !model.HasSelection() && !options.concealed)
                    model.MoveWordRight(true);
                out.textChanged = model.DeleteForward();
            }
            return out;
        default:
            break;
    }
    // Any other key without Ctrl is left unhandled; typed text goes through ApplyEditChar instead.
    if (!ctrl) {
        out.handled = false;
        return out;
    }
    switch (key) {
        case kKeyA:
            model.SelectAll();
            return out;
        case kKeyC:
            // Ctrl+C on a concealed edit, or with no selection, copies nothing but still reports
            // the key as handled.
            if (model.HasSelection() && !options.concealed && clipboard != nullptr)
                clipboard->SetClipboardText(model.GetSelectedText());
            return out;
        case kKeyX:
            if (model.HasSelection() && !options.concealed && !options.readOnly &&
                clipboard != nullptr) {
                clipboard->SetClipboardText(model.GetSelectedText());
                out.textChanged = model.DeleteSelection();
            }
            return out;
        case kKeyV:
            if (!options.readOnly && clipboard != nullptr)
                out.textChanged = model.Insert(clipboard->GetClipboardText());
            return out;
        default:
            out.handled = false;
            return out;
    }
}

EditOutcome ApplyEditChar(CTextEditModel& model, wchar_t ch, uint16_t keyState,
                          const EditOptions& options)
{
    EditOutcome out;
    // Control characters (Backspace, Ctrl+letter) come as keys; Ctrl+Alt is AltGr on many layouts.
    const bool ctrlOnly = (keyState & UIKEYSTATE_CONTROL) != 0 && (keyState & UIKEYSTATE_ALT) == 0;
    // Example: the character 0x16 of Ctrl+V and the 0x08 of Backspace are dropped here, while a
    // character typed with Ctrl and Alt held is still inserted.
    if (ch < 0x20 || ch == 0x7F || ctrlOnly)
        return out;
    out.handled = true;
    // A read-only edit still marks a printable character as handled, with textChanged left false.
    if (!options.readOnly)
        out.textChanged = model.Insert(std::wstring(1, ch));
    return out;
}

}  // namespace dw::ui
