#pragma once

#include "TNPseudoIMouseDownEvent.h"

#include "Lattice/IView.h"
#include "Trellis/TriggerAction.h"
#include "Trellis/ViewTargetDescriptor.h"

#include <memory>

class ActiveObjectView;
class IMouseEvent;

// A move of the focus into an object (a click into a field, into the empty
// row of a table view) put off until a trigger script has run. It is kept
// by place and model keys, and repeated against whatever the window shows
// then: the click lands where it went down, also after the tree was rebuilt.
class AOGotoObjectTrigger : public Vireo::TriggerAction {
public:
    AOGotoObjectTrigger(ActiveObjectView* view, const Vireo::ViewTargetDescriptor& target, IView* eventView,
        const IMouseEvent* event);
    AOGotoObjectTrigger(const AOGotoObjectTrigger& other);
    AOGotoObjectTrigger& operator=(const AOGotoObjectTrigger&) = delete;

    void PerformAction(Vireo::TNWindowModel& window) override;

    const Vireo::ViewTargetDescriptor& GetViewTarget() const { return m_target; }
    const Vireo::CoordPoint& GetLocation() const { return m_location; }

private:
    ActiveObjectView* m_view;
    IView::ViewID m_topView = IView::kNullViewID;
    Vireo::CoordPoint m_location;
    uint64_t m_modifiers = 0;
    bool m_hasMouseDown = false;
    int32_t m_button = 0;
    std::unique_ptr<TNPseudoIMouseDownEvent> m_pseudoEvent;
    Vireo::ViewTargetDescriptor m_target;
    Vireo::CoordPoint m_scroll;
    uint32_t m_layoutKey = 0;
};
