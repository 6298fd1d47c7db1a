#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>

class TNDocWindow;
namespace Vireo {
class LayoutObjectStore;
}

// How one axis of the selection is arranged.
enum TAlignFlags : int32_t { kAlignNone = 0, kAlignLeading = 1, kAlignCentre = 2, kAlignTrailing = 3, kDistribute = 4 };

// One align or distribute command over the selection: the selected objects
// line up with the selection's rectangle, and the selected objects on a
// panel or in a portal that is itself selected with its panel or portal.
class LAY_AlignSelection_EnvRec {
public:
    LAY_AlignSelection_EnvRec(TNDocWindow& window, TAlignFlags horizontal, TAlignFlags vertical);

    // Arranges the selected objects in container (none: the layout).
    void Begin(const Vireo::LayoutObject* container);
    int CalcHOffset(const Vireo::XRect& object, const Vireo::CoordRect& reference) const;
    int CalcVOffset(const Vireo::XRect& object, const Vireo::CoordRect& reference) const;
    // Spaces the selected objects evenly across the reference.
    void CalcDistribute(const Vireo::LayoutObject* container);
    // Whether any object moved.
    bool Moved() const { return m_moved; }

private:
    // Moves the object with everything inside it.
    void Offset(Vireo::LayoutObject::Key key, int dx, int dy);

    TNDocWindow& m_window;
    Vireo::LayoutObjectStore& m_store;
    TAlignFlags m_horizontal;
    TAlignFlags m_vertical;
    bool m_moved = false;
};

// False when nothing moved.
bool LAY_AlignSelection(TNDocWindow& window, TAlignFlags horizontal, TAlignFlags vertical);
bool LAY_DistributeSelection(TNDocWindow& window, TAlignFlags horizontal, TAlignFlags vertical);
