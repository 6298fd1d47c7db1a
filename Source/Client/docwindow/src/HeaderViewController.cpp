/*
 * Supplies the header area of the document window's multi-row views: whether it shows, which
 * layout parts it holds and how its spacer is drawn. The base ListAreaViewController adds up the
 * heights of the parts named here.
 */
#include "docwindow/HeaderViewController.h"

#include "docwindow/CVGutterSpacer.h"
#include "CVHeaderView.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"

HeaderViewController::HeaderViewController(TNDocWindowProxy& window)
    : ListAreaViewController(window, Vireo::MakeRefCounted<CVHeaderView>().get(), Vireo::LayoutPart::kHeader)
{
}

bool HeaderViewController::ShouldDisplay() const
{
    const TNDocWindow* window = GetDocWindow();
    return window && window->ShouldDisplayMultiRowViewHeader();
}

std::vector<int> HeaderViewController::ShownPartIndexes(const TNDocWindow& window) const
{
    // The indexes run title header first, then header. With those parts at 0 and 2, list view
    // gives {0, 2} and the other views give {2}; a part that FindPart reports as negative is left
    // out.
    std::vector<int> shown;
    const auto& layout = window.GetLayout();
    if (!layout)
        return shown;
    // A table's column headers stand in for its title header.
    if (window.GetViewStyle() == Vireo::DataEntryView::kListView)
        if (const int title = layout->GetPartList().FindPart(Vireo::LayoutPart::kTitleHeader); title >= 0)
            shown.push_back(title);
    if (const int header = layout->GetPartList().FindPart(Vireo::LayoutPart::kHeader); header >= 0)
        shown.push_back(header);
    return shown;
}

void HeaderViewController::ConfigureSpacer(CVGutterSpacer& spacer) const
{
    spacer.SetBottomLine(true);
}
