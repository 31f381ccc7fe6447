/*
 * Reads and applies the interface language. The stored language id is mapped back to an index of
 * Language.config, which is re-read from disk each time. Apply rebuilds the main window's fonts
 * and records the index, then loads the entry's text file and switches the process-wide resource
 * texts. It sets the backend's dialog locale and stores the id. Last, it lays out and repaints the
 * main window and sends kMsgLanguageChanged to each live pop-up.
 */
#include "shell/frame/CLanguageSwitcher.h"

#include <cstdint>

#include "platform/DebugOutput.h"
#include "platform/store/IRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "shell/frame/MainWindowFonts.h"
#include "shell/frame/ShellFrameMessages.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/IUIBackend.h"

namespace dw {

// Looks up the id in a fixed table. Any id not in the table gives an empty locale string.
std::string LocaleOfLanguageId(int64_t id)
{
    // The language ids of Language.config are Windows locale ids.
    struct Row {
        int64_t id;
        const char* locale;
    };
    constexpr Row kLocales[] = {
        {1028, "zh_TW"}, {1031, "de"}, {1033, "en"}, {1036, "fr"},    {1041, "ja"},
        {1042, "ko"},    {1049, "ru"}, {1054, "th"}, {2052, "zh_CN"}, {3082, "es"},
    };
    for (const Row& row : kLocales)
        if (row.id == id)
            return row.locale;
    return {};
}

CLanguageSwitcher::CLanguageSwitcher(platform::IRegistryStore& store, std::wstring listPath)
    : m_store(store),
      m_listPath(std::move(listPath))
{}

std::optional<std::vector<LanguageEntry>> CLanguageSwitcher::ReadList() const
{
    return LoadLanguageList(m_listPath);
}

int CLanguageSwitcher::ReadLanguageIndex() const
{
    const std::optional<uint32_t> stored =
        m_store.GetDword(platform::kProgramSettingsKey, platform::kLanguageValueName);
    // With no stored value, the default index is used without reading the list at all.
    if (!stored)
        return language::kDefaultIndex;
    return LanguageIndexForId(ReadList(), stored);
}

int CLanguageSwitcher::Apply(int index, const LanguageTargets& targets)
{
    // Reapplying the current index returns before any fonts, texts or windows are touched.
    if (index == m_current)
        return kLanguageUnchanged;

    // The fonts are rebuilt and the index is recorded before the list is checked, so a failed
    // index also becomes current.
    if (targets.mainPaintManager != nullptr)
        RebuildMainWindowFonts(*targets.mainPaintManager);
    m_current = index;

    int result = kLanguageApplied;
    const std::optional<std::vector<LanguageEntry>> list = ReadList();
    // A missing list and an out-of-range index, including a negative one, are both reported as
    // kLanguageNotListed.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) {
        DebugOutput(L"language: no entry " + std::to_wstring(index) + L" in Language.config");
        result = kLanguageNotListed;
    } else {
        const LanguageEntry& entry = (*list)[static_cast<size_t>(index)];
        ui::CResourceManager& resources = ui::CResourceManager::GetInstance();
        // The file is loaded first: a language whose texts cannot be read is neither named
        // current nor stored, and the texts in force stay.
        if (entry.file.empty() || !resources.LoadLanguage(entry.file)) {
            DebugOutput(L"language: the text file '" + entry.file + L"' could not be loaded");
            result = kLanguageFileMissing;
        } else {
            resources.SetLanguage(entry.name);
            // SetLanguage comes before ReloadText, so the reload shows the newly named language.
            resources.ReloadText();
            // The file dialogs' own texts follow the language too.
            if (targets.loop != nullptr &&
                !targets.loop->GetBackend().SetInterfaceLocale(LocaleOfLanguageId(entry.id)))
                DebugOutput(L"language: no translation of the dialogs' own texts for " +
                            entry.name);
            // Only ids from 0 through UINT32_MAX are stored, because the setting is a DWORD. Other
            // ids apply the texts but leave the stored choice as it was.
            if (entry.id >= 0 && entry.id <= static_cast<int64_t>(UINT32_MAX) &&
                m_store.SetDword(platform::kProgramSettingsKey, platform::kLanguageValueName,
                                 static_cast<uint32_t>(entry.id)) == platform::kStoreOk)
                DebugOutput(L"写成功！");
        }
    }

    // The main window is relaid out and repainted whatever the result, including the failure
    // codes.
    if (ui::CPaintManagerUI* pm = targets.mainPaintManager) {
        pm->Invalidate();
        if (ui::CControlUI* root = pm->GetRoot())
            root->NeedUpdate();
        pm->NeedUpdate();
    }
    if (targets.loop != nullptr) {
        for (ui::HWND popup : targets.popups) {
            // Handles are checked with IsWindow because a pop-up listed as open may already have
            // been destroyed.
            if (popup != nullptr && targets.loop->IsWindow(popup))
                targets.loop->SendMessage(popup, shellframe::kMsgLanguageChanged, 0, 0);
        }
    }
    return result;
}

}  // namespace dw
