// The bar at a document window's bottom edge: its buttons laid out from the
// left, the zoom buttons following the zoom's limits and lock, the part
// labels' toggle in layout mode and the connection's security.
#include "DocWindowFixture.h"
#include "GoldenImage.h"
#include "HeadlessApp.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/CVToggleArea.h"
#include "docwindow/CVToggleAreaPopupButton.h"
#include "docwindow/CVToggleAreaPushButton.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNBaseTopLevelView.h"
#include "docwindow/ToggleViewController.h"
#include "docwindow/TopLevelViewBackEndMac.h"
#include "text/XGraphicsTextEmulation.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNFileUser.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>


namespace {

using DEV = Vireo::DataEntryView;
using Rect = Vireo::CoordRect;

// Opens a window on demand and works the bar at its bottom edge. OpenWindow must run before the
// other helpers, which go through m_w.
class ToggleAreaTest : public tn::test::DocWindowTest {
protected:
    // Opens no window, because the test for hosted files has to set the connection beforehand.
    void SetUp() override
    {
        tn::test::DocWindowTest::SetUp();
    }
    void OpenWindow()
    {
        m_w = Open(u"Appointments");
        ASSERT_NE(m_w, nullptr);
        // A fixed frame makes the expected rectangles constant: a bar 15 high in a frame 300 high
        // starts at 285.
        m_w->GetScrollerViewController()->SetFrame({ 0, 0, 400, 300 });
        m_w->UpdateWindow();
    }
    // Looked up through the window on each call, so it follows m_w when a test opens another
    // window.
    CVToggleArea& Area() { return *m_w->GetScrollerViewController()->GetToggleArea(); }
    // Three steps are needed: the setting changes, the update pass lets the document take it, and
    // the notification makes the buttons show it.
    void Zoom(float scale)
    {
        ASSERT_FALSE(m_w->ScaleTo(scale));
        m_w->UpdateWindow();
        m_w->GetScrollerViewController()->WindowViewChangeNotification(false);
    }
    // The point lies inside even the narrowest button, 16 by 15. Releasing at the same place makes
    // the pair a click.
    void Click(IView& button)
    {
        IMouseButtonDownEvent down;
        down.location = { 3, 3 };
        button.OnMouseDown(&down);
        IMouseButtonUpEvent up;
        up.location = down.location;
        button.OnMouseUp(&up);
    }

    // As a member it exists before SetUp runs and lasts until after TearDown.
    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
};

// The widths add up from the left: 30 + 16 + 16 + 20 + 88 = 170, the width of the whole area. The
// hidden security and part label buttons take no room.
TEST_F(ToggleAreaTest, TheButtonsLineUpFromTheLeftAndTheFillerTakesTheRest)
{
    OpenWindow();
    CVToggleArea& area = Area();
    EXPECT_EQ(area.GetFrame(), (Rect { 0, 285, 170, 15 })) << "beside a legacy scroll bar";
    EXPECT_FALSE(area.GetSecurityIndicator()->IsVisible()) << "a local file";
    EXPECT_EQ(area.GetZoomPercentageButton()->GetFrame(), (Rect { 0, 0, 30, 15 }));
    EXPECT_EQ(area.GetZoomOutButton()->GetFrame(), (Rect { 30, 0, 16, 15 }));
    EXPECT_EQ(area.GetZoomInButton()->GetFrame(), (Rect { 46, 0, 16, 15 }));
    EXPECT_EQ(area.GetStatusToggle()->GetFrame(), (Rect { 62, 0, 20, 15 }));
    EXPECT_EQ(area.GetModePopup()->GetFrame(), (Rect { 82, 0, 88, 15 }));
    EXPECT_FALSE(area.GetPartLabelToggle()->IsVisible());
    EXPECT_TRUE(area.GetFiller()->IsDisabled());
    EXPECT_EQ(area.GetZoomPercentageButton()->GetTitle(), Vireo::unistring(u"100"));
    EXPECT_EQ(area.GetZoomInButton()->GetToolTipUnistring({}), Vireo::unistring(u"Zoom in"));

    // Exactly the size of the area, so the golden image holds the bar and nothing around it.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 170, 15));
    cairo_t* cr = cairo_create(surface.s);
    {
        // Declared before the graphics object that points to it, so it is destroyed after it. The
        // enclosing block ends both before the cairo context is destroyed.
        XGraphicsTextEmulation text;
        IGraphics g(cr, 170, 15);
        g.SetTextImplementation(&text);
        area.DrawTree(g, area.GetBounds());
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface.s, "toggle-area"));
}

TEST_F(ToggleAreaTest, TheZoomButtonsFollowTheLimitsAndTheLock)
{
    OpenWindow();
    CVToggleArea& area = Area();
    struct Case {
        float scale;
        bool locked;
        bool zoomOut, zoomIn, percentage;
        const char16_t* title;
    };
    // The limits are 0.25 and 4: at each one, just the button that would go further is disabled.
    // The lock disables all three zoom buttons but leaves the title.
    const Case cases[] = {
        { 1.0f, false, true, true, true, u"100" },
        { 4.0f, false, true, false, true, u"400" },
        { 0.25f, false, false, true, true, u"25" },
        { 1.0f, true, false, false, false, u"100" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.locked ? " locked" : ""));
        // Unlocked while the scale is set. The case's lock follows, and needs a notification of
        // its own because Zoom sent one before the flag changed.
        m_w->SetFlag(ControlMgr::kZoomLockedFlag, false);
        Zoom(c.scale);
        m_w->SetFlag(ControlMgr::kZoomLockedFlag, c.locked);
        m_w->GetScrollerViewController()->WindowViewChangeNotification(false);
        EXPECT_EQ(!area.GetZoomOutButton()->IsDisabled(), c.zoomOut);
        EXPECT_EQ(!area.GetZoomInButton()->IsDisabled(), c.zoomIn);
        EXPECT_EQ(!area.GetZoomPercentageButton()->IsDisabled(), c.percentage);
        EXPECT_EQ(area.GetZoomPercentageButton()->GetTitle(), Vireo::unistring(c.title));
    }
    // The last case leaves the zoom locked, which would keep the buttons below disabled.
    m_w->SetFlag(ControlMgr::kZoomLockedFlag, false);
    Zoom(1.0f);
    Click(*area.GetZoomInButton());
    EXPECT_GT(m_w->GetScaleSetting(), 1.0f);
    Click(*area.GetZoomPercentageButton());
    EXPECT_FLOAT_EQ(m_w->GetScaleSetting(), 1.0f) << "the level button goes back to 100 %";

    // Compared with the earlier state, so the check does not depend on how the window starts.
    const bool shown = m_w->IsStatusAreaVisible();
    Click(*area.GetStatusToggle());
    EXPECT_NE(m_w->IsStatusAreaVisible(), shown);
}

// The title compares the setting with the scale the document shows: "200*" while the document lags
// behind, "200" once the update pass has caught up.
TEST_F(ToggleAreaTest, AZoomTheDocumentDoesNotShowYetIsMarkedWithAStar)
{
    OpenWindow();
    CVToggleArea& area = Area();
    // The setting changes at once; the document takes it at the next pass.
    ASSERT_FALSE(m_w->ScaleTo(2.0f));
    m_w->GetScrollerViewController()->WindowViewChangeNotification(false);
    EXPECT_EQ(area.GetZoomPercentageButton()->GetTitle(), Vireo::unistring(u"200*"));
    m_w->UpdateWindow();
    m_w->GetScrollerViewController()->WindowViewChangeNotification(false);
    EXPECT_FLOAT_EQ(m_w->GetDocViewScaleFactor(), 2.0f);
    EXPECT_EQ(area.GetZoomPercentageButton()->GetTitle(), Vireo::unistring(u"200"));
}

TEST_F(ToggleAreaTest, LayoutModeAddsThePartLabelToggleAndKioskModeHidesTheArea)
{
    OpenWindow();
    ToggleViewController& toggle = *m_w->GetScrollerViewController()->GetToggleViewController();
    ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode));
    // The area takes up the new mode at idle time, so the checks have to wait for it.
    m_w->OnIdle();
    EXPECT_TRUE(Area().GetPartLabelToggle()->IsVisible());
    // The part label toggle adds its 20 to the 170. It goes in at 82, which moves the mode popup
    // from 82 to 102.
    EXPECT_EQ(Area().GetControlsWidth(), 190);
    EXPECT_EQ(toggle.GetToggleAreaWidth(), 190);
    EXPECT_EQ(Area().GetPartLabelToggle()->GetFrame(), (Rect { 82, 0, 20, 15 }));
    EXPECT_EQ(Area().GetModePopup()->GetFrame().left, 102);
    EXPECT_EQ(Area().GetModePopup()->GetTitle(), Vireo::unistring(u"Layout"));
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
    m_w->OnIdle();
    EXPECT_FALSE(Area().GetPartLabelToggle()->IsVisible());
    EXPECT_EQ(Area().GetControlsWidth(), 170);

    toggle.SetKioskMode(true);
    EXPECT_FALSE(Area().IsVisible());
    // A hidden area reports no width, so it claims no room at the bottom edge.
    EXPECT_EQ(toggle.GetToggleAreaWidth(), 0);
    toggle.SetKioskMode(false);
    EXPECT_FALSE(Area().IsVisible()) << "leaving kiosk mode changes nothing";
}

// What screen readers are told of the area and its buttons.
// The pointer over a button shows its tooltip through the window's native view.
TEST_F(ToggleAreaTest, TheButtonUnderThePointerShowsItsTooltip)
{
    OpenWindow();
    CVToggleAreaPushButton& zoomIn = *Area().GetZoomInButton();
    // The back end is asked of the topmost view, so the loop climbs until there is no parent.
    IView* root = &zoomIn;
    while (root->GetParent())
        root = root->GetParent();
    // The cast gives null for another kind of back end, and the check then stops the test before
    // it is used.
    auto* backEnd = dynamic_cast<TopLevelViewBackEndMac*>(root->GetTopLevelBackEnd());
    ASSERT_NE(backEnd, nullptr);
    const Rect b = zoomIn.GetBounds();
    // The middle of the button, converted from its own coordinates to those the root's mouse
    // events use.
    const Vireo::CoordPoint over = zoomIn.ConvertPointToView({ b.width / 2, b.height / 2 }, nullptr);
    EventSystem::Get().SystemEventRelativeToView_MouseMove(root, over, 0, 0, true);
    // The tooltip is optional; "(none)" tells a missing one from an empty one and reads well in a
    // failure.
    EXPECT_EQ(backEnd->GetNativeBaseView()->toolTip().value_or("(none)"), "Zoom in");
    EventSystem::Get().SystemEventRelativeToView_MouseLeave(root, over, 0, 0);
    EXPECT_EQ(backEnd->GetNativeBaseView()->toolTip().value_or("(none)"), "(none)");
}

TEST_F(ToggleAreaTest, ScreenReadersHearTheAreaAndItsButtons)
{
    OpenWindow();
    CVToggleArea& area = Area();
    EXPECT_FALSE(area.Automation_IsIgnored());
    EXPECT_EQ(area.Automation_GetTitle(), "Toggle Area");
    EXPECT_EQ(area.Automation_GetAutomationIdentificationAsUTF8String(), "Toggle Area View");
    CVToggleAreaPushButton& zoomIn = *area.GetZoomInButton();
    EXPECT_EQ(zoomIn.Automation_GetTitle(), "Zoom in") << "a button is titled by its tooltip";
    EXPECT_EQ(zoomIn.Automation_GetAutomationIdentificationAsUTF8String(), "Toggle Area Push Button");
    EXPECT_EQ(zoomIn.Automation_GetViewType(), 2);
    EXPECT_EQ(area.GetModePopup()->Automation_GetTitle(), "Mode");
    EXPECT_EQ(area.GetModePopup()->Automation_GetAutomationIdentificationAsUTF8String(), "Toggle Area Popup Button");

    std::vector<int32_t> heard;
    // Other views may report too, so only notices from this button are kept.
    ViewSystem::SetAutomationListener([&](IView& view, int32_t notice) {
        if (&view == &zoomIn)
            heard.push_back(notice);
    });
    const float before = m_w->GetScaleSetting();
    zoomIn.Automation_Invoke();
    // The listener refers to local variables, so it has to be removed before they go out of scope.
    ViewSystem::SetAutomationListener({});
    EXPECT_GT(m_w->GetScaleSetting(), before) << "invoking acts as a click";
    // One invocation gives exactly one notice from the button.
    EXPECT_EQ(heard, (std::vector<int32_t> { 3 }));

    m_w->GetScrollerViewController()->GetToggleViewController()->SetKioskMode(true);
    EXPECT_TRUE(area.Automation_IsIgnored());
    EXPECT_TRUE(zoomIn.Automation_IsIgnored()) << "hidden with the area";
}

// The indicator shows for verified and encrypted connections and stays hidden for a plain one, as
// it does for a local file.
TEST_F(ToggleAreaTest, AHostedFileShowsItsConnectionsSecurity)
{
    struct Case {
        int32_t connection;
        bool shown;
        const char16_t* tooltip;
    };
    const Case cases[] = {
        { Vireo::DBHostConnection::kVerifiedConnection, true,
            u"The connection to the host is encrypted and its certificate is verified." },
        { Vireo::DBHostConnection::kEncryptedConnection, true, u"The connection to the host is encrypted." },
        { Vireo::DBHostConnection::kPlainConnection, false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        Vireo::RefCountedObjPtr<Vireo::DBHostConnection> host(new Vireo::DBHostConnection);
        host->connectionType = c.connection;
        // Set before the window opens, so that the bar is built with this connection in place.
        m_fu->SetHostConnection(host);
        OpenWindow();
        CVToggleAreaPushButton& indicator = *Area().GetSecurityIndicator();
        EXPECT_EQ(indicator.IsVisible(), c.shown);
        // The indicator adds its 16 to the 170 and pushes the buttons to the right, so the zoom
        // percentage starts at 16 instead of 0.
        EXPECT_EQ(Area().GetControlsWidth(), c.shown ? 186 : 170);
        if (c.shown) {
            EXPECT_TRUE(indicator.HasImage());
            EXPECT_EQ(indicator.GetToolTipUnistring({}), Vireo::unistring(c.tooltip));
            EXPECT_EQ(indicator.GetFrame(), (Rect { 0, 0, 16, 15 }));
            EXPECT_EQ(Area().GetZoomPercentageButton()->GetFrame().left, 16);
        }
        // Each case needs a new window, so this one is closed, and m_w is reset to avoid pointing
        // at a freed window.
        ASSERT_TRUE(m_session.CloseWindow(*m_w, true));
        m_w = nullptr;
    }
    // Takes the connection off the shared file user again before the fixture is torn down.
    m_fu->SetHostConnection(nullptr);
}

}
