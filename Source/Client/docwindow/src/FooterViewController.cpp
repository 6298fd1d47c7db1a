/*
 * Puts a CVFooterView in the footer part, displayed only while there is a document window that
 * asks for the multi-row footer, and gives the gutter spacer its top line.
 */
#include "docwindow/FooterViewController.h"

#include "CVFooterView.h"
#include "docwindow/CVGutterSpacer.h"
#include "docwindow/TNDocWindow.h"

FooterViewController::FooterViewController(TNDocWindowProxy& window)
    : ListAreaViewController(window, Vireo::MakeRefCounted<CVFooterView>().get(), Vireo::LayoutPart::kFooter)
{
}

bool FooterViewController::ShouldDisplay() const
{
    const TNDocWindow* window = GetDocWindow();
    return window && window->ShouldDisplayMultiRowViewFooter();
}

void FooterViewController::ConfigureSpacer(CVGutterSpacer& spacer) const
{
    spacer.SetTopLine(true);
}
