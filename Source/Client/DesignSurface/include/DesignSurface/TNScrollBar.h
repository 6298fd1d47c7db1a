#pragma once

#include "DesignSurface/ScrollBar.h"

#include <string>

// The scroll bar of a field, portal or text view; it finds its owner
// again by view id.
class TNScrollBar : public ScrollBar {
public:
    enum EScrollerKind : int32_t { kThemed = 2, kOverlay = 3 };

    // A new bar of the kind (null for another kind); the caller hands it to
    // the view system's auto-release and calls Init.
    static TNScrollBar* Create(LayoutObjectView* owner, Vireo::TNWindowModel* window, int32_t kind);

    void Init() override;
    IView::ViewID GetOwnerViewID() const { return m_ownerID; }
    LayoutObjectView* GetOwnerView() const;

    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return true; }
    void OnScrollWheel(const IScrollWheelEvent* event) override;

    // Accessibility.
    static constexpr int32_t kAutomationViewType = 29;
    virtual bool Automation_IsDynamicInvisible() const { return false; }
    std::string Automation_GetTitleAsUTF8String() const;
    std::string Automation_GetValueAsUTF8String() const;
    // Only a finite number is taken, clamped to 0..1.
    bool Automation_SetValueFromUTF8String(const std::string& text);

protected:
    TNScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window);
    ~TNScrollBar() override = default;

private:
    IView::ViewID m_ownerID;
};
