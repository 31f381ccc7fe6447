// The update list's rows from what the device list knows: which family row gets which version,
// what a receiver changes, and how a release number reads.

#include <gtest/gtest.h>

#include <vector>

#include "platform/store/RegistryKeys.h"
#include "shell/settings/UpdateRows.h"

namespace dw {
namespace {

// Builds the update list's rows from device version readings and checks them through
// FillModelRows, CollectUpdateRows, DescribeUpdateRow and FormatReleaseNumber. Each reading
// carries a family row, a position, a connection state, a receiver flag, a link flag and a
// version, and later readings in the list act on what earlier ones left. The row constants index
// the fixed rows; the program's own row sits at kApplicationModelRow and takes the version passed
// to FillModelRows.
constexpr int kMouseRow = 0;
constexpr int kKeyboardRow = 1;
constexpr int kMousepadRow = 2;

// Cable reading: the fourth field is false (not a receiver) and the fifth is true, so the version
// applies directly to the family's row.
DeviceVersionReading Cable(int family, int position, uint16_t version)
{
    return {family, position, true, false, true, version};
}

// Receiver reading: differs from Cable only in the fourth field being true, with the fifth field
// saying whether the device behind the receiver is linked.
DeviceVersionReading Receiver(int family, int position, bool linked, uint16_t version)
{
    return {family, position, true, true, linked, version};
}

TEST(UpdateRows, VersionsComeFromTheConnectionTheDeviceIsReachedThrough)
{
    struct Case {
        const char* what;
        std::vector<DeviceVersionReading> readings;
        std::array<int32_t, 3> versions;  // mouse, keyboard, mousepad
        std::array<int32_t, 3> updateFlags;
    };
    // Readings are applied in list order, so in the receiver and closed-connection cases the
    // second reading decides the row: an unlinked receiver leaves 0x0110 in place, while a reading
    // whose third field is false sets the mousepad row back to 0. A family of -1 clears the row
    // named by its position field, here 2, the mousepad row. Only the linked-receiver case turns a
    // row's update flag to -1.
    const Case cases[] = {
        {"nothing listed", {}, {0, 0, 0}, {1, 1, 1}},
        {"keyboard by cable", {Cable(kKeyboardRow, 0, 0x0105)}, {0, 0x0105, 0}, {1, 1, 1}},
        {"mouse through its linked receiver",
         {Receiver(kMouseRow, 0, true, 0x0103)},
         {0x0103, 0, 0},
         {-1, 1, 1}},
        {"a receiver whose mouse is off keeps what the row had",
         {Cable(kMouseRow, 0, 0x0110), Receiver(kMouseRow, 1, false, 0x0103)},
         {0x0110, 0, 0},
         {1, 1, 1}},
        {"a closed connection clears the row",
         {Cable(kMousepadRow, 0, 0x0101), {kMousepadRow, 1, false, false, true, 0x0101}},
         {0, 0, 0},
         {1, 1, 1}},
        {"an entry without a device clears the row at its position",
         {Cable(kMousepadRow, 0, 0x0101), {-1, kMousepadRow, false, false, false, 0}},
         {0, 0, 0},
         {1, 1, 1}},
        {"three devices",
         {Cable(kMouseRow, 0, 0x0110), Cable(kKeyboardRow, 1, 0x0105),
          Cable(kMousepadRow, 2, 0x0101)},
         {0x0110, 0x0105, 0x0101},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 10 passed here is what the application row's version must hold for every case.
        const auto rows = FillModelRows(c.readings, 10);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(rows[static_cast<size_t>(row)].version, c.versions[static_cast<size_t>(row)])
                << "row " << row;
            EXPECT_EQ(rows[static_cast<size_t>(row)].updateFlag,
                      c.updateFlags[static_cast<size_t>(row)])
                << "row " << row;
        }
        EXPECT_EQ(rows[kApplicationModelRow].version, 10);
    }
}

TEST(UpdateRows, OnlyRowsWithAVersionAreListedAndTheProgramIsLast)
{
    const std::vector<DeviceVersionReading> readings = {Cable(kKeyboardRow, 0, 0x0105)};
    // The mouse and mousepad rows have version 0, so only the keyboard row and the program row are
    // returned, with the program row last.
    const std::vector<ModelNameEntry> rows = CollectUpdateRows(readings);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].modelCode, kModelNames[kKeyboardRow].modelCode);
    EXPECT_FALSE(IsProgramRow(rows[0]));
    EXPECT_TRUE(IsProgramRow(rows[1]));
    // The program row's version is the installed display version text turned back into a number.
    EXPECT_EQ(static_cast<uint32_t>(rows[1].version),
              platform::VersionNumberFromText(platform::InstalledDisplayVersion()));
}

TEST(UpdateRows, TextsOfARow)
{
    const std::vector<ModelNameEntry> rows =
        CollectUpdateRows(std::vector{Cable(kMouseRow, 0, 0x0110)});
    ASSERT_EQ(rows.size(), 2u);
    // 0x0110 is shown as "1.10", and the available text stays empty because there is no update
    // source.
    const UpdateRowText mouse = DescribeUpdateRow(rows[0]);
    EXPECT_EQ(mouse.name, L"MS");
    EXPECT_EQ(mouse.installed, L"1.10");
    EXPECT_TRUE(mouse.available.empty()) << "no update source: nothing is available";
    const UpdateRowText program = DescribeUpdateRow(rows[1]);
    EXPECT_TRUE(program.isProgram);
    EXPECT_EQ(program.installed, platform::InstalledDisplayVersion());
}

TEST(UpdateRows, ReleaseNumbersReadAsMajorDotMinor)
{
    // Each byte is shown as its two hex digits: 0x0110 reads "1.10", not "1.16", and 0x1234 reads
    // "12.34". A leading zero is dropped from the major part only, so 0x0000 reads "0.00".
    const std::pair<uint16_t, const wchar_t*> cases[] = {
        {0x0105, L"1.05"}, {0x0110, L"1.10"}, {0x1234, L"12.34"}, {0x0000, L"0.00"}};
    for (const auto& [release, text] : cases)
        EXPECT_EQ(FormatReleaseNumber(release), text) << release;
}

}  // namespace
}  // namespace dw
