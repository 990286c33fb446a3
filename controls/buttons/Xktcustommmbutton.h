#pragma once

// TXKTCustomMMButton: the multimedia button. Its whole face is a picture of
// an image list, one per button state (a missing one falls back to the up
// or down face), drawn by a bitmap style, with caption and glyph on top.
// Only the face's non-transparent pixels count as over the button.

#include "buttons/Xktcustommmbutton_faceIndices.h"
#include "roots/ImageBinding.h"
#include "buttons/Xktbasegraphicbutton.h"

#include <windows.h>

class TXKTCustomMMButton : public TXKTBaseGraphicButton {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomMMButton, TXKTBaseGraphicButton)
public:
    TXKTCustomMMButton(TComponent* owner, TWinControl* parent, std::string name);

    // Not owned; the button hears of its changes and destruction.
    TXKTCustomImageList* ButtonFaceImageList() const { return faces_.List(); }
    void SetButtonFaceImageList(TXKTCustomImageList* list) { faces_.SetList(list); }
    // ButtonFaceImageList is stored: a list is bound that the global container does not own.
    bool ButtonFaceStored() const { return faces_.Stored(); }
    TXKTButtonFaceIndex GetButtonFaceIndex(TXKTButtonState state) const;
    // Repaints when `state` is the current one.
    void SetButtonFaceIndex(TXKTButtonState state, TXKTButtonFaceIndex face);
    const TXKTButtonFaceIndices& GetButtonFaceIndices() const { return indices_; }
    void SetButtonFaceIndices(const TXKTButtonFaceIndices& indices);
    // The face list lacks the state's face.
    bool ButtonFaceIMLEmpty(TXKTButtonState state) const;

    TXKTBitmapStyle ButtonFaceStyle() const { return faceStyle_; }
    void SetStyle(TXKTBitmapStyle value);
    std::int32_t CaptionDown() const { return captionDown_; }
    void SetCaptionDown(std::int32_t value) { captionDown_ = value; }
    bool ForceTransparent() const { return forceTransparent_; }
    void SetForceTransparent(bool value);
    bool QuickDraw() const { return quickDraw_; }
    void SetQuickDraw(bool value);
    TColor TransCol() const { return transCol_; }
    // The up face's transparent colour of the face list (above 0x1FFFFFF lowered by 0x2000000).
    void SetTransCol();
    // Where the face was drawn last (empty when none).
    RECT FaceRect() const { return faceRect_; }

    // Only the drawn face's pixels other than the transparent colour.
    bool VerifyTransparency(int x, int y) const override;
    bool GetEmpty() const override { return faces_.List() == nullptr; }
    void DefineProperties(TFiler& filer) override;
    HPALETTE GetPalette() const;

protected:
    void Paint() override;
    void Notification(TComponent& component, TOperation operation) override;
    bool IsCustom() override { return ImageList() == nullptr; }
    bool IsMultimedia() const override { return true; }
    virtual void GetButtonFaceIMLChange(TObject* sender);

private:
    TXKTImageBinding faces_;
    TXKTButtonFaceIndices indices_{};
    TXKTBitmapStyle faceStyle_ = TXKTBitmapStyle::sbNone;
    std::int32_t captionDown_ = 1;
    bool forceTransparent_ = true;
    bool quickDraw_ = false;
    TColor transCol_ = 0xFFFFFF;
    RECT faceRect_{};
};
