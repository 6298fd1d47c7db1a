#pragma once

#include "dialogs/TNCatalogPopup.h"

// A pop-up of a file's privilege sets, in the catalogue's name order,
// followed by the special items a template enables.
class TNPrivilegesPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNPrivilegesPopup)
public:
    TNPrivilegesPopup() : TNCatalogPopup(1) {}
    ~TNPrivilegesPopup() override = default;

    void BuildMenu() override;
};
