/*
 * A selectable option button with a hand image drawn over its status image. Its attribute table
 * chains to the option's and adds "handimage" and "cursor". "cursor" maps a cursor name, ignoring
 * case, to a shape through the kCursors table.
 */
#include "widgets/CHandImgSelectButtonUI.h"

#include <array>
#include <utility>

#include "platform/TextCase.h"
#include "ui/core/IUIBackend.h"
#include "ui/core/UIString.h"

namespace dw {

namespace {

// clang-format off
constexpr std::array<std::pair<std::wstring_view, ui::CursorShape>, 14> kCursors{{
    {L"arrow", ui::CursorShape::Arrow},   {L"ibeam", ui::CursorShape::IBeam},
    {L"wait", ui::CursorShape::Wait},     {L"cross", ui::CursorShape::Arrow},
    {L"uparrow", ui::CursorShape::Arrow}, {L"size", ui::CursorShape::SizeAll},
    {L"icon", ui::CursorShape::Arrow},    {L"sizenwse", ui::CursorShape::Arrow},
    {L"sizenesw", ui::CursorShape::Arrow}, {L"sizewe", ui::CursorShape::SizeWE},
    {L"sizens", ui::CursorShape::SizeNS}, {L"sizeall", ui::CursorShape::SizeAll},
    {L"no", ui::CursorShape::Arrow},      {L"hand", ui::CursorShape::Hand},
}};
// clang-format on

ui::AttributeResult CursorAttribute(ui::CControlUI& control, std::wstring_view value)
{
    // A linear search of the fourteen names, ignoring case; an unknown name leaves the cursor
    // unchanged and reports Malformed.
    for (const auto& [name, shape] : kCursors)
        if (EqualsIgnoringCase(value, name)) {
            control.SetCursor(shape);
            return ui::AttributeResult::Ok;
        }
    return ui::AttributeResult::Malformed;
}

ui::AttributeResult HandImageAttribute(ui::CControlUI& control, std::wstring_view value)
{
    // Goes through SetHandImage, so an unchanged image causes no repaint.
    static_cast<CHandImgSelectButtonUI&>(control).SetHandImage(std::wstring(value));
    return ui::AttributeResult::Ok;
}

}  // namespace

std::wstring CHandImgSelectButtonUI::GetClass() const
{
    return kClassName;
}

void* CHandImgSelectButtonUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::COptionUI::GetInterface(name);
}

const ui::CAttributeTable& CHandImgSelectButtonUI::Attributes()
{
    static const ui::CAttributeTable table(&ui::COptionUI::Attributes(),
                                           {
                                               {L"handimage", HandImageAttribute},
                                               {L"cursor", CursorAttribute},
                                           });
    return table;
}

const ui::CAttributeTable& CHandImgSelectButtonUI::GetAttributeTable() const
{
    return Attributes();
}

void CHandImgSelectButtonUI::PaintStatusImage(ui::IRenderContext& context)
{
    ui::COptionUI::PaintStatusImage(context);
    // Drawn after the option's own status image, so it lies on top of the selected or normal
    // state.
    if (!m_handImage.empty())
        DrawImage(context, m_handImage);
}

void CHandImgSelectButtonUI::SetHandImage(std::wstring image)
{
    // An equal image returns early without invalidating.
    if (image == m_handImage)
        return;
    m_handImage = std::move(image);
    Invalidate();
}

}  // namespace dw
