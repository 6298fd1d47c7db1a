#include "AppKit/NSToolbarPaletteView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSToolbarCustomizationPalette.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(NSToolbarPaletteView, NSView, nullptr)

namespace {

constexpr double kMargin = 10;
constexpr double kLabelSize = 11;
constexpr double kRowTop = 12;
constexpr double kRowHeight = 36;
constexpr double kItemHeight = 28;
constexpr double kGap = 4;
constexpr double kGridTop = 64;
constexpr double kCellWidth = 126;
constexpr double kCellHeight = 26;
constexpr double kCellGap = 6;
constexpr double kFootHeight = 24;
constexpr double kModeWidth = 96;
constexpr double kButtonWidth = 78;
// A press that moves less than this is a click.
constexpr double kDragSlop = 3;

struct ModeName {
    NSUInteger mode;
    const char* name;
};
constexpr ModeName kModes[] = {
    { NSToolbar::kDisplayModeIconAndLabel, "Icon and Text" },
    { NSToolbar::kDisplayModeIconOnly, "Icon Only" },
    { NSToolbar::kDisplayModeLabelOnly, "Text Only" },
};

size_t Columns() { return size_t((NSToolbarPaletteView::kWidth - 2 * kMargin + kCellGap) / (kCellWidth + kCellGap)); }

double HeightFor(size_t allowed)
{
    const size_t rows = (allowed + Columns() - 1) / Columns();
    return kGridTop + double(rows) * (kCellHeight + kCellGap) + 2 * kMargin + kFootHeight;
}

bool Repeats(const std::string& identifier)
{
    return identifier == NSToolbar::kSpaceItemIdentifier || identifier == NSToolbar::kFlexibleSpaceItemIdentifier
        || identifier == NSToolbar::kSeparatorItemIdentifier;
}

// An item's width in the row: spaces and separators are narrow blanks.
double RowWidth(const NSToolbarCustomizationPalette& palette, const std::string& identifier)
{
    if (identifier == NSToolbar::kSpaceItemIdentifier || identifier == NSToolbar::kSeparatorItemIdentifier)
        return 20;
    if (identifier == NSToolbar::kFlexibleSpaceItemIdentifier)
        return 36;
    return std::max(48.0, NSSizeOfText(palette.labelOf(identifier), kLabelSize).width + 14);
}

}

NSToolbarPaletteView::NSToolbarPaletteView(NSToolbarCustomizationPalette& palette)
    : NSView(CGRect { { 0, 0 }, { kWidth, HeightFor(palette.allowedItemIdentifiers().size()) } }), m_palette(palette)
{
}

namespace {

// A rectangle given from the view's top edge.
CGRect FromTop(double height, double x, double top, double width, double h)
{
    return { { x, height - top - h }, { width, h } };
}

}

CGRect NSToolbarPaletteView::rowRect() const
{
    return FromTop(bounds().size.height, kMargin, kRowTop, kWidth - 2 * kMargin, kRowHeight);
}

CGRect NSToolbarPaletteView::rectOfShownItem(size_t index) const
{
    const auto& items = m_palette.itemIdentifiers();
    if (index >= items.size())
        return {};
    double x = kMargin + kGap;
    for (size_t i = 0;; ++i) {
        const double width = RowWidth(m_palette, items[i]);
        if (i == index)
            return FromTop(bounds().size.height, x, kRowTop + (kRowHeight - kItemHeight) / 2, width, kItemHeight);
        x += width + kGap;
    }
}

CGRect NSToolbarPaletteView::rectOfAllowedItem(const std::string& identifier) const
{
    const auto& allowed = m_palette.allowedItemIdentifiers();
    const auto found = std::find(allowed.begin(), allowed.end(), identifier);
    if (found == allowed.end())
        return {};
    const size_t index = size_t(found - allowed.begin());
    const double x = kMargin + double(index % Columns()) * (kCellWidth + kCellGap);
    const double top = kGridTop + double(index / Columns()) * (kCellHeight + kCellGap);
    return FromTop(bounds().size.height, x, top, kCellWidth, kCellHeight);
}

CGRect NSToolbarPaletteView::rectOfDisplayMode(NSUInteger mode) const
{
    for (size_t i = 0; i < std::size(kModes); ++i)
        if (kModes[i].mode == mode)
            return { { kMargin + double(i) * (kModeWidth + kGap), kMargin }, { kModeWidth, kFootHeight } };
    return {};
}

CGRect NSToolbarPaletteView::doneButtonRect() const
{
    return { { kWidth - kMargin - kButtonWidth, kMargin }, { kButtonWidth, kFootHeight } };
}

CGRect NSToolbarPaletteView::cancelButtonRect() const
{
    CGRect r = doneButtonRect();
    r.origin.x -= kButtonWidth + kCellGap;
    return r;
}

CGRect NSToolbarPaletteView::defaultSetButtonRect() const
{
    CGRect r = cancelButtonRect();
    r.size.width = 90;
    r.origin.x -= r.size.width + kCellGap;
    return r;
}

size_t NSToolbarPaletteView::dropIndex(CGPoint point) const
{
    const size_t count = m_palette.itemIdentifiers().size();
    for (size_t i = 0; i < count; ++i) {
        const CGRect r = rectOfShownItem(i);
        if (point.x < r.origin.x + r.size.width / 2)
            return i;
    }
    return count;
}

std::string NSToolbarPaletteView::dragLabel() const
{
    if (m_dragRow)
        return m_palette.labelOf(m_palette.itemIdentifiers()[*m_dragRow]);
    return m_palette.labelOf(m_dragAllowed);
}

void NSToolbarPaletteView::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(0.93, 0.93, 0.93, 1);
    context.FillRect(b);
    NSDrawBezel(context, rowRect(), 1, 0.6);
    const auto& items = m_palette.itemIdentifiers();
    const CGRect row = rowRect();
    for (size_t i = 0; i < items.size(); ++i) {
        const CGRect r = rectOfShownItem(i);
        if (r.maxX() > row.maxX() - kGap)
            break;
        const bool dragged = m_dragRow == i && m_moved;
        if (items[i] == NSToolbar::kSeparatorItemIdentifier) {
            context.SetRGBFillColor(0.55, 0.55, 0.55, 1);
            context.FillRect({ { r.origin.x + r.size.width / 2, r.origin.y }, { 1, r.size.height } });
        } else if (Repeats(items[i])) {
            NSDrawBezel(context, r, dragged ? 0.85 : 1, 0.75);
        } else {
            NSDrawBezel(context, r, 0.97, 0.55);
            NSDrawText(context, m_palette.labelOf(items[i]), r, kLabelSize, true, dragged ? 0.6 : 0);
        }
    }
    for (const std::string& identifier : m_palette.allowedItemIdentifiers()) {
        const CGRect r = rectOfAllowedItem(identifier);
        // One already on the toolbar cannot be added again.
        const bool shown = !Repeats(identifier) && std::find(items.begin(), items.end(), identifier) != items.end();
        NSDrawBezel(context, r, 0.97, 0.55);
        NSDrawText(context, m_palette.labelOf(identifier), r, kLabelSize, true, shown ? 0.6 : 0);
    }
    for (const ModeName& m : kModes) {
        const CGRect r = rectOfDisplayMode(m.mode);
        const bool chosen = m_palette.displayMode() == m.mode;
        if (chosen) {
            context.SetRGBFillColor(0.2, 0.4, 0.85, 1);
            context.FillRect(r);
        } else {
            NSDrawBezel(context, r, 0.97, 0.55);
        }
        NSDrawText(context, m.name, r, kLabelSize, true, chosen ? 1 : 0);
    }
    const std::pair<CGRect, const char*> buttons[] = { { defaultSetButtonRect(), "Default Set" },
        { cancelButtonRect(), "Cancel" }, { doneButtonRect(), "Done" } };
    for (const auto& button : buttons) {
        NSDrawBezel(context, button.first, 0.97, 0.45);
        NSDrawText(context, button.second, button.first, kLabelSize, true, 0);
    }
    if (!m_moved || (!m_dragRow && m_dragAllowed.empty()))
        return;
    // Where the drop goes, and the item under the pointer.
    if (row.contains(m_dragPoint)) {
        const size_t index = dropIndex(m_dragPoint);
        const double x = index < items.size() ? rectOfShownItem(index).origin.x - kGap / 2
            : (items.empty() ? row.origin.x + kGap : rectOfShownItem(items.size() - 1).maxX() + kGap / 2);
        context.SetRGBFillColor(0.2, 0.4, 0.85, 1);
        context.FillRect({ { x - 1, row.origin.y + 2 }, { 2, row.size.height - 4 } });
    }
    const CGRect dragged { { m_dragPoint.x - 40, m_dragPoint.y - kItemHeight / 2 }, { 80, kItemHeight } };
    NSDrawBezel(context, dragged, 0.85, 0.3);
    NSDrawText(context, dragLabel(), dragged, kLabelSize, true, 0);
}

void NSToolbarPaletteView::mouseDown(NSEvent& event)
{
    const CGPoint point = convertPointFromWindow(event.locationInWindow());
    m_pressed = true;
    m_moved = false;
    m_pressPoint = m_dragPoint = point;
    m_dragRow.reset();
    m_dragAllowed.clear();
    const size_t count = m_palette.itemIdentifiers().size();
    for (size_t i = 0; i < count; ++i)
        if (rectOfShownItem(i).contains(point))
            m_dragRow = i;
    if (!m_dragRow)
        for (const std::string& identifier : m_palette.allowedItemIdentifiers())
            if (rectOfAllowedItem(identifier).contains(point))
                m_dragAllowed = identifier;
}

void NSToolbarPaletteView::mouseDragged(NSEvent& event)
{
    if (!m_pressed)
        return;
    m_dragPoint = convertPointFromWindow(event.locationInWindow());
    if (std::hypot(m_dragPoint.x - m_pressPoint.x, m_dragPoint.y - m_pressPoint.y) >= kDragSlop)
        m_moved = true;
    setNeedsDisplay(true);
}

void NSToolbarPaletteView::mouseUp(NSEvent& event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const CGPoint point = convertPointFromWindow(event.locationInWindow());
    if (std::hypot(point.x - m_pressPoint.x, point.y - m_pressPoint.y) >= kDragSlop)
        m_moved = true;
    const std::optional<size_t> row = m_dragRow;
    const std::string allowed = m_dragAllowed;
    const bool moved = m_moved;
    m_dragRow.reset();
    m_dragAllowed.clear();
    m_moved = false;
    setNeedsDisplay(true);
    if (moved) {
        const bool intoRow = rowRect().contains(point);
        if (row) {
            if (!intoRow) {
                m_palette.removeItem(*row);
                return;
            }
            const size_t index = dropIndex(point);
            const size_t to = index > *row ? index - 1 : index;
            if (to != *row)
                m_palette.moveItem(*row, to);
        } else if (!allowed.empty() && intoRow) {
            m_palette.insertItem(allowed, dropIndex(point));
        }
        return;
    }
    // A click: on a display mode or a button at the foot.
    for (const ModeName& m : kModes)
        if (rectOfDisplayMode(m.mode).contains(point))
            m_palette.setDisplayMode(m.mode);
    if (defaultSetButtonRect().contains(point))
        m_palette.useDefaultSet();
    else if (cancelButtonRect().contains(point))
        finish(false);
    else if (doneButtonRect().contains(point))
        finish(true);
}

void NSToolbarPaletteView::keyDown(NSEvent& event)
{
    if (event.characters() == "\r" || event.characters() == "\x03")
        finish(true);
    else if (event.characters() == "\x1b")
        finish(false);
    else
        NSView::keyDown(event);
}

void NSToolbarPaletteView::finish(bool done)
{
    m_finished = done;
    if (NSApp && window() && NSApp->runsModalSessionFor(window()))
        NSApp->stopModalWithCode(done ? NSModalResponseOK : NSModalResponseCancel);
}

bool NSToolbarPaletteView::runModal(NSToolbarCustomizationPalette& palette)
{
    if (!NSApp)
        return false;
    auto view = NSMake<NSToolbarPaletteView>(palette);
    auto window = NSMake<NSWindow>(CGRect { { 0, 0 }, view->frame().size });
    window->setTitle(kTitle);
    window->setContentView(view);
    window->makeFirstResponder(view.get());
    if (NSWindow* over = NSApp->keyWindow()) {
        // Centred over the window whose toolbar it customises.
        const CGRect o = over->frame();
        const CGSize size = view->frame().size;
        window->setFrameTopLeftPoint({ o.origin.x + (o.size.width - size.width) / 2, o.origin.y + o.size.height });
    }
    const NSModalResponse response = NSApp->runModalForWindow(window.get());
    window->orderOut(nullptr);
    window->close();
    return response == NSModalResponseOK && view->finished().value_or(true);
}
