#include "support/Exceptions.h"
#include "text/Format.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

TEST(Format, WritesEachSpecifierWithWidthPrecisionAndJustification)
{
    const void* pointer = reinterpret_cast<const void*>(std::uintptr_t{0x12AB});
    const std::string pointerText = std::string(2 * sizeof(void*) - 4, '0') + "12AB";
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {Format("%d", {42}), "42"},
        {Format("[%5d]", {42}), "[   42]"},
        {Format("[%-5d]", {42}), "[42   ]"},
        {Format("[%2d]", {12345}), "[12345]"},
        {Format("%.5d", {-12}), "-00012"},
        {Format("%0.2d:%0.2d", {5, 17}), "05:17"},
        {Format("[%8.3d]", {7}), "[     007]"},
        {Format("%d", {-2147483647 - 1}), "-2147483648"},
        {Format("%d", {std::int64_t{1} << 40}), "1099511627776"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%x", {255}), "FF"},
        {Format("%.4x", {255}), "00FF"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("%X", {std::int64_t{-1}}), "FFFFFFFFFFFFFFFF"},
        {Format("%s", {"abc"}), "abc"},
        {Format("[%5s]", {"abc"}), "[  abc]"},
        {Format("[%-5s]", {std::string("abc")}), "[abc  ]"},
        {Format("%.2s", {"abc"}), "ab"},
        {Format("%s%s", {'x', ""}), "x"},
        {Format("%p", {pointer}), pointerText},
        {Format("100%%", {}), "100%"},
        {Format("%s: %s", {"TXKTTimer", "Invalid Owner or List"}), "TXKTTimer: Invalid Owner or List"},
        {Format("%1:s %0:s %s", {"a", "b"}), "b a b"},
        {Format("[%*d] [%-*s]", {4, 7, 3, "x"}), "[   7] [x  ]"},
        {Format("%f", {1.0}), "1.00"},
        {Format("%.3f", {2.0006}), "2.001"},
        {Format("%.2f", {2.675}), "2.67"}, // 2.67499999...
        {Format("%.1f", {0.25}), "0.3"},
        {Format("%.0f", {2.5}), "3"},
        {Format("%.0f", {-2.5}), "-3"},
        {Format("%.2f", {2.345}), "2.35"},
        {Format("%.2f", {1.005}), "1.00"},
        {Format("%.2f", {-0.001}), "0.00"},
        {Format("%.5f", {1e-7}), "0.00000"},
        {Format("%n", {1234567.891}), "1,234,567.89"},
        {Format("%e", {1234.5}), "1.23450000000000E+003"},
        {Format("%.3e", {-0.000123}), "-1.23E-004"},
        {Format("%g", {0.1}), "0.1"},
        {Format("%g", {1e20}), "1E20"},
        {Format("[%8.3f]", {3.14159}), "[   3.142]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, ABadFormatOrArgumentRaisesTheConversionError)
{
    const struct {
        std::function<std::string()> format;
        std::string message;
    } cases[] = {
        {[] { return Format("%d", {"x"}); }, "Format '%d' invalid or incompatible with argument"},
        {[] { return Format("%s", {1}); }, "Format '%s' invalid or incompatible with argument"},
        {[] { return Format("%f", {1}); }, "Format '%f' invalid or incompatible with argument"},
        {[] { return Format("%p", {1}); }, "Format '%p' invalid or incompatible with argument"},
        {[] { return Format("%x", {1.5}); }, "Format '%x' invalid or incompatible with argument"},
        {[] { return Format("abc%", {1}); }, "Format 'abc%' invalid or incompatible with argument"},
        {[] { return Format("%k", {1}); }, "Format '%k' invalid or incompatible with argument"},
        {[] { return Format("%5", {1}); }, "Format '%5' invalid or incompatible with argument"},
        {[] {
             return Format("%*d", {"x", 1});
         },
         "Format '%*d' invalid or incompatible with argument"},
        {[] { return Format("%d %d", {1}); }, "No argument for format '%d %d'"},
        {[] {
             return Format("%2:d", {1, 2});
         },
         "No argument for format '%2:d'"},
    };
    for (const auto& c : cases) {
        try {
            const std::string text = c.format();
            ADD_FAILURE() << "no error, gave " << text << "; expected " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(NumberText, IntegersToTextAndBack)
{
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(std::int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDE, 2), "ABCDE");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{1} << 36, 0), "1000000000");
    // The widest value fills all sixteen digits; a width below the digits needed cuts nothing.
    EXPECT_EQ(UpperHex(0, 0), "0");
    EXPECT_EQ(UpperHex(0xDEADBEEFu, 16), "00000000DEADBEEF");
    EXPECT_EQ(UpperHex(~std::uint64_t{0}, 4), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(UpperHex(0x1A, 20), "0000000000000000001A");

    const struct {
        const char* text;
        int value;
    } good[] = {{"12", 12},
                {" -7", -7},
                {"+3", 3},
                {"$FF", 255},
                {"0x10", 16},
                {"$FFFFFFFF", -1},
                {"-2147483648", -2147483647 - 1}};
    for (const auto& c : good)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    for (const char* bad : {"", " ", "12 ", "abc", "1.5", "2147483648", "$", "-", "$1FFFFFFFF"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
        EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
    }
}

TEST(NumberText, FloatsInTheGeneralAndFixedForms)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {999999999999999.9, "1E15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;

    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    EXPECT_EQ(FloatToStr(2.5, comma), "2,5");
    EXPECT_EQ(FloatToStrF(1234567.125, TFloatFormat::ffNumber, 15, 2, comma), "1.234.567,13");
    EXPECT_EQ(FloatToStrF(0.5, TFloatFormat::ffFixed, 15, 0), "1");
    EXPECT_EQ(FloatToStrF(99.95, TFloatFormat::ffFixed, 15, 1), "100.0");
    EXPECT_DOUBLE_EQ(StrToFloat("2,75", comma), 2.75);
    EXPECT_DOUBLE_EQ(StrToFloat(" -1.5E3 "), -1500);
    EXPECT_THROW(StrToFloat("1.5x"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
}

} // namespace
