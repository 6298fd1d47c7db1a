/*
 * Gives tests views that write the events they handle to a list of "name:what" strings, so a test
 * can check which view was reached and in what order. The mouse button and drag handlers share one
 * helper that logs first and then, if the view does not consume, hands the event to the base
 * class. The root variant is its own back end, so a tree can run without a window. View-system
 * state is shared across trees, so reset it before building one.
 */
#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ViewSystem.h"

#include <string>
#include <vector>

namespace tn::test {

// A view that records what reaches it, by name, and may fill itself.
class RecordingView : public BaseBackedView {
public:
    RecordingView(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    bool receivesEnterLeave = false;
    bool hitTestable = true;
    bool consumeMouse = true;
    bool consumeKeys = true;
    // With alpha at 0, as here, DrawView paints nothing.
    igColor fill { 0, 0, 0, 0 };
    std::vector<Vireo::CoordPoint> downLocations;
    // The press point each drag begin carried.
    std::vector<Vireo::CoordPoint> dragDownLocations;

    const std::string& name() const { return m_name; }
    bool HitTest(const Vireo::CoordPoint& p) const override { return hitTestable && BaseBackedView::HitTest(p); }
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return receivesEnterLeave; }
    void OnMouseDown(const IMouseButtonDownEvent* e) override
    {
        downLocations.push_back(e->location);
        // The button number joins the entry: button 1 on a view named "a" logs "a:down1".
        Mouse("down" + std::to_string(e->button), e, [&] { BaseBackedView::OnMouseDown(e); });
    }
    void OnMouseUp(const IMouseButtonUpEvent* e) override { Mouse("up" + std::to_string(e->button), e, [&] { BaseBackedView::OnMouseUp(e); }); }
    void OnMouseDragBegin(const IMouseDragEvent* e) override
    {
        dragDownLocations.push_back(e->downLocation);
        Mouse("dragbegin", e, [&] { BaseBackedView::OnMouseDragBegin(e); });
    }
    void OnMouseDrag(const IMouseDragEvent* e) override { Mouse("drag", e, [&] { BaseBackedView::OnMouseDrag(e); }); }
    void OnMouseDragEnd(const IMouseDragEvent* e) override { Mouse("dragend", e, [&] { BaseBackedView::OnMouseDragEnd(e); }); }
    void OnMouseEnter(const IMouseEnterEvent*) override { Log("enter"); }
    void OnMouseLeave(const IMouseLeaveEvent*) override { Log("leave"); }
    void OnGesture(const IGestureEvent* e) override { Log("gesture" + std::to_string(e->kind)); }
    bool OnKeyDown(const IKeyDownEvent* e) override
    {
        Log("key:" + e->characters);
        // The entry is already logged, so a declined key still shows up. With consumeKeys false
        // the base class decides the result.
        return consumeKeys || BaseBackedView::OnKeyDown(e);
    }
    bool OnTextInsertion(const ITextInputInsertEvent* e) override
    {
        Log("text:" + e->text);
        return consumeKeys || BaseBackedView::OnTextInsertion(e);
    }
    void OnKeyboardFocusChanged(bool has) override { Log(has ? "focus" : "unfocus"); }
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override
    {
        // Payload bytes are appended as text: message 7 with the bytes of "hi" logs "msg7:hi", and
        // without data just "msg7".
        Log("msg" + std::to_string(message) + (data.empty() ? "" : ":" + std::string(data.begin(), data.end())));
    }
    void OnTimer(uint64_t) override { Log("timer"); }
    void DrawView(IGraphics& g, const Vireo::CoordRect&) override
    {
        if (fill.alpha == 0)
            return;
        g.SetFillColor(fill);
        // Fills the whole bounds and ignores the rectangle passed in, so keeping paint inside the
        // dirty area is up to the clip on the graphics context.
        g.FillRect(GetBounds());
    }

private:
    // Callers name BaseBackedView explicitly in passOn, since an unqualified call would dispatch
    // back to the override and recurse.
    template <typename F>
    void Mouse(const std::string& what, const IEvent*, F passOn)
    {
        Log(what);
        if (!consumeMouse)
            passOn();
    }
    void Log(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + ":" + what);
    }

    std::string m_name;
    // Not owned: the list must outlive the view. Null turns logging off.
    std::vector<std::string>* m_log;
};

// A root view that is its own back end, as a window's root is.
class TestRootView : public RecordingView, public ITopLevelViewBackEnd {
public:
    explicit TestRootView(std::vector<std::string>* log) : RecordingView("root", log)
    {
        // Both bases and the members are built before this body runs, so the view can already hand
        // itself out as back end.
        SetTopLevelBackEnd(this);
        SetOrphaned(false);
    }
    IView* GetRootIView() override { return this; }
    void SetCurrentVisibleCursor(int32_t type) override { cursor = type; }
    void SetToolTip(const std::string& text) override { toolTips.push_back(text); }
    int32_t cursor = -1;
    std::vector<std::string> toolTips;
};

// Starts every test with empty view-system state.
inline void ResetViewSystem()
{
    ViewSystem::Reset();
    EventSystem::Get().Reset();
}

}
