#pragma once

#include "scripts/TriggerDialogModel.h"

#include <vector>

namespace Vireo {
class LayoutObject;
}

// The triggers of the selected layout objects: a row for each object
// event, on where every object has the same trigger, mixed where they
// differ (with several objects a row may be set mixed again).
class LayoutObjectTriggerDialogModel : public TriggerDialogModel {
public:
    LayoutObjectTriggerDialogModel(TNDocWindow& window, const std::vector<const Vireo::LayoutObject*>& objects);

    // The events of the rows, in order.
    static const std::vector<uint16_t>& ObjectEvents();
    bool AllowsPanelSwitch() const { return m_allowsPanelSwitch; }
    // Sets the rows that are on on every object, removes those that are
    // off and leaves the mixed ones as each object has them; false when
    // nothing was changed.
    bool ApplyToObjects(const std::vector<Vireo::LayoutObject*>& objects) const;

private:
    bool m_allowsPanelSwitch = false;
};
