/*
 * Runs the colour palette shown either as a menu item's view or in a colour well's popover. Clicks
 * on the grids, the swatch, the hex field and the screen sampler all end in m_color, which is then
 * reported through the target's action or, in a menu, through the item's tag. Palettes with the
 * same notification identifier keep their colours in step by notification. The theme grid reads
 * its colours from the top window's layout, and drops or column moves write them back into that
 * layout's metadata after an undo snapshot. The sampler is a session with its own timer, key
 * monitor and windows, which must be ended before the palette goes away.
 */
#include "layoutmode/SwatchPaletteView.h"

#include "layoutmode/IColorPalette.h"
#include "layoutmode/IColorThemePalette.h"
#include "LMU_ChangeThemeSnapShot.h"
#include "layoutmode/TNXIViewColorWell.h"

#include "app/CTNNovaApp.h"
#include "cocoa/ColorSamplerWindow.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "AppKit/CGWindowCapture.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/ThemeMetadata.h"
#include "Plinth/CommandIds.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// The layout open for editing and the theme's undo snapshot taken: only
// then may its colours change. A failure is shown.
bool OpenedForTheme(TNDocWindow& window, const std::string& themeKey)
{
    // An Error that tests true is a failure. The snapshot is tried only once the layout is open,
    // and the first failure is the one reported.
    Vireo::Error error = window.IsLayoutOpen() ? Vireo::Error() : window.OpenLayout(true);
    if (!error)
        error = LMU_ChangeThemeSnapShot::ChangeThemeSnapShot(window, themeKey);
    if (!error)
        return true;
    TNError::HandleError(TNError(error));
    return false;
}

constexpr int16_t kStrings = 329;
constexpr int16_t kOtherColourTitle = 294, kNoColourTitle = 295, kSamplerTip = 296, kHexSwatchTip = 298,
                  kHexInvalidTip = 299, kHexTip = 300, kThemeGridTip = 301, kDraggableGridTip = 302,
                  kStandardGridTip = 303, kOtherColourTip = 304, kNoColourTip = 305;
constexpr int16_t kOtherColourMenuItem = 1064;
constexpr NSInteger kStandardRows = 10, kThemeRows = 3, kColumns = 12;
constexpr CGFloat kHexFieldWidth = 64, kSamplerButtonSize = 22;
constexpr int kSwatchCategory = 3;
// Of the 17 columns captured, numbered from 0, column 8 is the middle one, with eight on either
// side.
constexpr int kSampleWidth = 17, kSampleColumn = 8;

std::string Text(int16_t index) { return XGetResString(kStrings, index).ToUTF8(); }

Vireo::TNStyle::Color White() { return { 1, 1, 1, 1 }; }

// Two absent colours are equal whatever their channels hold.
bool SameColor(const Vireo::TNStyle::Color& a, const Vireo::TNStyle::Color& b)
{
    return (a.none && b.none) || a == b;
}

// The sTopDocumentWindow hook, when set, takes the place of the application's own lookup. The
// result may be null, so callers test it.
Vireo::TNWindowModel* TopModel()
{
    return SwatchPaletteView::sTopDocumentWindow ? SwatchPaletteView::sTopDocumentWindow()
                                                 : CTNNovaApp::TopDocumentWindow(false, false);
}

TNDocWindow* TopWindow() { return dynamic_cast<TNDocWindow*>(TopModel()); }

// The loupe: the sampler's last image, centred and unscaled.
class SamplerView : public NSView {
public:
    explicit SamplerView(const SwatchPaletteView& palette) : m_palette(palette) {}

    void drawRect(CGContext& context, CGRect) override
    {
        CGContext* image = m_palette.samplerImage();
        if (!image)
            return;
        const CGRect b = bounds();
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        // User space runs up; the image's rows run down from its top.
        const double x = std::floor((b.size.width - image->Width()) / 2);
        // The origin goes to the image's top edge and the y axis is then flipped. For a view 100
        // high and an image 60 high, top is 80 and the image runs down to 20. Rounding down to
        // whole units keeps the enlarged pixels sharp.
        const double top = std::floor((b.size.height + image->Height()) / 2);
        cairo_translate(cr, x, top);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, image->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }

private:
    const SwatchPaletteView& m_palette;
};

// The sampler's button shows its image over the bezel.
class SamplerButton : public NSButton {
public:
    using NSButton::NSButton;

    void drawRect(CGContext& context, CGRect dirty) override
    {
        NSButton::drawRect(context, dirty);
        if (!image())
            return;
        const CGRect b = bounds();
        const CGSize size = image()->size();
        NSDrawImage(context, *image(),
            { std::floor((b.size.width - size.width) / 2), std::floor((b.size.height - size.height) / 2) });
    }
};

// These names are the strings given to setAction, addObserver and ColorSamplerWindow elsewhere in
// this code. Renaming one means changing both places, as the compiler does not compare them.
void Actions(NSClass& cls)
{
    cls.addMethod<SwatchPaletteView>("relatedPaletteChanged:", &SwatchPaletteView::relatedPaletteChanged);
    cls.addMethod<SwatchPaletteView>("beginColorSamplerSession:", &SwatchPaletteView::beginColorSamplerSession);
    cls.addMethod<SwatchPaletteView>("takeSample:", &SwatchPaletteView::takeSample);
    cls.addMethod<SwatchPaletteView>("userClickedNoColorButton:", &SwatchPaletteView::userClickedNoColorButton);
    cls.addMethod<SwatchPaletteView>("otherColorButtonClicked:", &SwatchPaletteView::otherColorButtonClicked);
    cls.addMethod<SwatchPaletteView>("applicationWillResignActiveNotification:",
        &SwatchPaletteView::applicationWillResignActiveNotification);
    cls.addMethod<SwatchPaletteView>("menuWillSendActionNotification:", &SwatchPaletteView::menuWillSendActionNotification);
}

std::atomic<NSInteger> gNextIdentifier { 0 };

}

NS_DEFINE_CLASS(SwatchPaletteView, NSView, Actions)

std::function<Vireo::TNWindowModel*()> SwatchPaletteView::sTopDocumentWindow;
// takeMenuItemState tests for the second of these classes to learn that a menu's palette must not
// offer transparency, so the class itself carries that setting.
NS_DEFINE_CLASS_FACTORY(TNColorPaletteTopLevelView, SwatchPaletteView, nullptr)
NS_DEFINE_CLASS_FACTORY(TNColorPaletteTopLevelViewNoTransparency, TNColorPaletteTopLevelView, nullptr)

std::string ColorToHexString(const Vireo::TNStyle::Color& color)
{
    // Truncates instead of rounding: 0.5 gives 127.5, then 127, written 7F. The clamp keeps each
    // channel to two digits, so six digits and the terminator fit the buffer. Alpha is not
    // written.
    auto byte = [](float v) { return std::clamp(int(double(v) * 255.0), 0, 255); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue));
    return text;
}

// Accepts three or six digits and gives an opaque colour; a text of another length gives kNoColor.
// "F80" reads as 15, 8 and 0, which become 255, 136 and 0, the same as "FF8800". The digits
// themselves are expected to have been filtered already, as controlTextDidChange does.
Vireo::TNStyle::Color HexStringToColor(const std::string& text)
{
    unsigned v[3] = { 0, 0, 0 };
    if (text.size() == 3) {
        // Each digit stands for itself twice: f is ff.
        std::sscanf(text.c_str(), "%1x%1x%1x", &v[0], &v[1], &v[2]);
        for (unsigned& c : v)
            c *= 17;
    } else if (text.size() == 6) {
        std::sscanf(text.c_str(), "%2x%2x%2x", &v[0], &v[1], &v[2]);
    } else {
        return Vireo::TNStyle::kNoColor;
    }
    return { float(v[0] / 255.0), float(v[1] / 255.0), float(v[2] / 255.0), 1 };
}

SwatchPaletteView::SwatchPaletteView()
{
    // Each palette made this way gets a number of its own, starting at 1, while palettes for a
    // colour well share 0. relatedPaletteChanged compares these numbers, so the wells' palettes
    // follow one another and stay apart from the menus'.
    m_notificationIdentifier = ++gNextIdentifier;
    initialize();
}

SwatchPaletteView::SwatchPaletteView(TNXIViewColorWell& well, NSPopover& popover)
{
    popover.setDelegate(this);
    m_popover = &popover;
    m_notificationIdentifier = 0;
    m_forColorWell = true;
    // The well's settings must be copied before initialize, which reads them to decide which rows
    // and buttons to build.
    m_overrideHex = well.overrideHex();
    m_overrideThemeColors = well.overrideThemeColors();
    m_noTransparency = well.noTransparency();
    m_customColorButton = well.useNegativeColor();
    m_colorWell = &well;
    initialize();
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.addObserver(this, "menuWillSendActionNotification:", NSMenuWillSendActionNotification, nullptr);
    center.addObserver(this, "applicationWillResignActiveNotification:", NSApplicationWillResignActiveNotification, nullptr);
}

// The mouse monitor and the sampler's timer call back through a plain pointer to this view, so
// both have to be gone before the view is.
SwatchPaletteView::~SwatchPaletteView()
{
    m_dragImage = nullptr;
    m_dragColumnImage = nullptr;
    removeLocalMouseMonitor();
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (isSampling())
        endColorSamplerSession();
    m_color = Vireo::TNStyle::kNoColor;
}

void SwatchPaletteView::initialize()
{
    NSNotificationCenter::defaultCenter().addObserver(this, "relatedPaletteChanged:", kRelatedPaletteChanged, nullptr);
    const CGSize cell { kCellSize, kCellSize };
    const CGFloat width = ColorGridViewMac::sizeWithCellSize(cell, kThemeRows, kColumns).width;
    // The height starts at 0 and is set by resizeAndArrangeSubviews at the end, once the rows are
    // known. The width comes from the twelve columns of the grid.
    setFrame(CGRectMake(frame().origin.x, frame().origin.y, width, 0));

    if (needHexAndSampler()) {
        auto row = NSMake<NSView>(CGRectMake(0, 0, width, kRowHeight));
        const CGRect inner = CGRectMake(4, 4, width - 8, kSamplerButtonSize);
        m_samplerButton = NSMake<SamplerButton>(CGRectMake(inner.minX(), inner.minY(), kSamplerButtonSize, kSamplerButtonSize));
        m_samplerButton->setImage(NSImage::imageNamed("MagnifyingGlass"));
        m_samplerButton->setTitle({});
        m_samplerButton->setButtonType(NSButtonTypeMomentaryPushIn);
        m_samplerButton->setTarget(this);
        m_samplerButton->setAction("beginColorSamplerSession:");
        m_hexColorText = NSMake<ColorPickerTextField>(
            CGRectMake(inner.maxX() - kHexFieldWidth, inner.minY(), kHexFieldWidth, inner.size.height));
        m_hexColorText->setEditable(true);
        m_hexColorText->setEnabled(true);
        m_hexColorText->setCommandDelegate(this);
        // The swatch fills what the button and the field leave over, with gaps of 4. The button
        // ends at 26, so the swatch starts at 30 and ends at width - 72.
        const CGFloat left = inner.minX() + kSamplerButtonSize + 4, right = inner.maxX() - kHexFieldWidth - 4;
        m_hexColorSwatch = NSMake<ColorSwatchMac>(CGRectMake(left, inner.minY() + 4, right - left, inner.size.height - 8), this);
        row->addSubview(m_samplerButton);
        row->addSubview(m_hexColorSwatch);
        row->addSubview(m_hexColorText);
        addSubviewAtBottom(row);
    }

    m_themeGrid = NSMake<ColorGridViewMac>(cell, kThemeRows, kColumns, this);
    m_standardGrid = NSMake<ColorGridViewMac>(cell, kStandardRows, kColumns, this);
    m_standardGrid->setDisableFirstColor(m_noTransparency);
    m_themeGrid->setToolTip(Text(kThemeGridTip));
    m_standardGrid->setToolTip(Text(kStandardGridTip));
    addSubviewAtBottom(m_themeGrid);
    addSubviewAtBottom(m_standardGrid);
    // The grid is created even when it isn't wanted, because the window's mode can change later;
    // setupSubviews then shows or hides it.
    m_themeGrid->setHidden(!needThemeColorsGrid());

    if (m_forColorWell) {
        m_otherColorButton = NSMake<NSButton>(CGRectMake(-2, 0, width + 4, kRowHeight));
                m_otherColorButton->setTarget(this);
        m_otherColorButton->setAction("otherColorButtonClicked:");
        m_otherColorButton->setTitle(Text(kOtherColourTitle));
        addSubviewAtBottom(m_otherColorButton);
        if (m_customColorButton) {
            m_noColorButton = NSMake<NSCheckBoxButton>();
            m_noColorButton->setFrame(CGRectMake(2, 2, width - 4, kRowHeight - 4));
            m_noColorButton->setTarget(this);
            m_noColorButton->setAction("userClickedNoColorButton:");
            m_noColorButton->setTitle(Text(kNoColourTitle));
            auto row = NSMake<NSView>(CGRectMake(0, 0, width, kRowHeight));
            row->addSubview(m_noColorButton);
            addSubviewAtBottom(row);
        }
    }

    // The loupe is added last, so it lies over the grids, and it stays out of m_stacked, so it
    // adds no height.
    m_samplerView = NSMake<SamplerView>(*this);
    m_samplerView->setHidden(true);
    addSubview(m_samplerView);
    resizeAndArrangeSubviews();
}

// m_stacked holds plain pointers, which stay valid because the superview keeps its subviews. The
// pointer is taken before the reference is moved away.
void SwatchPaletteView::addSubviewAtBottom(NSRef<NSView> view)
{
    m_stacked.push_back(view.get());
    addSubview(std::move(view));
}

// Visible rows are summed first, then placed downwards from that height. Rows of 30, 40 and 100
// give a height of 170 and sit at y 140, 100 and 0. Hidden rows take no space, so this has to run
// again whenever a row's visibility is meant to change the layout.
void SwatchPaletteView::resizeAndArrangeSubviews()
{
    // Stacked from the top in this view's upward coordinates.
    CGFloat height = 0, width = frame().size.width;
    for (NSView* v : m_stacked)
        if (!v->isHidden())
            height += v->frame().size.height;
    CGFloat top = height;
    for (NSView* v : m_stacked) {
        if (v->isHidden())
            continue;
        top -= v->frame().size.height;
        v->setFrame(CGRectMake(v->frame().origin.x, top, v->frame().size.width, v->frame().size.height));
    }
    setFrame(CGRectMake(frame().origin.x, frame().origin.y, width, height));
    // The loupe leaves one row's height free at the top, where the hex row sits, so the sampled
    // value stays visible during sampling.
    m_samplerView->setFrame(CGRectMake(0, 0, width, std::max<CGFloat>(0, height - kRowHeight)));
    setNeedsDisplay(true);
}

void SwatchPaletteView::setNoTransparency(bool value)
{
    m_noTransparency = value;
    m_standardGrid->setDisableFirstColor(value);
}

void SwatchPaletteView::setNoColorCheckboxValue(bool value)
{
    if (m_noColorButton)
        m_noColorButton->setState(value ? 1 : 0);
}

// A positive override forces the grid on and a negative one forces it off. With 0, the grid shows
// only while the top window is in layout mode, and not at all without a window.
bool SwatchPaletteView::needThemeColorsGrid() const
{
    if (m_overrideThemeColors != 0)
        return m_overrideThemeColors > 0;
    const Vireo::TNWindowModel* window = TopModel();
    return window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
}

// Uses the same three-way override. Without one, the row belongs to a colour well's palette that
// also shows theme colours. initialize asks this once, so a later change of mode does not add or
// remove the row.
bool SwatchPaletteView::needHexAndSampler() const
{
    if (m_overrideHex != 0)
        return m_overrideHex > 0;
    return m_forColorWell && needThemeColorsGrid();
}

void SwatchPaletteView::setupSubviews()
{
    const bool hidden = !needThemeColorsGrid();
    // The rows are laid out again only when the visibility really changes.
    if (m_themeGrid->isHidden() != hidden) {
        m_themeGrid->setHidden(hidden);
        resizeAndArrangeSubviews();
    }
    m_standardGrid->setToolTip(Text(canDragColors() ? kDraggableGridTip : kStandardGridTip));
}

// Without an enclosing menu item the palette counts as enabled and keeps the transparency setting
// it already has. Inside a menu, the setting follows from the palette's class.
void SwatchPaletteView::takeMenuItemState()
{
    NSMenuItem* item = enclosingMenuItem();
    m_enabled = !item || item->isEnabled();
    m_standardGrid->setEnabled(m_enabled);
    if (item)
        setNoTransparency(isKindOfClass(TNColorPaletteTopLevelViewNoTransparency::Class()));
    m_standardGrid->setDisableFirstColor(m_noTransparency);
    setNeedsDisplay(true);
}

// Runs for a null window too, when the view is being taken out; then only the menu state is
// refreshed. Titles and tips are loaded again each time the view enters a window. The mouse
// monitor is for a colour well's palette alone and is installed just once, until something removes
// it.
void SwatchPaletteView::viewWillMoveToWindow(NSWindow* window)
{
    takeMenuItemState();
    if (window) {
        if (m_otherColorButton) {
            m_otherColorButton->setTitle(Text(kOtherColourTitle));
            m_otherColorButton->setToolTip(Text(kOtherColourTip));
        }
        if (m_samplerButton)
            m_samplerButton->setToolTip(Text(kSamplerTip));
        if (m_hexColorText)
            m_hexColorText->setToolTip(Text(kHexTip));
        if (m_hexColorSwatch)
            m_hexColorSwatch->setToolTip(Text(kHexSwatchTip));
        m_themeGrid->setToolTip(Text(kThemeGridTip));
        if (m_noColorButton) {
            m_noColorButton->setToolTip(Text(kNoColourTip));
            m_noColorButton->setTitle(Text(kNoColourTitle));
        }
        setupSubviews();
    }
    if (m_forColorWell && !m_localMouseMonitor && window)
        installLocalMouseMonitor();
}

// Watches mouse presses in the application so that one outside the palette closes it. Presses in
// the palette's own window pass through untouched.
void SwatchPaletteView::installLocalMouseMonitor()
{
    if (!NSApp)
        return;
    const NSEventMask mask = NSEventMaskFromType(NSEventTypeLeftMouseDown) | NSEventMaskFromType(NSEventTypeRightMouseDown);
    m_localMouseMonitor = NSApp->addLocalMonitorForEventsMatchingMask(mask, [this](NSEvent& event) -> NSEvent* {
        NSWindow* own = window();
        NSWindow* from = NSWindow::windowWithNumber(event.windowNumber());
        // An event without a window already carries screen coordinates, so it needs no conversion.
        const CGPoint screen = from ? from->convertBaseToScreen(event.locationInWindow()) : event.locationInWindow();
        if (own && from == own)
            return &event;
        // While sampling a click anywhere is the sample, taken by its window.
        if (isSampling())
            return &event;
        // The action sent on closing may release the palette, so it is held here. The monitor goes
        // first, so that a press arriving during that action does not close the palette a second
        // time.
        NSRef<SwatchPaletteView> keep(this);
        removeLocalMouseMonitor();
        CGRect wellFrame {};
        bool onWell = false;
        if (m_colorWell && m_colorWell->window()) {
            const CGRect inWindow = m_colorWell->convertRectToView(m_colorWell->bounds(), nullptr);
            const CGPoint origin = m_colorWell->window()->convertBaseToScreen(inWindow.origin);
            wellFrame = CGRectMake(origin.x, origin.y, inWindow.size.width, inWindow.size.height);
            onWell = screen.x >= wellFrame.minX() && screen.x < wellFrame.maxX() && screen.y >= wellFrame.minY()
                && screen.y < wellFrame.maxY();
        }
        closePopoverWithoutAction();
        // A press on the well itself is passed on so that the well can handle it. Any other press
        // is used up by closing the palette and does not reach what lies beneath.
        return onWell ? &event : nullptr;
    });
}

void SwatchPaletteView::removeLocalMouseMonitor()
{
    if (!m_localMouseMonitor)
        return;
    if (NSApp)
        NSApp->removeMonitor(m_localMouseMonitor.get());
    m_localMouseMonitor = nullptr;
}

// m_color must be set before the notification is posted, because receivers read it from the
// sender. fromNotification stops a receiver from posting in its turn, which would send the change
// round in circles.
void SwatchPaletteView::setColorPaletteColorFromNotification(const Vireo::TNStyle::Color& color, bool fromNotification)
{
    m_color = color;
    setHexColor(color);
    m_themeGrid->setHighlightedCellIndex(ColorGridViewMac::kNone);
    m_standardGrid->setHighlightedCellIndex(ColorGridViewMac::kNone);
    if (m_hexColorSwatch)
        m_hexColorSwatch->setHighlighted(false);
    if (!fromNotification)
        NSNotificationCenter::defaultCenter().postNotificationName(kRelatedPaletteChanged, this);
    updateMarkedColor(color);
}

void SwatchPaletteView::relatedPaletteChanged(NSObject* notification)
{
    auto* note = NSDynamicCast<NSNotification>(notification);
    auto* other = note ? NSDynamicCast<SwatchPaletteView>(note->object()) : nullptr;
    // Skips the palette's own notification and those from palettes with another identifier.
    if (!other || other == this || other->m_notificationIdentifier != m_notificationIdentifier)
        return;
    if (!SameColor(other->m_color, m_color))
        setColorPaletteColorFromNotification(other->m_color, true);
}

// Marks at most one grid. The theme grid is searched first and its first matching cell wins; the
// standard grid is asked only when no theme cell matches or that grid is hidden. Returns true when
// neither grid has a mark, meaning the colour isn't in the palette.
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
        // An absent colour is looked up by the channels of a default Color, so it can still mark a
        // standard cell.
        const Vireo::TNStyle::Color c = color.none ? Vireo::TNStyle::Color {} : color;
        standard = IColorPalette::IndexForColor(c.red, c.green, c.blue, c.alpha);
    }
    m_standardGrid->setMarkedCellIndex(standard);
    // The mark is read back from the grid, so an index that the grid did not keep counts as
    // unmarked.
    return theme == ColorGridViewMac::kNone && m_standardGrid->markedCellIndex() == ColorGridViewMac::kNone;
}

void SwatchPaletteView::setHexColor(const Vireo::TNStyle::Color& color)
{
    if (!m_hexColorText)
        return;
    const std::string hex = ColorToHexString(color);
    m_hexColorText->setStringValue(hex);
    // The swatch takes its colour from the digits, not from the argument, so it shows what the
    // field says: opaque, and cut to 8 bits a channel. One test covers both views, as initialize
    // creates them together.
    m_hexColorSwatch->setColor(HexStringToColor(hex));
    m_hexColorText->setToolTip(Text(kHexTip));
}

void SwatchPaletteView::sendAction(NSObject* sender)
{
    if (!m_target || !NSApp)
        return;
    // The target's action may drop the last reference to this palette, so it is held until the
    // call returns.
    NSRef<SwatchPaletteView> keep(this);
    NSApp->sendAction(m_action, m_target, sender);
}

void SwatchPaletteView::drawRect(CGContext& context, CGRect)
{
    context.SetRGBFillColor(1, 1, 1, 1);
    context.FillRect(bounds());
}

// White stands in wherever no colour can be given: an index out of range, no window, no layout, or
// a theme cell without a colour.
Vireo::TNStyle::Color SwatchPaletteView::colorGridViewColorForIndex(ColorGridViewMac& grid, NSInteger index)
{
    if (&grid == m_standardGrid.get())
        return index >= 0 && index < IColorPalette::kCount ? IColorPalette::ColorForIndex(int(index)) : White();
    const Vireo::TNWindowModel* window = TopModel();
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!layout || index < 0 || index >= IColorThemePalette::kCount)
        return White();
    const Vireo::TNStyle::Color color = IColorThemePalette::ColorForIndex(int(index), *layout);
    return color.none ? White() : color;
}

void SwatchPaletteView::colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index)
{
    // With a target, the action carries the choice. Without one, the palette must sit in an
    // enabled menu item, and the click is passed on as that item's command.
    m_color = grid.colorForIndex(index);
    if (m_target) {
        sendAction(this);
        return;
    }
    NSMenuItem* item = enclosingMenuItem();
    NSMenu* menu = item ? item->menu() : nullptr;
    if (!menu || !m_enabled)
        return;
    NSRef<NSMenuItem> keepAlive(item);
    const NSInteger tag = item->tag();
    // The chosen cell travels in the tag while the action runs, and the old tag is put back
    // afterwards. Theme cells are offset by kThemeIndexBase, standard cells are not. The sum is
    // unsigned, so it can't overflow: a tag of 0x80150000 with standard cell 5 gives 0x80150005,
    // kept as a negative 32-bit number.
    item->setTag(NSInteger(int32_t(uint32_t(tag) + uint32_t(&grid == m_themeGrid.get() ? kThemeIndexBase + index : index))));
    menu->performActionForItemAtIndex(menu->indexOfItem(item));
    item->setTag(tag);
    // A view in a menu has to end the tracking itself, and it does so for each menu up to the
    // outermost.
    for (NSMenu* m = menu; m; m = m->supermenu())
        m->cancelTracking();
}

// A right click only copies the colour into the hex field and selects the text. m_color stays as
// it was and no action is sent until the user confirms.
void SwatchPaletteView::colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index)
{
    if (!m_hexColorText)
        return;
    setHexColor(grid.colorForIndex(index));
    m_hexColorText->selectText();
}

void SwatchPaletteView::leftMouseClickedForColorSwatch(ColorSwatchMac& swatch)
{
    m_color = swatch.color();
    sendAction(this);
}

void SwatchPaletteView::colorSwatchReceivedColorDrop(ColorSwatchMac&, const Vireo::TNStyle::Color& color)
{
    setHexColor(color);
    if (m_hexColorText)
        m_hexColorText->selectText();
}

// Filters the field as the user types: hex digits are kept in upper case, at most six, and the
// rest is dropped. Pasting "#ff8800" leaves "FF8800" with a beep. The caret moves back by one for
// each character dropped before it, and the field is rewritten only if its text changed.
void SwatchPaletteView::controlTextDidChange(NSTextField& field)
{
    const std::u16string text = Vireo::unistring::FromUTF8(field.stringValue()).str();
    size_t insertion = field.selectedRange().location;
    bool beep = insertion > 6;
    std::u16string cleaned;
    for (size_t i = 0; i < text.size() && cleaned.size() < 6; ++i) {
        // The character functions are defined only for small values, so characters from 128 up are
        // left out of them and dropped as non-digits.
        const char16_t c = text[i] < 128 ? char16_t(std::toupper(int(text[i]))) : text[i];
        if (c < 128 && std::isxdigit(int(c))) {
            cleaned += c;
            continue;
        }
        beep = true;
        if (i < insertion && insertion > 0)
            --insertion;
    }
    const std::string hex = Vireo::unistring(cleaned).ToUTF8();
    if (cleaned != text) {
        field.setStringValue(hex);
        field.setSelectedRange({ std::min<size_t>(insertion, 6), 0 });
    }
    const Vireo::TNStyle::Color color = HexStringToColor(hex);
    if (m_hexColorSwatch)
        m_hexColorSwatch->setColor(color);
    // Four digits, for example, make no colour: the swatch gets kNoColor and the tip says the
    // value is invalid.
    field.setToolTip(Text(color.none ? kHexInvalidTip : kHexTip));
    if (beep)
        NSBeep();
}

bool SwatchPaletteView::controlTextViewDoCommandBySelector(NSTextField&, SEL command)
{
    if (command == SEL("insertNewline:")) {
        // Return takes the swatch's colour, which controlTextDidChange keeps in step with the
        // text. The result is false in either case, so the field still handles the command itself.
        m_color = m_hexColorSwatch ? m_hexColorSwatch->color() : Vireo::TNStyle::kNoColor;
        sendAction(this);
    }
    return false;
}

// Despite its name this does send the action, with kNoColor as the palette's colour. Sampling ends
// first, because the sampler's timer writes m_color and could replace the value set here.
void SwatchPaletteView::closePopoverWithoutAction()
{
    if (isSampling())
        endColorSamplerSession();
    m_color = Vireo::TNStyle::kNoColor;
    sendAction(this);
}

void SwatchPaletteView::userClickedNoColorButton(NSObject* sender)
{
    if (isSampling())
        endColorSamplerSession();
    m_color = Vireo::TNStyle::kNoColor;
    sendAction(sender);
}

void SwatchPaletteView::otherColorButtonClicked(NSObject* sender)
{
    if (m_colorWell)
        m_colorWell->performClick(sender);
}

bool SwatchPaletteView::popoverShouldClose(NSPopover&)
{
    // While sampling, an attempt to close counts as taking the sample: the popover's own close is
    // refused and the action is sent instead.
    if (isSampling()) {
        takeSample(nullptr);
        return false;
    }
    removeLocalMouseMonitor();
    return true;
}

void SwatchPaletteView::applicationWillResignActiveNotification(NSObject*) { closePopoverWithoutAction(); }

// Closes the palette when a command from the main menu is about to run. Items in other menus are
// ignored; the loop climbs from the item's menu to find out which kind it is.
void SwatchPaletteView::menuWillSendActionNotification(NSObject* notification)
{
    auto* note = NSDynamicCast<NSNotification>(notification);
    auto* info = note ? NSDynamicCast<NSDictionary>(note->userInfo()) : nullptr;
    auto* item = info ? NSDynamicCast<NSMenuItem>(info->objectForKey("MenuItem")) : nullptr;
    if (!item || !NSApp || !NSApp->mainMenu())
        return;
    bool inMainMenu = false;
    for (NSMenu* m = item->menu(); m && !inMainMenu; m = m->supermenu())
        inMainMenu = m == NSApp->mainMenu();
    if (!inMainMenu)
        return;
    static const SEL kEditing[] = { "cut:", "copy:", "paste:", "undo:", "redo:", "selectAll:" };
    const std::string& key = item->keyEquivalent();
    // An item counts as an editing command by its Command key or by its action. Such commands
    // leave the palette open while the hex field has the focus, so that Command-V can paste a
    // value into it.
    const bool commandKey = (item->keyEquivalentModifierMask() & NSEventModifierFlagCommand) && !key.empty()
        && std::string("Zacvxz").find(key[0]) != std::string::npos;
    const bool editing = commandKey || std::find(std::begin(kEditing), std::end(kEditing), item->action()) != std::end(kEditing);
    if (editing && m_hexColorText && window() && window()->firstResponder() == m_hexColorText.get())
        return;
    closePopoverWithoutAction();
}

// The screen sampler.

void SwatchPaletteView::setGridsHidden(bool hidden)
{
    // The theme grid returns only if it is wanted at all. The rows are not laid out again, so the
    // palette keeps its size while the loupe covers the grids.
    m_themeGrid->setHidden(hidden || !needThemeColorsGrid());
    m_standardGrid->setHidden(hidden);
    if (m_otherColorButton)
        m_otherColorButton->setHidden(hidden);
}

void SwatchPaletteView::beginColorSamplerSession(NSObject*)
{
    // Ends a session that may still be running, so that its timer, monitor and windows are not
    // left behind when the members are overwritten below.
    endColorSamplerSession();
    if (NSWindow* own = window()) {
        NSResponder* responder = own->firstResponder();
        // When the window itself has the focus there is nothing to restore afterwards, so no
        // responder is remembered.
        m_hadResponderBeforeSampling = responder && responder != own;
        m_responderBeforeSampling = m_hadResponderBeforeSampling ? responder : nullptr;
        own->makeFirstResponder(nullptr);
    }
    m_colorBeforeSampling = m_hexColorSwatch ? m_hexColorSwatch->color() : m_color;
    m_samplerView->setHidden(false);
    setGridsHidden(true);
    if (NSApp) {
        // Any key cancels the session and is swallowed. The cancelling waits for a timer of zero
        // delay, because it removes this very monitor, whose handler is still running. The session
        // may have ended by the time the timer fires, hence the second test. The handler's
        // reference keeps the palette alive until the monitor is dropped.
        NSRef<SwatchPaletteView> self(this);
        m_samplerKeyboardMonitor = NSApp->addLocalMonitorForEventsMatchingMask(NSEventMaskFromType(NSEventTypeKeyDown),
            [self](NSEvent&) -> NSEvent* {
                NSTimer::scheduledTimerWithTimeInterval(0, false, [self](NSTimer&) {
                    if (self->isSampling())
                        self->cancelColorSamplerSession();
                });
                return nullptr;
            });
    }
    // One window covers each screen, so that a click anywhere reaches takeSample.
    for (const NSRef<NSScreen>& screen : NSScreen::screens()) {
        auto sampler = NSMake<ColorSamplerWindow>(screen->frame(), this, "takeSample:");
        sampler->orderFront(nullptr);
        m_samplerWindows.push_back(sampler);
    }
    m_samplerTimer = NSTimer::timerWithTimeInterval(1.0 / 60.0, true, [this](NSTimer&) { showScreenCapture(); });
    // The common modes keep the timer firing while the run loop is tracking the mouse, so the
    // loupe goes on following the pointer.
    NSRunLoop::currentRunLoop().addTimer(m_samplerTimer, NSRunLoopCommonModes);
}

// Runs on each tick of the timer: captures the pixels round the pointer, enlarges them for the
// loupe and stores the middle one in m_color. A loupe of 200 by 100 gives a zoom of 11 and 9 rows,
// so the image is 187 by 99 and the middle row is 4.
void SwatchPaletteView::showScreenCapture()
{
    const CGRect loupe = m_samplerView->frame();
    const int zoom = std::max(1, int(loupe.size.width / kSampleWidth));
    const int rows = int(loupe.size.height / zoom);
    if (rows <= 0)
        return;
    const CGPoint mouse = NSEvent::mouseLocation();
    const NSWindow* own = window();
    const CGRect content = own ? own->frame() : CGRect {};
    const bool inside = own && mouse.x >= content.minX() && mouse.x < content.maxX() && mouse.y >= content.minY()
        && mouse.y < content.maxY();
    CGContextRef image = CGContext::CreateImage(kSampleWidth * zoom, rows * zoom);
    if (!image)
        return;
    const int centre = int(0.5 * rows);
    cairo_t* cr = image->cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Over the palette's own window the loupe shows the colour from before the session instead of
    // the screen, with white for no colour. That colour is then what a click there picks.
    if (inside) {
        const Vireo::TNStyle::Color& c = m_colorBeforeSampling;
        if (c.none)
            cairo_set_source_rgb(cr, 1, 1, 1);
        else
            cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_paint(cr);
    } else {
        // The pointer's pixel lands in column 8 and row `centre` from the top.
        const double px = std::floor(mouse.x), py = std::floor(mouse.y);
        // Screen coordinates run up, so the rectangle's top is at py + centre + 1. With 9 rows and
        // centre 4 it spans py - 4 to py + 5, and row 4 from the top covers py to py + 1, the
        // pointer's own pixel.
        CGContextRef shot = CGWindowListCreateImage(
            CGRectMake(px - kSampleColumn, py + centre + 1 - rows, kSampleWidth, rows));
        if (shot) {
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, shot->surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        }
    }
    cairo_restore(cr);
    // Cairo may still hold drawing back, so the surface is flushed before its pixels are read
    // directly.
    cairo_surface_flush(image->surface());
    // Read before the frame is drawn: the frame runs through this very pixel, the corner of the
    // enlarged middle square, and would otherwise be sampled in its place. With a zoom of 11 and
    // centre 4, it is the pixel at 88, 44.
    const uint32_t pixel = image->PixelAt(kSampleColumn * zoom, centre * zoom);
    const Vireo::TNStyle::Color sampled { float(((pixel >> 16) & 0xFF) / 255.0), float(((pixel >> 8) & 0xFF) / 255.0),
        float((pixel & 0xFF) / 255.0), 1 };
    m_color = sampled;
    const double brightness = std::max({ sampled.red, sampled.green, sampled.blue });
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The largest channel decides, so the frame is black on a pure blue and white on a dark grey.
    const double frameGrey = brightness > 0.5 ? 0 : 1;
    cairo_set_source_rgb(cr, frameGrey, frameGrey, frameGrey);
    cairo_set_line_width(cr, 1);
    // The half-unit offset centres the one-unit line on whole pixels, and a side of zoom - 1 keeps
    // it inside the square.
    cairo_rectangle(cr, kSampleColumn * zoom + 0.5, centre * zoom + 0.5, zoom - 1, zoom - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    m_samplerImage = image;
    m_samplerView->setNeedsDisplay(true);
    setHexColor(sampled);
}

// The last tick has already left the sampled colour in m_color, and ending the session does not
// touch it, so only the action remains to be sent.
void SwatchPaletteView::takeSample(NSObject*)
{
    NSRef<SwatchPaletteView> keep(this);
    endColorSamplerSession();
    sendAction(this);
}

void SwatchPaletteView::cancelColorSamplerSession()
{
    if (NSWindow* own = window())
        own->makeFirstResponder(nullptr);
    // Forgetting the earlier responder first keeps endColorSamplerSession from giving the focus
    // back to it.
    m_responderBeforeSampling = nullptr;
    m_hadResponderBeforeSampling = false;
    // Must come before the session ends, since ending it clears m_colorBeforeSampling.
    setHexColor(m_colorBeforeSampling);
    endColorSamplerSession();
}

// May be called with no session running, as beginColorSamplerSession does: each part is tested or
// empty. It leaves m_color alone, and its callers decide what happens to that.
void SwatchPaletteView::endColorSamplerSession()
{
    m_colorBeforeSampling = Vireo::TNStyle::kNoColor;
    if (m_samplerKeyboardMonitor && NSApp)
        NSApp->removeMonitor(m_samplerKeyboardMonitor.get());
    m_samplerKeyboardMonitor = nullptr;
    if (m_samplerTimer)
        m_samplerTimer->invalidate();
    m_samplerTimer = nullptr;
    // The list is moved out before the windows close, so that a call arriving meanwhile finds it
    // empty and does not close them twice.
    std::vector<NSRef<NSWindow>> windows = std::move(m_samplerWindows);
    m_samplerWindows.clear();
    for (const NSRef<NSWindow>& w : windows) {
        w->orderOut(nullptr);
        w->close();
    }
    m_samplerView->setHidden(true);
    setGridsHidden(false);
    if (m_hadResponderBeforeSampling && window())
        window()->makeFirstResponder(m_responderBeforeSampling);
    m_responderBeforeSampling = nullptr;
    m_hadResponderBeforeSampling = false;
}

// Dragging colours.

bool SwatchPaletteView::canDragColorForColorGridView(ColorGridViewMac&) { return canDragColors(); }

bool SwatchPaletteView::canDragReorderForColorGridView(ColorGridViewMac& grid)
{
    // Only the theme grid's columns can be reordered; the standard grid's cells can be dragged as
    // colours but keep their places.
    return canDragColors() && &grid == m_themeGrid.get();
}

bool SwatchPaletteView::canReceiveColorDropForColorGridView(ColorGridViewMac& grid) { return &grid == m_themeGrid.get(); }

void SwatchPaletteView::beginDragSessionForColorGridViewAtIndexWithEvent(ColorGridViewMac& grid, NSInteger index, NSEvent& event)
{
    const Vireo::TNStyle::Color color = grid.colorForIndex(index);
    m_dragImage = grid.draggingImageForColor(color);
    // A theme column is represented by its second row, whichever row the drag began in: with 12
    // columns, cell 27 is in column 3 and the colour comes from cell 15. A standard cell
    // represents itself.
    const Vireo::TNStyle::Color column
        = &grid == m_themeGrid.get() ? grid.colorForIndex(grid.columnForIndex(index) + grid.columns()) : color;
    m_dragColumnImage = m_themeGrid->draggingColumnImageForColor(column);
    grid.setDragging(true);
    startDragSessionWithColorEvent(color, event);
}

void SwatchPaletteView::beginDragSessionForColorSwatchWithEvent(ColorSwatchMac& swatch, NSEvent& event)
{
    const Vireo::TNStyle::Color color = swatch.color();
    m_dragImage = m_standardGrid->draggingImageForColor(color);
    m_dragColumnImage = m_themeGrid->draggingColumnImageForColor(color);
    swatch.setDragging(true);
    startDragSessionWithColorEvent(color, event);
}

void SwatchPaletteView::startDragSessionWithColorEvent(const Vireo::TNStyle::Color& color, NSEvent& event)
{
    NSRef<SwatchPaletteView> keep(this);
    m_previousDragDestinationView = nullptr;
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    WriteColorToPasteboard(board, color);
    const CGPoint location = convertPointFromView(event.locationInWindow(), nullptr);
    const CGSize size = m_dragImage ? m_dragImage->size() : CGSize {};
    // The image's origin is its lower left corner, so taking off its size puts the upper right
    // corner at the pointer: a 16 by 16 image dragged from 50, 40 starts at 34, 24.
    NSView::dragImage(m_dragImage.get(), CGPoint { location.x - size.width, location.y - size.height }, {}, &event, board, this, true);
    // The end of the drag is handled directly once dragImage returns, which releases the images
    // and resets both grids and the swatch.
    draggingSessionEndedAtPointOperation(NSEvent::mouseLocation(), NSDragOperationGeneric);
}

void SwatchPaletteView::draggingSessionEndedAtPointOperation(CGPoint, NSDragOperation)
{
    m_dragImage = nullptr;
    m_dragColumnImage = nullptr;
    m_previousDragDestinationView = nullptr;
    if (m_hexColorSwatch)
        m_hexColorSwatch->setDragging(false);
    m_themeGrid->endDraggingSession();
    m_standardGrid->endDraggingSession();
}

// Writes one column's colour into the metadata passed in, which the callers hold as a copy; the
// layout sees nothing until they hand it back with SetMetadata.
void SwatchPaletteView::setThemeMetadataColorForColumnMetadata(const Vireo::TNStyle::Color& color, NSInteger column,
    Vireo::ThemeMetadata& metadata)
{
    // Keys count from 1, so column 0 is "swatch1". A column without a colour is stored as "-".
    const std::string key = "swatch" + std::to_string(long(column) + 1);
    std::string value = "-";
    if (!color.none && !(color == Vireo::TNStyle::kNoColor)) {
        // Rounds to the nearest value, unlike ColorToHexString: 0.5 becomes 80 here and 7F there.
        // The buffer holds exactly the hash sign, six digits and the terminator.
        auto byte = [](float v) { return std::clamp(int(double(v) * 255 + 0.5), 0, 255); };
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue));
        value = text;
    }
    metadata.SetValue(kSwatchCategory, key, value);
    TNDocWindow* window = TopWindow();
    if (!window)
        return;
    if (window->IsLayoutOpen() || !window->OpenLayout(true))
        window->LayoutEdited();
}

void SwatchPaletteView::colorGridViewReceivedColorDropForColumn(ColorGridViewMac&, const Vireo::TNStyle::Color& color, NSInteger column)
{
    TNDocWindow* window = TopWindow();
    const auto& layout = window ? window->GetLayout() : nullptr;
    // The undo snapshot must be taken before the metadata changes; if it fails, the drop has no
    // effect.
    if (!layout || !OpenedForTheme(*window, layout->GetThemeKey()))
        return;
    Vireo::ThemeMetadata metadata = layout->Metadata();
    Vireo::TNStyle::Color opaque = color;
    // The stored text has no place for alpha, so the colour is made opaque first.
    opaque.alpha = 1;
    setThemeMetadataColorForColumnMetadata(opaque, column, metadata);
    layout->SetMetadata(std::move(metadata));
    updateMarkedColor(m_color);
    m_themeGrid->setNeedsDisplay(true);
}

void SwatchPaletteView::colorGridViewReorderedColumnToColumn(ColorGridViewMac& grid, NSInteger from, NSInteger to)
{
    TNDocWindow* window = TopWindow();
    const auto& layout = window ? window->GetLayout() : nullptr;
    if (!layout || from < 0 || to < 0 || from >= kColumns || to >= kColumns
        || !OpenedForTheme(*window, layout->GetThemeKey()))
        return;
    // All the colours are read before any is written. The second row, cells 12 to 23, holds the
    // colours that the columns are stored by.
    Vireo::TNStyle::Color stored[kColumns];
    for (NSInteger j = 0; j < kColumns; ++j)
        stored[j] = IColorThemePalette::ColorForIndex(int(kColumns + j), *layout);
    Vireo::ThemeMetadata metadata = layout->Metadata();
    // The columns between the two places shift by one to close the gap. Moving 1 to 3 gives column
    // 1 the colour of 2, column 2 that of 3, and column 3 that of 1. Columns outside that range
    // are not written, and with from equal to to the column gets its own colour again.
    for (NSInteger j = 0; j < kColumns; ++j) {
        if (from <= j && j < to)
            setThemeMetadataColorForColumnMetadata(stored[j + 1], j, metadata);
        else if (to < j && j <= from)
            setThemeMetadataColorForColumnMetadata(stored[j - 1], j, metadata);
        if (j == to)
            setThemeMetadataColorForColumnMetadata(stored[from], j, metadata);
    }
    layout->SetMetadata(std::move(metadata));
    updateMarkedColor(m_color);
    const NSWindow* own = grid.window();
    const CGPoint mouse = own ? grid.convertPointFromView(own->convertScreenToBase(NSEvent::mouseLocation()), nullptr) : CGPoint {};
    // The columns have moved under the pointer, so the highlight is worked out afresh from where
    // the mouse is now.
    grid.setHighlightedCellIndex(own ? grid.indexForPoint(mouse) : ColorGridViewMac::kNone);
    grid.setNeedsDisplay(true);
}

// True when the colour is marked in one of the palette's visible grids. It expects the two items
// that CreateColorPaletteMenu inserts, with the palette as the first one's view; another menu
// gives false.
bool ColorHandledByMacMenu(NSMenu* menu, const Vireo::TNStyle::Color& color)
{
    if (!menu || menu->numberOfItems() != 2)
        return false;
    auto* palette = dynamic_cast<SwatchPaletteView*>(menu->itemAtIndex(0)->view());
    if (!palette)
        return false;
    // The item's state as it opens: menus here show their views without a window.
    palette->takeMenuItemState();
    // The theme grid's visibility has to be settled before the colour is set, because marking
    // skips a hidden theme grid.
    palette->setupSubviews();
    palette->setColorPaletteColor(color);
    return palette->standardColorsGrid().markedCellIndex() != ColorGridViewMac::kNone
        || (!palette->themeColorsGrid().isHidden() && palette->themeColorsGrid().markedCellIndex() != ColorGridViewMac::kNone);
}

// Builds a menu of two items: the first carries the palette as its view, the second leads to other
// colours. Returns null for an ID that is not in the table or when the menu can't be made.
XMenu* CreateColorPaletteMenu(short menuID)
{
    struct Kind {
        short id;
        uint32_t group;
        uint32_t other;
        bool transparency;
    };
    // A part may go without a fill; alternate rows always show one. In
    // layout mode fills and lines may be transparent, text may not.
    static constexpr Kind kKinds[] = { { 206, 0x80150000, cmd::kPartColour, true },
        { 207, 0x80160000, cmd::kAlternateRowColour, false }, { 182, 0x80210000, cmd::kOtherFillColour, true },
        { 184, 0x80220000, cmd::kOtherLineColour, true }, { 181, 0x80230000, cmd::kOtherTextColour, false } };
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (k.id == menuID)
            kind = &k;
    if (!kind)
        return nullptr;
    XMenu* menu = XMenu::Create(menuID, u"Colour");
    if (!menu)
        return nullptr;
    if (!menu->InsertCommand(u" ", kind->group, 0)
        || !menu->InsertCommand(XGetResString(kStrings, kOtherColourMenuItem), kind->other, 1)) {
        // A half-built menu is destroyed here, as the caller gets null and could not release it.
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
