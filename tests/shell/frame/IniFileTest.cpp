// The INI writer behind "main.ini": a value is set without disturbing the rest of the file, and
// the file on disk is replaced whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/frame/IniFile.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

struct SetCase {
    const char* name;
    const char* before;
    const char* after;
};

// Every case sets FLAGS=1 in [SKINIMAGE].
const SetCase kSetCases[] = {
    {"empty file gets the section", "", "[SKINIMAGE]\nFLAGS=1\n"},
    {"existing key is replaced", "[SKINIMAGE]\nFLAGS=0\nIMAGE=a.png\n",
     "[SKINIMAGE]\nFLAGS=1\nIMAGE=a.png\n"},
    {"names ignore case", "[skinimage]\nflags=0\n", "[skinimage]\nFLAGS=1\n"},
    {"key added at the end of its section, not the file",
     "[SKINIMAGE]\nIMAGE=a.png\n\n[OTHER]\nX=1\n",
     "[SKINIMAGE]\nIMAGE=a.png\nFLAGS=1\n\n[OTHER]\nX=1\n"},
    {"same key in another section is left alone", "[OTHER]\nFLAGS=7\n",
     "[OTHER]\nFLAGS=7\n[SKINIMAGE]\nFLAGS=1\n"},
    {"CR LF lines are read and kept", "[SKINIMAGE]\r\nFLAGS=0\r\n", "[SKINIMAGE]\r\nFLAGS=1\r\n"},
    {"new lines end as the first line does", "[OTHER]\r\nX=1\r\n",
     "[OTHER]\r\nX=1\r\n[SKINIMAGE]\r\nFLAGS=1\r\n"},
    // Line ends are part of the lines the write does not touch: a carriage return that belongs
    // to a line's text stays, and so does a mix of line ends.
    {"untouched lines keep their exact ends", "[OTHER]\nX=1\r\r\nY=2\r\n[SKINIMAGE]\nFLAGS=0\n",
     "[OTHER]\nX=1\r\r\nY=2\r\n[SKINIMAGE]\nFLAGS=1\n"},
    {"a last line without a line end gets one before a new line", "[SKINIMAGE]\nIMAGE=a.png",
     "[SKINIMAGE]\nIMAGE=a.png\nFLAGS=1\n"},
    {"a replaced last line keeps having no line end", "[SKINIMAGE]\nFLAGS=0",
     "[SKINIMAGE]\nFLAGS=1"},
    {"a carriage return ending the last line stays its text", "[OTHER]\nX=1\r",
     "[OTHER]\nX=1\r\r\n[SKINIMAGE]\nFLAGS=1\n"},
    {"comments and stray lines are kept", "; note\n[SKINIMAGE]\njunk\nFLAGS = 0\n",
     "; note\n[SKINIMAGE]\njunk\nFLAGS=1\n"},
    // A section written twice: the reader finds the key in the second place, so the writer
    // must change it there rather than add a copy that the reader never sees.
    {"key in a repeated section is replaced where it is",
     "[SKINIMAGE]\nIMAGE=a.png\n[OTHER]\nX=1\n[SKINIMAGE]\nFLAGS=0\n",
     "[SKINIMAGE]\nIMAGE=a.png\n[OTHER]\nX=1\n[SKINIMAGE]\nFLAGS=1\n"},
    {"new key goes to the first of repeated sections",
     "[SKINIMAGE]\nIMAGE=a.png\n[OTHER]\n[SKINIMAGE]\nY=2\n",
     "[SKINIMAGE]\nIMAGE=a.png\nFLAGS=1\n[OTHER]\n[SKINIMAGE]\nY=2\n"},
};

TEST(IniFile, SetValueKeepsTheRestOfTheFile)
{
    for (const SetCase& c : kSetCases) {
        EXPECT_EQ(SetIniValue(c.before, "SKINIMAGE", "FLAGS", "1"), c.after) << c.name;
        EXPECT_EQ(
            GetIniValue(SetIniValue(c.before, "SKINIMAGE", "FLAGS", "1"), "SKINIMAGE", "FLAGS"),
            "1")
            << c.name;
    }
}

struct RefusedCase {
    const char* name;
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// Entries that would not read back as written, or would add lines of their own.
const RefusedCase kRefusedCases[] = {
    {"line break in the value adds a section", "SKINIMAGE", "IMAGE", "a.png\n[OTHER]\nX=1"},
    {"carriage return in the value", "SKINIMAGE", "IMAGE", "a\rb"},
    {"line break in the key", "SKINIMAGE", "IM\nAGE", "1"},
    {"line break in the section", "SKIN\nIMAGE", "IMAGE", "1"},
    {"equals sign in the key", "SKINIMAGE", "A=B", "1"},
    {"key read as a comment", "SKINIMAGE", ";IMAGE", "1"},
    {"key read as a section", "SKINIMAGE", "[IMAGE", "1]"},
    {"empty key", "SKINIMAGE", "", "1"},
    {"empty section", "", "IMAGE", "1"},
    {"blanks around the key", "SKINIMAGE", " IMAGE", "1"},
    {"blanks around the section", "SKINIMAGE ", "IMAGE", "1"},
};

TEST(IniFile, EntriesThatWouldNotReadBackLeaveTheTextAlone)
{
    const std::string before = "[SKINIMAGE]\nIMAGE=a.png\n";
    for (const RefusedCase& c : kRefusedCases) {
        EXPECT_FALSE(IsWritableIniEntry(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(SetIniValue(before, c.section, c.key, c.value), before) << c.name;
    }
    EXPECT_TRUE(IsWritableIniEntry("SKINIMAGE", "IMAGE", " padded value = fine "));
}

class IniFileOnDisk : public ::testing::Test {
protected:
    std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const dw::test::TempFolder m_temp{"ini"};
    const std::filesystem::path folder = m_temp.Path();
};

TEST_F(IniFileOnDisk, WritesIntoAMissingFolderAndUpdatesInPlace)
{
    const std::string path = (folder / "sub" / "main.ini").string();
    ASSERT_TRUE(WriteIniValue(path, "SKINIMAGE", "FLAGS", "1"));
    ASSERT_TRUE(WriteIniValue(path, "SKINIMAGE", "IMAGE", "skin/bg_ember.png"));
    ASSERT_TRUE(WriteIniValue(path, "SKINIMAGE", "FLAGS", "0"));
    EXPECT_EQ(Read(path), "[SKINIMAGE]\nFLAGS=0\nIMAGE=skin/bg_ember.png\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(IniFileOnDisk, AFolderInThePlaceOfTheFileIsLeftAlone)
{
    const std::filesystem::path path = folder / "main.ini";
    std::filesystem::create_directories(path);
    EXPECT_FALSE(WriteIniValue(path.string(), "SKINIMAGE", "FLAGS", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(IniFileOnDisk, AnImageNameWithALineBreakIsNotWritten)
{
    const std::string path = (folder / "main.ini").string();
    ASSERT_TRUE(WriteIniValue(path, "SKINIMAGE", "IMAGE", "skin/bg_ember.png"));
    EXPECT_FALSE(WriteIniValue(path, "SKINIMAGE", "IMAGE", "skin/x\n[SKINIMAGE]\nFLAGS=9"));
    EXPECT_EQ(Read(path), "[SKINIMAGE]\nIMAGE=skin/bg_ember.png\n");
}

}  // namespace
}  // namespace dw
