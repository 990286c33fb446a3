// The pictures of the main window's two lists and their column headers.
#include "Monitormain.h"

#include "ListView.h"
#include "StateImages.h"

void TMonitorMainForm::CreateListImages()
{
    ListView2.SetImages(CreateStateImages());
    ListView2.SetColumnImage(0, kStateColumnImage);
    ListView2.SetColumnImage(3, kStartUpColumnImage);
    ListView1.SetImages(CreateStateImages());
    ListView1.SetColumnImage(0, kStateColumnImage);
    ListView1.SetColumnImage(4, kDirectionColumnImage);
}
