#include "schema/TNDataSourceRefPopup.h"

#include "schema/CEditDataSourceModel.h"
#include "schema/CEditDataSourceUI.h"
#include "schema/CManageDataSourcesDlog.h"

#include "dialogs/TNError.h"

#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"

MAC_IMPLEMENT_DYNCREATE(TNDataSourceRefPopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kCurrentFile = 1387, kManageDataSources = 1390;
const Vireo::unistring kSeparator(u"-");
}

TNDataSourceRefPopup::TNDataSourceRefPopup() { SetDefineStringInfo(kStrings, kManageDataSources); }

bool TNDataSourceRefPopup::OffersMember(const Vireo::HBAbstractKey& key) const
{
    return !m_disableForeign || !m_catalog
        || Vireo::DBFileReference::GetKindOf(*m_catalog, key) != Vireo::DBFileReference::kOdbc;
}

void TNDataSourceRefPopup::SetHasCurrentFile(bool has, const Vireo::unistring& fileName)
{
    if (has == m_hasCurrentFile && fileName == m_currentFileName)
        return;
    m_hasCurrentFile = has;
    m_currentFileName = fileName;
    RebuildMenu();
    SetSelectByKey(m_selectedKey);
}

void TNDataSourceRefPopup::AddSpecialMenuItems()
{
    if (m_hasCurrentFile)
        AddCurrentFileMenuItem();
}

void TNDataSourceRefPopup::RemoveSpecialMenuItems()
{
    if (m_hasCurrentFile)
        RemoveCurrentFileMenuItem();
}

void TNDataSourceRefPopup::AddCurrentFileMenuItem()
{
    if (!m_menu)
        return;
    Vireo::unistring text = XGetResString(kStrings, kCurrentFile);
    Vireo::Unicode::ParamText(text, m_currentFileName, {}, {}, {});
    InsertItem(0, text, true);
    m_menu->InsertCommand(kSeparator, 0, 1);
    m_baseIndex += 2;
    if (m_definePosition >= 0)
        m_definePosition += 2;
}

void TNDataSourceRefPopup::RemoveCurrentFileMenuItem()
{
    if (!m_menu || m_baseIndex < 2)
        return;
    m_menu->RemoveItem(1);
    m_menu->RemoveItem(0);
    m_baseIndex -= 2;
    if (m_definePosition >= 0)
        m_definePosition -= 2;
}

void TNDataSourceRefPopup::SetSelectByKey(const Vireo::HBAbstractKey& key)
{
    m_selectedKey = key;
    if (m_hasCurrentFile && key == Vireo::KUnknown && m_menu) {
        SetMenuSelection(1);
        return;
    }
    TNCatalogPopup::SetSelectByKey(key);
}

bool TNDataSourceRefPopup::IsDefineEnabled() const
{
    return m_catalog && m_fileUser && m_fileUser->HasGlobalAccess() && !m_catalog->IsOpen();
}

void TNDataSourceRefPopup::OnMenuChanged(const Vireo::HBAbstractKey& previous)
{
    auto* references = dynamic_cast<Vireo::DBFileRefCatalog*>(m_catalog);
    if (!references)
        return;
    if (const int leader = GetSelectedDefineLeader(); leader >= 0) {
        CreateReference(*references, leader == 1, previous);
        return;
    }
    if (!IsDefineSelected())
        return;
    CManageDataSourcesDlog dialog(*references, previous, m_fileUser);
    const bool confirmed = dialog.DoModal() == 1;
    RebuildMenu();
    const Vireo::HBAbstractKey& result = dialog.GetSelectionResult();
    const bool offered = confirmed && result != Vireo::KUnknown && references->MemberExists(result)
        && OffersMember(result);
    SetSelectByKey(offered ? result : previous);
}

void TNDataSourceRefPopup::CreateReference(Vireo::DBFileRefCatalog& references, bool odbc,
    const Vireo::HBAbstractKey& previous)
{
    Vireo::HBAbstractKey made = Vireo::KUnknown;
    if (IsDefineEnabled()) {
        const bool direct = references.IsDirectMode();
        references.SetDirectMode(false);
        Vireo::DBError e = references.Open(false);
        bool kept = false;
        if (!e) {
            Vireo::DBFileReference reference(references);
            e = reference.Create({});
            // An empty DSN makes the new reference one to an ODBC source,
            // so that the dialog opens on its pane.
            if (!e && odbc)
                e = reference.SetDsn({});
            if (!e) {
                CEditDataSourceModel model(reference, m_fileUser);
                std::unique_ptr<CEditDataSourceUI> ui = CEditDataSourceUI::Create(model);
                if (ui && ui->DoModal() == 1) {
                    e = reference.Commit();
                    kept = !e;
                    made = reference.GetKey();
                }
            }
            if (!kept)
                reference.Abort();
        }
        if (kept)
            e = references.Commit(false);
        if (!kept || e) {
            references.Abort();
            made = Vireo::KUnknown;
        }
        references.SetDirectMode(direct);
        TNError::HandleError(TNError(e));
    }
    RebuildMenu();
    const bool offered = made != Vireo::KUnknown && references.MemberExists(made) && OffersMember(made);
    SetSelectByKey(offered ? made : previous);
}
