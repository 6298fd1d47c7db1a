#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBFieldSpec.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TriggerAction.h"

#include <cstdint>

class TNDocWindow;

// A click into the table view's empty row that a trigger script held
// back: clicked again once the script allowed it, on the same layout only.
class TableViewEmptyRowClickTrigger : public Vireo::TriggerAction {
public:
    TableViewEmptyRowClickTrigger(const Vireo::DBFieldSpec& spec, Vireo::LayoutObject::Key key, int64_t row,
        uint32_t layoutKey)
        : m_spec(spec), m_key(key), m_row(row), m_layoutKey(layoutKey) {}
    void PerformAction(Vireo::TNWindowModel& window) override;

private:
    Vireo::DBFieldSpec m_spec;
    Vireo::LayoutObject::Key m_key;
    int64_t m_row;
    uint32_t m_layoutKey;
};

// The empty row's click: leaves the active object, then runs New Record
// as the menus have it (a custom item mapped to it runs instead) and
// enters the clicked field of the new record, else the next field that
// takes entry; a pop-up menu field opens its menu. Errors are shown.
Vireo::Error TableViewEmptyRowClick(TNDocWindow& window, const Vireo::DBFieldSpec& spec, Vireo::LayoutObject::Key key,
    int64_t row);
