#pragma once

#include "DesignSurface/ILayoutObjectBadgeView.h"
#include "layoutmode/BadgeView.h"
#include "layoutmode/LayoutBadgeMgr.h"

#include <memory>

class LayoutObjectView;

// Draws a layout object's badges over its view in layout mode and tells
// what each one means. It reaches 10 units left of and above the object.
class LayoutObjectBadgeView : public BadgeView, public ILayoutObjectBadgeView {
public:
    LayoutObjectBadgeView() = default;
    void Init(LayoutObjectView& objectView);
    // Attaches a badge view to the object view when its object has badges.
    static void AttachTo(LayoutObjectView& objectView);

    LayoutBadgeMgr* GetManager() const { return m_manager.get(); }
    void Resize() override;
    int32_t GetCornerBadgeCount() const override { return m_manager ? m_manager->GetCornerCount() : 0; }
    bool HitTest(const Vireo::CoordPoint& point) const override;
    Vireo::unistring GetToolTipUnistring(const Vireo::CoordPoint& point) const override;
    bool HasToolTip() const override;
    bool IsEditing() const;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "LayoutObjectBadgeView"; }

protected:
    ~LayoutObjectBadgeView() override = default;

private:
    LayoutObjectView* GetObjectView() const;

    IView::weak_ptr<LayoutObjectView> m_objectView;
    std::unique_ptr<LayoutBadgeMgr> m_manager;
};
