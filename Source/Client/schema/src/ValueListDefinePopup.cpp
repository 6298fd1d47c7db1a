/*
 * Runs the define dialog when its menu item is chosen, then selects the dialog's result or, on
 * cancel, the previous list.
 */
#include "schema/ValueListDefinePopup.h"

#include "schema/DefineValueListDlog.h"

#include "Stratum/DBValueListCatalog.h"

MAC_IMPLEMENT_DYNCREATE(ValueListDefinePopup, TNValueListPopup)

void ValueListDefinePopup::OnMenuChanged(const Vireo::HBAbstractKey& previous)
{
    auto* lists = dynamic_cast<Vireo::DBValueListCatalog*>(m_catalog);
    if (!lists || !IsDefineSelected())
        return;
    DefineValueListDlog dialog(*lists, m_aliases, previous);
    const bool confirmed = dialog.DoModal() == 1;
    // Tested even after a cancel, and rebuilt before selecting so that the key is sought in the
    // current menu.
    if (m_catalog->GetModCount() != m_modStamp)
        RebuildMenu();
    SetSelectByKey(confirmed ? dialog.GetSelectionResult() : previous);
}
