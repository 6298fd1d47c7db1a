#pragma once

#include "dialogs/TNCatalogListData.h"

namespace Vireo {
class DBFileRefCatalog;
}

// The file references of a file: name, type and details (the DSN, or the
// paths joined by "; ").
class TNFileReferenceListData : public TNCatalogListData {
public:
    static constexpr int kTypeColumn = 1001;

    explicit TNFileReferenceListData(Vireo::DBFileRefCatalog& references, CMacListCtrl* control = nullptr);

    Vireo::unistring GetOptionsText(const Vireo::HBAbstractKey& member) const override;
    Vireo::unistring GetPropertyText(const Vireo::HBAbstractKey& member, int column) const override;

private:
    Vireo::DBFileRefCatalog& m_references;
};
