#pragma once

#include "Lattice/BaseBackedView.h"
#include "Plinth/unistring.h"

class PortalLayoutObjectView;

// Layout mode's view of a portal's rows after the first: a grey veil over
// them and a line that names the related table, the rows shown and
// whether they are sorted or filtered.
class PortalLayoutModeSummaryView : public BaseBackedView {
public:
    explicit PortalLayoutModeSummaryView(PortalLayoutObjectView& portal) : m_portal(portal) {}

    void RecalcLayout();
    // "Items [1..4+]": the related table, the first and last row, "+" for
    // a scroll bar, then the sort and filter marks.
    Vireo::unistring GetSummaryText() const;
    IView* GetTextView() const { return m_text.get(); }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "PortalLayoutModeSummaryView"; }

protected:
    ~PortalLayoutModeSummaryView() override = default;

private:
    PortalLayoutObjectView& m_portal;
    Vireo::RefCountedObjPtr<IView> m_text;
};
