#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "DesignSurface/IRenderProxyView.h"
#include "Lattice/BaseBackedView.h"
#include "Plinth/unistring.h"

namespace Vireo {
class TNWindowModel;
}
class CSSBlockView;
class LayoutObjectRenderProxyManager;
class PartsView;

// The least view of a layout object: one block view of its self component
// in the object's style, and for a field its render proxy's text. Stands in
// until each kind of object has a view of its own.
class PlainLayoutObjectView : public BaseBackedView, public IRenderProxyView, public IBlockHostView {
public:
    PlainLayoutObjectView(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager,
        uint32_t objectKey, int16_t repetition, PartsView* partsView);

    // Creates the proxy and the block view; frame is in the parent's coordinates.
    void Install(const Vireo::CoordRect& frame);
    // Drops the proxy; call before the manager goes.
    void Uninstall();
    CSSBlockView* GetSelfBlock() const { return m_self.get(); }
    PartsView* GetPartsView() const { return m_partsView; }
    // The text the view shows: a field's proxy text, empty for others.
    Vireo::unistring GetDisplayText() const;

    // IRenderProxyView
    LayoutObjectRenderProxy* GetProxy() const override { return m_proxy; }
    uint64_t GetMainRow() const override;
    const Vireo::LayoutObject* GetLayoutObject() const override;
    int16_t GetRepetition() const override { return m_repetition; }

    // IBlockHostView
    Vireo::CoordRect GetHostBounds() const override;
    State GetState() const override { return Vireo::TNStyle::kNormal; }
    void ScheduleComponentLayout(bool layoutNeeded, bool styleChanged) override;
    RenderStyle* GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state) override;
    const RenderStyle* GetStyle(const Vireo::CoordRect& rect, Component component, State state) const override;

    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    std::string DebugStr() const override { return "PlainLayoutObjectView"; }

protected:
    ~PlainLayoutObjectView() override;

private:
    Vireo::TNWindowModel& m_window;
    LayoutObjectRenderProxyManager* m_manager;
    uint32_t m_objectKey;
    int16_t m_repetition;
    PartsView* m_partsView;
    LayoutObjectRenderProxy* m_proxy = nullptr;
    Vireo::RefCountedObjPtr<CSSBlockView> m_self;
};
