#pragma once

#include "dialogs/TNValueListPopup.h"

namespace Vireo {
class DBTableAliasCatalog;
}

// A value list pop-up whose define item opens Manage Value Lists.
class ValueListDefinePopup : public TNValueListPopup {
    MAC_DECLARE_DYNCREATE(ValueListDefinePopup)
public:
    // Handed to Manage Value Lists for the lists of field values.
    void SetTableAliasCatalog(Vireo::DBTableAliasCatalog* aliases) { m_aliases = aliases; }
    // After the define item was chosen: runs Manage Value Lists and selects
    // the list it hands back, or after Cancel the list chosen before.
    void OnMenuChanged(const Vireo::HBAbstractKey& previous);

private:
    Vireo::DBTableAliasCatalog* m_aliases = nullptr;
};
