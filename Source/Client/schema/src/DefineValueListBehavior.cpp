/*
 * Fits the general catalog dialog behavior to value lists: it sets up the columns, makes
 * DBValueList members and opens EditValueListDlog for them. A new list first gets a free default
 * name and then goes to the same editor as an existing one.
 */
#include "schema/DefineValueListBehavior.h"

#include "dialogs/TNCatalogListData.h"
#include "dialogs/TNSortFieldListPicker.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"
#include "schema/EditValueListDlog.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"

#include <string>

namespace {

constexpr short kStrings = 329;
constexpr short kNameTitle = 1401, kSourceTitle = 1402, kValuesTitle = 1403, kNewListName = 1407;
// Column ids of the list model: name, type, options.
constexpr long kNameColumn = 0, kTypeColumn = 3, kOptionsColumn = 1000;

}

const TNCatalogDialogSpec DefineValueListBehavior::kSpec { 100, 103, 102, -1, 101, -1, 104, 1 };

DefineValueListBehavior::DefineValueListBehavior(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases,
    XWndView* view, TNCatalogListData& list)
    : TNCatalogDialogBehavior(lists, view, kSpec, list), m_lists(lists), m_aliases(aliases)
{
}

void DefineValueListBehavior::InitListCtrl()
{
    CMacListCtrl* control = GetListCtrl();
    if (!control)
        return;
    control->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 195, kNameColumn, 0);
    control->InsertColumn(1, XGetResString(kStrings, kSourceTitle), kListAlignLeft, 120, kTypeColumn, 0);
    // This column has no width of its own and is made the filler column just below.
    control->InsertColumn(2, XGetResString(kStrings, kValuesTitle), kListAlignLeft, 0, kOptionsColumn, 0);
    control->SetFillerColumn(2);
    if (CMacImageList* images = TNSortFieldListPicker::ReorderImages())
        control->SetImageList(images);
    control->EnableReorder(1, 2, CMacListCtrl::kReorderByInsert, 0);
    m_list.AddListCtrl(control);
}

std::unique_ptr<Vireo::DBCatalogMember> DefineValueListBehavior::MakeMember(const Vireo::HBAbstractKey& key)
{
    return std::make_unique<Vireo::DBValueList>(m_lists.GetSchema(), key);
}

// Returns true only if the name was set and the editor ended with 1. A false result tells the
// caller that the creation wasn't completed.
bool DefineValueListBehavior::MemberCreated(Vireo::DBCatalogMember& member)
{
    const Vireo::unistring base = XGetResString(kStrings, kNewListName);
    Vireo::unistring name = base;
    // There is no upper limit; the loop ends at the first free name. If the base name and the one
    // with 2 are taken, the result ends in 3.
    for (int n = 2;; ++n) {
        const Vireo::HBAbstractKey other = m_lists.FindByName(name);
        // A name held by the new member itself counts as free.
        if (other == Vireo::KUnknown || other == member.GetKey())
            break;
        // Built from base rather than from name, or the numbers would pile up as "2 3".
        name = Vireo::unistring(base.str() + u" " + Vireo::unistring::FromASCII(std::to_string(n)).str());
    }
    // A true value here is an error, and the editor isn't shown.
    if (member.SetName(name))
        return false;
    // The cast relies on MakeMember, which makes DBValueList objects.
    EditValueListDlog dialog(static_cast<Vireo::DBValueList&>(member), m_aliases);
    return dialog.DoModal() == 1;
}

void DefineValueListBehavior::EditMember(const Vireo::HBAbstractKey& key)
{
    Vireo::DBValueList list(m_lists.GetSchema(), key);
    EditValueListDlog dialog(list, m_aliases);
    // The result isn't needed: unlike in MemberCreated, the list exists whichever way the editor
    // closes.
    dialog.DoModal();
}
