#include "docwindow/HeaderViewController.h"

#include "docwindow/CVGutterSpacer.h"
#include "docwindow/CVHeaderView.h"
#include "docwindow/TNDocWindow.h"

HeaderViewController::HeaderViewController(TNDocWindowProxy& window)
    : ListAreaViewController(window, Vireo::MakeRefCounted<CVHeaderView>().get(), Vireo::LayoutPart::kHeader)
{
}

bool HeaderViewController::ShouldDisplay() const
{
    const TNDocWindow* window = GetDocWindow();
    return window && window->ShouldDisplayMultiRowViewHeader();
}

void HeaderViewController::ConfigureSpacer(CVGutterSpacer& spacer) const
{
    spacer.SetBottomLine(true);
}
