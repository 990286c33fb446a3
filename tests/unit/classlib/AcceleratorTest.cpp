#include "text/Accelerator.h"

#include <gtest/gtest.h>

TEST(Accelerators, AreTheCharacterAfterASingleAmpersand)
{
    const struct {
        const char* caption;
        char accelerator;
    } cases[] = {
        {"&OK", 'O'},
        {"E&xit", 'x'},
        {"No accelerator", '\0'},
        {"Save && &Quit", 'Q'},
        {"Fish && Chips", '\0'},
        {"Trailing&", '\0'},
        {"&&&Both", 'B'},
        {"", '\0'},
        {"&1st", '1'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceleratorOf(c.caption), c.accelerator) << c.caption;
}

TEST(Accelerators, MatchWithoutRegardToLetterCase)
{
    EXPECT_TRUE(IsAccelerator('x', "E&xit"));
    EXPECT_TRUE(IsAccelerator('X', "E&xit"));
    EXPECT_TRUE(IsAccelerator('1', "&1st"));
    EXPECT_FALSE(IsAccelerator('e', "E&xit"));
    EXPECT_FALSE(IsAccelerator('&', "Fish && Chips"));
    EXPECT_FALSE(IsAccelerator('\0', "No accelerator"));
}
