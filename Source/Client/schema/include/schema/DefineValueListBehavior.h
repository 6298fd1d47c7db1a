#pragma once

#include "dialogs/TNCatalogDialogBehavior.h"

namespace Vireo {
class DBTableAliasCatalog;
class DBValueListCatalog;
}

// Manage Value Lists: a value list is made and edited in the Edit Value
// List dialog; the list shows name, source and values.
class DefineValueListBehavior : public TNCatalogDialogBehavior {
public:
    DefineValueListBehavior(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases, XWndView* view,
        TNCatalogListData& list);

    static const TNCatalogDialogSpec kSpec;

protected:
    void InitListCtrl() override;
    std::unique_ptr<Vireo::DBCatalogMember> MakeMember(const Vireo::HBAbstractKey& key) override;
    bool MemberCreated(Vireo::DBCatalogMember& member) override;
    void EditMember(const Vireo::HBAbstractKey& key) override;

private:
    Vireo::DBValueListCatalog& m_lists;
    Vireo::DBTableAliasCatalog* m_aliases;
};
