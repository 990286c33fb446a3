#include "Xktimagelistconnector.h"

TXKTImageListConnector::TXKTImageListConnector(TComponent* owner, std::string name)
    : TXKTCustomImageList(owner, std::move(name), TXKTListItemClassType::icImageList)
{
}
