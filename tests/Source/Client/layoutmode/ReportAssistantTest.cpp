// What of the report assistant has behaviour: the grouped-report
// sample drawn in pixels, the class records of its pages, and the view
// that stacks its subviews from the top.
#include "framework/CMacRuntimeClass.h"
#include "layoutmode/CGroupSampleCtrl.h"
#include "layoutmode/FlippedView.h"

#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t kNone = 0, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGrey = 0xFFCCCCCC, kTeal = 0xFF00B3B3,
                   kBlue = 0xFF0000FF;

// Draws the sample into a fresh image of the size and counts its pixels
// by colour, with the box of the grey and coloured cells.
struct Drawn {
    std::map<uint32_t, int> counts;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    CGContextRef image;
};

Drawn Draw(CGroupSampleCtrl& sample, int width, int height)
{
    Drawn out;
    out.image = CGContext::CreateImage(width, height);
    CMacStatic::sContextRef = out.image.get();
    CMacStatic::sContextRect = { 0, 0, int16_t(height), int16_t(width) };
    sample.OnDraw();
    CMacStatic::sContextRef = nullptr;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = out.image->PixelAt(x, y);
            ++out.counts[pixel];
            if (pixel != kWhite && pixel != kBlack && pixel != kNone) {
                out.left = std::min(out.left, x);
                out.top = std::min(out.top, y);
                out.right = std::max(out.right, x + 1);
                out.bottom = std::max(out.bottom, y + 1);
            }
        }
    }
    return out;
}

// A fresh sample: 16 rows of 6 grey 10 x 2 cells, 75 x 92 in all, centred
// in a white box framed in black that leaves the top row and the right
// column.
TEST(GroupSampleTest, AFreshSampleDrawsNinetySixGreyCellsCentredInAFramedBox)
{
    CGroupSampleCtrl sample;
    const Drawn drawn = Draw(sample, 122, 141);
    EXPECT_EQ(drawn.counts.at(kGrey), 96 * 10 * 2);
    EXPECT_EQ(drawn.left, 23);
    EXPECT_EQ(drawn.top, 25);
    EXPECT_EQ(drawn.right - drawn.left, 75);
    EXPECT_EQ(drawn.bottom - drawn.top, 92);
    EXPECT_EQ(drawn.image->PixelAt(0, 0), kNone);
    EXPECT_EQ(drawn.image->PixelAt(121, 70), kNone);
    EXPECT_EQ(drawn.image->PixelAt(0, 1), kBlack);
    EXPECT_EQ(drawn.image->PixelAt(120, 140), kBlack);
    EXPECT_EQ(drawn.image->PixelAt(5, 5), kWhite);
    EXPECT_EQ(drawn.counts.at(kBlack), 2 * 121 + 2 * 140 - 4) << "a one-point frame, not smoothed";
    EXPECT_EQ(drawn.image->PixelAt(23 + 13, 25 + 6), kGrey) << "the second cell of the second row";
    EXPECT_EQ(drawn.image->PixelAt(23 + 11, 25), kWhite) << "the gap between cells";
}

// Each cell state has its colour; row 0 and column 0 are not drawn.
TEST(GroupSampleTest, CellStatesHaveTheirColoursAndTheFirstRowAndColumnAreNotDrawn)
{
    const struct {
        int row, column;
        uint8_t state;
        uint32_t colour;
        int cells; // grey cells left
    } cases[] = {
        { 1, 1, CGroupSampleCtrl::kBlank, kWhite, 95 },
        { 2, 3, CGroupSampleCtrl::kTeal, kTeal, 95 },
        { 16, 6, 2, kBlue, 95 },
        { 0, 3, CGroupSampleCtrl::kTeal, 0, 96 },
        { 4, 0, 7, 0, 96 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        CGroupSampleCtrl sample;
        sample.SetCell(c.row, c.column, c.state);
        Drawn drawn = Draw(sample, 122, 141);
        EXPECT_EQ(drawn.counts[kGrey], c.cells * 20);
        if (c.colour) {
            EXPECT_EQ(drawn.image->PixelAt(23 + (c.column - 1) * 13 + 4, 25 + (c.row - 1) * 6 + 1), c.colour);
        } else {
            EXPECT_EQ(drawn.counts[kTeal] + drawn.counts[kBlue], 0);
        }
    }
}

// The sample's record names its factory; the report pages' name only
// their base, the assistant's layout page.
TEST(GroupSampleTest, TheSampleAndTheReportPagesAreFoundByName)
{
    CMacRuntimeClass* sample = MacStrToClass("CGroupSampleCtrl");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->m_pBaseClass, MacStrToClass("XSampleControl"));
    ASSERT_NE(sample->m_pfnCreateObject, nullptr);
    CMacObject* made = sample->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(sample));
    delete made;
    CMacRuntimeClass* page = MacStrToClass("CTNLayoutPage");
    ASSERT_NE(page, nullptr);
    for (const char* name :
        { "CReportFinishPage", "CReportGroupRecPage", "CReportHdrFtrPage", "CReportScriptPage", "CReportTotalPage" }) {
        SCOPED_TRACE(name);
        CMacRuntimeClass* record = MacStrToClass(name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_pBaseClass, page);
        EXPECT_EQ(record->m_pfnCreateObject, nullptr);
        EXPECT_EQ(record->m_wSchema, 0xFFFFu);
    }
}

NSRef<NSView> ViewOf(CGFloat height, bool hidden = false)
{
    auto view = NSMake<NSView>(CGRectMake(3, 99, 50, height));
    view->setHidden(hidden);
    return view;
}

// Subviews stack from the top with the padding above the first and below
// the last; a hidden one takes no room.
TEST(FlippedViewTest, SubviewsStackFromTheTopAndHiddenOnesTakeNoRoom)
{
    FlippedView view(CGRectMake(10, 20, 80, 0));
    EXPECT_TRUE(view.isFlipped());
    view.setVerticalPadding(5);
    EXPECT_EQ(view.frame().size.height, 10) << "twice the padding";
    for (auto [height, hidden] : { std::pair { 20.0, false }, { 30.0, true }, { 40.0, false } })
        view.addSubviewAtBottom(ViewOf(height, hidden));
    ASSERT_EQ(view.subviews().size(), 3u);
    EXPECT_EQ(view.frame().size.height, 70);
    const CGFloat tops[] = { 5, 25, 25 };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view.subviews()[i]->frame().origin.y, tops[i]) << i;
        EXPECT_EQ(view.subviews()[i]->frame().origin.x, 3) << "keeps its x";
    }
    view.resizeAndArrangeSubviews();
    EXPECT_EQ(view.frame().size.height, 70);
    EXPECT_EQ(view.frame().origin.y, 20);
    EXPECT_EQ(view.frame().size.width, 80);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(view.subviews()[i]->frame().origin.y, tops[i]) << i;

    // The same padding again leaves a moved subview where it is; another
    // one rearranges.
    view.subviews()[0]->setFrame(CGRectMake(3, 50, 50, 20));
    view.setVerticalPadding(5);
    EXPECT_EQ(view.subviews()[0]->frame().origin.y, 50);
    view.setVerticalPadding(2);
    EXPECT_EQ(view.subviews()[0]->frame().origin.y, 2);
    EXPECT_EQ(view.subviews()[2]->frame().origin.y, 22);
    EXPECT_EQ(view.frame().size.height, 64);
}

}
