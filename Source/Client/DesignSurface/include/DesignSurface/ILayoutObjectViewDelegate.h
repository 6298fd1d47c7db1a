#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

class IMouseDragEvent;
class LayoutObjectView;
class XInternalDragReference;

// The layout's delegate of its object views: in layout mode the selection
// manager, which selects, moves and restyles objects on their behalf.
// Points are in the layout view's coordinates.
class ILayoutObjectViewDelegate {
public:
    virtual ~ILayoutObjectViewDelegate() = default;

    // Answers false to refuse the selection.
    virtual bool WillSelectObject(LayoutObjectView& view, bool extend, bool newObject) = 0;
    virtual void WillDeselectObject(LayoutObjectView& view) = 0;
    virtual void ObjectStyleDidChange() {}
    virtual void SelectionDirty() {}
    virtual Vireo::TNStyle::Component GetComponentOfSelection() const { return Vireo::TNStyle::kSelf; }
    virtual Vireo::TNStyle::State GetStateOfSelection(uint32_t /*objectKey*/) const { return Vireo::TNStyle::kNormal; }
    // The state bits of the state the inspector shows the selection in;
    // -1 for none.
    virtual int32_t GetObjectState() const { return -1; }
    virtual bool IsSubObjectSelected(int32_t /*subObject*/) const { return false; }

    // Layout-mode mouse handling. False from WillModifyLayout refuses any change.
    virtual bool WillModifyLayout() { return true; }
    virtual void ObjectClicked(LayoutObjectView& /*view*/, const Vireo::CoordPoint& /*point*/, bool /*down*/) {}
    // A context click on the object, at a point of the layout view.
    virtual void ObjectContextClicked(LayoutObjectView& /*view*/, const Vireo::CoordPoint& /*point*/) {}
    // A double click on a text object edits its text in place.
    virtual void ObjectDoubleClicked(LayoutObjectView& /*view*/) {}
    virtual void ClearFeedbacks() {}
    virtual void ClearSelection() {}
    virtual void WillMoveSelection(const Vireo::CoordPoint& /*start*/) {}
    virtual void MoveSelection(const Vireo::CoordPoint& /*start*/, const Vireo::CoordPoint& /*current*/,
        uint64_t /*modifiers*/) {}
    virtual void DidMovedSelection() {}
    // Before objects change their order (panels or segments dragged), so that
    // undo takes the change back in one step; false refuses the change.
    virtual bool WillReorderObjects() { return true; }
    virtual bool HandleSystemDrag(LayoutObjectView& /*view*/, const IMouseDragEvent* /*event*/) { return false; }
    // A drop asks the view that began a system drag for a promised flavour;
    // false leaves the drag without it.
    virtual bool OnDragSourceDataRequest(LayoutObjectView& /*view*/, uint32_t /*flavor*/, XInternalDragReference* /*drag*/)
    {
        return false;
    }
    // Labelling of a field by a text object: 0 ended, 2 a label was chosen.
    virtual void LabelingStateChanged(int32_t /*state*/) {}
};
