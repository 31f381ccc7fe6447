/*
 * Keeps a map from lower-cased class names to creator functions and builds controls from it. The
 * constructor fills the map with the built-in classes and then lets the rich controls add theirs.
 * GetInstance builds that single factory on first use. Registration, creation, lookup and listing
 * each take the mutex, and Find expects its caller to hold it. CreateControl copies the creator
 * out under the lock and calls it after the lock is released, so a creator may itself use the
 * factory without deadlocking on the non-recursive mutex.
 */
#include "ui/core/CControlFactory.h"

#include "platform/TextCase.h"
#include "ui/core/CButtonUI.h"
#include "ui/core/CCheckBoxUI.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CHorizontalLayoutUI.h"
#include "ui/core/CLabelUI.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CProgressUI.h"
#include "ui/core/CScrollBarUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/CTextUI.h"
#include "ui/core/CTileLayoutUI.h"
#include "ui/core/CVerticalLayoutUI.h"
#include "ui/core/UIString.h"
#include "ui/core/controls/RegisterRichControls.h"

namespace dw::ui {

namespace {

template <typename T>
CControlUI* Make()
{
    return new T;
}

}  // namespace

CControlFactory::CControlFactory()
{
    // The richer controls (Edit, Combo, List, Slider, ...) register themselves from their own
    // part of the library.
    m_creators = {
        {L"control", Make<CControlUI>},
        {L"container", Make<CContainerUI>},
        {L"horizontallayout", Make<CHorizontalLayoutUI>},
        {L"verticallayout", Make<CVerticalLayoutUI>},
        {L"tablayout", Make<CTabLayoutUI>},
        {L"tilelayout", Make<CTileLayoutUI>},
        {L"label", Make<CLabelUI>},
        {L"text", Make<CTextUI>},
        {L"button", Make<CButtonUI>},
        {L"option", Make<COptionUI>},
        {L"checkbox", Make<CCheckBoxUI>},
        {L"progress", Make<CProgressUI>},
        {L"scrollbar", Make<CScrollBarUI>},
    };
    // Runs after the table is assigned, so the assignment cannot wipe these entries, and a rich
    // control may replace a built-in name.
    RegisterRichControls(*this);
}

CControlFactory& CControlFactory::GetInstance()
{
    // A function-local static is built once, thread-safely, on the first call.
    static CControlFactory factory;
    return factory;
}

void CControlFactory::RegistControl(const std::wstring& className, CreateClass creator)
{
    // An empty name or an empty function is ignored without any report.
    if (className.empty() || !creator)
        return;
    std::lock_guard lock(m_mutex);
    // The key is case-folded, so "Button" and "button" are one entry, and the later registration
    // wins.
    m_creators[FoldCase(className)] = std::move(creator);
}

const CControlFactory::CreateClass* CControlFactory::Find(std::wstring_view className) const
{
    const std::wstring key = FoldCase(className);
    if (auto it = m_creators.find(key); it != m_creators.end())
        return &it->second;
    // "CircleProgress" <-> "CCircleProgressUI".
    if (key.size() > 3 && key.front() == L'c' && key.ends_with(L"ui")) {
        if (auto it = m_creators.find(key.substr(1, key.size() - 3)); it != m_creators.end())
            return &it->second;
    } else {
        if (auto it = m_creators.find(L"c" + key + L"ui"); it != m_creators.end())
            return &it->second;
    }
    return nullptr;
}

CControlUI* CControlFactory::CreateControl(std::wstring_view className) const
{
    CreateClass creator;
    {
        std::lock_guard lock(m_mutex);
        const CreateClass* found = Find(className);
        if (found == nullptr)
            return nullptr;
        creator = *found;
    }
    // The creator runs outside the lock; the caller receives the new control.
    return creator();
}

bool CControlFactory::IsRegistered(std::wstring_view className) const
{
    std::lock_guard lock(m_mutex);
    return Find(className) != nullptr;
}

std::vector<std::wstring> CControlFactory::RegisteredNames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::wstring> names;
    names.reserve(m_creators.size());
    for (const auto& [name, creator] : m_creators)
        names.push_back(name);
    return names;
}

}  // namespace dw::ui
