/*
 * Drives text fields, buttons, tab views, view lookup, a print panel and a text view by direct
 * calls, then compares their state or the pixels they drew. The delegates record the callbacks
 * they get in order, so comparing the whole list catches a missing, extra or misplaced one. Layout
 * is checked twice, by frames and by pixels read back from the window. Frames count upwards from
 * the bottom edge while pixel rows count down from the top, so the helpers convert between the
 * two.
 */
#include "AppKit/NSButton.h"
#include "AppKit/NSControlClasses.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSPrintPanel.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextFieldDelegate.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSViewFinding.h"
#include "CoreGraphics/CGContext.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Accepts at most three characters and turns them upper case.
class UpperThree : public NSFormatter {
public:
    // Both answers may change the text: refusing puts the original back with all of it selected,
    // accepting leaves the selection alone and hands back capitals. With "ABC" in the field,
    // typing "d" makes four characters, so "ABC" returns with the selection { 0, 3 }.
    bool isPartialStringValid(std::u16string& partial, NSRange& selection, const std::u16string& original,
        NSRange) override
    {
        if (partial.size() > 3) {
            partial = original;
            selection = { 0, original.size() };
            return false;
        }
        // Only a to z change, by the fixed distance of 32 to their capitals; other characters pass
        // as they are.
        for (char16_t& c : partial)
            c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        return true;
    }
};

class Log : public NSTextFieldDelegate {
public:
    void controlTextDidBeginEditing(NSTextField&) override { events.push_back("begin"); }
    void controlTextDidChange(NSTextField&) override { events.push_back("change"); }
    bool controlTextShouldEndEditing(NSTextField&) override
    {
        // Logged before the answer is given, so a refused end shows in the list too.
        events.push_back("end?");
        return allowEnd;
    }
    std::vector<std::string> events;
    bool allowEnd = true;
};

TEST(TextFieldTest, TheFormatterChecksEveryEditAndMayRewriteIt)
{
    auto field = NSMake<NSTextField>();
    field->setFormatter(NSMake<UpperThree>());
    Log log;
    field->setDelegate(&log);
    EXPECT_TRUE(field->insertText(u"ab"));
    EXPECT_TRUE(field->insertText(u"c"));
    EXPECT_FALSE(field->insertText(u"d"));
    EXPECT_EQ(field->stringValue(), "ABC");
    // The refused "d" left the whole text selected, so the one deleteBackward below empties the
    // field instead of removing only the C.
    EXPECT_EQ(field->selectedRange(), (NSRange { 0, 3 }));
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->stringValue(), "");
    log.allowEnd = false;
    EXPECT_FALSE(field->endEditing());
    EXPECT_TRUE(field->isEditing());
    log.allowEnd = true;
    EXPECT_TRUE(field->endEditing());
    // The changes are "AB", "ABC" and the deletion; the refused "d" adds none. The two "end?"
    // entries are the refused and the allowed end.
    EXPECT_EQ(log.events, (std::vector<std::string> { "begin", "change", "change", "change", "end?", "end?" }));
    // Disabled fields take no typing.
    field->setEnabled(false);
    EXPECT_FALSE(field->insertText(u"x"));
}

TEST(ButtonTest, ClicksTurnCheckBoxesAndRadioButtonsAndSendTheAction)
{
    NSCheckBoxButton box;
    box.setAllowsMixedState(true);
    std::vector<NSInteger> states;
    for (int i = 0; i < 3; ++i) {
        box.performClick(nullptr);
        states.push_back(box.state());
    }
    // With the mixed state allowed, clicks go from off (0) to on (1), to mixed (-1) and back to
    // off.
    EXPECT_EQ(states, (std::vector<NSInteger> { 1, -1, 0 }));
    box.setEnabled(false);
    box.performClick(nullptr);
    EXPECT_EQ(box.state(), 0);
    // Disabling stops clicks but not setState, and a value outside the three states, here 5,
    // becomes mixed.
    box.setState(5);
    EXPECT_EQ(box.state(), -1);
}

class Veto : public NSTabViewDelegate {
public:
    // Refuses by identifier and records nothing; only completed switches reach the list below.
    bool tabViewShouldSelectTabViewItem(NSTabView&, NSTabViewItem* item) override { return item->identifier() != "no"; }
    void tabViewDidSelectTabViewItem(NSTabView&, NSTabViewItem* item) override { selected.push_back(item->identifier()); }
    std::vector<std::string> selected;
};

TEST(TabViewTest, TheDelegateMayRefuseASwitch)
{
    auto tabs = NSMake<NSTabView>();
    for (const char* id : { "a", "no", "c" }) {
        auto item = NSMake<NSTabViewItem>();
        item->setIdentifier(id);
        tabs->addSubview(item);
    }
    Veto veto;
    // Set after the items are added, when "a" is already selected, so the list holds neither that
    // first selection nor the refused "no".
    tabs->setDelegate(&veto);
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "a");
    tabs->selectTabViewItemWithIdentifier("no");
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "a");
    tabs->selectTabViewItemAtIndex(2);
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "c");
    EXPECT_TRUE(tabs->tabViewItemAtIndex(0)->isHidden());
    EXPECT_FALSE(tabs->tabViewItemAtIndex(2)->isHidden());
    EXPECT_EQ(veto.selected, (std::vector<std::string> { "c" }));
}

TEST(ViewFindingTest, ViewsAreFoundByTagAndClassNameCountingSuperclasses)
{
    NSRegisterControlClasses();
    auto root = NSMake<NSView>();
    auto box = NSMake<NSView>();
    auto popUp = NSMake<NSPopUpButton>();
    popUp->setTag(7);
    auto label = NSMake<NSTextField>();
    label->setTag(7);
    box->addSubview(popUp);
    root->addSubview(label);
    root->addSubview(box);
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSPopUpButton"), popUp.get());
    // A pop-up button counts as an NSButton, its superclass, while the label with the same tag
    // does not.
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSButton"), popUp.get());
    // Both tagged views are controls; the label wins because it was added to the root before the
    // box that holds the pop-up.
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSControl"), label.get());
    // A view must match in both tag and class: here the tag exists without the class, on the next
    // line the class without the tag.
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSTableView"), nullptr);
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 8, "NSView"), nullptr);
    EXPECT_NE(NSClassFromString("NSCheckBoxButton"), nullptr);
}

// The window's pixels in a rectangle from its top-left corner.
std::vector<uint32_t> PixelsOf(NSWindow& window, int left, int top, int width, int height)
{
    // Cairo must be flushed before its pixels are read directly. The stride is in bytes, so the
    // row is found on the byte pointer before the cast to 32-bit pixels. Pixels come out row by
    // row, and the rectangle must lie within the surface, as nothing here clips it.
    cairo_surface_t* surface = window.display().surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> out;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            out.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
    return out;
}

// A resized panel keeps its controls where they were from its top edge,
// its buttons and the printer pop-up from its right edge too; back at its
// size it is laid out as it was.
TEST(ModalPanel, AResizedPrintPanelLaysItsControlsOutByItsOwnSize)
{
    NSRef<NSPrintPanel> panel = NSMake<NSPrintPanel>();
    const CGRect start = panel->frame();
    // Gaps from the right and top edges. As y grows upwards, the top gap is the height less the
    // view's upper edge: in a height of 300, a view at y 250 that is 20 high has a gap of 30.
    auto fromTopRight = [&](NSInteger tag) {
        const CGRect f = panel->contentView()->viewWithTag(tag)->frame();
        const CGSize size = panel->contentView()->frame().size;
        return std::pair<double, double> { size.width - (f.origin.x + f.size.width), size.height - (f.origin.y + f.size.height) };
    };
    auto fromTopLeft = [&](const NSView& view) {
        const CGRect f = view.frame();
        return std::pair<double, double> { f.origin.x, panel->contentView()->frame().size.height - (f.origin.y + f.size.height) };
    };
    // The button is found by its title; the assertion stops the test before a null pointer is
    // used.
    NSView* print = nullptr;
    for (const NSRef<NSView>& view : panel->contentView()->subviews())
        if (auto* button = dynamic_cast<NSButton*>(view.get()); button && button->title() == "Print")
            print = button;
    ASSERT_NE(print, nullptr);
    const auto printBefore = std::pair<double, double> { start.size.width - (print->frame().origin.x + print->frame().size.width),
        start.size.height - (print->frame().origin.y + print->frame().size.height) };
    const auto printerBefore = fromTopRight(NSPrintPanel::kPrinterTag);
    const auto fromBefore = fromTopLeft(panel->fromPageField());
    const auto previewBefore = fromTopLeft(*panel->contentView()->viewWithTag(NSPrintPanel::kPreviewTag));
    const int width = int(start.size.width), height = int(start.size.height);
    const std::vector<uint32_t> topLeft = PixelsOf(*panel, 0, 0, 200, 40);
    const std::vector<uint32_t> topRight = PixelsOf(*panel, width - 220, 0, 220, 40);
    const std::vector<uint32_t> foot = PixelsOf(*panel, 0, height - 50, width, 50);

    // Lowering the origin by 140 while adding 140 to the height keeps the top edge in place; the
    // extra 200 of width goes to the right.
    panel->setFrame(CGRectMake(start.origin.x, start.origin.y - 140, start.size.width + 200, start.size.height + 140));
    // An unchanged gap from the right edge, written as the left position it gives in the wider
    // panel.
    EXPECT_EQ(fromTopLeft(*print).first, start.size.width + 200 - printBefore.first - print->frame().size.width);
    EXPECT_EQ(fromTopRight(NSPrintPanel::kPrinterTag), printerBefore);
    EXPECT_EQ(fromTopLeft(panel->fromPageField()), fromBefore);
    EXPECT_EQ(fromTopLeft(*panel->contentView()->viewWithTag(NSPrintPanel::kPreviewTag)), previewBefore);
    EXPECT_EQ(start.size.height + 140 - (print->frame().origin.y + print->frame().size.height), printBefore.second);
    // What the user sees: the same top corners, the fields' row as far below them.
    EXPECT_EQ(PixelsOf(*panel, 0, 0, 200, 40), topLeft);
    EXPECT_EQ(PixelsOf(*panel, width + 200 - 220, 0, 220, 40), topRight);
    // The same rows from the top as the old foot, which now lie 140 above the bottom edge.
    const std::vector<uint32_t> row = PixelsOf(*panel, 0, height - 50, width, 50);
    std::vector<uint32_t> rowLeft, footLeft;
    // The buttons moved right with the edge, so only the left 280 columns can match. The index
    // stays within its row as long as the panel is at least 280 wide.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 280; ++x) {
            rowLeft.push_back(row[size_t(y * width + x)]);
            footLeft.push_back(foot[size_t(y * width + x)]);
        }
    EXPECT_EQ(rowLeft, footLeft) << "the page-range fields keep their place below the top";

    // Back at the first size, the whole foot must match again, buttons included.
    panel->setFrame(start);
    EXPECT_EQ(fromTopRight(NSPrintPanel::kPrinterTag), printerBefore);
    EXPECT_EQ(fromTopLeft(panel->fromPageField()), fromBefore);
    EXPECT_EQ(PixelsOf(*panel, 0, height - 50, width, 50), foot);
}

}

// A text view draws each paragraph on a line of its own, whichever of the
// line ends the text uses (formulas end their lines with a return).
TEST(TextViewTest, EachParagraphIsDrawnOnALineOfItsOwn)
{
    const struct {
        const char* what;
        const char* text;
        int lines;
    } cases[] = {
        // Letters of the x-height only: the lines' ink stays apart.
        { "one line", "mom", 1 },
        { "a line feed", "mom\nnun", 2 },
        { "a return", "mom\rnun", 2 },
        { "a return and a line feed", "mom\r\nnun", 2 },
        { "three by returns", "mom\rnun\rsum", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = NSMake<NSTextView>();
        view->setFrame(CGRect { { 0, 0 }, { 200, 80 } });
        view->setString(c.text);
        CGContextRef image = CGContext::CreateImage(200, 80);
        view->drawRect(*image, view->bounds());
        // Bands of rows holding ink, inside the bezel.
        int bands = 0;
        // Remembers whether the row above had ink, so a band counts once, at its first inked row:
        // blank, ink, ink, blank, ink makes two. A row has ink once one pixel's low byte is below
        // 100.
        bool inked = false;
        for (int y = 2; y < 78; ++y) {
            bool row = false;
            for (int x = 2; x < 198 && !row; ++x)
                row = (image->PixelAt(x, y) & 0xFF) < 100;
            bands += row && !inked;
            inked = row;
        }
        EXPECT_EQ(bands, c.lines);
    }
}
