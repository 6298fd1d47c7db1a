#pragma once

#include "DesignSurface/BrowseLayoutObjectBehavior.h"
#include "Lattice/IView.h"

namespace Vireo {
class FieldLayoutObject;
}
class ChartFocusRingView;
class ExternalLayoutObjectView;

// Browse behaviour of web viewers and charts: when they take the pointer,
// hover that stays while the pointer is over their own content, the press
// look, the context menu, and a focus ring around a chart in the classic theme.
class ExternalBrowseLayoutObjectBehavior : public BrowseLayoutObjectBehavior {
public:
    ExternalBrowseLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
        const Vireo::LayoutObject& object, int16_t repetition);

    ExternalLayoutObjectView* GetView() const;
    const Vireo::FieldLayoutObject* GetFieldLayoutObject() const;
    int16_t GetRepetition() const override { return m_repetition; }
    bool IsPrimaryRepetition() const override;

    bool IsInteractive() const;
    bool AllowHoverState() const;
    void SetState(State state, bool on, LayoutObjectView* view = nullptr) override;
    void ResignActive(const IEvent* event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;

    void AddFocusRingView(LayoutObjectView& view);
    ChartFocusRingView* GetFocusRing() const;

private:
    int16_t m_repetition;
    IView::weak_ptr<ChartFocusRingView> m_focusRing;
};
