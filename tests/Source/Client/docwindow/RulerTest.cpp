// The rulers of a document window and the unit tile where they meet: their
// places around the document, their ticks in each unit, the markers of the
// text ruler that the user drags, and guides pulled out of the graphic ruler.
#include "DocWindowFixture.h"
#include "GoldenImage.h"
#include "HeadlessApp.h"

#include "DesignSurface/LayoutView.h"
#include "docwindow/CVRulerView.h"
#include "docwindow/CVUnitTileView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/RULER.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/UnitTileViewController.h"
#include "DesignSurface/GuideView.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/LAY.h"
#include "layoutmode/SelectionPropMgr.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"
#include "text/XGraphicsTextEmulation.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSWindow.h"
#include "docwindow/DocWinControllerMac.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using DEV = Vireo::DataEntryView;
using Rect = Vireo::CoordRect;
using Marker = tagRulerMarker;

// The location is handed to a view's handler as it stands, so give it in that view's own
// coordinates. Presses alone take modifiers and a click count; the drag and release builders below
// set nothing but the location.
IMouseButtonDownEvent Down(double x, double y, uint32_t modifiers = 0, int32_t clicks = 1, int32_t button = 0)
{
    IMouseButtonDownEvent e;
    e.location = { x, y };
    e.modifiers = modifiers;
    e.clickCount = clicks;
    e.button = button;
    return e;
}

IMouseDragEvent Drag(double x, double y)
{
    IMouseDragEvent e;
    e.location = { x, y };
    return e;
}

IMouseButtonUpEvent Up(double x, double y)
{
    IMouseButtonUpEvent e;
    e.location = { x, y };
    return e;
}

// Left indent 20, first line 10 further, right indent 30.
Vireo::ParagraphStyle Indented()
{
    Vireo::ParagraphStyle style;
    style.leftMargin = 20;
    style.firstIndent = 10;
    style.rightMargin = 30;
    return style;
}

// Draws a view as it shows at (x, y) of the picture.
void DrawAt(IGraphics& g, IView& view, double x, double y)
{
    // Subtracting the origin of the bounds puts their top left corner at (x, y) even when the
    // bounds do not start at 0. The clip is set after the translation and so is in the view's
    // coordinates. Saving and restoring the state keeps one call's offset and clip from adding to
    // the next when several views share a picture.
    const Rect b = view.GetBounds();
    g.SaveState();
    g.Translate(x - b.left, y - b.top);
    g.ClipToRect(b);
    view.DrawTree(g, b);
    g.RestoreState();
}

// Opens one window per test and gives short names to the parts around its document. The text hooks
// are lambdas without captures, so what they read and report lives in static members, which
// outlast a test and have to be reset in TearDown.
class RulerTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        tn::test::DocWindowTest::SetUp();
        m_w = Open(u"Appointments");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // m_w without checking it.
        ASSERT_NE(m_w, nullptr);
        // 400 by 300 for the rulers and the content, beside the scrollers.
        Scroller().SetFrame({ 0, 0, 400 + ScrollView::kScrollerSize, 300 + ScrollView::kScrollerSize });
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        // The hooks are global to the program. Left in place, they would go on answering for this
        // test's text in the tests that follow.
        RULER_SetTextHooks({});
        sEdited.reset();
        sTabFormatted = -1;
        // This is a plain pointer to a view that m_text owns. The view goes with the fixture
        // object while the static stays, so it must not keep the old address. sStyle needs no
        // reset because EditText assigns it before it installs the hooks.
        sTextView = nullptr;
        tn::test::DocWindowTest::TearDown();
    }

    ScrollerViewController& Scroller() { return *m_w->GetScrollerViewController(); }
    RulerViewController& H() { return *Scroller().GetHorizontalRuler(); }
    RulerViewController& V() { return *Scroller().GetVerticalRuler(); }
    CVRulerView& HView() { return *H().GetRulerView(); }
    CVUnitTileView& Tile() { return *Scroller().GetUnitTileController()->GetTileView(); }
    bool Installed(const AuxRulerViewController& c) { return Scroller().IsAuxRulerViewInstalled(&c); }
    Rect Area(const AuxRulerViewController& c) { return c.GetScrollableContent()->GetFrame(); }
    // A false result from SetUserMode means success, as with ScaleTo and GotoObject below. A fatal
    // assertion in a helper like this one ends the helper, not the test that called it, so callers
    // check the installed rulers themselves where it matters.
    void EnterLayoutModeWithRulers()
    {
        ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode));
        m_w->OnIdle();
        m_w->SetShowRulers(true);
        m_w->UpdateWindow();
    }
    // Press and release share one point with no drag between them. To try leaving a view before
    // the release, send the three events separately.
    void Click(IView& view, double x, double y)
    {
        auto down = Down(x, y);
        view.OnMouseDown(&down);
        auto up = Up(x, y);
        view.OnMouseUp(&up);
    }

    // A text being edited: a plain view in the layout, 300 wide, whose
    // paragraph the window's selection holds.
    void EditText(const Vireo::ParagraphStyle& style)
    {
        // The layout as stored and the window's copy of it.
        m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->SetPrintFlags(Vireo::TNLayout::kTextRuler);
        m_w->GetLayout()->SetPrintFlags(Vireo::TNLayout::kTextRuler);
        LayoutView* layout = m_w->GetDocViewController()->GetLayoutView();
        ASSERT_NE(layout, nullptr);
        // m_text holds a reference of the fixture's own, next to the layout's child entry;
        // sTextView is the same view without ownership, for the hook to return.
        m_text = Vireo::MakeRefCounted<IView>();
        m_text->SetFrame({ 50, 40, 300, 60 });
        layout->AddChild(m_text.get());
        sTextView = m_text.get();
        sStyle = style;
        // The first hook says which view is being edited, and null means none. The second supplies
        // the paragraph's style, the third records the last style the ruler applied, and the
        // fourth the index of the tab whose format was asked for. Returning true reports success
        // to the ruler, so a test can tell from sEdited whether an edit got through.
        RULER_SetTextHooks({ [](TNDocWindow&) { return sTextView; },
            [](TNDocWindow&, Vireo::ParagraphStyle& s) {
                s = sStyle;
                return true;
            },
            [](TNDocWindow&, const Vireo::ParagraphStyle& s) {
                sEdited = s;
                return true;
            },
            [](TNDocWindow&, int16_t tab) { sTabFormatted = tab; } });
        // The ruler follows a text being edited: the window's active object.
        ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(1));
        Vireo::ActiveObjectBase* active = m_w->GetDataEntryModel().GetActiveObject();
        ASSERT_NE(active, nullptr);
        // The state is reset just when the object is not a text already.
        if (active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveText)
            active->ResetState(Vireo::ActiveObjectBase::kActiveText);
        m_w->UpdateWindow();
        ASSERT_TRUE(m_w->IsTextRulerEnabled());
        ASSERT_TRUE(H().IsActiveRuler());
        double width = 0;
        // Fills m_start with the place on the ruler where the text begins. Marker locations count
        // from there, so a press on a marker at location 20 goes to m_start + 20. The width equals
        // that of the text's frame, 300.
        H().GetActiveRulerRange(m_start, width);
        ASSERT_EQ(width, 300);
    }
    // Reads the paragraph from the window's selection, while sEdited holds what the hook received.
    // Comparing both shows that an edit reached the text and the selection alike.
    const Vireo::ParagraphStyle& Para() { return m_w->GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle(); }
    // A press, drags and a release on the text ruler, at locations along the band.
    void DragMarker(double from, double to, double across = 15, uint32_t modifiers = 0)
    {
        // Both ends count from the start of the text, not from the ruler's left edge. The height
        // across the band decides what the press takes: in these tests 15 takes a margin marker,
        // 12 an existing tab, and 4 falls above the markers and makes a new tab.
        auto down = Down(m_start + from, across, modifiers);
        HView().OnMouseDown(&down);
        auto drag = Drag(m_start + to, across);
        HView().OnMouseDrag(&drag);
        auto up = Up(m_start + to, across);
        HView().OnMouseUp(&up);
    }

    static inline IView* sTextView = nullptr;
    static inline Vireo::ParagraphStyle sStyle;
    // Empty until the ruler applies a style, so a test can reset it and then prove that an action
    // made no edit.
    static inline std::optional<Vireo::ParagraphStyle> sEdited;
    // Tab indexes start at 0, so -1 stands for no request.
    static inline int sTabFormatted = -1;

    // Members are destroyed in reverse order, so m_text lets go of its view while this object
    // still exists. Keep it declared ahead of m_text.
    tn::test::HeadlessApp m_app;
    // Not owned here. A test that closes the window sets it to null.
    TNDocWindow* m_w = nullptr;
    Vireo::RefCountedObjPtr<IView> m_text;
    double m_start = 0;
};

TEST_F(RulerTest, LayoutModeRulersTakeTheTopAndLeftEdgesWithTheTileInTheirCorner)
{
    EXPECT_FALSE(Scroller().ReinstallRulersIfNeeded()) << "browse mode shows no ruler";
    EnterLayoutModeWithRulers();
    ASSERT_TRUE(Installed(H()));
    ASSERT_TRUE(Installed(V()));
    ASSERT_GE(Scroller().GetAuxRulerViews().size(), 2u);
    // The order matters as well as the presence: the horizontal ruler comes first in the list.
    EXPECT_EQ(Scroller().GetAuxRulerViews()[0], &H());
    EXPECT_EQ(Scroller().GetAuxRulerViews()[1], &V());
    // The tile takes a 22 by 22 corner of the 400 by 300 area. That leaves the horizontal ruler
    // 400 - 22 = 378 wide and the vertical one 300 - 22 = 278 high, and the content gets the 378
    // by 278 that remain.
    EXPECT_EQ(Area(H()), (Rect { 22, 0, 378, 22 })) << "right of the tile";
    EXPECT_EQ(Area(V()), (Rect { 0, 22, 22, 278 }));
    EXPECT_EQ(Scroller().GetScrollView()->GetContentFrame(), (Rect { 22, 22, 378, 278 }));
    EXPECT_TRUE(Scroller().GetUnitTileController()->IsInstalled());
    EXPECT_EQ(Tile().GetFrame(), (Rect { 0, 0, 22, 22 }));
    EXPECT_EQ(Tile().GetParent(), Scroller().GetScrollView());
    EXPECT_EQ(EventSystem::Get().EventHookCount(), 2u) << "both rulers see the window's events";
    // Screen readers tell the rulers apart.
    for (RulerViewController* ruler : { &H(), &V() }) {
        const CVRulerView* view = ruler->GetRulerView();
        const std::string name = ruler == &H() ? "Horizontal Ruler" : "Vertical Ruler";
        EXPECT_FALSE(view->Automation_IsIgnored());
        EXPECT_EQ(view->Automation_GetTitle(), name);
        EXPECT_EQ(view->Automation_GetAutomationIdentificationAsUTF8String(), name);
        // The ruler's empty child covers it but never takes a press from it.
        ASSERT_FALSE(view->GetChildren().empty());
        EXPECT_EQ(view->GetChildren()[0]->GetFrame().width, view->GetBounds().width);
        // The hit test is not a const method, hence the cast. The answer has to be the ruler
        // itself, although the child lies over the same point.
        EXPECT_EQ(const_cast<CVRulerView*>(view)->GetViewHit({ 10, 10 }), view);
    }

    m_w->SetShowRulers(false);
    EXPECT_FALSE(Installed(H()));
    EXPECT_FALSE(Installed(V()));
    EXPECT_EQ(Tile().GetParent(), nullptr);
    EXPECT_FALSE(Scroller().GetUnitTileController()->IsInstalled());
    EXPECT_EQ(EventSystem::Get().EventHookCount(), 0u);
    // With the rulers gone the content has the whole area again, and the hook count of 0 above
    // shows that neither ruler still listens to events.
    EXPECT_EQ(Scroller().GetScrollView()->GetContentFrame(), (Rect { 0, 0, 400, 300 }));

    m_w->SetShowRulers(true);
    ASSERT_TRUE(Installed(H()));
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
    m_w->OnIdle();
    m_w->UpdateWindow();
    EXPECT_FALSE(Installed(H())) << "leaving layout mode removes the rulers";
    EXPECT_FALSE(Installed(V()));
}

TEST_F(RulerTest, UnitsSpaceTheTicksAndTheTileCyclesThemBackInThreeClicks)
{
    EnterLayoutModeWithRulers();
    // The rows follow the order of the clicks. Each round checks one row and then clicks, so the
    // next row is checked in the state that click left; the last row repeats the first to prove
    // the cycle closes.
    struct Case {
        int16_t windowUnits;
        RulerViewController::RulerUnit unit;
        double spacing;
        int32_t subdivisions;
        const char16_t* name;
    };
    // Clicking the tile goes from inches to centimetres to points and back.
    const Case cases[] = {
        { 0, RulerViewController::kInches, 72, 8, u"in" },
        { 1, RulerViewController::kCentimeters, 72 * 0.3937008, 4, u"cm" },
        { 2, RulerViewController::kPoints, 100, 10, u"pt" },
        { 0, RulerViewController::kInches, 72, 8, u"in" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.windowUnits));
        EXPECT_EQ(m_w->GetRulerUnits(), c.windowUnits);
        EXPECT_EQ(H().GetRulerUnit(), c.unit);
        // One centimetre is 72 * 0.3937008 = 28.3464576 points, which floating point need not
        // reproduce exactly after a subtraction of two positions. The tolerance allows for that.
        EXPECT_NEAR(HView().GetUnitMarkPosition(1) - HView().GetUnitMarkPosition(0), c.spacing, 1e-9);
        EXPECT_EQ(HView().GetSubdivisions(), c.subdivisions);
        EXPECT_EQ(Tile().GetUnitName(), Vireo::unistring(c.name));
        Click(Tile(), 11, 11);
    }
    // A press that leaves the tile before the release changes nothing.
    auto down = Down(11, 11);
    Tile().OnMouseDown(&down);
    EXPECT_TRUE(Tile().IsPressed());
    // The tile is 22 wide, so x = 40 lies outside it.
    auto away = Drag(40, 11);
    Tile().OnMouseDrag(&away);
    EXPECT_FALSE(Tile().IsPressed());
    auto up = Up(40, 11);
    Tile().OnMouseUp(&up);
    // The loop clicks after its last row too, which moves the units on from 0 to 1. The press that
    // left the tile has to keep that 1.
    EXPECT_EQ(m_w->GetRulerUnits(), 1);

    // The graphic ruler counts from the part labels' column, and zooms with the window.
    EXPECT_EQ(H().GetRulerOriginOffset(), 20);
    EXPECT_EQ(V().GetRulerOriginOffset(), 0);
    ASSERT_FALSE(m_w->ScaleTo(2.0f));
    m_w->UpdateWindow();
    m_w->SetRulerUnits(0);
    // Units are back to inches, so at a scale of 2 one unit takes 72 * 2 = 144.
    EXPECT_EQ(HView().GetUnitMarkPosition(1) - HView().GetUnitMarkPosition(0), 144);
    EXPECT_EQ(HView().GetUnitMarkPosition(0), 20) << "the labels' column keeps its width";
}

TEST_F(RulerTest, GraphicRulersMatchTheirGoldenImageInEachUnit)
{
    EnterLayoutModeWithRulers();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 230, 3 * 125));
    cairo_t* cr = cairo_create(surface.s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        // The inner block ends the drawing objects before cairo_destroy releases the context they
        // draw on. The text implementation is declared ahead of the graphics that uses it, so it
        // is destroyed after it.
        XGraphicsTextEmulation text;
        IGraphics g(cr, 230, 3 * 125);
        g.SetTextImplementation(&text);
        for (int i = 0; i < 3; ++i) {
            m_w->SetRulerUnits(int16_t(i));
            Scroller().GetUnitTileController()->Update(false);
            const double y = i * 125;
            // The three views are placed as in the window: the tile in the corner, one ruler 22 to
            // its right and the other 22 below it. The vertical ruler is 278 high and runs past
            // its strip of 125, so the strips must be drawn from top to bottom; the tile and the
            // horizontal ruler of the next strip then go over the part that runs on.
            DrawAt(g, Tile(), 0, y);
            DrawAt(g, HView(), 22, y);
            DrawAt(g, *V().GetRulerView(), 0, y + 22);
        }
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface.s, "graphic-rulers"));
}

TEST_F(RulerTest, AnUpdateOutsideTheRulerDrawsNothing)
{
    EnterLayoutModeWithRulers();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40));
    cairo_t* cr = cairo_create(surface.s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    {
        IGraphics g(cr, 40, 40);
        const Rect b = HView().GetBounds();
        // The update rectangle starts 10 beyond the right edge. The test sets no clip of its own
        // and draws at the picture's corner, so a ruler that ignored the rectangle would paint
        // over the red pixel at (0, 0).
        HView().DrawView(g, { b.Right() + 10, b.top, 20, 20 });
    }
    cairo_destroy(cr);
    EXPECT_EQ(tn::test::Pixel(surface.s, 0, 0), 0xFFFF0000u) << "not even the background";
}

TEST_F(RulerTest, WithoutAControllerTheRulerCountsHundredsOfPoints)
{
    Vireo::RefCountedObjPtr<CVRulerView> view(new CVRulerView());
    // The empty second argument leaves the ruler without a controller. It then falls back to marks
    // 100 apart with 10 subdivisions, and a position in the view is also the marker location: 37
    // stays 37.
    view->InitRuler(CVRulerView::kHorizontal, {}, 12);
    view->SetFrame({ 0, 0, 300, 22 });
    EXPECT_FALSE(view->IsTextRuler());
    EXPECT_EQ(view->GetUnitMarkPosition(2), 200);
    EXPECT_EQ(view->GetSubdivisions(), 10);
    EXPECT_EQ(view->GetHashMarkLength(3), 7);
    EXPECT_EQ(view->GetBaselinePosition(), 0.5);
    EXPECT_EQ(view->GetMarkerLocationAtViewPosition(37), 37);
}

TEST_F(RulerTest, TheHairlineFollowsTheMouseAnywhereInTheWindowInLayoutMode)
{
    NSApplication::sharedApplication();
    EnterLayoutModeWithRulers();
    ASSERT_FALSE(H().ShouldDrawRulerHair()) << "the window is not active yet";
    // The hairline depends on the window being active, so the window is made key before the mouse
    // moves.
    m_w->GetWindowController()->GetNativeWindowPtr()->makeKeyAndOrderFront(nullptr);
    m_w->UpdateWindow();
    ASSERT_TRUE(H().ShouldDrawRulerHair());
    IView* document = Scroller().GetScrollView()->GetDocumentView();
    IView* root = document->GetRootView();
    // The point is taken in the document, away from both rulers, and sent through the root view.
    // This shows that the rulers get the move from the window's events and not from a mouse over
    // themselves.
    const Vireo::CoordPoint inRoot = document->ConvertPointToView({ 130, 90 }, root);
    EventSystem::Get().SystemEventRelativeToView_MouseMove(root, inRoot, 0, 0, true);
    // Each ruler converts the same point into its own coordinates and keeps the part along its
    // length: x for the horizontal one, y for the vertical one. The expected value is narrowed to
    // float to match the stored precision.
    EXPECT_EQ(HView().GetRulerHairPosition(), float(HView().ConvertPointFromView(inRoot, nullptr).x));
    EXPECT_EQ(V().GetRulerView()->GetRulerHairPosition(), float(V().GetRulerView()->ConvertPointFromView(inRoot, nullptr).y));
}

TEST_F(RulerTest, AGuideDraggedOutOfTheRulerIsAddedUnlessDroppedBackOnIt)
{
    ASSERT_FALSE(H().AllowRulerGuesture()) << "guides belong to layout mode";
    EnterLayoutModeWithRulers();
    ASSERT_TRUE(H().AllowRulerGuesture());
    GuideViewManager* guides = m_w->GetGuideViewManager();
    ASSERT_NE(guides, nullptr);

    // All locations in a ruler drag stay in the ruler's coordinates, even outside it. The band is
    // 22 high, so y = 10 is on the ruler and y = 80 is out over the document.
    auto down = Down(100, 10);
    HView().OnMouseDown(&down);
    EXPECT_EQ(HView().GetDefaultCursor(), IView::kCursorHorizontalRuler);
    auto out = Drag(100, 80);
    HView().OnMouseDrag(&out);
    ASSERT_NE(guides->GetDraggedGuide(), nullptr);
    EXPECT_TRUE(guides->GetDraggedGuide()->IsVisible());
    auto up = Up(100, 80);
    HView().OnMouseUp(&up);
    EXPECT_EQ(HView().GetDefaultCursor(), IView::kCursorArrow);
    ASSERT_EQ(guides->GetGuides().size(), 1u);
    EXPECT_EQ(guides->GetGuides()[0].orientation, GuideView::kHorizontal);
    LayoutView* layout = m_w->GetDocViewController()->GetLayoutView();
    // The guide keeps a whole number in the layout's coordinates, so the drop point is converted
    // from the ruler first and rounded after that.
    EXPECT_EQ(guides->GetGuides()[0].position, std::round(layout->ConvertPointFromView({ 100, 80 }, &HView()).y));
    // Stored in the layout as one undo step; undo takes it away, redo and
    // a rebuilt layout view show it again.
    const Vireo::GuideList& stored = m_w->GetLayout()->GetGuideList();
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.Get(0).type, Vireo::TGuide::kHorizontal);
    EXPECT_EQ(guides->GetGuideViews().size(), 1u);
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    EXPECT_EQ(undo.UndoCount(), 1u);
    EXPECT_EQ(undo.GetUndoOperation(), Vireo::kUndoGuides);
    undo.Undo();
    m_w->UpdateWindow();
    // The list is fetched from the layout again after the undo and the redo, so these checks do
    // not rely on the earlier reference still being current.
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().GetCount(), 0);
    EXPECT_TRUE(guides->GetGuideViews().empty());
    undo.Redo();
    m_w->UpdateWindow();
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().GetCount(), 1);
    EXPECT_EQ(guides->GetGuideViews().size(), 1u);

    // Back over the ruler: hidden, and gone at the release.
    HView().OnMouseDown(&down);
    HView().OnMouseDrag(&out);
    auto back = Drag(100, 10);
    HView().OnMouseDrag(&back);
    // The dragged guide still exists while it is hidden, so moving out again could show it. It is
    // the release over the ruler that discards it.
    ASSERT_NE(guides->GetDraggedGuide(), nullptr);
    EXPECT_FALSE(guides->GetDraggedGuide()->IsVisible());
    auto release = Up(100, 10);
    HView().OnMouseUp(&release);
    EXPECT_EQ(guides->GetGuides().size(), 1u);
    EXPECT_EQ(guides->GetDraggedGuide(), nullptr);
    EXPECT_EQ(undo.UndoCount(), 1u) << "a discarded guide leaves no undo step";

    // The vertical ruler gives a vertical guide.
    CVRulerView& vertical = *V().GetRulerView();
    // On this ruler x runs across the band and y along it, so the drag leaves by growing x from 5
    // to 90.
    auto vDown = Down(5, 100);
    vertical.OnMouseDown(&vDown);
    auto vOut = Drag(90, 100);
    vertical.OnMouseDrag(&vOut);
    auto vUp = Up(90, 100);
    vertical.OnMouseUp(&vUp);
    ASSERT_EQ(m_w->GetLayout()->GetGuideList().GetCount(), 2);
    // The new guide is added at the end: index 0 is still the horizontal one from the redo.
    EXPECT_EQ(m_w->GetLayout()->GetGuideList().Get(1).type, Vireo::TGuide::kVertical);
    EXPECT_EQ(guides->GetGuides()[1].orientation, GuideView::kVertical);
    EXPECT_EQ(undo.UndoCount(), 2u);

    // Saving the layout keeps its guides.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    // The layout is read from the file's catalog, not from the window, so the comparison is
    // between the stored copy and the edited one.
    const auto saved = m_w->GetFileUser().GetLayoutCatalog().GetLayout(m_w->GetLayoutKey());
    EXPECT_EQ(saved->GetGuideList(), m_w->GetLayout()->GetGuideList());
}

TEST_F(RulerTest, TheTextRulerOverTheEditedTextShowsItsParagraphsMarkers)
{
    Vireo::ParagraphStyle style = Indented();
    style.tabs = { { 60, 1 }, { 120, 2 }, { 180, 3 }, { 240, 4 } };
    EditText(style);
    ASSERT_TRUE(Installed(H())) << "the layout shows the text ruler";
    EXPECT_FALSE(Installed(V()));
    // Without a vertical ruler there is no corner to leave free, so the band spans the full 400.
    EXPECT_EQ(Area(H()), (Rect { 0, 0, 400, 22 }));
    EXPECT_EQ(HView().GetRulerBounds(), (Rect { m_start, 2.5, 300, 16 }));
    EXPECT_EQ(H().GetRulerOriginOffset(), 0);
    EXPECT_EQ(HView().GetMarkerLocationAtViewPosition(m_start + 45), 45);

    // Margins: left, right from the far end, first line from the left indent.
    EXPECT_EQ(H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kLeftIndent).location, 20);
    EXPECT_EQ(H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kRightIndent).location, 270);
    EXPECT_EQ(H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kFirstLine).location, 30);
    // Tab indexes start at 0, so 2 is the stop at 180, whose alignment is 3.
    EXPECT_EQ(H().GetMarkerOfTypeAndIndex(Marker::kTab, 2).image, Marker::kRightTabImage);
    // The marker is 13 wide and centred on its location, so its left edge lies 6.5 before m_start
    // + 30.
    EXPECT_EQ(HView().GetMarkerRect(H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kFirstLine)),
        (Rect { m_start + 30 - 6.5, 6.5, 13, 3 }));

    // In inches, centimetres and points, one above the other.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 3 * 22));
    cairo_t* cr = cairo_create(surface.s);
    {
        XGraphicsTextEmulation text;
        IGraphics g(cr, 400, 3 * 22);
        g.SetTextImplementation(&text);
        for (int i = 0; i < 3; ++i) {
            m_w->SetRulerUnits(int16_t(i));
            DrawAt(g, HView(), 0, i * 22);
        }
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface.s, "text-ruler"));

    // Editing ends: the ruler goes back to the graphic kind.
    sTextView = nullptr;
    m_w->UpdateWindow();
    EXPECT_FALSE(m_w->IsTextRulerEnabled());
    EXPECT_FALSE(H().IsActiveRuler());
}

TEST_F(RulerTest, MarkerDragsKeepTheirLimits)
{
    Vireo::ParagraphStyle style = Indented();
    EditText(style);
    const Marker left = H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kLeftIndent);
    const Marker right = H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kRightIndent);
    const Marker first = H().GetMarkerOfTypeAndIndex(Marker::kMargin, Marker::kFirstLine);
    const Marker tab = H().CreateTab(10);
    struct Case {
        const Marker& marker;
        bool moveAlone;
        float minimum, maximum;
    };
    // w 300, l 20, f 10, r 30.
    const Case cases[] = {
        { tab, false, 0, 300 },
        { left, true, 0, 268 },
        { left, false, 0, 258 },
        { right, false, 32, 300 },
        { first, false, 0, 268 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker.type << "/" << c.marker.index << " alone " << c.moveAlone);
        EXPECT_EQ(H().GetMinimalLimitOfMarker(c.marker, c.moveAlone), c.minimum);
        EXPECT_EQ(H().GetMaximalLimitOfMarker(c.marker, c.moveAlone), c.maximum);
    }
    // A hanging first line lets the left indent go right of 0 only.
    style.firstIndent = -15;
    m_w->GetSelectionPropMgr().GetSelectionAttrs().SetParaStyle(style);
    // The first line now starts 15 left of the indent, so the indent must stay at 15 or more to
    // keep that line from passing 0. On the right side the indent itself is the furthest point,
    // giving 268 without a deduction and 20 + 2 = 22 for the right indent. The markers were made
    // before the change, so the limits come from the selection's paragraph.
    EXPECT_EQ(H().GetMinimalLimitOfMarker(left, false), 15);
    EXPECT_EQ(H().GetMaximalLimitOfMarker(left, false), 268);
    EXPECT_EQ(H().GetMinimalLimitOfMarker(right, false), 22);
}

TEST_F(RulerTest, DraggingTheIndentsChangesTheEditedParagraph)
{
    EditText(Indented());

    // The first line follows the left indent.
    DragMarker(20, 60);
    ASSERT_TRUE(sEdited);
    EXPECT_EQ(sEdited->leftMargin, 60);
    EXPECT_EQ(sEdited->firstIndent, 10);
    EXPECT_EQ(Para().leftMargin, 60);
    EXPECT_EQ(m_w->GetSelectionPropMgr().GetSelectionAttrs().GetParaMask(), 0u) << "cleared once applied";

    // Moving alone, the first line keeps its place.
    DragMarker(60, 40, 15, CVRulerView::kMoveAloneModifier);
    EXPECT_EQ(sEdited->leftMargin, 40);
    EXPECT_EQ(sEdited->leftMargin + sEdited->firstIndent, 70);

    // The right indent stops 2 short of the first line's start.
    DragMarker(270, 5);
    EXPECT_EQ(sEdited->rightMargin, 300 - 72);

    // A double click on a margin marker does nothing.
    sEdited.reset();
    auto twice = Down(m_start + 40, 15, 0, 2);
    HView().OnMouseDown(&twice);
    EXPECT_FALSE(HView().IsTracking());
    EXPECT_FALSE(sEdited);
}

TEST_F(RulerTest, TabsAreAddedOnTheBandAndRemovedWhenDraggedOffIt)
{
    EditText({});
    // A click where no marker is makes a tab; dragged past the end it stops at the range's width.
    DragMarker(150, 400, 4);
    ASSERT_EQ(Para().tabs.size(), 1u);
    EXPECT_EQ(Para().tabs[0].position, 300);
    EXPECT_EQ(Para().tabs[0].alignment, 1);

    // A new tab released below the band is not made.
    DragMarker(150, 150, 4);
    ASSERT_EQ(Para().tabs.size(), 2u);
    auto down = Down(m_start + 100, 4);
    HView().OnMouseDown(&down);
    EXPECT_TRUE(HView().GetDraggedMarker().isNew);
    // At y = 30 the pointer is below the band, which is 22 high. The same event serves again for
    // the existing tab further down.
    auto off = Drag(m_start + 100, 30);
    HView().OnMouseDrag(&off);
    EXPECT_EQ(HView().GetDraggedMarker().level, Marker::kOffBandLevel);
    auto up = Up(m_start + 100, 30);
    HView().OnMouseUp(&up);
    EXPECT_EQ(Para().tabs.size(), 2u);

    // Dragged off and back before the release, a tab stays; released off the band, it is gone.
    auto press = Down(m_start + 150, 12);
    HView().OnMouseDown(&press);
    ASSERT_FALSE(HView().GetDraggedMarker().isNew);
    ASSERT_NE(H().GetGuideView(), nullptr);
    HView().OnMouseDrag(&off);
    EXPECT_FALSE(H().GetGuideView()->IsVisible()) << "no guide for a tab that would go";
    auto back = Drag(m_start + 150, 12);
    HView().OnMouseDrag(&back);
    EXPECT_TRUE(H().GetGuideView()->IsVisible());
    auto release = Up(m_start + 150, 12);
    HView().OnMouseUp(&release);
    EXPECT_EQ(Para().tabs.size(), 2u);
    EXPECT_EQ(H().GetGuideView(), nullptr);

    DragMarker(150, 150, 12);
    HView().OnMouseDown(&press);
    HView().OnMouseDrag(&off);
    auto gone = Up(m_start + 150, 30);
    HView().OnMouseUp(&gone);
    ASSERT_EQ(Para().tabs.size(), 1u);
    // Tabs were at 150 and 300; the one left at 300 shows that the dragged tab was removed and not
    // its neighbour.
    EXPECT_EQ(Para().tabs[0].position, 300);

    // A double click on a tab opens the Tabs dialog on it, and starts no drag.
    DragMarker(100, 100, 4);
    DragMarker(150, 150, 4);
    ASSERT_EQ(Para().tabs.size(), 3u);
    auto twice = Down(m_start + 150, 12, 0, 2);
    HView().OnMouseDown(&twice);
    EXPECT_FALSE(HView().IsTracking());
    // The stops are now at 100, 150 and 300, so the one at 150 has index 1 although it was added
    // last.
    EXPECT_EQ(sTabFormatted, 1) << "the second tab stop in position order";
}

TEST_F(RulerTest, ThePointerComesBackHoweverAMarkerDragEnds)
{
    EditText({});
    ASSERT_FALSE(NSCursor::isHidden());
    auto down = Down(m_start + 150, 4);
    HView().OnMouseDown(&down);
    EXPECT_TRUE(NSCursor::isHidden());
    auto up = Up(m_start + 150, 4);
    HView().OnMouseUp(&up);
    EXPECT_FALSE(NSCursor::isHidden());

    // The capture goes elsewhere.
    HView().OnMouseDown(&down);
    ASSERT_TRUE(NSCursor::isHidden());
    // No release is sent here. Losing the capture must by itself end the drag and show the pointer
    // again.
    HView().OnEndMouseTracking();
    EXPECT_FALSE(NSCursor::isHidden());
    EXPECT_FALSE(HView().IsDraggingMarker());

    // The window closes during the drag.
    HView().OnMouseDown(&down);
    ASSERT_TRUE(NSCursor::isHidden());
    // The text is taken out of the layout and the hook's pointer cleared before the window closes,
    // so that nothing asks for this view during the close.
    m_text->RemoveFromParent();
    m_text = nullptr;
    sTextView = nullptr;
    ASSERT_TRUE(m_session.CloseWindow(*m_w, true));
    // The window is gone, so the fixture must not keep its address.
    m_w = nullptr;
    EXPECT_FALSE(NSCursor::isHidden());
}

}

namespace {

TEST_F(RulerTest, TheTextRulerAppliesInBrowseModeAndInLayoutModeWithFullAccessOnly)
{
    struct Case {
        int16_t mode;
        uint8_t access;
        bool enabled;
    };
    const Case cases[] = {
        { DEV::kBrowseMode, Vireo::TNLayout::kFullAccess, true },
        { DEV::kFindMode, Vireo::TNLayout::kFullAccess, false },
        { DEV::kPreviewMode, Vireo::TNLayout::kFullAccess, false },
        { DEV::kLayoutMode, Vireo::TNLayout::kFullAccess, true },
        { DEV::kLayoutMode, Vireo::TNLayout::kViewOnly, false },
    };
    // No text is being edited in this test, so the answer depends on the mode and the access
    // alone. The layout is fetched anew for each row, after the mode has changed.
    for (const Case& c : cases) {
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        m_w->GetLayout()->SetLayoutAccess(c.access);
        EXPECT_EQ(RULER_IsEnabled(*m_w), c.enabled) << c.mode << " " << int(c.access);
    }
    // Full access comes back before the window leaves layout mode, so the last row's restriction
    // does not carry over.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
}

TEST(RulerParagraphMargins, MarginsThatLeaveNoRoomInTheTextBecomeZero)
{
    using P = Vireo::ParagraphStyle;
    struct Case {
        double left, right, first;
        double width;
        bool cleared;
    };
    // The limit is the width less 1. With a width of 100, 50 + 49 = 99 meets it and all values are
    // cleared, and so does 40 + 40 + 20 = 100; 10 + 10 + 10 = 30 stays well below.
    const Case cases[] = {
        { 10, 10, 10, 100, false },
        { 50, 49, 0, 100, true },  // left + right meet width - 1
        { 40, 40, 20, 100, true }, // with the first line's indent
        { 40, 40, -30, 100, false },
        { 0, 0, 0, 0, false },     // nothing to clear
    };
    for (const Case& c : cases) {
        P style;
        style.leftMargin = c.left;
        style.rightMargin = c.right;
        style.firstIndent = c.first;
        // Starting from no bits means that those found afterwards were set by the call.
        style.mask = 0;
        RULER_ValidateParagraphMargins(style, c.width);
        // The last row is all zeros from the start and not marked as cleared, so the second half
        // of the condition accounts for it.
        EXPECT_EQ(style.leftMargin == 0 && style.rightMargin == 0 && style.firstIndent == 0,
            c.cleared || (c.left == 0 && c.right == 0 && c.first == 0)) << c.left << " " << c.right;
        // Only values that change get a bit. In the second row the first line's indent was 0
        // already, so its bit stays off; in the third row it goes from 20 to 0 and the bit is set.
        if (c.cleared)
            EXPECT_EQ(style.mask, uint16_t(P::kMaskLeft | P::kMaskRight | (c.first ? P::kMaskFirstLine : 0)));
        else
            EXPECT_EQ(style.mask, 0) << "unchanged values keep their mask bits";
    }
}

}
