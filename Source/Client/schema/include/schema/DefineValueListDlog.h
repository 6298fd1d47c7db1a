#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNViewOrderMediator.h"
#include "framework/XListItemCountDisplay.h"
#include "schema/DefineValueListBehavior.h"
#include "schema/TNValueListListData.h"

#include "Stratum/HBAbstractKey.h"

namespace Vireo {
class DBTableAliasCatalog;
class DBValueListCatalog;
}

// Manage Value Lists: the value lists of a file, made, edited, duplicated
// and deleted together; OK keeps every change, Cancel drops them all. It
// hands back the list selected when it closed.
class DefineValueListDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 8200;
    enum : short { kNew = 100, kEdit = 101, kDuplicate = 102, kDelete = 103, kList = 104, kCount = 105, kViewBy = 106 };

    DefineValueListDlog(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases,
        const Vireo::HBAbstractKey& preselect);
    ~DefineValueListDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    // The list selected as the dialog closed; KNull for none or several.
    const Vireo::HBAbstractKey& GetSelectionResult() const { return m_selection; }
    Vireo::HBAbstractKey GetSelection() const;

private:
    Vireo::DBValueListCatalog& m_lists;
    Vireo::DBTableAliasCatalog* m_aliases;
    Vireo::HBAbstractKey m_selection;
    bool m_wasDirect;
    TNValueListListData m_listData;
    DefineValueListBehavior m_behavior;
    TNViewOrderMediator m_viewOrder;
    XListItemCountDisplay m_count;
};
