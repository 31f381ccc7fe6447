/*
 * Tests the HID report descriptor parser and the decoders that read reports through its result.
 * ParseHidReportDescriptor turns descriptor bytes into collections, each carrying its usage,
 * report ids, per-type report byte lengths and the button and value caps found in it.
 * GetHidUsages, HidMaxUsageListLength, GetHidUsageValue and GetHidScaledUsageValue then work on
 * one parsed collection and a raw report. Most tests are tables of rows run under SCOPED_TRACE.
 * The malformed-descriptor tests check both the error returned and that a failed parse clears its
 * output, and the bounds test checks that each limit value itself is still accepted.
 */
#include "platform/hid/HidReportDescriptor.h"

#include <gtest/gtest.h>

#include <array>

#include "TestDescriptors.h"

namespace dw::hid {
namespace {

using test::kBootKeyboard;
using test::kBootMouse;
using test::kJoystick;
using test::kReceiver;

using Bytes = std::vector<uint8_t>;

// Usage page numbers that the parsed caps and collections are compared against.
constexpr uint16_t kGenericDesktop = 0x01;
constexpr uint16_t kKeyboardPage = 0x07;
constexpr uint16_t kLedPage = 0x08;
constexpr uint16_t kButtonPage = 0x09;
constexpr uint16_t kConsumerPage = 0x0C;
constexpr uint16_t kVendorPage = 0xFF1C;

// The failure is recorded but not fatal, so d is returned even after a failed parse; tests that
// then call collections.at(0) fail with an exception instead of reading past an empty vector.
HidReportDescriptor Parse(const std::vector<uint8_t>& bytes)
{
    HidReportDescriptor d;
    const HidDescriptorError e = ParseHidReportDescriptor(bytes, d);
    EXPECT_EQ(e, HidDescriptorError::None) << HidDescriptorErrorName(e);
    return d;
}

// Decodes the pressed usages of one page from an input report, checks the status against expected,
// and returns only the first count entries that were written.
std::vector<uint16_t> Usages(const HidCollection& c, uint16_t page,
                             const std::vector<uint8_t>& report,
                             HidStatus expected = HidStatus::Success)
{
    // A buffer of 32 slots is more than any usage list in these tests needs; the zeroed slots past
    // count are never returned.
    std::array<uint16_t, 32> buffer{};
    size_t count = 0;
    EXPECT_EQ(GetHidUsages(c, HidReportType::Input, page, report, buffer, count), expected);
    return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count)};
}

// --- Capabilities --------------------------------------------------------------------------

struct CapsRow {
    const char* name;
    const std::vector<uint8_t>* descriptor;
    // Index into the descriptor's collections, which are kept in descriptor order.
    size_t collection;
    uint16_t usagePage, usage;
    bool usesIds;
    // For collections without report ids the expected list is {0}, the id that such reports carry
    // in their first byte.
    std::vector<uint8_t> reportIds;
    // Byte lengths include a leading report id byte even without ids: the boot mouse has a 1-byte
    // button field plus 1-byte X and Y, so its input length is 1 + 3 = 4.
    uint16_t inputLength, outputLength, featureLength;
    // Counts of caps per report type. Constant fields such as the keyboard's reserved byte or the
    // mouse's padding bits do not count, so the boot keyboard has 2 input button caps (modifiers
    // and key array) and 1 output cap (LEDs).
    size_t inButtons, inValues, outButtons, outValues;
};

TEST(HidReportDescriptor, CollectionCapabilities)
{
    const std::vector<CapsRow> rows = {
        {"boot keyboard",
         &kBootKeyboard,
         0,
         kGenericDesktop,
         0x06,
         false,
         {0},
         9,
         2,
         0,
         2,
         0,
         1,
         0},
        {"boot mouse", &kBootMouse, 0, kGenericDesktop, 0x02, false, {0}, 4, 0, 0, 1, 2, 0, 0},
        {"receiver keyboard", &kReceiver, 0, kGenericDesktop, 0x06, true, {1}, 9, 2, 0, 2, 0, 1, 0},
        {"receiver system control",
         &kReceiver,
         1,
         kGenericDesktop,
         0x80,
         true,
         {2},
         2,
         0,
         0,
         1,
         0,
         0,
         0},
        {"receiver consumer control",
         &kReceiver,
         2,
         kConsumerPage,
         0x01,
         true,
         {3},
         3,
         0,
         0,
         1,
         0,
         0,
         0},
        {"receiver vendor", &kReceiver, 3, kVendorPage, 0x92, true, {4}, 64, 64, 0, 0, 1, 0, 1},
        {"joystick", &kJoystick, 0, kGenericDesktop, 0x04, false, {0}, 4, 0, 0, 0, 3, 0, 0},
    };
    for (const CapsRow& row : rows) {
        SCOPED_TRACE(row.name);
        const HidReportDescriptor d = Parse(*row.descriptor);
        // Stops this test before indexing past the collections that were actually parsed.
        ASSERT_GT(d.collections.size(), row.collection);
        const HidCollection& c = d.collections[row.collection];
        EXPECT_EQ(c.usagePage, row.usagePage);
        EXPECT_EQ(c.usage, row.usage);
        EXPECT_EQ(c.usesReportIds, row.usesIds);
        EXPECT_EQ(c.reportIds, row.reportIds);
        EXPECT_EQ(c.inputReportByteLength, row.inputLength);
        EXPECT_EQ(c.outputReportByteLength, row.outputLength);
        EXPECT_EQ(c.featureReportByteLength, row.featureLength);
        EXPECT_EQ(c.ButtonCapCount(HidReportType::Input), row.inButtons);
        EXPECT_EQ(c.ValueCapCount(HidReportType::Input), row.inValues);
        EXPECT_EQ(c.ButtonCapCount(HidReportType::Output), row.outButtons);
        EXPECT_EQ(c.ValueCapCount(HidReportType::Output), row.outValues);
    }
}

TEST(HidReportDescriptor, ReceiverHasFourCollectionsInDescriptorOrder)
{
    const HidReportDescriptor d = Parse(kReceiver);
    ASSERT_EQ(d.collections.size(), 4u);
    // The byte length is asked per report id: the vendor collection owns id 4 and reports 64 for
    // it, but gives 0 for id 3, which belongs to another collection.
    EXPECT_EQ(d.collections[3].ReportByteLength(HidReportType::Input, 4), 64u);
    EXPECT_EQ(d.collections[3].ReportByteLength(HidReportType::Input, 3), 0u);
    EXPECT_TRUE(d.collections[2].HasReportId(3));
    EXPECT_FALSE(d.collections[2].HasReportId(4));
}

TEST(HidReportDescriptor, BootKeyboardButtonCaps)
{
    // The collection is copied because Parse returns a temporary; binding a reference to it would
    // dangle.
    const HidCollection c = Parse(kBootKeyboard).collections.at(0);
    ASSERT_EQ(c.buttonCaps.size(), 3u);

    const HidButtonCap& modifiers = c.buttonCaps[0];
    EXPECT_EQ(modifiers.reportType, HidReportType::Input);
    EXPECT_EQ(modifiers.usagePage, kKeyboardPage);
    // The modifiers are a variable field: eight 1-bit fields starting at bit 0, one for each usage
    // from 0xE0 to 0xE7.
    EXPECT_TRUE(modifiers.isRange);
    EXPECT_EQ(modifiers.usageMin, 0xE0);
    EXPECT_EQ(modifiers.usageMax, 0xE7);
    EXPECT_FALSE(modifiers.isArray);
    EXPECT_EQ(modifiers.bitPosition, 0u);
    EXPECT_EQ(modifiers.reportCount, 8);

    const HidButtonCap& leds = c.buttonCaps[1];
    EXPECT_EQ(leds.reportType, HidReportType::Output);
    EXPECT_EQ(leds.usagePage, kLedPage);
    EXPECT_EQ(leds.usageMin, 1);
    EXPECT_EQ(leds.usageMax, 5);
    EXPECT_EQ(leds.reportCount, 5);

    const HidButtonCap& keys = c.buttonCaps[2];
    // The keys are an array field: six 8-bit slots that each hold an index. Bit positions are
    // counted after the id byte, so 8 modifier bits plus 8 reserved bits put this field at 16.
    EXPECT_TRUE(keys.isArray);
    EXPECT_EQ(keys.usageMin, 0);
    EXPECT_EQ(keys.usageMax, 0x65);
    EXPECT_EQ(keys.bitPosition, 16u);  // after the modifier and the reserved byte
    EXPECT_EQ(keys.bitSize, 8);
    EXPECT_EQ(keys.reportCount, 6);
    // A logical maximum of 101 equals usageMax 0x65, and the decoding tests show that indexes
    // above it decode as no key.
    EXPECT_EQ(keys.logicalMax, 101);
}

TEST(HidReportDescriptor, BootMouseValueCaps)
{
    const HidCollection c = Parse(kBootMouse).collections.at(0);
    ASSERT_EQ(c.valueCaps.size(), 2u);
    const std::array<uint16_t, 2> usages = {0x30, 0x31};
    for (size_t i = 0; i < 2; ++i) {
        const HidValueCap& v = c.valueCaps[i];
        EXPECT_EQ(v.usagePage, kGenericDesktop);
        EXPECT_FALSE(v.isRange);
        EXPECT_EQ(v.usageMin, usages[i]);
        // The button byte fills bits 0 to 7, so X starts at bit 8 and Y at bit 16.
        EXPECT_EQ(v.bitPosition, 8u + 8u * i);
        EXPECT_EQ(v.bitSize, 8);
        EXPECT_EQ(v.reportCount, 1);
        EXPECT_EQ(v.logicalMin, -127);
        EXPECT_EQ(v.logicalMax, 127);
        // Relative axes: each value is a signed change in the range -127 to 127.
        EXPECT_FALSE(v.isAbsolute);
    }
}

TEST(HidReportDescriptor, MaximumAfterNonNegativeMinimumIsUnsigned)
{
    const HidCollection c = Parse(kJoystick).collections.at(0);
    ASSERT_EQ(c.valueCaps.size(), 3u);
    // Since the logical minimum is not negative, the one-byte FF is read as 255 instead of being
    // sign-extended to -1.
    EXPECT_EQ(c.valueCaps[0].logicalMax, 255);  // written as 25 FF
    EXPECT_EQ(c.valueCaps[1].logicalMin, -128);
    EXPECT_EQ(c.valueCaps[1].physicalMin, -1000);
    EXPECT_EQ(c.valueCaps[1].physicalMax, 1000);
}

// With fewer usages than fields, the last usage covers the rest: usage 1 takes field 0, and usage
// 2 takes the remaining four fields starting at bit 8.
TEST(HidReportDescriptor, ValuesBeyondTheUsageListRepeatTheLastUsage)
{
    // Vendor page, Usage 1, Usage 2, Report Size 8, Report Count 5: usage 2 takes four fields.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x01,
                                        0x09, 0x02, 0x75, 0x08, 0x95, 0x05, 0x81, 0x02, 0xC0};
    const HidCollection c = Parse(bytes).collections.at(0);
    ASSERT_EQ(c.valueCaps.size(), 2u);
    EXPECT_EQ(c.valueCaps[0].reportCount, 1);
    EXPECT_EQ(c.valueCaps[1].reportCount, 4);
    EXPECT_EQ(c.valueCaps[1].bitPosition, 8u);
}

TEST(HidReportDescriptor, ExtendedUsageCarriesItsOwnPage)
{
    // Usage (0x000C00E9) under the Generic Desktop page still names a consumer usage.
    const std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x0B, 0xE9, 0x00,
                                        0x0C, 0x00, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                                        0x01, 0x81, 0x02, 0x95, 0x07, 0x81, 0x01, 0xC0};
    // The 4-byte Usage item sets its own page in its upper 16 bits, so the cap is on the Consumer
    // page. The seven-bit constant field that follows adds no cap, and in the report {0x00, 0x01}
    // the id byte is 0 and bit 0 is set.
    const HidCollection c = Parse(bytes).collections.at(0);
    ASSERT_EQ(c.buttonCaps.size(), 1u);
    EXPECT_EQ(c.buttonCaps[0].usagePage, kConsumerPage);
    EXPECT_EQ(c.buttonCaps[0].usageMin, 0xE9);
    EXPECT_EQ(Usages(c, kConsumerPage, {0x00, 0x01}), std::vector<uint16_t>{0xE9});
}

TEST(HidReportDescriptor, PushPopRestoresGlobals)
{
    // Push, change the report size to 16, Pop: the input after Pop is 8 bits wide again.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95,
                                        0x01, 0xA4, 0x75, 0x10, 0xB4, 0x09, 0x01, 0x81, 0x02, 0xC0};
    const HidCollection c = Parse(bytes).collections.at(0);
    // Pop restores the 8-bit report size, so the length is the id byte plus one data byte. Had the
    // 16-bit size stayed, the length would be 3.
    EXPECT_EQ(c.inputReportByteLength, 2);
}

// --- Decoding ------------------------------------------------------------------------------

TEST(HidReportDescriptor, DecodesPressedUsages)
{
    // The descriptors are kept here so that the collection pointers in the rows stay valid for the
    // whole loop.
    const HidReportDescriptor keyboard = Parse(kBootKeyboard);
    const HidReportDescriptor mouse = Parse(kBootMouse);
    const HidReportDescriptor receiver = Parse(kReceiver);
    struct Row {
        const char* name;
        const HidCollection* collection;
        uint16_t page;
        std::vector<uint8_t> report;
        std::vector<uint16_t> usages;
    };
    // Each report begins with its id byte, which is 0 on id-less collections. For "shift + A + B",
    // byte 1 = 0x02 sets modifier bit 1, which gives 0xE1, and it comes before the array keys 0x04
    // and 0x05. In the mouse rows, 0x05 sets buttons 1 and 3 while the X and Y bytes are ignored,
    // and 0xF8 touches only padding bits. The consumer value 0x23 0x02 is little-endian 0x223, and
    // 0 means released. The system control byte 2 decodes to 0x82, so the array byte is not
    // returned as is.
    const std::vector<Row> rows = {
        {"keyboard idle", &keyboard.collections[0], kKeyboardPage, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"shift + A + B",
         &keyboard.collections[0],
         kKeyboardPage,
         {0, 0x02, 0, 0x04, 0x05, 0, 0, 0, 0},
         {0xE1, 0x04, 0x05}},
        {"index past logical max is null",
         &keyboard.collections[0],
         kKeyboardPage,
         {0, 0, 0, 0x66, 0xFF, 0, 0, 0, 0},
         {}},
        {"mouse buttons 1 and 3",
         &mouse.collections[0],
         kButtonPage,
         {0, 0x05, 0x10, 0xF0},
         {1, 3}},
        {"mouse padding bits ignored", &mouse.collections[0], kButtonPage, {0, 0xF8, 0, 0}, {}},
        {"receiver keyboard",
         &receiver.collections[0],
         kKeyboardPage,
         {1, 0x80, 0, 0x29, 0, 0, 0, 0, 0},
         {0xE7, 0x29}},
        {"receiver consumer volume up",
         &receiver.collections[2],
         kConsumerPage,
         {3, 0xE9, 0x00},
         {0xE9}},
        {"receiver consumer 16-bit usage",
         &receiver.collections[2],
         kConsumerPage,
         {3, 0x23, 0x02},
         {0x223}},
        {"receiver consumer released",
         &receiver.collections[2],
         kConsumerPage,
         {3, 0x00, 0x00},
         {}},
        {"receiver system sleep", &receiver.collections[1], kGenericDesktop, {2, 0x02}, {0x82}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Usages(*row.collection, row.page, row.report), row.usages);
    }
}

TEST(HidReportDescriptor, UsageDecodingStatuses)
{
    const HidReportDescriptor keyboard = Parse(kBootKeyboard);
    const HidReportDescriptor receiver = Parse(kReceiver);
    const HidCollection& consumer = receiver.collections[2];
    struct Row {
        const char* name;
        const HidCollection* collection;
        uint16_t page;
        std::vector<uint8_t> report;
        HidStatus status;
    };
    // The id 1 belongs to the receiver's keyboard collection, not to the consumer collection. A
    // two-byte report is shorter than that collection's 3-byte input length. An id-less collection
    // expects 0 in the first byte. LEDs are Output caps, so asking for them from Input finds
    // nothing.
    const std::vector<Row> rows = {
        {"page absent", &consumer, kKeyboardPage, {3, 0xE9, 0}, HidStatus::UsageNotFound},
        {"report of another collection",
         &consumer,
         kConsumerPage,
         {1, 0xE9, 0},
         HidStatus::IncompatibleReportId},
        {"short report", &consumer, kConsumerPage, {3, 0xE9}, HidStatus::InvalidReportLength},
        {"empty report", &consumer, kConsumerPage, {}, HidStatus::InvalidReportLength},
        {"id byte on an id-less collection",
         &keyboard.collections[0],
         kKeyboardPage,
         {1, 0, 0, 4, 0, 0, 0, 0, 0},
         HidStatus::IncompatibleReportId},
        {"output page asked of input",
         &keyboard.collections[0],
         kLedPage,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         HidStatus::UsageNotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every failing status in these rows leaves the usage count at zero.
        EXPECT_TRUE(Usages(*row.collection, row.page, row.report, row.status).empty());
    }
}

TEST(HidReportDescriptor, UsageListThatDoesNotFitKeepsWhatFits)
{
    const HidCollection c = Parse(kBootKeyboard).collections.at(0);
    // Modifier byte 0x03 gives 0xE0 and 0xE1, and the keys give 4, 5 and 6, which makes five
    // usages for a buffer of two.
    const std::vector<uint8_t> report = {0, 0x03, 0, 0x04, 0x05, 0x06, 0, 0, 0};
    std::array<uint16_t, 2> buffer{};
    size_t count = 0;
    EXPECT_EQ(GetHidUsages(c, HidReportType::Input, kKeyboardPage, report, buffer, count),
              HidStatus::BufferTooSmall);
    // The usages that fit are still written, modifiers first, alongside the BufferTooSmall status.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(buffer[0], 0xE0);
    EXPECT_EQ(buffer[1], 0xE1);
}

TEST(HidReportDescriptor, MaxUsageListLength)
{
    const HidCollection keyboard = Parse(kBootKeyboard).collections.at(0);
    // The 14 is the 8 modifier bits plus the 6 array slots. A page the collection lacks gives 0,
    // and page 0 counts every page, so it also gives 14.
    EXPECT_EQ(HidMaxUsageListLength(keyboard, HidReportType::Input, kKeyboardPage), 14u);
    EXPECT_EQ(HidMaxUsageListLength(keyboard, HidReportType::Output, kLedPage), 5u);
    EXPECT_EQ(HidMaxUsageListLength(keyboard, HidReportType::Input, kConsumerPage), 0u);
    EXPECT_EQ(HidMaxUsageListLength(keyboard, HidReportType::Input, 0), 14u);
    const HidCollection consumer = Parse(kReceiver).collections.at(2);
    EXPECT_EQ(HidMaxUsageListLength(consumer, HidReportType::Input, kConsumerPage), 1u);
}

TEST(HidReportDescriptor, RawValues)
{
    const HidCollection mouse = Parse(kBootMouse).collections.at(0);
    const HidCollection vendor = Parse(kReceiver).collections.at(3);
    uint32_t value = 0;
    EXPECT_EQ(GetHidUsageValue(mouse, HidReportType::Input, kGenericDesktop, 0x30,
                               Bytes{0, 0, 0xFF, 0x05}, value),
              HidStatus::Success);
    // Raw values come back as the field's bits without sign extension, so X = 0xFF reads as 255
    // even though the field is signed.
    EXPECT_EQ(value, 0xFFu);  // -1, as the bits are
    EXPECT_EQ(GetHidUsageValue(mouse, HidReportType::Input, kGenericDesktop, 0x31,
                               Bytes{0, 0, 0xFF, 0x05}, value),
              HidStatus::Success);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(GetHidUsageValue(mouse, HidReportType::Input, kGenericDesktop, 0x38,
                               Bytes{0, 0, 0, 0}, value),
              HidStatus::UsageNotFound);
    // The mouse input report needs 4 bytes including the id, so 2 bytes are refused.
    EXPECT_EQ(
        GetHidUsageValue(mouse, HidReportType::Input, kGenericDesktop, 0x30, Bytes{0, 0}, value),
        HidStatus::InvalidReportLength);

    // The frame has the vendor collection's full 64-byte input length, and its first byte is the
    // report id 4.
    std::vector<uint8_t> frame(64, 0);
    frame[0] = 4;
    frame[1] = 0xAB;
    EXPECT_EQ(GetHidUsageValue(vendor, HidReportType::Input, kVendorPage, 0x01, frame, value),
              HidStatus::Success);
    EXPECT_EQ(value, 0xABu);  // the first element of the value array
    frame[0] = 3;
    // Id 3 belongs to the consumer collection, so the vendor collection refuses the frame.
    EXPECT_EQ(GetHidUsageValue(vendor, HidReportType::Input, kVendorPage, 0x01, frame, value),
              HidStatus::IncompatibleReportId);
}

TEST(HidReportDescriptor, ScaledValues)
{
    const HidCollection joystick = Parse(kJoystick).collections.at(0);
    const HidCollection mouse = Parse(kBootMouse).collections.at(0);
    struct Row {
        const char* name;
        const HidCollection* collection;
        uint16_t usage;
        std::vector<uint8_t> report;
        HidStatus status;
        int32_t value;
    };
    // X maps logical 0..255 onto 0..1000 and rounds toward zero: 128 gives 128000 / 255 = 501.96,
    // which becomes 501. Y maps -128..127 onto -1000..1000, so raw 0 gives 256000 / 255 - 1000 =
    // 1003.92 - 1000, which truncates to 3. Z gives 10 at raw 1 and 1000 at raw 100; raw values 0
    // and 101 are outside its logical range. The mouse has no physical range to scale into.
    const std::vector<Row> rows = {
        {"X minimum", &joystick, 0x30, {0, 0, 0, 1}, HidStatus::Success, 0},
        {"X maximum", &joystick, 0x30, {0, 255, 0, 1}, HidStatus::Success, 1000},
        {"X middle rounds toward zero", &joystick, 0x30, {0, 128, 0, 1}, HidStatus::Success, 501},
        {"Y most negative", &joystick, 0x31, {0, 0, 0x80, 1}, HidStatus::Success, -1000},
        {"Y maximum", &joystick, 0x31, {0, 0, 0x7F, 1}, HidStatus::Success, 1000},
        {"Y zero", &joystick, 0x31, {0, 0, 0x00, 1}, HidStatus::Success, 3},
        {"Z minimum", &joystick, 0x32, {0, 0, 0, 1}, HidStatus::Success, 10},
        {"Z maximum", &joystick, 0x32, {0, 0, 0, 100}, HidStatus::Success, 1000},
        {"Z below its logical range", &joystick, 0x32, {0, 0, 0, 0}, HidStatus::ValueOutOfRange, 0},
        {"Z above its logical range",
         &joystick,
         0x32,
         {0, 0, 0, 101},
         HidStatus::ValueOutOfRange,
         0},
        {"no physical range", &mouse, 0x30, {0, 0, 5, 0}, HidStatus::BadLogPhyValues, 0},
        {"usage absent", &joystick, 0x35, {0, 0, 0, 1}, HidStatus::UsageNotFound, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The value is seeded with -7 so that each failing row, which expects 0, proves that the
        // output is reset on failure.
        int32_t value = -7;
        EXPECT_EQ(GetHidScaledUsageValue(*row.collection, HidReportType::Input, kGenericDesktop,
                                         row.usage, row.report, value),
                  row.status);
        EXPECT_EQ(value, row.value);
    }
}

TEST(HidReportDescriptor, FieldsCrossingByteBoundaries)
{
    // Two 12-bit vendor values packed in three bytes.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x19,
                                        0x01, 0x29, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x0F,
                                        0x75, 0x0C, 0x95, 0x02, 0x81, 0x02, 0xC0};
    const HidCollection c = Parse(bytes).collections.at(0);
    // Two 12-bit fields take 24 bits, which is 3 data bytes plus the id byte.
    EXPECT_EQ(c.inputReportByteLength, 4);
    const std::vector<uint8_t> report = {0, 0x21, 0x43, 0x65};
    uint32_t first = 0;
    uint32_t second = 0;
    EXPECT_EQ(GetHidUsageValue(c, HidReportType::Input, 0xFF00, 1, report, first),
              HidStatus::Success);
    EXPECT_EQ(GetHidUsageValue(c, HidReportType::Input, 0xFF00, 2, report, second),
              HidStatus::Success);
    // Fields are read from the low bits up: the bytes 21 43 65 form 0x654321, whose low 12 bits
    // are 0x321 and whose next 12 bits are 0x654.
    EXPECT_EQ(first, 0x321u);
    EXPECT_EQ(second, 0x654u);
}

// --- Malformed descriptors -----------------------------------------------------------------

std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> unit, size_t times,
                            std::initializer_list<uint8_t> head = {},
                            std::initializer_list<uint8_t> tail = {})
{
    std::vector<uint8_t> out(head);
    for (size_t i = 0; i < times; ++i) {
        out.insert(out.end(), unit);
    }
    out.insert(out.end(), tail);
    return out;
}

TEST(HidReportDescriptor, RefusesMalformedDescriptors)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        HidDescriptorError error;
    };
    // "globals only" has no collection and counts as empty. Report count 0x1001 of 8-bit fields is
    // 4097 bytes, while three fields of 0x600 bytes add up to 4608. In "report id in two
    // collections" the Report ID is a global, so id 1 carries into the second collection. The
    // limits shown are: nesting above 32, pushes above 16, usages above 1024, fields above 2048
    // and collections above 64.
    const std::vector<Row> rows = {
        {"empty", {}, HidDescriptorError::Empty},
        {"globals only", {0x05, 0x01, 0x75, 0x08}, HidDescriptorError::Empty},
        {"truncated one-byte item", {0x05}, HidDescriptorError::TruncatedItem},
        {"truncated four-byte item",
         {0x05, 0x01, 0xA1, 0x01, 0x97, 0x01, 0x02},
         HidDescriptorError::TruncatedItem},
        {"long item", {0xFE, 0x02, 0x10, 0x00, 0x00}, HidDescriptorError::LongItem},
        {"report size 257", {0x76, 0x01, 0x01}, HidDescriptorError::ReportSizeTooLarge},
        {"report count 2^32-1",
         {0x97, 0xFF, 0xFF, 0xFF, 0xFF},
         HidDescriptorError::ReportCountTooLarge},
        {"one field over 4096 bytes",
         {0x05, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x01, 0x10, 0x81, 0x02, 0xC0},
         HidDescriptorError::ReportTooLong},
        {"fields adding up over 4096 bytes",
         Repeat({0x81, 0x02}, 3, {0x05, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x00, 0x06}, {0xC0}),
         HidDescriptorError::ReportTooLong},
        {"report id 0", {0x85, 0x00}, HidDescriptorError::InvalidReportId},
        {"report id in two collections",
         {0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0, 0xA1, 0x01, 0x81, 0x02,
          0xC0},
         HidDescriptorError::ReportIdConflict},
        {"id-less report beside numbered ones",
         {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x02, 0x81, 0x02, 0xC0},
         HidDescriptorError::ReportIdConflict},
        {"end without collection", {0xC0}, HidDescriptorError::UnbalancedCollection},
        {"collection left open",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01},
         HidDescriptorError::UnbalancedCollection},
        {"nesting 33 deep", Repeat({0xA1, 0x00}, 33), HidDescriptorError::NestingTooDeep},
        {"17 pushes", Repeat({0xA4}, 17), HidDescriptorError::PushPopStackOverflow},
        {"pop without push", {0xB4}, HidDescriptorError::PushPopStackUnderflow},
        {"1025 usages", Repeat({0x09, 0x01}, 1025, {0xA1, 0x01}),
         HidDescriptorError::TooManyUsages},
        {"2049 fields", Repeat({0x81, 0x02}, 2049, {0xA1, 0x01, 0x75, 0x01, 0x95, 0x01}, {0xC0}),
         HidDescriptorError::TooManyFields},
        {"65 collections", Repeat({0xA1, 0x01, 0xC0}, 65), HidDescriptorError::TooManyCollections},
        {"input outside a collection",
         {0x75, 0x08, 0x95, 0x01, 0x81, 0x02},
         HidDescriptorError::MainItemOutsideCollection},
        {"usage minimum above maximum",
         {0x19, 0x05, 0x29, 0x01},
         HidDescriptorError::InvalidUsageRange},
        {"usage minimum without maximum",
         {0xA1, 0x01, 0x19, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0},
         HidDescriptorError::InvalidUsageRange},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HidReportDescriptor d;
        // Filling the output first lets the test show that a failed parse clears it instead of
        // leaving stale collections.
        d.collections.resize(1);  // a failed parse leaves nothing behind
        EXPECT_EQ(ParseHidReportDescriptor(row.bytes, d), row.error);
        EXPECT_TRUE(d.collections.empty());
    }
}

TEST(HidReportDescriptor, BoundsAreInclusive)
{
    std::vector<uint8_t> nested32 = Repeat({0xA1, 0x00}, 32);
    // Closing all 32 collections keeps the descriptor balanced, so only the depth limit is tested.
    nested32.insert(nested32.end(), 32, 0xC0);
    // Each entry sits exactly at one limit: 32 levels of nesting, 1024 usages, a count of 0x1000
    // bytes (4096), and 16 pushes followed by a collection.
    const std::vector<std::vector<uint8_t>> atBound = {
        nested32,
        Repeat({0x09, 0x01}, 1024, {0xA1, 0x01}, {0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0xC0}),
        {0x05, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x00, 0x10, 0x81, 0x02,
         0xC0},  // 4096 data bytes
        Repeat({0xA4}, 16, {}, {0xA1, 0x01, 0xC0}),
    };
    for (size_t i = 0; i < atBound.size(); ++i) {
        SCOPED_TRACE(i);
        HidReportDescriptor d;
        EXPECT_EQ(ParseHidReportDescriptor(atBound[i], d), HidDescriptorError::None);
    }
}

}  // namespace
}  // namespace dw::hid
