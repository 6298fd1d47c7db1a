// Print adjustments of layout object views: shrinkage and sliding.
#include "DesignSurface/LayoutObjectView.h"

#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DSTextShrinkCalculator.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The flags are tested with a bitwise and, so an object that slides in just one of the two
// directions already counts as sliding.
constexpr uint32_t kSliding = Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp;

// Calls f for each object view below the view, through views that are not object views.
template <typename F>
void ForEachChildObjectView(IView& view, const F& f)
{
    // A copy: the calls may hide views but the walk sees the children it started with.
    const std::vector<Vireo::RefCountedObjPtr<IView>> children = view.GetChildren();
    for (const auto& child : children) {
        // The walk stops at the first object view on each path. Object views nested inside that
        // one are left to f, which has to go down into them itself if they matter.
        if (auto* object = dynamic_cast<LayoutObjectView*>(child.get()))
            f(*object);
        else
            ForEachChildObjectView(*child, f);
    }
}

}

// Registers the object's model frame with a shrink of zero in both directions, for objects that
// take part in sliding but give up no space of their own.
void LayoutObjectView::RememberShrinkageCommon(DSDocSlideMgr& manager, bool flag)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // Without flag, an object with either slide bit set is not registered here.
    if (!object || (!flag && (object->GetFlags() & kSliding)))
        return;
    manager.ShrinkUpdate(*object, GetRepetition(), m_behavior->GetLayoutObjectFrame(), 0, 0, false, false);
}

// Reports one repetition's shrinkage and, at the last repetition, lets the manager settle the
// repetitions together. A view whose object is not a field reports nothing.
void LayoutObjectView::RememberFieldShrinkage(DSDocSlideMgr& manager, int16_t repetition, double first, double second,
    bool flag)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    if (!field)
        return;
    manager.ShrinkUpdate(*field, repetition, m_behavior->GetLayoutObjectFrame(), first, second, false, false);
    // The repetition count is used by magnitude, and zero counts as one: first 2 and count -3 give
    // a last repetition of 4.
    const int last = field->GetFirstRepetition() + std::max(1, std::abs(int(field->GetRepetitionCount()))) - 1;
    // Comes after the repetition's own update, so the manager already holds its shrinkage. A field
    // whose last repetition is 1 has no group to settle.
    if (repetition >= 2 && repetition == last)
        manager.ShrinkUpdateRepeatingFields(*field, flag);
}

void LayoutObjectView::CalcTextShrinkageCommon(DSText& text, const Vireo::CoordRect& rect, double& first, double& second)
{
    first = second = 0;
    const Vireo::LayoutObject* found = GetLayoutObject();
    if (!found)
        return;
    // The calculator changes the object for the measurement and puts it back.
    Vireo::LayoutObject& object = const_cast<Vireo::LayoutObject&>(*found);
    DSTextShrinkCalculator calculator(object, text, rect);
    // Shrink is asked for just in the directions the object slides in.
    calculator.CalcTextShrinkage(object.HasFlag(Vireo::LayoutObject::kSlideLeft),
        object.HasFlag(Vireo::LayoutObject::kSlideUp));
    // A negative shrink counts as none, so the results never ask for a larger object.
    first = std::max(0.0, calculator.GetHorizontalShrink());
    second = std::max(0.0, calculator.GetVerticalShrink());
}

// Moves the view by the distance the manager slid the object and keeps its size.
void LayoutObjectView::ApplySlidingCommon(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return;
    const Vireo::CoordRect frame = GetFrame();
    const Vireo::CoordRect slid = manager.ApplySliding(*object, m_behavior->GetLayoutObjectFrame(), GetRepetition());
    const Vireo::CoordRect model = m_behavior->GetLayoutObjectFrame();
    // The view's frame and the model frame can have different origins, so the difference is
    // carried over, not the position: a view at left 110, with a model left of 100 slid to 70,
    // ends at 80.
    SetFrame({ frame.left + (slid.left - model.left), frame.top + (slid.top - model.top), frame.width, frame.height });
}

void LayoutObjectView::ApplyFieldSliding(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return;
    const Vireo::CoordRect model = m_behavior->GetLayoutObjectFrame();
    const Vireo::CoordRect slid = manager.ApplySliding(*object, model, GetRepetition());
    // Shrinkage is applied to the rectangle that has already slid, so one result holds both the
    // new position and the new size.
    const Vireo::CoordRect shrunk = manager.ApplyShrinkage(*object, GetRepetition(), slid);
    const Vireo::CoordRect frame = GetFrame();
    SetFrame({ frame.left + (shrunk.left - model.left), frame.top + (shrunk.top - model.top), shrunk.width, shrunk.height });
    // Comes last, since it takes the final rectangle and works on a view that already has its new
    // frame.
    manager.ApplyRepeatingFieldAdjustments(*this, shrunk);
}

void LayoutObjectView::CalculateShrinkageOfChildLayoutObjectsForPrinting(DSDocSlideMgr& manager, IView* view)
{
    const Vireo::TNLayout* layout = m_behavior ? m_behavior->GetWindow().GetLayout().get() : nullptr;
    // Without a behavior or a layout the limit is 0, and children with a left edge of 0 or more
    // are then passed over.
    const double limit = layout ? layout->GetLayoutWidth() : 0;
    const int16_t repetition = GetRepetition();
    ForEachChildObjectView(view ? *view : *this, [&](LayoutObjectView& child) {
        const Vireo::LayoutObject* object = child.GetLayoutObject();
        // Objects beyond the layout's width are never printed.
        if (!object || object->GetBounds().left >= limit)
            return;
        if (!object->HasFlag(Vireo::LayoutObject::kNonPrinting)
            && (object->GetHideCondition().empty() || IsVisible())) {
            child.InformSlideMgrOfShrinkability(manager);
            return;
        }
        // An object with neither slide flag is not reported, so the space it leaves is not given
        // up.
        if (!(object->GetFlags() & kSliding) || !child.m_behavior)
            return;
        // It gives up its whole frame, in whole points.
        const Vireo::CoordRect f = child.m_behavior->GetLayoutObjectFrame();
        // Rounds outward, so the whole frame is covered: left 10.4 and width 20.3 give left 10,
        // right edge 31 and width 21.
        const double left = std::floor(f.left), top = std::floor(f.top);
        const Vireo::CoordRect whole { left, top, std::ceil(f.left + f.width) - left, std::ceil(f.top + f.height) - top };
        // A shrink equal to the full width and height lets neighbours close the gap completely.
        manager.ShrinkUpdate(*object, repetition, whole, whole.width, whole.height, false, false);
    });
}

void LayoutObjectView::ApplyHidingToChildLayoutObjectsForPrinting(IView* view)
{
    ForEachChildObjectView(view ? *view : *this, [&](LayoutObjectView& child) {
        const Vireo::LayoutObject* object = child.GetLayoutObject();
        if (!object)
            return;
        // The hide condition is worked out just for objects that have one. A child that stays
        // visible applies the same rule to its own children; below a hidden one the walk need not
        // go on.
        if (object->HasFlag(Vireo::LayoutObject::kNonPrinting)
            || (!object->GetHideCondition().empty() && !child.IsObjectVisible(true)))
            child.SetVisible(false);
        else
            child.ApplyHidingToChildLayoutObjectsForPrinting();
    });
}

// Run this after CalculateShrinkageOfChildLayoutObjectsForPrinting, which gives the manager the
// shrinkage that the adjustments draw on. Hidden children get no adjustment, and deeper object
// views are left to each child's ApplySlideMgrAdjustments.
void LayoutObjectView::ApplySlidingShrinkingAndHidingToChildLayoutObjectsForPrinting(DSDocSlideMgr& manager,
    IView* view)
{
    ForEachChildObjectView(view ? *view : *this, [&](LayoutObjectView& child) {
        const Vireo::LayoutObject* object = child.GetLayoutObject();
        if (!object)
            return;
        if (object->HasFlag(Vireo::LayoutObject::kNonPrinting)
            || (!object->GetHideCondition().empty() && !child.IsObjectVisible(true)))
            child.SetVisible(false);
        else
            child.ApplySlideMgrAdjustments(manager);
    });
}
