#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/ILayoutObjectVisitor.h"

#include <cstdint>
#include <map>

class TNDocWindow;
namespace Vireo {
class LayoutObjectStore;
class LayoutObjectUniqueName;
}

// Takes the selected objects; an unselected tab or slide control one of
// whose panels is selected is selected and taken in their place. A popover
// is never taken on its own: it goes with its button.
class DuplicateLayoutObjectVisitor : public Vireo::ILayoutObjectVisitor {
public:
    explicit DuplicateLayoutObjectVisitor(Vireo::LayoutObjectStore& store) : m_store(store) {}
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override;

private:
    Vireo::LayoutObjectStore& m_store;
};

using LayoutKeyMap = std::map<Vireo::LayoutObject::Key, Vireo::LayoutObject::Key>;

// Copies the selected objects with everything inside them, by offset or,
// without one, by the cascading duplicate offset. Every copy gets a name
// no other object has, a field's label that was copied with it stays its
// label, and the copies become the selection. A single copied field then
// has its field specified again (cancelling removes it). False when
// nothing was copied or the copies would leave the layout (then none stays).
bool LAY_DuplicateSelection(TNDocWindow& window, const Vireo::CoordPoint* offset);
// Copies object, what is inside it and a popover button's popover into
// the object's container, moved by offset; copies maps each source key to its copy's, the first copy
// winning. The copy is unlocked; a copied field is also given in field.
// None when a copy would leave the layout or cannot be added.
Vireo::LayoutObject::Key LAY_DuplicateObject(const Vireo::LayoutObject& object,
    Vireo::LayoutObjectStore& store, LayoutKeyMap& copies, Vireo::LayoutObjectUniqueName& names,
    const Vireo::CoordPoint& offset, Vireo::LayoutObject::Key* field);
// Width and height of at least 1, except for a line, then the bounds.
void LAY_SetConstrainedBounds(Vireo::LayoutObjectStore& store, Vireo::LayoutObject::Key key, Vireo::XRect rect);
