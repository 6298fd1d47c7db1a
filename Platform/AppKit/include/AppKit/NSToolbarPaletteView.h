#pragma once

#include "AppKit/NSView.h"

#include <optional>
#include <string>
#include <vector>

class NSToolbarCustomizationPalette;

// Draws a toolbar's customisation palette and works it with the mouse: the
// toolbar's items in a row at the top, the items it allows below them by
// palette label, and at the foot the display modes, Default Set, Cancel and
// Done. In the row spaces are blank cells and separators a line; items
// past its right end are not drawn. An allowed item dragged into the row is added where it is let go;
// a row item dragged along the row moves there, dragged out of it leaves
// the toolbar. The palette is not retained and must outlive the view.
class NSToolbarPaletteView : public NSView {
    NS_DECLARE_CLASS(NSToolbarPaletteView)
public:
    static constexpr double kWidth = 720;
    static constexpr const char* kTitle = "Customise Toolbar";

    // Shows the palette in a modal window of the kit until Done (true) or
    // Cancel (false); false without an application to run it.
    static bool runModal(NSToolbarCustomizationPalette& palette);

    // As wide as kWidth, as high as the allowed items need.
    explicit NSToolbarPaletteView(NSToolbarCustomizationPalette& palette);

    NSToolbarCustomizationPalette& palette() const { return m_palette; }
    // The row the toolbar's items are dropped on, and each item's place in it.
    CGRect rowRect() const;
    CGRect rectOfShownItem(size_t index) const;
    // An allowed item's cell; empty for one the toolbar does not allow.
    CGRect rectOfAllowedItem(const std::string& identifier) const;
    CGRect rectOfDisplayMode(NSUInteger mode) const;
    CGRect defaultSetButtonRect() const;
    CGRect cancelButtonRect() const;
    CGRect doneButtonRect() const;
    // Set once Done (true) or Cancel (false) is clicked, or Return or
    // Escape pressed.
    std::optional<bool> finished() const { return m_finished; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(NSEvent& event) override;

private:
    // Where in the row a drop at the point goes: the index the item takes.
    size_t dropIndex(CGPoint point) const;
    std::string dragLabel() const;
    void finish(bool done);

    NSToolbarCustomizationPalette& m_palette;
    std::optional<bool> m_finished;
    // The drag under way: a row item by index, or an allowed item.
    std::optional<size_t> m_dragRow;
    std::string m_dragAllowed;
    bool m_pressed = false;
    CGPoint m_pressPoint {};
    CGPoint m_dragPoint {};
    bool m_moved = false;
};
