#pragma once

#include "dialogs/TNCatalogPopup.h"

#include <cstdint>

// A pop-up of the fields of one base table (its field catalogue). With
// the filter on it lists only the fields of one kind and data type.
class TNFieldPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNFieldPopup)
public:
    TNFieldPopup();

    // Rebuilds when the filter changed.
    void SetFieldDefinitionFilter(int32_t kind, int32_t dataType, bool on);

protected:
    bool ListsMember(const Vireo::HBAbstractKey& key) const override;

private:
    int32_t m_filterKind = 0;
    int32_t m_filterType = 0;
    bool m_filterOn = false;
};
