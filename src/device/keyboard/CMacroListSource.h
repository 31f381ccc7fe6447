#pragma once

// The macros the keyboard object writes, taken from the family's macro list ("macro.config")
// and the macro files in the per-user folder, read afresh on every question so that an edit in
// the macro editor or by `dunwake-ctl macro` counts at the next write.

#include <functional>
#include <optional>
#include <string>

#include "keyboard/MacroImage.h"

namespace dw {

class CMacroListSource : public IMacroSource {
public:
    // `familyFolder` is the per-user folder of the keyboard family (with a trailing '/'); an
    // empty folder has no macro list.
    explicit CMacroListSource(std::wstring familyFolder)
        : m_folderOf([folder = std::move(familyFolder)] { return folder; })
    {}
    // The folder is asked for at each question (the device object's folder is known only once
    // its profile folders are set).
    explicit CMacroListSource(std::function<std::wstring()> folderOf)
        : m_folderOf(std::move(folderOf))
    {}

    std::optional<size_t> MacroCount() const override;
    std::optional<MacroEvents> Events(size_t index) const override;
    std::vector<std::wstring> MacroNames() const override;

    std::wstring FamilyFolder() const { return m_folderOf(); }

private:
    std::function<std::wstring()> m_folderOf;
};

}  // namespace dw
