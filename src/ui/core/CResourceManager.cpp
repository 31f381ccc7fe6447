/*
 * Holds the skin's resource index and language texts for the whole process in one function-local
 * instance. LoadResource and LoadLanguage parse an XML file from the resource folder. Each
 * replaces its stored map only after the whole file has been read, so a failed load leaves the
 * earlier data in place. GetText asks the optional query interface first, then the language map,
 * and finally hands back the key itself. ReloadText walks every paint manager so their controls
 * show the current texts.
 */
#include "ui/core/CResourceManager.h"

#include "ui/core/CControlUI.h"
#include "ui/core/CMarkup.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIDebug.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

std::wstring Resolve(const std::wstring& file)
{
    return JoinPath(CPaintManagerUI::GetResourcePath(), file);
}

// Collects id -> path pairs from every element that has both, at any depth.
void CollectResources(const CMarkupNode& node, std::map<std::wstring, std::wstring>& out)
{
    std::wstring id = node.GetAttributeValue(L"id");
    // "path" wins over "file" when an element has both. A later element with the same id
    // overwrites an earlier one, in depth-first order.
    std::wstring path = node.HasAttribute(L"path") ? node.GetAttributeValue(L"path")
                                                   : node.GetAttributeValue(L"file");
    if (!id.empty() && !path.empty())
        out[id] = NormalizePath(path);
    for (const auto& child : node.GetChildren())
        CollectResources(*child, out);
}

}  // namespace

CResourceManager& CResourceManager::GetInstance()
{
    static CResourceManager instance;
    return instance;
}

bool CResourceManager::LoadResource(const std::wstring& indexFile)
{
    CMarkup markup;
    // An empty name falls back to the default index file.
    const std::wstring path = Resolve(indexFile.empty() ? std::wstring(L"res.xml") : indexFile);
    if (!markup.LoadFromFile(path)) {
        UIDebugOutput(L"resource index " + path + L":" + std::to_wstring(markup.GetErrorLine()) +
                      L": " + markup.GetLastError());
        return false;
    }
    // Collected into a local map, so the stored index changes only once the whole tree has been
    // read.
    std::map<std::wstring, std::wstring> resources;
    CollectResources(*markup.GetRoot(), resources);
    m_resources = std::move(resources);
    return true;
}

std::wstring CResourceManager::GetXmlPath(const std::wstring& id) const
{
    const auto it = m_resources.find(id);
    return it == m_resources.end() ? std::wstring{} : it->second;
}

void CResourceManager::ResetResourceMap()
{
    m_resources.clear();
}

bool CResourceManager::LoadLanguage(const std::wstring& file)
{
    CMarkup markup;
    const std::wstring path = Resolve(file);
    // The load result is not checked here; ApplyLanguage tests the markup's validity and logs the
    // error line.
    markup.LoadFromFile(path);
    return ApplyLanguage(markup, path);
}

bool CResourceManager::LoadLanguageText(std::string_view utf8)
{
    CMarkup markup;
    markup.Load(utf8);
    // "<string>" only names the source in a log message.
    return ApplyLanguage(markup, L"<string>");
}

bool CResourceManager::ApplyLanguage(const CMarkup& markup, const std::wstring& source)
{
    if (!markup.IsValid()) {
        UIDebugOutput(L"language file " + source + L":" + std::to_wstring(markup.GetErrorLine()) +
                      L": " + markup.GetLastError());
        return false;
    }
    std::map<std::wstring, std::wstring> texts;
    for (const auto& child : markup.GetRoot()->GetChildren()) {
        // "key" is preferred over "id", and children with neither are skipped.
        const std::wstring key = child->HasAttribute(L"key") ? child->GetAttributeValue(L"key")
                                                             : child->GetAttributeValue(L"id");
        if (key.empty())
            continue;
        // The text comes from "value", then "text", then the element's inner text. For a repeated
        // key the last element wins.
        texts[key] = child->HasAttribute(L"value")  ? child->GetAttributeValue(L"value")
                     : child->HasAttribute(L"text") ? child->GetAttributeValue(L"text")
                                                    : child->GetText();
    }
    m_texts = std::move(texts);
    const std::wstring name = markup.GetRoot()->GetAttributeValue(L"name");
    // The file's name only fills an empty language, so a name set earlier by SetLanguage or a
    // previous file stays.
    if (!name.empty() && m_language.empty())
        m_language = name;
    return true;
}

std::wstring CResourceManager::GetText(const std::wstring& key,
                                       const std::wstring& controlClass) const
{
    // An empty answer counts as no answer, so the query interface cannot make a text blank.
    if (m_query != nullptr) {
        std::wstring answer = m_query->QueryControlText(key, controlClass);
        if (!answer.empty())
            return answer;
    }
    const auto it = m_texts.find(key);
    // Unknown keys come back as themselves, so the raw key shows rather than an empty text.
    return it == m_texts.end() ? key : it->second;
}

bool CResourceManager::HasText(const std::wstring& key) const
{
    return m_texts.count(key) > 0;
}

void CResourceManager::ReloadText()
{
    for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
        if (CControlUI* root = manager->GetRoot())
            root->ReloadText();
        // Every manager is asked to update, including one without a root, after its controls
        // reloaded their texts.
        manager->NeedUpdate();
    }
}

void CResourceManager::Release()
{
    m_resources.clear();
    m_texts.clear();
    m_language.clear();
    // The query interface is only forgotten here, not deleted.
    m_query = nullptr;
}

}  // namespace dw::ui
