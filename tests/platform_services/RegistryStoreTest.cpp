// The settings store: what the file store and its double share, then the file's own behaviour
// (round trip through a new object, damaged files, atomic replacement).

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "platform/store/CJsonRegistryStore.h"
#include "platform/store/CMemoryRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "support/TempFolder.h"

namespace dw::platform {
namespace {

using dw::test::TempFolder;

// Missing parent folders are created first, so a damaged document can be planted before any store
// has written there.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary, so the planted bytes land unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test has its own temporary folder. The document sits in folders that do not exist yet, so
// the store's first write must create them.
struct FileStoreMaker {
    TempFolder folder;
    std::unique_ptr<IRegistryStore> Make()
    {
        return std::make_unique<CJsonRegistryStore>(folder /
                                                    "cfg/VEXLO Dunwake 75 tri-mode/registry.json");
    }
};

struct MemoryStoreMaker {
    std::unique_ptr<IRegistryStore> Make() { return std::make_unique<CMemoryRegistryStore>(); }
};

// Each contract test runs on the file store and on the in-memory store.
template <class Maker>
class RegistryStoreContract : public ::testing::Test {
protected:
    Maker maker;
};

using Makers = ::testing::Types<FileStoreMaker, MemoryStoreMaker>;
TYPED_TEST_SUITE(RegistryStoreContract, Makers);

TYPED_TEST(RegistryStoreContract, ValuesKeepTheirTypeAndNamesIgnoreCase)
{
    auto store = this->maker.Make();
    // A fresh store has no value.
    EXPECT_EQ(store->GetDword(kProgramSettingsKey, kLanguageValueName), std::nullopt);

    EXPECT_EQ(store->SetDword(kProgramSettingsKey, kLanguageValueName, 3), kStoreOk);
    // Non-ASCII text checks that wide characters survive.
    EXPECT_EQ(store->SetString(kProgramSettingsKey, L"Theme", L"\u6DF1\u8272"), kStoreOk);
    // The key path and the value name both read back under a different case.
    EXPECT_EQ(store->GetDword(L"software\\vexlo dunwake 75 TRI-MODE", L"language"), 3u);
    EXPECT_EQ(store->GetString(kProgramSettingsKey, L"THEME"), L"\u6DF1\u8272");
    // A value read as the other type is missing, as a registry read of the wrong type fails.
    EXPECT_EQ(store->GetString(kProgramSettingsKey, kLanguageValueName), std::nullopt);
    // Reading a value as the other type finds nothing.
    EXPECT_EQ(store->GetDword(kProgramSettingsKey, L"Theme"), std::nullopt);

    // An overwrite under a lower-case name replaces the one value. UINT32_MAX checks the full
    // 32-bit range.
    EXPECT_EQ(store->SetDword(kProgramSettingsKey, L"language", UINT32_MAX), kStoreOk);
    EXPECT_EQ(store->GetDword(kProgramSettingsKey, kLanguageValueName), UINT32_MAX);

    // An empty key or value name is refused.
    EXPECT_EQ(store->SetDword(L"", kLanguageValueName, 1), kStoreBadArgument);
    EXPECT_EQ(store->SetDword(kProgramSettingsKey, L"", 1), kStoreBadArgument);
}

TYPED_TEST(RegistryStoreContract, InstalledVersionComesFromTheBuildAndIsReadOnly)
{
    auto store = this->maker.Make();
    // The version under the uninstall key comes from the build, not from stored data.
    EXPECT_EQ(store->GetString(kUninstallKey, kDisplayVersionValueName), InstalledDisplayVersion());
    // Writing it is refused with kStoreReadOnly.
    EXPECT_EQ(store->SetString(kUninstallKey, kDisplayVersionValueName, L"9.9.9"), kStoreReadOnly);
    // Lookup ignores case here too. The L"" around the macro makes it a wide literal.
    EXPECT_EQ(
        store->GetString(
            L"SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion\\Uninstall\\VEXLO Dunwake 75 tri-mode",
            L"displayversion"),
        std::wstring(L"" DW_VERSION_STRING ""));
}

TEST(RegistryKeys, VersionTextReadsAsANumberWithoutDots)
{
    struct Case {
        const wchar_t* text;
        uint32_t expected;
    };
    // Dots are removed and the rest is read as a decimal number: "10.0.12" gives 10012. Other
    // characters, empty text, only dots, or values past 4294967295 give 0.
    const Case cases[] = {
        {L"1.2.3", 123},
        {L"0.1.0", 10},
        {L"10.0.12", 10012},
        {L"", 0},
        {L"...", 0},
        {L"1.2-beta", 0},
        {L"4294967295", 4294967295u},
        {L"4294967296", 0},
        {L"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        // The wide text is printed readably in the trace.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(VersionNumberFromText(c.text), c.expected);
    }
}

class JsonRegistryStoreTest : public ::testing::Test {
protected:
    std::string Path() const { return folder / "cfg/VEXLO Dunwake 75 tri-mode/registry.json"; }
    TempFolder folder;
};

TEST_F(JsonRegistryStoreTest, ValuesSurviveIntoANewStoreAndOtherValuesAreKept)
{
    {
        // writer is destroyed at the brace before reader is made, so reader sees only the file.
        CJsonRegistryStore writer(Path());
        ASSERT_EQ(writer.SetDword(kProgramSettingsKey, kLanguageValueName, 2), kStoreOk);
        ASSERT_EQ(writer.SetString(L"SOFTWARE\\Other", L"Name", L"kept"), kStoreOk);
        // The second write of the same value replaces it while the other key is kept.
        ASSERT_EQ(writer.SetDword(kProgramSettingsKey, kLanguageValueName, 5), kStoreOk);
    }
    CJsonRegistryStore reader(Path());
    EXPECT_EQ(reader.GetDword(kProgramSettingsKey, kLanguageValueName), 5u);
    EXPECT_EQ(reader.GetString(L"SOFTWARE\\Other", L"Name"), L"kept");
    // Only the document is left in the folder: no temporary file.
    size_t files = 0;
    // Every entry in the document's folder is counted.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path())) {
        (void)entry;
        ++files;
    }
    // One entry: the document itself.
    EXPECT_EQ(files, 1u);
}

TEST_F(JsonRegistryStoreTest, DamagedDocumentsReadAsEmptyAndAreReplacedOnWrite)
{
    struct Case {
        const char* what;
        std::string content;
    };
    // Each content is unreadable as keys holding strings or whole numbers from 0 to 4294967295.
    // The list covers syntax errors, wrong shapes, out-of-range or non-whole numbers, 100000
    // nested brackets, and a document 8 bytes past kMaxDocumentBytes.
    const Case cases[] = {
        {"empty file", ""},
        {"not JSON", "\x01\x02garbage{{{"},
        {"truncated", "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": { \"LANGUAGE\": 2"},
        {"array at the top", "[1, 2, 3]"},
        {"key is not an object", "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": 7 }"},
        {"negative number", "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": { \"LANGUAGE\": -1 } }"},
        {"number too large",
         "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": { \"LANGUAGE\": 4294967296 } }"},
        {"fraction", "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": { \"LANGUAGE\": 1.5 } }"},
        {"boolean", "{ \"SOFTWARE\\\\VEXLO Dunwake 75 tri-mode\": { \"LANGUAGE\": true } }"},
        {"deep nesting", std::string(100000, '[')},
        {"oversized",
         "{\"a\":\"" + std::string(CJsonRegistryStore::kMaxDocumentBytes, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the previous case's file, so each case starts from its own content.
        WriteFile(Path(), c.content);
        CJsonRegistryStore store(Path());
        EXPECT_EQ(store.GetDword(kProgramSettingsKey, kLanguageValueName), std::nullopt);
        EXPECT_EQ(store.GetString(kProgramSettingsKey, kLanguageValueName), std::nullopt);
        // A write still succeeds and replaces the damaged file.
        EXPECT_EQ(store.SetDword(kProgramSettingsKey, kLanguageValueName, 4), kStoreOk);
        // A store made after the write reads 4 back, so the replacement is a valid document.
        EXPECT_EQ(CJsonRegistryStore(Path()).GetDword(kProgramSettingsKey, kLanguageValueName), 4u);
    }
}

TEST_F(JsonRegistryStoreTest, AFailedWriteLeavesTheDocumentAsItWas)
{
    CJsonRegistryStore store(Path());
    ASSERT_EQ(store.SetDword(kProgramSettingsKey, kLanguageValueName, 1), kStoreOk);
    // The document's bytes after the good write.
    const std::string before = ReadFile(Path());
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(Path() + ".tmp-" + std::to_string(getpid()));
    // The temporary file's path, the document path plus ".tmp-" and the process id, is taken by
    // the folder just made, so the write fails.
    EXPECT_EQ(store.SetDword(kProgramSettingsKey, kLanguageValueName, 2), kStoreWriteFailed);
    // The document keeps its old bytes.
    EXPECT_EQ(ReadFile(Path()), before);
    // The store's own view keeps 1 as well: a failed write does not change the value in memory.
    EXPECT_EQ(store.GetDword(kProgramSettingsKey, kLanguageValueName), 1u);

    // A store that has no place at all (no home folder) reads empty and cannot write.
    CJsonRegistryStore nowhere("");
    // An empty path stands for a store with no place on disk.
    EXPECT_EQ(nowhere.GetDword(kProgramSettingsKey, kLanguageValueName), std::nullopt);
    EXPECT_EQ(nowhere.SetDword(kProgramSettingsKey, kLanguageValueName, 1), kStoreWriteFailed);
}

}  // namespace
}  // namespace dw::platform
