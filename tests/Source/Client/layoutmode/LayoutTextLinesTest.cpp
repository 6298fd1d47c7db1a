// A text object's lines in layout mode, drawn and typed into: the line
// spacing and baseline shift of its style place them alike.
#include "LayoutModeFixture.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/BRWS.h"
#include "layoutmode/LAY_TextObject.h"
#include "text/TextContentView.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IImage.h"
#include "Trellis/TextLayoutObject.h"

#include <cairo.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using S = Vireo::TNStyle;

struct TextLinesCase {
    const char* name;
    S::Property property;
    S::Length length;
};

const TextLinesCase kTextLinesCases[] = {
    { "LinesTwentyFivePointsApart", S::kLineHeight, { 25, S::Length::kPoints } },
    { "LinesDoubleSpaced", S::kLineHeight, { 200, S::Length::kPercent } },
    { "ParagraphsSixPointsApart", S::kSpaceBefore, { 6, S::Length::kPoints } },
    { "LoweredByItsBaselineShift", S::kBaselineShift, { 5, S::Length::kPoints } },
    { "RaisedThreePoints", S::kBaselineShift, { -3, S::Length::kPoints } },
    { "RaisedSixPoints", S::kBaselineShift, { -6, S::Length::kPoints } },
};

class LayoutTextLinesTest : public tn::test::LayoutModeTest, public ::testing::WithParamInterface<TextLinesCase> {
protected:
    // The same text twice side by side, between the fields and the photo:
    // in the plain style, and in the case's (the shift belongs to the whole object, the spacing to its text).
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        const TextLinesCase& c = GetParam();
        for (LO::Key* key : { &m_plain, &m_text }) {
            auto text = std::make_unique<Vireo::TextLayoutObject>();
            text->SetText(u"Hip 1\rHip 2\rHip 3");
            const int16_t left = key == &m_plain ? 440 : 520;
            text->SetBounds({ 80, left, 168, int16_t(left + 70) });
            if (key == &m_text)
                text->GetStyle().local.Set(c.property == S::kBaselineShift ? S::kSelf : S::kText, S::kNormal,
                    c.property, c.length);
            ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(text), 0, key));
        }
    }
    // The object's box in the root view, with room above it for a raised line.
    Vireo::CoordRect Area(LO::Key key)
    {
        constexpr double kRoomAbove = 10;
        LayoutObjectView* view = ViewOf(key);
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        // The edited view's bounds reach over the box: its coordinates count from the box's corner.
        const Vireo::XRect& b = Object(key).GetBounds();
        const Vireo::CoordRect box = view->ConvertRectToView(
            { 0, 0, double(b.right - b.left), double(b.bottom - b.top) }, TopLevel().backEnd());
        return { box.left, box.top - kRoomAbove, box.width, box.height + kRoomAbove };
    }
    // The window's views drawn over white within a rectangle of the root view.
    std::unique_ptr<IImage> Draw(const Vireo::CoordRect& r)
    {
        IView& root = *TopLevel().backEnd();
        auto image = IImage::CreateWithSize({ 0, 0, r.width, r.height }, true, false, 1);
        auto g = image->CreateGraphics();
        g->SetFillColor(igColor::kWhite);
        g->FillRect({ 0, 0, r.width, r.height });
        g->Translate(-r.left, -r.top);
        g->SetTextImplementation(&m_textDrawing);
        root.DrawTree(*g, r);
        g->SetTextImplementation(nullptr);
        return image;
    }
    static uint32_t Pixel(IImage& image, int x, int y)
    {
        cairo_surface_t* s = image.GetSurface();
        cairo_surface_flush(s);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x]
            & 0xFFFFFFu;
    }
    // Dark enough to be a glyph's ink, not the layout's guides.
    static bool Ink(uint32_t p)
    {
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    }
    // The tops of the runs of inked rows, columns from..to only.
    static std::vector<int> Tops(IImage& image, const Vireo::CoordRect& area, int from, int to)
    {
        std::vector<int> tops;
        bool inked = false;
        for (int y = 0; y < int(area.height); ++y) {
            bool row = false;
            for (int x = from; x < to && !row; ++x)
                row = Ink(Pixel(image, x, y));
            if (row && !inked)
                tops.push_back(y);
            inked = row;
        }
        return tops;
    }
    LO::Key m_plain = 0, m_text = 0;
    XGraphicsTextEmulation m_textDrawing;
};

TEST_P(LayoutTextLinesTest, TheTextIsTypedIntoInTheLinesItIsDrawnIn)
{
    const TextLinesCase& c = GetParam();
    const Vireo::XRect box = Object(m_text).GetBounds();
    const Vireo::CoordRect area = Area(m_text), plainArea = Area(m_plain);
    ASSERT_EQ(area.height, plainArea.height);
    auto plain = Draw(plainArea);
    auto styled = Draw(area);

    // The drawn text against the same text drawn without the style.
    const int width = int(area.width);
    const std::vector<int> single = Tops(*plain, area, 0, width), spaced = Tops(*styled, area, 0, width);
    ASSERT_GE(single.size(), 3u) << "the paragraphs drawn";
    ASSERT_GE(spaced.size(), 3u);
    const int singlePitch = single[1] - single[0], pitch = spaced[1] - spaced[0];
    if (c.property == S::kBaselineShift) {
        EXPECT_EQ(spaced[0] - single[0], int(c.length.value)) << "the first line lowered or raised";
        EXPECT_EQ(pitch, singlePitch) << "the lines as far apart";
    } else {
        const bool relative = c.length.unit == S::Length::kPercent;
        const double wanted = c.property != S::kLineHeight ? singlePitch + c.length.value
            : relative                                     ? singlePitch * c.length.value / 100
                                                           : c.length.value;
        // A line height given as a share of the line also carries the pixel
        // the single pitch is measured within, times that share.
        EXPECT_NEAR(pitch, wanted, relative ? 1 + c.length.value / 100 : 1) << "baseline to baseline";
        EXPECT_EQ(spaced[0], single[0]) << "the first line in its place";
    }

    // Typed into, every line stays where it is drawn.
    const Vireo::CoordRect window = TopLevel().backEnd()->GetBounds();
    ASSERT_TRUE(area.Union(window) == window) << "the text in sight";
    ASSERT_FALSE(m_w->OpenLayout(true));
    ASSERT_FALSE(LAY_EnterLayoutText(*m_w, m_text, false, true));
    ActiveObject* active = BRWS_GetActive(*m_w);
    ASSERT_TRUE(active && active->IsLayoutText() && active->GetText());
    active->GetText()->SetSelection(0, 0);
    m_w->UpdateWindow();
    m_app.runFor(0.05);
    Native().display();
    auto* host = dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView());
    ASSERT_NE(host, nullptr);
    auto* content = dynamic_cast<TextContentView*>(host->GetActiveTextView()->GetMouseResponder());
    ASSERT_NE(content, nullptr);
    const Vireo::CoordRect caret = content->ConvertRectToView(content->GetCaretRect(), TopLevel().backEnd());
    // Text in sight is typed into without the window scrolling.
    const Vireo::CoordRect editedArea = Area(m_text);
    EXPECT_EQ(editedArea.left, area.left) << "the window scrolled";
    EXPECT_EQ(editedArea.top, area.top);
    ASSERT_EQ(editedArea.height, area.height);
    auto edited = Draw(editedArea);
    // The caret stands before the first character: its columns are left out.
    const int afterCaret = std::max(0, int(caret.Right() + 3 - editedArea.left));
    ASSERT_LT(afterCaret, width / 2) << "the caret at the text's left";
    EXPECT_EQ(Tops(*edited, area, afterCaret, width), Tops(*styled, area, afterCaret, width))
        << "the lines at the drawn text's places";
    // Glyphs placed a fraction apart shade their edges a little apart.
    constexpr int kTolerance = 16;
    int differ = 0, ink = 0;
    for (int y = 0; y < int(area.height); ++y)
        for (int x = afterCaret; x < width; ++x) {
            const uint32_t a = Pixel(*styled, x, y), b = Pixel(*edited, x, y);
            ink += Ink(a);
            for (int shift : { 0, 8, 16 })
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kTolerance) {
                    ++differ;
                    break;
                }
        }
    EXPECT_EQ(differ, 0) << "of " << ink << " inked pixels";
    // Typed into at its end, the text is laid out again in the same lines.
    XInteractiveText& typed = *active->GetText();
    typed.SetSelection(typed.GetLength(), typed.GetLength());
    ASSERT_TRUE(active->InsertText(u"4", 0));
    typed.SetSelection(0, 0);
    m_w->UpdateWindow();
    m_app.runFor(0.05);
    Native().display();
    EXPECT_EQ(Tops(*Draw(editedArea), area, afterCaret, width), Tops(*styled, area, afterCaret, width))
        << "the lines in their places once typed into";
    typed.SetSelection(typed.GetLength() - 1, typed.GetLength());
    ASSERT_TRUE(active->InsertText(u"", 0));
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    // Left with its text as it was, the object keeps its box, in the window and in the file.
    EXPECT_TRUE(Object(m_text).GetBounds() == box);
    const std::unique_ptr<LO> stored = Stored(m_text);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->GetBounds() == box);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTextLinesTest, ::testing::ValuesIn(kTextLinesCases),
    [](const ::testing::TestParamInfo<TextLinesCase>& info) { return std::string(info.param.name); });

}
