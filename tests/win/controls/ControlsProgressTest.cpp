// The progress bar on a shown form: draws counted by style, pictures drawn
// into 32-bit DIBs through the form's PaintTo, the visual style through a
// recording table of the visual-styles library.

#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "app/ControlSetStartup.h"
#include "meters/Xktprogress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using PS = TXKTProgressStyle;
using MD = TXKTMeterDirection;

constexpr TColor kFace = 0x00F0F0F0, kBar = 0x00800000, kSegment = 0x00008000;

// Counts the finished draws of the bar.
class CountingProgress : public TXKTProgress {
public:
    using TXKTProgress::TXKTProgress;
    int draws = 0;

protected:
    void DrawBar(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner) override
    {
        ++draws;
        TXKTProgress::DrawBar(canvas, bar, rest, inner);
    }
};

struct NoStyleLibrary : IXKTStyleLibrary {
    bool Load() override { return false; }
    FARPROC Proc(const char*) override { return nullptr; }
};

TXKTStartupSeams ClassicSeams()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

FormParams ProgressFormParams()
{
    FormParams params;
    params.className = L"TProgressTestForm";
    params.caption = "Progress";
    params.width = 320;
    params.height = 240;
    return params;
}

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetColor(clWhite);
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
        bar.SetStyle(PS::pgBar); // no segments that resize it
        bar.SetBounds(10, 10, 100, 20);
        bar.SetColor(kFace);
        bar.SetBarColor(kBar);
        bar.SmallBar().SetBarColor(kSegment);
    }

    // The form as drawn, and the bar's part of it.
    struct Picture {
        std::unique_ptr<DibSurface> surface;
        int left, top;
        COLORREF At(int x, int y) const { return surface->Pixel(left + x, top + y); }
    };
    Picture Paint()
    {
        Picture picture{std::make_unique<DibSurface>(320, 240, clBlack), bar.Left(), bar.Top()};
        form.PaintTo(picture.surface->Dc());
        return picture;
    }

    TXKTControlSet set{ClassicSeams()};
    TForm form{nullptr, "ProgressForm", ProgressFormParams()};
    CountingProgress& bar = TComponent::Create<CountingProgress>(form, &form, "Bar");
};

TEST_F(Progress, DrawsOnlyWhenThePercentMovedByDeltaOrReachedAnEnd)
{
    // As the update dialog sets it up.
    bar.SetStyle(PS::pgBar);
    bar.SetDelta(5);
    bar.SetPosition(50);
    bar.SetUserValue(50);
    ASSERT_EQ(bar.LastDrawnPosition(), 50);
    struct Step {
        int userValue;
        int draws;
        int drawn;
    } const steps[] = {{53, 0, 50},   {55, 1, 55},  {56, 1, 55}, {98, 2, 98},
                       {100, 3, 100}, {99, 3, 100}, {0, 4, 0}};
    const int before = bar.draws;
    for (const Step& s : steps) {
        bar.SetUserValue(s.userValue);
        EXPECT_EQ(bar.draws - before, s.draws) << "at " << s.userValue;
        EXPECT_EQ(bar.LastDrawnPosition(), s.drawn) << "at " << s.userValue;
    }
    // A paint draws the whole control whatever Delta says.
    bar.SetUserValue(2);
    EXPECT_EQ(bar.LastDrawnPosition(), 0);
    const Picture picture = Paint();
    EXPECT_EQ(bar.LastDrawnPosition(), 2);
    EXPECT_EQ(picture.At(1, 10), kBar) << "2% of 98 is one pixel";
    EXPECT_EQ(picture.At(2, 10), kFace);
}

TEST_F(Progress, BoundsMoveThePercentAndRepaint)
{
    bar.SetUserValue(50);
    bar.SetMaxValue(5000);
    EXPECT_EQ(bar.UserValue(), 50);
    EXPECT_EQ(bar.Position(), 1);
    Picture picture = Paint();
    EXPECT_EQ(picture.At(1, 10), kFace) << "1% of 98 is no pixel";

    bar.SetMaxValue(100);
    bar.SetMaxValue(-10);
    EXPECT_EQ(bar.MinValue(), -10);
    EXPECT_EQ(bar.MaxValue(), 0);
    EXPECT_EQ(bar.UserValue(), 0);
    EXPECT_EQ(bar.Position(), 100);
    picture = Paint();
    EXPECT_EQ(picture.At(97, 10), kBar);
}

TEST_F(Progress, AHiddenBarOrOneWithoutAWindowDrawsNothing)
{
    bar.Hide();
    const int before = bar.draws;
    bar.SetUserValue(40);
    bar.SetPosition(60);
    EXPECT_EQ(bar.draws, before);
    EXPECT_EQ(bar.LastDrawnPosition(), 0);

    CountingProgress& orphan = TComponent::Create<CountingProgress>(form, nullptr, "Orphan");
    orphan.SetUserValue(70);
    EXPECT_EQ(orphan.draws, 0);

    bar.Show();
    const Picture picture = Paint();
    EXPECT_EQ(bar.LastDrawnPosition(), 60);
    EXPECT_EQ(picture.At(58, 10), kBar);
    EXPECT_EQ(picture.At(60, 10), kFace);
}

TEST_F(Progress, SolidBarInsideTheBevelFromEachEdge)
{
    bar.SetPosition(50);
    struct Case {
        MD direction;
        RECT filled, empty; // in the bar's coordinates, inside the 1-pixel bevel
    } const cases[] = {
        {MD::mdHorizontal, {1, 1, 50, 19}, {50, 1, 99, 19}},
        {MD::mdHorizontalReverse, {50, 1, 99, 19}, {1, 1, 50, 19}},
        {MD::mdVertical, {1, 1, 99, 10}, {1, 10, 99, 19}},
        {MD::mdVerticalReverse, {1, 10, 99, 19}, {1, 1, 99, 10}},
    };
    for (const Case& c : cases) {
        bar.SetDirection(c.direction);
        const Picture picture = Paint();
        RECT filled = c.filled, empty = c.empty;
        OffsetRect(&filled, bar.Left(), bar.Top());
        OffsetRect(&empty, bar.Left(), bar.Top());
        EXPECT_TRUE(picture.surface->AllPixels(filled, kBar)) << int(c.direction);
        EXPECT_TRUE(picture.surface->AllPixels(empty, kFace)) << int(c.direction);
        EXPECT_NE(picture.At(0, 0), kFace) << "bevel";
    }
}

TEST_F(Progress, SegmentsSettleOnWholeSegmentsAndFillByDirection)
{
    bar.SetStyle(PS::pgSmallBar);
    bar.SetBounds(10, 10, 80, 20);
    bar.SetPosition(30);
    Paint();
    EXPECT_EQ(bar.Width(), 75) << "segment 4 with a bevel of 1";
    EXPECT_EQ(bar.Height(), 20);
    const Picture picture = Paint();
    EXPECT_EQ(bar.Width(), 75);
    // Segments 4 wide at 4, 11, 18 between the 3-pixel spaces.
    for (int x : {4, 7, 11, 14, 18, 21})
        EXPECT_EQ(picture.At(x, 10), kSegment) << x;
    for (int x : {2, 8, 10, 15, 22, 25, 70})
        EXPECT_EQ(picture.At(x, 10), kFace) << x;
    EXPECT_EQ(picture.At(5, 3), kFace) << "space above";
    EXPECT_EQ(picture.At(5, 4), kSegment);

    bar.SetDirection(MD::mdVerticalReverse);
    bar.SetBounds(10, 10, 20, 80);
    Paint();
    EXPECT_EQ(bar.Height(), 75);
    const Picture vertical = Paint();
    for (int y : {67, 70, 60, 53})
        EXPECT_EQ(vertical.At(10, y), kSegment) << y;
    for (int y : {71, 64, 46, 4})
        EXPECT_EQ(vertical.At(10, y), kFace) << y;
}

TEST_F(Progress, SegmentColoursComeFromTheEvent)
{
    bar.SetStyle(PS::pgSmallBarColor);
    bar.SetBounds(10, 10, 80, 20);
    std::vector<int> asked;
    bar.OnGetColor = [&](TXKTCustomProgress&, std::uint8_t nr, TColor& color) {
        asked.push_back(nr);
        if (nr == 1)
            color = clRed;
    };
    bar.SetPosition(30);
    Paint();
    asked.clear();
    const Picture picture = Paint();
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(picture.At(5, 10), kSegment);
    EXPECT_EQ(picture.At(12, 10), RGB(255, 0, 0));
    EXPECT_EQ(picture.At(19, 10), kSegment);
}

TEST_F(Progress, OwnerDrawingGetsTheBarTheRestAndTheInnerRectangle)
{
    bar.SetStyle(PS::pgOwnerDraw);
    bar.SetPosition(25);
    bar.SetTextOptions(TXKTMeterTextOptions::toPercent);
    RECT dest{}, notDest{}, area{};
    int calls = 0;
    bar.OnPaint = [&](TXKTCustomProgress&, TCanvas&, const RECT& d, const RECT& n, const RECT& a) {
        ++calls;
        dest = d;
        notDest = n;
        area = a;
    };
    const Picture picture = Paint();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dest, (RECT{1, 1, 25, 19}));
    EXPECT_EQ(notDest, (RECT{25, 1, 99, 19}));
    EXPECT_EQ(area, (RECT{1, 1, 99, 19}));
    RECT inner{1, 1, 99, 19};
    OffsetRect(&inner, bar.Left(), bar.Top());
    EXPECT_TRUE(picture.surface->AllPixels(inner, kFace)) << "no caption with owner drawing";
}

TEST_F(Progress, PercentCaptionShowsInTheBackgroundOverTheBarAndInTheBarColourBeside)
{
    bar.SetBounds(10, 10, 100, 30);
    bar.Font().SetColor(clBlack);
    bar.Font().SetSize(14);
    bar.SetTextOptions(TXKTMeterTextOptions::toPercent);
    bar.SetPosition(50);
    const Picture picture = Paint();
    int overBar = 0, beside = 0, black = 0;
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 99; ++x) {
            const COLORREF pixel = picture.At(x, y);
            black += pixel == clBlack;
            if (x < 50)
                overBar += pixel == kFace;
            else
                beside += pixel == kBar;
        }
    EXPECT_GT(overBar, 10) << "text in Color over the bar";
    EXPECT_GT(beside, 10) << "text in BarColor beside it";
    EXPECT_EQ(black, 0) << "the font's colour is not used";

    bar.SetUseFontColor(true);
    const Picture plain = Paint();
    black = 0;
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 99; ++x)
            black += plain.At(x, y) == clBlack;
    EXPECT_GT(black, 20);
}

TEST_F(Progress, WithoutSegmentsOneBlockFillsTheBarAndTheSizeStays)
{
    bar.SetDelta(7);
    bar.SmallBar().SetBarCount(0);
    bar.SetStyle(PS::pgSmallBar);
    EXPECT_EQ(bar.Delta(), 7);
    bar.SetBounds(10, 10, 80, 20);
    bar.SetPosition(50);
    Paint();
    const Picture picture = Paint();
    EXPECT_EQ(bar.Width(), 80);
    // The bar 1..40 inside the spaces: 4..37 across, 4..16 down.
    RECT block{4, 4, 37, 16};
    OffsetRect(&block, bar.Left(), bar.Top());
    EXPECT_TRUE(picture.surface->AllPixels(block, kSegment));
    EXPECT_EQ(picture.At(3, 10), kFace);
    EXPECT_EQ(picture.At(37, 10), kFace);
    EXPECT_EQ(picture.At(20, 3), kFace);
}

TEST_F(Progress, SegmentStylesSetDeltaOnlyOutsideLoading)
{
    bar.SetStyle(PS::pgSmallBarColor);
    EXPECT_EQ(bar.Delta(), 5);
    bar.SmallBar().SetBarCount(4);
    bar.SetStyle(PS::pgBar);
    bar.SetStyle(PS::pgSmallBar);
    EXPECT_EQ(bar.Delta(), 12);

    CountingProgress& loaded = TComponent::Create<CountingProgress>(form, &form, "Loaded");
    EXPECT_EQ(loaded.Style(), PS::pgSmallBar);
    EXPECT_EQ(loaded.Delta(), 1);
    loaded.Load([&] {
        loaded.SetDelta(5);
        loaded.SetStyle(PS::pgBar);
        loaded.SetStyle(PS::pgSmallBar);
    });
    EXPECT_EQ(loaded.Delta(), 5);
}

TEST_F(Progress, UnthemedVisualStyleBarDrawsSegments)
{
    bar.SetBounds(10, 10, 75, 20);
    bar.SetStyle(PS::pgXPBar);
    bar.SetPosition(30);
    const Picture picture = Paint();
    EXPECT_EQ(picture.At(5, 10), kSegment);
    EXPECT_EQ(picture.At(9, 10), kFace);
}

// The recording table of the visual-styles library.
struct ThemeCall {
    std::wstring className;
    int part, state;
    RECT rect;
};
struct ThemeRecord {
    static inline std::vector<ThemeCall> calls;
    static inline std::vector<std::wstring> opened;
    static inline int closed = 0;
};
const HTHEME kTheme = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x7E57));
HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR className)
{
    ThemeRecord::opened.emplace_back(className);
    return kTheme;
}
HRESULT WINAPI FakeCloseThemeData(HTHEME theme)
{
    ThemeRecord::closed += theme == kTheme;
    return S_OK;
}
HRESULT WINAPI FakeDrawThemeBackground(HTHEME theme, HDC, int part, int state, LPCRECT rect, LPCRECT)
{
    if (theme == kTheme)
        ThemeRecord::calls.push_back({ThemeRecord::opened.back(), part, state, *rect});
    return S_OK;
}
HRESULT WINAPI FakeContentRect(HTHEME, HDC, int, int, LPCRECT bounds, LPRECT content)
{
    *content = *bounds;
    InflateRect(content, -2, -2);
    return S_OK;
}
BOOL WINAPI FakeThemeActive()
{
    return TRUE;
}

TEST_F(Progress, ThemedFrameAndBarGoThroughTheStyleTable)
{
    TXKTXPStyles table;
    table.available = true;
    table.IsThemeActive = &FakeThemeActive;
    table.OpenThemeData = &FakeOpenThemeData;
    table.CloseThemeData = &FakeCloseThemeData;
    table.DrawThemeBackground = &FakeDrawThemeBackground;
    table.GetThemeBackgroundContentRect = &FakeContentRect;
    set.Styles().Replace(table);
    set.Application().SetXPThemeSupport(true);
    ASSERT_TRUE(set.Application().UseXPThemes());

    bar.SetCtlXP(true);
    bar.SetPosition(50);
    struct Case {
        MD direction;
        int framePart, barPart;
        RECT drawnBar;
    } const cases[] = {
        {MD::mdHorizontal, 1, 3, {2, 2, 50, 18}},
        {MD::mdVertical, 2, 4, {2, 2, 98, 10}},
        {MD::mdHorizontalReverse, 1, 3, {50, 2, 98, 18}},
        {MD::mdVerticalReverse, 2, 4, {2, 10, 98, 18}},
    };
    for (const Case& c : cases) {
        bar.SetDirection(c.direction);
        ThemeRecord::calls.clear();
        ThemeRecord::closed = 0;
        Paint();
        ASSERT_EQ(ThemeRecord::calls.size(), 2u) << int(c.direction);
        EXPECT_EQ(ThemeRecord::calls[0].className, L"PROGRESS");
        EXPECT_EQ(ThemeRecord::calls[0].part, c.framePart);
        EXPECT_EQ(ThemeRecord::calls[0].state, 0);
        EXPECT_EQ(ThemeRecord::calls[0].rect, (RECT{0, 0, 100, 20}));
        EXPECT_EQ(ThemeRecord::calls[1].part, c.barPart);
        EXPECT_EQ(ThemeRecord::calls[1].state, 0);
        EXPECT_EQ(ThemeRecord::calls[1].rect, c.drawnBar) << int(c.direction);
        EXPECT_EQ(ThemeRecord::closed, 2);
    }

    // Without CtlXP only a Windows bevel takes the themed frame; the bar stays classic.
    bar.SetCtlXP(false);
    bar.SetStyle(PS::pgBar);
    bar.SetDirection(MD::mdHorizontal);
    bar.Bevel().SetMode(TXKTBevelMode::bmWindows);
    ThemeRecord::calls.clear();
    const Picture picture = Paint();
    ASSERT_EQ(ThemeRecord::calls.size(), 1u);
    EXPECT_EQ(ThemeRecord::calls[0].part, 1);
    EXPECT_EQ(picture.At(10, 10), kBar);
}

} // namespace
