#include "layoutmode/SwatchPaletteView.h"

#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"

#include "app/CTNNovaApp.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "CoreGraphics/CGContext.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

NS_DEFINE_CLASS(SwatchPaletteView, NSView, nullptr)
NS_DEFINE_CLASS_FACTORY(TNColorPaletteTopLevelView, SwatchPaletteView, nullptr)
NS_DEFINE_CLASS_FACTORY(TNColorPaletteTopLevelViewNoTransparency, TNColorPaletteTopLevelView, nullptr)

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kThemeGridTip = 301, kStandardGridTip = 303, kOtherColour = 1064;
constexpr NSInteger kStandardRows = 10, kThemeRows = 3, kColumns = 12;

Vireo::TNStyle::Color White()
{
    Vireo::TNStyle::Color white;
    white.red = white.green = white.blue = white.alpha = 1;
    return white;
}

}

SwatchPaletteView::SwatchPaletteView()
{
    const CGSize cell { kCellSize, kCellSize };
    m_themeGrid = NSMake<ColorGridViewMac>(cell, kThemeRows, kColumns, this);
    m_standardGrid = NSMake<ColorGridViewMac>(cell, kStandardRows, kColumns, this);
    m_themeGrid->setToolTip(XGetResString(kStrings, kThemeGridTip).ToUTF8());
    m_standardGrid->setToolTip(XGetResString(kStrings, kStandardGridTip).ToUTF8());
    addSubview(m_themeGrid);
    addSubview(m_standardGrid);
    m_themeGrid->setHidden(true);
    resizeAndArrangeSubviews();
}

void SwatchPaletteView::setNoTransparency(bool value)
{
    m_noTransparency = value;
    m_standardGrid->setDisableFirstColor(value);
}

bool SwatchPaletteView::needThemeColorsGrid() const
{
    if (m_overrideThemeColors != 0)
        return m_overrideThemeColors > 0;
    const Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, false);
    return window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
}

const Vireo::TNLayout* SwatchPaletteView::themeLayout() const
{
    const Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, false);
    return window ? window->GetLayout().get() : nullptr;
}

void SwatchPaletteView::setupSubviews()
{
    const bool hidden = !needThemeColorsGrid();
    if (m_themeGrid->isHidden() == hidden)
        return;
    m_themeGrid->setHidden(hidden);
    resizeAndArrangeSubviews();
}

void SwatchPaletteView::resizeAndArrangeSubviews()
{
    // Stacked from the top in this view's upward coordinates.
    CGFloat height = 0, width = 0;
    for (const NSRef<NSView>& v : subviews()) {
        if (v->isHidden())
            continue;
        height += v->frame().size.height;
        width = std::max(width, v->frame().size.width);
    }
    CGFloat top = height;
    for (const NSRef<NSView>& v : subviews()) {
        if (v->isHidden())
            continue;
        top -= v->frame().size.height;
        v->setFrame(CGRectMake(0, top, v->frame().size.width, v->frame().size.height));
    }
    setFrame(CGRectMake(frame().origin.x, frame().origin.y, width, height));
    setNeedsDisplay(true);
}

void SwatchPaletteView::takeMenuItemState()
{
    NSMenuItem* item = enclosingMenuItem();
    if (!item)
        return;
    m_enabled = item->isEnabled();
    m_standardGrid->setEnabled(m_enabled);
    setNoTransparency(isKindOfClass(TNColorPaletteTopLevelViewNoTransparency::Class()));
}

void SwatchPaletteView::setColorPaletteColor(const Vireo::TNStyle::Color& color)
{
    takeMenuItemState();
    setupSubviews();
    m_color = color;
    m_themeGrid->setHighlightedCellIndex(ColorGridViewMac::kNone);
    m_standardGrid->setHighlightedCellIndex(ColorGridViewMac::kNone);
    updateMarkedColor(color);
}

bool SwatchPaletteView::updateMarkedColor(const Vireo::TNStyle::Color& color)
{
    NSInteger theme = ColorGridViewMac::kNone;
    if (!m_themeGrid->isHidden() && !color.none) {
        const NSInteger cells = m_themeGrid->rows() * m_themeGrid->columns();
        for (NSInteger i = 0; i < cells && theme == ColorGridViewMac::kNone; ++i)
            if (m_themeGrid->colorForIndex(i) == color)
                theme = i;
    }
    m_themeGrid->setMarkedCellIndex(theme);
    NSInteger standard = ColorGridViewMac::kNone;
    if (theme == ColorGridViewMac::kNone) {
        const Vireo::TNStyle::Color c = color.none ? Vireo::TNStyle::Color {} : color;
        standard = IColorPalette::IndexForColor(c.red, c.green, c.blue, c.alpha);
    }
    m_standardGrid->setMarkedCellIndex(standard);
    return theme == ColorGridViewMac::kNone && m_standardGrid->markedCellIndex() == ColorGridViewMac::kNone;
}

void SwatchPaletteView::drawRect(CGContext& context, CGRect)
{
    context.SetRGBFillColor(1, 1, 1, 1);
    context.FillRect(bounds());
}

Vireo::TNStyle::Color SwatchPaletteView::colorGridViewColorForIndex(ColorGridViewMac& grid, NSInteger index)
{
    if (&grid == m_standardGrid.get())
        return index >= 0 && index < IColorPalette::kCount ? IColorPalette::ColorForIndex(int(index)) : White();
    const Vireo::TNLayout* layout = themeLayout();
    if (!layout || index < 0 || index >= IColorThemePalette::kCount)
        return White();
    const Vireo::TNStyle::Color color = IColorThemePalette::ColorForIndex(int(index), *layout);
    return color.none ? White() : color;
}

void SwatchPaletteView::colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index)
{
    m_color = grid.colorForIndex(index);
    if (m_target) {
        if (NSApp)
            NSApp->sendAction(m_action, m_target, this);
        return;
    }
    NSMenuItem* item = enclosingMenuItem();
    NSMenu* menu = item ? item->menu() : nullptr;
    if (!menu || !m_enabled)
        return;
    NSRef<NSMenuItem> keepAlive(item);
    const NSInteger tag = item->tag();
    item->setTag(NSInteger(int32_t(uint32_t(tag) + uint32_t(&grid == m_themeGrid.get() ? kThemeIndexBase + index : index))));
    NSInteger position = 0;
    while (position < menu->numberOfItems() && menu->itemAtIndex(position) != item)
        ++position;
    menu->performActionForItemAtIndex(position);
    item->setTag(tag);
    for (NSMenu* m = menu; m; m = m->supermenu())
        m->cancelTracking();
}

void SwatchPaletteView::colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac&, NSInteger)
{
    // Only the hex field would show it; this palette has none.
}

bool ColorHandledByMacMenu(NSMenu* menu, const Vireo::TNStyle::Color& color)
{
    if (!menu || menu->numberOfItems() != 2)
        return false;
    auto* palette = dynamic_cast<SwatchPaletteView*>(menu->itemAtIndex(0)->view());
    if (!palette)
        return false;
    palette->setColorPaletteColor(color);
    return palette->standardColorsGrid().markedCellIndex() != ColorGridViewMac::kNone
        || (!palette->themeColorsGrid().isHidden() && palette->themeColorsGrid().markedCellIndex() != ColorGridViewMac::kNone);
}

XMenu* CreateColorPaletteMenu(short menuID)
{
    struct Kind {
        short id;
        uint32_t group;
        uint32_t other;
        bool transparency;
    };
    // A part may go without a fill; alternate rows always show one.
    static constexpr Kind kKinds[] = { { 206, 0x80150000, 50248, true }, { 207, 0x80160000, 50249, false } };
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (k.id == menuID)
            kind = &k;
    if (!kind)
        return nullptr;
    XMenu* menu = XMenu::Create(menuID, u"Colour");
    if (!menu)
        return nullptr;
    if (!menu->InsertCommand(u" ", kind->group, 0) || !menu->InsertCommand(XGetResString(kStrings, kOtherColour), kind->other, 1)) {
        menu->ForceDestroy();
        return nullptr;
    }
    NSRef<SwatchPaletteView> palette;
    if (kind->transparency)
        palette = NSMake<TNColorPaletteTopLevelView>();
    else
        palette = NSMake<TNColorPaletteTopLevelViewNoTransparency>();
    menu->GetNativeMenu()->itemAtIndex(0)->setView(palette);
    return menu;
}
