// An inspector edit of the selection, object by object on the Patient
// Form: what each kind of object takes, how a panel of a control with one
// shared panel style passes an edit on, which objects the layout bounds
// check sees, and an edit taken back when it leaves the layout.
#include "LayoutModeFixture.h"
#include "SqliteCli.h"

#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/SelectionPropMgr.h"

#include "AppKit/NSModalAnswers.h"

#include "Plinth/ParagraphStyle.h"
#include "Stratum/HBFile.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;
using P = Vireo::ParagraphStyle;

// The label, the tab control with its two panels, the button bar and its
// first segment, and the phone label inside the popover.
constexpr LO::Key kLabel = 3, kTabs = 13, kPanel = 14, kOtherPanel = 22, kBar = 27, kSegment = 28, kPopover = 32,
                  kPhoneLabel = 33;

class SelectionEditRulesTest : public tn::test::LayoutModeTest {
protected:
    void SetUp() override
    {
        tn::test::LayoutModeTest::SetUp();
        SelectionPropMgr::sCheckedAreas = &m_checked;
    }
    void TearDown() override
    {
        SelectionPropMgr::sCheckedAreas = nullptr;
        std::error_code ignored;
        std::filesystem::remove(m_copy, ignored);
        tn::test::LayoutModeTest::TearDown();
    }
    PropProxy& Proxy(PropBase::Key key) { return *PropGroupProxy::GetSelectionPropsProxy().GetProxy(key); }
    // Each fill a colour of its own, so that the inspector sees a change.
    S::Color Colour() const { return S::Color { 1, 0, float(m_fills) / 255, 1, false }; }
    void Fill()
    {
        ++m_fills;
        Proxy(PropBase::kFillColor).SetValueColor(Colour());
    }
    // The last fill, in whatever state the inspector showed.
    bool Filled(LO::Key key)
    {
        bool filled = false;
        const S::Color colour = Colour();
        Object(key).GetStyle().local.ForEach([&](S::Component, S::State, S::Property p, const S::Value& v) {
            filled = filled || (p == S::kBackgroundColor && std::holds_alternative<S::Color>(v) && std::get<S::Color>(v) == colour);
        });
        return filled;
    }
    void SharePanelStyle(bool shared) { static_cast<Vireo::TabLayoutObject&>(Object(kTabs)).SetSharesPanelStyle(shared); }
    // The object's element of the saved layout, read by sqlite3 from a copy
    // of the file; snapshots kept for undo are left out.
    std::string StoredObject(LO::Key key)
    {
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        m_copy = std::filesystem::temp_directory_path() / ("rules-" + std::to_string(getpid()) + ".tnp12");
        std::filesystem::remove(m_copy);
        EXPECT_EQ(tn::test::Cli(m_fu->GetHBFile().GetPath(), "VACUUM INTO '" + m_copy.string() + "'", true), "");
        const std::string start = "<object key=\"" + std::to_string(key) + "\" ";
        const std::string sql = "WITH l AS (SELECT CAST(v AS TEXT) AS x FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                                " AND instr(CAST(v AS TEXT), '<layout ') > 0"
                                " AND instr(CAST(v AS TEXT), 'name=\"Patient Form\"') > 0),"
                                " o AS (SELECT substr(x, instr(x, '"
            + start + "')) AS y FROM l WHERE instr(x, '" + start
            + "') > 0)"
              " SELECT CASE instr(substr(y, 2), '<object ') WHEN 0 THEN y"
              " ELSE substr(y, 1, instr(substr(y, 2), '<object ')) END FROM o";
        return tn::test::Cli(m_copy, sql, true);
    }
    bool StoredFill(const std::string& element) const
    {
        return element.find("background-color\">color:rgba(255,0," + std::to_string(m_fills) + ",1)") != std::string::npos;
    }

    std::vector<Vireo::CoordRect> m_checked;
    std::filesystem::path m_copy;
    int m_fills = 0;
};

// A fill on a panel of a control whose panels share one style fills every
// panel, as one undo step; the panel's identity stays its own, and with
// the shared style off or on the control alone nothing else changes.
TEST_F(SelectionEditRulesTest, APanelPassesAnEditToTheOtherPanelsOnlyWhileTheyShareOneStyle)
{
    SharePanelStyle(true);
    Select({ kPanel });
    const size_t steps = m_w->GetCommandManager().UndoCount();
    Fill();
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    EXPECT_TRUE(Filled(kOtherPanel)) << "the unselected panel shares the style";
    EXPECT_FALSE(Filled(kTabs));
    m_w->GetCommandManager().Undo();
    EXPECT_FALSE(Filled(kPanel));
    EXPECT_FALSE(Filled(kOtherPanel)) << "one undo restores both panels";
    m_w->GetCommandManager().Redo();
    EXPECT_TRUE(StoredFill(StoredObject(kPanel)));
    EXPECT_TRUE(StoredFill(StoredObject(kOtherPanel)));

    Select({ kPanel });
    Proxy(PropBase::kObjectTooltip).SetValueUnistring(u"Visits");
    EXPECT_NE(StoredObject(kPanel).find("tooltip=\"Visits\""), std::string::npos);
    EXPECT_EQ(StoredObject(kOtherPanel).find("tooltip="), std::string::npos) << "a tooltip is the panel's own";

    SharePanelStyle(false);
    Select({ kPanel });
    Fill();
    EXPECT_TRUE(Filled(kPanel));
    EXPECT_FALSE(Filled(kOtherPanel));
}

// Objects of each kind take what their kind allows; a refused edit leaves
// no undo step.
TEST_F(SelectionEditRulesTest, EachKindOfObjectTakesOnlyWhatItAllows)
{
    LO::Key slides = LO::kNoObjectKey, slide = LO::kNoObjectKey, external = LO::kNoObjectKey;
    auto control = std::make_unique<Vireo::SlideLayoutObject>();
    control->SetBounds({ 300, 300, 360, 400 });
    ASSERT_FALSE(Store().AddObject(std::move(control), LO::kNoObjectKey, &slides));
    auto panel = std::make_unique<Vireo::PanelLayoutObject>(LO::kSlidePanel);
    panel->SetBounds({ 300, 300, 360, 400 });
    ASSERT_FALSE(Store().AddObject(std::move(panel), slides, &slide));
    auto made = LO::Create(LO::kExternal);
    made->SetBounds({ 300, 420, 340, 500 });
    ASSERT_FALSE(Store().AddObject(std::move(made), LO::kNoObjectKey, &external));
    SharePanelStyle(true);

    const struct {
        const char* what;
        std::vector<LO::Key> selected;
        std::vector<LO::Key> filled;
    } fills[] = {
        { "the tab control alone", { kTabs }, {} },
        { "a slide panel", { slide }, {} },
        { "a segment without its bar", { kSegment }, {} },
        { "the label", { kLabel }, { kLabel } },
    };
    for (const auto& c : fills) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        const size_t steps = m_w->GetCommandManager().UndoCount();
        Fill();
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + (c.filled.empty() ? 0 : 1));
        for (LO::Key key : { kLabel, kTabs, kPanel, kOtherPanel, slide, kBar, kSegment })
            EXPECT_EQ(Filled(key), std::find(c.filled.begin(), c.filled.end(), key) != c.filled.end()) << key;
        if (!c.filled.empty())
            m_w->GetCommandManager().Undo();
    }

    // A slide panel takes a name; a segment is read only with its bar.
    Select({ slide });
    Proxy(PropBase::kObjectName).SetValueUnistring(u"First slide");
    EXPECT_EQ(Object(slide).GetName(), u"First slide");
    Select({ kSegment });
    EXPECT_FALSE(Proxy(PropBase::kObjectSizeW).GetApplicable()) << "a segment alone is not analysed";
    Select({ kBar, kSegment });
    EXPECT_TRUE(Proxy(PropBase::kObjectSizeW).GetApplicable());

    // Alignment reaches the label and not the external object.
    const Vireo::ObjectStyle externalStyle = Object(external).GetStyle();
    Select({ kLabel, external });
    Proxy(PropBase::kPgfAlignment).SetValueInt(P::kCenter);
    const S::Value* align = Object(kLabel).GetStyle().local.Get(S::kSelf, S::kNormal, S::kTextAlign);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(std::get<std::string>(*align), "center");
    EXPECT_TRUE(Object(external).GetStyle() == externalStyle);
}

// Popovers and what they hold stay out of the bounds check, other objects
// enter it with their bounds.
TEST_F(SelectionEditRulesTest, TheBoundsCheckSeesNeitherPopoversNorWhatTheyHold)
{
    const struct {
        const char* what;
        std::vector<LO::Key> selected;
        std::vector<LO::Key> checked;
    } cases[] = {
        { "an object inside the popover", { kPhoneLabel }, {} },
        { "the popover", { kPopover }, {} },
        { "the label and an object inside the popover", { kLabel, kPhoneLabel }, { kLabel } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_checked.clear();
        Select(c.selected);
        Fill();
        for (LO::Key key : c.selected)
            EXPECT_TRUE(Filled(key)) << key;
        ASSERT_EQ(m_checked.size(), 1u);
        Vireo::CoordRect expected {};
        for (LO::Key key : c.checked)
            expected = expected.Union(Object(key).GetGlobalBounds());
        EXPECT_EQ(m_checked[0], expected);
        m_w->GetCommandManager().Undo();
    }
}

// An edit that leaves the layout and cannot be pulled back in is taken
// back, and what redo held goes with it.
TEST_F(SelectionEditRulesTest, AnEditLeavingTheLayoutIsTakenBackAndEndsRedo)
{
    Select({ kLabel });
    Fill();
    m_w->GetCommandManager().Undo();
    ASSERT_EQ(m_w->GetCommandManager().RedoCount(), 1u);
    const size_t steps = m_w->GetCommandManager().UndoCount();
    const Vireo::XRect before = Object(kLabel).GetBounds();
    Proxy(PropBase::kObjectSizeW).SetValueFloat(40000);
    EXPECT_TRUE(Object(kLabel).GetBounds() == before);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    EXPECT_EQ(m_w->GetCommandManager().RedoCount(), 0u);
}


// A position or size typed in the ruler's units that would put the label
// left of or above the layout, past its width or, with the offer to
// lengthen the layout declined, past its last part changes no object and
// takes no undo step; one that ends on the layout's right edge is taken.
TEST_F(SelectionEditRulesTest, APositionOrSizeTypedPastTheLayoutChangesNothing)
{
    constexpr int16_t kInches = 0, kCentimetres = 1, kPoints = 2;
    Select({ kLabel });
    const double layoutWidth = m_w->GetLayout()->GetLayoutWidth();
    const double height = m_w->GetLayout()->GetPartList().GetTotalHeight();
    const Vireo::XRect label = Object(kLabel).GetBounds();
    ASSERT_GT(label.left, 0);
    const struct {
        const char* what;
        int16_t ruler;
        const char* prop;
        double value;
        bool offersToLengthen;
    } cases[] = {
        { "a width in inches", kInches, PropBase::kObjectSizeW, 150, false },
        { "a width in centimetres", kCentimetres, PropBase::kObjectSizeW, layoutWidth / 72 * 2.54 + 1, false },
        { "a width in points", kPoints, PropBase::kObjectSizeW, layoutWidth - label.left + 1, false },
        { "a left below 0 in points", kPoints, PropBase::kObjectPositionLeft, -5, false },
        { "a left in inches past the width", kInches, PropBase::kObjectPositionLeft, layoutWidth / 72, false },
        { "a right in centimetres past the width", kCentimetres, PropBase::kObjectPositionRight,
            (layoutWidth + 10) / 72 * 2.54, false },
        { "a top below 0 in centimetres", kCentimetres, PropBase::kObjectPositionTop, -0.5, false },
        { "a top in inches past the last part", kInches, PropBase::kObjectPositionTop, height / 72 + 1, true },
        { "a height in points past the last part", kPoints, PropBase::kObjectSizeH, height + 10, true },
    };
    std::vector<std::pair<LO::Key, Vireo::XRect>> before;
    for (const LO* o : m_w->GetLayout()->GetObjectStore().GetAllObjects())
        before.emplace_back(o->GetKey(), o->GetBounds());
    const size_t steps = m_w->GetCommandManager().UndoCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_w->SetRulerUnits(c.ruler);
        Select({ kLabel });
        if (c.offersToLengthen)
            NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, {} });
        Proxy(c.prop).SetValueFloat(float(c.value));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        NSModalAnswers::clear();
        for (const auto& [key, bounds] : before)
            EXPECT_TRUE(Object(key).GetBounds() == bounds) << key;
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    }

    m_w->SetRulerUnits(kPoints);
    Select({ kLabel });
    Proxy(PropBase::kObjectSizeW).SetValueFloat(float(layoutWidth - label.left));
    EXPECT_EQ(Object(kLabel).GetBounds().right, layoutWidth) << "the right edge is inside";
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
}

}
