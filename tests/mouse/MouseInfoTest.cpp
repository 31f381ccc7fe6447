// The mouse's info block and the DPI scale its sensor data defines.

#include <gtest/gtest.h>

#include <string>

#include "mouse/MouseInfo.h"

namespace dw {
namespace {

MouseInfo Sensor(uint16_t code, uint8_t step = 100, uint16_t highest = 73, uint16_t lowest = 100)
{
    MouseInfo info;
    info.sensorCode = code;
    info.dpiStep = step;
    info.highestIndex = highest;
    info.lowestDpi = lowest;
    return info;
}

TEST(MouseInfo, ReadsTheFieldsLittleEndian)
{
    InfoBlock block{};
    block[5] = 16;
    block[6] = 3;
    block[9] = 0x25;
    block[10] = 0x33;
    block[11] = 50;
    block[12] = 0x3F;
    block[13] = 0x01;
    block[14] = 0x32;
    block[15] = 0x00;
    MouseInfo expected;
    expected.buttonSlots = 16;
    expected.macroCapacity = 384;
    expected.sensorCode = 0x3325;
    expected.dpiStep = 50;
    expected.highestIndex = 319;
    expected.lowestDpi = 50;
    EXPECT_EQ(ParseMouseInfo(block), expected);
}

TEST(MouseInfo, ButtonTableFitsUpToOneHundredSeventySlots)
{
    EXPECT_TRUE(ButtonTableFits(170));
    EXPECT_FALSE(ButtonTableFits(171));
}

TEST(MouseDpiScale, IndexToDpi)
{
    struct Case {
        uint16_t sensor;
        int index;
        int dpi;
    };
    const Case cases[] = {
        {0x3325, 0, 100},   {0x3325, 48, 4900}, {0x3325, 49, 5100},
        {0x3325, 50, 5300}, {0x3389, 49, 5000}, {0x3389, 50, 5100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DpiOfIndex(c.index, Sensor(c.sensor)), c.dpi)
            << std::hex << c.sensor << std::dec << " index " << c.index;
}

TEST(MouseDpiScale, TypedDpiToIndex)
{
    struct Case {
        uint16_t sensor;
        std::string text;
        int index;
    };
    const Case cases[] = {
        {0x3325, "50", 0},     // below the lowest DPI: the lowest DPI
        {0x3325, "", 0},       // empty counts as 0
        {0x3325, "abc", 0},    // not a number counts as 0
        {0x3325, "1650", 15},  // rounds down
        {0x3325, "4900", 48},  // the last even step
        {0x3325, "5000", 48},  // between 4900 and 5100: rounds down
        {0x3325, "5100", 49},  // every DPI the scale shows converts back to its own index
        {0x3325, "5300", 50}, {0x3325, "9900", 73},
        {0x3389, "5300", 52}, {0x3389, "99999", 73},  // never past the highest index
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexOfTypedDpi(c.text, Sensor(c.sensor)), c.index)
            << std::hex << c.sensor << std::dec << " '" << c.text << "'";
}

TEST(MouseDpiScale, SensorWithoutAStepGivesIndexZero)
{
    EXPECT_EQ(IndexOfDpi(3200, Sensor(0x3389, 0, 0, 100)), 0);
}

}  // namespace
}  // namespace dw
