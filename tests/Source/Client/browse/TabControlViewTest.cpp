// The patient form's tab control: the tabs take the width of their labels,
// a click on a tab shows its panel and hides the other's objects, and the
// tab widths stay as they were.
#include "BrowseWindowFixture.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TriggerState.h"

namespace {

// These are layout object keys. Panels are objects with keys of their own, so the store names the
// active panel by key: once the invoices tab is clicked, GetActivePanel(kTabControl) gives
// kInvoices, 22, not a position in the row of tabs.
constexpr Vireo::LayoutObject::Key kTabControl = 13, kAppointments = 14, kInvoices = 22, kInvoicesPortal = 23;

class TabControlViewTest : public tn::test::BrowseWindowTest {
protected:
    // The view is looked up by key at each call, so nothing is kept across a switch of panels. The
    // cast gives null when the view is not a tab control; the first test asserts this once before
    // it relies on the other helpers.
    TabLayoutObjectView* Tab() { return dynamic_cast<TabLayoutObjectView*>(ViewOf(kTabControl)); }
    TabPanelLayoutObjectView* Panel(Vireo::LayoutObject::Key key) { return Tab() ? Tab()->GetPanel(key) : nullptr; }
    // Needs a tab control that has a panel for the key, because neither pointer is checked here.
    // The press goes to the middle of the tab, clear of the left edge, which does not belong to
    // the tab.
    void ClickTab(Vireo::LayoutObject::Key key)
    {
        const Vireo::CoordRect tab = Panel(key)->GetTabRect();
        ClickAt(PointAt(key, { tab.left + tab.width / 2, tab.top + tab.height / 2 }));
    }
    std::vector<double> TabWidths()
    {
        // The checks read index 0 as the appointments tab and index 1 as the invoices tab, so they
        // depend on GetPanels() giving the panels in that order.
        std::vector<double> widths;
        for (const auto& [key, panel] : Tab()->GetPanels())
            widths.push_back(panel->GetTabWidth());
        return widths;
    }
};

TEST_F(TabControlViewTest, AClickOnATabShowsItsPanelWithoutChangingTheTabs)
{
    ASSERT_NE(Tab(), nullptr);
    ASSERT_EQ(Tab()->GetPanels().size(), 2u);
    TabPanelLayoutObjectView* appointments = Panel(kAppointments);
    TabPanelLayoutObjectView* invoices = Panel(kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), appointments) << "the first panel is shown first";
    EXPECT_TRUE(appointments->GetObjectsContainer()->IsVisible());
    EXPECT_FALSE(invoices->GetObjectsContainer()->IsVisible());
    EXPECT_EQ(appointments->GetTabHeight(), 22);
    // Taken before the first click and compared exactly after both clicks, so even a fraction of a
    // point gained or lost in a switch fails the test.
    const std::vector<double> widths = TabWidths();
    // Each tab is its label and padding; "Appointments" is the wider label.
    EXPECT_GT(widths[0], widths[1]);
    EXPECT_GT(widths[1], 2 * TabLayoutObjectView::kTabPadding);
    // The tabs stand side by side without a gap: the second begins exactly where the width of the
    // first ends.
    EXPECT_EQ(invoices->GetTabLeft(), appointments->GetTabLeft() + widths[0]);

    ClickTab(kInvoices);
    EXPECT_EQ(Tab()->GetActivePanel(), invoices);
    // The choice is kept twice, in the view and in the layout's object store, and both have to
    // change with the click.
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kInvoices);
    EXPECT_TRUE(invoices->GetObjectsContainer()->IsVisible());
    EXPECT_FALSE(appointments->GetObjectsContainer()->IsVisible());
    EXPECT_TRUE(invoices->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    EXPECT_FALSE(appointments->GetBehavior()->HasStateOn(Vireo::TNStyle::kChecked));
    EXPECT_EQ(TabWidths(), widths);
    EXPECT_NE(ViewOf(kInvoicesPortal), nullptr) << "the invoices portal is shown";

    // The left edge of a tab is not the tab's; one point in is.
    const Vireo::CoordRect tab = appointments->GetTabRect();
    EXPECT_FALSE(appointments->HitTestPanel({ appointments->GetTabLeft(), 5 }, true));
    EXPECT_TRUE(appointments->HitTestPanel({ appointments->GetTabLeft() + 1, 5 }, true));
    // The bottom edge still counts: y equal to the tab height, 22, is a hit.
    EXPECT_TRUE(appointments->HitTestPanel({ tab.left + 2, appointments->GetTabHeight() }, true));

    ClickTab(kAppointments);
    EXPECT_EQ(Tab()->GetActivePanel(), appointments);
    EXPECT_EQ(TabWidths(), widths);
}

TEST_F(TabControlViewTest, ArrowsMoveTheFocusOverTheTabsAndReturnShowsTheFocusedPanel)
{
    // The short run after the key lets the application deal with the event before the next check
    // reads the state.
    const auto press = [&](const char* characters, unsigned short code) {
        m_app.keyDown(characters, code);
        m_app.runFor(0.05);
    };
    const auto left = [&] { press("\xEF\x9C\x82", 123); };
    const auto right = [&] { press("\xEF\x9C\x83", 124); };
    const auto enter = [&] { press("\r", 36); };
    // The focus enters through the key of a panel, and an empty error means success. The active
    // object is then of the panel kind and holds two keys: the object it entered by and the panel
    // that is selected.
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kAppointments));
    m_w->UpdateWindow();
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActivePanel);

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
    // Return changed the shown panel, yet the object key is still that of the panel the focus
    // entered by. The arrows move just the selected panel key.
    EXPECT_EQ(Active()->GetObjectKey(), kAppointments) << "the keyboard stays on the control";

    // A panel-switch trigger that runs first defers the switch until the runtime performs it.
    left();
    m_w->GetDataEntryModel().SetNextAnswerTriggerPending(true);
    enter();
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kInvoices));
    // The switch held back by Return is carried out here, with a state in which nothing but the
    // window has been set. Until this call the control goes on showing the invoices.
    Vireo::TriggerState allowed;
    allowed.window = m_w;
    m_w->GetScriptRuntime()->PerformTriggerActions(m_w, nullptr, allowed);
    EXPECT_EQ(Tab()->GetActivePanel(), Panel(kAppointments));
    EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetActivePanel(kTabControl), kAppointments);
}

}
