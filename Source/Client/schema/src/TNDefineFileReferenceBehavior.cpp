/*
 * Puts file references into a catalog dialog: it sets up the list's three columns, builds members
 * for new keys and opens the data source editor on them. MemberCreated and EditMember both go
 * through ShowEditDataSourceDialog, where a result of 1 means accepted. Deleted keys gather in
 * m_deleted until ForgetDeletedPasswords runs.
 */
#include "schema/TNDefineFileReferenceBehavior.h"

#include "schema/CEditDataSourceModel.h"
#include "schema/CEditDataSourceUI.h"
#include "schema/TNFileReferenceListData.h"

#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBError.h"

namespace {

constexpr short kStrings = 329, kNameTitle = 1579, kTypeTitle = 1580, kDetailsTitle = 1581;
constexpr long kNameColumn = 2, kDetailsColumn = 1000;

}

const TNCatalogDialogSpec TNDefineFileReferenceBehavior::kSpec { 100, 102, -1, -1, 101, -1, 103, 1 };

TNDefineFileReferenceBehavior::TNDefineFileReferenceBehavior(Vireo::DBFileRefCatalog& references, XWndView* view,
    TNCatalogListData& list, Vireo::DBFileUser* fileUser)
    : TNCatalogDialogBehavior(references, view, kSpec, list), m_references(references), m_fileUser(fileUser)
{
}

void TNDefineFileReferenceBehavior::InitListCtrl()
{
    CMacListCtrl* control = GetListCtrl();
    if (!control)
        return;
    if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
        control->SetImageList(images);
    control->EnableReorder(1, 2, CMacListCtrl::kReorderByInsert, 0);
    m_list.AddListCtrl(control);
    control->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 120, kNameColumn, 0);
    control->InsertColumn(1, XGetResString(kStrings, kTypeTitle), kListAlignLeft, 120,
        TNFileReferenceListData::kTypeColumn, 0);
    // Width 1 is just a start, since this column is made the filler below.
    control->InsertColumn(2, XGetResString(kStrings, kDetailsTitle), kListAlignLeft, 1, kDetailsColumn, 0);
    control->SetFillerColumn(2);
}

std::unique_ptr<Vireo::DBCatalogMember> TNDefineFileReferenceBehavior::MakeMember(const Vireo::HBAbstractKey& key)
{
    return std::make_unique<Vireo::DBFileReference>(m_references, key);
}

bool TNDefineFileReferenceBehavior::MemberCreated(Vireo::DBCatalogMember& member)
{
    // The cast relies on the member being a DBFileReference, which is what MakeMember builds.
    return ShowEditDataSourceDialog(static_cast<Vireo::DBFileReference&>(member));
}

bool TNDefineFileReferenceBehavior::ShowEditDataSourceDialog(Vireo::DBFileReference& reference)
{
    ChangeCursor(0);
    // The model is declared before the dialog, so the dialog is destroyed first and can still
    // reach the model while it shuts down.
    CEditDataSourceModel model(reference, m_fileUser);
    std::unique_ptr<CEditDataSourceUI> ui = CEditDataSourceUI::Create(model);
    const long result = ui ? ui->DoModal() : -1;
    return result == 1;
}

void TNDefineFileReferenceBehavior::EditMember(const Vireo::HBAbstractKey& key)
{
    Vireo::DBFileReference reference(m_references, key);
    Vireo::DBError e = m_references.IsDirectMode() ? Vireo::DBError() : m_references.Open(false);
    // Any dialog result but 1, including a dialog that could not run, becomes kCancelled here. In
    // direct mode the catalog is not opened first.
    if (!e && !ShowEditDataSourceDialog(reference))
        e = Vireo::DBError(Vireo::DBErr::kCancelled);
    TNError::HandleError(TNError(e));
}

Vireo::DBError TNDefineFileReferenceBehavior::DeletingMember(const Vireo::HBAbstractKey& key)
{
    m_deleted.push_back(key);
    return {};
}

void TNDefineFileReferenceBehavior::ForgetDeletedPasswords()
{
    // A key the catalog still holds is skipped, so a reference whose deletion did not take effect
    // keeps its password. Clearing the list afterwards makes a second call do nothing.
    for (const Vireo::HBAbstractKey& key : m_deleted)
        if (!m_references.MemberExists(key))
            Vireo::PasswordKeychain::RemovePassword(Vireo::DBFileReference(m_references, key).KeyringPath());
    m_deleted.clear();
}
