// The patient form's tab control: the tabs take the width of their labels,
// a click on a tab shows its panel and hides the other's objects, and the
// tab widths stay as they were.
#include "../browse/BrowseWindowFixture.h"
#include "TriggerTestUtil.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TriggerState.h"
#include "layoutmode/LAY_TabControl.h"

#include <array>
#include <cstdlib>

namespace {

// The keys must match the objects of the patient form the fixture opens. The two panels belong to
// the tab control, the invoice date is reached by switching to the invoices panel, and the phone
// field by opening the contact button's popover.
constexpr Vireo::LayoutObject::Key kTabControl = 13, kAppointments = 14, kInvoices = 22, kInvoicesPortal = 23,
    kInvoiceDate = 24, kContactButton = 31, kContactPopover = 32, kPhone = 34;

class TabControlViewTest : public tn::test::BrowseWindowTest {
protected:
    // Looks the view up on each call instead of keeping a pointer, and gives null when the
    // object's view is of another type. Panel() passes that null on, but ClickTab and RingShown
    // dereference what they get.
    TabLayoutObjectView* Tab() { return dynamic_cast<TabLayoutObjectView*>(ViewOf(kTabControl)); }
    TabPanelLayoutObjectView* Panel(Vireo::LayoutObject::Key key) { return Tab() ? Tab()->GetPanel(key) : nullptr; }
    // Clicks the middle of the tab, so neither the excluded left edge nor a neighbouring tab can
    // take the click: a tab at left 10 that is 40 wide and 22 high is clicked at (30, 11).
    void ClickTab(Vireo::LayoutObject::Key key)
    {
        const Vireo::CoordRect tab = Panel(key)->GetTabRect();
        ClickAt(PointAt(key, { tab.left + tab.width / 2, tab.top + tab.height / 2 }));
    }
    void Press(const char* characters, unsigned short code)
    {
        // The key press alone is not enough: the application has to run for a moment before the
        // test may look at what the key did.
        m_app.keyDown(characters, code);
        m_app.runFor(0.05);
    }
    void Right() { Press("\xEF\x9C\x83", 124); }
    // Whether the tab's label shows the focus ring: the ring lies one point
    // inside the label's bounds, where the label's text never reaches.
    bool RingShown(Vireo::LayoutObject::Key key)
    {
        PanelLabelView* label = Panel(key)->GetLabelView();
        const Vireo::CoordRect b = label->GetBounds();
        // Two points are sampled, one on the left side and one on the top, so a ring drawn on one
        // side only is caught. For bounds of 80 by 22 at the origin they are (1, 11) and (40, 1).
        const uint32_t left = PixelOfView(*label, { b.left + 1, b.top + b.height / 2 });
        const uint32_t top = PixelOfView(*label, { b.left + b.width / 2, b.top + 1 });
        EXPECT_EQ(left, top) << "the ring goes all round";
        // Only opaque black or opaque white is accepted. A blended colour thus fails here instead
        // of passing for "no ring". The checks are EXPECTs because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(left == 0xFF000000u || left == 0xFFFFFFFFu) << std::hex << left;
        return left == 0xFF000000u;
    }
    // The widths come in the order of GetPanels(), which the first test relies on when it takes
    // index 0 for the appointments and 1 for the invoices. The result is a copy, so widths taken
    // before a click can be compared with those after it.
    std::vector<double> TabWidths()
    {
        std::vector<double> widths;
        for (const auto& [key, panel] : Tab()->GetPanels())
            widths.push_back(panel->GetTabWidth());
        return widths;
    }
};

TEST_F(TabControlViewTest, AClickOnATabShowsItsPanelWithoutChangingTheTabs)
{
    // An ASSERT, because the lines below dereference the view and a failed EXPECT would let them
    // run on null.
    ASSERT_NE(Tab(), nullptr);
    ASSERT_EQ(Tab()->GetPanels().size(), 2u);
    TabPanelLayoutObjectView* appointments = Panel(kAppointments);
    TabPanelLayoutObjectView* invoices = Panel(kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), appointments) << "the first panel is shown first";
    EXPECT_TRUE(appointments->GetObjectsContainer()->IsVisible());
    EXPECT_FALSE(invoices->GetObjectsContainer()->IsVisible());
    EXPECT_EQ(appointments->GetTabHeight(), 22);
    const std::vector<double> widths = TabWidths();
    // Each tab is its label and padding; "Appointments" is the wider label.
    EXPECT_GT(widths[0], widths[1]);
    // Wider than the padding on both sides means that the label itself was measured and given
    // room.
    EXPECT_GT(widths[1], 2 * TabLayoutObjectView::kTabPadding);
    // The second tab begins exactly where the first ends, with neither gap nor overlap.
    EXPECT_EQ(invoices->GetTabLeft(), appointments->GetTabLeft() + widths[0]);

    ClickTab(kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), invoices);
    // The switch has to reach the layout's object store as well as the view, since the two hold
    // the active panel separately.
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kInvoices);
    EXPECT_TRUE(invoices->GetObjectsContainer()->IsVisible());
    EXPECT_FALSE(appointments->GetObjectsContainer()->IsVisible());
    EXPECT_TRUE(invoices->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    EXPECT_FALSE(appointments->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    // Catches a layout that would widen or narrow a tab when it becomes the active one.
    EXPECT_EQ(TabWidths(), widths);
    EXPECT_NE(ViewOf(kInvoicesPortal), nullptr) << "the invoices portal is shown";

    // The left edge of a tab is not the tab's; one point in is.
    const Vireo::CoordRect tab = appointments->GetTabRect();
    // The appointments panel is inactive by now, so only its tab can be hit. The left edge is
    // exclusive while the bottom is inclusive: with the tab's height of 22, a point at y 22 still
    // counts.
    EXPECT_FALSE(appointments->HitTestPanel({ appointments->GetTabLeft(), 5 }, true));
    EXPECT_TRUE(appointments->HitTestPanel({ appointments->GetTabLeft() + 1, 5 }, true));
    EXPECT_TRUE(appointments->HitTestPanel({ tab.left + 2, appointments->GetTabHeight() }, true));

    ClickTab(kAppointments);
    EXPECT_EQ(Tab()->GetActivePanel(), appointments);
    EXPECT_EQ(TabWidths(), widths);
}

TEST_F(TabControlViewTest, ArrowsMoveTheFocusOverTheTabsAndReturnShowsTheFocusedPanel)
{
    const auto press = [&](const char* characters, unsigned short code) {
        m_app.keyDown(characters, code);
        m_app.runFor(0.05);
    };
    const auto left = [&] { press("\xEF\x9C\x82", 123); };
    const auto right = [&] { press("\xEF\x9C\x83", 124); };
    const auto enter = [&] { press("\r", 36); };
    // GotoObject gives a result that tests false on success, hence ASSERT_FALSE. It is passed the
    // panel's key, not the tab control's, and the active object is then of the panel kind.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kAppointments));
    m_w->UpdateWindow();
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActivePanel);

    // The focus stops at the ends and does not wrap round, so this arrow leaves the first tab
    // selected.
    left();
    EXPECT_EQ(Active()->GetSelectedPanelKey(), kAppointments) << "no tab before the first";
    right();
    EXPECT_EQ(Active()->GetSelectedPanelKey(), kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kAppointments)) << "the focus moves, the panel stays";
    right();
    EXPECT_EQ(Active()->GetSelectedPanelKey(), kInvoices) << "no tab after the last";
    enter();
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kInvoices));
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kInvoices);
    // The active object carries two keys: the selected panel key follows the arrows to the
    // invoices, while the object key stays at the panel that was entered.
    EXPECT_EQ(Active()->GetObjectKey(), kAppointments) << "the keyboard stays on the control";

    // A panel-switch trigger that runs first defers the switch until the runtime performs it.
    left();
    // The flag is set just before the key that asks for the switch. The arrow has moved the focus
    // back to the appointments, yet after Return the invoices are still in front; only
    // PerformTriggerActions below brings the appointments forward, in the view and in the store.
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    enter();
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kInvoices));
    Vireo::TriggerState allowed;
    allowed.window = m_w;
    m_w->GetScriptRuntime()->PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kAppointments));
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kAppointments);

    // Return on the panel in front fires no switch trigger: nothing is deferred.
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    enter();
    EXPECT_EQ(m_w->GetScriptRuntime()->GetActiveTriggerAction(), nullptr);
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kAppointments));
}

// The control's first arrow key, which puts the focus on a tab, runs the
// control's trigger once with its parameter; the arrows after it do not.
TEST_F(TabControlViewTest, TheFirstArrowKeyOnTheControlRunsItsTrigger)
{
    // The parameter is a formula, so the text needs its own quotes inside the string: "\"tabs\""
    // evaluates to the plain tabs expected below.
    const Vireo::ScriptTrigger trigger = tn::test::MakeTrigger(*m_fu, Vireo::ScriptTrigger::kOnObjectEnter,
        u"Note Current Therapist", Vireo::ScriptTrigger::kBrowseMode, u"\"tabs\"");
    // The window's layout and the one the catalog gives for the same key both get the trigger, so
    // that they agree whichever of them is consulted.
    for (Vireo::TNLayout* layout : { m_w->GetLayout().get(), m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey()).get() })
        layout->GetObjectStore().GetObject(kTabControl)->SetScriptTrigger(trigger);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kAppointments));
    m_w->UpdateWindow();
    (void)tn::test::TakeGlobalAfterIdle(runtime, u"$$CurrentTherapist");
    // Taking the global also clears it, so each call reports only what ran since the one before.
    // The call above this discards anything that entering the control may have noted.
    const auto noted = [&] { return tn::test::TakeGlobalAfterIdle(runtime, u"$$CurrentTherapist"); };
    Right();
    EXPECT_EQ(Active()->GetSelectedPanelKey(), kInvoices);
    EXPECT_EQ(noted(), "tabs");
    // One arrow that has no further tab to go to and one that does move the focus: neither may run
    // the trigger again.
    Right();
    Press("\xEF\x9C\x82", 123);
    EXPECT_EQ(Active()->GetSelectedPanelKey(), kAppointments);
    EXPECT_EQ(noted(), "(unset)") << "the focus was on a tab already";
}

TEST_F(TabControlViewTest, TheFocusRingFollowsTheKeyboardOverTheTabs)
{
    ASSERT_NE(Tab(), nullptr);
    EXPECT_FALSE(RingShown(kAppointments));
    EXPECT_FALSE(RingShown(kInvoices));
    // The focused panel is null while the keyboard is elsewhere, although an active panel exists
    // at that time. The two must not be confused.
    EXPECT_EQ(Tab()->GetFocusedPanel(), nullptr);

    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kAppointments));
    m_w->UpdateWindow();
    EXPECT_TRUE(RingShown(kAppointments));
    EXPECT_FALSE(RingShown(kInvoices));
    EXPECT_EQ(Tab()->GetFocusedPanel(), Panel(kAppointments));

    Right();
    EXPECT_FALSE(RingShown(kAppointments)) << "the ring moves with the keyboard";
    EXPECT_TRUE(RingShown(kInvoices));
    EXPECT_EQ(Tab()->GetFocusedPanel(), Panel(kInvoices));
    // The ring and the focused panel have moved to the invoices, but the appointments stay in
    // front because Return was not pressed.
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kAppointments));

    // Leaving the object has to take the ring away from the tab that had it last, and not only
    // from the one where the focus began.
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));
    m_w->UpdateWindow();
    EXPECT_FALSE(RingShown(kInvoices));
    EXPECT_EQ(Tab()->GetFocusedPanel(), nullptr);
}

TEST_F(TabControlViewTest, ShowingAnObjectSwitchesItsPanelAndOpensItsPopover)
{
    ASSERT_NE(Tab(), nullptr);
    const Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
    // The date lies on the panel that is not in front, so the call has to switch the tabs before
    // the object can be seen. The window is updated before the views are checked.
    LAY_SwitchPanelsAndPopoversAsNeededToShowObj(*m_w, kInvoiceDate);
    m_w->UpdateWindow();
    EXPECT_EQ(store.GetActivePanel(kTabControl), kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kInvoices));
    EXPECT_TRUE(Panel(kInvoices)->GetObjectsContainer()->IsVisible());

    EXPECT_EQ(store.GetActivePopover(), Vireo::LayoutObject::kNoObjectKey);
    LAY_SwitchPanelsAndPopoversAsNeededToShowObj(*m_w, kPhone);
    m_w->UpdateWindow();
    EXPECT_EQ(store.GetActivePopover(), kContactPopover);
    // The popover's view is fetched through the button that opens it, and both pointers are
    // asserted before use.
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(ViewOf(kContactButton));
    ASSERT_NE(button, nullptr);
    PopoverLayoutObjectView* popover = button->GetPopoverView(false);
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->IsVisibleInHierarchy());
    EXPECT_EQ(store.GetActivePanel(kTabControl), kInvoices) << "what was shown stays";
}

TEST_F(TabControlViewTest, InactiveTabsOfTheDefaultLookAreAShadeDarkerWithALighterOutline)
{
    ASSERT_NE(Tab(), nullptr);
    // The theme's panels: white, outlined in rgb(204, 209, 217).
    const auto rgb = [](uint32_t pixel) {
        // Takes the pixel as alpha, red, green, blue from the top byte down and drops the alpha:
        // 0xFFEBEBEB becomes 235, 235, 235.
        return std::array<int, 3> { int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF) };
    };
    // Allows a difference of one per channel for rounding: 234 passes for 235, 233 does not.
    const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 1)
                return false;
        return true;
    };
    // Sampled a little inside the tab's left edge at half its height, clear of the outline. The
    // outline is sampled on the topmost row instead.
    const auto fillOf = [&](Vireo::LayoutObject::Key key) {
        const TabPanelLayoutObjectView* p = Panel(key);
        return rgb(PixelOfView(*Tab(), { p->GetTabLeft() + 5, p->GetTabHeight() / 2 }));
    };
    const auto outlineOf = [&](Vireo::LayoutObject::Key key) {
        const TabPanelLayoutObjectView* p = Panel(key);
        return rgb(PixelOfView(*Tab(), { p->GetTabLeft() + 8, 0 }));
    };
    // The lighter outline fits the normal one moved three tenths of the way to white: 204 + 0.3 *
    // 51 = 219.3, 209 + 0.3 * 46 = 222.8 and 217 + 0.3 * 38 = 228.4.
    const std::array<int, 3> white { 255, 255, 255 }, shaded { 235, 235, 235 }, outline { 204, 209, 217 },
        lighter { 219, 223, 228 };
    EXPECT_TRUE(near(fillOf(kAppointments), white));
    EXPECT_TRUE(near(outlineOf(kAppointments), outline));
    EXPECT_TRUE(near(fillOf(kInvoices), shaded)) << fillOf(kInvoices)[0];
    EXPECT_TRUE(near(outlineOf(kInvoices), lighter)) << outlineOf(kInvoices)[0];

    ClickTab(kInvoices);
    EXPECT_TRUE(near(fillOf(kInvoices), white));
    EXPECT_TRUE(near(fillOf(kAppointments), shaded));
    EXPECT_TRUE(near(outlineOf(kAppointments), lighter));
}

// A panel's shadow lies in the tab control just below the panel and comes
// to the front with it.
TEST_F(TabControlViewTest, APanelsShadowLiesJustBelowThePanelAndRisesWithIt)
{
    ASSERT_NE(Tab(), nullptr);
    TabPanelLayoutObjectView* appointments = Panel(kAppointments);
    TabPanelLayoutObjectView* invoices = Panel(kInvoices);
    // Gives a view's index among the control's children, where a higher index is further in front,
    // or -1 when it is not a child. The parent is asserted before the first comparison, since -1 +
    // 1 would match a panel at index 0.
    const auto place = [&](const IView* v) {
        const auto& children = Tab()->GetChildren();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].get() == v)
                return int(i);
        return -1;
    };
    IViewReference shadow = Vireo::MakeRefCounted<IView>();
    invoices->InstallShadowView(shadow.get(), invoices->GetSelfComponent());
    EXPECT_EQ(invoices->GetShadowView(), shadow.get());
    ASSERT_EQ(shadow->GetParent(), Tab());
    EXPECT_EQ(place(shadow.get()) + 1, place(invoices));
    EXPECT_LT(place(invoices), place(appointments)) << "the active panel is in front";

    // The order goes from shadow, invoices, appointments to appointments, shadow, invoices, so the
    // panel and its shadow have to move as a pair.
    ClickTab(kInvoices);
    EXPECT_GT(place(invoices), place(appointments));
    EXPECT_EQ(place(shadow.get()) + 1, place(invoices)) << "the shadow came along";
    EXPECT_GT(place(shadow.get()), place(appointments));

    // A shadow of another block is only remembered.
    IViewReference other = Vireo::MakeRefCounted<IView>();
    appointments->InstallShadowView(other.get(), appointments->GetTabBlock());
    EXPECT_EQ(other->GetParent(), nullptr);
    // Installing null for the panel's own component takes the remembered shadow away again.
    invoices->InstallShadowView(nullptr, invoices->GetSelfComponent());
    EXPECT_EQ(invoices->GetShadowView(), nullptr);
}

// In layout mode a panel's glow goes round the whole tab control, and an
// inactive tab claims no presses of the secondary button.
TEST_F(TabControlViewTest, APanelGlowsRoundTheControlAndItsTabLeavesTheSecondaryButton)
{
    ASSERT_NE(Tab(), nullptr);
    TabPanelLayoutObjectView* invoices = Panel(kInvoices);
    const Vireo::CoordRect tab = invoices->GetTabRect();
    IMouseButtonDownEvent press;
    EXPECT_TRUE(invoices->HasEventPriority(&press, { tab.left + 2, 2 }));
    // The same event is used again with only the button changed, so the button alone accounts for
    // the different answer.
    press.button = 1;
    EXPECT_FALSE(invoices->HasEventPriority(&press, { tab.left + 2, 2 }));

    EXPECT_EQ(invoices->GetSelectionKnobFrame(), Vireo::CoordRect {});
    const Vireo::CoordRect control = Tab()->GetSelectionKnobFrame();
    // The glow frame has the control's size but starts at the origin: a control frame of 300 by
    // 200 gives { 0, 0, 300, 200 } wherever it lies. The outer parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(invoices->GetSelectionGlowFrame(), (Vireo::CoordRect { 0, 0, control.width, control.height }));
}

// The invoices tab is named by a formula over the patient's last name.
class FormulaTabTest : public TabControlViewTest {
protected:
    // The formula is set on the layout object, not on a view, so the view takes its name from the
    // form as it would for any other panel.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto* panel = dynamic_cast<Vireo::PanelLayoutObject*>(form.GetObjectStore().GetObject(kInvoices));
        ASSERT_NE(panel, nullptr);
        panel->SetPanelCalcText(u"\"Bills of \" & Patients::LastName");
    }
};

TEST_F(FormulaTabTest, ATabNamedByAFormulaIsLaidOutAgainWhenItsDataChanges)
{
    // Two patients are needed, because the test moves from the first to the second to get a
    // different last name.
    FindFirstPatients(2);
    ASSERT_NE(Tab(), nullptr);
    TabPanelLayoutObjectView* invoices = Panel(kInvoices);
    EXPECT_EQ(invoices->GetProxy()->GetText(true), u"Bills of Becker");
    const double narrow = invoices->GetTabWidth();
    ASSERT_FALSE(m_w->GetDataEntryModel().SelectRow(1));
    // The text is marked dirty before the message is sent, so that the layout it brings about
    // measures the new name. "Bills of Hoffmann" has 17 characters against the 15 of "Bills of
    // Becker", which makes the tab wider.
    invoices->GetProxy()->SetTextDirty(true);
    invoices->HandleMessage(LayoutObjectView::kFieldDataChanged);
    EXPECT_EQ(invoices->GetProxy()->GetText(false), u"Bills of Hoffmann");
    EXPECT_GT(invoices->GetTabWidth(), narrow);
}

}
