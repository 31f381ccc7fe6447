// "AudioFile.json": what a read makes of missing, wrong and extreme values, and that a write
// keeps the styles and the "Device" entry.

#include "profiles/CAudioStyles.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include "platform/Utf8.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

// The result of parse is discarded, so empty or invalid text reaches FromJson as whatever value
// the failed parse leaves behind.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// For each text, the selected style and the second style are checked. The fourth style is always
// compared with the built-in one, to show that an entry for one style leaves the others untouched.
TEST(AudioStylesFile, ReadingKeepsBuiltInValuesForWhatIsMissingOrWrong)
{
    const CAudioStyles builtIn;
    struct Case {
        const char* text;
        size_t selected;
        AudioStyle style1;  // the second style afterwards
    };
    // Selected index 2 is taken, while 7 and -1 fall back to 0. Name keys count from 1 and colour
    // keys from 0, so "nStyleName2" and "nStyleR1" both land in Style(1). Colours are clamped: 300
    // becomes 255 and -3 becomes 0. A wrongly typed name or colour leaves the whole built-in
    // style.
    const Case cases[] = {
        {"", 0, builtIn.Style(1)},
        {"[1, 2]", 0, builtIn.Style(1)},
        {R"({"AudioLightInfo": {"nAudioStyle": 2}})", 2, builtIn.Style(1)},
        {R"({"AudioLightInfo": {"nAudioStyle": 7}})", 0, builtIn.Style(1)},
        {R"({"AudioLightInfo": {"nAudioStyle": -1}})", 0, builtIn.Style(1)},
        {R"({"AudioLightInfo": {"nStyleName2": "Bass", "nStyleR1": 300, "nStyleG1": -3,
             "nStyleB1": 17}})",
         0,
         {L"Bass", 255, 0, 17}},
        {R"({"AudioLightInfo": {"nStyleName2": 5, "nStyleR1": "red"}})", 0, builtIn.Style(1)},
    };
    for (const Case& c : cases) {
        const CAudioStyles styles = CAudioStyles::FromJson(Parse(c.text));
        EXPECT_EQ(styles.Selected(), c.selected) << c.text;
        EXPECT_EQ(styles.Style(1), c.style1) << c.text;
        EXPECT_EQ(styles.Style(3), builtIn.Style(3)) << c.text;
    }
}

// Save followed by Load must reproduce the styles, and must carry the unrelated "Device" member
// through unchanged.
TEST(AudioStylesFile, WritingKeepsStylesAndTheDeviceEntry)
{
    test::TempFolder folder("audio-styles");
    const std::wstring path = platform::Utf8ToWide((folder.Path() / "AudioFile.json").string());
    CAudioStyles styles = CAudioStyles::FromJson(
        Parse(R"({"Device": {"model": 7}, "AudioLightInfo": {"nAudioStyle": 1}})"));
    // Style(2) is written as "nStyleName3" (names count from 1) and "nStyleB2" (colours count from
    // 0), as the checks below show.
    styles.Style(2) = {L"Höhen", 1, 2, 3};
    ASSERT_TRUE(styles.Save(path));

    const CAudioStyles read = CAudioStyles::Load(path);
    EXPECT_EQ(read, styles);
    EXPECT_EQ(read.ToJson()["Device"]["model"].asInt(), 7);
    // The wide name is stored as UTF-8, so ö appears as the two bytes C3 B6.
    EXPECT_EQ(read.ToJson()["AudioLightInfo"]["nStyleName3"].asString(), "H\xC3\xB6hen");
    EXPECT_EQ(read.ToJson()["AudioLightInfo"]["nStyleB2"].asInt(), 3);

    // A file that is missing loads as a default-constructed CAudioStyles, that is, the built-in
    // values.
    EXPECT_EQ(CAudioStyles::Load(path + L".missing"), CAudioStyles()) << "no file: built in";
}

}  // namespace
}  // namespace dw
