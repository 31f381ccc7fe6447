/*
 * Turns the "item..." attribute strings of a list or combo into fields of a TListInfoUI. Each
 * entry of a constant table pairs an attribute name with a captureless setter that parses the
 * value and writes one field, and the field keeps its old value when parsing fails.
 * ListInfoAttributeRows wraps every entry into an owner-level row. That row finds the look through
 * the caller's infoOf, applies the setter and then repaints the owner.
 */
#include "ui/core/controls/TListInfoUI.h"

#include <iterator>

#include "ui/core/UIAttributeParse.h"

namespace dw::ui {

namespace {

// On a parse failure the target keeps its old colour and Malformed is returned.
AttributeResult SetColor(UIColor& target, std::wstring_view value)
{
    const auto color = ParseColor(value);
    if (!color)
        return AttributeResult::Malformed;
    target = *color;
    return AttributeResult::Ok;
}

// "left", "center", "right", "top", "vcenter", "bottom" as in a label's align attributes.
std::optional<UINT> ParseItemAlign(std::wstring_view value, UINT style)
{
    // Clearing both horizontal bits first leaves the result with one alignment: "center" on a
    // style holding kRight yields kCenter without kRight, and "left" leaves neither bit set. The
    // caller's field changes only when a value is returned, so an unknown word changes nothing.
    style &= ~(text::kCenter | text::kRight);
    if (value == L"left")
        return style;
    if (value == L"center")
        return style | text::kCenter;
    if (value == L"right")
        return style | text::kRight;
    return std::nullopt;
}

}  // namespace

namespace {

// Any string is accepted, including the empty one; the value is only stored here.
AttributeResult SetImage(std::wstring& target, std::wstring_view value)
{
    target = value;
    return AttributeResult::Ok;
}

using InfoSetter = AttributeResult (*)(TListInfoUI& info, std::wstring_view value);

// The setter is a plain function pointer, so only captureless lambdas can fill it, which lets the
// table stay constexpr.
struct ListInfoRow {
    std::wstring_view name;
    InfoSetter set;
};

// clang-format off
constexpr ListInfoRow kListInfoRows[] = {
    {L"itemfont", [](TListInfoUI& info, std::wstring_view v) {
        const auto id = ParseInt(v);
        if (!id)
            return AttributeResult::Malformed;
        info.font = *id;
        return AttributeResult::Ok;
    }},
    {L"itemalign", [](TListInfoUI& info, std::wstring_view v) {
        const auto style = ParseItemAlign(v, info.textStyle);
        if (!style)
            return AttributeResult::Malformed;
        info.textStyle = *style;
        return AttributeResult::Ok;
    }},
    {L"itemendellipsis", [](TListInfoUI& info, std::wstring_view v) {
        const auto on = ParseBool(v);
        if (!on)
            return AttributeResult::Malformed;
        // Only the kEndEllipsis bit changes; the alignment and other style bits stay as they were.
        info.textStyle = *on ? (info.textStyle | text::kEndEllipsis) : (info.textStyle & ~text::kEndEllipsis);
        return AttributeResult::Ok;
    }},
    {L"itemtextpadding", [](TListInfoUI& info, std::wstring_view v) {
        const auto rc = ParseRect(v, true);
        if (!rc)
            return AttributeResult::Malformed;
        info.textPadding = *rc;
        return AttributeResult::Ok;
    }},
    {L"itemheight", [](TListInfoUI& info, std::wstring_view v) {
        const auto cy = ParseInt(v);
        // Zero is accepted and, by the field's rule, means unset; a negative height is rejected.
        if (!cy || *cy < 0)
            return AttributeResult::Malformed;
        info.itemHeight = *cy;
        return AttributeResult::Ok;
    }},
    {L"itemaltbk", [](TListInfoUI& info, std::wstring_view v) {
        const auto on = ParseBool(v);
        if (!on)
            return AttributeResult::Malformed;
        info.alternateBk = *on;
        return AttributeResult::Ok;
    }},
    {L"itemtextcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.textColor, v); }},
    {L"itembkcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.bkColor, v); }},
    {L"itemaltbkcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.alternateBkColor, v); }},
    {L"itemhottextcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.hotTextColor, v); }},
    {L"itemhotbkcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.hotBkColor, v); }},
    {L"itemselectedtextcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.selectedTextColor, v); }},
    {L"itemselectedbkcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.selectedBkColor, v); }},
    {L"itemdisabledtextcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.disabledTextColor, v); }},
    {L"itemdisabledbkcolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.disabledBkColor, v); }},
    {L"itemlinecolor", [](TListInfoUI& info, std::wstring_view v) { return SetColor(info.lineColor, v); }},
    {L"itembkimage", [](TListInfoUI& info, std::wstring_view v) { return SetImage(info.bkImage, v); }},
    {L"itemhotimage", [](TListInfoUI& info, std::wstring_view v) { return SetImage(info.hotImage, v); }},
    {L"itemselectedimage", [](TListInfoUI& info, std::wstring_view v) { return SetImage(info.selectedImage, v); }},
    {L"itemdisabledimage", [](TListInfoUI& info, std::wstring_view v) { return SetImage(info.disabledImage, v); }},
};
// clang-format on

}  // namespace

std::vector<AttributeRow> ListInfoAttributeRows(TListInfoUI& (*infoOf)(CControlUI& owner))
{
    std::vector<AttributeRow> rows;
    rows.reserve(std::size(kListInfoRows));
    for (const ListInfoRow& row : kListInfoRows) {
        // Each row captures infoOf and the entry's setter by value, so the rows stay valid after
        // this call returns. infoOf runs on every application and finds the look in whichever
        // owner the row is applied to.
        rows.push_back(
            {row.name, [infoOf, set = row.set](CControlUI& owner, std::wstring_view value) {
                 const AttributeResult result = set(infoOf(owner), value);
                 // The owner is invalidated even when the value was malformed, so a failed
                 // attribute still costs one repaint.
                 owner.Invalidate();
                 return result;
             }});
    }
    return rows;
}

}  // namespace dw::ui
