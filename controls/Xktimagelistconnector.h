#pragma once

// TXKTImageListConnector: entries that are image lists of the class
// library. It holds entries but does not draw yet: its drawing operations
// raise EAbstractError.

#include "XktcontImageList.h"

class TXKTImageListConnector : public TXKTCustomImageList {
    CLASSLIB_CLASS(TXKTImageListConnector, TXKTCustomImageList)
public:
    explicit TXKTImageListConnector(TComponent* owner = nullptr, std::string name = {});
};
