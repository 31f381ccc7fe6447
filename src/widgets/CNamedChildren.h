#pragma once

// Looks up a panel's named children once, typed by their interface, and lists the names it
// could not find (or found with another type) so the panel can report a layout that lacks them.

#include <string>
#include <vector>

namespace dw::ui {
class CControlUI;
}

namespace dw {

class CNamedChildren {
public:
    explicit CNamedChildren(ui::CControlUI& root)
        : m_root(root)
    {}

    // The child named `name` as `interfaceName` ("Option", "Slider", ...); null, and the name
    // listed as missing, when there is none of that kind.
    template <class T>
    T* Find(const std::wstring& name, const wchar_t* interfaceName)
    {
        return static_cast<T*>(FindInterface(name, interfaceName));
    }
    // The child named `name` whatever its kind.
    ui::CControlUI* Find(const std::wstring& name);
    // Whether a child named `name` exists; nothing is listed when it does not.
    bool Has(const std::wstring& name);

    const std::vector<std::wstring>& Missing() const { return m_missing; }

private:
    void* FindInterface(const std::wstring& name, const wchar_t* interfaceName);
    ui::CControlUI* Lookup(const std::wstring& name);

    ui::CControlUI& m_root;
    std::vector<std::wstring> m_missing;
};

}  // namespace dw
