#pragma once

#include "dialogs/TNCatalogPopup.h"

// A pop-up of the base tables of a file, in the table catalogue's order.
class TNTablePopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNTablePopup)
public:
    TNTablePopup();
};
