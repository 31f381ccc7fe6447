/*
 * Builds a control tree from a layout given as XML text or as a name the resource manager maps to
 * a file under the resource path. Create resets the per-build state (callback, manager, error and
 * warning lists, include counter) and hands off to BuildDocument, which loads the markup, applies
 * a <Window> root's attributes to the paint manager and passes elements to Parse and ParseElement.
 * ParseElement recurses through the tree: <Font> and <Default> register with the manager,
 * <Include> re-enters BuildDocument one level deeper, and any other name becomes a control that is
 * added to its parent's container. Every problem goes through Error or Warning, which record it
 * and log it; the element or attribute at fault is skipped and building continues.
 */
#include "ui/core/CDialogBuilder.h"

#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIDebug.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {
// Bounds the count attribute of a single <Include>; the total across one build is bounded
// separately by kMaxIncludedDocuments.
constexpr int kMaxIncludeCount = 1000;
// A <Font> size must lie in 1..500 inclusive.
constexpr int kMaxFontSize = 500;
// File name used in messages for layouts passed as XML text.
constexpr const wchar_t* kStringSource = L"<string>";
}  // namespace

// The builder can be reused, so every field a previous build touched is reset here; each Create
// gets a fresh include budget and empty error lists.
CControlUI* CDialogBuilder::Create(const std::wstring& xml, const std::wstring& type,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent)
{
    m_callback = callback;
    m_manager = manager;
    m_errors.clear();
    m_warnings.clear();
    m_includedDocuments = 0;
    return BuildDocument(xml, type, parent, 0);
}

// Reports the earliest recorded error, e.g. "main.xml:12: unknown element <Foo>".
std::wstring CDialogBuilder::GetLastErrorMessage() const
{
    if (m_errors.empty())
        return {};
    const UIBuilderError& e = m_errors.front();
    return e.file + L":" + std::to_wstring(e.line) + L": " + e.message;
}

// Error and Warning differ only in the list they append to and the "warning: " marker in the log
// line.
void CDialogBuilder::Error(const std::wstring& file, int line, const std::wstring& message)
{
    m_errors.push_back({file, line, message});
    UIDebugOutput(L"layout " + file + L":" + std::to_wstring(line) + L": " + message);
}

void CDialogBuilder::Warning(const std::wstring& file, int line, const std::wstring& message)
{
    m_warnings.push_back({file, line, message});
    UIDebugOutput(L"layout " + file + L":" + std::to_wstring(line) + L": warning: " + message);
}

// Text whose first character is '<' is parsed directly; anything else is a name. A name such as
// "XML_MAIN" is looked up in the resource manager, and when the lookup gives nothing the name
// itself is used as the path.
CControlUI* CDialogBuilder::BuildDocument(const std::wstring& xml, const std::wstring& /*type*/,
                                          CControlUI* parent, int depth)
{
    CMarkup markup;
    std::wstring file;
    if (!xml.empty() && xml.front() == L'<') {
        file = kStringSource;
        markup.Load(platform::WideToUtf8(xml));
    } else {
        const std::wstring mapped = CResourceManager::GetInstance().GetXmlPath(xml);
        file = NormalizePath(mapped.empty() ? xml : mapped);
        if (file.empty()) {
            Error(xml, 0, L"no layout named");
            return nullptr;
        }
        markup.LoadFromFile(JoinPath(CPaintManagerUI::GetResourcePath(), file));
    }
    // A document that cannot be parsed gives no tree at all, reported at the line the parser
    // names.
    if (!markup.IsValid()) {
        Error(file, markup.GetErrorLine(), markup.GetLastError());
        return nullptr;
    }
    const CMarkupNode& root = *markup.GetRoot();
    if (EqualsIgnoringCase(root.GetName(), L"Window")) {
        ApplyWindowAttributes(root, file);
        // Window attributes are applied before any child element is built.
        return Parse(root, file, parent, depth);
    }
    // A document without <Window>: its root element is the tree's root.
    return ParseElement(root, file, parent, depth);
}

// Elements that yield no control (Font, Default, Image, Style, or ones that failed) return null
// and are skipped. With a parent, every control has already been added to it inside ParseElement,
// so returning only the first loses nothing.
CControlUI* CDialogBuilder::Parse(const CMarkupNode& node, const std::wstring& file,
                                  CControlUI* parent, int depth)
{
    CControlUI* first = nullptr;
    for (const auto& child : node.GetChildren()) {
        CControlUI* built = ParseElement(*child, file, parent, depth);
        if (built == nullptr)
            continue;
        if (first == nullptr) {
            first = built;
        } else if (parent == nullptr) {
            // Without a parent only one control can be returned; a second would leak.
            Error(file, child->GetLine(),
                  L"more than one root control; <" + child->GetName() + L"> ignored");
            delete built;
        }
    }
    return first;
}

CControlUI* CDialogBuilder::ParseElement(const CMarkupNode& node, const std::wstring& file,
                                         CControlUI* parent, int depth)
{
    const std::wstring& name = node.GetName();
    // The folded key makes element matching case-insensitive; the name as written is kept for
    // control creation and messages.
    const std::wstring key = FoldCase(name);
    if (key == L"font") {
        AddFont(node, file);
        return nullptr;
    }
    if (key == L"default") {
        AddDefault(node, file);
        return nullptr;
    }
    if (key == L"image" || key == L"style") {
        return nullptr;  // preload hints of other layout versions; images load on first use
    }
    // Example: count="3" builds the source three times into the same parent; without a count
    // attribute it is built once.
    if (key == L"include") {
        const std::wstring source = node.GetAttributeValue(L"source");
        int count = 1;
        if (node.HasAttribute(L"count")) {
            const auto v = ParseInt(node.GetAttributeValue(L"count"));
            if (!v || *v < 1 || *v > kMaxIncludeCount) {
                Error(file, node.GetLine(), L"malformed value of attribute count on <Include>");
                return nullptr;
            }
            count = *v;
        }
        if (source.empty()) {
            Error(file, node.GetLine(), L"<Include> without source");
            return nullptr;
        }
        // An include that includes itself (directly or not) would never end.
        if (depth >= kMaxIncludeDepth) {
            Error(file, node.GetLine(), L"includes nested too deeply at " + source);
            return nullptr;
        }
        if (!m_includesEnabled) {
            Error(file, node.GetLine(), L"includes are switched off; " + source + L" not read");
            return nullptr;
        }
        CControlUI* first = nullptr;
        // Each pass counts toward m_includedDocuments, which is shared by every level of includes
        // in one Create.
        for (int i = 0; i < count; ++i) {
            if (m_includedDocuments >= kMaxIncludedDocuments) {
                Error(file, node.GetLine(), L"too many included layouts at " + source);
                break;
            }
            ++m_includedDocuments;
            // Remembered so the check below can tell whether this build added errors.
            const size_t before = m_errors.size();
            CControlUI* built = BuildDocument(source, {}, parent, depth + 1);
            // A null result with a new line-0 error naming another file means the included layout
            // could not be loaded. The extra error marks the <Include> line, and the loop stops
            // because later passes would fail in the same way.
            if (built == nullptr && m_errors.size() > before && m_errors.back().line == 0 &&
                m_errors.back().file != file) {
                // Point at the include too, so the author finds where the missing file is named.
                Error(file, node.GetLine(), L"cannot include " + source);
                break;
            }
            // With a parent, later copies are already inside it; without one, only the first can
            // be returned, so the others are deleted.
            if (first == nullptr)
                first = built;
            else if (parent == nullptr)
                delete built;
        }
        return first;
    }

    // The callback is asked first; the factory is tried only when it returns null.
    CControlUI* control = m_callback != nullptr ? m_callback->CreateControl(name) : nullptr;
    if (control == nullptr)
        control = CControlFactory::GetInstance().CreateControl(name);
    if (control == nullptr) {
        Error(file, node.GetLine(), L"unknown element <" + name + L">");
        return nullptr;
    }
    if (m_manager != nullptr) {
        if (const std::wstring* defaults = m_manager->GetDefaultAttributeList(name)) {
            // The manager's default attribute list for this element name is applied first, so the
            // element's own attributes are set after it.
            if (control->ApplyAttributeList(*defaults) == AttributeResult::Malformed)
                Error(file, node.GetLine(), L"malformed default attributes for <" + name + L">");
        }
    }
    ApplyAttributes(*control, node, file);
    // Children add themselves to control, so their return values are not needed. Depth is passed
    // on unchanged.
    for (const auto& child : node.GetChildren())
        ParseElement(*child, file, control, depth);
    if (parent != nullptr) {
        auto* container = static_cast<CContainerUI*>(parent->GetInterface(L"Container"));
        // A parent that does not expose "Container", or whose Add refuses the control, cannot hold
        // it; the control is deleted and null is returned.
        if (container == nullptr || !container->Add(control)) {
            Error(file, node.GetLine(),
                  L"<" + name + L"> cannot be placed in " + parent->GetClass());
            delete control;
            return nullptr;
        }
    }
    // Without a parent the caller owns the returned control.
    return control;
}

void CDialogBuilder::ApplyAttributes(CControlUI& control, const CMarkupNode& node,
                                     const std::wstring& file)
{
    for (const auto& [attr, value] : node.GetAttributes()) {
        // Only Malformed and Unknown are reported; any other result passes silently.
        const AttributeResult r = control.SetAttribute(attr, value);
        if (r == AttributeResult::Malformed)
            Error(file, node.GetLine(),
                  L"malformed value \"" + value + L"\" of attribute " + attr + L" on <" +
                      node.GetName() + L">");
        else if (r == AttributeResult::Unknown)
            Warning(file, node.GetLine(),
                    L"unknown attribute " + attr + L" on <" + node.GetName() + L">");
    }
}

void CDialogBuilder::ApplyWindowAttributes(const CMarkupNode& node, const std::wstring& file)
{
    // Without a paint manager the window attributes are dropped without any warning.
    if (m_manager == nullptr)
        return;
    for (const auto& [attr, value] : node.GetAttributes()) {
        const std::wstring key = FoldCase(attr);
        bool ok = true;
        if (key == L"size" || key == L"mininfo" || key == L"maxinfo" || key == L"roundcorner") {
            const auto v = ParseSize(value, key == L"roundcorner");
            ok = v && v->cx >= 0 && v->cy >= 0;
            if (ok) {
                if (key == L"size")
                    m_manager->SetInitSize(*v);
                else if (key == L"mininfo")
                    m_manager->SetMinInfo(*v);
                else if (key == L"maxinfo")
                    m_manager->SetMaxInfo(*v);
                else
                    m_manager->SetRoundCorner(*v);
            }
        } else if (key == L"caption" || key == L"sizebox") {
            const auto v = ParseRect(value);
            ok = v.has_value();
            if (ok)
                key == L"caption" ? m_manager->SetCaptionRect(*v) : m_manager->SetSizeBox(*v);
        } else if (key == L"bktrans") {
            const auto v = ParseBool(value);
            ok = v.has_value();
            if (ok)
                m_manager->SetLayered(*v);
        } else if (key == L"alpha") {
            const auto v = ParseInt(value);
            // Alpha must fit a byte, 0..255, before the narrowing cast.
            ok = v && *v >= 0 && *v <= 255;
            if (ok)
                m_manager->SetTransparent(static_cast<uint8_t>(*v));
        } else if (key == L"disabledfontcolor" || key == L"defaultfontcolor") {
            const auto v = ParseColor(value);
            ok = v.has_value();
            if (ok)
                key == L"defaultfontcolor" ? m_manager->SetDefaultFontColor(*v)
                                           : m_manager->SetDefaultDisabledColor(*v);
        } else {
            // ok stays true here, so an unknown attribute is only a warning, never also an error.
            Warning(file, node.GetLine(), L"unknown attribute " + attr + L" on <Window>");
        }
        if (!ok)
            Error(file, node.GetLine(),
                  L"malformed value \"" + value + L"\" of attribute " + attr + L" on <Window>");
    }
}

void CDialogBuilder::AddFont(const CMarkupNode& node, const std::wstring& file)
{
    UIFontSpec fontSpec;
    // -1 stands for "no id given"; a valid id attribute must be non-negative.
    int id = -1;
    bool shared = false;
    bool isDefault = false;
    for (const auto& [attr, value] : node.GetAttributes()) {
        const std::wstring key = FoldCase(attr);
        bool ok = true;
        if (key == L"id") {
            const auto v = ParseInt(value);
            ok = v && *v >= 0;
            if (ok)
                id = *v;
        } else if (key == L"name" || key == L"face") {
            // name and face set the same field; whichever comes later in the attribute list wins.
            fontSpec.face = value;
        } else if (key == L"size") {
            const auto v = ParseInt(value);
            ok = v && *v > 0 && *v <= kMaxFontSize;
            if (ok)
                fontSpec.size = *v;
        } else if (key == L"bold" || key == L"underline" || key == L"italic" || key == L"shared" ||
                   key == L"default") {
            const auto v = ParseBool(value);
            ok = v.has_value();
            if (ok) {
                if (key == L"bold")
                    fontSpec.bold = *v;
                else if (key == L"underline")
                    fontSpec.underline = *v;
                else if (key == L"italic")
                    fontSpec.italic = *v;
                else if (key == L"shared")
                    shared = *v;
                else
                    isDefault = *v;
            }
        } else {
            Warning(file, node.GetLine(), L"unknown attribute " + attr + L" on <Font>");
        }
        if (!ok) {
            Error(file, node.GetLine(),
                  L"malformed value \"" + value + L"\" of attribute " + attr + L" on <Font>");
            // The first malformed attribute abandons the whole font. For example, size="600"
            // records an error and nothing is registered.
            return;
        }
    }
    // Without a manager the font is parsed but discarded, and the missing-id error below is not
    // raised either.
    if (m_manager == nullptr)
        return;
    // A font can be both registered under its id and made the default: id="0" default="true" does
    // both.
    if (id >= 0)
        m_manager->AddFont(id, fontSpec, shared);
    if (isDefault)
        m_manager->SetDefaultFont(fontSpec, shared);
    // A font with neither an id nor default="true" has no effect, so it is reported.
    if (id < 0 && !isDefault)
        Error(file, node.GetLine(), L"<Font> without id");
}

void CDialogBuilder::AddDefault(const CMarkupNode& node, const std::wstring& file)
{
    const std::wstring name = node.GetAttributeValue(L"name");
    // The name is the element the defaults apply to; without it nothing can be registered.
    if (name.empty()) {
        Error(file, node.GetLine(), L"<Default> without name");
        return;
    }
    bool shared = false;
    if (node.HasAttribute(L"shared")) {
        const auto v = ParseBool(node.GetAttributeValue(L"shared"));
        if (!v) {
            Error(file, node.GetLine(), L"malformed value of attribute shared on <Default>");
            return;
        }
        shared = *v;
    }
    if (m_manager != nullptr)
        m_manager->AddDefaultAttributeList(name, node.GetAttributeValue(L"value"), shared);
}

}  // namespace dw::ui
