// The control set's own properties through the form streams.

#include "support/Exceptions.h"
#include "unit/classlib/FormStreamBytes.h"
#include "streams/Stream.h"
#include "parts/Xktalphaobject.h"
#include "parts/Xktgradient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Writes properties to form-stream bytes with Written, reads them into a fresh object with
// ReadInto, and compares the two. An untouched object must not name the property in its bytes,
// which the tests check before they change anything.
TEST(FormStreamControls, GradientColourArraySurvivesARoundTrip)
{
    TXKTGradient gradient;
    EXPECT_EQ(Written(gradient).find("ColorList"), std::string::npos);

    const std::vector<TColor> colors{clRed, clLime, static_cast<TColor>(0x00123456), clBlack};
    gradient.SetColors(&colors);
    gradient.SetTwoColors(false);
    gradient.SetStyle(TXKTGradientStyle::gstHorizontal);
    const std::string bytes = Written(gradient);

    TXKTGradient copy;
    ReadInto(bytes, copy);
    EXPECT_EQ(copy.Colors(), colors);
    EXPECT_FALSE(copy.TwoColors());
    EXPECT_EQ(copy.Style(), TXKTGradientStyle::gstHorizontal);
    EXPECT_EQ(Written(copy), bytes);

    // A damaged colour list is the stream error.
    TXKTGradient damaged;
    // The cut falls two bytes after the nine letters of the name, so the name is whole but its
    // value breaks off.
    EXPECT_THROW(ReadInto(bytes.substr(0, bytes.find("ColorList") + 11), damaged), EReadError);
}

TEST(FormStreamControls, AlphaObjectStoresOnlyAChangedStrength)
{
    TXKTAlphaObject alpha;
    EXPECT_EQ(Written(alpha).find("Strength"), std::string::npos);
    // Zero is not the default here, so it has to be written like other changed values.
    alpha.SetStrength(0.0f);
    const std::string bytes = Written(alpha);
    EXPECT_NE(bytes.find("Strength"), std::string::npos);
    TXKTAlphaObject copy;
    ReadInto(bytes, copy);
    EXPECT_EQ(copy.Strength(), 0.0f);
}
