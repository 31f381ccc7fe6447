#pragma once

// What the key assignment panel's and the macro editor's handlers ask of a device page whose
// keys or buttons can be remapped (the keyboard's keys, the mouse's buttons): its panel and
// editor, the key being edited, and writing the edited assignments to the device. A device page
// that has one answers GetInterface(kKeyAssignmentPageInterface).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "device/MacroDeletion.h"
#include "model/KeyEntry.h"

namespace dw {

class CKeySetControlUI;
class CMacroControlUI;
class CKestovarUSBDevice;

inline constexpr const wchar_t* kKeyAssignmentPageInterface = L"KeyAssignmentPage";

// How writing the edited key assignments to the device ended.
struct KeyWriteOutcome {
    enum class Kind {
        Written,        // macro image and key map written; the profile holds the key list
        MacrosDontFit,  // nothing written: the macros exceed the macro memory
        KeyMapFailed,   // the key map write failed; the profile keeps what it had
    };
    Kind kind = Kind::Written;
    int result = 0;  // the failing write's result code, or 1
    // MacrosDontFit: the excess in events plus one, and the list index of the first macro
    // that no longer fits (when known).
    size_t excess = 0;
    std::optional<size_t> macroNotFitting;
    // The macro image write failed (the key map was still written).
    bool macroWriteFailed = false;
};

class IKeyAssignmentPage {
public:
    virtual ~IKeyAssignmentPage() = default;

    // The page's key assignment panel and macro editor; null when the page has none.
    virtual CKeySetControlUI* GetKeySetPanel() const = 0;
    virtual CMacroControlUI* GetMacroEditor() const = 0;
    // A click on a key button selects the key for the panel (else it lights the key).
    virtual bool IsKeyMode() const = 0;
    virtual void SelectKey(int index) = 0;
    // The panel's assignment becomes the selected key's (not yet on the device); false when no
    // key is selected.
    virtual bool StoreEditedKey() = 0;
    virtual bool ResetEditedKey() = 0;
    virtual void CancelEditedKey() = 0;
    // The macros the keys use, then the key assignments; the profile keeps the keys once the
    // device has them.
    virtual KeyWriteOutcome WriteKeyAssignments() = 0;
    virtual std::vector<std::wstring> MacroNames() const = 0;
    virtual void RefreshKeyLabels() = 0;
    virtual std::vector<KeyEntry> KeyList() const = 0;
    virtual void SetKeyList(const std::vector<KeyEntry>& keys) = 0;
    virtual MacroFamily GetMacroFamily() const = 0;
};

// The page's key assignment side; null for null and for a page without one.
IKeyAssignmentPage* AsKeyAssignmentPage(CKestovarUSBDevice* device);

}  // namespace dw
