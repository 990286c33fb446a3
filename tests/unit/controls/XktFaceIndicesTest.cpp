/*
 * Checks which face a button shows, how it is drawn and how the table of image indices is stored.
 * The choice goes through a callback that says which faces exist, so no button or picture is
 * needed. Numbered fills a table whose list and image values differ for each state, which makes a
 * swapped or shifted entry visible in the stored forms. The readers report a wrong length by
 * returning false.
 */
#include "buttons/Xktcustommmbutton_faceIndices.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using BS = TXKTButtonState;

TEST(XktFaceIndices, MissingFacesFallBackToUpOrDown)
{
    struct Case {
        std::set<BS> present;
        BS state;
        // nullopt means that no other face is taken: a missing Down does not fall back to Up, nor
        // a missing Up to Down.
        std::optional<BS> shown;
    } cases[] = {
        {{BS::bsUp, BS::bsMouseOver}, BS::bsMouseOver, BS::bsMouseOver},
        {{BS::bsUp}, BS::bsMouseOver, BS::bsUp},
        {{BS::bsUp}, BS::bsDisabledUp, BS::bsUp},
        {{BS::bsUp}, BS::bsDragOver, BS::bsUp},
        {{BS::bsDown}, BS::bsOptionSet, BS::bsDown},
        {{BS::bsDown}, BS::bsDropDownOpen, BS::bsDown},
        {{BS::bsDown}, BS::bsDisabledDown, BS::bsDown},
        {{BS::bsUp}, BS::bsDown, std::nullopt},
        {{BS::bsDown}, BS::bsUp, std::nullopt},
        {{BS::bsUp}, BS::bsDefaultEd, std::nullopt},
        {{}, BS::bsMouseOver, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTSelectFace(c.state, [&](BS s) { return c.present.count(s) != 0; }), c.shown)
            << static_cast<int>(c.state);
}

TEST(XktFaceIndices, DrawModeByStyle)
{
    using B = TXKTBitmapStyle;
    // The two calls that pass false carry the bit 0x1000; none of those with true does.
    EXPECT_EQ(XKTFaceDrawMode(B::sbNone, false), 0x1000u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbAutosize, true), 0u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbCenter, true), 0x8u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbStretch, false), 0x1010u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbTile, true), 0x20u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbKeepAspRatio, true), 0x610u);
    // Keeping the width gives 0x210 and keeping the height 0x410; keeping the ratio is both
    // combined, 0x610.
    EXPECT_EQ(XKTFaceDrawMode(B::sbKeepWidth, true), 0x210u);
    EXPECT_EQ(XKTFaceDrawMode(B::sbKeepHeight, true), 0x410u);
}

TXKTButtonFaceIndices Numbered()
{
    TXKTButtonFaceIndices faces;
    for (int i = 0; i < kXKTFaceStates; ++i)
        faces[static_cast<std::size_t>(i)] = {10 + i, 20 + i};
    return faces;
}

TEST(XktFaceIndices, StoredFormsOfTheTable)
{
    const TXKTButtonFaceIndices faces = Numbered();
    const std::vector<std::int32_t> stored = XKTWriteFaceIndicesNew2(faces);
    // Nine images in state order, then nine lists in reverse: the list of state i lies at 17 - i,
    // so state 8 comes at 9 and state 0 at 17.
    ASSERT_EQ(stored.size(), 18u);
    EXPECT_EQ(stored[0], 20);  // image of up
    EXPECT_EQ(stored[8], 28);  // image of default
    EXPECT_EQ(stored[9], 18);  // list of default
    EXPECT_EQ(stored[17], 10); // list of up
    TXKTButtonFaceIndices back;
    ASSERT_TRUE(XKTReadFaceIndicesNew2(stored, back));
    EXPECT_EQ(back, faces);

    // The older form sets the first eight and keeps the default face.
    TXKTButtonFaceIndices older;
    older[8] = {7, 7};
    std::vector<std::int32_t> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(100 + i);
    for (int i = 0; i < 8; ++i)
        values.push_back(200 + i);
    ASSERT_TRUE(XKTReadFaceIndicesNew(values, older));
    // Sixteen values as eight lists, then eight images: state 3 takes values 3 and 11.
    EXPECT_EQ(older[3], (TXKTButtonFaceIndex{103, 203}));
    EXPECT_EQ(older[8], (TXKTButtonFaceIndex{7, 7}));
    ASSERT_TRUE(XKTReadFaceIndicesOld(values, older));
    // The same sixteen values read as pairs of list and image: state 3 takes values 6 and 7.
    EXPECT_EQ(older[3], (TXKTButtonFaceIndex{106, 107}));

    // Wrong lengths change nothing.
    TXKTButtonFaceIndices kept = faces;
    EXPECT_FALSE(XKTReadFaceIndicesNew2(values, kept));
    EXPECT_FALSE(XKTReadFaceIndicesNew(stored, kept));
    EXPECT_FALSE(XKTReadFaceIndicesOld({1, 2}, kept));
    EXPECT_EQ(kept, faces);
}

} // namespace
