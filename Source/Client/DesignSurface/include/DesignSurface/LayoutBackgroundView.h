#pragma once

#include "DesignSurface/LayoutBackgroundBlockHostView.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Trellis/ObjectStyle.h"

#include <functional>
#include <memory>

class CSSBlockView;
class LayoutView;

namespace Vireo {
class TNWindowModel;
}

// What lies behind a layout's parts in a window: a flat colour, and over
// it the themed layout background and the layout's box, four blocks in a
// row (background self and inner border, box self and inner border).
class LayoutBackgroundView : public BaseBackedView {
public:
    LayoutBackgroundView(Vireo::TNWindowModel& window, LayoutView& layoutView);

    // Light grey; a table shown outside layout mode takes the window's
    // table background, laid over the grey when it is not opaque.
    igColor GetBackgroundColor() const;
    // A gradient or an image behind the layout: the layout view may then
    // not scroll by moving what it has drawn.
    bool IsNonUniformBackground() const;
    // Takes the layout's background and box styles again.
    void ObjectStyleChanged();
    // Where the window's table background comes from.
    void SetTableViewBackgroundColorSource(std::function<igColor()> source) { m_tableColor = std::move(source); }

    // Copies of the layout's background and box styles.
    const Vireo::ObjectStyle& BackgroundStyle() const { return m_backgroundStyle; }
    const Vireo::ObjectStyle& BoxStyle() const { return m_boxStyle; }
    CSSBlockView* GetBackgroundBlock() const { return m_background.get(); }
    LayoutBackgroundBlockHostView& GetBackgroundHost() { return *m_backgroundHost; }
    LayoutBackgroundBlockHostView& GetBoxHost() { return *m_boxHost; }

    void DrawView(IGraphics& g, const Vireo::CoordRect& dirty) override;
    bool WantsNativeView() const override { return false; }
    // Clicks behind the parts belong to the layout view.
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "LayoutBackgroundView"; }

protected:
    ~LayoutBackgroundView() override;

private:
    bool ShowsTable() const;
    void TakeLayoutStyles();

    Vireo::RefCountedObjPtr<CSSBlockView> m_background;
    Vireo::TNWindowModel& m_window;
    Vireo::ObjectStyle m_backgroundStyle, m_boxStyle;
    std::unique_ptr<LayoutBackgroundBlockHostView> m_backgroundHost, m_boxHost;
    std::function<igColor()> m_tableColor;
};
