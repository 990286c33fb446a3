#pragma once

// TXKTContainerCtrl: carries the global container's lists in a form. Its
// form properties "BitmapList", "ImageList", "WaveList" and "StringList"
// hold the stream form of each list that is not empty; reading one
// replaces that list's entries. At run time it works on the global
// container (its own when no control set runs), at design time on a
// container of its own.

#include "app/Xktcontainer.h"

#include <cstdint>
#include <memory>

class TXKTContainerCtrl : public TXKTCustomComponent {
    CLASSLIB_CLASS_PUBLISHED(TXKTContainerCtrl, TXKTCustomComponent)
public:
    explicit TXKTContainerCtrl(TComponent* owner = nullptr, std::string name = {});
    // In the designer, a control that was placed on a form empties the
    // global lists when it goes.
    ~TXKTContainerCtrl() override;

    // The container the control works on.
    TXKTContainer& Container();
    void DefineProperties(TFiler& filer) override;

private:
    // 1 bitmap list, 2 image list, 3 wave list, 4 string list; null for 0.
    TXKTCustomContainer* SelectedList();

    TXKTContainer* own_ = nullptr; // owned as a component, made when needed
    std::uint8_t selector_ = 0;
    bool placed_ = false; // made with an owner
};
