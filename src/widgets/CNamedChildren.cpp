/*
 * Finds children of a root control by exact name anywhere below it. It records each name that Find
 * or the typed Find could not produce, whether the child is absent or lacks the asked interface;
 * Has only tests and records nothing.
 */
#include "widgets/CNamedChildren.h"

#include "ui/core/CControlUI.h"

namespace dw {

namespace {

ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

}  // namespace

ui::CControlUI* CNamedChildren::Lookup(const std::wstring& name)
{
    // MatchName receives the wanted name through a void pointer, so the name is passed as the
    // address of a std::wstring.
    std::wstring wanted = name;
    return m_root.FindControl(MatchName, &wanted, ui::UIFIND_ALL);
}

bool CNamedChildren::Has(const std::wstring& name)
{
    return Lookup(name) != nullptr;
}

ui::CControlUI* CNamedChildren::Find(const std::wstring& name)
{
    ui::CControlUI* control = Lookup(name);
    if (control == nullptr)
        m_missing.push_back(name);
    return control;
}

void* CNamedChildren::FindInterface(const std::wstring& name, const wchar_t* interfaceName)
{
    ui::CControlUI* control = Lookup(name);
    void* typed = control != nullptr ? control->GetInterface(interfaceName) : nullptr;
    if (typed == nullptr)
        m_missing.push_back(name);
    return typed;
}

}  // namespace dw
