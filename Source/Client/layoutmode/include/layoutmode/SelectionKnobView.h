/*
 * A small view that turns mouse and modifier-key events on one resize knob into a drag reported to
 * a delegate. The hit code ties it to a side or corner, while style and highlight affect its look.
 * A gesture spans several event calls, so the dragging flag and the drag's points are kept in
 * members between them.
 */
#pragma once

#include "DesignSurface/DragHandlerView.h"
#include "DesignSurface/IBlockHostView.h"
#include "Lattice/igColor.h"

#include <cstdint>
#include <string>

class ISelectionKnobViewDelegate;

// One of the eight resize knobs of the selection layer. It draws itself,
// shows the resize cursor of its side or corner, and hands its drag to the
// delegate in the delegate's event view's coordinates.
class SelectionKnobView : public DragHandlerView, public IEventPriorityView {
public:
    static const igColor kSelectionKnobColorDefaultStroke;
    static const igColor kSelectionKnobColorSelectedStroke;
    enum Style : int32_t { kStyleNormal = 0, kStyleLocked = 1 };

    // The delegate is kept as a plain pointer and not owned, so it must stay alive while the knob
    // can receive events.
    explicit SelectionKnobView(ISelectionKnobViewDelegate* delegate) : m_delegate(delegate) {}

    // A code outside 0..7 leaves the knob without a resize cursor.
    void SetHitCode(int32_t code);
    int32_t GetHitCode() const { return m_hitCode; }
    // This and SetHighlighted only store the value; a caller that wants the new look on screen
    // must also have the view redrawn.
    void SetStyle(int32_t style) { m_style = style; }
    int32_t GetStyle() const { return m_style; }
    void SetHighlighted(bool on) { m_highlighted = on; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsDragging() const { return m_dragging; }
    void SetEventView(IView* view) { m_eventView = view; }

    bool HitTest(const Vireo::CoordPoint& localPoint) const override;
    // Looks at neither event nor point; whether a point lies on the knob is a matter for HitTest.
    bool HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const override { return true; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    bool HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers) override;
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event) override;
    std::string DebugStr() const override { return "SelectionKnobView"; }

    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override { return 0; }
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const;
    std::string Automation_GetLocalisedHelpTextAsUTF8String() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;

protected:
    // Protected because the view is reference counted: holders such as SelectionLayer keep a
    // counted pointer and never delete it directly.
    ~SelectionKnobView() override = default;

private:
    bool Ignores() const;
    Vireo::CoordPoint InEventView(const Vireo::CoordPoint& p) const;

    // Starts outside 0 to 7, so the knob belongs to no side or corner until SetHitCode is called.
    int32_t m_hitCode = -1;
    int32_t m_style = kStyleNormal;
    bool m_highlighted = false;
    bool m_dragging = false;
    Vireo::CoordPoint m_dragStart, m_dragCurrent;
    ISelectionKnobViewDelegate* m_delegate;
    // Weak, so the knob does not keep the event view alive; it can be empty and must be checked
    // before use.
    IView::weak_ptr<> m_eventView;
};
