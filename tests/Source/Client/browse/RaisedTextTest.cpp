// A text object whose style raises its text shows its first line whole,
// above its box by the raise, while the box itself stays where it was.
#include "BrowseWindowFixture.h"

#include "DesignSurface/TextLayoutObjectView.h"
#include "text/XGraphicsTextEmulation.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TextLayoutObject.h"
#include "ViewImage.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using S = Vireo::TNStyle;
using LO = Vireo::LayoutObject;

struct RaisedTextCase {
    const char* name;
    float points;
};

const RaisedTextCase kRaisedTextCases[] = {
    { "RaisedThreePoints", 3 },
    { "RaisedSixPoints", 6 },
};

class RaisedTextTest : public tn::test::BrowseWindowTest, public ::testing::WithParamInterface<RaisedTextCase> {
protected:
    // The same text twice side by side between the fields and the photo:
    // plain, and raised by the case's points.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // AddObject writes the new object's key through the pointer, and the test later finds the
        // two views by these keys.
        for (LO::Key* key : { &m_plain, &m_raised }) {
            auto text = std::make_unique<Vireo::TextLayoutObject>();
            text->SetText(u"Hip 1\rHip 2\rHip 3");
            const int16_t left = key == &m_plain ? 440 : 520;
            // Both boxes run from 80 to 168 vertically and are 70 wide, at 440 and 520, so they do
            // not overlap and their rows can be compared one to one.
            text->SetBounds({ 80, left, 168, int16_t(left + 70) });
            // A negative baseline shift moves the text up, so the case's points are negated.
            if (key == &m_raised)
                text->GetStyle().local.Set(S::kSelf, S::kNormal, S::kBaselineShift,
                    S::Length { -GetParam().points, S::Length::kPoints });
            ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(text), 0, key));
        }
    }
    // The object's box in the root view, reaching up by the margin.
    Vireo::CoordRect Area(LO::Key key, double above)
    {
        LayoutObjectView* view = ViewOf(key);
        if (!view)
            return {};
        // The box is converted to the coordinates of the view that is drawn. Adding the margin to
        // the height as well as taking it from the top keeps the bottom edge in place.
        const Vireo::CoordRect box = view->ConvertRectToView(view->GetBounds(), TopLevel().backEnd());
        return { box.left, box.top - above, box.width, box.height + above };
    }
    std::unique_ptr<IImage> Draw(const Vireo::CoordRect& r) { return tn::test::DrawOverWhite(*TopLevel().backEnd(), r, &m_textDrawing); }
    struct Band {
        int top, bottom;
        bool operator==(const Band& o) const { return top == o.top && bottom == o.bottom; }
    };
    // The runs of rows with a glyph's dark ink, from the top.
    static std::vector<Band> Bands(IImage& image, const Vireo::CoordRect& area)
    {
        cairo_surface_t* s = image.GetSurface();
        cairo_surface_flush(s);
        std::vector<Band> bands;
        bool inked = false;
        // Rows count from the top of the drawn area, margin included, so with a margin of 10 the
        // box itself begins at row 10.
        for (int y = 0; y < int(area.height); ++y) {
            bool row = false;
            // Rows are found by the surface's stride, which may be larger than the width times
            // four bytes.
            const auto* line = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
            for (int x = 0; x < int(area.width) && !row; ++x) {
                const uint32_t p = line[x];
                // A pixel is ink when its three channels add up to less than 384, an average below
                // 128. Light edge pixels of a glyph do not count, and one dark pixel is enough for
                // the row.
                row = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
            }
            if (row && !inked)
                bands.push_back({ y, y });
            // The bottom moves along with each inked row, so it names the last row of the band,
            // not the one after it.
            if (row)
                bands.back().bottom = y;
            inked = row;
        }
        return bands;
    }
    LO::Key m_plain = 0, m_raised = 0;
    XGraphicsTextEmulation m_textDrawing;
};

TEST_P(RaisedTextTest, TheRaisedLinesShowWholeAboveTheBoxThatStaysInPlace)
{
    const int raise = int(GetParam().points);
    // The margin must exceed the largest raise, 6, or the raised first line could be cut off by
    // the drawn area.
    constexpr double kAbove = 10;
    const Vireo::CoordRect plainArea = Area(m_plain, kAbove), area = Area(m_raised, kAbove);
    ASSERT_EQ(plainArea.height, area.height);
    auto plain = Draw(plainArea);
    auto raised = Draw(area);
    const std::vector<Band> single = Bands(*plain, plainArea), shown = Bands(*raised, area);
    ASSERT_EQ(single.size(), 3u) << "the three paragraphs drawn";
    ASSERT_GE(single[0].top, int(kAbove)) << "nothing inks above the plain box";
    std::vector<Band> wanted;
    // One point is taken as one row of the image, so a raise of 3 moves a band from rows 14 to 22
    // to rows 11 to 19.
    for (const Band& b : single)
        wanted.push_back({ b.top - raise, b.bottom - raise });
    ASSERT_EQ(shown.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(shown[i].top, wanted[i].top) << "line " << i << " raised whole";
        EXPECT_EQ(shown[i].bottom, wanted[i].bottom) << "line " << i;
    }
    // This needs the plain first line to begin less than the raise below the box's top: with 3
    // points, at row 10, 11 or 12.
    EXPECT_LT(shown[0].top, int(kAbove)) << "the first line reaches above the box";

    // The box itself, where it is entered, slid and broken across pages, and
    // the baseline it snaps to.
    auto* plainView = dynamic_cast<TextLayoutObjectView*>(ViewOf(m_plain));
    auto* view = dynamic_cast<TextLayoutObjectView*>(ViewOf(m_raised));
    ASSERT_TRUE(plainView && view);
    EXPECT_EQ(view->GetFrame().top, plainView->GetFrame().top);
    EXPECT_EQ(view->GetFrame().height, plainView->GetFrame().height);
    Vireo::Coord plainBaseline = 0, baseline = 0;
    ASSERT_TRUE(plainView->GetFirstBaselinePosition(plainBaseline));
    ASSERT_TRUE(view->GetFirstBaselinePosition(baseline));
    // The frame keeps its place, but the reported baseline follows the raised text, by the same
    // amount as the ink.
    EXPECT_EQ(baseline, plainBaseline - raise);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaisedTextTest, ::testing::ValuesIn(kRaisedTextCases),
    [](const ::testing::TestParamInfo<RaisedTextCase>& info) { return std::string(info.param.name); });

}
