#pragma once

#include "Lattice/IView.h"
#include "Plinth/Coord3x3Matrix.h"

class CVPreviewContent;
class TNDocWindow;

// Preview mode's page: a grey desk, the sheet of paper with its printable
// area, and the current page's image in its content view.
class CVPreviewDisplay : public IView {
public:
    // Space of desk around the paper, in layout units.
    static constexpr double kDesk = 8;

    // Its lines are one device pixel wide at the window's scale.
    explicit CVPreviewDisplay(TNDocWindow& window);
    void Init();
    // Follows a changed paper size, or margins that change from page to
    // page, and redraws the page.
    void UpdateDisplay();
    void SyncPaperSize();
    Vireo::CoordSize GetPaperSize() const { return m_paper; }
    // The printable area of the current page, the paper's top left at the
    // origin.
    static Vireo::CoordRect PrintableArea(const TNDocWindow& window);
    double GetPixel() const { return m_pixel; }
    CVPreviewContent* GetContent() const { return m_content; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    CursorType GetDefaultCursor() const override { return kCursorDefault; }
    // A secondary or control click opens the context menu.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    std::string DebugStr() const override { return "CVPreviewDisplay"; }

private:
    TNDocWindow& m_window;
    double m_pixel;
    double m_halfPixel;
    Vireo::CoordSize m_paper;
    CVPreviewContent* m_content = nullptr;
    bool m_updating = false;
};

// Makes the window's preview display, records it as the window's, and adds
// it to the parent.
CVPreviewDisplay* Preview_CreateAndInstallDisplayView(IView* parent, TNDocWindow& window);
