#pragma once

#include "DesignSurface/ILayoutViewEventTarget.h"
#include "Lattice/BaseBackedView.h"

#include <cstdint>
#include <functional>
#include <vector>

// A view that acts like a control: enabled or not, tracking a press, and
// running its action callbacks (the view and a value) when it acts.
class CrudeActionControlView : public BaseBackedView, public ILayoutViewEventTarget {
public:
    using Action = std::function<void(IView& view, int32_t value)>;

    CrudeActionControlView() = default;

    // Clears the tracking, disabled and highlighted states.
    virtual void Init();
    virtual void InitWithPositionAndSize(const Vireo::CoordPoint& position, const Vireo::CoordSize& size);
    void Disable();
    void Enable();
    bool IsDisabled() const { return m_disabled; }
    bool IsTracking() const { return m_tracking; }
    bool IsHighlighted() const { return m_highlighted; }
    void AddAction(Action action) { m_actions.push_back(std::move(action)); }

protected:
    ~CrudeActionControlView() override = default;
    void InvokeActions(int32_t value);
    void SetTracking(bool tracking) { m_tracking = tracking; }
    void SetHighlighted(bool highlighted) { m_highlighted = highlighted; }

private:
    void SetDisabled(bool disabled);

    std::vector<Action> m_actions;
    bool m_tracking = false;
    bool m_disabled = false;
    bool m_highlighted = false;
};
