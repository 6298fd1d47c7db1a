// The colour grid's geometry, hit testing and drawing, and the swatch
// palette of the colour menus: marking the current colour and choosing a
// cell as the menu item's indexed command.
#include "layoutmode/ColorGridViewMac.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/SwatchPaletteView.h"

#include "framework/XMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Color = Vireo::TNStyle::Color;
constexpr NSInteger kNone = ColorGridViewMac::kNone;

// Supplies the grid's colours and records the index of each click in order, left and right apart,
// so a test can also see that a click was not reported.
class FixedColours : public ColorGridViewMacDelegate {
public:
    void colorGridViewLeftMouseClickedColorAtIndex(ColorGridViewMac&, NSInteger index) override { clicked.push_back(index); }
    void colorGridViewRightMouseClickedColorAtIndex(ColorGridViewMac&, NSInteger index) override { rightClicked.push_back(index); }
    Color colorGridViewColorForIndex(ColorGridViewMac&, NSInteger index) override
    {
        // An alpha of 0.999 is just short of opaque. The drawing test needs it to show that such a
        // cell gets the transparent swatch and not a fill.
        return index == 1 ? Color { 0.2f, 0.4f, 0.6f, 0.999f } : IColorPalette::ColorForIndex(int(index));
    }
    std::vector<NSInteger> clicked, rightClicked;
};

// A click at a point of the flipped grid, which stands alone.
void Click(ColorGridViewMac& grid, CGPoint flipped, bool right = false)
{
    // Event points count from the bottom while the grid counts from the top. In a grid 149 high, a
    // point 20 from the top becomes 129.
    const CGPoint base { flipped.x, grid.frame().size.height - flipped.y };
    NSRef<NSEvent> down = NSEvent::mouseEvent(right ? NSEventTypeRightMouseDown : NSEventTypeLeftMouseDown, base, 0, 0, 0, 1);
    NSRef<NSEvent> up = NSEvent::mouseEvent(right ? NSEventTypeRightMouseUp : NSEventTypeLeftMouseUp, base, 0, 0, 0, 1);
    if (right) {
        grid.rightMouseDown(*down);
        grid.rightMouseUp(*up);
    } else {
        grid.mouseDown(*down);
        grid.mouseUp(*up);
    }
}

// The pixel at a point of the flipped grid, as 0xRRGGBB.
uint32_t Pixel(ColorGridViewMac& grid, CGFloat x, CGFloat y)
{
    CGContextRef image = CGContext::CreateImage(int(grid.frame().size.width), int(grid.frame().size.height));
    grid.displayInContext(*image);
    // Fractions of a point are cut off, and the mask drops the byte above the three colour bytes.
    return image->PixelAt(int(x), int(y)) & 0xFFFFFF;
}

}

TEST(ColorGridTest, CellsAreFoundByPointWithTheMarginTakingTheEdgeCell)
{
    FixedColours colours;
    // Ten rows of twelve cells, indices 0 to 119. The cells take 12 * 14 = 168 across and the
    // frame adds 9, giving 177; down it is 140 + 9 = 149, and for three rows 42 + 9 = 51.
    auto grid = NSMake<ColorGridViewMac>(CGSize { 14, 14 }, 10, 12, &colours);
    EXPECT_EQ(grid->frame().size.width, 177);
    EXPECT_EQ(grid->frame().size.height, 149);
    EXPECT_EQ(ColorGridViewMac::sizeWithCellSize({ 14, 14 }, 3, 12).height, 51);
    // Index 13 is row 1, column 1, as 13 = 12 + 1. Cells begin 4 in from the edge, so its origin
    // is 4 + 14 = 18 both ways.
    const CGRect cell = grid->rectForIndex(13);
    EXPECT_EQ(cell.origin.x, 18);
    EXPECT_EQ(cell.origin.y, 18);
    // Cell 13 covers 18 up to 32, so 31.9 still belongs to it. A point in the margin is pulled to
    // the nearest cell, but one beyond the 177 by 149 frame has no cell.
    struct Case {
        CGPoint point;
        NSInteger index;
    } cases[] = {
        { { 2, 2 }, 0 },        // the margin maps to the nearest cell
        { { 18, 18 }, 13 },
        { { 31.9, 31.9 }, 13 },
        { { 176, 148 }, 119 },  // the far margin
        { { 180, 10 }, kNone }, // outside the bounds
        { { -1, 10 }, kNone },
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->indexForPoint(c.point), c.index) << c.point.x << "," << c.point.y;
    EXPECT_EQ(grid->columnIndexForPoint({ 18, 18 }), 1);
    grid->setDisableFirstColor(true);
    EXPECT_EQ(grid->indexForPoint({ 2, 2 }), kNone) << "the first colour can be disabled";
}

TEST(ColorGridTest, IndicesOutOfRangeStoreNoneAndADisabledGridTakesNothing)
{
    FixedColours colours;
    auto grid = NSMake<ColorGridViewMac>(CGSize { 14, 14 }, 10, 12, &colours);
    grid->setHighlightedCellIndex(5);
    EXPECT_EQ(grid->highlightedCellIndex(), 5);
    // 120 is one past the last cell. It clears the highlight set before and does not leave 5
    // standing.
    grid->setHighlightedCellIndex(120);
    EXPECT_EQ(grid->highlightedCellIndex(), kNone);
    grid->setMarkedCellIndex(-3);
    EXPECT_EQ(grid->markedCellIndex(), kNone);

    // With cells starting at 4, x = 20 lies in column 1 and x = 36 in column 2, both in row 1:
    // indices 13 and 14. The third click at x = 190 is past the frame and must reach neither list.
    Click(*grid, { 20, 20 });
    Click(*grid, { 36, 20 }, true);
    Click(*grid, { 190, 20 });
    EXPECT_EQ(colours.clicked, std::vector<NSInteger> { 13 });
    EXPECT_EQ(colours.rightClicked, std::vector<NSInteger> { 14 });

    grid->setEnabled(false);
    grid->setHighlightedCellIndex(7);
    EXPECT_EQ(grid->highlightedCellIndex(), kNone) << "no highlight while disabled";
    grid->setMarkedCellIndex(7);
    EXPECT_EQ(grid->markedCellIndex(), 7) << "the mark follows the colour all the same";
    Click(*grid, { 20, 20 });
    EXPECT_EQ(colours.clicked.size(), 1u);
}

TEST(ColorGridTest, OpaqueCellsFillAndOthersShowTheTransparentSwatch)
{
    FixedColours colours;
    auto grid = NSMake<ColorGridViewMac>(CGSize { 14, 14 }, 10, 12, &colours);
    // Cell 11 is black, cell 13 a dark blue; cells 0 and 1 are not opaque.
    EXPECT_EQ(Pixel(*grid, 4 + 11 * 14 + 7, 4 + 7), 0x000000u);
    EXPECT_EQ(Pixel(*grid, 18 + 7, 18 + 7), 0x001445u);
    // These are cells 0 and 1, sampled 3 in from their left edge: near the top, where the
    // background shows, and near the bottom, where the diagonal stroke passes.
    for (CGFloat x : { 4.0 + 3, 18.0 + 3 }) {
        EXPECT_EQ(Pixel(*grid, x, 4 + 3), 0xFFFFFFu) << "white above the red stroke at " << x;
        const uint32_t stroke = Pixel(*grid, x, 4 + 14 - 3);
        // Red must be full but green only below 0xC0, which leaves room for a stroke pixel blended
        // with the white around it.
        EXPECT_EQ(stroke & 0xFF0000, 0xFF0000u) << x;
        EXPECT_LT(stroke & 0xFF00, 0xC000u) << "the red stroke from the lower left at " << x;
    }
    EXPECT_LT(Pixel(*grid, 4, 4 + 7) & 0xFF, 0x10u) << "the grid line is dark at the top";
    grid->setMarkedCellIndex(13);
    // This pixel is one in from the corner of cell 13, whose fill is dark blue, so white here can
    // only come from the mark.
    EXPECT_EQ(Pixel(*grid, 18 + 1, 18 + 1), 0xFFFFFFu) << "a dark cell's tick is white";
    grid->setEnabled(false);
    // Black comes out about halfway to white, with 2 either way allowed for rounding.
    EXPECT_NEAR(int(Pixel(*grid, 4 + 11 * 14 + 7, 4 + 7) & 0xFF), 0x80, 2) << "a disabled grid is faded";
}

namespace {

// Target of the menu item's action. It notes the tag while the action runs, since the palette puts
// the tag back afterwards.
class Recorder : public NSObject {
    NS_DECLARE_CLASS(Recorder)
public:
    void act(NSObject* sender)
    {
        if (auto* item = dynamic_cast<NSMenuItem*>(sender))
            tags.push_back(uint32_t(item->tag()));
    }
    std::vector<uint32_t> tags;
};

// Ties the name "act:" to the method, which is how the string given to setAction finds it.
void RecorderActions(NSClass& cls) { cls.addMethod<Recorder>("act:", &Recorder::act); }
NS_DEFINE_CLASS(Recorder, NSObject, RecorderActions)

SwatchPaletteView* PaletteOf(XMenu& menu)
{
    return dynamic_cast<SwatchPaletteView*>(menu.GetNativeMenu()->itemAtIndex(0)->view());
}

}

TEST(SwatchPaletteTest, AMenusPaletteMarksTheColourAndACellPerformsItsIndexedCommand)
{
    NSApplication::sharedApplication();
    EXPECT_EQ(CreateColorPaletteMenu(205), nullptr);
    for (short id : { short(206), short(207) }) {
        SCOPED_TRACE(id);
        XMenu* menu = CreateColorPaletteMenu(id);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 2);
        SwatchPaletteView* palette = PaletteOf(*menu);
        ASSERT_NE(palette, nullptr);
        // The chosen cell's index is added to this base. For cell 29 the first menu sends
        // 0x80150000 + 29 = 0x8015001D.
        const uint32_t group = id == 206 ? 0x80150000 : 0x80160000;
        EXPECT_EQ(menu->GetCommand(0), group);
        EXPECT_EQ(menu->GetCommand(1), id == 206 ? 50248u : 50249u);

        // The result says whether the colour is one of the palette's. When it is not, the old mark
        // is taken away too, so 37 does not stay marked.
        EXPECT_TRUE(ColorHandledByMacMenu(menu->GetNativeMenu(), IColorPalette::ColorForIndex(37)));
        EXPECT_EQ(palette->standardColorsGrid().markedCellIndex(), 37);
        EXPECT_FALSE(ColorHandledByMacMenu(menu->GetNativeMenu(), Color { 0.123f, 0.5f, 0.5f, 1 }));
        EXPECT_EQ(palette->standardColorsGrid().markedCellIndex(), kNone);
        EXPECT_FALSE(ColorHandledByMacMenu(menu->GetNativeMenu(), Vireo::TNStyle::kNoColor));
        EXPECT_TRUE(palette->themeColorsGrid().isHidden()) << "theme colours only in layout mode";
        EXPECT_EQ(palette->standardColorsGrid().disableFirstColor(), id == 207) << "alternate rows need a colour";

        auto recorder = NSMake<Recorder>();
        NSMenuItem* item = menu->GetNativeMenu()->itemAtIndex(0);
        item->setTarget(recorder.get());
        item->setAction("act:");
        ColorGridViewMac& grid = palette->standardColorsGrid();
        // Row 2, column 5: index 29.
        Click(grid, { 4 + 5 * 14 + 7, 4 + 2 * 14 + 7 });
        EXPECT_EQ(recorder->tags, std::vector<uint32_t> { group + 29 });
        EXPECT_EQ(uint32_t(item->tag()), group) << "the tag is the group's again";
        EXPECT_TRUE(menu->GetNativeMenu()->isTrackingCancelled()) << "the menu closes";

        // The menu item's state governs the palette inside it. The recorder still holds just the
        // one tag from the click above.
        item->setEnabled(false);
        ColorHandledByMacMenu(menu->GetNativeMenu(), Vireo::TNStyle::kNoColor);
        Click(grid, { 4 + 7, 4 + 7 });
        EXPECT_EQ(recorder->tags.size(), 1u) << "a disabled item's palette takes no click";
        menu->Destroy();
    }
}

TEST(SwatchPaletteTest, ThePaletteStacksItsGridsFromTheTop)
{
    auto palette = NSMake<TNColorPaletteTopLevelView>();
    EXPECT_EQ(palette->frame().size.height, 149) << "the standard grid alone";
    // With theme colours on, three more rows of 51 join the 149 of the standard grid. Origins here
    // count from the bottom, so 149 puts the theme grid above the standard one at 0.
    palette->setOverrideThemeColors(1);
    palette->setupSubviews();
    EXPECT_EQ(palette->frame().size.height, 149 + 51);
    EXPECT_EQ(palette->themeColorsGrid().frame().origin.y, 149) << "the theme grid on top";
    EXPECT_EQ(palette->standardColorsGrid().frame().origin.y, 0);
}
