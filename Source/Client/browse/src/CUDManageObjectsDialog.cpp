/*
 * Shows a list of objects whose columns, buttons, sorting and actions all come from an expert.
 * Button clicks, the delete keys and double-clicks funnel into DoBottomButton, which lets the
 * expert act and then refreshes the buttons. The list data belongs to the expert and is shared
 * with the list control, while the sort menu is made and destroyed here. OK and Cancel both end in
 * OnManageSaveProperties, with true or false.
 */
#include "CUDManageObjectsDialog.h"

#include "browse/CUDGenDialogExpertBase.h"
#include "browse/CUDListData.h"
#include "browse/SavedFindsDialogExpert.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacImage.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XMenu.h"

#include "Trellis/TNWindowModel.h"

#include <memory>

namespace {

constexpr int kListDoubleClick = -3, kListKeyDown = -155;
// Tied to the four OnButton handlers and the four message-map entries; a fifth button would need
// all three extended.
constexpr int kButtons = 4;
constexpr int16_t kConfirmCancel = 3213;

}

MAC_BEGIN_MESSAGE_MAP(CUDManageObjectsDialog, CTNDialog)
MAC_ON_CONTROL(1, CUDManageObjectsDialog::kViewByPopup, OnViewByPopupChange)
MAC_ON_LIST_SELCHANGE(CUDManageObjectsDialog::kList, OnItemListStateChange)
MAC_ON_COMMAND(CUDManageObjectsDialog::kFirstButton, OnButtonAPushed)
MAC_ON_COMMAND(CUDManageObjectsDialog::kFirstButton + 1, OnButtonBPushed)
MAC_ON_COMMAND(CUDManageObjectsDialog::kFirstButton + 2, OnButtonCPushed)
MAC_ON_COMMAND(CUDManageObjectsDialog::kFirstButton + 3, OnButtonDPushed)
MAC_ON_NOTIFY(kListKeyDown, CUDManageObjectsDialog::kList, OnListKeydown)
MAC_ON_NOTIFY(kListDoubleClick, CUDManageObjectsDialog::kList, OnListDoubleClick)
MAC_END_MESSAGE_MAP()

CUDManageObjectsDialog::CUDManageObjectsDialog(Vireo::TNWindowModel& window, CUDGenDialogExpertBase& expert)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_expert(expert)
    , m_initialSortOrder(expert.GetListData().GetSortOrder())
{
}

CUDManageObjectsDialog::~CUDManageObjectsDialog()
{
    // The list data is the expert's and not the dialog's, so the control is detached from it
    // before it goes away.
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
    // Null when the expert does not sort or the menu could not be created.
    if (m_sortMenu)
        m_sortMenu->ForceDestroy();
}

CMacListCtrl* CUDManageObjectsDialog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long CUDManageObjectsDialog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CUDManageObjectsDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    DLOG_SetWindowTitle(m_expert.GetManageDialogTitle());
    SetCtlText(kPreamble, m_expert.GetManageDialogPreamble());
    CUDListData& data = m_expert.GetListData();
    if (CMacListCtrl* list = List()) {
        data.AddListCtrl(list);
        const int columns = m_expert.GetNumberOfItemListHeaders();
        for (int j = 0; j < columns; ++j)
            list->InsertColumn(j, m_expert.GetItemListHeaderTitle(j), kListAlignLeft, m_expert.GetItemListHeaderSize(j),
                j, 0, 0, false, false, false, false);
        // The last column takes the spare width: with three columns that is column 2. With none, 0
        // is passed in place of -1.
        list->SetFillerColumn(columns > 0 ? columns - 1 : 0);
        list->EnableReorder(m_expert.AllowsSorting() ? 1 : 0, 0, CMacListCtrl::kReorderByInsert, 0);
        if (CMacImageList* images = CMacImageList::GetReorderImages())
            list->SetImageList(images);
    }
    // Rebuilt once the list is attached and its columns exist, and before AbleItems asks the
    // expert about the list.
    data.RebuildList();
    if (m_expert.AllowsSorting()) {
        m_sortMenu = XMenu::Create(kSortMenu, Vireo::unistring());
        if (m_sortMenu) {
            data.MakeSortList(*m_sortMenu);
            // Sort orders count from 0 and menu items from 1, so order 0 checks item 1.
            // ShowSortOrder uses the same offset.
            DLOG_InstallPopUp(kViewByPopup, kSortMenu, short(data.GetSortOrder() + 1), m_sortMenu, 0, 0, 1, 0);
        }
    } else {
        ShowCtl(kViewByLabel, false, false);
        ShowCtl(kViewByPopup, false, false);
    }
    SetCtlFocus(kList);
    AbleItems();
    return result;
}

// Asks the expert again about each button's visibility, title and state, so it must run after
// anything that changes the selection or the items.
void CUDManageObjectsDialog::AbleItems()
{
    CMacListCtrl* list = List();
    if (!list)
        return;
    for (int b = 0; b < kButtons; ++b) {
        const int id = kFirstButton + b;
        if (!m_expert.ShouldShowManageButton(b)) {
            ShowCtl(id, false, false);
            continue;
        }
        ShowCtl(id, true, false);
        SetCtlText(id, m_expert.GetManageButtonTitle(b));
        SetCtlEnable(id, m_expert.EnableManageButton(b, *list) ? 1 : 0);
    }
    // The default button is the edit button if the expert has one and it is enabled, else the
    // first button if enabled, else button 1. An edit position of 2 gives id 142.
    int edit = 0;
    short button = 1;
    if (m_expert.GetEditButtonPosition(edit) && m_expert.EnableManageButton(edit, *list))
        button = short(kFirstButton + edit);
    else if (m_expert.EnableManageButton(0, *list))
        button = kFirstButton;
    DLOG_SetDefaultButtons(button, 2);
}

void CUDManageObjectsDialog::DoBottomButton(int button)
{
    CMacListCtrl* list = List();
    // Keys and double-clicks also arrive here, so an action whose button is hidden cannot be
    // started by those routes either.
    if (!list || !m_expert.ShouldShowManageButton(button))
        return;
    // A true result from the expert means the buttons need refreshing.
    if (m_expert.ManageButtonAction(m_window, button, *list))
        AbleItems();
}

void CUDManageObjectsDialog::OnListKeydown(MacNMHDR* header, int64_t*)
{
    if (!header || !header->data1)
        return;
    // The notification carries the key event as an integer in data1, which is why zero is rejected
    // above before the cast.
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    const unsigned type = XGetKeyDownType(key);
    int button = 0;
    // Both delete keys act as the expert's delete button. If it has none, the key does nothing
    // here.
    if ((type == kXKeyForwardDelete || type == kXKeyDelete) && m_expert.GetDeleteButtonPosition(button))
        DoBottomButton(button);
}

void CUDManageObjectsDialog::OnListDoubleClick(MacNMHDR*, int64_t*)
{
    CMacListCtrl* list = List();
    int button = 0;
    // Double-click means edit only with exactly one row selected.
    if (list && list->GetSelectedCount() == 1 && m_expert.GetEditButtonPosition(button))
        DoBottomButton(button);
}

void CUDManageObjectsDialog::OnViewByPopupChange()
{
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kViewByPopup));
    if (!popup)
        return;
    CUDListData& data = m_expert.GetListData();
    // Menu items become sort codes from 100 upward: item 1 gives 100 and item 3 gives 102. The
    // list is rebuilt afterwards to show the new order.
    data.Sort(99 + popup->GetMenuSelection(), 1, 0);
    data.RebuildList();
}

void CUDManageObjectsDialog::ShowSortOrder()
{
    if (!m_expert.AllowsSorting())
        return;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kViewByPopup)))
        popup->SetMenuSelection(short(m_expert.GetListData().GetSortOrder() + 1));
}

void CUDManageObjectsDialog::OnItemListStateChange()
{
    AbleItems();
    // Brings the pop-up back in step with the data's current sort order whenever the list
    // selection changes.
    ShowSortOrder();
}

void CUDManageObjectsDialog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (exchange && exchange->m_bSaveAndValidate)
        m_expert.OnManageSaveProperties(true);
}

void CUDManageObjectsDialog::OnCancel()
{
    const auto* saved = dynamic_cast<const SavedFindsDialogExpert*>(&m_expert);
    // Asks for confirmation if a saved-finds account is open, the expert reports changes, or the
    // order differs from the one at construction. Sorting another way and then back does not count
    // as a change.
    const bool ask = (saved && saved->AccountIsOpen()) || m_expert.UserHasMadeChanges()
        || m_expert.GetListData().GetSortOrder() != m_initialSortOrder;
    // Any answer other than 1 keeps the dialog open, with nothing discarded yet.
    if (ask && TNError::ConfirmAlert(TNError(Vireo::Error(kConfirmCancel))) != 1)
        return;
    // The expert is told to drop the session before the base closes the dialog.
    m_expert.OnManageSaveProperties(false);
    CTNDialog::OnCancel();
}
