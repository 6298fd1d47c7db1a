#pragma once

#include "files/Nova11Attrs.h"
#include "files/Nova11LayoutObject.h"

#include "Plinth/CoordGeometry.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class LayoutObject;

// One record of an older layout's flat object list while it is rebuilt.
struct V11ObjectState {
    Nova11::LayoutObject record { Nova11::LayoutObject::kRecordSet };
    bool attrsRead = false;
    Nova11::TLayoutObjectAttrs attrs;
    LayoutObject* newObject = nullptr; // owned by the object store once added
    int16_t match = -1;  // an opening record's closing record and back
    int16_t parent = -1; // -1 at the top of the layout
    int16_t children = 0;
    bool skip = false; // makes no new object
    bool needsGroupBounds = false;
    bool valid = true;
    bool keyAllocated = false;
};

// An older layout's records: groups, tab controls and tab panels are
// bracketed by opening (9, 14, 16) and closing (8, 15, 17) records.
class V11LayoutState {
public:
    std::vector<V11ObjectState> objects;

    // Parents and matching brackets; false, marking the record invalid,
    // for a closing record without its opening one. Objects in a tab
    // control outside every panel belong to the tab control's parent; a
    // group's members to its closing record, which becomes the group.
    bool ValidateHierarchy();
    // Records that lie in a portal become its children, unless the portal
    // lies in them; what cannot lie in a portal moves beside it. Counts children; empty groups make nothing.
    bool ComputePortalChildren();
    // The n-th (from 0) tab-panel record of the tab control; -1 when none.
    int16_t FindChildTabPanel(int16_t tab, int n) const;
    // A line's bounds inside its stroke: shrunk by the width over the
    // square root of 2 on each side (odd and thin widths half a point
    // first), in single precision.
    static CoordRect SubLineWidths(const CoordRect& bounds, double width);

private:
    uint8_t TypeOf(int16_t i) const { return objects[size_t(i)].record.GetType(); }
    bool IsIndex(int i) const { return i >= 0 && size_t(i) < objects.size(); }
    // Whether the record lies, at any depth, in the container.
    bool Contains(int16_t container, int16_t record) const;
};

}
