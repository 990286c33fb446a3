#include "forms/Xktformshape.h"

#include "graphics/Canvas.h"
#include "windowing/Form.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "persistence/PropertyTable.h"
#include "support/WinHandles.h"
#include "lists/Xktcont_imageList.h"
#include "app/Xktclass.h"
#include "parts/Xktfillobject.h"
#include "forms/Xktformshape_layout.h"
#include "forms/RegionObject.h"

#include <windowsx.h>

#include <algorithm>

void TXKTFormShape::PublishProperties(TPropertyTable& table)
{
    table.Property("About", &TXKTFormShape::About, &TXKTFormShape::SetAbout).Stored = false;
    table.Property("Enabled", &TXKTFormShape::Enabled, &TXKTFormShape::SetEnabled).Default = 1;
    table.SubObject("Region", &TXKTFormShape::Region);
    table.Property("ShowFormCaption", &TXKTFormShape::ShowFormCaption, &TXKTFormShape::SetShowFormCaption)
        .Default = 1;
    table.Property("FormDragable", &TXKTFormShape::FormDragable, &TXKTFormShape::SetFormDragable).Default = 1;
    table.Property("UseRgnBitmap", &TXKTFormShape::UseRgnBitmap, &TXKTFormShape::SetUseRgnBitmap).Default = 1;
    table.SubObject("FillObject", &TXKTFormShape::FillObject);
    table.Reference("ImageList", &TXKTFormShape::ImageList, &TXKTFormShape::SetImageList).StoredTest =
        [](const TObject& object) { return static_cast<const TXKTFormShape&>(object).images_.Stored(); };
    table.Property("ListIndex", &TXKTFormShape::ListIndex, &TXKTFormShape::SetListIndex).Default = 0;
    table.Property("ImageIndex", &TXKTFormShape::ImageIndex, &TXKTFormShape::SetImageIndex).Default = 0;
}

TXKTFormShape::TXKTFormShape(TComponent* owner, std::string name)
    : TXKTWndProcComponent(owner, std::move(name)), region_(std::make_unique<TXKTBorderRegion>()),
      fill_(std::make_unique<TXKTFillObject>()),
      images_(*this, [this](TObject* sender) { GetChange(sender); })
{
    // This one is not among the owner's components yet: one there is a second.
    const bool another =
        owner != nullptr && std::any_of(owner->Components().begin(), owner->Components().end(),
                                        [](const auto& component) { return component->InheritsFrom(Class); });
    if (Designing() && (another || XKTCheckForSameClass(owner, &Class, false)))
        throw XKTEOneInstError(std::string(ClassName()), 0);
    region_->SetOwnerWindow(dynamic_cast<TWinControl*>(owner));
    region_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    fill_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    if (!Loading())
        Init();
}

TXKTFormShape::~TXKTFormShape()
{
    RestoreWndProc();
    region_->OnChange = nullptr;
    fill_->OnChange = nullptr;
}

HWND TXKTFormShape::FormWindow() const
{
    return GetOwnerHandle();
}

void TXKTFormShape::SetRegion(const TXKTBorderRegion& value)
{
    region_->Assign(&value);
}

void TXKTFormShape::SetFillObject(const TXKTFillObject& value)
{
    fill_->Assign(&value);
}

void TXKTFormShape::SetShowFormCaption(bool value)
{
    if (value == showFormCaption_)
        return;
    showFormCaption_ = value;
    ReRegion();
}

void TXKTFormShape::SetUseRgnBitmap(bool value)
{
    if (value == useRgnBitmap_)
        return;
    useRgnBitmap_ = value;
    GetChange(nullptr);
}

void TXKTFormShape::GetChange(TObject* sender)
{
    if (painting_)
        return;
    TXKTWndProcComponent::GetChange(sender);
    ReRegion();
    if (HWND window = FormWindow())
        InvalidateRect(window, nullptr, TRUE);
}

void TXKTFormShape::SetPolygonShape(std::span<const TPoint> points)
{
    region_->SetUserPolygonRgn(points);
    ReRegion();
}

void TXKTFormShape::SetRegionShape(HRGN region)
{
    region_->SetUserRgn(region);
    ReRegion();
}

void TXKTFormShape::Loaded()
{
    TXKTWndProcComponent::Loaded();
    if (Enabled())
        ReRegion();
}

void TXKTFormShape::Notification(TComponent& component, TOperation operation)
{
    TXKTWndProcComponent::Notification(component, operation);
    if (operation == TOperation::opRemove)
        images_.Removed(component);
}

void TXKTFormShape::DefineProperties(TFiler& filer)
{
    TXKTWndProcComponent::DefineProperties(filer);
    filer.DefineProperty(
        "Internal", [this](TReader& reader) { images_.ReadIdent(reader.ReadIdent()); },
        [this](TWriter& writer) { writer.WriteIdent(images_.Ident()); }, images_.Global());
}

void TXKTFormShape::ReRegion()
{
    HWND window = FormWindow();
    if (Loading() || reshaping_ || window == nullptr)
        return;
    const auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT bounds{};
    GetWindowRect(window, &bounds);

    const TXKTRgnShadow& shadow = *region_->Shadow();
    const int depth = shadow.Style() == TXKTShadowStyle::hssNone ? 0 : shadow.Depth();
    TXKTFormShapeInput in;
    in.borderStyle = XKTFormBorderStyleOf(style, exStyle);
    in.designing = Designing();
    in.minimised = (style & WS_MINIMIZE) != 0;
    in.width = bounds.right - bounds.left;
    in.height = bounds.bottom - bounds.top;
    in.bitmapShape = region_->Shape() == rsBitmap;
    in.bitmapWidth = region_->Mask()->BorderBmp().Width();
    in.bitmapHeight = region_->Mask()->BorderBmp().Height();
    in.shadowDepth = depth;
    TXKTFormFrameMetrics metrics;
    metrics.fixedFrameW = GetSystemMetrics(SM_CXFIXEDFRAME);
    metrics.fixedFrameH = GetSystemMetrics(SM_CYFIXEDFRAME);
    metrics.sizeFrameW = GetSystemMetrics(SM_CXSIZEFRAME);
    metrics.sizeFrameH = GetSystemMetrics(SM_CYSIZEFRAME);
    metrics.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    metrics.smallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
    const TXKTFormShapeLayout layout = XKTFormShapeLayout(in, metrics);

    if (in.width != layout.width || in.height != layout.height) {
        reshaping_ = true;
        SetWindowPos(window, nullptr, 0, 0, layout.width, layout.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        reshaping_ = false;
    }
    const RECT strip{layout.strip.Left, layout.strip.Top, layout.strip.Right, layout.strip.Bottom};
    RegionHandle result(CreateRectRgn(0, 0, 1, 1));
    if (in.minimised) {
        region_->CreateSpecialRectRgn(strip);
        if (region_->Handle())
            CombineRgn(result.Get(), region_->Handle(), nullptr, RGN_COPY);
    } else {
        lastRect_ = {layout.regionRect.Left, layout.regionRect.Top, layout.regionRect.Right,
                     layout.regionRect.Bottom};
        region_->CreateRegion(lastRect_);
        if (region_->Handle())
            CombineRgn(result.Get(), region_->Handle(), nullptr, RGN_COPY);
        OffsetRgn(result.Get(), layout.clientOffset.X, layout.clientOffset.Y);
        if (depth > 0) {
            RegionHandle shade(CreateRectRgn(0, 0, 0, 0));
            CombineRgn(shade.Get(), result.Get(), nullptr, RGN_COPY);
            OffsetRgn(shade.Get(), depth, depth);
            CombineRgn(result.Get(), result.Get(), shade.Get(), RGN_OR);
        }
        RegionHandle stripRgn(CreateRectRgnIndirect(&strip));
        const bool keepStrip = (showFormCaption_ && in.borderStyle != bsNone) || Designing();
        CombineRgn(result.Get(), result.Get(), stripRgn.Get(), keepStrip ? RGN_OR : RGN_DIFF);
    }
    if (!Designing()) {
        SetWindowRgn(window, nullptr, FALSE);
        windowRegion_ = result.Get();
        if (SetWindowRgn(window, result.Get(), TRUE))
            result.Release();
        else
            windowRegion_ = nullptr;
    }
    captionHeight_ = layout.caption;
}

void TXKTFormShape::WndProc(TXKTMessage& message)
{
    switch (message.msg) {
    case WM_SIZE:
        // The form arranges its controls first.
        TXKTWndProcComponent::WndProc(message);
        if (!reshaping_) {
            ReRegion();
            if (HWND window = FormWindow())
                InvalidateRect(window, nullptr, TRUE);
        }
        return;
    case WM_ERASEBKGND:
        if (fill_->Style() == TXKTFillStyle::sfNone && region_->Shape() != rsBitmap)
            TXKTWndProcComponent::WndProc(message);
        PaintBorder(reinterpret_cast<HDC>(message.wParam));
        message.result = 1;
        return;
    case WM_NCHITTEST: {
        TXKTWndProcComponent::WndProc(message);
        auto* form = dynamic_cast<TWinControl*>(Owner());
        if (formDragable_ && message.result == HTCLIENT && !rightButtonDown_ && form) {
            POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            ScreenToClient(form->Handle(), &at);
            if (form->ControlAtPos(at, true) == nullptr)
                message.result = HTCAPTION;
        }
        return;
    }
    case WM_NCRBUTTONDOWN:
        TXKTWndProcComponent::WndProc(message);
        rightButtonDown_ = true;
        return;
    case WM_NCRBUTTONUP:
    case WM_CAPTURECHANGED:
        TXKTWndProcComponent::WndProc(message);
        rightButtonDown_ = false;
        return;
    default:
        TXKTWndProcComponent::WndProc(message);
    }
}

void TXKTFormShape::PaintBorder(HDC dc)
{
    auto* form = dynamic_cast<TWinControl*>(Owner());
    if (form == nullptr || !form->HandleAllocated())
        return;
    WindowDc own(dc ? nullptr : form->Handle());
    painting_ = true;
    TCanvas canvas;
    canvas.SetHandle(dc ? dc : own.Get());
    const RECT paint{0, 0, form->ClientWidth(), form->ClientHeight()};
    try {
        if (useRgnBitmap_ && region_->Shape() == rsBitmap) {
            if (Designing()) {
                RegionHandle outline(region_->Mask()->CreateRegion());
                if (outline) {
                    RECT clip{};
                    GetClipBox(canvas.Handle(), &clip);
                    OffsetRgn(outline.Get(), 0, -clip.top);
                    FrameRgn(canvas.Handle(), outline.Get(), canvas.Brush().Handle(), 1, 1);
                }
            } else if (!region_->Mask()->BorderBmp().Empty()) {
                canvas.Draw(0, 0, region_->Mask()->BorderBmp());
            }
        } else if (fill_->Style() != TXKTFillStyle::sfNone) {
            backBitmap_.SetSize(paint.right, paint.bottom);
            if (fill_->Style() == TXKTFillStyle::sfBitmapList && !images_.Empty()) {
                TBitmap item;
                images_.List()->GetBitmapItem(ListIndex(), ImageIndex(), &item);
                fill_->ListBitmap().Assign(item);
            }
            fill_->FillCanvas(backBitmap_.Canvas(), paint, clWhite);
            if (!Designing())
                canvas.Draw(0, 0, backBitmap_);
        }
        region_->PaintRegionShape(canvas, paint);
    } catch (...) {
        canvas.SetHandle(nullptr);
        painting_ = false;
        throw;
    }
    canvas.SetHandle(nullptr);
    painting_ = false;
}

bool TXKTFormShape::BackBitmapCheck()
{
    return (useRgnBitmap_ && region_->Shape() == rsBitmap) ||
           (fill_->Style() != TXKTFillStyle::sfNone && !Designing());
}

TBitmap* TXKTFormShape::BackBitmap()
{
    if (useRgnBitmap_ && region_->Shape() == rsBitmap)
        return &region_->Mask()->BorderBmp();
    if (fill_->Style() != TXKTFillStyle::sfNone)
        return &backBitmap_;
    return nullptr;
}

bool TXKTFormShape::BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint point, unsigned /*flags*/)
{
    if (!BackBitmapCheck())
        return false;
    TBitmap* source = BackBitmap();
    if (source == nullptr || source->Empty())
        return false;
    const RECT from{point.X, point.Y, point.X + (rect.right - rect.left), point.Y + (rect.bottom - rect.top)};
    canvas.CopyRect(rect, source->Canvas(), from);
    return true;
}
