#pragma once

#include "framework/XListDataSpec.h"
#include "framework/ICatalogChangeListener.h"

namespace Vireo {
class DBCatalog;
class DBCatalogMember;
}

// A list model bound to one engine catalogue. It hears every catalogue
// change of the process and reacts to those of its own catalogue only.
class TNCatalogMemberListData : public XListDataSpec, public ICatalogChangeListener {
public:
    explicit TNCatalogMemberListData(CMacListCtrl* control);
    ~TNCatalogMemberListData() override;

    Vireo::DBCatalog* GetCatalog() const { return m_catalog; }

    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override;
    virtual Vireo::DBCatalogMember* GetCatalogMember() = 0;
    virtual void OnCatalogChange(const Vireo::HBAbstractKey& member) = 0;

protected:
    Vireo::DBCatalog* m_catalog = nullptr;
};
