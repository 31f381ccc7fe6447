#pragma once

// Setters of attribute tables for the value forms most attributes take: each parses the text,
// answers Malformed when it does not parse, else calls the class's setter with the value. The
// class is the one the setter is a member of, so `attr::Bool<&CLabelUI::SetAutoCalcWidth>` is a
// row setter of CLabelUI and of every class derived from it. Attributes with a form of their own
// are written as lambdas in the class's Attributes(), where they may reach its private members.

#include <string>
#include <string_view>

#include "ui/core/CAttributeTable.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"

namespace dw::ui::attr {

template <class Member>
struct MemberClass;
template <class C, class R, class... Args>
struct MemberClass<R (C::*)(Args...)> {
    using type = C;
};
template <class C, class R, class... Args>
struct MemberClass<R (C::*)(Args...) noexcept> {
    using type = C;
};
template <class C>
struct MemberClass<std::wstring C::*> {
    using type = C;
};

// The control class a member setter (or stored member) belongs to.
template <auto Set>
using ClassOf = typename MemberClass<decltype(Set)>::type;

template <auto Set>
ClassOf<Set>& As(CControlUI& control)
{
    return static_cast<ClassOf<Set>&>(control);
}

// Any text, stored as written.
template <auto Set>
AttributeResult Text(CControlUI& control, std::wstring_view value)
{
    (As<Set>(control).*Set)(std::wstring(value));
    return AttributeResult::Ok;
}

// Any text, stored as written in a member of the class without a setter of its own. The class
// names its private member where it registers the row, which is where access is checked.
template <auto Member>
AttributeResult Stored(CControlUI& control, std::wstring_view value)
{
    As<Member>(control).*Member = std::wstring(value);
    return AttributeResult::Ok;
}

// "true"/"false", "1"/"0".
template <auto Set>
AttributeResult Bool(CControlUI& control, std::wstring_view value)
{
    const auto on = ParseBool(value);
    if (!on)
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(*on);
    return AttributeResult::Ok;
}

// Any whole number.
template <auto Set>
AttributeResult Int(CControlUI& control, std::wstring_view value)
{
    const auto number = ParseInt(value);
    if (!number)
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(*number);
    return AttributeResult::Ok;
}

// A whole number of at least 0.
template <auto Set>
AttributeResult Count(CControlUI& control, std::wstring_view value)
{
    const auto number = ParseInt(value);
    if (!number || *number < 0)
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(*number);
    return AttributeResult::Ok;
}

// A colour: "#AARRGGBB", "#RRGGBB", "0xAARRGGBB" or "AARRGGBB".
template <auto Set>
AttributeResult Color(CControlUI& control, std::wstring_view value)
{
    const auto color = ParseColor(value);
    if (!color)
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(*color);
    return AttributeResult::Ok;
}

// An image attribute ("file='...' dest='...'" or a bare file name), stored as written once it
// parses.
template <auto Set>
AttributeResult Image(CControlUI& control, std::wstring_view value)
{
    if (!ParseImageAttribute(value))
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(std::wstring(value));
    return AttributeResult::Ok;
}

// "l,t,r,b" or one number for all four sides.
template <auto Set>
AttributeResult Rect(CControlUI& control, std::wstring_view value)
{
    const auto rect = ParseRect(value, true);
    if (!rect)
        return AttributeResult::Malformed;
    (As<Set>(control).*Set)(*rect);
    return AttributeResult::Ok;
}

}  // namespace dw::ui::attr
