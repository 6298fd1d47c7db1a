#include "DesignSurface/DesignLayoutObjectBehavior.h"

#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNWindowModel.h"

std::function<int32_t(Vireo::TNWindowModel&)> DesignLayoutObjectBehavior::sCurrentTool;

DesignLayoutObjectBehavior::DesignLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
    const Vireo::LayoutObject& object)
    : LayoutObjectBehavior(view, window, object)
{
}

int32_t DesignLayoutObjectBehavior::GetCurrentTool(Vireo::TNWindowModel& window)
{
    return sCurrentTool ? sCurrentTool(window) : kPointerTool;
}

LayoutObjectBehavior::State DesignLayoutObjectBehavior::GetState() const
{
    const LayoutObjectView* view = GetLayoutObjectView();
    if (view && view->IsSelected())
        if (ILayoutObjectViewDelegate* delegate = view->GetDelegate())
            return delegate->GetStateOfSelection(GetObjectKey());
    return Vireo::TNStyle::kNormal;
}

bool DesignLayoutObjectBehavior::IgnoreMouseClick(const Vireo::CoordPoint& point) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || IsActiveObject(false))
        return false;
    // The group's view takes clicks on its members.
    if (object->GetOwningGroup())
        return true;
    const int32_t tool = GetCurrentTool(GetWindow());
    if (tool != kPointerTool && tool != kFormatPainterTool)
        return true;
    return IgnoreMouseHover(point);
}

bool DesignLayoutObjectBehavior::CanAcceptEvent(const IEvent*) const
{
    if (GetCurrentTool(GetWindow()) != kTextTool)
        return false;
    const Vireo::ActiveObjectBase* active = GetWindow().GetDataEntryModel().GetActiveObject();
    // Typing into a text object keeps the tool only when it is locked.
    return !(active && active->HasActiveText());
}

LayoutObjectView* DesignLayoutObjectBehavior::GetEventTargetView() const
{
    LayoutObjectView* self = GetLayoutObjectView();
    const LayoutView* lv = GetLayoutView();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!lv || !object)
        return self;
    int16_t repetition = 1;
    if (object->GetKind() == Vireo::LayoutObject::kField)
        repetition = static_cast<const Vireo::FieldLayoutObject&>(*object).GetFirstRepetition();
    auto* target = dynamic_cast<LayoutObjectView*>(lv->GetView(GetObjectKey(), repetition));
    return target ? target : self;
}

ILayoutObjectViewDelegate* DesignLayoutObjectBehavior::TargetDelegate(LayoutObjectView*& target) const
{
    target = GetEventTargetView();
    return target ? target->GetDelegate() : nullptr;
}

Vireo::CoordPoint DesignLayoutObjectBehavior::ToLayoutView(const LayoutObjectView& view, const Vireo::CoordPoint& p) const
{
    const LayoutView* lv = view.GetLayoutView();
    return lv ? view.ConvertPointToView(p, lv) : p;
}

void DesignLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    LayoutObjectView* target = nullptr;
    ILayoutObjectViewDelegate* delegate = TargetDelegate(target);
    if (!event || !delegate || !delegate->WillModifyLayout())
        return;
    m_dragSuppressed = false;
    const int32_t tool = GetCurrentTool(GetWindow());
    if (tool != kPointerTool && tool != kFormatPainterTool)
        return;
    const Vireo::CoordPoint point = ToLayoutView(*GetLayoutObjectView(), event->location);
    if (event->button == 1) {
        if (!target->IsSelected())
            target->SelectObject(true, false);
        delegate->ClearFeedbacks();
        delegate->ObjectContextClicked(*target, point);
        return;
    }
    if (event->button != 0)
        return;
    if (target->ShouldEventBeginMarquee(event)) {
        if (LayoutView* lv = GetLayoutView())
            IView::PassEventToView(lv, *event);
        return;
    }
    const bool shift = event->modifiers & IEvent::kShiftKey;
    const bool wanted = !(shift && target->IsSelected());
    if (wanted != target->IsSelected()) {
        const bool done = target->SelectObject(wanted, !shift);
        if (!wanted || !done || !target->IsSelected())
            m_dragSuppressed = true;
    }
    delegate->ObjectClicked(*target, point, true);
    if (event->clickCount == 2 && tool == kPointerTool && target->GetObjectKind() == Vireo::LayoutObject::kText)
        delegate->ObjectDoubleClicked(*target);
}

void DesignLayoutObjectBehavior::OnMouseUp(const IMouseButtonUpEvent* event)
{
    LayoutObjectView* target = nullptr;
    ILayoutObjectViewDelegate* delegate = TargetDelegate(target);
    const int32_t tool = GetCurrentTool(GetWindow());
    if (!event || !delegate || event->button != 0 || (tool != kPointerTool && tool != kFormatPainterTool))
        return;
    delegate->ObjectClicked(*target, ToLayoutView(*GetLayoutObjectView(), event->location), false);
}

void DesignLayoutObjectBehavior::OnMouseDragBegin(const IMouseDragEvent* event)
{
    LayoutObjectView* target = nullptr;
    ILayoutObjectViewDelegate* delegate = TargetDelegate(target);
    if (m_dragSuppressed || !delegate || !event || !delegate->WillModifyLayout())
        return;
    delegate->WillMoveSelection(ToLayoutView(*GetLayoutObjectView(), event->downLocation));
}

bool DesignLayoutObjectBehavior::HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
    uint64_t modifiers)
{
    LayoutObjectView* target = nullptr;
    ILayoutObjectViewDelegate* delegate = TargetDelegate(target);
    if (m_dragSuppressed || !delegate)
        return true;
    const LayoutObjectView& view = *GetLayoutObjectView();
    delegate->MoveSelection(ToLayoutView(view, start), ToLayoutView(view, current), modifiers);
    return true;
}

void DesignLayoutObjectBehavior::OnMouseDragEnd(const IMouseDragEvent*)
{
    LayoutObjectView* target = nullptr;
    ILayoutObjectViewDelegate* delegate = TargetDelegate(target);
    if (m_dragSuppressed || !delegate)
        return;
    delegate->DidMovedSelection();
}

bool DesignLayoutObjectBehavior::HandleSystemDrag(LayoutObjectView& view, const IMouseDragEvent* event)
{
    if (!event || !(event->modifiers & IEvent::kOptionKey) || !view.GetDelegate() || !view.IsSelected())
        return false;
    return view.GetDelegate()->HandleSystemDrag(view, event);
}
