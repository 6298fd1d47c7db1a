// The first text baselines of field and text views over a real window in
// layout mode: what the selection offers the snapping manager, and a
// moved text that lines its baseline up with a field's.
#include "LayoutModeFixture.h"

#include "docwindow/DocViewController.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/SnappingManager.h"

#include "DesignSurface/ITextBaselineAlignable.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <cmath>
#include <optional>

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;

// Adds a text and a rectangle to the form and asks the real selection for baselines. BaselineOf
// and Move work on the selection manager's current selection, so the order in which a test calls
// them matters.
class TextBaselineTest : public tn::test::LayoutModeTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto text = std::make_unique<Vireo::TextLayoutObject>();
        // The carriage return makes a second line, so the first baseline differs from that of the
        // text as a whole.
        text->SetText(u"Notes\rand more");
        // Top, left, bottom, right: the box is 60 high, enough to tell a baseline at the top from
        // one in the middle.
        text->SetBounds({ 85, 420, 145, 560 });
        ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(text), 0, &m_text));
        auto box = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
        box->SetBounds({ 200, 420, 230, 560 });
        ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(box), 0, &m_box));
    }
    SelectionViewManager& Selection() { return *m_w->GetSelectionViewManager(); }
    LayoutView& View() { return *m_w->GetDocViewController()->GetLayoutView(); }
    // The selection's baseline with only this object selected.
    std::optional<double> BaselineOf(LO::Key key)
    {
        // The object stays selected afterwards. Tests rely on that before Move, and clear the
        // selection themselves when they need none.
        Select({ key });
        Selection().SetSelection({ key });
        Vireo::Coord y = 0;
        // A false answer means that the selection has no baseline, and y is then not used.
        if (!Selection().GetTextBaseline(y))
            return std::nullopt;
        return y;
    }
    // The selected object dragged down by dy through the selection.
    void Move(LO::Key key, double dy, uint64_t modifiers)
    {
        // The key only serves to find a starting point, 10 in from the object's top left corner.
        // What moves is the current selection, so the object has to be selected already, as it is
        // after BaselineOf.
        const Vireo::XRect& b = Object(key).GetBounds();
        const Vireo::CoordPoint start { double(b.left) + 10, double(b.top) + 10 };
        // A drag is these three calls in this order: start, move, end. The whole drag makes one
        // undo step.
        Selection().WillMoveSelection(start);
        Selection().MoveSelection(start, { start.x, start.y + dy }, modifiers);
        Selection().DidMovedSelection();
    }
    LO::Key m_text = 0, m_box = 0;
};

TEST_F(TextBaselineTest, FieldsAndTextsOfferTheirFirstBaselineToTheSelectionAndItsMatches)
{
    // Each baseline lies inside its object, as its view draws the first line.
    for (LO::Key key : { kLastName, m_text }) {
        SCOPED_TRACE(key);
        const std::optional<double> baseline = BaselineOf(key);
        ASSERT_TRUE(baseline);
        auto* view = dynamic_cast<LayoutObjectView*>(View().GetView(key, 1));
        ASSERT_NE(view, nullptr);
        // The bounds are brought into the layout view's coordinates, the same ones the selection's
        // baseline is given in.
        const Vireo::CoordRect frame = view->ConvertRectToView(view->GetBounds(), &View());
        EXPECT_GT(*baseline, frame.top + 4);
        EXPECT_LT(*baseline, frame.Bottom());
        Vireo::Coord own = 0;
        ASSERT_TRUE(dynamic_cast<ITextBaselineAlignable&>(*view).GetFirstBaselinePosition(own));
        // The view states its baseline in its own coordinates. Converted to the layout view it has
        // to be the very value that the selection reports.
        EXPECT_DOUBLE_EQ(view->ConvertPointToView({ 0, own }, &View()).y, *baseline);
    }
    IView* text = View().GetView(m_text, 1);
    EXPECT_LT(*BaselineOf(m_text) - text->ConvertRectToView(text->GetBounds(), &View()).top, 20)
        << "a text's first line is at its top, not in its middle";
    EXPECT_FALSE(BaselineOf(m_box)) << "a shape has no text";
    Select({ kLastName, m_text });
    Selection().SetSelection({ kLastName, m_text });
    Vireo::Coord y = 0;
    EXPECT_FALSE(Selection().GetTextBaseline(y)) << "only a single selected text has one";

    // The objects moved objects line up with carry their baselines; a shape none.
    Selection().SetSelection({});
    const double field = *BaselineOf(kLastName);
    // BaselineOf has left the field selected. Clearing the selection again lets the field count
    // among the objects that others line up with.
    Selection().SetSelection({});
    int withBaseline = 0;
    bool fieldMatched = false;
    for (const SnappingManager::MatchObject& o : Selection().GetMatchObjects(false, true)) {
        // kMaximum marks an object without a baseline, such as the rectangle.
        if (o.baseline == SnappingManager::kMaximum)
            continue;
        ++withBaseline;
        // Exact equality is meant: the match object has to carry the same value as the selection,
        // not one near it.
        fieldMatched |= o.baseline == field;
    }
    EXPECT_TRUE(fieldMatched);
    EXPECT_GE(withBaseline, 2);
}

TEST_F(TextBaselineTest, AMovedTextSnapsItsBaselineOntoAFieldsBaseline)
{
    // Turns the dynamic guides on and the other two flags off. With the grid flag below also off,
    // no other kind of snapping can explain the result.
    for (uint32_t f : { 1u, 2u, 4u })
        m_w->SetGuideFlag(f, f == Vireo::TNWindowModel::kDynamicGuides);
    m_w->SetGridFlag(2, false);
    const double field = *BaselineOf(kLastName);
    // The text's baseline two points below the field's, right of it
    // (Command: placed without snapping).
    const double dy = std::round(field + 2 - *BaselineOf(m_text));
    // The text is selected at this point, because dy was computed with BaselineOf(m_text). dy is
    // rounded to whole points, so the baseline ends between 1.5 and 2.5 below the field's, which
    // the limits of 1 and 3 below allow for.
    if (dy != 0)
        Move(m_text, dy, IEvent::kCommandKey);
    const double before = *BaselineOf(m_text);
    ASSERT_GT(before - field, 1);
    ASSERT_LT(before - field, 3);

    // Counted after the placing move, so that only the snapped drag is measured.
    const size_t steps = m_w->GetCommandManager().UndoCount();
    const int16_t left = Object(m_text).GetBounds().left;
    // Without a modifier snapping is active. One point up would leave the baseline about one point
    // too low, so reaching the field's baseline shows that the guide pulled it the rest of the
    // way.
    Move(m_text, -1, 0);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    EXPECT_NEAR(*BaselineOf(m_text), field, 0.5) << "not one point up: onto the field's baseline";
    // The snap is vertical only and must not shift the text sideways.
    EXPECT_EQ(Object(m_text).GetBounds().left, left);
}

}

// A text object offers others only the edges its borders draw and the
// edges and centre its text sits against; a shape offers all of its own.
TEST_F(TextBaselineTest, ATextOffersTheEdgesOfItsDrawnBordersAndOfItsAlignment)
{
    using S = Vireo::TNStyle;
    using M = SnappingManager::MatchObject;
    constexpr unsigned int L = 1u << SnappingManager::kLeft, HC = 1u << SnappingManager::kHCentre,
                           R = 1u << SnappingManager::kRight, T = 1u << SnappingManager::kTop,
                           VC = 1u << SnappingManager::kVCentre, B = 1u << SnappingManager::kBottom;
    // Each row gives four border styles and two alignments, with the edges wanted from them. In
    // the third row left and right come from the borders, and having both adds kWidth, while the
    // centres come from center and middle. In the last row the right edge comes from its border
    // and the top from the alignment; justify adds no left edge.
    struct Case {
        const char *left, *top, *right, *bottom, *align, *vertical;
        unsigned int want;
    };
    const Case cases[] = {
        { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L | T }, // the theme's: no borders, top left
        { "5", "5", "5", "5", "left", "top", L | R | T | B | M::kWidth | M::kHeight },
        { "3", "2", "4", "1", "center", "middle", L | R | HC | VC | M::kWidth },
        { "2", "4", "1", "3", "right", "bottom", R | T | B | M::kHeight },
        { "1", "1", "5", "1", "justify", "top", R | T },
    };
    // A reference to the live object's own style, so each change below takes effect at the next
    // call of GetMatchObjects.
    auto& style = Object(m_text).GetStyle().local;
    auto* view = dynamic_cast<LayoutObjectView*>(View().GetView(m_text, 1));
    ASSERT_NE(view, nullptr);
    // Taken once before the loop. The changes of style don't move the text, so this frame
    // identifies its match object in every round.
    const Vireo::CoordRect frame = view->GetParent()->ConvertRectToView(view->GetDynamicGuideFrame(false), &View());
    const Vireo::CoordRect boxFrame = View().GetView(m_box, 1)->ConvertRectToView(View().GetView(m_box, 1)->GetBounds(), &View());
    for (const Case& c : cases) {
        const std::pair<S::Property, const char*> values[] = { { S::kBorderLeftStyle, c.left }, { S::kBorderTopStyle, c.top },
            { S::kBorderRightStyle, c.right }, { S::kBorderBottomStyle, c.bottom }, { S::kTextAlign, c.align },
            { S::kTextVerticalAlign, c.vertical } };
        for (const auto& [p, v] : values) {
            // A null value clears the property, so that the theme's value applies and nothing from
            // an earlier row remains.
            if (v)
                style.Set(S::kSelf, S::kNormal, p, std::string(v));
            else
                style.Clear(S::kSelf, S::kNormal, p);
        }
        // Both start at 0 in each round. An object missing from the matches therefore fails the
        // comparison, since no row wants 0.
        unsigned int text = 0, box = 0;
        for (const M& o : Selection().GetMatchObjects(false, true)) {
            text = o.rect == frame ? o.eligible : text;
            box = o.rect.left == boxFrame.left && o.rect.top == boxFrame.top ? o.eligible : box;
        }
        EXPECT_EQ(text, c.want) << (c.align ? c.align : "theme") << " " << (c.vertical ? c.vertical : "");
        // The rectangle is checked in every round as well: the text's style must not change what a
        // shape offers.
        EXPECT_EQ(box, M::kAll);
    }
}
