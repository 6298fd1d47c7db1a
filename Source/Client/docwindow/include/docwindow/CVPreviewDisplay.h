#pragma once

#include "Lattice/IView.h"
#include "Plinth/Coord3x3Matrix.h"

class TNDocWindow;

// Preview mode's page: a grey desk, the sheet of paper with its printable
// area, and the current page's image in its content view.
class CVPreviewDisplay : public IView {
public:
    // Space of desk around the paper, in layout units.
    static constexpr double kDesk = 8;

    explicit CVPreviewDisplay(TNDocWindow& window);
    void Init();
    // Follows a changed paper size and redraws the page.
    void UpdateDisplay();
    void SyncPaperSize();
    Vireo::CoordSize GetPaperSize() const { return m_paper; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "CVPreviewDisplay"; }

private:
    TNDocWindow& m_window;
    Vireo::CoordSize m_paper;
    IView* m_content = nullptr;
    bool m_updating = false;
};
