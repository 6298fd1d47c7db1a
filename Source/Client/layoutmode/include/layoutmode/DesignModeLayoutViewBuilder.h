#pragma once

#include "DesignSurface/LayoutViewBuilder.h"

class TNDocWindow;

// Builds a window's layout view in layout mode: the part lines, page
// breaks and grid lie inside the parts view below the objects; the editing
// layers (badges, print columns, glow, device and placed guides, the
// selection with its knobs, dynamic guides, tab order) lie in one
// container over the layout, bottom to top. The layers themselves belong
// to the window's selection manager and only change parents here.
class DesignModeLayoutViewBuilder : public LayoutViewBuilder {
public:
    DesignModeLayoutViewBuilder(TNDocWindow& window, LayoutView& layoutView, LayoutObjectViewFactory* factory,
        LayoutObjectRenderProxyManager& manager);

    void RebuildView() override;
    bool ShouldCreateRepetitionViews() const override { return true; }
    void InstallFrontLayers(IView& container) override;
    void InstallBackLayers(IView& partsView) override;

private:
    TNDocWindow& m_docWindow;
};
