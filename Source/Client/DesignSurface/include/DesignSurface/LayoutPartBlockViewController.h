/*
 * Ties one part index of a parts view to the block view for that part and answers, as its host,
 * for bounds, state and styles. It holds a counted reference to the block view but a plain one to
 * the parts view, which must outlive it.
 */
#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "Lattice/IView.h"

class LayoutPartBlockView;
class PartsView;

// Hosts the block views of one part: their bounds, state and styles.
class LayoutPartBlockViewController : public IBlockHostView {
public:
    LayoutPartBlockViewController(int16_t partIndex, PartsView& partsView, LayoutPartBlockView& blockView,
        const Vireo::CoordRect& bounds);
    // Defined out of line because the block view is only forward-declared here, and releasing the
    // counted pointer needs the full type.
    ~LayoutPartBlockViewController() override;

    LayoutPartBlockView& GetBlockView() const { return *m_blockView; }
    int16_t GetPartIndex() const { return m_partIndex; }

    Vireo::CoordRect GetHostBounds() const override { return m_bounds; }
    State GetState() const override;
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged) override;
    RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) override;
    const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const override;
    // Ignores both pointers, so a shadow view passed in is neither kept nor put into a view tree.
    void InstallShadowView(IView*, CSSBlockView*) override {}
    bool HasBackgroundColorOverride(Component component, State state, igColor* out) const override;
    bool IsInHeaderOrFooterOrNav() const override;
    bool IsLayoutMode() const override;

private:
    int16_t m_partIndex;
    PartsView& m_partsView;
    Vireo::RefCountedObjPtr<LayoutPartBlockView> m_blockView;
    Vireo::CoordRect m_bounds;
};
