#pragma once

#include "DesignSurface/IStackedViewObject.h"
#include "Lattice/BaseBackedView.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <memory>

class ImageCacheEntry;
class PortalLayoutObjectView;

// One row of a portal: the portal's objects for one related record. The
// row stack reuses the view for other rows; Setup binds it to its row.
class PortalRowView : public BaseBackedView, public IStackedViewObject {
public:
    explicit PortalRowView(PortalLayoutObjectView& portal) : m_portal(portal) {}

    // Binds the view to a row index: its record, its child views (made the
    // first time the row has data) shown or hidden, and their data refreshed.
    void Setup(int64_t index);
    int64_t GetRowIndex() const { return m_index; }
    // The portal's related-set generation the row was bound in.
    uint64_t GetGeneration() const { return m_generation; }
    // The related record shown (0 for an empty row).
    uint64_t GetRecordID() const { return m_record; }
    bool IsPopulated() const { return m_populated; }
    // The row number: the index from the portal's first shown row, from 1.
    int64_t GetRowOffset() const;
    bool UseAltRowStyle() const;
    bool DrawInteractiveStates() const;
    bool DrawCustomHighlight() const;
    bool DrawPressedState() const;
    bool DrawHoverState() const;
    bool IsHovered() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }
    Vireo::TNStyle::Component ComputeComponent() const;
    Vireo::TNStyle::State ComputeState() const;
    PortalLayoutObjectView& GetPortal() const { return m_portal; }
    // The row's box stretched from one image when its style allows it,
    // else the row drawn whole.
    std::unique_ptr<ImageCacheEntry> CreateImageCacheForView();

    bool GetRetiredToPool() const override { return m_retired; }
    void SetRetiredToPool(bool retired) override;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override { return true; }
    std::string DebugStr() const override;

protected:
    ~PortalRowView() override = default;

private:
    bool HasChildObjectViews() const;
    // Whether the portal's style, its own or its theme's, has values for the state.
    bool StyleDefinesState(Vireo::TNStyle::State state) const;
    void BuildChildViews();
    // Tells the row's object views which record and row they show.
    void MarkChildViews();

    PortalLayoutObjectView& m_portal;
    int64_t m_index = -1;
    uint64_t m_record = 0;
    uint64_t m_generation = 0;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_retired = false;
    bool m_populated = true;
};
