/*
 * Shows a catalog's items with check boxes and hands the checked keys to the caller. DoModal adds
 * the list control, OnInitDialog attaches the caller's list data, and UpdateState keeps OK in step
 * with the ticks. The keys are written to m_keysOut on OK alone.
 */
#include "importexport/CSpecifyCatalogMembersDialog.h"

#include "importexport/TNCheckableCatalogListData.h"

#include "framework/CMacListCtrl.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"

MAC_BEGIN_MESSAGE_MAP(CSpecifyCatalogMembersDialog, CTNDialog)
MAC_ON_CONTROL(40, CSpecifyCatalogMembersDialog::kList, UpdateState)
MAC_END_MESSAGE_MAP()

CSpecifyCatalogMembersDialog::CSpecifyCatalogMembersDialog(uint32_t templateID, TNCheckableCatalogListData& list,
    KeyList& keysOut)
    : CTNDialog(templateID), m_list(list), m_keysOut(keysOut)
{
}

CSpecifyCatalogMembersDialog::~CSpecifyCatalogMembersDialog()
{
    // m_list is not owned here, so the control is detached from it before the dialog goes.
    if (CMacListCtrl* list = List())
        list->SetListData(nullptr);
}

CMacListCtrl* CSpecifyCatalogMembersDialog::List() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }

long CSpecifyCatalogMembersDialog::DoModal()
{
    if (!AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CSpecifyCatalogMembersDialog::OnInitDialog()
{
    Vireo::unistring container = GetCatalogContainer();
    // With no container name the prompt uses the file's name without folder or extension, as
    // "Orders" for "Orders.dat".
    if (container.empty() && m_list.GetCatalog())
        container = Vireo::unistring::FromUTF8(m_list.GetCatalog()->GetFile().GetPath().stem().string());
    const bool result = CTNDialog::OnInitDialog();
    Vireo::unistring prompt;
    GetCtlText(kPrompt, prompt);
    Vireo::Unicode::ParamText(prompt, container, {}, {}, {});
    SetCtlText(kPrompt, prompt);
    if (CMacListCtrl* list = List()) {
        const bool containers = ListControlHasContainerColumn();
        list->SingleColumn({}, kListAlignLeft, -1, 0, 1, containers ? 2 : 6, true);
        m_list.AddListCtrl(list);
    }
    UpdateState();
    return result;
}

void CSpecifyCatalogMembersDialog::UpdateState()
{
    bool checked = false;
    // Stops at the first ticked row, as one is enough to allow OK; an empty list leaves it
    // disabled. The default then moves to control 2.
    for (int row = 0; row < m_list.GetItemCount() && !checked; ++row)
        checked = m_list.GetCheck(row, 0);
    SetCtlEnable(1, checked ? 1 : 0);
    SetDefCtl(checked ? 1 : 2);
}

void CSpecifyCatalogMembersDialog::OnOK()
{
    m_list.GetCheckedItemKeys(m_keysOut);
    CTNDialog::OnOK();
}
