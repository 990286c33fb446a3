#pragma once

// TXKTContainer: one list of each kind a form carries (bitmaps, image
// strips, string lists, wave sounds). The control set's start-up makes the
// global one, whose bitmap and image lists controls bind to by identifier.
// A change of a list is the container's change; at design time a
// container other than the global one copies a changed list into the
// global one's.

#include "lists/Xktbitmaplist.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktstringlist.h"
#include "lists/Xktwavelist.h"

class TXKTContainer : public TXKTBaseContainer {
    CLASSLIB_CLASS(TXKTContainer, TXKTBaseContainer)
public:
    explicit TXKTContainer(TComponent* owner = nullptr, std::string name = {});
    ~TXKTContainer() override;

    TXKTBitmapList& BitmapList() { return *bitmapList_; }
    TXKTImageList& ImageList() { return *imageList_; }
    TXKTStringList& StringList() { return *stringList_; }
    TXKTWaveList& WaveList() { return *waveList_; }
    // Copies of the given lists' entries and settings.
    void SetBitmapList(const TXKTBitmapList& list) { bitmapList_->Assign(&list); }
    void SetImageList(const TXKTImageList& list) { imageList_->Assign(&list); }
    void SetStringList(const TXKTStringList& list) { stringList_->Assign(&list); }
    void SetWaveList(const TXKTWaveList& list) { waveList_->Assign(&list); }

    void GetChange(TObject* sender) override;

private:
    TXKTBitmapList* bitmapList_; // owned as components
    TXKTImageList* imageList_;
    TXKTStringList* stringList_;
    TXKTWaveList* waveList_;
};
