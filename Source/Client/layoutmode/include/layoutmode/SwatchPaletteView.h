#pragma once

#include "layoutmode/ColorGridViewMac.h"
#include "layoutmode/ColorPickerTextField.h"
#include "layoutmode/ColorSwatchMac.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopover.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Trellis/TNStyle.h"

#include <functional>
#include <string>
#include <vector>

class NSMenu;
class TNXIViewColorWell;
class XMenu;

namespace Vireo {
class TNLayout;
class TNWindowModel;
class ThemeMetadata;
}

// The colour chooser under a colour well (in a popover) and inside the
// colour menus (as the view of the first item). From the top: a row with
// the screen sampler, a swatch and a hex field; the layout theme's colours;
// the 120 standard colours; under a well the other-colour button and the
// no-colour box. A choice sends the action to the target; inside a menu it
// performs the item's command with the cell's index added to the item's
// tag (120 and up for theme colours) and closes the menu.
class SwatchPaletteView : public NSView,
                          public ColorGridViewMacDelegate,
                          public ColorSwatchMacDelegate,
                          public ColorPickerTextFieldDelegate,
                          public NSPopoverDelegate {
    NS_DECLARE_CLASS(SwatchPaletteView)
public:
    static constexpr CGFloat kCellSize = 14;
    static constexpr NSInteger kThemeIndexBase = 120;
    static constexpr CGFloat kRowHeight = 30;
    // Posted with the palette as object when its colour was set directly.
    static constexpr const char* kRelatedPaletteChanged = "relatedPaletteChanged";

    // Where the palettes find the front document window, whose mode and
    // layout theme they show; the application's when unset.
    static std::function<Vireo::TNWindowModel*()> sTopDocumentWindow;

    // A palette of a menu item; each gets the next identifier.
    SwatchPaletteView();
    // The palette of a well's popover, identifier 0.
    SwatchPaletteView(TNXIViewColorWell& well, NSPopover& popover);
    ~SwatchPaletteView() override;

    const Vireo::TNStyle::Color& color() const { return m_color; }
    void setColor(const Vireo::TNStyle::Color& color) { m_color = color; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    NSObject* target() const { return m_target; }
    void setTarget(NSObject* target) { m_target = target; }
    SEL action() const { return m_action; }
    void setAction(SEL action) { m_action = action; }
    bool forColorWell() const { return m_forColorWell; }
    void setForColorWell(bool value) { m_forColorWell = value; }
    TNXIViewColorWell* colorWell() const { return m_colorWell; }
    void setColorWell(TNXIViewColorWell* well) { m_colorWell = well; }
    NSInteger notificationIdentifier() const { return m_notificationIdentifier; }
    void setNotificationIdentifier(NSInteger value) { m_notificationIdentifier = value; }
    // -1 never, 1 always, 0 by rule.
    int overrideHex() const { return m_overrideHex; }
    void setOverrideHex(int value) { m_overrideHex = value; }
    int overrideThemeColors() const { return m_overrideThemeColors; }
    void setOverrideThemeColors(int value) { m_overrideThemeColors = value; }
    bool customColorButton() const { return m_customColorButton; }
    void setCustomColorButton(bool value) { m_customColorButton = value; }
    bool noTransparency() const { return m_noTransparency; }
    void setNoTransparency(bool value);
    bool noColorCheckboxValue() const { return m_noColorButton && m_noColorButton->state() != 0; }
    void setNoColorCheckboxValue(bool value);

    ColorGridViewMac& themeColorsGrid() const { return *m_themeGrid; }
    ColorGridViewMac& standardColorsGrid() const { return *m_standardGrid; }
    // Null when the palette has no hex row, or is not under a well.
    ColorPickerTextField* hexColorText() const { return m_hexColorText.get(); }
    ColorSwatchMac* hexColorSwatch() const { return m_hexColorSwatch.get(); }
    NSButton* samplerButton() const { return m_samplerButton.get(); }
    NSButton* otherColorButton() const { return m_otherColorButton.get(); }
    NSButton* noColorButton() const { return m_noColorButton.get(); }
    NSView* samplerView() const { return m_samplerView.get(); }

    bool needThemeColorsGrid() const;
    bool needHexAndSampler() const;
    bool canDragColors() const { return needHexAndSampler(); }
    // Shows the theme grid when it is needed and sets the tooltips that
    // depend on it.
    void setupSubviews();
    void viewWillMoveToWindow(NSWindow* window) override;
    // The enabled state and transparency rule of the enclosing menu item.
    void takeMenuItemState();

    void setColorPaletteColor(const Vireo::TNStyle::Color& color) { setColorPaletteColorFromNotification(color, false); }
    void setColorPaletteColorFromNotification(const Vireo::TNStyle::Color& color, bool fromNotification);
    void relatedPaletteChanged(NSObject* notification);
    // Marks the cell of the colour, the theme grid first; true when no
    // cell shows it.
    bool updateMarkedColor(const Vireo::TNStyle::Color& color);
    void setHexColor(const Vireo::TNStyle::Color& color);

    void closePopoverWithoutAction();
    void userClickedNoColorButton(NSObject* sender);
    void otherColorButtonClicked(NSObject* sender);
    void applicationWillResignActiveNotification(NSObject* notification);
    void menuWillSendActionNotification(NSObject* notification);
    void removeLocalMouseMonitor();
    bool popoverShouldClose(NSPopover& popover) override;

    // The screen sampler: a loupe over the grids follows the pointer; a
    // click takes the colour under it, any key gives up.
    void beginColorSamplerSession(NSObject* sender);
    void showScreenCapture();
    void takeSample(NSObject* sender);
    void cancelColorSamplerSession();
    void endColorSamplerSession();
    bool isSampling() const { return m_samplerTimer != nullptr; }
    // The loupe's last image, null before the first step.
    CGContext* samplerImage() const { return m_samplerImage.get(); }

    // Writes one of the layout theme's twelve colours (none as "-").
    static void setThemeMetadataColorForColumnMetadata(const Vireo::TNStyle::Color& color, NSInteger column,
        Vireo::ThemeMetadata& metadata);
    // Draws the colour out of the palette; returns when the drag ended.
    void startDragSessionWithColorEvent(const Vireo::TNStyle::Color& color, NSEvent& event);
    void draggingSessionEndedAtPointOperation(CGPoint point, NSDragOperation operation);
    using NSView::dragImage;
    NSImage* dragImage() const { return m_dragImage.get(); }
    NSImage* dragColumnImage() const { return m_dragColumnImage.get(); }

    void drawRect(CGContext& context, CGRect dirtyRect) override;

    Vireo::TNStyle::Color colorGridViewColorForIndex(ColorGridViewMac& grid, NSInteger index) override;
    void colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) override;
    void colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac& grid, NSInteger index) override;
    bool canDragColorForColorGridView(ColorGridViewMac& grid) override;
    bool canDragReorderForColorGridView(ColorGridViewMac& grid) override;
    bool canReceiveColorDropForColorGridView(ColorGridViewMac& grid) override;
    void beginDragSessionForColorGridViewAtIndexWithEvent(ColorGridViewMac& grid, NSInteger index, NSEvent& event) override;
    void colorGridViewReceivedColorDropForColumn(ColorGridViewMac& grid, const Vireo::TNStyle::Color& color, NSInteger column) override;
    void colorGridViewReorderedColumnToColumn(ColorGridViewMac& grid, NSInteger from, NSInteger to) override;

    void leftMouseClickedForColorSwatch(ColorSwatchMac& swatch) override;
    bool canDragColorForColorSwatch(ColorSwatchMac&) override { return true; }
    void beginDragSessionForColorSwatchWithEvent(ColorSwatchMac& swatch, NSEvent& event) override;
    bool canReceiveColorDropForColorSwatch(ColorSwatchMac&) override { return true; }
    void colorSwatchReceivedColorDrop(ColorSwatchMac& swatch, const Vireo::TNStyle::Color& color) override;

    void controlTextDidChange(NSTextField& field) override;
    bool controlTextViewDoCommandBySelector(NSTextField& field, SEL command) override;

private:
    void initialize();
    void addSubviewAtBottom(NSRef<NSView> view);
    void resizeAndArrangeSubviews();
    void sendAction(NSObject* sender);
    void setGridsHidden(bool hidden);
    void installLocalMouseMonitor();

    Vireo::TNStyle::Color m_color = Vireo::TNStyle::kNoColor;
    bool m_enabled = true;
    NSObject* m_target = nullptr;
    SEL m_action;
    bool m_forColorWell = false;
    TNXIViewColorWell* m_colorWell = nullptr;
    NSPopover* m_popover = nullptr;
    NSInteger m_notificationIdentifier = 0;
    int m_overrideHex = 0;
    int m_overrideThemeColors = 0;
    bool m_customColorButton = false;
    bool m_noTransparency = false;

    NSRef<ColorPickerTextField> m_hexColorText;
    NSRef<ColorSwatchMac> m_hexColorSwatch;
    NSRef<NSButton> m_samplerButton;
    NSRef<ColorGridViewMac> m_themeGrid;
    NSRef<ColorGridViewMac> m_standardGrid;
    NSRef<NSButton> m_otherColorButton;
    NSRef<NSButton> m_noColorButton;
    // Stacked from the top; the sampler view lies over them.
    std::vector<NSView*> m_stacked;

    NSRef<NSView> m_samplerView;
    CGContextRef m_samplerImage;
    NSRef<NSTimer> m_samplerTimer;
    std::vector<NSRef<NSWindow>> m_samplerWindows;
    NSRef<NSObject> m_samplerKeyboardMonitor;
    Vireo::TNStyle::Color m_colorBeforeSampling = Vireo::TNStyle::kNoColor;
    NSResponder* m_responderBeforeSampling = nullptr;
    bool m_hadResponderBeforeSampling = false;

    NSView* m_previousDragDestinationView = nullptr;
    NSRef<NSImage> m_dragImage;
    NSRef<NSImage> m_dragColumnImage;

    NSRef<NSObject> m_localMouseMonitor;
};

// Marks palettes placed in menus; the second leaves out the transparent
// colour.
class TNColorPaletteTopLevelView : public SwatchPaletteView {
    NS_DECLARE_CLASS(TNColorPaletteTopLevelView)
};

class TNColorPaletteTopLevelViewNoTransparency : public TNColorPaletteTopLevelView {
    NS_DECLARE_CLASS(TNColorPaletteTopLevelViewNoTransparency)
};

// Six upper-case hex digits of red, green and blue (alpha left out), each
// component times 255 truncated.
std::string ColorToHexString(const Vireo::TNStyle::Color& color);
// Three or six hex digits, read in order: reading stops at the first that
// does not parse and the components left count 0. Any other length gives
// no colour. Opaque.
Vireo::TNStyle::Color HexStringToColor(const std::string& text);

// For the update of a colour menu whose first of two items shows a
// palette: gives the palette the colour and tells whether one of its
// cells shows it.
bool ColorHandledByMacMenu(NSMenu* menu, const Vireo::TNStyle::Color& color);

// The colour menus of the table view's parts: 206 the part colour, 207 the
// alternate row colour. A palette item of the indexed group (0x8015,
// 0x8016) and the item that opens the colour dialog (cmd::kPartColour, cmd::kAlternateRowColour). Null
// for any other id.
XMenu* CreateColorPaletteMenu(short menuID);
