#pragma once

#include "dialogs/TNCatalogPopup.h"

// The value lists of a file: with nothing chosen and an inert first item,
// the first item is shown.
class TNValueListPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNValueListPopup)
public:
    TNValueListPopup();
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;
    void AddDefineMenuItem() override;
    bool IsDefineEnabled() const override;
};
