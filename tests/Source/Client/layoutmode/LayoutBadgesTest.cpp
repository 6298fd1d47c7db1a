// The badges of layout mode: which marks an object carries under the
// window's settings, where they stand, what their tooltips say, and the
// badge view the factory lays over an object view.
#include "LayoutModeFixture.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutObjectViewFactory.h"
#include "DesignSurface/LayoutView.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "layoutmode/LayoutBadgeMgr.h"
#include "layoutmode/LayoutBadgeView.h"
#include "layoutmode/LayoutObjectBadgeView.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionViewManager.h"

#include "Stratum/DBResource.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNScriptCatalog.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using Mgr = LayoutBadgeMgr;
using Trigger = Vireo::ScriptTrigger;

// Key of the button object in the fixture's layout that the first test expects to carry the
// popover badge in place of the button one.
constexpr LO::Key kPopoverButton = 31;
// Every show-badge setting of the window on, every hide setting off.
constexpr uint32_t kShowAll = Mgr::kShowButtons | Mgr::kShowSliding | Mgr::kShowNoPrint | Mgr::kShowTooltips
    | Mgr::kShowPopovers;
// These bits work the other way round from the kShow ones: a set bit takes a badge away, so they
// have to be cleared, not set, to see everything.
constexpr uint32_t kHideAll = Mgr::kHideScriptTriggers | Mgr::kHideHideConditions | Mgr::kHideQuickFind
    | Mgr::kHideConditionalFormatting | Mgr::kHidePlaceholders;

// Expected texts are read from the string resource the tooltips are compared with, so the tests
// check which string is used and where, not its wording.
std::string Res129(int16_t index) { return Vireo::DBResource::GetResourceString(129, index).ToUTF8(); }

// Opens a layout with badges installed and all window settings showing them. Tests take an object
// down to no badges with Plain, set what they need, then either build a new Mgr on the view to
// read the result directly, or call Rebuild first when they need the badge view itself.
class LayoutBadgesTest : public tn::test::LayoutModeTest {
protected:
    // Badges are installed before the base fixture sets up and the layout opens, so the object
    // views made from then on can receive them.
    void SetUp() override
    {
        LAY_InstallBadges();
        tn::test::LayoutModeTest::SetUp();
        // A fatal failure here leaves SetUp at once, and the test body is then not run against a
        // layout that did not open.
        ASSERT_FALSE(m_w->OpenLayout(true));
        ShowAll();
    }
    void TearDown() override
    {
        // The attacher is static state of the factory and outlives this fixture. Left in place, it
        // would still act on views made by later tests in the same process.
        LayoutObjectViewFactory::SetLayoutModeAttacher(nullptr);
        tn::test::LayoutModeTest::TearDown();
    }
    // The two groups have opposite senses, hence one call that sets and one that clears. Flags
    // outside both groups are left as they were.
    void ShowAll()
    {
        m_w->SetFlag(kShowAll, true);
        m_w->SetFlag(kHideAll, false);
    }
    // Casting to a reference makes a key that is not a field's throw std::bad_cast instead of
    // giving a null pointer.
    Vireo::FieldLayoutObject& Field(LO::Key key) { return dynamic_cast<Vireo::FieldLayoutObject&>(Object(key)); }
    // A field with nothing to show: no quick find, no settings.
    void Plain(LO::Key key)
    {
        Vireo::FieldLayoutObject& f = Field(key);
        // Quick find is stored as a negative: the badge goes away when the bit is set, so this one
        // is added while the slide and print flags below are cleared.
        f.SetFieldFlags(f.GetFieldFlags() | Vireo::FieldLayoutObject::kNoQuickFind);
        f.SetTooltip({});
        f.SetHideCondition({});
        f.SetPlaceholder({});
        f.GetBaseExtendedAttrs().conditions.clear();
        // The ids are gathered first, so the loop that removes triggers does not walk the list it
        // is changing.
        std::vector<uint16_t> ids;
        f.GetScriptTriggerIDs(ids);
        for (uint16_t id : ids)
            f.RemoveScriptTrigger(id);
        f.SetFlags(f.GetFlags() & ~uint32_t(LO::kSlideUp | LO::kSlideLeft | LO::kNonPrinting));
    }
    // Needed after any change that should add or remove a badge view, since the tests look for
    // those among the children of freshly built object views. Fetch view pointers again afterwards
    // with ViewOf; those taken before may belong to the replaced tree.
    void Rebuild()
    {
        m_w->MarkLayoutViewForRebuild();
        m_w->RebuildLayoutViewIfNeeded();
        m_w->UpdateWindow();
    }
    // Looks at direct children only and returns the first match, or null when the object view has
    // no badge view. The child list keeps ownership of the result.
    LayoutObjectBadgeView* BadgeViewOf(LayoutObjectView& view)
    {
        for (const auto& child : view.GetChildren())
            if (auto* badges = dynamic_cast<LayoutObjectBadgeView*>(child.get()))
                return badges;
        return nullptr;
    }
    // The name must exist in the catalog, because the result of the search is used without a null
    // check.
    uint32_t Script(const char16_t* name) { return m_fu->GetScriptCatalog().FindScriptByName(name)->GetKey(); }
};

// Each row starts from a plain field, applies one setting and expects exactly one badge, then
// turns the matching window flag against it and expects none.
TEST_F(LayoutBadgesTest, AnObjectCarriesEachBadgeItsSettingsAskForUnlessTheWindowHidesIt)
{
    struct Case {
        const char* what;
        std::function<void(LO&)> set;
        uint16_t badge;
        uint32_t windowFlag;
        bool flagShows;
    } const cases[] = {
        { "tooltip", [](LO& o) { o.SetTooltip(u"\"Family name\""); }, Mgr::kTooltip, Mgr::kShowTooltips, true },
        { "script trigger", [](LO& o) { o.SetScriptTrigger(Trigger(Trigger::kOnObjectEnter)); }, Mgr::kScriptTrigger,
            Mgr::kHideScriptTriggers, false },
        { "quick find",
            [](LO& o) {
                auto& f = dynamic_cast<Vireo::FieldLayoutObject&>(o);
                f.SetFieldFlags(f.GetFieldFlags() & ~uint32_t(Vireo::FieldLayoutObject::kNoQuickFind));
            },
            Mgr::kQuickFind, Mgr::kHideQuickFind, false },
        { "conditional formatting", [](LO& o) { o.GetBaseExtendedAttrs().conditions.push_back({ u"Self > 1" }); },
            Mgr::kConditionalFormatting, Mgr::kHideConditionalFormatting, false },
        { "hide condition", [](LO& o) { o.SetHideCondition(u"IsEmpty ( Self )"); }, Mgr::kProgrammaticAppearance,
            Mgr::kHideHideConditions, false },
        { "placeholder",
            [](LO& o) { dynamic_cast<Vireo::FieldLayoutObject&>(o).SetPlaceholder(u"\"Name\""); },
            Mgr::kPlaceholder, Mgr::kHidePlaceholders, false },
        { "no print", [](LO& o) { o.SetFlags(o.GetFlags() | LO::kNonPrinting); }, Mgr::kNoPrint,
            Mgr::kShowNoPrint, true },
        { "slide up", [](LO& o) { o.SetFlags(o.GetFlags() | LO::kSlideUp); }, Mgr::kSlideUp, Mgr::kShowSliding, true },
        { "slide left", [](LO& o) { o.SetFlags(o.GetFlags() | LO::kSlideLeft); }, Mgr::kSlideLeft,
            Mgr::kShowSliding, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plain(kLastName);
        // The round before ended with its window flag turned against its badge, so all flags have
        // to be put back before the next case.
        ShowAll();
        EXPECT_EQ(Mgr(*ViewOf(kLastName)).GetBadges(), 0) << "a plain field has none";
        c.set(Object(kLastName));
        const Mgr shown(*ViewOf(kLastName));
        // Comparing the whole mask, not just one bit, also proves that the setting brings no other
        // badge with it.
        EXPECT_EQ(shown.GetBadges(), c.badge);
        // Slide badges are counted as arrows and the rest of this table as corner badges, so every
        // case gives one of one kind and none of the other.
        const bool arrow = c.badge == Mgr::kSlideUp || c.badge == Mgr::kSlideLeft;
        EXPECT_EQ(shown.GetArrowCount(), arrow ? 1 : 0);
        EXPECT_EQ(shown.GetCornerCount(), arrow ? 0 : 1);
        // Negating flagShows picks the hiding value for both senses: a show flag (true) is set to
        // false, a hide flag (false) is set to true.
        m_w->SetFlag(c.windowFlag, !c.flagShows);
        EXPECT_EQ(Mgr(*ViewOf(kLastName)).GetBadges(), 0) << "the window's setting hides it";
    }

    // A popover button shows the popover badge and not the button one.
    EXPECT_EQ(Mgr(*ViewOf(kPopoverButton)).Has(Mgr::kPopover), true);
    EXPECT_EQ(Mgr(*ViewOf(kPopoverButton)).Has(Mgr::kButton), false);
}

// Both limits are strict and both must be passed: 80 by 40 gives the 12 point icon, while 80 by 13
// and 70 by 40 sit exactly on a limit and stay at 7.
TEST_F(LayoutBadgesTest, IconsAreLargeOnlyOnObjectsTallerThan13AndWiderThan70)
{
    Plain(kLastName);
    Object(kLastName).SetTooltip(u"\"x\"");
    LayoutObjectView& view = *ViewOf(kLastName);
    struct Case {
        double width, height;
        double size;
        const char* icon;
    } const cases[] = {
        { 60, 40, 7, "LayoutBadge_Tooltip_7x7" },
        { 80, 40, 12, "LayoutBadge_Tooltip_12x12" },
        { 80, 13, 7, "LayoutBadge_Tooltip_7x7" },
        { 70, 40, 7, "LayoutBadge_Tooltip_7x7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Only the view is resized, not the layout object, so the icon size has to follow the
        // view's frame.
        view.SetFrame({ view.GetFrame().left, view.GetFrame().top, c.width, c.height });
        const Mgr m(view);
        EXPECT_EQ(m.GetCornerIconSize(false).width, c.size);
        EXPECT_EQ(m.GetCornerIconSize(true).width, 7) << "forced small";
        EXPECT_STREQ(m.GetIconResName(Mgr::kTooltip, false), c.icon);
        EXPECT_EQ(m.GetRectForBadge(Mgr::kTooltip).width, c.size);
    }
}

TEST_F(LayoutBadgesTest, CornerBadgesStandRightToLeftFromTheCorner)
{
    LayoutObjectView& view = *ViewOf(kLastName);
    // Large enough for the 12 point icons that s stands for in the sums below.
    view.SetFrame({ view.GetFrame().left, view.GetFrame().top, 120, 30 });
    Plain(kLastName);
    LO& o = Object(kLastName);
    o.SetTooltip(u"\"x\"");
    o.SetScriptTrigger(Trigger(Trigger::kOnObjectEnter));
    const Vireo::CoordPoint corner = view.GetLayoutBadgeCorner();
    // The corner point is the bottom-right of the first badge, 10 further in badge-view units.
    const double right = corner.x + 10, bottom = corner.y + 10, s = 12;

    {
        const Mgr m(view);
        EXPECT_EQ(m.GetRectForBadge(Mgr::kTooltip), (Vireo::CoordRect { right - s, bottom - s, s, s }));
        // Neighbours are 2 apart, so each place further left costs s + 2 = 14. The tooltip starts
        // at right - 12 and the trigger at right - 26; the rectangle around both is 12 + 2 + 12 =
        // 26 wide.
        EXPECT_EQ(m.GetRectForBadge(Mgr::kScriptTrigger).left, right - s - (s + 2));
        EXPECT_EQ(m.GetRectForAllCornerBadges(), (Vireo::CoordRect { right - s - (s + 2), bottom - s, 2 * s + 2, s }));
        // Asking for a badge the object does not carry gives an empty rectangle, not the place it
        // would have had.
        EXPECT_EQ(m.GetRectForBadge(Mgr::kQuickFind), Vireo::CoordRect {}) << "absent";
    }
    auto& f = Field(kLastName);
    f.SetFieldFlags(f.GetFieldFlags() & ~uint32_t(Vireo::FieldLayoutObject::kNoQuickFind));
    const Mgr m(view);
    // Quick find takes the place nearest the corner and pushes the others along: it starts at
    // right - 12, the tooltip at right - 26, the trigger at right - 40. Places follow a fixed
    // order of badges, not the order in which they were set.
    EXPECT_EQ(m.GetRectForBadge(Mgr::kQuickFind).left, right - s);
    EXPECT_EQ(m.GetRectForBadge(Mgr::kTooltip).left, right - s - (s + 2));
    EXPECT_EQ(m.GetRectForBadge(Mgr::kScriptTrigger).left, right - s - 2 * (s + 2));
}

TEST_F(LayoutBadgesTest, SlideArrowsTurnWithTheObjectAndCentreOverItsRepetitions)
{
    // A text object that slides up: its arrow stands centred on the top edge, turned by the rotation.
    Plain(kLastName);
    LayoutObjectView& view = *ViewOf(kLastName);
    const double w = view.GetBounds().width, h = view.GetBounds().height;
    Object(kLastName).SetFlags(Object(kLastName).GetFlags() | LO::kSlideUp);
    struct Case {
        int16_t rotation;
        uint16_t shown;
    } const cases[] = {
        { 0, Mgr::kSlideUp }, { 900, Mgr::kSlideRight }, { 1800, Mgr::kSlideDown }, { 2700, Mgr::kSlideLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Object(kLastName).SetRotation(c.rotation);
        uint16_t shown = 0;
        // The badge asked for names the object's own setting; shown receives the arrow to display
        // once rotation is counted in. Each step of 900 is a quarter turn clockwise, so up becomes
        // right, down, then left.
        const Vireo::CoordRect arrow = Mgr(view).GetRectForOtherBadge(Mgr::kSlideUp, shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(arrow.width, 9);
        if (c.rotation == 0) {
            // Half the width, plus the 10 by which badge view coordinates are shifted, less half
            // of the 9 wide arrow. For a width of 120 that is 60 + 10 - 4.5 = 65.5, which puts the
            // middle at 70.
            EXPECT_EQ(arrow.left, w / 2 + 5.5);
            EXPECT_EQ(arrow.top, view.GetBounds().top + h);
        }
    }
    Object(kLastName).SetRotation(0);

    // Three vertical repetitions: only the last one's view has the badges,
    // and its slide-left arrow is centred over all three.
    auto& f = Field(kFirstName);
    Plain(kFirstName);
    f.SetRepetitionCount(3);
    f.SetFlags(f.GetFlags() | LO::kSlideLeft);
    Rebuild();
    std::vector<LayoutObjectView*> reps;
    // Every repetition has its own object view with the same key, so the whole tree is walked to
    // collect them all.
    IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        if (o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == kFirstName)
            reps.push_back(o);
    });
    // Fatal on purpose: with an empty or short list the loop below would pass without having
    // checked the last repetition.
    ASSERT_EQ(reps.size(), 3u);
    for (LayoutObjectView* rep : reps) {
        SCOPED_TRACE(rep->GetRepetition());
        const Mgr m(*rep);
        // Repetitions count from 1, so 3 is the last. Comparing two booleans checks both sides:
        // the last one has the badge and the others lack it.
        EXPECT_EQ(m.Has(Mgr::kSlideLeft), rep->GetRepetition() == 3);
        EXPECT_EQ(BadgeViewOf(*rep) != nullptr, rep->GetRepetition() == 3);
        if (rep->GetRepetition() == 3) {
            uint16_t shown = 0;
            const double rh = rep->GetBounds().height;
            // Measured in the last repetition's view, the stack ends at rh and its middle lies 3 *
            // rh / 2 higher; 5.5 is again 10 less half the arrow. With rh = 20 the top is 20 + 5.5
            // - 30 = -4.5, so the arrow's middle falls on the second repetition's.
            EXPECT_EQ(m.GetRectForOtherBadge(Mgr::kSlideLeft, shown).top, rh + 5.5 - 3 * rh / 2);
            EXPECT_EQ(shown, Mgr::kSlideLeft);
        }
    }
}

TEST_F(LayoutBadgesTest, TooltipsListWhatTheBadgesStandFor)
{
    Plain(kLastName);
    LO& o = Object(kLastName);
    const std::string heading = Res129(1411) + "\n";

    // A calculated tooltip loses its spaces and returns; a text constant keeps them.
    o.SetTooltip(u"Patients::Name & \" \" &\r Patients::First");
    // Even the space between the quotation marks goes, leaving an empty pair.
    EXPECT_EQ(Mgr(*ViewOf(kLastName)).GetTooltipTooltip().ToUTF8(), heading + "Patients::Name&\"\"&Patients::First");
    o.SetTooltip(u"\"Family name, as written\"");
    EXPECT_EQ(Mgr(*ViewOf(kLastName)).GetTooltipTooltip().ToUTF8(), heading + "\"Family name, as written\"");

    // Conditions are numbered and counted in the heading.
    for (const char16_t* condition : { u"Self > 1", u"Self < 0", u"IsEmpty ( Self )" })
        o.GetBaseExtendedAttrs().conditions.push_back({ condition });
    const std::string cf = Mgr(*ViewOf(kLastName)).GetConditionalFormattingTooltip().ToUTF8();
    EXPECT_EQ(cf.substr(0, cf.find('\n')), Vireo::DBResource::SetParamText(Vireo::DBResource::GetResourceString(129, 1405),
                                                u"3", 0).ToUTF8());
    const std::string formula = Vireo::DBResource::GetResourceString(129, 864).ToUTF8() + " ";
    // The search begins with the line break before "1)", and the three lines are sought as one
    // string, so order, numbering and prefix are all checked together.
    EXPECT_NE(cf.find("\n1) " + formula + "Self > 1\n2) " + formula + "Self < 0\n3) " + formula + "IsEmpty ( Self )"),
        std::string::npos)
        << cf;

    // Layout triggers are listed in their fixed order, not as they were added.
    Vireo::TNLayout& layout = *m_w->GetLayout();
    for (uint16_t id : { Trigger::kOnLayoutEnter, Trigger::kOnRecordLoad, Trigger::kOnRecordCommit }) {
        Trigger t(id);
        t.SetScriptNumber(Script(u"New Appointment"));
        layout.SetScriptTrigger(t);
    }
    LayoutView& layoutView = *ViewOf(kLastName)->GetLayoutView();
    const std::string triggers = Mgr(layoutView).GetLayoutScriptTriggerTooltip().ToUTF8();
    // A missing event gives npos, the largest value. The chain of comparisons still catches it: a
    // missing middle entry fails as the smaller side of the second one, and the last entry is
    // checked against npos by itself.
    auto at = [&](uint16_t id) { return triggers.find(Trigger::GetEventNameStr(id).ToUTF8() + " : New Appointment"); };
    EXPECT_LT(at(Trigger::kOnRecordCommit), at(Trigger::kOnRecordLoad)) << triggers;
    EXPECT_LT(at(Trigger::kOnRecordLoad), at(Trigger::kOnLayoutEnter)) << triggers;
    EXPECT_NE(at(Trigger::kOnLayoutEnter), std::string::npos) << triggers;
    EXPECT_NE(triggers.find("1) "), std::string::npos);
    EXPECT_NE(triggers.find("\n3) "), std::string::npos);

    // The layout's own badge offers the same list at its corner.
    auto badge = Vireo::MakeRefCounted<LayoutBadgeView>();
    badge->Init(layoutView);
    EXPECT_TRUE(badge->HasToolTip());
    EXPECT_EQ(badge->GetToolTipUnistring({ 1, 1 }).ToUTF8(), triggers);
    // A point off the icon yields an empty text, not the list.
    EXPECT_EQ(badge->GetToolTipUnistring({ 30, 30 }).ToUTF8(), "");
}

// A button's badge names what a click does: its own step as a script line,
// else the script it performs, else no action.
TEST_F(LayoutBadgesTest, AButtonsTooltipShowsItsOwnStepElseItsScript)
{
    constexpr LO::Key kButton = 30;
    // Unchecked cast, so the key must belong to a button.
    auto& button = static_cast<Vireo::ButtonLayoutObject&>(Object(kButton));
    Vireo::TNScriptStep toLayout(Vireo::ScriptRuntimeBase::kStepGoToLayout);
    toLayout.SetTextData(Vireo::TNScriptStep::kTarget, u"Appointments");
    const std::string heading = Res129(1412) + "\n";
    const struct {
        const char* what;
        const char16_t* script;
        // A default step stands for no step of its own. The second case sets a script as well,
        // which proves that the step wins when both are present.
        Vireo::TNScriptStep step;
        std::string shown;
    } cases[] = {
        { "script", u"Show Patient List", {}, heading + "Perform Script [ \"Show Patient List\" ]" },
        { "own step", u"Show Patient List", toLayout, heading + "Go to Layout [Appointments]" },
        { "nothing", u"", {}, heading + Res129(562) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        button.SetScriptName(c.script);
        button.SetScriptStep(c.step);
        EXPECT_EQ(Mgr(*ViewOf(kButton)).GetButtonTooltip().ToUTF8(), c.shown);
    }
}

TEST_F(LayoutBadgesTest, TheBadgeViewCoversTheObjectAndAnswersThePointerOnlyWithFullAccess)
{
    Plain(kLastName);
    Object(kLastName).SetTooltip(u"\"x\"");
    Object(kLastName).SetFlags(Object(kLastName).GetFlags() | LO::kNonPrinting);
    Rebuild();
    LayoutObjectView& view = *ViewOf(kLastName);
    LayoutObjectBadgeView* badges = BadgeViewOf(view);
    ASSERT_NE(badges, nullptr);
    const Vireo::CoordRect b = view.GetBounds();
    // The frame begins 10 left of and above the object and ends at its right and bottom edges. An
    // object of 120 by 30 at the origin gives { -10, -10, 130, 40 }, which is why badge
    // coordinates are 10 larger than the object view's.
    EXPECT_EQ(badges->GetFrame(), (Vireo::CoordRect { -10, -10, b.left + b.width + 10, b.top + b.height + 10 }));

    // It follows the object view's frame.
    view.SetFrame({ view.GetFrame().left, view.GetFrame().top, b.width + 20, b.height });
    // No rebuild happens in between: the existing badge view has to resize along with its parent.
    EXPECT_EQ(badges->GetFrame().width, view.GetBounds().left + view.GetBounds().width + 10);

    const Mgr& m = *badges->GetManager();
    const Vireo::CoordRect tooltip = m.GetRectForBadge(Mgr::kTooltip);
    const Vireo::CoordRect noPrint = m.GetRectForBadge(Mgr::kNoPrint);
    const Vireo::CoordPoint inTooltip { tooltip.left + 1, tooltip.top + 1 };
    EXPECT_TRUE(badges->HitTest(inTooltip));
    EXPECT_FALSE(badges->HitTest({ tooltip.Right(), tooltip.Bottom() })) << "right and bottom edges are outside";
    // This point is inside the badge view's frame but on no badge, so the press must fall through
    // to what lies below.
    EXPECT_FALSE(badges->HitTest({ 1, 1 }));
    EXPECT_EQ(badges->GetToolTipUnistring(inTooltip).ToUTF8(), Res129(1411) + "\n\"x\"");
    EXPECT_EQ(badges->GetToolTipUnistring({ noPrint.left + 1, noPrint.top + 1 }).ToUTF8(), Res129(1413));
    EXPECT_TRUE(badges->HasToolTip());

    // The icons are drawn in their places and nothing else is.
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    EXPECT_NE(PixelOfView(*badges, { tooltip.left + tooltip.width / 2, tooltip.top + tooltip.height / 2 }), kWhite);
    EXPECT_NE(PixelOfView(*badges, { noPrint.left + noPrint.width / 2, noPrint.top + noPrint.height / 2 }), kWhite);
    EXPECT_EQ(PixelOfView(*badges, { 1, 1 }), kWhite);

    // The same view is asked again without a rebuild, so access has to be looked up at the time of
    // the hit test.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
    EXPECT_FALSE(badges->HitTest(inTooltip));
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);

    // A slide arrow outside its object is drawn too: the object view does not clip its badges.
    constexpr LO::Key kLabel = 3;
    Object(kLabel).SetFlags(Object(kLabel).GetFlags() | LO::kSlideUp);
    Rebuild();
    LayoutObjectView& label = *ViewOf(kLabel);
    LayoutObjectBadgeView* arrows = BadgeViewOf(label);
    ASSERT_NE(arrows, nullptr);
    uint16_t shown = 0;
    const Vireo::CoordRect arrow = arrows->GetManager()->GetRectForOtherBadge(Mgr::kSlideUp, shown);
    // The point is taken low in the arrow and converted to the parent's coordinates, because the
    // pixel has to be read from a drawing of the parent, where clipping by the object view would
    // show.
    const Vireo::CoordPoint centre = arrows->ConvertPointToView(
        { arrow.left + arrow.width / 2, arrow.top + arrow.height * 0.75 }, label.GetParent());
    ASSERT_LT(centre.y, label.GetFrame().top) << "above the object";
    // What lies behind the arrow is not known to be white, so the pixel is compared with the arrow
    // shown and hidden instead of with a fixed colour.
    const uint32_t with = PixelOfView(*label.GetParent(), centre);
    arrows->SetVisible(false);
    EXPECT_NE(PixelOfView(*label.GetParent(), centre), with);
    arrows->SetVisible(true);

    // An object without badges gets no badge view.
    Plain(kFirstName);
    Rebuild();
    EXPECT_EQ(BadgeViewOf(*ViewOf(kFirstName)), nullptr);
}

TEST_F(LayoutBadgesTest, TheLayoutsBadgeStandsAtTheCornerOfTheVisibleLayoutWhileItHasTriggers)
{
    PartManager& parts = m_w->GetSelectionViewManager()->GetPartManager();
    Vireo::TNLayout& layout = *m_w->GetLayout();
    std::vector<uint16_t> ids;
    layout.GetScriptTriggerIDs(ids);
    // Any triggers the layout came with are removed first, so that the badge's absence and later
    // arrival depend on this test alone.
    for (uint16_t id : ids)
        layout.RemoveScriptTrigger(id);
    Rebuild();
    EXPECT_EQ(parts.GetLayoutBadgeView(), nullptr);

    layout.SetScriptTrigger(Trigger(Trigger::kOnRecordLoad));
    Rebuild();
    LayoutBadgeView* badge = parts.GetLayoutBadgeView();
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(badge->GetParent(), nullptr);
    const Vireo::CoordRect visible = badge->GetParent()->GetVisibleBounds();
    const double s = badge->GetManager()->GetCornerIconSize(false).width;
    // The corner is the nearer of the layout's edge and the visible edge, less a margin of 2. For
    // a layout 600 wide with 500 visible, right is 498, and a 12 point icon starts at 486.
    const double right = std::min(double(layout.GetLayoutWidth()), visible.Right()) - 2;
    const double bottom = std::min(double(layout.GetPartList().GetTotalHeight()), visible.Bottom()) - 2;
    EXPECT_EQ(badge->GetFrame(), (Vireo::CoordRect { right - s, bottom - s, s, s }));

    // A narrower width moves it left.
    parts.UpdateLayoutBadges(0, right - 100);
    // The second argument stands in for the layout's width, and the margin and icon size are taken
    // off it as before.
    EXPECT_EQ(badge->GetFrame().left, right - 100 - 2 - s);

    // A window made smaller keeps it at the corner of what it shows.
    TNDocWindowTopLevelView& native = *m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    native.onChangeInHostFrameOrBackingSize({ 320, 240 });
    const Vireo::CoordRect shown = badge->GetParent()->GetVisibleBounds();
    // Fatal, because without a really narrower view the expectations below would not show that the
    // badge moved.
    ASSERT_LT(shown.Right(), visible.Right());
    // The layout's own width counts again here; the narrower one passed to UpdateLayoutBadges does
    // not outlast the resize.
    EXPECT_EQ(badge->GetFrame().left,
        std::min(double(layout.GetLayoutWidth()), shown.Right()) - 2 - s);
    EXPECT_EQ(badge->GetFrame().top,
        std::min(double(layout.GetPartList().GetTotalHeight()), shown.Bottom()) - 2 - s);
}

}
