/*
 * Edits which of the form, list and table views a layout offers and which one is the default. The
 * checkboxes decide which popup items are enabled, and clicking off the last box turns it on
 * again. Disabling an item does not move the popup's selection; ReadItems corrects it through
 * CorrectDefaultView before it stores everything in the layout flags.
 */
#include "layoutmode/CLaySetupViewsPage.h"

#include "layoutmode/CLaySetupMdl.h"
#include "layoutmode/CTablePropertiesDlog.h"

#include "dialogs/CTNPopupCtl.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Trellis/TNLayout.h"

MAC_IMPLEMENT_DYNAMIC(CLaySetupViewsPage, XPropertyPage)

MAC_BEGIN_MESSAGE_MAP(CLaySetupViewsPage, XPropertyPage)
MAC_ON_COMMAND(CLaySetupViewsPage::kForm, OnFormView)
MAC_ON_COMMAND(CLaySetupViewsPage::kList, OnListView)
MAC_ON_COMMAND(CLaySetupViewsPage::kTable, OnTableView)
MAC_ON_COMMAND(CLaySetupViewsPage::kTableProperties, OnTableProperties)
MAC_END_MESSAGE_MAP()

namespace {

using Layout = Vireo::TNLayout;

constexpr int16_t kStrings = 329, kFirstViewName = 149;
constexpr uint32_t kPageFlags
    = Layout::kNoFormView | Layout::kNoListView | Layout::kNoTableView | Layout::kDefaultViewList | Layout::kDefaultViewTable;

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

}

CLaySetupViewsPage::CLaySetupViewsPage() : XPropertyPage(kTemplate)
{
    AddCtlDynamic(kDefaultView, MAC_RUNTIME_CLASS(CTNPopupCtl));
}

CLaySetupMdl* CLaySetupViewsPage::Model() const { return dynamic_cast<CLaySetupMdl*>(GetModel()); }

// Views are 0 for form, 1 for list and 2 for table. The tests run in this order so that one
// fallback can lead to the next: form chosen with only the table on goes 0, 1, 2, and table chosen
// with only the form on goes from 2 to 0. With all three off the result is 0.
int CLaySetupViewsPage::CorrectDefaultView(int chosen, bool form, bool list, bool table)
{
    int view = chosen;
    if (view == 0 && !form)
        view = 1;
    if (view == 1 && !list)
        view = form ? 0 : 2;
    if (view == 2 && !table)
        view = list ? 1 : 0;
    return view;
}

bool CLaySetupViewsPage::OnInitDialog()
{
    XPropertyPage::OnInitDialog();
    CLaySetupMdl* model = Model();
    if (!model)
        return true;
    const uint32_t word = model->GetLayout().GetEffectiveLayoutFlags();
    SetCtlCheck(kForm, (word & Layout::kNoFormView) ? 0 : 1);
    SetCtlCheck(kList, (word & Layout::kNoListView) ? 0 : 1);
    SetCtlCheck(kTable, (word & Layout::kNoTableView) ? 0 : 1);
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kDefaultView))) {
        popup->ResetContent();
        for (int16_t i = 0; i < 3; ++i)
            popup->AddString(XGetResString(kStrings, int16_t(kFirstViewName + i), kXCleanupDisplay));
        // ReadItems stores a table default with both default bits, so the table bit is tested
        // first. The popup counts its items from 1.
        popup->SetMenuSelection(word & Layout::kDefaultViewTable ? 3 : word & Layout::kDefaultViewList ? 2 : 1);
    }
    AllowItems();
    return true;
}

void CLaySetupViewsPage::AllowItems()
{
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kDefaultView));
    if (!popup)
        return;
    // The order has to match the strings added in OnInitDialog, since only the position links a
    // box to its item.
    const int boxes[] = { kForm, kList, kTable };
    for (int i = 0; i < 3; ++i)
        popup->EnableItemByPosition(i, Checked(*this, boxes[i]) ? 1 : 0);
}

// id is the box to turn on again when none is left. Switching the table on leads straight to its
// properties.
void CLaySetupViewsPage::OnView(int id)
{
    // At least one view stays available.
    if (!Checked(*this, kForm) && !Checked(*this, kList) && !Checked(*this, kTable))
        SetCtlCheck(id, 1);
    else if (id == kTable && Checked(*this, kTable))
        OnTableProperties();
    AllowItems();
}

void CLaySetupViewsPage::OnTableProperties()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return;
    CTablePropertiesDlog dialog(model->GetWindow(), model->GetLayout());
    // Accepting the properties turns the table view on; any other result leaves the box as it was.
    if (dialog.DoModal() == 1)
        SetCtlCheck(kTable, 1);
    AllowItems();
}

void CLaySetupViewsPage::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate && ReadItems() != 1)
        exchange->Fail();
}

int CLaySetupViewsPage::ReadItems()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return 1;
    Layout& layout = model->GetLayout();
    const bool form = Checked(*this, kForm), list = Checked(*this, kList), table = Checked(*this, kTable);
    uint32_t word = layout.GetEffectiveLayoutFlags() & ~kPageFlags;
    if (!form)
        word |= Layout::kNoFormView;
    if (!list)
        word |= Layout::kNoListView;
    if (!table)
        word |= Layout::kNoTableView;
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kDefaultView));
    // The popup counts from 1, hence the 1 taken off. Without a popup the form view is tried
    // first.
    const int view = CorrectDefaultView(popup ? popup->GetMenuSelection() - 1 : 0, form, list, table);
    if (view > 0)
        word |= Layout::kDefaultViewList;
    if (view > 1)
        word |= Layout::kDefaultViewTable;
    layout.SetLayoutFlags(word, false);
    return 1;
}
