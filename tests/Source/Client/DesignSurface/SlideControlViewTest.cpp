// A slide control added to the patient form: its dots, its panels shown
// one at a time by clicks, swipes and the window's data entry, and, in
// layout mode, dots dragged into a new panel order.
#include "../browse/BrowseWindowFixture.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotContainerView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectViewFactory.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/AccessibilityObject.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBResource.h"
#include "Trellis/CommandManagerBase.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"
#include "Trellis/TriggerState.h"

namespace {

using Key = Vireo::LayoutObject::Key;

// 96 points wide: with no borders the dots are centred in 100 points.
const Vireo::XRect kSlideBounds { 80, 420, 200, 516 };

// Runs a browse window whose form holds one slide control with three panels. The helpers look
// views up afresh on each call, because switching or reordering panels can change which views
// exist.
class SlideControlViewTest : public tn::test::BrowseWindowTest {
protected:
    // Adds the control first, then each panel under it and a label under each panel, since a child
    // needs its parent's key. AddObject gives a false result on success. The keys are recorded in
    // creation order, which the tests use as panel numbers.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        Vireo::LayoutObjectStore& store = form.GetObjectStore();
        m_panels.clear();
        m_labels.clear();
        auto slide = std::make_unique<Vireo::SlideLayoutObject>();
        slide->SetBounds(kSlideBounds);
        slide->SetShowsDots(m_dots);
        ASSERT_FALSE(store.AddObject(std::move(slide), Vireo::LayoutObject::kNoObjectKey, &m_slide));
        for (const char16_t* text : { u"One", u"Two", u"Three" }) {
            Key panel = 0;
            auto object = MakePanel();
            object->SetName(Vireo::unistring(u"panel ") + text);
            // The key is pushed at the end of each pass, so a size of 1 means the second panel.
            // The tooltip is a calculation, hence the inner quotes; users see the text without
            // them.
            if (m_panels.size() == 1)
                object->SetTooltip(u"\"The second page\"");
            ASSERT_FALSE(store.AddObject(std::move(object), m_slide, &panel));
            auto label = std::make_unique<Vireo::TextLayoutObject>();
            label->SetBounds({ 90, 430, 110, 500 });
            label->SetText(text);
            Key labelKey = 0;
            ASSERT_FALSE(store.AddObject(std::move(label), panel, &labelKey));
            m_panels.push_back(panel);
            m_labels.push_back(labelKey);
        }
    }
    static std::unique_ptr<Vireo::LayoutObject> MakePanel()
    {
        auto panel = Vireo::LayoutObject::Create(Vireo::LayoutObject::kSlidePanel);
        // Ends 20 points above the control's bottom, 80 to 180, which leaves room for the dot row
        // in a control 120 high.
        panel->SetBounds({ kSlideBounds.top, kSlideBounds.left, int16_t(kSlideBounds.bottom - 20), kSlideBounds.right });
        return panel;
    }

    // Null if the object has no view or one of another type. The other helpers use the result
    // unchecked, so some tests assert it first.
    DotLayoutObjectView* Slide() { return dynamic_cast<DotLayoutObjectView*>(ViewOf(m_slide)); }
    // Looks up by key, so Panel(0) stays the same panel after a reorder, whatever its place is by
    // then.
    DotPanelLayoutObjectView* Panel(size_t i) { return Slide()->GetPanel(m_panels[i]); }
    Vireo::LayoutObjectStore& Store() { return m_w->GetLayout()->GetObjectStore(); }
    Key ActivePanel() { return Store().GetActivePanel(m_slide); }
    // In the order of the controllers, that is by place in the row, not by panel number.
    std::vector<Vireo::Coord> DotLefts()
    {
        std::vector<Vireo::Coord> lefts;
        for (const auto& c : Slide()->GetControllers())
            lefts.push_back(c->Left());
        return lefts;
    }
    // The panels in the order of the control's objects.
    std::vector<Key> PanelOrder() { return Store().GetChildren(m_slide); }
    // The middle of the dot, taken from the dot to the control and from there to the point a click
    // needs.
    CGPoint DotPoint(size_t panel)
    {
        DotCSSBlockView* dot = Panel(panel)->GetController()->GetDot();
        const Vireo::CoordRect b = dot->GetBounds();
        const Vireo::CoordPoint inSlide = dot->ConvertPointToView({ b.width / 2, b.height / 2 }, Slide());
        return PointAt(m_slide, inSlide);
    }
    // The short run lets the application handle the key before the test looks at the result.
    void Press(const char* characters, unsigned short code)
    {
        m_app.keyDown(characters, code);
        m_app.runFor(0.05);
    }
    // Right arrow, then Return, with the keyboard on the first panel.
    void RightAndReturn()
    {
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(m_panels[0]));
        m_w->UpdateWindow();
        // Some object has to hold the keyboard before the keys are sent, or they would prove
        // nothing.
        ASSERT_NE(Active(), nullptr);
        Press("\xEF\x9C\x83", 124);
        Press("\r", 36);
    }
    // Hands the gesture straight to the panel shown, without going through the window. Kind 1 asks
    // for the next panel and kind 2 for the previous one.
    void Gesture(int32_t kind)
    {
        IGestureEvent swipe;
        swipe.kind = kind;
        Slide()->GetActivePanel()->OnGesture(&swipe);
    }

    // Read by PrepareLayout, so a derived fixture has to change it before the layout is built.
    bool m_dots = true;
    Key m_slide = 0;
    std::vector<Key> m_panels, m_labels;
};

TEST_F(SlideControlViewTest, DotsAreCentredBelowThePanelsAndFollowTheActivePanel)
{
    DotLayoutObjectView* slide = Slide();
    ASSERT_NE(slide, nullptr);
    ASSERT_EQ(slide->GetControllers().size(), 3u);
    EXPECT_EQ(slide->Automation_GetViewType(), 27);
    // 12-point dots with a 4-point margin: step 16, start (100 - 48) / 2 - 4.
    EXPECT_EQ(DotLefts(), (std::vector<Vireo::Coord> { 22, 38, 54 }));
    // A margin of 4 above and below a 12-point dot makes up the row's height of 20.
    EXPECT_EQ(slide->GetControllers()[0]->Top(), 4);
    ASSERT_NE(slide->GetDotRow(), nullptr);
    EXPECT_EQ(slide->GetDotRow()->GetFrame(), (Vireo::CoordRect { 0, 100, 96, 20 }));
    // The panels get what the row leaves: 120 - 20 = 100 points.
    EXPECT_EQ(slide->CalculatePanelFrame(), (Vireo::CoordRect { 0, 0, 96, 100 }));

    // The first panel shows; the others and their objects are hidden.
    EXPECT_EQ(slide->GetActivePanel(), Panel(0));
    // The active panel is the one in the checked state; its dot is drawn from that state.
    EXPECT_TRUE(Panel(0)->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    EXPECT_FALSE(Panel(0)->GetController()->GetDot()->IsMouseTarget()) << "the active dot takes no clicks of its own";
    EXPECT_TRUE(Panel(1)->GetController()->GetDot()->IsMouseTarget());
    EXPECT_FALSE(Panel(1)->IsVisible());
    EXPECT_NE(ViewOf(m_labels[0]), nullptr);

    // Each panel is paired with the dot of its place.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Panel(i)->GetController(), slide->GetControllers()[i].get()) << i;
    // The call fills the list with the dots in row order and returns the index of the active one,
    // here 0.
    std::vector<IView*> labels;
    EXPECT_EQ(slide->Automation_GetTabLabels(labels), 0);
    EXPECT_EQ(labels, (std::vector<IView*> { slide->GetControllers()[0]->GetDot(), slide->GetControllers()[1]->GetDot(),
                          slide->GetControllers()[2]->GetDot() }));
}

// Assistive applications read the control, and each panel through its dot,
// and hear of every switch.
TEST_F(SlideControlViewTest, AssistiveApplicationsReadTheControlAndItsDotsAndHearOfSwitches)
{
    std::vector<std::pair<IView::ViewID, int32_t>> notices;
    // The listener refers to a local vector, so it is taken off again at the end of the test.
    AccessibilityObject::setEventListener([&](IView::ViewID view, int32_t type) { notices.emplace_back(view, type); });
    // Expected words come from the string resource rather than from literals. The check that 1327
    // reads "slide" backs the literals used further down.
    auto word = [](int16_t id) { return Vireo::DBResource::GetResourceString(129, id).ToUTF8(); };
    DotLayoutObjectView* slide = Slide();
    DotCSSBlockView* dot0 = Panel(0)->GetController()->GetDot();
    DotCSSBlockView* dot1 = Panel(1)->GetController()->GetDot();
    ASSERT_EQ(word(1327), "slide");

    EXPECT_FALSE(slide->Automation_IsIgnored());
    EXPECT_EQ(slide->Automation_GetMeaningfulTitleForUserAsUTF8String(), word(1326));
    EXPECT_EQ(slide->Automation_GetAutomationDescriptionAsUTF8String(), " showing slide");
    EXPECT_EQ(slide->Automation_GetLocalisedHelpTextAsUTF8String(), "") << "the first panel has no help";
    EXPECT_EQ(slide->Automation_GetSelectedView(), dot0);
    EXPECT_EQ(slide->Automation_GetActivePanel(), Panel(0));
    EXPECT_TRUE(slide->Automation_IsSelectionRequired());

    // A dot speaks for its panel; the identification is its own.
    EXPECT_EQ(dot1->Automation_GetAutomationIdentificationAsUTF8String(), "Dot: " + std::to_string(dot1->GetViewID()));
    EXPECT_EQ(dot1->Automation_GetMeaningfulTitleForUserAsUTF8String(), "slide");
    // The help text is the evaluated tooltip of the second panel, so the quotes of the calculation
    // are gone.
    EXPECT_EQ(dot1->Automation_GetLocalisedHelpTextAsUTF8String(), "The second page");
    EXPECT_EQ(dot1->Automation_GetObjectName(), Vireo::unistring(u"panel Two"));
    EXPECT_EQ(dot1->Automation_GetParentViewByType(0), slide);
    EXPECT_EQ(Panel(1)->Automation_GetParentViewByType(5), slide);
    // A panel reports the bounds of its dot, since the dot is what stands for it to assistive
    // applications.
    EXPECT_EQ(Panel(1)->Automation_GetBoundingRect(false), dot1->GetBounds());
    EXPECT_FALSE(dot1->Automation_IsSelected());

    // Selecting a dot shows its panel: the dot hears of its selection, the control of the page shown.
    notices.clear();
    EXPECT_TRUE(dot1->Automation_Select());
    EXPECT_EQ(slide->GetActivePanel(), Panel(1));
    EXPECT_TRUE(dot1->Automation_IsSelected());
    EXPECT_EQ(slide->Automation_GetSelectedView(), dot1);
    // Exactly two notices in this order, the control first and then the dot; a repeated or extra
    // one would fail the comparison.
    EXPECT_EQ(notices, (std::vector<std::pair<IView::ViewID, int32_t>> { { slide->GetViewID(), 12 }, { dot1->GetViewID(), 2 } }));

    // With the keyboard on the control, focusing a dot moves the keyboard to
    // its panel; from elsewhere it goes to the control (on the panel shown) first.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(tn::test::kLastName));
    // The keyboard starts in another field. The first SetFocus only brings it to the control, on
    // panel 1, which is shown; the second, now from inside, moves it to panel 2.
    DotCSSBlockView* dot2 = Panel(2)->GetController()->GetDot();
    dot2->Automation_SetFocus();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), m_panels[1]);
    dot2->Automation_SetFocus();
    EXPECT_EQ(Active()->GetSelectedPanelKey(), m_panels[2]);
    EXPECT_TRUE(Panel(2)->HasKeyboardFocus());
    AccessibilityObject::setEventListener(nullptr);
}

// A dot shows its panel's tooltip, though the panel itself is hidden.
TEST_F(SlideControlViewTest, ADotShowsTheTooltipOfItsPanel)
{
    // The placeholder keeps a missing tooltip apart from an empty one.
    const auto shown = [&] { return TopLevel().toolTip().value_or("(none)"); };
    const auto moveTo = [&](const CGPoint& p) {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, p, 0, 0, Native().windowNumber(), 0));
        m_app.runFor(0.02);
    };
    moveTo(DotPoint(1));
    EXPECT_EQ(shown(), "The second page");
    // Moving on to a dot whose panel has no tooltip must also clear the one shown before.
    moveTo(DotPoint(2));
    EXPECT_EQ(shown(), "(none)");
}

TEST_F(SlideControlViewTest, ClicksOnDotsAndSwipesChangeThePanelWithoutWrappingAround)
{
    ClickAt(DotPoint(2));
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(2));
    // The view and the stored active panel are checked separately, as one could change without the
    // other.
    EXPECT_EQ(ActivePanel(), m_panels[2]);
    EXPECT_FALSE(Panel(0)->IsVisible());
    EXPECT_TRUE(Panel(2)->IsVisible());
    EXPECT_NE(ViewOf(m_labels[2]), nullptr);
    // Dot 0 refused clicks while its panel was active; it has to take them again now that another
    // panel shows.
    EXPECT_TRUE(Panel(0)->GetController()->GetDot()->IsMouseTarget());

    // Swipes go one panel on or back; at an end they bounce.
    Gesture(1);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(2)) << "no panel after the last";
    Gesture(2);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(1));
    // The result tells whether there was a panel to go to, so the caller can see when it stands at
    // the first.
    EXPECT_TRUE(Slide()->MakePreviousPanelActive(nullptr));
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(0));
    EXPECT_FALSE(Slide()->MakePreviousPanelActive(nullptr)) << "no panel before the first";
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(0));
}

TEST_F(SlideControlViewTest, ASwitchHeldBackByATriggerHappensWhenTheRuntimePerformsIt)
{
    // With an answer pending, the click must change neither the view nor the stored active panel
    // until the runtime performs the action.
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    ClickAt(DotPoint(1));
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(0));
    EXPECT_EQ(ActivePanel(), m_panels[0]);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    Vireo::TriggerState allowed;
    // Only the window is filled in; the rest of the state keeps its defaults, and with those the
    // switch goes through.
    allowed.window = m_w;
    runtime.PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(1));
    EXPECT_EQ(ActivePanel(), m_panels[1]);
}

TEST_F(SlideControlViewTest, TheKeyboardMovesOverTheDotsAndReturnShowsThePanel)
{
    RightAndReturn();
    // The arrow moved the keyboard to the second panel and Return then showed it, so the keyboard,
    // the view and the store agree.
    EXPECT_EQ(Active()->GetSelectedPanelKey(), m_panels[1]);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(1));
    EXPECT_EQ(ActivePanel(), m_panels[1]);
}

// The ring goes round the dot of the panel the keyboard stands on, and
// follows the arrow keys.
TEST_F(SlideControlViewTest, TheDotTheKeyboardStandsOnIsRinged)
{
    // Samples one point left of the dot at mid-height, in the row's coordinates: a dot at 22, 4 is
    // read at 21, 10. Black means ringed and white not; any other colour fails, so a blurred edge
    // cannot pass as a missing ring.
    auto ringed = [&](size_t panel) {
        DotContainerView* row = Slide()->GetDotRow();
        DotCSSBlockView* dot = Panel(panel)->GetController()->GetDot();
        const Vireo::CoordRect r = dot->ConvertRectToView(dot->GetBounds(), row);
        const uint32_t pixel = PixelOfView(*row, { r.left - 1, r.top + r.height / 2 });
        EXPECT_TRUE(pixel == 0xFF000000u || pixel == 0xFFFFFFFFu) << std::hex << pixel << " at " << r.left;
        return pixel == 0xFF000000u;
    };
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(m_panels[0]));
    // The window is brought up to date first, so that the picture shows the new focus.
    m_w->UpdateWindow();
    EXPECT_TRUE(ringed(0));
    EXPECT_FALSE(ringed(1));
    // Only the arrow is pressed, not Return: the ring belongs to the panel with the keyboard.
    Press("\xEF\x9C\x83", 124);
    EXPECT_TRUE(Panel(1)->HasKeyboardFocus());
    EXPECT_FALSE(ringed(0));
    EXPECT_TRUE(ringed(1));
    // Elsewhere in the window the ring goes.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(tn::test::kLastName));
    m_w->UpdateWindow();
    EXPECT_FALSE(ringed(1));
}

TEST_F(SlideControlViewTest, APanelViewBeyondTheDotsStaysUnpaired)
{
    Key extra = 0;
    // Adds a fourth panel to the store alone; the control's dots were made for three.
    ASSERT_FALSE(Store().AddObject(MakePanel(), m_slide, &extra));
    LayoutObjectViewFactory factory;
    DotLayoutObjectView* slide = Slide();
    // The test makes the view by hand with the factory and adds it to the control, after which
    // GetPanel can find it by key.
    auto view = factory.CreateView(*m_w, *slide->GetLayoutView(), *Store().GetObject(extra), nullptr, 1, false,
        *slide->GetProxyManager());
    slide->AddChild(view.get());
    auto* panel = slide->GetPanel(extra);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetController(), nullptr);
    // The late panel neither gets a dot nor takes one from the three pairs already made.
    EXPECT_EQ(slide->GetControllers().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(slide->GetControllers()[i]->GetPanel(), Panel(i)) << i;
    // It still shows when made active, without a dot to check.
    panel->MakePanelActive(false);
    EXPECT_EQ(slide->GetActivePanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    // The panel active before loses its checked state even though the new one has no dot to take
    // it over.
    EXPECT_FALSE(Panel(0)->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    m_w->UpdateWindow();
}

// Clears the flag in the constructor, which GoogleTest runs before SetUp, and so before the form
// is prepared.
class HiddenDotsTest : public SlideControlViewTest {
protected:
    HiddenDotsTest() { m_dots = false; }
};

TEST_F(HiddenDotsTest, WithoutDotsThereIsNoRowAndThePanelsTakeTheWholeControl)
{
    DotLayoutObjectView* slide = Slide();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->GetDotRow(), nullptr);
    EXPECT_EQ(slide->GetControllers().size(), 3u) << "the dots exist without a row";
    // With no row to leave room for, the panel frame is the full 120 points high.
    EXPECT_EQ(slide->CalculatePanelFrame(), (Vireo::CoordRect { 0, 0, 96, 120 }));
    // Swipes do not depend on the row, so the next panel still shows.
    Gesture(1);
    EXPECT_EQ(slide->GetActivePanel(), Panel(1));
}

TEST_F(HiddenDotsTest, WithoutDotsTheKeyboardChangesNoPanel)
{
    // The same keys that show the second panel when there are dots; here the first one has to
    // stay, in the view and in the store.
    RightAndReturn();
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(0));
    EXPECT_EQ(ActivePanel(), m_panels[0]);
}

// Repeats the fixture in layout mode, where a dot can be dragged as well as clicked.
class SlideLayoutModeTest : public SlideControlViewTest {
protected:
    void SetUp() override
    {
        SlideControlViewTest::SetUp();
        // The mode can change only once the base SetUp has opened the window. A false result means
        // that the switch worked.
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
    // Drags the dot of a panel by dx points and releases it there.
    void DragDot(size_t panel, Vireo::Coord dx, bool release = true)
    {
        // Calls the dot's controller directly. The press is at 6, 6, the middle of a 12-point dot,
        // and dx moves it sideways only.
        DotController* c = Panel(panel)->GetController();
        IMouseDragEvent drag;
        drag.downLocation = { 6, 6 };
        drag.location = { 6 + dx, 6 };
        c->OnMouseDrag(&drag);
        // Without the release the drag stays open, so a test can look at IsDragging; it then has
        // to end the drag itself.
        if (!release)
            return;
        IMouseButtonUpEvent up;
        up.location = drag.location;
        c->OnMouseUp(&up);
    }
};

TEST_F(SlideLayoutModeTest, DraggingADotReordersThePanels)
{
    ASSERT_NE(Slide(), nullptr);
    const std::vector<Key> order = PanelOrder();
    ASSERT_EQ(order, m_panels);

    // Four points is a click, not a drag; five start one.
    DragDot(0, 4, false);
    EXPECT_FALSE(Panel(0)->GetController()->IsDragging());
    DragDot(0, 5, false);
    EXPECT_TRUE(Panel(0)->GetController()->IsDragging());
    // Five points start a drag but are less than half a pitch, so ending it leaves the order as it
    // was.
    Panel(0)->GetController()->EndDragging();
    EXPECT_EQ(PanelOrder(), order) << "a drag that ends where it started changes nothing";
    EXPECT_EQ(Panel(0)->GetController()->GetDot()->GetFrame().left, 22) << "the dot snaps back";

    // `panel` and the entries of `order` are creation numbers, not places: { 1, 0, 2 } means that
    // the second panel made now comes first.
    struct Case {
        size_t panel;
        Vireo::Coord dx;
        std::vector<size_t> order;
    };
    // Past half a pitch (16 points) a dot takes its neighbour's place; far
    // beyond either end it stops at the end. Each drag starts from the order the last one left.
    for (const Case& c : { Case { 0, 20, { 1, 0, 2 } }, Case { 0, 200, { 1, 2, 0 } }, Case { 0, -200, { 0, 1, 2 } },
             Case { 2, -12, { 0, 2, 1 } } }) {
        SCOPED_TRACE(c.dx);
        // Panel 0 moves 20 points, past 8 but short of 24, so one place: 1, 0, 2. Then 200 takes
        // it to the end: 1, 2, 0. Then -200 brings it to the front: 0, 1, 2. Last, panel 2 moves
        // -12, again one place: 0, 2, 1.
        DragDot(c.panel, c.dx);
        std::vector<Key> expected;
        for (size_t i : c.order)
            expected.push_back(m_panels[i]);
        EXPECT_EQ(PanelOrder(), expected);
        EXPECT_EQ(ActivePanel(), m_panels[c.panel]) << "the dragged panel shows";
        EXPECT_EQ(Slide()->GetActivePanel(), Panel(c.panel));
        // The row follows the new order, each dot back at its place.
        std::vector<IView*> labels;
        // The selected index is the dragged panel's new place, for example 1 after the first case,
        // where panel 0 stands second.
        EXPECT_EQ(Slide()->Automation_GetTabLabels(labels), int32_t(std::find(expected.begin(), expected.end(), m_panels[c.panel]) - expected.begin()));
        // The controllers are compared by place: after a reorder, place i must be paired with the
        // panel now in that place.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Slide()->GetControllers()[i]->GetPanel(), Slide()->GetPanel(expected[i])) << i;
        // The positions belong to the places, so they are the same after every reorder.
        EXPECT_EQ(DotLefts(), (std::vector<Vireo::Coord> { 22, 38, 54 }));
    }
}

TEST_F(SlideLayoutModeTest, AReorderIsOneUndoStep)
{
    Vireo::CommandManagerBase& commands = m_w->GetCommandManager();
    // The count is taken first, since the test only cares about steps added from here on.
    const size_t steps = commands.UndoCount();
    // Four points are below the drag threshold, so the release counts as a click and nothing is
    // recorded.
    DragDot(0, 4);
    EXPECT_EQ(commands.UndoCount(), steps) << "no drag, no step";
    DragDot(0, 200);
    ASSERT_EQ(PanelOrder(), (std::vector<Key> { m_panels[1], m_panels[2], m_panels[0] }));
    ASSERT_EQ(commands.UndoCount(), steps + 1);
    EXPECT_EQ(commands.GetUndoOperation(), Vireo::kUndoReorder);
    // The panel crossed two others, yet a single Undo restores the whole order.
    commands.Undo();
    m_w->UpdateWindow();
    EXPECT_EQ(PanelOrder(), m_panels);
    EXPECT_EQ(DotLefts(), (std::vector<Vireo::Coord> { 22, 38, 54 }));
}

TEST_F(SlideLayoutModeTest, ALockedControlStillShowsPanelsOnClicksButIsNotReordered)
{
    // The new flag is added to the ones the control has, so nothing but the lock changes.
    Store().SetFlags(m_slide, Store().GetObject(m_slide)->GetFlags() | Vireo::LayoutObject::kLocked);
    // Thirty points would move the dot if the control were not locked. The release at 36, 6 is
    // outside the 12-point dot, so it does not count as a click either.
    DragDot(1, 30);
    EXPECT_FALSE(Panel(1)->GetController()->IsDragging());
    EXPECT_EQ(PanelOrder(), m_panels);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(0)) << "released beside the dot";
    IMouseButtonUpEvent up;
    up.location = { 6, 6 };
    // A release inside the dot with no drag before it is a click, and it shows the panel despite
    // the lock.
    Panel(2)->GetController()->OnMouseUp(&up);
    EXPECT_EQ(Slide()->GetActivePanel(), Panel(2));
}

}
