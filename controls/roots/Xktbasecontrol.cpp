#include "roots/Xktbasecontrol.h"

#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "windowing/Form.h"
#include "common/ControlSetMessages.h"

TXKTBaseControl::TXKTBaseControl(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTControl(owner, parent, std::move(name)),
      images_(*this, [this](TObject* sender) { GetIMLChange(sender); }),
      backFX_(std::make_unique<TXKTBitmapEffectObject>())
{
    backFX_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTBaseControl::~TXKTBaseControl()
{
    backFX_->OnChange = nullptr;
}

void TXKTBaseControl::DefineProperties(TFiler& filer)
{
    TXKTControl::DefineProperties(filer);
    // A global list is stored by its identifier.
    filer.DefineProperty(
        "Internal", [this](TReader& reader) { ReadInternalIdent(reader.ReadIdent()); },
        [this](TWriter& writer) { writer.WriteIdent(InternalIdent()); }, CheckCont());
}

TPoint TXKTBaseControl::BackMapPoint(int x, int y) const
{
    TPoint point{x, y};
    if (Parent() != nullptr && dynamic_cast<const TForm*>(Parent()) == nullptr) {
        point.X += Parent()->Left();
        point.Y += Parent()->Top();
    }
    point.X += XKTBorderHalf(Width(), ClientWidth());
    point.Y += XKTBorderHalf(Height(), ClientHeight());
    return point;
}

RECT TXKTBaseControl::GetScreenRect(const RECT& rect) const
{
    const POINT topLeft = ClientToScreen(POINT{rect.left, rect.top});
    const POINT bottomRight = ClientToScreen(POINT{rect.right, rect.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool TXKTBaseControl::BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags)
{
    IXKTBackSource* source = XKTParentBackSource(*this);
    return source != nullptr && source->BackDrawArea(canvas, rect, offset, flags);
}

void TXKTBaseControl::Loaded()
{
    TXKTControl::Loaded();
    if (images_.IsConnector())
        GetIMLChange(nullptr);
}

void TXKTBaseControl::Notification(TComponent& component, TOperation operation)
{
    TXKTControl::Notification(component, operation);
    if (operation == TOperation::opRemove)
        images_.Removed(component, *backFX_);
}

LRESULT TXKTBaseControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CM_XKTBACKCHANGED) {
        if (Visible()) {
            if (!Loading() && CheckOptimized())
                GetChange(nullptr);
            backFX_->DestroyBuffer();
        }
        return 0;
    }
    return TXKTControl::WndProc(message, wParam, lParam);
}
