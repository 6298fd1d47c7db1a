#pragma once

#include "dialogs/TNCatalogListData.h"

namespace Vireo {
class DBTableAliasCatalog;
class DBValueListCatalog;
}

// The value lists of a file with the source and a summary of each.
class TNValueListListData : public TNCatalogListData {
public:
    TNValueListListData(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases,
        CMacListCtrl* control = nullptr);

    Vireo::unistring GetTypeText(const Vireo::HBAbstractKey& member) const override;
    Vireo::unistring GetOptionsText(const Vireo::HBAbstractKey& member) const override;
    Vireo::DBTableAliasCatalog* GetTableAliasCatalog() const { return m_aliases; }

private:
    Vireo::DBValueListCatalog& m_lists;
    Vireo::DBTableAliasCatalog* m_aliases;
};
