#pragma once

#include "dialogs/TNCatalogPopup.h"

// The file references of a file. With foreign items disabled, references
// to other kinds of source (ODBC) are listed but cannot be chosen.
class TNDataSourceRefPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNDataSourceRefPopup)
public:
    TNDataSourceRefPopup() = default;

protected:
    bool OffersMember(const Vireo::HBAbstractKey& key) const override;
};
