/*
 * Runs a list dialog in which custom menus are chosen and, given a set catalogue, also created and
 * deleted. Changes go straight into the caller's catalogue, so a copy is taken before the first of
 * them and Cancel puts it back. The choice leaves through the caller's key reference and, when
 * there is one, the key vector, which OnOK fills from the rows selected at that moment. The
 * handlers that change the list or its selection finish with AbleItems, so the buttons follow.
 */
#include "CSpecifyCustomMenuDialog.h"

#include "CustomMenuEditing.h"
#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kStrings = 329, kNameTitle = 1490, kTitleTitle = 1491;
constexpr int kListDoubleClick = -3;
constexpr int16_t kLockedMenu = 3312;

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyCustomMenuDialog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CSpecifyCustomMenuDialog::kList, OnListSelectChange)
MAC_ON_NOTIFY(kListDoubleClick, CSpecifyCustomMenuDialog::kList, OnListDoubleClick)
MAC_ON_COMMAND(CSpecifyCustomMenuDialog::kAdd, OnButtonAddPlus)
MAC_ON_COMMAND(CSpecifyCustomMenuDialog::kRemove, OnButtonRemoveMinus)
MAC_END_MESSAGE_MAP()

CSpecifyCustomMenuDialog::CSpecifyCustomMenuDialog(Vireo::TNCustomMenuCatalog& menus, uint32_t& key,
    std::vector<uint32_t>* keys, Vireo::TNCustomMenuSetCatalog* sets)
    : CTNDialog(kTemplate), m_menus(menus), m_key(key), m_keys(keys), m_sets(sets), m_listData(menus, nullptr)
{
}

CSpecifyCustomMenuDialog::~CSpecifyCustomMenuDialog()
{
    // The list data is a member and dies after this body, so control and data are unlinked first;
    // otherwise the control could be left pointing at dead data.
    if (CMacListCtrl* list = List()) {
        m_listData.RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
}

CMacListCtrl* CSpecifyCustomMenuDialog::List() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
}

long CSpecifyCustomMenuDialog::DoModal()
{
    // List() finds the control by casting it to CMacListCtrl, so that class is tied to the item
    // before the base runs the dialog. If that fails, 2 comes back and the dialog does not run.
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CSpecifyCustomMenuDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (CMacListCtrl* list = List()) {
        list->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 140, 2, 0);
        list->InsertColumn(1, XGetResString(kStrings, kTitleTitle), kListAlignLeft, 140, 5, 0);
        list->SetFillerColumn(1);
        m_listData.AddListCtrl(list);
        m_listData.RebuildList();
        // A key of 0 means nothing was chosen before. Selecting comes after the rebuild because
        // the rows must exist first.
        if (m_key)
            m_listData.SelectKeys({ m_key });
    }
    AbleItems();
    SetCtlFocus(kList);
    return result;
}

void CSpecifyCustomMenuDialog::AbleItems()
{
    const CMacListCtrl* list = List();
    const bool selected = list && list->GetSelectedCount() > 0;
    const bool edits = m_sets && !m_newCatalog;
    SetCtlEnable(1, selected);
    SetCtlEnable(kAdd, edits);
    SetCtlEnable(kRemove, edits && selected);
}

void CSpecifyCustomMenuDialog::OnListSelectChange()
{
    CMacListCtrl* list = List();
    const long first = list ? list->GetNextSelection(-1) : -1;
    if (first >= 0) {
        // The caller's variable follows the first selected row while the dialog is open. That
        // value is provisional: OnOK and OnCancel both overwrite it.
        m_key = m_listData.GetItemKey(int(first));
        if (!m_keys && list->GetSelectedCount() > 1)
            list->SelectItem(first, 1, 0, 1);
    }
    AbleItems();
}

void CSpecifyCustomMenuDialog::OnListDoubleClick(MacNMHDR*, int64_t*)
{
    OnListSelectChange();
    const CMacListCtrl* list = List();
    if (list && list->GetSelectedCount() > 0)
        OnOK();
}

void CSpecifyCustomMenuDialog::BeginChange()
{
    // Later changes must not take a new copy, or Cancel would bring back a catalogue that was
    // already altered.
    if (!m_before)
        m_before = m_menus;
}

void CSpecifyCustomMenuDialog::OnButtonAddPlus()
{
    if (!m_sets || m_newCatalog)
        return;
    BeginChange();
    uint32_t key = 0;
    const Vireo::Error error = CMED_CreateMenu(m_menus, *m_sets, key);
    m_listData.RebuildList();
    if (!error) {
        m_key = key;
        if (CMacListCtrl* list = List())
            list->SelectNone();
        m_listData.SelectKeys({ key });
    } else if (error.Code() != Vireo::DBErr::kCancelled) {
        TNError::HandleError(error);
    }
    AbleItems();
}

void CSpecifyCustomMenuDialog::OnButtonRemoveMinus()
{
    CMacListCtrl* list = List();
    if (!m_sets || m_newCatalog || !list || list->GetSelectedCount() == 0)
        return;
    BeginChange();
    // Read before the deletions, since the rebuild below changes the rows.
    const long firstRow = list->GetNextSelection(-1);
    bool locked = false;
    for (uint32_t key : m_listData.GetSelectedKeys()) {
        if (TNCustomMenuListData::IsLocked(m_menus, key)) {
            locked = true;
            continue;
        }
        m_menus.DeleteMenu(key);
    }
    list->SelectNone();
    m_listData.RebuildList();
    if (const int count = m_listData.GetItemCount(); count > 0) {
        // The selection stays at the same height or moves up to the last row: removing rows 3 and
        // 4 of five, counted from 0, leaves three rows, and min(3, 2) selects row 2.
        list->SelectItem(std::min<long>(firstRow, count - 1), 1, 0, 1);
        SetCtlFocus(kList);
    }
    AbleItems();
    if (locked)
        TNError::HandleError(Vireo::Error(kLockedMenu));
}

void CSpecifyCustomMenuDialog::OnOK()
{
    // With several rows selected the last key ends up in m_key; with none it is 0. The vector is
    // appended to, not cleared, so the caller's earlier entries stay.
    m_key = 0;
    for (uint32_t key : m_listData.GetSelectedKeys()) {
        m_key = key;
        if (m_keys)
            m_keys->push_back(key);
    }
    CTNDialog::OnOK();
}

void CSpecifyCustomMenuDialog::OnCancel()
{
    m_key = 0;
    if (m_before)
        m_menus = *m_before;
    CTNDialog::OnCancel();
}
