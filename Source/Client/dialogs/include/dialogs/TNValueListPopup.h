#pragma once

#include "dialogs/TNCatalogPopup.h"

namespace Vireo {
class DBTableAliasCatalog;
}

// The value lists of a file: with nothing chosen and an inert first item,
// the first item is shown. Its define item opens Manage Value Lists.
class TNValueListPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNValueListPopup)
public:
    TNValueListPopup();
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;
    void AddDefineMenuItem() override;
    bool IsDefineEnabled() const override;

    // Handed to Manage Value Lists for the lists of field values.
    void SetTableAliasCatalog(Vireo::DBTableAliasCatalog* aliases) { m_aliases = aliases; }
    // After the define item was chosen: runs Manage Value Lists and selects
    // the list it hands back, or after Cancel the list chosen before.
    void OnMenuChanged(const Vireo::HBAbstractKey& previous);

private:
    Vireo::DBTableAliasCatalog* m_aliases = nullptr;
};
