#pragma once

#include "Lattice/IView.h"

class TNDocWindow;

// The page image of preview mode, drawn over the paper.
class CVPreviewContent : public IView {
public:
    explicit CVPreviewContent(TNDocWindow& window) : m_window(window) {}
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Images the page before the drawing pass, so that drawing finds it.
    void PrepareForPendingDisplay();
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "CVPreviewContent"; }

private:
    TNDocWindow& m_window;
};
