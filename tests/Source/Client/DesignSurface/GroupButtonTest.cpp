// A group of a label and a box that acts as one button on the patient
// form: the pointer lights both members, a click runs the group's script
// once, and a release beside it or a click between the members runs nothing.
#include "../browse/BrowseWindowFixture.h"

#include "DesignSurface/BrowseGroupLayoutObjectBehavior.h"
#include "DesignSurface/FocusRingView.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "Lattice/ShadowView.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TextLayoutObject.h"

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr int16_t kCountStep = 997;
int gRuns = 0;

Vireo::Error CountStep(DSScriptRuntimeBase&, const Vireo::TNScriptStep&)
{
    ++gRuns;
    return {};
}

class GroupButtonTest : public tn::test::BrowseWindowTest {
protected:
    explicit GroupButtonTest(bool pressedLooks = false, bool ownStep = false)
        : m_pressedLooks(pressedLooks), m_ownStep(ownStep)
    {
    }
    void SetUp() override
    {
        gRuns = 0;
        DSScriptRuntimeBase::SetStepHandler(kCountStep, CountStep);
        tn::test::BrowseWindowTest::SetUp();
    }
    void TearDown() override
    {
        DSScriptRuntimeBase::SetStepHandler(kCountStep, nullptr);
        tn::test::BrowseWindowTest::TearDown();
    }
    // The group spans both members; the room between them (x 480 to 520) is empty.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring(u"Count"));
        script->GetSteps() = { Vireo::TNScriptStep(kCountStep, true) };
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        Vireo::LayoutObjectStore& store = form.GetObjectStore();
        auto group = std::make_unique<Vireo::GroupLayoutObject>();
        group->SetBounds({ 200, 420, 220, 600 });
        // The group counts through the script, or through a step of its own.
        if (m_ownStep)
            group->SetScriptStep(Vireo::TNScriptStep(kCountStep, true));
        else
            group->SetScriptName(Vireo::unistring(u"Count"));
        group->SetTooltip(u"\"Counts a \" & \"visit\"");
        ASSERT_FALSE(store.AddObject(std::move(group), LO::kNoObjectKey, &m_group));
        auto label = std::make_unique<Vireo::TextLayoutObject>();
        label->SetBounds({ 200, 420, 220, 480 });
        label->SetText(Vireo::unistring(u"Go"));
        ASSERT_FALSE(store.AddObject(std::move(label), m_group, &m_label));
        auto box = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
        box->SetBounds({ 200, 520, 220, 600 });
        box->SetTooltip(u"\"The tally\"");
        ASSERT_FALSE(store.AddObject(std::move(box), m_group, &m_box));
        if (m_pressedLooks)
            for (LO::Key key : { m_label, m_box })
                store.GetObject(key)->GetStyle().local.Set(S::kSelf, S::kPressed, S::kBackgroundColor,
                    S::Color { 0.5f, 0.5f, 0.5f, 1 });
    }
    GroupLayoutObjectView& Group()
    {
        auto* group = dynamic_cast<GroupLayoutObjectView*>(ViewOf(m_group));
        EXPECT_NE(group, nullptr);
        return *group;
    }
    BrowseGroupLayoutObjectBehavior& Behavior()
    {
        auto* behavior = dynamic_cast<BrowseGroupLayoutObjectBehavior*>(Group().GetBehavior());
        EXPECT_NE(behavior, nullptr) << "the factory gives groups their browse behaviour";
        return *behavior;
    }
    // Whether the group and each member are in the state.
    std::vector<bool> InState(S::State state)
    {
        std::vector<bool> on;
        for (LO::Key key : { m_group, m_label, m_box })
            on.push_back(ViewOf(key)->GetBehavior()->HasStateOn(state));
        return on;
    }
    CGPoint Gap() { return PointAt(m_group, { 80, 10 }); }
    void MoveTo(const CGPoint& p)
    {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, p, 0, 0, Native().windowNumber(), 0));
        m_app.runFor(0.02);
    }

    const bool m_pressedLooks;
    const bool m_ownStep;
    LO::Key m_group = 0, m_label = 0, m_box = 0;
};

TEST_F(GroupButtonTest, AClickOnAMemberRunsTheScriptOnceAndNothingElseDoes)
{
    GroupLayoutObjectView& group = Group();
    EXPECT_TRUE(group.IsButtonGroup());
    EXPECT_TRUE(group.HasEventPriority(nullptr, { -1, -1 }));
    EXPECT_EQ(GroupLayoutObjectView::GetOwningGroupButtonView(ViewOf(m_label)), &group);
    EXPECT_TRUE(group.HitTest({ 30, 10 }));
    EXPECT_TRUE(group.HitTest({ 140, 10 }));
    EXPECT_FALSE(group.HitTest({ 80, 10 })) << "the room between the members is not the group";

    Click(m_label);
    EXPECT_EQ(gRuns, 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), m_group) << "the group is entered as a button";
    m_app.keyDown("\r", 36);
    m_app.runFor(0.2);
    EXPECT_EQ(gRuns, 2) << "Return presses the entered group";
    Click(m_box);
    EXPECT_EQ(gRuns, 3);
    EXPECT_EQ(InState(S::kPressed), (std::vector<bool> { false, false, false }));

    // Pressed on the box, released between the members: the press ends, nothing runs.
    m_app.mouseDown(Native(), PointOver(m_box));
    m_app.runFor(0.01);
    EXPECT_EQ(InState(S::kPressed), (std::vector<bool> { true, true, true }));
    m_app.mouseUp(Native(), Gap());
    m_app.runFor(0.05);
    EXPECT_EQ(gRuns, 3);
    EXPECT_EQ(InState(S::kPressed), (std::vector<bool> { false, false, false }));
    EXPECT_FALSE(Behavior().IsEntered());

    ClickAt(Gap());
    EXPECT_EQ(gRuns, 3) << "a click between the members misses the group";
}

TEST_F(GroupButtonTest, ThePointerAndThePressReachEveryMemberAndAPressWithoutALookOfItsOwnIsHighlighted)
{
    MoveTo(PointOver(m_label));
    EXPECT_EQ(InState(S::kHover), (std::vector<bool> { true, true, true })) << "the box lights up with the label";
    MoveTo(PointAt(m_label, { -30, 10 }));
    EXPECT_EQ(InState(S::kHover), (std::vector<bool> { false, false, false }));

    // Neither member has a pressed look: one highlight covers the group.
    GroupLayoutObjectView& group = Group();
    m_app.mouseDown(Native(), PointOver(m_label));
    m_app.runFor(0.01);
    std::vector<ShadowView*> highlights = Behavior().GetHighlightViews();
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0]->GetSourceViewID(), group.GetViewID());
    EXPECT_EQ(highlights[0]->GetFrame(), group.ConvertRectToView(group.GetBounds(), highlights[0]->GetParent()));
    m_app.mouseUp(Native(), PointOver(m_label));
    m_app.runFor(0.05);
    EXPECT_TRUE(Behavior().GetHighlightViews().empty());
    EXPECT_EQ(gRuns, 1);

    // The group keeps the focus and, its members having no focus look, shows a ring of its own.
    ASSERT_NE(Behavior().GetFocusRing(), nullptr);
    EXPECT_EQ(Behavior().GetFocusRing()->GetParent(), &Group());
    Click(tn::test::kLastName);
    EXPECT_EQ(Behavior().GetFocusRing(), nullptr);
}

// The innermost object under the pointer that has a tooltip shows what its
// calculation gives: a member its own, a member without one (and no fill)
// its group's; beside them none is shown.
TEST_F(GroupButtonTest, TheTooltipIsTheInnermostObjectsUnderThePointer)
{
    const auto shown = [&] { return TopLevel().toolTip().value_or("(none)"); };
    MoveTo(PointOver(m_label));
    EXPECT_EQ(shown(), "Counts a visit");
    MoveTo(PointOver(m_box));
    EXPECT_EQ(shown(), "The tally");
    MoveTo(PointAt(m_label, { -30, 10 }));
    EXPECT_EQ(shown(), "(none)");
    MoveTo(PointOver(m_label));
    EXPECT_EQ(shown(), "Counts a visit");
    m_app.inject(NSEvent::mouseEvent(NSEventTypeMouseExited, PointOver(m_label), 0, 0, Native().windowNumber(), 0));
    m_app.runFor(0.02);
    EXPECT_EQ(shown(), "(none)") << "leaving the window takes the tooltip away";
}

// Members with a pressed look of their own show it: no highlight.
class GroupButtonWithPressedLooksTest : public GroupButtonTest {
protected:
    GroupButtonWithPressedLooksTest() : GroupButtonTest(true) {}
};

TEST_F(GroupButtonWithPressedLooksTest, APressShowsNoHighlight)
{
    m_app.mouseDown(Native(), PointOver(m_box));
    m_app.runFor(0.01);
    EXPECT_EQ(InState(S::kPressed), (std::vector<bool> { true, true, true }));
    EXPECT_TRUE(Behavior().GetHighlightViews().empty());
    m_app.mouseUp(Native(), PointOver(m_box));
    m_app.runFor(0.05);
    EXPECT_EQ(gRuns, 1);
}

}

namespace {

class GroupStepButtonTest : public GroupButtonTest {
protected:
    GroupStepButtonTest() : GroupButtonTest(false, true) {}
};

// A group holding a step of its own and no script acts as a button that
// runs the step on a click and on Return.
TEST_F(GroupStepButtonTest, AClickOrReturnRunsTheGroupsOwnStep)
{
    EXPECT_TRUE(Group().IsButtonGroup());
    Click(m_label);
    EXPECT_EQ(gRuns, 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), m_group);
    m_app.keyDown("\r", 36);
    m_app.runFor(0.2);
    EXPECT_EQ(gRuns, 2);
    ClickAt(Gap());
    EXPECT_EQ(gRuns, 2);
}

}
