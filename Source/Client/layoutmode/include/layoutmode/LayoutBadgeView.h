#pragma once

#include "layoutmode/BadgeView.h"
#include "layoutmode/LayoutBadgeMgr.h"

#include <memory>

class LayoutView;

// The layout's own script-trigger badge, at the corner of the layout area.
class LayoutBadgeView : public BadgeView {
public:
    LayoutBadgeView() = default;
    void Init(LayoutView& layoutView);

    LayoutBadgeMgr* GetManager() const { return m_manager.get(); }
    bool HitTest(const Vireo::CoordPoint& point) const override;
    Vireo::unistring GetToolTipUnistring(const Vireo::CoordPoint& point) const override;
    bool HasToolTip() const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "LayoutBadgeView"; }

protected:
    ~LayoutBadgeView() override = default;

private:
    // The badge's side less one.
    double Extent() const;

    std::unique_ptr<LayoutBadgeMgr> m_manager;
};
