#include "DesignSurface/DotController.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotContainerView.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

DotController::DotController(DotLayoutObjectView& slide, Vireo::Coord width, Vireo::Coord height)
    : m_slide(slide), m_dot(Vireo::MakeRefCounted<DotCSSBlockView>(*this)), m_width(width), m_height(height)
{
}

DotController::~DotController()
{
    m_dot->Detach();
    m_dot->RemoveFromParent();
}

void DotController::SetPanel(DotPanelLayoutObjectView* panel)
{
    m_panel = panel;
    m_dot->SetPanel(panel);
}

void DotController::SetOffsets(Vireo::Coord left, Vireo::Coord top)
{
    m_left = left;
    m_top = top;
    if (!m_drag)
        m_dot->SetFrame({ left, top, m_width, m_height });
}

void DotController::SetState(Vireo::TNStyle::State state, bool on)
{
    if (!m_panel)
        return;
    if (LayoutObjectBehavior* behavior = m_panel->GetBehavior())
        behavior->SetState(state, on);
    m_dot->NeedsDisplay();
}

bool DotController::HasState(Vireo::TNStyle::State state) const
{
    const LayoutObjectBehavior* behavior = m_panel ? m_panel->GetBehavior() : nullptr;
    return behavior && behavior->HasStateOn(state);
}

bool DotController::HitsDot(const IEvent* event) const
{
    return event && m_dot->HitTest(event->location);
}

void DotController::ActivatePanelByClick(const IEvent* event)
{
    if (m_slide.IsLayoutMode())
        m_panel->MakePanelActive(false);
    else
        m_panel->SwitchToPanel(event);
}

void DotController::OnMouseEnter()
{
    if (m_panel && !m_slide.IsLayoutMode() && !m_panel->IsPanelActive())
        SetState(Vireo::TNStyle::kHover, true);
}

void DotController::OnMouseLeave()
{
    if (m_panel && !m_slide.IsLayoutMode())
        SetState(Vireo::TNStyle::kHover, false);
}

void DotController::OnMouseDown(const IMouseButtonDownEvent*)
{
    if (!m_panel || m_slide.IsLayoutMode())
        return;
    SetState(Vireo::TNStyle::kPressed, true);
}

void DotController::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!m_panel || !event || event->button != 0)
        return;
    if (!m_slide.IsLayoutMode()) {
        SetState(Vireo::TNStyle::kPressed, HitsDot(event));
        return;
    }
    const Vireo::Coord delta = event->location.x - event->downLocation.x;
    auto& controllers = m_slide.GetControllers();
    const int32_t n = int32_t(controllers.size());
    if (!m_drag) {
        const bool canStart = std::abs(int(delta)) > kDragThreshold && n >= 2 && !m_slide.IsLocked();
        if (!canStart)
            return;
        m_drag = std::make_unique<DragState>();
        m_drag->frame = m_dot->GetFrame();
        m_drag->start = m_drag->current = m_slide.IndexOfController(this);
        m_drag->pitch = (controllers.back()->Left() - controllers.front()->Left()) / (n - 1);
        m_panel->MakePanelActive(false);
        // The dragged dot lies above the others.
        if (IView* row = m_dot->GetParent()) {
            Vireo::RefCountedObjPtr<IView> keep(m_dot.get());
            m_dot->RemoveFromParent();
            row->AddChild(m_dot.get());
        }
    }
    if (float(m_drag->pitch) > 0 && m_drag->start >= 0) {
        Vireo::CoordRect moved = m_drag->frame;
        moved.left += delta;
        m_dot->SetFrame(moved);
        const int32_t steps = int32_t(std::lround(float(delta) / float(m_drag->pitch)));
        const int32_t target = m_drag->start + std::clamp(steps, -m_drag->start, n - 1 - m_drag->start);
        const int32_t current = m_drag->current;
        if (target != current) {
            // The dots between make room, one pitch each.
            if (target > current)
                for (int32_t i = current + 1; i <= target; ++i)
                    controllers[size_t(i)]->MoveBy(-m_drag->pitch);
            else
                for (int32_t i = target; i < current; ++i)
                    controllers[size_t(i)]->MoveBy(m_drag->pitch);
            std::unique_ptr<DotController> self = std::move(controllers[size_t(current)]);
            controllers.erase(controllers.begin() + current);
            controllers.insert(controllers.begin() + target, std::move(self));
            m_left += (target - current) * m_drag->pitch;
            m_drag->current = target;
        }
    }
    if (DotContainerView* row = m_slide.GetDotRow())
        row->NeedsDisplay();
}

void DotController::MoveBy(Vireo::Coord dx)
{
    SetOffsets(m_left + dx, m_top);
}

void DotController::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!m_panel)
        return;
    SetState(Vireo::TNStyle::kPressed, false);
    if (m_drag) {
        EndDragging();
        return;
    }
    if (!m_panel->IsPanelActive() && event && event->button == 0 && HitsDot(event))
        ActivatePanelByClick(event);
}

void DotController::OnEndMouseTracking()
{
    EndDragging();
}

void DotController::EndDragging()
{
    if (!m_drag)
        return;
    const std::unique_ptr<DragState> drag = std::move(m_drag);
    const LayoutObjectBehavior* behavior = m_panel ? m_panel->GetBehavior() : nullptr;
    const Vireo::LayoutObject* object = m_panel ? m_panel->GetLayoutObject() : nullptr;
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    if (drag->current != drag->start && object && layout) {
        // The panel takes the place among the control's panels that its dot took in the row.
        Vireo::LayoutObjectStore& store = layout->GetObjectStore();
        const std::vector<Vireo::LayoutObject::Key> panels = store.GetChildren(object->GetContainer());
        ILayoutObjectViewDelegate* delegate = m_slide.GetDelegate();
        if (drag->current >= 0 && size_t(drag->current) < panels.size() && (!delegate || delegate->WillReorderObjects())) {
            store.Reorder(object->GetKey(), panels[size_t(drag->current)], drag->current < drag->start);
            store.SetActivePanel(object->GetContainer(), object->GetKey());
        }
    }
    Vireo::CoordRect frame = drag->frame;
    frame.left = drag->frame.left + (drag->current - drag->start) * drag->pitch;
    m_dot->SetFrame(frame);
    if (DotContainerView* row = m_slide.GetDotRow())
        row->NeedsDisplay();
}
