// The roots of the control set's windowless controls in a form: the bounds
// event, the update lock, the style switch, transparency, the image-list
// binding, the background effect and the background protocol against a
// custom control, the scroll box and a form with a form shape, with the
// copied background read back from a DIB.

#include "graphics/Bitmap.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "widgets/Panel.h"
#include "win/controls/RecordingFiler.h"
#include "streams/Stream.h"
#include "win/controls/ThemeRecording.h"
#include "support/WinHandles.h"
#include "app/ControlSetStartup.h"
#include "app/Xktcont_global.h"
#include "common/ControlSetMessages.h"
#include "app/Xktclass.h"
#include "panels/Xktcustomparentpanel.h"
#include "panels/Xktcustomscrollbox.h"
#include "parts/Xktfillobject.h"
#include "app/TimerPool.h"
#include "forms/Xktformshape.h"
#include "forms/RegionObject.h"
#include "app/Xktxpthememanager.h"
#include "roots/Xktgraphiccontrol.h"
#include "lists/Xktimagelist.h"
#include "scrollbar/Xktsbar.h"
#include "panels/Xktsimplepanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BC = TXKTBoundsChangeState;

FormParams RootsFormParams()
{
    FormParams params;
    params.className = L"TControlRootsTestForm";
    params.caption = "Control roots";
    params.width = 320;
    params.height = 240;
    return params;
}

// Counts what the roots ask of the class library.
class TProbe : public TXKTGraphicControl {
public:
    using TXKTGraphicControl::TXKTGraphicControl;
    int invalidates = 0;
    int paints = 0;
    bool themed = false;

    void Invalidate() override
    {
        ++invalidates;
        TXKTGraphicControl::Invalidate();
    }
    bool ControlSupportsXP() const override { return themed; }

protected:
    void Paint() override
    {
        ++paints;
        TXKTGraphicControl::Paint();
    }
};

// Paints the background its parent offers under it, and nothing else.
class TCopyControl : public TXKTGraphicControl {
public:
    using TXKTGraphicControl::TXKTGraphicControl;
    bool drew = false;

protected:
    void Paint() override { drew = BackDrawArea(Canvas(), ClientRect(), TPoint{Left(), Top()}, 0); }
};

// The background's colour at a point: red the x, green the y.
COLORREF BackAt(int x, int y)
{
    return RGB(x, y, 0x40);
}

// A container that offers a background bitmap to its children.
class TBackContainer : public TXKTCustomControl {
public:
    TBackContainer(TComponent* owner, TWinControl* parent, std::string name)
        : TXKTCustomControl(owner, parent, name)
    {
        SetBounds(0, 0, 200, 150);
        bitmap.SetSize(200, 150);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                bitmap.Canvas().SetPixel(x, y, static_cast<TColor>(BackAt(x, y)));
    }
    bool offer = true;
    TBitmap bitmap;

    bool BackBitmapCheck() override { return offer; }
    TBitmap* BackBitmap() override { return offer ? &bitmap : nullptr; }
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned) override
    {
        if (!offer)
            return false;
        RECT source = rect;
        OffsetRect(&source, offset.X, offset.Y);
        canvas.CopyRect(rect, bitmap.Canvas(), source);
        return true;
    }
};

// The scroll box offering a background, with a window or without.
class TOfferingScrollBox : public TXKTCustomScrollBox {
public:
    TOfferingScrollBox(TComponent* owner, TWinControl* parent, std::string name, bool window)
        : TXKTCustomScrollBox(owner, parent, std::move(name))
    {
        if (!window)
            DestroyHandle();
    }
    bool BackBitmapCheck() override { return true; }
};

class TOfferingShape : public TXKTFormShape {
public:
    using TXKTFormShape::TXKTFormShape;
    bool BackBitmapCheck() override { return true; }
};

TXKTStartupSeams RecordingSeams()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

class ControlRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        set.Styles().Replace(RecordingStyleTable());
        set.Application().SetXPThemeSupport(true);
        probe.SetBounds(10, 10, 40, 30);
        probe.invalidates = 0; // the move's own
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    }

    TXKTControlSet set{RecordingSeams()};
    TForm form{nullptr, "Form", RootsFormParams()};
    TProbe& probe = TComponent::Create<TProbe>(form, &form, "Probe");
};

TEST_F(ControlRoots, DefaultsOfTheGraphicRoots)
{
    EXPECT_EQ(probe.UpdateCount(), 0);
    EXPECT_FALSE(probe.CtlXP());
    EXPECT_TRUE(probe.Transparent());
    EXPECT_FALSE(probe.ControlStyle() & csOpaque);
    EXPECT_TRUE(probe.ControlStyle() & csReplicatable);
    EXPECT_EQ(probe.ImageList(), nullptr);
    EXPECT_TRUE(probe.IMLEmpty());
    auto& fresh = TComponent::Create<TXKTGraphicControl>(form, &form, "Fresh");
    EXPECT_EQ(fresh.Width(), 30);
    EXPECT_EQ(fresh.Height(), 30);
}

TEST_F(ControlRoots, OneBoundsEventPerSetBounds)
{
    std::vector<TXKTBoundsChangeStates> heard;
    probe.OnBoundsChange = [&](TXKTControl& sender, TXKTBoundsChangeStates state) {
        EXPECT_EQ(&sender, &probe);
        heard.push_back(state);
    };
    probe.SetBounds(15, 10, 60, 30); // Left and Width at once
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (TXKTBoundsChangeStates{BC::bcPos, BC::bcSize}));
    probe.SetBounds(15, 10, 60, 30);
    EXPECT_EQ(heard.size(), 1u);
    probe.SetTop(12);
    probe.SetHeight(40);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1], TXKTBoundsChangeStates{BC::bcPos});
    EXPECT_EQ(heard[2], TXKTBoundsChangeStates{BC::bcSize});
    // Not while the form is being loaded.
    form.Load([&] { probe.SetBounds(1, 2, 3, 4); });
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(probe.BoundsRect().right, 4);
}

TEST_F(ControlRoots, UpdateLockHoldsChangesBackUntilTheLastLevel)
{
    probe.BeginUpdate();
    probe.BeginUpdate();
    probe.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
    probe.GetChange(nullptr);
    probe.EndUpdate(true);
    EXPECT_TRUE(probe.IsUpdating());
    EXPECT_EQ(probe.invalidates, 0);
    probe.EndUpdate(true);
    EXPECT_FALSE(probe.IsUpdating());
    EXPECT_EQ(probe.invalidates, 1);

    probe.BeginUpdate();
    probe.EndUpdate(false);
    EXPECT_EQ(probe.invalidates, 1);
    // Sub-objects report through GetChange: the bevel and the background effect.
    probe.Bevel().SetWidthOuter(2);
    probe.BackFX().GetChange(nullptr);
    EXPECT_EQ(probe.invalidates, 3);
}

TEST_F(ControlRoots, StyleSwitchAndThemeChanges)
{
    // A control that cannot draw themed never uses the style.
    probe.SetCtlXP(true);
    EXPECT_FALSE(probe.UseXP());
    probe.Perform(CM_XKTTHEMECHANGED, 0, 0);
    EXPECT_EQ(probe.invalidates, 0);

    probe.themed = true;
    probe.SetCtlXP(false);
    EXPECT_EQ(probe.invalidates, 1);
    EXPECT_FALSE(probe.UseXP());
    probe.SetCtlXP(false);
    EXPECT_EQ(probe.invalidates, 1);
    probe.SetCtlXP(true);
    EXPECT_EQ(probe.invalidates, 2);
    EXPECT_TRUE(probe.UseXP());
    probe.Perform(CM_XKTTHEMECHANGED, 0, 0);
    EXPECT_EQ(probe.invalidates, 3);
    set.Application().SetXPThemeSupport(false);
    EXPECT_FALSE(probe.UseXP());

    // Windowed controls start with the switch on.
    auto& windowed = TComponent::Create<TXKTSimplePanel>(form, &form, "Windowed");
    EXPECT_TRUE(windowed.CtlXP());
}

TEST_F(ControlRoots, NonVisualRootsUseTheStyleByTheApplicationAndTheirSwitch)
{
    TXKTTimerPool pool{nullptr, 50};
    TXKTXPThemeManager manager{nullptr};
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    for (TXKTCustomComponent* root : std::vector<TXKTCustomComponent*>{&pool, &manager, &shape}) {
        const std::string name(root->ClassName());
        EXPECT_TRUE(root->UseXP()) << name;
        root->SetCtlXP(false);
        EXPECT_FALSE(root->UseXP()) << name;
        root->SetCtlXP(true);
        set.Application().SetXPThemeSupport(false);
        EXPECT_FALSE(root->UseXP()) << name;
        set.Application().SetXPThemeSupport(true);
        EXPECT_TRUE(root->UseXP()) << name;
    }
}

TEST_F(ControlRoots, FormShapeChangesReachItsListenersOutsideTheBracketAndShapeTheForm)
{
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    std::vector<TObject*> heard;
    shape.OnChange = [&](TObject& sender) { heard.push_back(&sender); };
    const auto windowRegion = [this] {
        RegionHandle region(CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(GetWindowRgn(form.Handle(), region.Get()), ERROR);
        return region;
    };
    shape.Region()->SetShape(rsElliptic);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], &shape);
    const RegionHandle elliptic = windowRegion();

    // Inside the bracket the form is still shaped, the listeners hear nothing.
    shape.BeginUpdate();
    shape.Region()->SetShape(rsRect);
    shape.SetUseRgnBitmap(false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(EqualRgn(windowRegion().Get(), elliptic.Get()));
    shape.EndUpdate(true);
    EXPECT_EQ(heard.size(), 2u);
    shape.FillObject()->SetFillStyle(TXKTFillStyle::sfGradient);
    EXPECT_EQ(heard.size(), 3u);
    // The image-list indexes are only stored.
    shape.SetListIndex(2);
    shape.SetImageIndex(5);
    EXPECT_EQ(shape.ListIndex(), 2);
    EXPECT_EQ(shape.ImageIndex(), 5);
    EXPECT_EQ(heard.size(), 3u);
}

// A form in a designer: what the set does differently there.
TEST_F(ControlRoots, DesignModeBranchesOfShapesPoolsBarsAndPanels)
{
    TForm designed{nullptr, "Designed", RootsFormParams()};
    designed.SetDesigning(true);

    // One form shape per form, and only on a form.
    auto& shape = TComponent::Create<TXKTFormShape>(designed, "Shape");
    ASSERT_TRUE(shape.Designing());
    TComponent notAForm(nullptr, "NotAForm");
    notAForm.SetDesigning(true);
    for (TComponent* owner : {static_cast<TComponent*>(&designed), &notAForm}) {
        try {
            TComponent::Create<TXKTFormShape>(*owner, "Another");
            ADD_FAILURE() << owner->Name() << ": made";
        } catch (const XKTEOneInstError& error) {
            EXPECT_NE(error.Message().find("Invalid owner (<>TForm) or second instance on a form"),
                      std::string::npos)
                << error.Message();
        }
    }
    // It hooks the form only when allowed to design, and shapes no window.
    EXPECT_FALSE(shape.Hooked());
    shape.SetDesignEnabled(true);
    EXPECT_TRUE(shape.Hooked());
    shape.SetDesignEnabled(false);
    EXPECT_FALSE(shape.Hooked());
    shape.SetHandleApp(true);
    EXPECT_TRUE(shape.HandleApp());
    shape.Region()->SetShape(rsElliptic);
    RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetWindowRgn(designed.Handle(), region.Get()), ERROR);
    shape.FillObject()->SetFillStyle(TXKTFillStyle::sfBrush);
    EXPECT_FALSE(shape.BackBitmapCheck());

    // A pool's interval can still change, and no tick starts.
    auto& pool = TComponent::Create<TXKTTimerPool>(designed);
    pool.SetMinInterval(200);
    EXPECT_EQ(pool.MinInterval(), 200);
    pool.AddTimer(1, 400, [](TXKTTimerPool&) {});
    EXPECT_FALSE(pool.Running());

    // A bar turned on its side swaps its width and height.
    auto& bar = TComponent::Create<TXKTScrollBar>(designed, &designed, "Bar");
    bar.SetBounds(0, 0, 200, 16);
    bar.SetKind(TXKTScrollBarKind::skVertical);
    EXPECT_EQ(bar.Width(), 16);
    EXPECT_EQ(bar.Height(), 200);

    // An empty panel shows a dashed frame in the designer only.
    auto& panel = TComponent::Create<TXKTCustomParentPanel>(designed, &designed, "Empty", 10, 10);
    panel.SetBounds(10, 10, 60, 40);
    panel.Bevel().SetMode(TXKTBevelMode::bmCustom);
    panel.Bevel().SetStyleOuter(TXKTBevelStyle::bvNone);
    panel.Bevel().SetStyleInner(TXKTBevelStyle::bvNone);
    panel.Bevel().SetBorderWidth(0);
    ASSERT_TRUE(panel.GetEmpty());
    const auto framePixels = [&] {
        DibSurface surface(60, 40, clBlack);
        panel.PaintTo(surface.Dc());
        DibSurface filled(60, 40, clBlack);
        panel.SetDesigning(false);
        panel.PaintTo(filled.Dc());
        int differing = 0;
        for (int x = 0; x < 60; ++x)
            differing += surface.Pixel(x, 0) != filled.Pixel(x, 0);
        return differing;
    };
    EXPECT_GT(framePixels(), 10);
    EXPECT_EQ(framePixels(), 0);
}

TEST_F(ControlRoots, TransparencyDecidesBetweenInvalidatingAndPaintingAtOnce)
{
    probe.SetTransparent(false);
    EXPECT_TRUE(probe.ControlStyle() & csOpaque);
    EXPECT_EQ(probe.paints, 1);
    EXPECT_EQ(probe.invalidates, 0);
    probe.GetChange(nullptr);
    EXPECT_EQ(probe.paints, 2);
    probe.SetTransparent(false);
    EXPECT_EQ(probe.paints, 2);

    probe.SetTransparent(true);
    EXPECT_FALSE(probe.ControlStyle() & csOpaque);
    EXPECT_EQ(probe.paints, 2);
    EXPECT_EQ(probe.invalidates, 1);
    probe.BeginUpdate();
    probe.InvalidateControl();
    EXPECT_EQ(probe.invalidates, 1);
    probe.EndUpdate(false);

    // Made opaque without a word.
    probe.DisableTransMode();
    EXPECT_FALSE(probe.Transparent());
    EXPECT_TRUE(probe.ControlStyle() & csOpaque);
    EXPECT_EQ(probe.paints, 2);
}

TEST_F(ControlRoots, ImageListBinding)
{
    auto& list = TComponent::Create<TXKTImageList>(form, "Images");
    probe.SetImageList(&list);
    EXPECT_EQ(probe.invalidates, 1);
    EXPECT_TRUE(probe.HasControl());
    EXPECT_FALSE(probe.CheckCont());
    EXPECT_EQ(probe.InternalIdent(), "");
    EXPECT_TRUE(probe.IMLEmpty());
    list.Add();
    EXPECT_EQ(probe.invalidates, 2);

    probe.SetIndex(0, -1);
    probe.SetIndex(1, 0);
    EXPECT_EQ(probe.ImageIndex(), 0);
    EXPECT_EQ(probe.invalidates, 2);
    probe.SetIndex(0, 3);
    probe.SetListIndex(1);
    EXPECT_EQ(probe.ImageIndex(), 3);
    EXPECT_EQ(probe.ListIndex(), 1);
    EXPECT_EQ(probe.invalidates, 4);
    probe.SetImageIndex(-1);
    EXPECT_EQ(probe.ImageIndex(), -1);
    EXPECT_EQ(probe.invalidates, 4);

    RecordingFiler filer;
    probe.DefineProperties(filer);
    // The list goes: the control forgets it and hears no more of it.
    form.DestroyComponent(list);
    EXPECT_EQ(probe.ImageList(), nullptr);

    // The global lists are stored by identifier.
    probe.SetImageList(&set.Container().ImageList());
    EXPECT_TRUE(probe.CheckCont());
    EXPECT_FALSE(probe.HasControl());
    EXPECT_EQ(probe.InternalIdent(), "XKTIML30");
    probe.DefineProperties(filer);
    EXPECT_EQ(filer.names, (std::vector<std::string>{"Internal-", "Internal+"}));
    // Through the form streams another control finds the same global list.
    TMemoryStream stream;
    TWriter(stream).WriteRoot(probe);
    stream.SetPosition(0);
    TProbe& copy = TComponent::Create<TProbe>(form, &form, "Copy");
    TReader(stream).ReadRoot(copy);
    EXPECT_EQ(copy.ImageList(), &set.Container().ImageList());
    probe.ReadInternalIdent("XKTBML30");
    EXPECT_EQ(probe.ImageList(), &set.Container().BitmapList());
    probe.ReadInternalIdent("other");
    EXPECT_EQ(probe.ImageList(), nullptr);
}

TEST_F(ControlRoots, WhereTheBackgroundComesFrom)
{
    // A plain panel of the class library offers nothing.
    auto& plain = TComponent::Create<TPanel>(form, &form, "Plain", TAlign::alNone, 60, 60);
    auto& onPlain = TComponent::Create<TProbe>(form, &plain, "OnPlain");
    EXPECT_FALSE(onPlain.CheckOptimized());
    onPlain.Perform(CM_XKTBACKCHANGED, 0, 0);
    EXPECT_EQ(onPlain.invalidates, 0);

    // A custom control that offers one, to transparent children only.
    auto& container = TComponent::Create<TBackContainer>(form, &form, "Back");
    auto& onBack = TComponent::Create<TProbe>(form, &container, "OnBack");
    EXPECT_TRUE(onBack.CheckOptimized());
    onBack.Perform(CM_XKTBACKCHANGED, 0, 0);
    EXPECT_EQ(onBack.invalidates, 1);
    container.offer = false;
    EXPECT_FALSE(onBack.CheckOptimized());
    container.offer = true;
    onBack.SetTransparent(false);
    EXPECT_FALSE(onBack.CheckOptimized());

    // The scroll box, only with a window.
    auto& box = TComponent::Create<TOfferingScrollBox>(form, &form, "Box", true);
    auto& windowless = TComponent::Create<TOfferingScrollBox>(form, &form, "Windowless", false);
    EXPECT_TRUE(TComponent::Create<TProbe>(form, &box, "InBox").CheckOptimized());
    EXPECT_FALSE(TComponent::Create<TProbe>(form, &windowless, "InWindowless").CheckOptimized());

    // A form whose owner holds a form shape; one without a background offers nothing.
    EXPECT_FALSE(probe.CheckOptimized());
    auto& shell = TComponent::Create<TXKTFormShape>(form, "Shell");
    shell.FillObject()->SetFillStyle(TXKTFillStyle::sfNone);
    EXPECT_FALSE(probe.CheckOptimized());
    form.DestroyComponent(shell);
    TComponent::Create<TOfferingShape>(form, "Shape");
    EXPECT_TRUE(probe.CheckOptimized());
    EXPECT_EQ(XKTCheckForFormComponent(&form, &TXKTFormShape::Class), form.ComponentCount() - 1);
    EXPECT_EQ(XKTCheckForFormComponent(&container, &TXKTFormShape::Class), -1);
    EXPECT_EQ(XKTCheckForFormComponent(&form, nullptr), -1);
}

TEST_F(ControlRoots, MappingIntoTheParentsBackground)
{
    // On a form: unchanged; on a container: moved by the container's place.
    EXPECT_EQ(probe.BackMapPoint(3, 4), (TPoint{3, 4}));
    auto& plain = TComponent::Create<TPanel>(form, &form, "Plain", TAlign::alNone, 60, 60);
    plain.SetBounds(20, 30, 60, 60);
    auto& inside = TComponent::Create<TProbe>(form, &plain, "Inside");
    EXPECT_EQ(inside.BackMapPoint(3, 4), (TPoint{23, 34}));
    const RECT screen = inside.GetScreenRect(RECT{0, 0, 5, 6});
    const POINT origin = inside.ClientOrigin();
    EXPECT_EQ(screen.left, origin.x);
    EXPECT_EQ(screen.bottom, origin.y + 6);
}

// A transparent control copies the background under it: through a panel
// with a window border (shifted by the border's half) or without one.
TEST_F(ControlRoots, TransparentControlCopiesTheAreaUnderIt)
{
    struct Case {
        bool border;
        int shift;
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.border ? "client edge" : "no border");
        TForm host{nullptr, "Host", RootsFormParams()};
        auto& container = TComponent::Create<TBackContainer>(host, &host, "Back");
        auto& panel = TComponent::Create<TXKTSimplePanel>(host, &container, "Panel");
        panel.SetBounds(20, 30, 100, 80);
        if (c.border)
            panel.Bevel().SetMode(TXKTBevelMode::bmWindows);
        panel.SetTransparent(true);
        ASSERT_EQ(panel.ClientWidth(), 100 - 2 * c.shift);
        auto& copy = TComponent::Create<TCopyControl>(host, &panel, "Copy");
        copy.SetBounds(5, 7, 30, 20);
        ASSERT_TRUE(copy.CheckOptimized());

        // The control alone.
        DibSurface alone(30, 20, clWhite);
        copy.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
        EXPECT_TRUE(copy.drew);
        const int left = 20 + c.shift + 5, top = 30 + c.shift + 7;
        ExpectPixels(
            alone, [&](int x, int y) { return BackAt(left + x, top + y); }, "control");

        // The panel's client area, the control on it.
        DibSurface whole(panel.ClientWidth(), panel.ClientHeight(), clWhite);
        panel.PaintTo(whole.Dc());
        ExpectPixels(
            whole, [&](int x, int y) { return BackAt(20 + c.shift + x, 30 + c.shift + y); }, "panel");
        EXPECT_EQ(panel.BackMapPoint(TPoint{1, 1}), (TPoint{21 + c.shift, 31 + c.shift}));

        // Without an offer nothing is copied.
        container.offer = false;
        copy.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
        EXPECT_FALSE(copy.drew);
    }
}

} // namespace
