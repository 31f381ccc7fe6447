/*
 * Implements the base control: text, state, geometry, look, attribute parsing, painting, event
 * dispatch and invalidation. Sizes are stored unscaled and scaled through the manager when read,
 * falling back to the raw value when no manager is attached. Most setters return early when
 * nothing changes. Look setters only repaint, while setters that change size call NeedParentUpdate
 * so the parent lays out again. Attributes go through a static name-to-setter table, and
 * ApplyAttributeList turns a name="value" list into SetAttribute calls. Events pass through the
 * registered handlers before DoEvent.
 */
#include "ui/core/CControlUI.h"

#include <algorithm>

#include "platform/TextCase.h"
#include "ui/core/AttributeSetters.h"
#include "ui/core/CNotifyPump.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIDebug.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

// Parses "left|center|right" and "top|vcenter|bottom" tokens into the text flags; tokens may
// be separated by spaces or commas.
std::optional<UINT> ParseAlign(std::wstring_view value, UINT style, bool vertical)
{
    // Each token updates the style the caller passed in, so later tokens win. For example, "center
    // right" ends with kRight set and kCenter cleared. Only the alignment bits are touched.
    size_t i = 0;
    bool any = false;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == L' ' || value[i] == L','))
            ++i;
        size_t end = i;
        while (end < value.size() && value[end] != L' ' && value[end] != L',')
            ++end;
        // This is reached when only separators remain, so trailing spaces or commas are accepted.
        if (end == i)
            break;
        const std::wstring token = FoldCase(value.substr(i, end - i));
        i = end;
        any = true;
        // The top, vcenter and bottom tokens are accepted in both modes, but left, center and
        // right are rejected when vertical is set. Any unknown token rejects the whole value.
        if (!vertical && token == L"left")
            style &= ~(text::kCenter | text::kRight);
        else if (!vertical && token == L"center")
            style = (style & ~text::kRight) | text::kCenter;
        else if (!vertical && token == L"right")
            style = (style & ~text::kCenter) | text::kRight;
        else if (token == L"top")
            style &= ~(text::kVCenter | text::kBottom);
        else if (token == L"vcenter")
            style = (style & ~text::kBottom) | text::kVCenter;
        else if (token == L"bottom")
            style = (style & ~text::kVCenter) | text::kBottom;
        else
            return std::nullopt;
    }
    // An empty or separator-only value is reported as malformed rather than leaving the style as
    // it was.
    if (!any)
        return std::nullopt;
    return style;
}

std::optional<CursorShape> ParseCursor(std::wstring_view value)
{
    // Matching is case-insensitive. An unknown name gives nullopt, which the cursor attribute
    // reports as malformed.
    const std::wstring v = FoldCase(value);
    if (v == L"arrow")
        return CursorShape::Arrow;
    if (v == L"hand")
        return CursorShape::Hand;
    if (v == L"ibeam")
        return CursorShape::IBeam;
    if (v == L"sizewe")
        return CursorShape::SizeWE;
    if (v == L"sizens")
        return CursorShape::SizeNS;
    if (v == L"sizeall")
        return CursorShape::SizeAll;
    if (v == L"wait")
        return CursorShape::Wait;
    return std::nullopt;
}

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI()
{
    // Only a control attached to a manager passes itself to ReapObjects, and it does so while the
    // object is still whole.
    if (m_manager != nullptr)
        m_manager->ReapObjects(this);
}

std::wstring CControlUI::GetClass() const
{
    return L"ControlUI";
}

void* CControlUI::GetInterface(std::wstring_view name)
{
    if (name == L"Control")
        return this;
    return nullptr;
}

UINT CControlUI::GetControlFlags() const
{
    return 0;
}

std::wstring CControlUI::GetVirtualWnd() const
{
    // Walks from this control up through its parents and returns the first non-empty value. It
    // returns an empty string when none is set.
    for (const CControlUI* c = this; c != nullptr; c = c->m_parent) {
        if (!c->m_virtualWnd.empty())
            return c->m_virtualWnd;
    }
    return {};
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    m_manager = manager;
    m_parent = parent;
    // Init runs only when a parent is given and init is true. Init itself refuses to run twice.
    if (init && parent != nullptr)
        Init();
}

CControlUI* CControlUI::FindControl(FindControlProc proc, void* data, UINT flags)
{
    // The filters run in order and any failing one ends the search at this control. UIFIND_HITTEST
    // reads data as a UIPoint pointer, so callers using that flag must pass a point. With
    // UIFIND_UPDATETEST, only controls still waiting for layout reach proc.
    if ((flags & UIFIND_VISIBLE) != 0 && !IsVisible())
        return nullptr;
    if ((flags & UIFIND_ENABLED) != 0 && !IsEnabled())
        return nullptr;
    if ((flags & UIFIND_HITTEST) != 0 &&
        (!m_mouseEnabled || !m_rcItem.Contains(*static_cast<const UIPoint*>(data))))
        return nullptr;
    if ((flags & UIFIND_UPDATETEST) != 0 && !m_updateNeeded)
        return nullptr;
    return proc(this, data);
}

void CControlUI::Init()
{
    if (m_initialized)
        return;
    // The flag is set before DoInit, so a DoInit that reaches Init again returns at once instead
    // of recursing.
    m_initialized = true;
    DoInit();
}

// ---- texts ----------------------------------------------------------------------------------

std::wstring CControlUI::GetText() const
{
    // In resource mode, m_text is a key that is looked up together with the class name, not the
    // text that is shown.
    if (m_resourceText)
        return CResourceManager::GetInstance().GetText(m_text, GetClass());
    return m_text;
}

void CControlUI::SetText(const std::wstring& text)
{
    // The stored raw text or key is compared. A change only repaints and does not ask the parent
    // for a new layout.
    if (m_text == text)
        return;
    m_text = text;
    Invalidate();
}

void CControlUI::SetResourceText(bool resourceText)
{
    if (m_resourceText == resourceText)
        return;
    m_resourceText = resourceText;
    // Switching modes goes through the virtual ReloadText, so container overrides also see it.
    ReloadText();
}

void CControlUI::ReloadText()
{
    // Plain text does not change on reload, so only resource text needs a repaint.
    if (m_resourceText)
        Invalidate();
}

std::wstring CControlUI::GetToolTip() const
{
    // An empty tooltip is never looked up.
    if (m_resourceText && !m_toolTip.empty())
        return CResourceManager::GetInstance().GetText(m_toolTip, GetClass());
    return m_toolTip;
}

// ---- state ----------------------------------------------------------------------------------

void CControlUI::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    // wasVisible records IsVisible() before the change, so repaint and relayout happen only when
    // that result changes, not merely when m_visible does.
    const bool wasVisible = IsVisible();
    m_visible = visible;
    if (m_focused && !visible && m_manager != nullptr)
        m_manager->SetFocus(nullptr);
    if (wasVisible != IsVisible()) {
        Invalidate();
        NeedParentUpdate();
    }
}

void CControlUI::SetInternVisible(bool visible)
{
    // No early return and no repaint. The method stores the flag and drops the focus when hiding.
    m_internVisible = visible;
    if (!visible && m_focused && m_manager != nullptr)
        m_manager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // A disabled control takes no keys, so it must not keep the focus.
    if (!enabled && m_focused && m_manager != nullptr)
        m_manager->SetFocus(nullptr);
    // Enabling also repaints, because CurrentTextColor switches between the disabled and the
    // normal colour.
    Invalidate();
}

void CControlUI::SetFocus()
{
    if (m_manager != nullptr)
        m_manager->SetFocus(this);
}

bool CControlUI::Activate()
{
    // The base control only reports whether it can act, which is when it is both visible and
    // enabled.
    return IsVisible() && IsEnabled();
}

// ---- geometry -------------------------------------------------------------------------------

void CControlUI::SetPos(UIRect rc, bool needInvalidate)
{
    // An inverted rectangle collapses to zero width or height. For example, {10,0,5,8} becomes
    // {10,0,10,8}.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    // The old area is invalidated before the new rectangle is stored and the new area after, so
    // both the place the control left and the place it reached are repainted.
    if (needInvalidate && !(rc == m_rcItem))
        Invalidate();
    m_rcItem = rc;
    // Setting a position completes the layout this control was waiting for.
    m_updateNeeded = false;
    if (needInvalidate)
        Invalidate();
}

void CControlUI::Move(UISize offset, bool needInvalidate)
{
    // Uses the same before-and-after invalidation as SetPos, but without clamping or clearing
    // m_updateNeeded.
    if (needInvalidate)
        Invalidate();
    m_rcItem.Offset(offset.cx, offset.cy);
    if (needInvalidate)
        Invalidate();
}

int CControlUI::Scale(int value) const
{
    // Without a manager the stored value is returned unscaled.
    return m_manager != nullptr ? m_manager->Scale(value) : value;
}
UIRect CControlUI::Scale(const UIRect& rc) const
{
    return m_manager != nullptr ? m_manager->Scale(rc) : rc;
}
UISize CControlUI::Scale(UISize size) const
{
    return m_manager != nullptr ? m_manager->Scale(size) : size;
}

UIRect CControlUI::GetPadding() const
{
    return Scale(m_padding);
}
void CControlUI::SetPadding(const UIRect& padding)
{
    if (m_padding == padding)
        return;
    m_padding = padding;
    NeedParentUpdate();
}

UIRect CControlUI::GetFloatPos() const
{
    return Scale(m_floatPos);
}
void CControlUI::SetFloatPos(const UIRect& pos)
{
    if (m_floatPos == pos)
        return;
    m_floatPos = pos;
    NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const
{
    return Scale(m_fixed.cx);
}
void CControlUI::SetFixedWidth(int cx)
{
    // Negative sizes are silently ignored, while zero is accepted. The same rule holds for every
    // min, max and fixed setter below.
    if (cx < 0 || m_fixed.cx == cx)
        return;
    m_fixed.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetFixedHeight() const
{
    return Scale(m_fixed.cy);
}
void CControlUI::SetFixedHeight(int cy)
{
    if (cy < 0 || m_fixed.cy == cy)
        return;
    m_fixed.cy = cy;
    NeedParentUpdate();
}
int CControlUI::GetMinWidth() const
{
    return Scale(m_min.cx);
}
void CControlUI::SetMinWidth(int cx)
{
    if (cx < 0 || m_min.cx == cx)
        return;
    m_min.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetMaxWidth() const
{
    return Scale(m_max.cx);
}
void CControlUI::SetMaxWidth(int cx)
{
    if (cx < 0 || m_max.cx == cx)
        return;
    m_max.cx = cx;
    NeedParentUpdate();
}
int CControlUI::GetMinHeight() const
{
    return Scale(m_min.cy);
}
void CControlUI::SetMinHeight(int cy)
{
    if (cy < 0 || m_min.cy == cy)
        return;
    m_min.cy = cy;
    NeedParentUpdate();
}
int CControlUI::GetMaxHeight() const
{
    return Scale(m_max.cy);
}
void CControlUI::SetMaxHeight(int cy)
{
    if (cy < 0 || m_max.cy == cy)
        return;
    m_max.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool isFloat)
{
    if (m_float == isFloat)
        return;
    m_float = isFloat;
    NeedParentUpdate();
}

void CControlUI::SetFloatPercent(const UIFloatPercent& percent)
{
    if (m_floatPercent == percent)
        return;
    m_floatPercent = percent;
    NeedParentUpdate();
}

// The base control asks for its scaled fixed size whatever space is offered.
UISize CControlUI::EstimateSize(UISize /*available*/)
{
    return {GetFixedWidth(), GetFixedHeight()};
}

// ---- look -----------------------------------------------------------------------------------

#define DW_UI_SETTER(Name, member, Type)                                                           \
    void CControlUI::Name(Type value)                                                              \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Invalidate();                                                                              \
    }

// Each generated setter compares, stores and repaints. None of them asks for a new layout.
DW_UI_SETTER(SetBkColor, m_bkColor, UIColor)
DW_UI_SETTER(SetBkColor2, m_bkColor2, UIColor)
DW_UI_SETTER(SetBkColor3, m_bkColor3, UIColor)
DW_UI_SETTER(SetGradientVertical, m_gradientVertical, bool)
DW_UI_SETTER(SetBorderColor, m_borderColor, UIColor)
DW_UI_SETTER(SetFocusBorderColor, m_focusBorderColor, UIColor)
DW_UI_SETTER(SetBorderSize, m_borderSize, int)
DW_UI_SETTER(SetBorderRound, m_borderRound, UISize)
DW_UI_SETTER(SetBkImage, m_bkImage, const std::wstring&)
DW_UI_SETTER(SetForeImage, m_foreImage, const std::wstring&)
DW_UI_SETTER(SetTextColor, m_textColor, UIColor)
DW_UI_SETTER(SetDisabledTextColor, m_disabledTextColor, UIColor)
DW_UI_SETTER(SetTextStyle, m_textStyle, UINT)

#undef DW_UI_SETTER

int CControlUI::GetBorderSize() const
{
    return Scale(m_borderSize);
}

UIRect CControlUI::GetBorderSides() const
{
    // Returns an empty rect until SetBorderSides has been called once. After that, the per-side
    // widths replace the uniform border in PaintBorder.
    return m_hasBorderSides ? Scale(m_borderSides) : UIRect{};
}

void CControlUI::SetBorderSides(const UIRect& sides)
{
    // The first call always applies, even when the sides equal the stored default.
    if (m_hasBorderSides && m_borderSides == sides)
        return;
    m_borderSides = sides;
    m_hasBorderSides = true;
    Invalidate();
}

UISize CControlUI::GetBorderRound() const
{
    return Scale(m_borderRound);
}

void CControlUI::SetFont(int id)
{
    if (m_font == id)
        return;
    // A different font can change the control's size, so it both repaints and asks the parent for
    // layout.
    m_font = id;
    Invalidate();
    NeedParentUpdate();
}

UIRect CControlUI::GetTextPadding() const
{
    return Scale(m_textPadding);
}
void CControlUI::SetTextPadding(const UIRect& padding)
{
    if (m_textPadding == padding)
        return;
    m_textPadding = padding;
    Invalidate();
    NeedParentUpdate();
}

UIFontSpec CControlUI::GetFontSpec() const
{
    // With no manager there is no font table, so a default UIFontSpec is returned.
    if (m_manager != nullptr)
        return m_manager->GetFont(m_font);
    return UIFontSpec{};
}

UIColor CControlUI::CurrentTextColor() const
{
    // A colour of 0 means unset here. It falls back to the manager's default, or to a fixed value
    // when there is no manager, so a colour that is exactly 0 cannot be chosen.
    if (!IsEnabled()) {
        if (m_disabledTextColor != 0)
            return m_disabledTextColor;
        return m_manager != nullptr ? m_manager->GetDefaultDisabledColor() : 0xFFA7A6AA;
    }
    if (m_textColor != 0)
        return m_textColor;
    return m_manager != nullptr ? m_manager->GetDefaultFontColor() : 0xFF000000;
}

// ---- attributes -----------------------------------------------------------------------------

const CAttributeTable& CControlUI::Attributes()
{
    using R = AttributeResult;
    using attr::Bool;
    using attr::Color;
    using attr::Count;
    using attr::Image;
    using attr::Text;
    // "multiline" and "wordbreak" are two names of one switch.
    constexpr auto multiLine = [](CControlUI& c, std::wstring_view v) -> AttributeResult {
        // On clears kSingleLine and sets kWordBreak, off does the reverse, and all other style
        // bits are kept.
        const auto on = ParseBool(v);
        if (!on)
            return R::Malformed;
        c.SetTextStyle(*on ? ((c.m_textStyle & ~text::kSingleLine) | text::kWordBreak)
                           : ((c.m_textStyle & ~text::kWordBreak) | text::kSingleLine));
        return R::Ok;
    };
    // clang-format off
    static const CAttributeTable table(nullptr, {
        {L"name", Text<&CControlUI::SetName>},
        {L"text", Text<&CControlUI::SetText>},
        {L"tooltip", Text<&CControlUI::SetToolTip>},
        {L"userdata", Text<&CControlUI::SetUserData>},
        {L"virtualwnd", Text<&CControlUI::SetVirtualWnd>},
        {L"tag", [](CControlUI& c, std::wstring_view v) {
            // Negative tags are rejected, and the parsed value is stored as an unsigned
            // pointer-sized integer.
            const auto tag = ParseInt(v);
            if (!tag || *tag < 0)
                return R::Malformed;
            c.SetTag(static_cast<uintptr_t>(*tag));
            return R::Ok;
        }},
        {L"tooltipwidth", Count<&CControlUI::SetToolTipWidth>},
        {L"resourcetext", Bool<&CControlUI::SetResourceText>},
        {L"visible", Bool<&CControlUI::SetVisible>},
        {L"enabled", Bool<&CControlUI::SetEnabled>},
        {L"mouse", Bool<&CControlUI::SetMouseEnabled>},
        {L"keyboard", Bool<&CControlUI::SetKeyboardEnabled>},
        {L"float", [](CControlUI& c, std::wstring_view v) {
            // A boolean value only switches floating. Any other value must be four fractions, each
            // checked before anything is set.
            if (const auto on = ParseBool(v)) {
                c.SetFloat(*on);
                return R::Ok;
            }
            // Four anchors: "0.5,0,0.5,0" keeps the control centred horizontally.
            std::wstring_view rest = v;
            double parts[4];
            for (int i = 0; i < 4; ++i) {
                const size_t comma = rest.find(L',');
                // The first three parts must be followed by a comma and the fourth must not. For
                // example, "0.5,0,0.5" fails at the third part and "0.5,0,0.5,0,1" fails at the
                // fourth.
                if ((comma == std::wstring_view::npos) != (i == 3))
                    return R::Malformed;
                const auto part = ParseDouble(rest.substr(0, comma));
                // Each part must lie in [0,1].
                if (!part || *part < 0 || *part > 1)
                    return R::Malformed;
                parts[i] = *part;
                if (comma != std::wstring_view::npos)
                    rest.remove_prefix(comma + 1);
            }
            c.SetFloat(true);
            c.SetFloatPercent({parts[0], parts[1], parts[2], parts[3]});
            return R::Ok;
        }},
        {L"pos", [](CControlUI& c, std::wstring_view v) {
            // The rect is stored as the float position, and positive extents also become the fixed
            // size. For example, "10,20,110,50" gives width 100 and height 30. A zero or negative
            // extent leaves that fixed size unchanged.
            const auto rc = ParseRect(v);
            if (!rc)
                return R::Malformed;
            c.SetFloatPos(*rc);
            if (rc->right > rc->left)
                c.SetFixedWidth(rc->right - rc->left);
            if (rc->bottom > rc->top)
                c.SetFixedHeight(rc->bottom - rc->top);
            return R::Ok;
        }},
        {L"padding", attr::Rect<&CControlUI::SetPadding>},
        {L"width", Count<&CControlUI::SetFixedWidth>},
        {L"height", Count<&CControlUI::SetFixedHeight>},
        {L"minwidth", Count<&CControlUI::SetMinWidth>},
        {L"maxwidth", Count<&CControlUI::SetMaxWidth>},
        {L"minheight", Count<&CControlUI::SetMinHeight>},
        {L"maxheight", Count<&CControlUI::SetMaxHeight>},
        {L"bkcolor", Color<&CControlUI::SetBkColor>},
        {L"bkcolor1", Color<&CControlUI::SetBkColor>},
        {L"bkcolor2", Color<&CControlUI::SetBkColor2>},
        {L"bkcolor3", Color<&CControlUI::SetBkColor3>},
        {L"gradient", [](CControlUI& c, std::wstring_view v) {
            // Only "vertical" or "horizontal" are accepted, in any case.
            const std::wstring direction = FoldCase(v);
            if (direction != L"vertical" && direction != L"horizontal")
                return R::Malformed;
            c.SetGradientVertical(direction == L"vertical");
            return R::Ok;
        }},
        {L"bordercolor", Color<&CControlUI::SetBorderColor>},
        {L"focusbordercolor", Color<&CControlUI::SetFocusBorderColor>},
        {L"bordersize", [](CControlUI& c, std::wstring_view v) {
            // A single non-negative integer sets the uniform border. Otherwise a rect of four
            // non-negative widths switches to per-side borders.
            if (const auto size = ParseInt(v); size && *size >= 0) {
                c.SetBorderSize(*size);
                return R::Ok;
            }
            const auto rc = ParseRect(v);
            if (!rc || rc->left < 0 || rc->top < 0 || rc->right < 0 || rc->bottom < 0)
                return R::Malformed;
            c.SetBorderSides(*rc);
            return R::Ok;
        }},
        {L"borderround", [](CControlUI& c, std::wstring_view v) {
            const auto radii = ParseSize(v, true);
            if (!radii || radii->cx < 0 || radii->cy < 0)
                return R::Malformed;
            c.SetBorderRound(*radii);
            return R::Ok;
        }},
        {L"bkimage", Image<&CControlUI::SetBkImage>},
        {L"foreimage", Image<&CControlUI::SetForeImage>},
        {L"textcolor", Color<&CControlUI::SetTextColor>},
        {L"disabledtextcolor", Color<&CControlUI::SetDisabledTextColor>},
        {L"font", [](CControlUI& c, std::wstring_view v) {
            const auto id = ParseInt(v);
            // Values of -1 and above are accepted, and anything lower is malformed.
            if (!id || *id < -1)
                return R::Malformed;
            c.SetFont(*id);
            return R::Ok;
        }},
        {L"align", [](CControlUI& c, std::wstring_view v) {
            // Alignment builds on the current style, so it combines with the style's other bits
            // and with an earlier valign.
            const auto style = ParseAlign(v, c.m_textStyle, false);
            if (!style)
                return R::Malformed;
            c.SetTextStyle(*style);
            return R::Ok;
        }},
        {L"valign", [](CControlUI& c, std::wstring_view v) {
            const auto style = ParseAlign(v, c.m_textStyle, true);
            if (!style)
                return R::Malformed;
            c.SetTextStyle(*style);
            return R::Ok;
        }},
        {L"endellipsis", [](CControlUI& c, std::wstring_view v) {
            const auto on = ParseBool(v);
            if (!on)
                return R::Malformed;
            // Only the kEndEllipsis bit is toggled.
            c.SetTextStyle(*on ? (c.m_textStyle | text::kEndEllipsis) : (c.m_textStyle & ~text::kEndEllipsis));
            return R::Ok;
        }},
        {L"multiline", multiLine},
        {L"wordbreak", multiLine},
        {L"textpadding", attr::Rect<&CControlUI::SetTextPadding>},
        {L"cursor", [](CControlUI& c, std::wstring_view v) {
            const auto shape = ParseCursor(v);
            if (!shape)
                return R::Malformed;
            c.SetCursor(*shape);
            return R::Ok;
        }},
    });
    // clang-format on
    return table;
}

const CAttributeTable& CControlUI::GetAttributeTable() const
{
    // Subclasses override this to return their own table, and SetAttribute always goes through
    // this virtual call.
    return Attributes();
}

AttributeResult CControlUI::SetAttribute(std::wstring_view name, std::wstring_view value)
{
    return GetAttributeTable().Apply(*this, name, value);
}

AttributeResult CControlUI::ApplyAttributeList(std::wstring_view list)
{
    // Malformed overrides any other result, while Unknown replaces only Ok. For example,
    // `width="40" foo='x'` sets the width and returns Unknown.
    AttributeResult worst = AttributeResult::Ok;
    auto note = [&](AttributeResult r) {
        if (r == AttributeResult::Malformed ||
            (r == AttributeResult::Unknown && worst == AttributeResult::Ok))
            worst = r;
    };
    size_t i = 0;
    auto isSpace = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (i < list.size()) {
        while (i < list.size() && isSpace(list[i]))
            ++i;
        if (i >= list.size())
            break;
        const size_t nameStart = i;
        while (i < list.size() && list[i] != L'=' && !isSpace(list[i]))
            ++i;
        const std::wstring_view attrName = list.substr(nameStart, i - nameStart);
        while (i < list.size() && isSpace(list[i]))
            ++i;
        // A syntax error returns Malformed at once, and attributes before it stay applied.
        if (i >= list.size() || list[i] != L'=')
            return AttributeResult::Malformed;
        ++i;
        while (i < list.size() && isSpace(list[i]))
            ++i;
        if (i >= list.size() || (list[i] != L'"' && list[i] != L'\''))
            return AttributeResult::Malformed;
        const wchar_t quote = list[i++];
        // The value runs to the next matching quote with no escapes, so a value may contain the
        // other quote character.
        const size_t end = list.find(quote, i);
        if (end == std::wstring_view::npos)
            return AttributeResult::Malformed;
        note(SetAttribute(attrName, list.substr(i, end - i)));
        i = end + 1;
    }
    return worst;
}

// ---- painting -------------------------------------------------------------------------------

void CControlUI::DoPaint(IRenderContext& context, const UIRect& paint)
{
    // Nothing is drawn when the dirty rectangle misses the control.
    if (paint.Intersect(m_rcItem).IsEmpty())
        return;
    const UISize round = GetBorderRound();
    const bool clipRound = round.cx > 0 || round.cy > 0;
    // With rounded corners, a clip to the control's rectangle is pushed while it paints and popped
    // afterwards.
    if (clipRound)
        context.PushClip(m_rcItem);
    // The layers paint in this order, so each one draws over the previous and the border comes
    // last.
    PaintBkColor(context);
    PaintBkImage(context);
    PaintStatusImage(context);
    PaintText(context);
    PaintBorder(context);
    if (clipRound)
        context.PopClip();
}

void CControlUI::PaintBkColor(IRenderContext& context)
{
    // A zero first colour means no background at all, even when the second and third colours are
    // set.
    if (m_bkColor == 0)
        return;
    const UISize round = GetBorderRound();
    if (m_bkColor2 != 0) {
        if (m_bkColor3 != 0) {
            UIRect first = m_rcItem;
            UIRect second = m_rcItem;
            // Three colours split the rect at its midpoint. For example, a horizontal gradient
            // over x 0..100 fills 0..50 with colour 1 to 2 and 50..100 with colour 2 to 3.
            if (m_gradientVertical)
                first.bottom = second.top = (m_rcItem.top + m_rcItem.bottom) / 2;
            else
                first.right = second.left = (m_rcItem.left + m_rcItem.right) / 2;
            context.FillGradient(first, m_bkColor, m_bkColor2, m_gradientVertical);
            context.FillGradient(second, m_bkColor2, m_bkColor3, m_gradientVertical);
        } else {
            context.FillGradient(m_rcItem, m_bkColor, m_bkColor2, m_gradientVertical);
        }
        return;
    }
    // Gradients ignore the corner radius, and only the solid fill is rounded.
    if (round.cx > 0 || round.cy > 0)
        context.FillRoundRect(m_rcItem, round.cx, round.cy, m_bkColor);
    else
        context.FillRect(m_rcItem, m_bkColor);
}

void CControlUI::PaintBkImage(IRenderContext& context)
{
    if (!m_bkImage.empty())
        DrawImage(context, m_bkImage);
}

void CControlUI::PaintStatusImage(IRenderContext& context)
{
    if (!m_foreImage.empty())
        DrawImage(context, m_foreImage);
}

void CControlUI::PaintText(IRenderContext& context)
{
    const std::wstring text = GetText();
    if (text.empty())
        return;
    UIRect rc = m_rcItem;
    rc.Deflate(GetTextPadding());
    context.DrawText(text, rc, GetFontSpec(), CurrentTextColor(), m_textStyle);
}

void CControlUI::PaintBorder(IRenderContext& context)
{
    UIColor color = m_borderColor;
    // When the control is focused, a set focus colour replaces the border colour.
    if (m_focused && m_focusBorderColor != 0)
        color = m_focusBorderColor;
    if (color == 0)
        return;
    // Per-side borders are strips drawn inside the rect. For example, sides {1,0,0,2} on
    // {0,0,100,40} fill {0,0,1,40} and {0,38,100,40}, ignoring the border size and radius.
    if (m_hasBorderSides) {
        const UIRect sides = GetBorderSides();
        const UIRect& r = m_rcItem;
        if (sides.left > 0)
            context.FillRect({r.left, r.top, r.left + sides.left, r.bottom}, color);
        if (sides.top > 0)
            context.FillRect({r.left, r.top, r.right, r.top + sides.top}, color);
        if (sides.right > 0)
            context.FillRect({r.right - sides.right, r.top, r.right, r.bottom}, color);
        if (sides.bottom > 0)
            context.FillRect({r.left, r.bottom - sides.bottom, r.right, r.bottom}, color);
        return;
    }
    const int size = GetBorderSize();
    if (size <= 0)
        return;
    const UISize round = GetBorderRound();
    context.DrawRect(m_rcItem, size, color, round.cx, round.cy);
}

bool CControlUI::DrawImage(IRenderContext& context, const std::wstring& image, const UIRect* dest)
{
    // Returns false without a manager, for an unparsable string, for a file the manager cannot
    // provide, or when the target is empty.
    if (m_manager == nullptr || image.empty())
        return false;
    const auto attr = ParseImageAttribute(image);
    if (!attr || attr->file.empty())
        return false;
    const auto bitmap = m_manager->GetImage(attr->file);
    if (!bitmap)
        return false;
    UIRect rc = dest != nullptr ? *dest : m_rcItem;
    if (attr->dest) {
        // The attribute's dest is scaled and then moved to the target's top-left. For example,
        // {0,0,16,16} drawn into a rect at (100,50) at scale 1 becomes {100,50,116,66}.
        UIRect d = Scale(*attr->dest);
        d.Offset(rc.left, rc.top);
        rc = d;
    }
    if (rc.IsEmpty())
        return false;
    UIImageDrawParams params = attr->params;
    const int scale = m_manager->GetImageScale(attr->file);
    // A file scale multiplies the source and corner rectangles, so they are written in unscaled
    // image coordinates. For example, at scale 2 a source of {0,0,16,16} becomes {0,0,32,32}.
    if (scale != 1) {
        params.source = {params.source.left * scale, params.source.top * scale,
                         params.source.right * scale, params.source.bottom * scale};
        params.corners = {params.corners.left * scale, params.corners.top * scale,
                          params.corners.right * scale, params.corners.bottom * scale};
    }
    // An empty source means the whole bitmap.
    if (params.source.IsEmpty())
        params.source = {0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
    context.DrawImage(*bitmap, rc, params);
    return true;
}

// ---- input ----------------------------------------------------------------------------------

void CControlUI::Event(TEventUI& event)
{
    // The loop reads the size on every pass, so handlers added during dispatch run in the same
    // dispatch. Any handler returning false stops the chain and skips DoEvent.
    for (size_t i = 0; i < m_eventHandlers.size(); ++i) {
        // Copy: a handler may add handlers while it runs.
        EventHandler handler = m_eventHandlers[i];
        if (!handler(event))
            return;
    }
    DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::SetCursor:
            if (m_manager != nullptr && m_manager->GetHost() != nullptr)
                m_manager->GetHost()->SetCursor(m_cursor);
            return;
        case UIEventType::SetFocus:
            m_focused = true;
            Invalidate();
            return;
        case UIEventType::KillFocus:
            m_focused = false;
            Invalidate();
            return;
        case UIEventType::Timer:
            SendNotify(notify::kTimer, event.wParam, event.lParam);
            return;
        case UIEventType::ContextMenu:
            SendNotify(notify::kMenu, event.wParam, event.lParam);
            return;
        // The parent's DoEvent is called directly, so the parent's own registered event handlers
        // are not run for forwarded events.
        case UIEventType::ScrollWheel:
        case UIEventType::KeyDown:
            // Unhandled wheel and keys go to the container (scrolling, list navigation).
            if (m_parent != nullptr)
                m_parent->DoEvent(event);
            return;
        default:
            return;
    }
}

void CControlUI::CallNotifyHandlers(TNotifyUI& msg)
{
    // Uses the same index-and-copy loop as Event, but here every handler runs and none can stop
    // the others.
    for (size_t i = 0; i < m_notifyHandlers.size(); ++i) {
        NotifyHandler handler = m_notifyHandlers[i];
        handler(msg);
    }
}

void CControlUI::SendNotify(std::wstring_view type, WPARAM wParam, LPARAM lParam, bool async)
{
    // With no manager the notification is dropped.
    if (m_manager != nullptr)
        m_manager->SendNotify(this, type, wParam, lParam, async);
}

// ---- repaint and layout ---------------------------------------------------------------------

void CControlUI::Invalidate()
{
    // Nothing happens without a manager, when the control is hidden, or when it has no area.
    if (m_manager == nullptr || !IsVisible() || m_rcItem.IsEmpty())
        return;
    // Only the part inside every parent can change on screen.
    UIRect rc = m_rcItem;
    for (const CControlUI* p = m_parent; p != nullptr; p = p->m_parent) {
        // Example: a child at {0,0,200,50} inside a parent at {0,0,100,100} invalidates only
        // {0,0,100,50}. If any ancestor clips it away completely, nothing is invalidated.
        rc = rc.Intersect(p->m_rcItem);
        if (rc.IsEmpty())
            return;
    }
    m_manager->Invalidate(rc);
}

void CControlUI::NeedUpdate()
{
    // A hidden control is not marked for layout.
    if (!IsVisible())
        return;
    m_updateNeeded = true;
    if (m_manager != nullptr)
        m_manager->NeedUpdate();
}

void CControlUI::NeedParentUpdate()
{
    // A child's size change is the parent's layout job. A control without a parent marks itself
    // instead.
    if (m_parent != nullptr) {
        m_parent->NeedUpdate();
        m_parent->Invalidate();
    } else {
        NeedUpdate();
    }
    if (m_manager != nullptr)
        m_manager->NeedUpdate();
}

// ---- timers ---------------------------------------------------------------------------------

bool CControlUI::SetTimer(UINT id, UINT elapseMs)
{
    // Returns false when no manager is attached.
    return m_manager != nullptr && m_manager->SetTimer(this, id, elapseMs);
}

void CControlUI::KillTimer(UINT id)
{
    if (m_manager != nullptr)
        m_manager->KillTimer(this, id);
}

void CControlUI::KillTimers()
{
    if (m_manager != nullptr)
        m_manager->KillTimer(this);
}

}  // namespace dw::ui
