// The property buffers' encoding: values in the first 4 bytes, answers as bounded text, and the
// "GetSupportFeature" list.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/PropertyValues.h"

namespace dw::audio {
namespace {

// At least seven comma-separated fields are needed and only fields 0, 4 and 6 are returned: nine
// fields give their first, fifth and seventh, six give nothing, and ",,,,,," is seven empty
// fields, each read as 0.
TEST(SupportFeature, SevenFieldsGiveFieldsZeroFourAndSixFewerGiveNothing)
{
    struct Case {
        const char* answer;
        std::optional<std::array<int32_t, 3>> fields;
    };
    const Case cases[] = {
        {"1,2,3,4,5,6,7", std::array<int32_t, 3>{1, 5, 7}},
        {"1,2,3,4,5,6", std::nullopt},
        {"10,0,0,0,-4,0,3,99,98", std::array<int32_t, 3>{10, -4, 3}},
        {"x,0,0,0,5,0,", std::array<int32_t, 3>{0, 5, 0}},  // no number reads as 0
        {"", std::nullopt},
        {",,,,,,", std::array<int32_t, 3>{0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSupportFeature(c.answer), c.fields) << '"' << c.answer << '"';
}

// An 8-byte buffer holds at most 7 characters and the zero byte, so the 13-character answer is cut
// to "1,2,3,4" and PutAnswer reports the cut with false.
TEST(PropertyAnswer, IsReadUpToItsZeroByteOrTheBufferEndNeverBeyond)
{
    std::vector<uint8_t> buffer(8, 'A');
    EXPECT_EQ(AnswerOf(buffer), "AAAAAAAA");  // no zero byte: the whole buffer and no more
    EXPECT_FALSE(PutAnswer(buffer, "1,2,3,4,5,6,7"));
    EXPECT_EQ(AnswerOf(buffer), "1,2,3,4");  // cut so that the zero byte fits
    EXPECT_TRUE(PutAnswer(buffer, "0.50"));
    EXPECT_EQ(AnswerOf(buffer), "0.50");
    // An empty buffer takes nothing, not even the zero byte, and reads as empty text.
    EXPECT_FALSE(PutAnswer(std::span<uint8_t>{}, "1"));
    EXPECT_EQ(AnswerOf(std::span<const uint8_t>{}), "");
}

// Each value takes exactly bytes 0 to 3, so the rest of the buffer stays zero, and a 3-byte buffer
// is refused both ways.
TEST(PropertyValue, IntegersAndFloatsInTheFirstFourBytes)
{
    std::vector<uint8_t> buffer(kPropertyBufferBytes, 0);
    ASSERT_TRUE(PutInt32(buffer, -1));
    EXPECT_EQ(GetInt32(buffer), -1);
    ASSERT_TRUE(PutFloat(buffer, 0.37f));
    EXPECT_EQ(GetFloat(buffer), 0.37f);
    EXPECT_TRUE(std::all_of(buffer.begin() + 4, buffer.end(), [](uint8_t b) { return b == 0; }));
    std::vector<uint8_t> tiny(3);
    EXPECT_FALSE(PutInt32(tiny, 1));
    EXPECT_EQ(GetFloat(tiny), std::nullopt);
}

// Integers may have surrounding spaces but no trailing characters, and 99999999999 is refused;
// rounding -0.001 to two places drops the minus sign.
TEST(PropertyText, DecimalNumbersBothWays)
{
    EXPECT_EQ(ParseDecimalInteger("12"), 12);
    EXPECT_EQ(ParseDecimalInteger(" -3 "), -3);
    EXPECT_EQ(ParseDecimalInteger("3x"), std::nullopt);
    EXPECT_EQ(ParseDecimalInteger(""), std::nullopt);
    EXPECT_EQ(ParseDecimalInteger("99999999999"), std::nullopt);
    EXPECT_EQ(ParseDecimalFraction("0.5"), 0.5);
    EXPECT_EQ(ParseDecimalFraction("-12.25"), -12.25);
    EXPECT_EQ(ParseDecimalFraction("abc"), std::nullopt);
    EXPECT_EQ(FormatTwoDecimals(-12.254), "-12.25");
    EXPECT_EQ(FormatTwoDecimals(-0.001), "0.00");
    EXPECT_EQ(FormatTwoDecimals(0.5), "0.50");
}

}  // namespace
}  // namespace dw::audio
