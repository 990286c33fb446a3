// The owner-drawn push button and the multimedia button in a form: the
// push button's drawing request, its modal result beside a drop-down menu
// and its repeat timer; the multimedia button's faces by state, its shaped
// hit test and its stored face table. The application's pool ticks only
// when a test asks.

#include "windowing/Action.h"
#include "graphics/DibSurface.h"
#include "runtime/ExceptionSink.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "graphics/ImageList.h"
#include "windowing/Menus.h"
#include "win/support/RasterFont.h"
#include "streams/Stream.h"
#include "runtime/ThreadTimer.h"
#include "app/ControlSetStartup.h"
#include "buttons/Xktcustombutton.h"
#include "buttons/Xktcustommmbutton.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktimagelist_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BS = TXKTButtonState;

struct StillClock : IXKTPoolClock {
    bool Start(unsigned) override { return true; }
    void Stop() override {}
    void ReportTickException() noexcept override { ADD_FAILURE() << "a tick raised"; }
};

TXKTStartupSeams StillSeams()
{
    TXKTStartupSeams seams;
    seams.clock = [](TXKTTimerPool&) { return std::make_unique<StillClock>(); };
    return seams;
}

FormParams ButtonFormParams()
{
    FormParams params;
    params.className = L"TPushButtonTestForm";
    params.caption = "Push buttons";
    params.width = 320;
    params.height = 200;
    return params;
}

// Takes every free timer of the application's pool; gives them back at the end.
class PoolExhausted {
public:
    PoolExhausted()
    {
        for (std::uint16_t id; (id = XKTApplication().AddTimer(1000, [](TXKTTimerPool&) {})) != 0;)
            taken_.push_back(id);
    }
    ~PoolExhausted()
    {
        for (std::uint16_t id : taken_)
            XKTApplication().RemoveTimer(id);
    }

private:
    std::vector<std::uint16_t> taken_;
};

class PushButton : public ::testing::Test {
protected:
    TXKTControlSet set{StillSeams()};
    TForm form{nullptr, "PushForm", ButtonFormParams()};
    TXKTCustomButton& button = TComponent::Create<TXKTCustomButton>(form, &form, "Button", "OK", 10, 10);
};

TEST_F(PushButton, IsAnOwnerDrawnButtonThatDrawsItsStateOnRequest)
{
    EXPECT_EQ(GetWindowLongW(button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(button.Width(), 75);
    EXPECT_EQ(button.Height(), 25);

    struct Case {
        UINT itemState;
        bool enabled;
        BS state;
    } cases[] = {
        {0, true, BS::bsUp},
        {ODS_SELECTED, true, BS::bsDown},
        {ODS_FOCUS, true, BS::bsUp},
        {ODS_SELECTED, false, BS::bsDisabledUp},
    };
    for (const Case& c : cases) {
        button.SetEnabled(c.enabled);
        DibSurface surface(75, 25, clFuchsia);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(button.Handle()));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.itemState;
        item.hwndItem = button.Handle();
        item.hDC = surface.Dc();
        item.rcItem = {0, 0, 75, 25};
        EXPECT_EQ(SendMessageW(form.Handle(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)),
                  TRUE);
        EXPECT_EQ(button.GetState(), c.state) << c.itemState;
        // The face covers the button.
        EXPECT_EQ(surface.CountOther(RGB(255, 0, 255)), 75 * 25) << c.itemState;
    }
}

TEST_F(PushButton, ADropDownButtonLeavesItsModalFormOpen)
{
    TPopupMenu& menu = TComponent::Create<TPopupMenu>(form, "Menu");
    TComponent::Create<TMenuItem>(form, menu.Items(), "Item", "Item");
    button.SetModalResult(mrOk);
    for (const bool withMenu : {false, true}) {
        button.SetDropDownMenu(withMenu ? &menu : nullptr);
        std::vector<std::string> events;
        button.OnClick = [&] { events.push_back("click"); };
        TThreadTimer closeMenu([] { EndMenu(); }, 50);
        button.OnDropDown = [&](TObject*) {
            events.push_back("menu");
            closeMenu.Start();
        };
        // Clicked once the form runs; whatever is still open later is closed with Cancel.
        PostMessageW(button.Handle(), BM_CLICK, 0, 0);
        TThreadTimer finish(
            [&] {
                finish.Stop();
                events.push_back(form.Visible() ? "open" : "closed");
                form.SetModalResult(mrCancel);
            },
            300);
        finish.Start();
        const int result = form.ShowModal();
        finish.Stop();
        closeMenu.Stop();
        if (withMenu) {
            EXPECT_EQ(result, mrCancel);
            EXPECT_EQ(events, (std::vector<std::string>{"click", "menu", "open"}));
            EXPECT_FALSE(button.DroppedDown());
        } else {
            EXPECT_EQ(result, mrOk);
            EXPECT_EQ(events, std::vector<std::string>{"click"});
        }
    }
}

TEST_F(PushButton, TheMenuOpensBelowOrBesideTheButtonMovedByTheIndent)
{
    TPopupMenu& menu = TComponent::Create<TPopupMenu>(form, "Menu");
    TComponent::Create<TMenuItem>(form, menu.Items(), "Item", "Item");
    button.SetDropDownMenu(&menu);
    button.SetBounds(20, 30, 75, 25);
    form.Show();
    struct Case {
        bool right;
        int indent;
        POINT corner; // in the button's client area
    };
    for (const Case& c : {Case{false, 6, {6, 25}}, Case{true, 9, {75, 9}}}) {
        button.SetDropDownRight(c.right);
        button.SetDropDownIndent(c.indent);
        RECT shown{};
        bool seen = false;
        TThreadTimer look(
            [&] {
                if (HWND window = FindWindowW(L"#32768", nullptr);
                    window != nullptr && IsWindowVisible(window)) {
                    seen = GetWindowRect(window, &shown) != FALSE;
                    EndMenu();
                }
            },
            30);
        TThreadTimer giveUp([] { EndMenu(); }, 3000);
        look.Start();
        giveUp.Start();
        button.DropDown();
        look.Stop();
        giveUp.Stop();
        ASSERT_TRUE(seen) << c.right;
        POINT expected = c.corner;
        ClientToScreen(button.Handle(), &expected);
        EXPECT_EQ(shown.left, expected.x) << c.right;
        EXPECT_EQ(shown.top, expected.y) << c.right;
        EXPECT_FALSE(button.DroppedDown());
        EXPECT_EQ(button.GetState(), BS::bsUp);
    }
}

TEST_F(PushButton, NegativeOrEqualImageIndexesAreIgnored)
{
    auto& images = TComponent::Create<TXKTImageList>(form, "Images");
    TXKTImageListItem& strip = images.Strip(images.Add());
    strip.SetWidth(8);
    strip.SetHeight(8);
    for (const TColor colour : {clRed, clBlue}) {
        TBitmap picture;
        picture.SetSize(8, 8);
        picture.Canvas().Brush().SetColor(colour);
        picture.Canvas().FillRect(RECT{0, 0, 8, 8});
        strip.Add(&picture, nullptr);
    }
    button.SetImageList(&images);
    EXPECT_EQ(button.Glyph().Canvas().Pixel(4, 4), clRed);
    button.SetImageIndex(1);
    EXPECT_EQ(button.ImageIndex(), 1);
    EXPECT_EQ(button.Glyph().Canvas().Pixel(4, 4), clBlue);
    for (const std::int32_t index : {-1, 1}) {
        button.SetImageIndex(index);
        EXPECT_EQ(button.ImageIndex(), 1) << index;
        EXPECT_EQ(button.Glyph().Canvas().Pixel(4, 4), clBlue) << index;
    }
    button.SetListIndex(-3);
    EXPECT_EQ(button.ListIndex(), 0);
    // An item the list does not hold clears the glyph.
    button.SetImageIndex(7);
    EXPECT_TRUE(button.Glyph().Empty());
}

TEST_F(PushButton, RepeatTimerLivesWhileTheButtonIsHeld)
{
    button.SetRepeatedClick(true);
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_NE(button.RepeatTimer(), 0);
    const TXKTTimerItem* timer = XKTApplication().GetTimer(button.RepeatTimer());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval(), 500);
    EXPECT_TRUE(timer->Enabled());
    const std::uint16_t id = button.RepeatTimer();
    button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button.RepeatTimer(), 0);
    EXPECT_EQ(XKTApplication().GetTimer(id), nullptr);

    // Hiding the button while held frees it too.
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_NE(button.RepeatTimer(), 0);
    button.SetVisible(false);
    EXPECT_EQ(button.RepeatTimer(), 0);
    ReleaseCapture();
}

// Records what reaches the window procedure's boundary.
struct RecordingSink : IExceptionSink {
    std::vector<std::string> errors;
    void ExceptionAtBoundary(TBoundary) noexcept override
    {
        try {
            throw;
        } catch (const EOutOfResources& error) {
            errors.push_back("EOutOfResources: " + error.Message());
        } catch (...) {
            errors.push_back("other");
        }
    }
};

TEST_F(PushButton, HeldWithoutAFreeTimerRaisesNotEnoughTimers)
{
    button.SetRepeatedClick(true);
    RecordingSink sink;
    const TExceptionSinkScope scope(sink);
    const PoolExhausted exhausted;
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(sink.errors, std::vector<std::string>{"EOutOfResources: Not enough timers available"});
    EXPECT_EQ(button.RepeatTimer(), 0);
    button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ReleaseCapture();
}

TEST_F(PushButton, GlyphKindLoadsItsPictureAtTheFirstDrawingRequest)
{
    button.SetGlyphKind(TXKTGlyphKind::gkEllipsis);
    EXPECT_TRUE(button.Glyph().Empty());
    DibSurface surface(75, 25);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.Handle();
    item.hDC = surface.Dc();
    item.rcItem = {0, 0, 75, 25};
    SendMessageW(form.Handle(), WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_FALSE(button.Glyph().Empty());
    EXPECT_EQ(button.NumGlyphs(), 1);
    // Nothing was drawn for that request.
    EXPECT_EQ(surface.CountOther(RGB(255, 255, 255)), 0);
}

TEST_F(PushButton, EscapePressesTheCancelButtonWhichItsFormForgetsWhenItGoes)
{
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.SetCancel(true);
    EXPECT_EQ(form.CancelButton(), &button);
    EXPECT_TRUE(form.DialogKey(VK_ESCAPE, false));
    EXPECT_EQ(clicks, 1);
    button.SetCancel(false);
    EXPECT_EQ(form.CancelButton(), nullptr);
    EXPECT_FALSE(form.DialogKey(VK_ESCAPE, false));
    EXPECT_EQ(clicks, 1);

    button.SetCancel(true);
    form.DestroyComponent(button);
    EXPECT_EQ(form.CancelButton(), nullptr);
}

// A rotated caption needs a TrueType font: with a raster font, a change of the font turns the
// caption back to 0 degrees, and turning the caption changes the font to Arial.
TEST_F(PushButton, ARotatedCaptionKeepsToTrueTypeFonts)
{
    const InstalledRasterFont raster;
    ASSERT_TRUE(raster.Installed());
    button.Font().SetName("Arial");
    button.FontFX().SetAngle(90);
    EXPECT_EQ(button.FontFX().Angle(), 90) << "a TrueType font turns";

    button.Font().SetName(InstalledRasterFont::kFace);
    EXPECT_EQ(button.FontFX().Angle(), 0);
    EXPECT_EQ(button.Font().Name(), InstalledRasterFont::kFace);

    button.FontFX().SetAngle(90);
    EXPECT_EQ(button.Font().Name(), "Arial");
    EXPECT_EQ(button.FontFX().Angle(), 90);
}

TEST_F(PushButton, PublishedPropertiesThroughTheFormStreams)
{
    EXPECT_TRUE(button.ParentColor());
    button.SetExtStyle(TXKTUserButtonStyle::ubsFlat);
    button.SetCancel(true);
    button.SetModalResult(mrCancel);
    button.SetMultiLine(true);
    button.SetHideHint(false);
    button.SetRepeatedClick(true);
    button.SetRepeatingDelay(300);
    button.SetRepeatingInterval(40);
    button.SetIndex(0, 4);
    button.FontFX().SetStyle(TXKTThreeDStyle::tdRaised);
    TMemoryStream stream;
    TWriter(stream).WriteRoot(button);
    stream.SetPosition(0);
    auto& copy = TComponent::Create<TXKTCustomButton>(form, &form, "Copy");
    TReader(stream).ReadRoot(copy);
    EXPECT_EQ(copy.Caption(), "OK");
    EXPECT_EQ(copy.ExtStyle(), TXKTUserButtonStyle::ubsFlat);
    EXPECT_TRUE(copy.Cancel());
    EXPECT_EQ(form.CancelButton(), &copy);
    EXPECT_EQ(copy.ModalResult(), mrCancel);
    EXPECT_TRUE(copy.MultiLine());
    EXPECT_FALSE(copy.HideHint());
    EXPECT_TRUE(copy.RepeatedClick());
    EXPECT_EQ(copy.RepeatingDelay(), 300);
    EXPECT_EQ(copy.RepeatingInterval(), 40);
    EXPECT_EQ(copy.ImageIndex(), 4);
    EXPECT_EQ(copy.FontFX().Style(), TXKTThreeDStyle::tdRaised);
}

TEST_F(PushButton, ALinkedActionGivesCaptionStatePictureAndClick)
{
    TCustomImageList images(16, 16);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect({0, 0, 16, 16});
    images.Add(red, nullptr);
    auto& list = TComponent::Create<TActionList>(form, "Actions");
    list.SetImages(&images);
    auto& action = TComponent::Create<TAction>(form, "Open");
    action.SetActionList(&list);
    action.SetCaption("Open");
    action.SetImageIndex(0);
    int executed = 0;
    action.OnExecute = [&](TAction&) { ++executed; };

    button.SetAction(&action);
    EXPECT_EQ(button.Caption(), "Open");
    ASSERT_FALSE(button.Glyph().Empty());
    EXPECT_EQ(button.Glyph().Width(), 16);
    EXPECT_EQ(static_cast<COLORREF>(button.Glyph().Canvas().Pixel(8, 8)), RGB(255, 0, 0));
    button.Click();
    EXPECT_EQ(executed, 1);
    // Another change keeps the picture.
    action.SetCaption("Open...");
    EXPECT_EQ(button.Caption(), "Open...");
    EXPECT_FALSE(button.Glyph().Empty());

    action.SetEnabled(false);
    EXPECT_FALSE(button.Enabled());
    button.Click();
    EXPECT_EQ(executed, 1);
    action.SetImageIndex(7);
    EXPECT_TRUE(button.Glyph().Empty());

    form.DestroyComponent(action);
    EXPECT_EQ(button.Action(), nullptr);
}

// The multimedia button over a strip of 20 x 20 faces: red, green, blue,
// and a yellow one with a white (transparent) left half.
class MultimediaButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetColor(clWhite);
        TXKTImageListItem& strip = images.Strip(images.Add());
        strip.SetWidth(20);
        strip.SetHeight(20);
        for (TColor color : {clRed, clLime, clBlue}) {
            TBitmap face;
            face.SetSize(20, 20);
            face.Canvas().Brush().SetColor(color);
            face.Canvas().FillRect({0, 0, 20, 20});
            strip.Add(&face, nullptr);
        }
        TBitmap half;
        half.SetSize(20, 20);
        half.Canvas().Brush().SetColor(clYellow);
        half.Canvas().FillRect({0, 0, 20, 20});
        half.Canvas().Brush().SetColor(clWhite);
        half.Canvas().FillRect({0, 0, 10, 20});
        strip.AddMasked(&half, clWhite);
        button.SetBounds(10, 10, 20, 20);
        button.SetTransparent(false);
        button.SetColor(clWhite);
        // Solid faces: drawn whole, not through their transparent colour.
        button.SetForceTransparent(false);
        button.SetButtonFaceImageList(&images);
    }

    COLORREF CentrePixel()
    {
        DibSurface surface(320, 200, clFuchsia);
        form.PaintTo(surface.Dc());
        return surface.Pixel(20, 20);
    }

    TXKTControlSet set{StillSeams()};
    TForm form{nullptr, "MMForm", ButtonFormParams()};
    TXKTImageList& images = TComponent::Create<TXKTImageList>(form, "Faces");
    TXKTCustomMMButton& button = TComponent::Create<TXKTCustomMMButton>(form, &form, "Multimedia");
};

TEST_F(MultimediaButton, MissingFacesFallBackToTheUpOrDownFace)
{
    const COLORREF none = RGB(255, 0, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    struct Case {
        TXKTButtonFaceIndex up, hover, down;
        BS state;
        COLORREF shown;
    } cases[] = {
        {{0, 0}, {0, 2}, {0, 1}, BS::bsMouseOver, blue},
        {{0, 0}, {0, 9}, {0, 1}, BS::bsMouseOver, red},
        {{0, 0}, {3, 0}, {0, 1}, BS::bsMouseOver, red},
        {{0, 0}, {0, 2}, {0, 2}, BS::bsDown, blue},
        // Without an up face nothing is drawn.
        {{0, 9}, {0, 9}, {0, 1}, BS::bsMouseOver, none},
        {{0, 9}, {0, 2}, {0, 1}, BS::bsUp, none},
    };
    for (const Case& c : cases) {
        button.SetButtonFaceIndex(BS::bsUp, c.up);
        button.SetButtonFaceIndex(BS::bsMouseOver, c.hover);
        button.SetButtonFaceIndex(BS::bsDown, c.down);
        button.StateChange(c.state);
        EXPECT_EQ(CentrePixel(), c.shown) << static_cast<int>(c.state) << " hover " << c.hover.imageIndex;
        button.StateChange(BS::bsUp);
    }
}

TEST_F(MultimediaButton, OnlyTheFacesOwnPixelsAreOverTheButton)
{
    button.SetButtonFaceIndex(BS::bsUp, {0, 3});
    EXPECT_FALSE(button.VerifyTransparency(15, 10)); // not painted yet: no face rectangle
    CentrePixel();
    EXPECT_EQ(button.FaceRect().right - button.FaceRect().left, 20);
    EXPECT_TRUE(button.VerifyTransparency(15, 10));
    EXPECT_FALSE(button.VerifyTransparency(5, 10));
    EXPECT_FALSE(button.VerifyTransparency(25, 10));
    button.SetButtonFaceImageList(nullptr);
    EXPECT_FALSE(button.VerifyTransparency(15, 10));
}

TEST_F(MultimediaButton, AutosizeTakesTheFaceSize)
{
    button.SetBounds(10, 10, 50, 30);
    button.SetStyle(TXKTBitmapStyle::sbAutosize);
    CentrePixel();
    EXPECT_EQ(button.Width(), 20);
    EXPECT_EQ(button.Height(), 20);
}

TEST_F(MultimediaButton, FaceTableThroughTheFormStreams)
{
    TXKTButtonFaceIndices faces;
    for (int i = 0; i < kXKTFaceStates; ++i)
        faces[static_cast<std::size_t>(i)] = {i % 2, 8 - i};
    button.SetButtonFaceIndices(faces);
    // Streamed alone, the button cannot name the form's list: the table goes without it.
    button.SetButtonFaceImageList(nullptr);
    TMemoryStream stream;
    TWriter(stream).WriteRoot(button);
    stream.SetPosition(0);
    auto& copy = TComponent::Create<TXKTCustomMMButton>(form, &form, "Copy");
    TReader(stream).ReadRoot(copy);
    for (int i = 0; i < kXKTFaceStates; ++i)
        EXPECT_EQ(copy.GetButtonFaceIndex(static_cast<BS>(i)), faces[static_cast<std::size_t>(i)]) << i;
}

} // namespace
