// Layout object views over the practice solution: the factory's choice,
// field text, behaviours under synthetic events, hit tests and messages.
#include "GoldenImage.h"
#include "SurfacePixels.h"
#include "TempDir.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/PopoverCloseButtonView.h"
#include "DesignSurface/PopoverLabelView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DSDocSlideMgr.h"
#include "DesignSurface/DesignFieldLayoutObjectBehavior.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/IconBlockView.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewBuilder.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/NovaLayoutObjectViewFactory.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "DesignSurface/OptionItemController.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/SearchGlassView.h"
#include "DesignSurface/StyleConverter.h"
#include "DesignSurface/TNScrollBar.h"
#include "DesignSurface/UnsupportedLayoutObjectView.h"
#include "DesignSurface/ViewImage.h"
#include "DesignSurface/ViewImageCache.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ImageCacheEntry.h"
#include "Lattice/ViewSystem.h"
#include "DesignSurface/IImageCacheEntryDelegate.h"
#include "DesignSurface/FocusRingView.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/PortalRowViewImageCacheEntryDelegate.h"
#include "DesignSurface/ILayoutObjectBadgeView.h"
#include "DesignSurface/ShapeLayoutObjectView.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSchema.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "Trellis/ApplyFormat.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/TextLayoutObject.h"
#include "CoreText/SystemFontManager.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "text/XTextChunkBreaker_Legacy.h"
#include "ObjectShadow.h"
#include "PrimaryFileCopy.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <tuple>

using tn::test::Pixel;

namespace {

// The initializer runs during static initialization, before main starts any test, so Fontconfig
// finds the test configuration when it first loads. The constant exists only to give the lambda a
// place to run.
const bool kFontsPinned = [] {
    // The last argument 1 overwrites a value inherited from the environment. With 0 a developer's
    // own FONTCONFIG_FILE would win, and text widths, tab positions and golden images would depend
    // on the machine.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

using DEV = Vireo::DataEntryView;
using Rect = Vireo::CoordRect;

// The pixels a rectangle of the view covers.
tn::test::PixelArea Area(const Rect& r)
{
    // Each edge is truncated towards zero, so a rectangle from 10.6 to 20.9 becomes the pixel
    // range 10 to 20. Callers that must keep clear of a border inset the rectangle first.
    return { int(r.left), int(r.top), int(r.Right()), int(r.Bottom()) };
}

// A session that signs in by itself and runs scripts in the application's own runtime, so opening
// the practice file needs no dialog. Its two overrides are the only differences from the plain
// session.
class AdminSession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override
    {
        // A call that already carries an error gets an error back instead of the same name and
        // password again, so the sign-in ends here rather than being offered once more.
        if (error)
            return Vireo::DBError(1);
        // Fills the caller's structure with the account name and an empty password; the empty
        // DBError returned next stands for success.
        info.SetToUserNamePassword(u"Admin", u"");
        return {};
    }
    // The application's runtime, with its window-update freeze.
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override
    {
        // FrozenScriptHoldsMessagesUntilReleased casts the session's runtime to this type to reach
        // the freeze, so another runtime here would stop that test at its first assertion.
        return std::make_unique<DSScriptRuntimeBase>(*this);
    }
};

// The smallest controller the layout view can work with: it hands out the window and the proxy
// manager it was given and a viewport the fixture sets by hand. It owns neither object, so both
// must outlive it; TearDown therefore drops the controller before the manager.
class TestController : public LayoutViewController {
public:
    TestController(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager)
        : m_window(window), m_manager(manager)
    {
    }
    IView* GetActiveObjectView() const override { return nullptr; }
    Vireo::TNWindowModel* GetWindowModel() const override { return &m_window; }
    LayoutObjectViewFactory* GetLayoutObjectViewFactory() const override { return nullptr; }
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const override { return &m_manager; }
    // Read while views are built, so Build stores the viewport first and only then rebuilds. In
    // the views with many records its height bounds how many rows come into being.
    Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const override { return viewport; }
    // Requests to refresh the rows are ignored, because no event loop runs here to serve them
    // later. Build calls UpdateViewport itself instead.
    void NeedsToUpdateMultiRowView(bool) override {}

    // Public so that Build can assign it; it starts as an empty rectangle.
    Vireo::CoordRect viewport {};

private:
    // References, not owners: the window belongs to the open file and the manager to the fixture.
    Vireo::TNWindowModel& m_window;
    LayoutObjectRenderProxyManager& m_manager;
};

// Records what the views ask of the layout's delegate.
class RecordingDelegate : public ILayoutObjectViewDelegate {
public:
    // The answer is true, under which the layout-mode click test ends with its view selected. The
    // count tells a selection that went through the delegate from one set directly.
    bool WillSelectObject(LayoutObjectView&, bool, bool) override { ++selects; return true; }
    void WillDeselectObject(LayoutObjectView&) override { ++deselects; }
    // Only presses are counted. A release arrives with `down` false and adds 0, so one full click
    // counts once.
    void ObjectClicked(LayoutObjectView&, const Vireo::CoordPoint&, bool down) override { clicks += down ? 1 : 0; }
    int selects = 0, deselects = 0, clicks = 0;
};

// Tests run through the same stages: SetUp opens a private copy of the practice file, Open picks a
// layout, view style and mode, the test changes objects in the Store, Build makes the views and
// Render draws them. A test that needs a second window calls TearDown and SetUp itself, so both
// must leave the fixture ready for another round. gtest calls TearDown once more at the end, which
// is why such loops finish with SetUp.
class ObjectViewTest : public ::testing::Test {
protected:
    // The view registry is global to the process, so it is cleared before a new root is made. The
    // tests alter records, schema and objects, so each works on its own copy of the file, never on
    // the shared original.
    void SetUp() override
    {
        ViewSystem::Reset();
        auto copy = m_dir / "Praxis.tnp12";
        tn::test::CopySmallPractice(copy);
        // Error objects convert to true when they hold an error, so ASSERT_FALSE around a call
        // means that it must succeed. The same pattern is used for every call here that returns
        // one.
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { copy }));
        // m_fu is a second, typed pointer to the object m_file holds. It owns nothing and must not
        // be used after the file has been closed.
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        m_root = Vireo::MakeRefCounted<IView>();
        // The root stands where a window's view would be. It has no parent, so it is marked as not
        // orphaned by hand.
        m_root->SetOrphaned(false);
    }

    // Takes things down in the reverse order of their making: views, controller, proxy manager,
    // root, view registry and the file last. Views still point to their behaviours, proxies and
    // window while they uninstall, so these must be alive until that is done.
    void TearDown() override
    {
        // The layout view is missing when a test failed or ended before Open had finished, or when
        // TearDown has already run in this round.
        if (m_layoutView) {
            // Uninstalling happens while the tree is whole, because the traversal is how the views
            // are found. A view that a test made or took out of the tree is not reached from here
            // and has to be uninstalled by that test.
            IView::TraverseViewAndDescendants(m_layoutView.get(), [](IView* v) {
                if (auto* o = dynamic_cast<LayoutObjectView*>(v))
                    o->Uninstall();
            });
            m_layoutView->RemoveAllLayoutChildren();
            m_layoutView->RemoveFromParent();
        }
        m_layoutView = nullptr;
        // The controller holds plain references to the manager and the window, so it goes before
        // both. The layout view pointer was cleared just above to let go of the fixture's share in
        // it.
        m_controller.reset();
        m_manager.reset();
        m_root = nullptr;
        ViewSystem::Reset();
        if (m_file)
            m_session.CloseFileUser(m_file);
    }

    // Opens a window on the named layout and makes the manager and controller for it, but no
    // object views yet. That gap is where tests add or change layout objects. The function returns
    // void because gtest's ASSERT macros need it, and a failed one leaves Open only, not the test
    // that called it.
    void Open(const char16_t* layoutName, int16_t viewStyle = DEV::kFormView, int16_t mode = DEV::kBrowseMode)
    {
        auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(layoutName);
        ASSERT_TRUE(layout);
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, layout->GetKey(), nullptr, nullptr, 0, &m_window));
        // A new window is taken to be in form view and browse mode, so only other values are set.
        // Both are settled before the manager and the controller exist, which therefore see the
        // window in its final state.
        if (viewStyle != DEV::kFormView) {
            ASSERT_FALSE(m_window->SetViewStyle(viewStyle));
        }
        if (mode != DEV::kBrowseMode) {
            ASSERT_FALSE(m_window->SetUserMode(mode));
        }
        m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*m_window, "screen");
        m_controller = std::make_unique<TestController>(*m_window, *m_manager);
        // Init hangs the controller's view tree under the root; only after it is there a layout
        // view to fetch.
        m_controller->Init(m_root.get());
        m_layoutView = m_controller->GetView();
    }

    // Makes or remakes the views from the objects as they stand now. It may be called many times
    // in a test; after each call the tests look their views up again through View instead of
    // keeping old pointers.
    void Build(double viewportHeight = 600)
    {
        LayoutViewBuilder* builder = m_controller->GetLayoutViewBuilder();
        ASSERT_NE(builder, nullptr);
        // The viewport is exactly as wide as the layout, so only its height is a matter of choice.
        // A list test passes 300 for a few rows or 1800 for several tall ones.
        const double width = m_window->GetLayout()->GetLayoutWidth();
        m_controller->viewport = { 0, 0, width, viewportHeight };
        m_root->SetFrame({ 0, 0, width, viewportHeight });
        m_layoutView->Rebuild(*builder);
        // Only the builders for many records derive from MultiRowViewBuilder; for a form the cast
        // gives null and nothing more is due. The rows need this explicit call because the
        // controller ignores requests to update them.
        if (auto* rows = dynamic_cast<MultiRowViewBuilder*>(builder))
            rows->UpdateViewport();
        const Rect bg = m_layoutView->GetBackgroundRect(false);
        // The frame covers the whole background but never less than the viewport: a background 400
        // high with the default viewport of 600 gives 600, one 900 high gives 900.
        m_layoutView->SetFrame({ 0, 0, bg.width, std::max(bg.height, viewportHeight) });
    }

    // Finds the view of a layout object by its key, below `under` or in the whole layout. The
    // result is null when there is none, as with a popover that has not been opened. Where an
    // object has a view in several rows, the first in traversal order is returned; ViewsOf gives
    // the full list.
    LayoutObjectView* View(uint32_t key, const IView* under = nullptr) const
    {
        LayoutObjectView* found = nullptr;
        // The traversal takes a non-const view although the lambda changes nothing, hence the
        // cast. It cannot be stopped early, so the test for `!found` is what keeps the first match
        // from being replaced by later ones.
        IView::TraverseViewAndDescendants(const_cast<IView*>(under ? under : m_layoutView.get()), [&](IView* v) {
            if (auto* o = dynamic_cast<LayoutObjectView*>(v); o && !found && o->GetLayoutObject()
                && o->GetLayoutObject()->GetKey() == key)
                found = o;
        });
        return found;
    }

    // Every view of the object, in every row.
    std::vector<LayoutObjectView*> ViewsOf(uint32_t key) const
    {
        // Pointers are collected in traversal order and stay owned by the tree, so the list is
        // good only until the next Build.
        std::vector<LayoutObjectView*> views;
        IView::TraverseViewAndDescendants(m_layoutView.get(), [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key)
                views.push_back(o);
        });
        return views;
    }

    // The layout's own store, not a copy. Changes made between Open and Build appear in the new
    // views; later changes need a message, a dirty proxy or another Build.
    Vireo::LayoutObjectStore& Store() const { return m_window->GetLayout()->GetObjectStore(); }

    // Draws through the given text implementation, else one of its own.
    // Printing draws every view itself, never from a shared image.
    std::unique_ptr<Surface> Render(int w, int h, IGraphicsTextImplementation* through = nullptr, bool printing = false)
    {
        // Sets the layout's text style to font 0 at 12 points in black, the base against which
        // many expectations are stated. It is set with each rendering, so code that measures text
        // before the first Render must set it itself or render once beforehand.
        m_layoutView->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
        XGraphicsTextEmulation own;
        // A recorder passed by the caller replaces the local implementation, which lets a test see
        // the text calls and the pixels of one and the same drawing.
        IGraphicsTextImplementation& text = through ? *through : own;
        auto surface = std::make_unique<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_t* cr = cairo_create(surface->s);
        // An opaque white ground makes untouched pixels 0xFFFFFFFF, so the tests can look for ink
        // simply by darkness or colour.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        {
            // The inner block ends the life of the graphics object before the Cairo context it
            // draws through is destroyed.
            IGraphics g(cr, w, h);
            g.SetTextImplementation(&text);
            g.SetPrinting(printing);
            m_layoutView->DrawTree(g, { 0, 0, double(w), double(h) });
            // The text implementation is only borrowed and may be the local one, so the pointer is
            // cleared while both objects still exist.
            g.SetTextImplementation(nullptr);
        }
        // Destroying the context leaves the surface intact, since Cairo surfaces are reference
        // counted and the returned Surface holds its own reference.
        cairo_destroy(cr);
        return surface;
    }

    // Declared first and so destroyed last: the directory with the file copy outlives the session
    // and everything opened from it.
    tn::test::TempDir m_dir;
    AdminSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    // Set by Open and owned by the open file, not by the fixture. It is good until the file is
    // closed and is set again by the next Open.
    Vireo::TNWindowModel* m_window = nullptr;
    // Owns the proxies, render styles and image caches that the views use, so it must outlive the
    // object views and the controller.
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_manager;
    std::unique_ptr<TestController> m_controller;
    Vireo::RefCountedObjPtr<IView> m_root;
    // Shared with the controller. It is reference counted, so TearDown can still walk and empty
    // the tree through it.
    Vireo::RefCountedObjPtr<LayoutView> m_layoutView;
};

// Opens the same form in two modes and looks at the field with key 4 and its label with key 3. The
// field keeps its view class in both; only the behaviour attached to it changes, which is where
// clicks and states are decided.
TEST_F(ObjectViewTest, FactoryPicksViewAndBehaviourByKindAndMode)
{
    for (int16_t mode : { DEV::kBrowseMode, DEV::kLayoutMode }) {
        SCOPED_TRACE(mode);
        Open(u"Patient Form", DEV::kFormView, mode);
        Build();
        auto* field = dynamic_cast<FieldTextView*>(View(4));
        ASSERT_NE(field, nullptr);
        if (mode == DEV::kLayoutMode) {
            EXPECT_NE(dynamic_cast<DesignFieldLayoutObjectBehavior*>(field->GetBehavior()), nullptr);
            // This flag marks a field that shows its name instead of its data, as the tests of
            // fetched text expect in layout mode.
            EXPECT_TRUE(field->GetFlags() & LayoutObjectView::kLayoutModeText);
        } else {
            EXPECT_NE(dynamic_cast<BrowseFieldLayoutObjectBehavior*>(field->GetBehavior()), nullptr);
        }
        // A text object is not a field view; every object has a proxy.
        LayoutObjectView* label = View(3);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(dynamic_cast<FieldTextView*>(label), nullptr);
        EXPECT_NE(label->GetProxy(), nullptr);
        // Mode is fixed when the window opens, so the next round needs a new one. TearDown and
        // SetUp by hand give it a new file copy as well, without the objects this round may have
        // changed.
        TearDown();
        SetUp();
    }
}

// Compares two factories on objects they are handed directly. The views made here never enter the
// view tree, so each is uninstalled in the test itself, as TearDown's traversal would not meet it.
TEST_F(ObjectViewTest, SharedFactoryShowsGraphicsAsUnsupportedAndFieldsRefuseIt)
{
    Open(u"Patient Form");
    Build();
    Vireo::LayoutObject::Key key = 0;
    // AddObject takes ownership, the parent's key, with 0 for the layout itself, and a place for
    // the new key. The object has to be fetched from the store again by that key, as the pointer
    // passed in is gone.
    ASSERT_FALSE(Store().AddObject(Vireo::LayoutObject::Create(Vireo::LayoutObject::kGraphic), 0, &key));
    LayoutObjectViewFactory shared;
    // The arguments after the object are the delegate, absent here, the row number and whether the
    // view belongs to the empty row of a table. Only the second CreateView call below passes true
    // for the last.
    auto view = shared.CreateView(*m_window, *m_layoutView, *Store().GetObject(key), nullptr, 1, false, *m_manager);
    EXPECT_NE(dynamic_cast<UnsupportedLayoutObjectView*>(view.get()), nullptr);
    view->Uninstall();
    NovaLayoutObjectViewFactory nova;
    auto field = nova.CreateView(*m_window, *m_layoutView, *Store().GetObject(4), nullptr, 1, true, *m_manager);
    auto* text = dynamic_cast<FieldTextView*>(field.get());
    ASSERT_NE(text, nullptr);
    // The empty row of a table shows no text.
    EXPECT_TRUE(text->GetBehavior()->IsTableViewEmptyObject());
    EXPECT_TRUE(text->GetTextData(true).empty());
    field->Uninstall();
}

// Sets the display type before Build, then compares what the view shows with what its proxy
// fetched. The mask is applied by the view, so the proxy still gives the plain value.
TEST_F(ObjectViewTest, ConcealedFieldMasksItsValueButNotItsPlaceholder)
{
    Open(u"Patient Form");
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4));
    field.SetDisplayType(FieldTextView::kConcealed);
    Build();
    auto* view = dynamic_cast<FieldTextView*>(View(4));
    ASSERT_NE(view, nullptr);
    const Vireo::unistring raw = view->GetProxy()->GetText(true);
    ASSERT_FALSE(raw.empty());
    // One mask character stands for each UTF-16 unit of the value, so a six-letter name shows six
    // of them. The length of a concealed value therefore remains visible.
    EXPECT_EQ(view->GetTextData(true), Vireo::unistring(raw.size(), FieldTextView::kMaskCharacter));
    // An empty value shows the placeholder as it is.
    field.SetFieldName(u"Patients::Notes");
    // The proxy keeps its text until told otherwise. Without marking it dirty, the change of field
    // name would not show and the old value would come back.
    view->GetProxy()->SetTextDirty(true);
    bool placeholder = false;
    // The out parameter tells a placeholder from a value. It matters to the caller because only a
    // value may be masked; the comparison below applies when the record's notes are empty.
    const Vireo::unistring shown = view->GetTextFromProxy(true, &placeholder);
    if (placeholder) {
        EXPECT_EQ(shown, u"Last name");
    }
}

// One text with a page symbol, a merge field, a user symbol, an unknown symbol and an unknown
// field is fetched in three modes. The unknown ones stay as typed in each of them, while the known
// ones are replaced in browse and preview and left alone in layout mode.
TEST_F(ObjectViewTest, FetchedTextEvaluatesMergeFieldsAndPageSymbolsOutsideLayoutMode)
{
    struct Case {
        int16_t mode;
        bool printing;
        const char16_t* text;
        const char16_t* field;
    };
    const Case cases[] = {
        { DEV::kBrowseMode, false, u"Page 1 of Becker by Admin {{Unknown}} <<Nowhere::X>>", u"Becker" },
        { DEV::kPreviewMode, true, u"Page 7 of Becker by Admin {{Unknown}} <<Nowhere::X>>", u"Becker" },
        { DEV::kLayoutMode, false, u"Page {{PageNumber}} of <<LastName>> by {{UserName}} {{Unknown}} <<Nowhere::X>>",
            u"LastName" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Open(u"Patient Form", DEV::kFormView, c.mode);
        auto text = std::make_unique<Vireo::TextLayoutObject>();
        text->SetText(u"Page {{PageNumber}} of <<LastName>> by {{UserName}} {{Unknown}} <<Nowhere::X>>");
        // XRect lists top, left, bottom, right, so this box is 280 wide and 20 high at x 20, y
        // 400. Rect, used for views, lists left, top, width and height; the two are easy to
        // confuse in this file.
        text->SetBounds(Vireo::XRect { 400, 20, 420, 300 });
        Vireo::LayoutObject::Key key = 0;
        ASSERT_FALSE(Store().AddObject(std::move(text), 0, &key));
        Build();
        if (c.printing) {
            // The printing flag and the page number are set before the text is marked dirty and
            // fetched again. On screen the page symbol gives 1, as the browse case expects.
            m_layoutView->SetPrintFlags(LayoutView::kPrinting);
            m_layoutView->SetPageNumber(7);
        }
        LayoutObjectView* view = View(key);
        ASSERT_NE(view, nullptr);
        view->GetProxy()->SetTextDirty(true);
        EXPECT_EQ(view->GetProxy()->GetText(true), c.text);
        auto* field = dynamic_cast<FieldTextView*>(View(4));
        ASSERT_NE(field, nullptr);
        // A plain field follows the same rule as the merge field: data in browse and preview, its
        // name in layout mode.
        EXPECT_EQ(field->GetTextData(true), c.field);
        if (!c.printing && c.mode == DEV::kBrowseMode) {
            // Merged values take the text object's data formats.
            auto& merged = static_cast<Vireo::TextLayoutObject&>(*Store().GetObject(key));
            // The stored id is a whole number, so one fixed decimal must add a zero: an id of 1
            // reads "No. 1.0". The check looks only at the start and the last two characters and
            // so does not depend on which id the record has.
            merged.SetText(u"No. <<Id>>");
            merged.GetBaseExtendedAttrs().number.flags = Vireo::TNumericStyle::kDecimal
                | Vireo::TNumericStyle::kFixedDecimals;
            merged.GetBaseExtendedAttrs().number.decimalDigits = 1;
            // Neither the new text nor the new number format marks the proxy dirty by itself here;
            // the next fetch would otherwise return the text cached above.
            view->GetProxy()->SetTextDirty(true);
            const Vireo::unistring shown = view->GetProxy()->GetText(true);
            EXPECT_TRUE(shown.starts_with(u"No. ")) << shown.ToUTF8();
            EXPECT_EQ(shown.substr(shown.size() - 2), Vireo::unistring(u".0")) << shown.ToUTF8();
        }
        TearDown();
        SetUp();
    }
}

// Gives a tab panel a calculated label and reads it through the panel's proxy. Layout mode shows
// the formula as written, with its quotation marks, unlike the button and popover labels in the
// next test.
TEST_F(ObjectViewTest, ATabsFormulaLabelShowsItsResultOutsideLayoutMode)
{
    constexpr Vireo::LayoutObject::Key kInvoicesPanel = 22;
    const struct {
        int16_t mode;
        const char16_t* formula;
        const char16_t* shown;
    } cases[] = {
        { DEV::kBrowseMode, u"\"Bills of \" & Patients::LastName", u"Bills of Becker" },
        { DEV::kLayoutMode, u"\"Bills of \" & Patients::LastName", u"\"Bills of \" & Patients::LastName" },
        // A formula that does not work out shows nothing.
        { DEV::kBrowseMode, u"Nowhere::X & ", u"" },
    };
    // The formula is set on the object before Build, so the panel's view and the widths of the
    // tabs come from the calculated label from the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Open(u"Patient Form", DEV::kFormView, c.mode);
        auto* panel = dynamic_cast<Vireo::PanelLayoutObject*>(Store().GetObject(kInvoicesPanel));
        ASSERT_NE(panel, nullptr);
        panel->SetPanelCalcText(c.formula);
        Build();
        LayoutObjectView* view = View(kInvoicesPanel);
        ASSERT_NE(view, nullptr);
        view->GetProxy()->SetTextDirty(true);
        EXPECT_EQ(view->GetProxy()->GetText(true), c.shown);
        TearDown();
        SetUp();
    }
}

// Buttons and popovers keep their formulas in different objects but show them by one rule: the
// result outside layout mode, nothing if the formula fails, and the formula's text in layout mode.
TEST_F(ObjectViewTest, AButtonsLabelAndAPopoversTitleFromAFormulaShowItsResultOutsideLayoutMode)
{
    constexpr Vireo::LayoutObject::Key kButton = 30, kPopover = 32;
    // The layout-mode text appears without its quotation marks. The formula \"Call \" &
    // Patients::LastName becomes Call  & Patients::LastName with two spaces, one from inside the
    // quotes and one from before the ampersand.
    const struct {
        Vireo::LayoutObject::Key key;
        int16_t mode;
        const char16_t* formula;
        const char16_t* shown;
    } cases[] = {
        { kButton, DEV::kBrowseMode, u"\"Call \" & Patients::LastName", u"Call Becker" },
        { kButton, DEV::kLayoutMode, u"\"Call \" & Patients::LastName", u"Call  & Patients::LastName" },
        { kButton, DEV::kBrowseMode, u"Nowhere::X & ", u"" },
        { kPopover, DEV::kBrowseMode, u"\"Reach \" & Patients::LastName", u"Reach Becker" },
        { kPopover, DEV::kLayoutMode, u"\"Reach \" & Patients::LastName", u"Reach  & Patients::LastName" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " in mode " << c.mode);
        Open(u"Patient Form", DEV::kFormView, c.mode);
        // The key decides the kind of object, and the kind decides the setter: a label for the
        // button, a title for the popover. A key that is neither ends the test, since the fixture
        // file would not be the one expected.
        if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(Store().GetObject(c.key)))
            button->SetLabelCalc(c.formula);
        else if (auto* popover = dynamic_cast<Vireo::PopoverLayoutObject*>(Store().GetObject(c.key)))
            popover->SetTitleCalc(c.formula);
        else
            FAIL() << "no button or popover";
        Build();
        // For the popover this may well be null. The view is then taken from button 31, and
        // passing true to GetPopoverView asks for it to be created.
        LayoutObjectView* view = View(c.key);
        // A popover's view is made when its button opens it.
        if (auto* button = dynamic_cast<ButtonLayoutObjectView*>(View(31)); !view && button)
            view = button->GetPopoverView(true);
        ASSERT_NE(view, nullptr);
        view->GetProxy()->SetTextDirty(true);
        EXPECT_EQ(view->GetProxy()->GetText(true), c.shown);
        TearDown();
        SetUp();
    }
}

// Prints a blank form twice with different flags. The first time the field is empty although the
// record has a last name; the second time it gives its placeholder and says so through the out
// parameter.
TEST_F(ObjectViewTest, BlankRecordPrintsPlaceholdersOnlyWhenAsked)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kPreviewMode);
    Build();
    auto* field = dynamic_cast<FieldTextView*>(View(4));
    ASSERT_NE(field, nullptr);
    m_layoutView->SetPrintFlags(LayoutView::kPrinting | LayoutView::kBlankForm);
    // Print flags influence the text but do not refresh it, so the proxy is marked dirty after
    // each change of flags.
    field->GetProxy()->SetTextDirty(true);
    EXPECT_TRUE(field->GetTextData(true).empty());
    // The additional bit among the flags is what brings the placeholder back; with the two named
    // flags alone the text stays empty.
    m_layoutView->SetPrintFlags(LayoutView::kPrinting | LayoutView::kBlankForm | 0x400000);
    field->GetProxy()->SetTextDirty(true);
    bool placeholder = false;
    EXPECT_EQ(field->GetTextFromProxy(true, &placeholder), u"Last name");
    EXPECT_TRUE(placeholder);
}

// Walks one field through enter, press, drag out, drag back, release and leave, and reads the
// state after each event. Several states can be on at once and GetState reports the one that is
// shown: while pressed, the hover state stays on underneath, which is why it reappears when the
// press is hidden or ends.
TEST_F(ObjectViewTest, HoverPressAndFocusFollowSyntheticEvents)
{
    Open(u"Patient Form");
    Build();
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    LayoutObjectBehavior& b = *view->GetBehavior();
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kNormal);
    IMouseEnterEvent enter;
    view->OnMouseEnter(&enter);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kHover);
    IMouseButtonDownEvent down;
    // Event locations are in the view's own coordinates. The field is 240 by 20, so (10, 10) lies
    // inside and x 500 lies far outside.
    down.location = { 10, 10 };
    view->OnMouseDown(&down);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kPressed);
    // Dragged out of the box the press is not shown; back in, it is again.
    IMouseDragEvent drag;
    // The place of the original press travels with each drag event, so the behaviour can tell that
    // this drag began in the view.
    drag.downLocation = { 10, 10 };
    drag.location = { 500, 10 };
    view->OnMouseDrag(&drag);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kHover);
    drag.location = { 12, 12 };
    view->OnMouseDrag(&drag);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kPressed);
    IMouseButtonUpEvent up;
    view->OnMouseUp(&up);
    // The pointer has not left, so the release returns the field to hover and not to normal. Only
    // the leave event after it clears that.
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kHover);
    IMouseLeaveEvent leave;
    view->OnMouseLeave(&leave);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kNormal);
    // Focus follows the window's active object.
    b.SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kFocus);
    // Giving up the active state clears the focus by itself; no separate SetState call is made for
    // it.
    b.ResignActive(nullptr);
    EXPECT_EQ(view->GetState(), Vireo::TNStyle::kNormal);
    // Messages 10013 and 10014 press and release.
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kPressedOn);
    EXPECT_TRUE(b.HasStateOn(Vireo::TNStyle::kPressed));
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kPressedOff);
    EXPECT_FALSE(b.HasStateOn(Vireo::TNStyle::kPressed));
}

// In a table's body the behaviour filters the states: hover is accepted but not shown, while focus
// still is. Without that, moving the pointer over the table would change the look of cell after
// cell.
TEST_F(ObjectViewTest, TableViewBodyFieldKeepsItsLookUnderHover)
{
    Open(u"Patient List", DEV::kTableView);
    Build();
    std::vector<LayoutObjectView*> fields;
    IView::TraverseViewAndDescendants(m_layoutView.get(), [&](IView* v) {
        if (auto* f = dynamic_cast<FieldTextView*>(v))
            fields.push_back(f);
    });
    ASSERT_FALSE(fields.empty());
    LayoutObjectBehavior& b = *fields.front()->GetBehavior();
    b.SetState(Vireo::TNStyle::kHover, true);
    // SetState was called with true, yet the reported state stays normal. The filter lies in what
    // the behaviour reports, so the test asks the behaviour directly.
    EXPECT_EQ(b.GetState(), Vireo::TNStyle::kNormal);
    b.SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(b.GetState(), Vireo::TNStyle::kFocus);
}

// First clicks an ordinary field with no records present and expects one error, then turns another
// field's definition into a global one and expects a click on it to add none.
TEST_F(ObjectViewTest, ClickInEmptyFoundSetReportsNoRecords)
{
    Open(u"Patient Form");
    Build();
    std::vector<int32_t> errors;
    // The handler is static and shared by every behaviour, and this lambda refers to a local
    // vector. It is therefore cleared again below, before the vector goes out of scope.
    LayoutObjectBehavior::sErrorHandler = [&](Vireo::TNWindowModel&, int32_t code) { errors.push_back(code); };
    // A null row set stands for an empty found set. The views were built before and stay, so there
    // is still a field to click.
    m_window->SetRowSet(nullptr);
    IMouseButtonDownEvent down;
    View(4)->OnMouseDown(&down);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], BrowseFieldLayoutObjectBehavior::kErrorNoRecords);

    // A global field holds one value for all records: it is entered without any.
    Vireo::DBSchema& schema = m_fu->GetSchema();
    // The layout names a table alias, while fields are defined on the table behind it, so the
    // alias is resolved first and the field looked up in that table.
    const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
    const uint64_t id = schema.FindField(table, u"FirstName");
    Vireo::DBFieldDefinition def;
    ASSERT_FALSE(schema.GetFieldDefinition(table, id, def));
    // The definition is read, one option bit is added and the whole is written back, which keeps
    // the field's other options as they were.
    def.options |= Vireo::DBFieldDefinition::kGlobal;
    ASSERT_FALSE(schema.SetFieldDefinition(table, id, def));
    const auto* global = dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(View(6)->GetBehavior());
    const auto* plain = dynamic_cast<const BrowseFieldLayoutObjectBehavior*>(View(4)->GetBehavior());
    ASSERT_TRUE(global && plain);
    // The views were built before the schema changed, so a true answer shows that the behaviour
    // asks the schema when called and does not remember what it found at Build.
    EXPECT_TRUE(global->IsGlobalField());
    EXPECT_FALSE(plain->IsGlobalField());
    EXPECT_FALSE(global->IsNoStorage());
    // The same click that reported an error for field 4 must pass silently here; the count is
    // compared after the handler is removed and has to be still 1.
    View(6)->OnMouseDown(&down);
    LayoutObjectBehavior::sErrorHandler = nullptr;
    EXPECT_EQ(errors.size(), 1u);
    // A field naming nothing is neither.
    static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(6)).SetFieldName(u"Nowhere::FirstName");
    EXPECT_FALSE(global->IsGlobalField());
}

// Gives a date field a numeric format and a number field a currency format with three conditions,
// then compares the proxies' text with the formatter's own output for the same stored value. That
// checks that the object's format is applied without fixing the record's data in the test.
TEST_F(ObjectViewTest, FieldsShowTheirDataFormatsAndConditionalColours)
{
    namespace AF = Vireo::ApplyFormat;
    Open(u"Patient Form");
    auto& birth = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(8));
    // A reference into the object's attributes, so the assignments below change the object itself
    // and the same format can be passed to FormatDate later.
    Vireo::TDateStyle& date = birth.GetBaseExtendedAttrs().date;
    date.formatType = Vireo::TDateStyle::kNumeric;
    date.separator = u'.';
    date.monthStyle = date.dayStyle = Vireo::TDateStyle::kLeadingZero;
    auto& id = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4));
    // Field 4 normally shows the last name; it is pointed at a number here so that number formats
    // and comparisons have something to work on.
    id.SetFieldName(u"Patients::Id");
    Vireo::BaseExtendedAttrs& attrs = id.GetBaseExtendedAttrs();
    attrs.number.flags = Vireo::TNumericStyle::kCurrency | Vireo::TNumericStyle::kFixedDecimals
        | Vireo::TNumericStyle::kSymbolLeading;
    // Of the three conditions the first holds for any positive id, the second only above a
    // million, and the third cannot be evaluated and counts as not holding. The text must take the
    // first one's colour.
    attrs.conditions = { { u"Patients::Id > 0", 0x0000FFFF }, { u"Patients::Id > 1000000", 0xFF0000FF },
        { u"no such formula (", 0x00FF00FF } };
    Build();

    LayoutObjectRenderProxy* proxy = View(8)->GetProxy();
    const Vireo::DBData& value = proxy->GetTextData(true);
    ASSERT_EQ(value.GetKind(), Vireo::DBData::Kind::kDate);
    EXPECT_EQ(proxy->GetText(true), AF::FormatDate(int64_t(value.GetNumber()), date, {}));
    EXPECT_NE(proxy->GetText(true).find(u'.'), Vireo::unistring::npos);
    // An empty mask says that conditional formatting changes nothing. The birth date field has no
    // conditions.
    EXPECT_EQ(proxy->GetTextCFStyle().mask, 0u);

    // Only the conditions that hold colour the text.
    proxy = View(4)->GetProxy();
    const Vireo::unistring shown = proxy->GetText(true);
    const double number = proxy->GetTextData(true).GetNumber();
    ASSERT_GT(number, 0);
    EXPECT_EQ(shown, AF::FormatNumber(number, attrs.number, {}));
    EXPECT_TRUE(shown.starts_with(u"$"));
    // The mask must be exactly the colour bit: a condition that sets only a colour must not claim
    // font, size or face as well.
    EXPECT_EQ(proxy->GetTextCFStyle().mask, uint32_t(Vireo::BaseCharacterStyle::kMaskColor));
    EXPECT_EQ(proxy->GetTextCFStyle().color, 0x0000FFFFu);
    attrs.conditions[0].condition = u"Patients::Id < 0";
    proxy->SetTextDirty(true);
    // The result is not needed. The call makes the proxy bring its dirty text up to date, so that
    // the conditional style read next belongs to the changed condition.
    proxy->GetText(true);
    EXPECT_EQ(proxy->GetTextCFStyle().mask, 0u);

    // Layout mode shows names, unformatted and uncoloured; find mode its criteria as typed.
    attrs.conditions[0].condition = u"1";
    ASSERT_FALSE(m_window->SetUserMode(DEV::kLayoutMode));
    proxy->SetTextDirty(true);
    EXPECT_EQ(proxy->GetText(true), Vireo::unistring(u"Id"));
    EXPECT_EQ(proxy->GetTextCFStyle().mask, 0u);
}

// A tall field's one line sits where its own vertical alignment puts it;
// without one it stays in the middle as before.
TEST_F(ObjectViewTest, AFieldsTextSitsAtItsOwnVerticalAlignment)
{
    using S = Vireo::TNStyle;
    using LO = Vireo::LayoutObject;
    // The field is made 80 points high, four times its usual height, so that top, middle and
    // bottom are far enough apart to tell by pixels. Objects that the taller box now covers would
    // add ink of their own and are removed.
    Open(u"Patient Form");
    // The reference is to the object in the store, which Build does not replace, so it stays good
    // while the views are made anew for each alignment.
    LO& field = *Store().GetObject(4);
    Vireo::XRect bounds = field.GetBounds();
    bounds.bottom = int16_t(bounds.top + 80);
    field.SetBounds(bounds);
    // Alone in its box: the objects it now covers go.
    std::vector<LO::Key> covered;
    // Keys are gathered first and removed afterwards, since removing objects while walking the
    // store's list would change the list under the loop.
    for (const LO* other : Store().GetAllObjects()) {
        const Vireo::XRect& b = other->GetBounds();
        // Two boxes overlap when each begins before the other ends, both across and down. Boxes
        // that merely touch do not count, and the field itself is left out by its key.
        if (other->GetKey() != 4 && b.left < bounds.right && bounds.left < b.right && b.top < bounds.bottom && bounds.top < b.bottom)
            covered.push_back(other->GetKey());
    }
    for (LO::Key key : covered)
        Store().RemoveObject(key);
    // The first row of dark ink inside the field's box, drawn with an alignment.
    auto firstInk = [&](int align) {
        if (align < 0)
            field.GetStyle().local.Clear(S::kSelf, S::kNormal, S::kTextVerticalAlign);
        else
            field.GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, align);
        // A changed layout's pictures of the field are drawn anew.
        m_manager->InvalidateImagesFor(4);
        Build();
        // The box is taken in the layout's coordinates, which equal the surface's pixels because
        // Render draws the layout view at the origin without scaling.
        const Rect box = View(4)->ConvertRectToView(View(4)->GetBounds(), m_layoutView.get());
        const auto surface = Render(int(box.Right()) + 4, int(box.Bottom()) + 4);
        // Cairo requires a flush before the pixel memory is read directly, as drawing may still be
        // pending.
        cairo_surface_flush(surface->s);
        const unsigned char* data = cairo_image_surface_get_data(surface->s);
        const int stride = cairo_image_surface_get_stride(surface->s);
        // Three points are left out on each side so that the field's border is not taken for text.
        for (int y = int(box.top) + 3; y < int(box.Bottom()) - 3; ++y)
            for (int x = int(box.left) + 3; x < int(box.Right()) - 3; ++x) {
                // The stride is in bytes and may exceed four times the width, so the row is found
                // by bytes and only then read as 32-bit pixels.
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                // A pixel is dark only if its brightest channel is below 90. Coloured lines with
                // one strong channel and the pale edges of smoothed letters do not pass.
                if (std::max({ (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF }) < 90)
                    return y - int(box.top);
            }
        return -1;
    };
    const int top = firstInk(S::kAlignTop), middle = firstInk(S::kAlignMiddle), bottom = firstInk(S::kAlignBottom);
    ASSERT_GE(top, 0) << "no text drawn";
    EXPECT_LT(top, 12);
    EXPECT_GT(middle, top + 20);
    EXPECT_GT(bottom, middle + 20);
    // Without an alignment of its own the field must draw on the very same row as with the
    // explicit middle one.
    EXPECT_EQ(firstInk(-1), middle);
}

// A style's text baselines (the bottom border of the baseline component)
// run under each line of a tall field and on every line step below the
// last one, across the whole width of the text, lowered by the style's
// baseline shift; dotted ones leave gaps; a field without them draws none.
TEST_F(ObjectViewTest, AFieldsBaselinesRuleEveryLineToTheBottomOfItsBox)
{
    using S = Vireo::TNStyle;
    using LO = Vireo::LayoutObject;
    // The field is again made 80 high and cleared of neighbours. This time the search for
    // neighbours reaches 4 points further to the left and right, because the scan below looks that
    // far beyond the box for rules that run too wide.
    Open(u"Patient Form");
    LO& field = *Store().GetObject(4);
    Vireo::XRect bounds = field.GetBounds();
    bounds.bottom = int16_t(bounds.top + 80);
    field.SetBounds(bounds);
    std::vector<LO::Key> covered;
    for (const LO* other : Store().GetAllObjects()) {
        const Vireo::XRect& b = other->GetBounds();
        if (other->GetKey() != 4 && b.left < bounds.right + 4 && bounds.left - 4 < b.right && b.top < bounds.bottom
            && bounds.top < b.bottom)
            covered.push_back(other->GetKey());
    }
    for (LO::Key key : covered)
        Store().RemoveObject(key);
    // With the text at the top, most of the box lies below its single line. That is where the
    // rules that belong to no text must appear.
    field.GetStyle().local.SetTextVerticalAlign(S::kSelf, S::kNormal, S::kAlignTop);
    S::Color red;
    ASSERT_TRUE(red.InitFromCSS("#FF0000"));

    // What one drawing showed. An empty `rows` means no rules, and firstInk stays -1 if no text
    // was found, which the assertions check before using it.
    struct Ruled {
        std::vector<int> rows; // rows holding red, relative to the box's top
        int widest = 0;         // red pixels on the fullest row
        int left = 0, right = 0; // the fullest row's red extent, in the layout
        int firstInk = -1;      // first row of dark text
        Rect text;              // the text's view
    };
    // Sets or clears the three border properties of the baseline component, redraws and measures.
    // The string is the border style to use; null removes the properties again, so the calls do
    // not depend on what an earlier one left behind.
    auto draw = [&](const char* style) {
        if (style) {
            field.GetStyle().local.Set(S::kBaseline, S::kNormal, S::kBorderBottomStyle, std::string(style));
            field.GetStyle().local.Set(S::kBaseline, S::kNormal, S::kBorderBottomWidth, S::Length { 1 });
            field.GetStyle().local.Set(S::kBaseline, S::kNormal, S::kBorderBottomColor, red);
        } else {
            field.GetStyle().local.Clear(S::kBaseline, S::kNormal, S::kBorderBottomStyle);
            field.GetStyle().local.Clear(S::kBaseline, S::kNormal, S::kBorderBottomWidth);
            field.GetStyle().local.Clear(S::kBaseline, S::kNormal, S::kBorderBottomColor);
        }
        // The order matters: the computed style is discarded first, then the pictures drawn from
        // it, and then the views are built. With an old style or picture left over, the drawing
        // would show the previous case.
        m_manager->GetRenderStyleManager().ObjectStyleDirtyFor(4);
        m_manager->InvalidateImagesFor(4);
        Build();
        const Rect box = View(4)->ConvertRectToView(View(4)->GetBounds(), m_layoutView.get());
        // The view the text is drawn in, inside the field's border and padding.
        Rect text;
        // The text's own view is found by its debug name, as the rules must span that view and not
        // the field's whole box. If none is found the rectangle stays empty, which a later
        // assertion catches.
        IView::TraverseViewAndDescendants(View(4), [&](IView* v) {
            if (v->DebugStr() == "FieldTextContentView")
                text = v->ConvertRectToView(v->GetBounds(), m_layoutView.get());
        });
        const auto surface = Render(int(box.Right()) + 10, int(box.Bottom()) + 10);
        cairo_surface_flush(surface->s);
        const unsigned char* data = cairo_image_surface_get_data(surface->s);
        const int stride = cairo_image_surface_get_stride(surface->s);
        Ruled ruled;
        ruled.text = text;
        // The scan goes 4 pixels past the box at the bottom and at both sides, so a rule drawn
        // outside would be seen and not missed.
        for (int y = int(box.top); y < int(box.Bottom()) + 4; ++y) {
            int count = 0, left = -1, right = -1;
            for (int x = int(box.left) - 4; x < int(box.Right()) + 4; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Red must be strong and the two other channels weak. This admits the softened
                // edge of a rule but neither black text nor the white ground.
                if (r > 180 && g < 110 && b < 110) {
                    ++count;
                    right = x;
                    if (left < 0)
                        left = x;
                }
                // Text is looked for 3 pixels inside the box. A red pixel cannot count as dark
                // ink, since its red channel alone exceeds 90.
                if (ruled.firstInk < 0 && x > int(box.left) + 3 && x < int(box.Right()) - 3
                    && std::max({ r, g, b }) < 90)
                    ruled.firstInk = y - int(box.top);
            }
            if (count > 0)
                ruled.rows.push_back(y - int(box.top));
            // Only a larger count replaces the fullest row, so of several equal ones the topmost
            // gives the extent.
            if (count > ruled.widest) {
                ruled.widest = count;
                ruled.left = left;
                ruled.right = right;
            }
        }
        return ruled;
    };

    const Ruled none = draw(nullptr);
    EXPECT_TRUE(none.rows.empty()) << "no baselines unless the style asks";
    const Ruled solid = draw("2");
    ASSERT_GE(solid.rows.size(), 4u) << "under the text and on down the box";
    ASSERT_GE(solid.firstInk, 0) << "the field shows its text";
    EXPECT_GT(solid.rows[0], solid.firstInk) << "the first rule sits under the first line";
    // The distance between the first two rules is the line step. The later ones may differ from it
    // by one pixel, because positions are fractions and each is rounded to a row of its own.
    const int step = solid.rows[1] - solid.rows[0];
    EXPECT_GE(step, 10);
    for (size_t i = 1; i < solid.rows.size(); ++i)
        EXPECT_NEAR(solid.rows[i] - solid.rows[i - 1], step, 1) << "one rule a line step";
    EXPECT_LT(solid.rows.back(), 80) << "none below the box";
    ASSERT_FALSE(solid.text.IsEmpty());
    // The extents are those of pixels: a text view from 163 to 397 must hold red from 163 to 396,
    // as the right edge is the first position beyond it.
    EXPECT_EQ(solid.left, int(std::lround(solid.text.left))) << "from the text's left edge";
    EXPECT_EQ(solid.right, int(std::lround(solid.text.Right())) - 1) << "to its right edge";
    const Ruled dotted = draw("3");
    EXPECT_EQ(dotted.rows, solid.rows);
    // Dots must cover between 30 and 70 percent of the solid rule. With 200 red pixels on the
    // solid one that allows 61 to 139; the products avoid fractions.
    EXPECT_LT(dotted.widest * 10, solid.widest * 7) << "dots leave gaps";
    EXPECT_GT(dotted.widest * 10, solid.widest * 3);

    // The style's baseline shift lowers every rule.
    field.GetStyle().local.Set(S::kSelf, S::kNormal, S::kBaselineShift, S::Length { 3 });
    const Ruled lowered = draw("2");
    ASSERT_FALSE(lowered.rows.empty());
    EXPECT_EQ(lowered.rows[0], solid.rows[0] + 3);
    EXPECT_EQ(lowered.rows[1], solid.rows[1] + 3);
}

// Two parts: the corner arithmetic is tested on a render style made by hand, without any view, and
// then whole views are tested in browse and layout mode.
TEST_F(ObjectViewTest, HitTestsHonourRoundedCornersAndUnfilledShapes)
{
    // A 100 by 40 box with 10-point corners.
    RenderStyleContext context;
    StyleValues values;
    RenderStyle style({ 0, 0, 100, 40 }, values, Vireo::TNStyle::kSelf, kRenderBoxNormal, context);
    for (auto& r : style.Borders().radii)
        r = { 10, 10 };
    struct Case {
        Vireo::CoordPoint p;
        bool hit;
    };
    // At (1, 1) the corner's centre (10, 10) is 12.7 away, more than the radius of 10, so it
    // misses; at (5, 5) the distance is 7.1 and it hits. The point (10, 0) is exactly 10 away and
    // counts as inside, and (50, 1) lies between the corners, where the curve plays no part.
    const Case cases[] = { { { 1, 1 }, false }, { { 5, 5 }, true }, { { 98, 1 }, false }, { { 98, 38 }, false },
        { { 1, 38 }, false }, { { 50, 1 }, true }, { { 10, 0 }, true } };
    for (const Case& c : cases) {
        // The flag starts as true, the state of a point that has already passed the rectangle
        // test; the call may only turn it false.
        bool inside = true;
        LayoutObjectView::HitRoundedRect(style, c.p, { 0, 0, 100, 40 }, inside);
        EXPECT_EQ(inside, c.hit) << c.p.x << "," << c.p.y;
    }
    for (auto& r : style.Borders().radii)
        r = { 0, 0 };
    bool corner = true;
    // With the radii at zero the point (1, 1), which missed above, counts as inside.
    LayoutObjectView::HitRoundedRect(style, { 1, 1 }, { 0, 0, 100, 40 }, corner);
    EXPECT_TRUE(corner);

    // In layout mode an unfilled rectangle is hit on its border only; in
    // browse mode anywhere. A text without fill is hit over its whole box.
    for (int16_t mode : { DEV::kBrowseMode, DEV::kLayoutMode }) {
        SCOPED_TRACE(mode);
        Open(u"Patient Form", DEV::kFormView, mode);
        Vireo::LayoutObject::Key key = 0, textKey = 0;
        auto rect = Vireo::LayoutObject::Create(Vireo::LayoutObject::kRectangle);
        rect->SetBounds(Vireo::XRect { 300, 20, 400, 200 });
        ASSERT_FALSE(Store().AddObject(std::move(rect), 0, &key));
        auto text = std::make_unique<Vireo::TextLayoutObject>();
        text->SetText(u"Label");
        text->SetBounds(Vireo::XRect { 450, 20, 470, 200 });
        ASSERT_FALSE(Store().AddObject(std::move(text), 0, &textKey));
        Build();
        LayoutObjectView* view = View(key);
        ASSERT_NE(view, nullptr);
        LayoutObjectView* textView = View(textKey);
        ASSERT_NE(textView, nullptr);
        // The text box is 180 wide and 20 high. It has no fill, yet the point well away from its
        // edges is hit; only 185, beyond the width, is not.
        EXPECT_TRUE(textView->HitTest({ 60, 10 })) << "inside the text";
        EXPECT_FALSE(textView->HitTest({ 185, 10 })) << "past the text's box";
        const Rect host = view->GetHostBounds();
        auto s = view->GetProxy()->GetRenderStyle(&host, Vireo::TNStyle::kSelf, view->GetState());
        ASSERT_TRUE(s);
        // The expectation below concerns unfilled rectangles only, so a theme that fills them
        // leaves nothing to test. gtest still runs TearDown after a skip.
        if (s->GraphicFillType() != 0)
            GTEST_SKIP() << "the theme fills rectangles";
        // The rectangle is 180 by 100, so (90, 50) is its very middle, hit in browse mode and
        // missed in layout mode. The point at x 0.5 lies on the left border and is hit in both.
        EXPECT_EQ(view->HitTest({ 90, 50 }), mode != DEV::kLayoutMode);
        EXPECT_TRUE(view->HitTest({ 0.5, 50 }));
        TearDown();
        SetUp();
    }
}

// Dark pixels of a rectangle of the surface.
int DarkIn(cairo_surface_t* s, int x0, int y0, int x1, int y1)
{
    // Only the green channel is compared, which is enough for black lines on white and is
    // unaffected by partly smoothed pixels lighter than mid grey.
    return tn::test::CountPixels(s, { x0, y0, x1, y1 }, [](uint32_t p) { return ((p >> 8) & 0xFF) < 0x80; });
}

// A line is stored as a rectangle plus the direction of its diagonal. The test draws it, mirrors
// it by resizing to the same frame, and checks small patches at two corners to see which diagonal
// is there.
TEST_F(ObjectViewTest, ALineResizedAcrossItsCornerDrawsTheOtherDiagonal)
{
    Open(u"Patient Form");
    using LO = Vireo::LayoutObject;
    Vireo::TNStyle::Color black;
    ASSERT_TRUE(black.InitFromCSS("#000000"));
    LO::Key lineKey = 0, ovalKey = 0;
    auto line = LO::Create(LO::kLine);
    line->SetBounds(Vireo::XRect { 300, 20, 380, 100 });
    line->GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderColor, black);
    line->GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderWidth,
        Vireo::TNStyle::Length { 3 });
    ASSERT_FALSE(Store().AddObject(std::move(line), 0, &lineKey));
    auto oval = LO::Create(LO::kOval);
    oval->SetBounds(Vireo::XRect { 300, 200, 380, 300 });
    ASSERT_FALSE(Store().AddObject(std::move(oval), 0, &ovalKey));
    Build();
    auto* view = dynamic_cast<ShapeLayoutObjectView*>(View(lineKey));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsLine());
    EXPECT_EQ(view->GetSelfComponent(), nullptr) << "a line has no blocks";
    auto* ovalView = dynamic_cast<ShapeLayoutObjectView*>(View(ovalKey));
    ASSERT_NE(ovalView, nullptr);
    EXPECT_EQ(ovalView->CreateCacheEntryDelegate(), nullptr) << "an oval is never cached";

    // The line's box runs from x 20 to 100 and y 300 to 380. The patch from (22, 302) to (34, 314)
    // lies on the falling diagonal at the top left, the patch from (22, 366) to (34, 378) on the
    // rising one at the bottom left, so exactly one of them has ink.
    auto before = Render(720, 420);
    EXPECT_GT(DarkIn(before->s, 22, 302, 34, 314), 0) << "top left to bottom right";
    EXPECT_EQ(DarkIn(before->s, 22, 366, 34, 378), 0);
    const Rect frame = view->GetFrame();
    // The frame is unchanged and only one of the two flip arguments is set, so any difference in
    // the picture comes from the mirrored direction.
    view->ResizeView(frame, true, false);
    EXPECT_TRUE(view->IsPositiveSlope());
    auto after = Render(720, 420);
    EXPECT_EQ(DarkIn(after->s, 22, 302, 34, 314), 0);
    EXPECT_GT(DarkIn(after->s, 22, 366, 34, 378), 0) << "bottom left to top right";
    view->ResizeView(frame, true, true);
    EXPECT_TRUE(view->IsPositiveSlope()) << "flipped both ways it keeps the direction of one flip";
    EXPECT_EQ(view->Automation_GetViewType(), 25);
    EXPECT_FALSE(view->Automation_IsIgnored());
}

// A line paints beyond its rectangle: half its width (in whole points, at
// least 1) plus a point across a rectangle narrower than the stroke, then
// the caps of a diagonal stroke on every side.
TEST_F(ObjectViewTest, ALinePaintsAsFarAsItsStrokeReachesAndShowsItsKnobsOnItsOwnRectangle)
{
    using LO = Vireo::LayoutObject;
    // Four lines are measured: flat, thinner than one point, upright and diagonal. For each, the
    // painted area, the area redrawn for the glow and the selection knobs are compared with values
    // worked out by hand.
    Open(u"Patient Form");
    struct Case {
        const char* name;
        Vireo::XRect bounds;
        float width;
        Rect host, display;
    };
    const double c3 = 3 / std::sqrt(2.0), c1 = 1 / std::sqrt(2.0);
    const Case cases[] = {
        { "horizontal, 3 wide", { 300, 20, 300, 100 }, 3, { 0, 0, 80, 0 }, { -c3, -2 - c3, 80 + 2 * c3, 4 + 2 * c3 } },
        { "a width below 1 counts as 1", { 320, 20, 320, 100 }, 0.5f, { 0, 0, 80, 0 },
            { -c1, -1 - c1, 80 + 2 * c1, 2 + 2 * c1 } },
        { "vertical, 3 wide", { 300, 200, 360, 200 }, 3, { 0, 0, 0, 60 }, { -2 - c3, -c3, 4 + 2 * c3, 60 + 2 * c3 } },
        { "diagonal, wider than the stroke", { 300, 300, 340, 340 }, 3, { 0, 0, 40, 40 },
            { -c3, -c3, 40 + 2 * c3, 40 + 2 * c3 } },
    };
    std::vector<LO::Key> keys;
    for (const Case& c : cases) {
        auto line = LO::Create(LO::kLine);
        line->SetBounds(c.bounds);
        line->GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderWidth,
            Vireo::TNStyle::Length { c.width });
        // A slot is added first and its address handed to AddObject, which fills in the key. The
        // address stays good because the vector does not grow again until that call is over.
        keys.push_back(0);
        ASSERT_FALSE(Store().AddObject(std::move(line), 0, &keys.back()));
    }
    Build();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* view = dynamic_cast<ShapeLayoutObjectView*>(View(keys[i]));
        ASSERT_NE(view, nullptr) << c.name;
        // The frame already holds the caps; the line's own box is the rectangle asked about.
        view->SetHostBounds(c.host);
        const Rect display = view->GetDisplayRect();
        EXPECT_NEAR(display.left, c.display.left, 1e-9) << c.name;
        EXPECT_NEAR(display.top, c.display.top, 1e-9) << c.name;
        EXPECT_NEAR(display.width, c.display.width, 1e-9) << c.name;
        EXPECT_NEAR(display.height, c.display.height, 1e-9) << c.name;
        // Insetting by a negative amount enlarges: the glow runs 2 points beyond what is painted
        // on each side. It is compared in the layout's coordinates, the ones in which redrawing is
        // requested.
        Rect glow = display;
        glow.Inset(-2, -2);
        EXPECT_EQ(view->GetGlowInvalRect(), view->ConvertRectToView(glow, m_layoutView.get())) << c.name;
        // The frame is larger than the line because it includes the caps. The knobs keep the
        // stored width and height, even when one of them is 0, and share the frame's centre, as
        // the caps widen it equally on both sides.
        const Rect knobs = view->GetSelectionKnobFrame(), frame = view->GetFrame();
        EXPECT_EQ(knobs.width, c.bounds.Width()) << c.name;
        EXPECT_EQ(knobs.height, c.bounds.Height()) << c.name;
        EXPECT_NEAR(knobs.left + knobs.width / 2, frame.left + frame.width / 2, 1e-9) << c.name;
        EXPECT_NEAR(knobs.top + knobs.height / 2, frame.top + frame.height / 2, 1e-9) << c.name;
        EXPECT_FALSE(view->Automation_CanReceiveKeyboardFocus()) << "only inside a group button";
    }
}

// A box's outer shadow lies in the object's view just below the box, is not
// cut off at the view's edge and darkens the layout where its offset throws
// it; without the shadow in the style it goes again.
TEST_F(ObjectViewTest, AnOuterShadowLiesJustBelowTheBoxAndDarkensTheLayoutBesideIt)
{
    // The shadow is put into the computed style and not into the object. That is why marking the
    // style dirty later is enough to remove it: the style is then made again from an object that
    // never had a shadow.
    Open(u"Patient Form");
    Build();
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    const Rect box = view->ConvertRectToView(view->GetBounds(), m_layoutView.get());
    // The band the shadow falls on, below the box.
    auto darkness = [&] {
        const auto surface = Render(int(box.Right()) + 20, int(box.Bottom()) + 20);
        cairo_surface_flush(surface->s);
        const unsigned char* data = cairo_image_surface_get_data(surface->s);
        const int stride = cairo_image_surface_get_stride(surface->s);
        int sum = 0;
        for (int y = int(box.Bottom()) + 1; y < int(box.Bottom()) + 4; ++y)
            for (int x = int(box.left) + 8; x < int(box.Right()) - 8; ++x)
                sum += 255 - data[y * stride + x * 4 + 1];
        return sum;
    };
    // Measured before the shadow exists, so that anything else drawn in the band cancels out in
    // the comparison.
    const int plain = darkness();

    // The shadow is thrown 3 to the right and 4 down with a blur of 4, as the rectangle computed
    // for its reach below spells out.
    const tn::test::OuterShadow shadow { 3, 4, 4, 0 };
    tn::test::GiveOuterShadow(*view, m_manager->GetRenderStyleManager(), shadow);
    CSSBlockView* self = view->GetSelfComponent();
    ASSERT_NE(self, nullptr);
    ASSERT_NE(self->GetShadowView(), nullptr);
    // The shadow view may be wrapped in a clip view. Whichever is outermost is the direct child of
    // the object's view, and its place among the children is what counts.
    IView* installed = self->GetOuterShadowClipView() ? static_cast<IView*>(self->GetOuterShadowClipView())
                                                      : static_cast<IView*>(self->GetShadowView());
    const auto& children = view->GetChildren();
    // Gives a child's index, or the number of children when it is not among them. Later children
    // are drawn over earlier ones, so an index one lower than the box's means directly beneath it.
    auto place = [&](const IView* v) {
        return std::find_if(children.begin(), children.end(), [v](const auto& c) { return c.get() == v; }) - children.begin();
    };
    ASSERT_EQ(installed->GetParent(), view);
    EXPECT_EQ(place(installed) + 1, place(self)) << "directly below the box";
    EXPECT_FALSE(installed->IsClippedByParent());
    EXPECT_TRUE(installed->IsVisible());

    const Rect host = view->GetHostBounds();
    const double pad = GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(4);
    // The blur widens the box by `pad` on each side and the offset then moves it: with a pad of 6
    // the shadow would start at (-3, -2) and be 12 wider and higher than the box. The shadow
    // rectangle is the union of this with the box.
    const Rect reach { -pad + 3, -pad + 4, host.width + 2 * pad, host.height + 2 * pad };
    EXPECT_EQ(view->GetShadowRect(), host.Union(reach));
    const Rect display = view->GetDisplayRect();
    // A union that changes nothing is a way of saying that the display rectangle already contains
    // the shadow. Otherwise redrawing the view would leave parts of the shadow behind.
    EXPECT_EQ(display.Union(view->GetShadowRect()), display) << "the painted area holds the shadow";
    // The picture cached by the first drawing has no shadow and would be used again if it were not
    // discarded here.
    m_manager->InvalidateImagesFor(4);
    EXPECT_GT(darkness(), plain + 100) << "the shadow falls below the box";

    m_manager->GetRenderStyleManager().ObjectStyleDirtyFor(4);
    // Passing true lays the components out even if nothing else asked for it, and it is this step
    // that takes the shadow views away. The child list is a reference, so it shows the change.
    view->LayoutComponentsIfNeeded(true);
    EXPECT_EQ(self->GetShadowView(), nullptr);
    EXPECT_EQ(view->GetShadowRect(), host);
    EXPECT_TRUE(std::none_of(children.begin(), children.end(),
        [](const auto& c) { return dynamic_cast<ShadowView*>(c.get()) || dynamic_cast<OuterShadowClipView*>(c.get()); }));

    // The table view's empty row takes the shadow view but never shows it.
    NovaLayoutObjectViewFactory factory;
    auto empty = factory.CreateView(*m_window, *m_layoutView, *Store().GetObject(4), nullptr, 1, true, *m_manager);
    ASSERT_TRUE(empty && empty->GetBehavior()->IsTableViewEmptyObject());
    // This view is made outside Build. It must hang in the tree before visibility in the hierarchy
    // can be asked, and it has to be uninstalled and removed by the test.
    m_layoutView->AddChild(empty.get());
    empty->SetFrame(view->GetFrame());
    empty->InstallComponentViewsIfNeeded();
    tn::test::GiveOuterShadow(*empty, m_manager->GetRenderStyleManager(), shadow);
    ShadowView* hidden = empty->GetSelfComponent() ? empty->GetSelfComponent()->GetShadowView() : nullptr;
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsVisibleInHierarchy());
    empty->Uninstall();
    empty->RemoveFromParent();
}

// Builds a group 200 wide and 40 high with one square member at each end, and a second group
// holding only a line. It then tests hits, what assistive technology is told, and how both change
// when the first group gets a script.
TEST_F(ObjectViewTest, AGroupIsHitOnItsMembersOnlyAndSpeaksAsAButtonWhenItActsAsOne)
{
    Open(u"Patient Form");
    using LO = Vireo::LayoutObject;
    LO::Key groupKey = 0, left = 0, right = 0, lineGroupKey = 0, lineKey = 0;
    auto group = std::make_unique<Vireo::GroupLayoutObject>();
    group->SetBounds(Vireo::XRect { 300, 20, 340, 220 });
    auto* groupObject = group.get();
    ASSERT_FALSE(Store().AddObject(std::move(group), 0, &groupKey));
    // Each tuple holds a member's left and right edge and the variable that takes its key. The
    // members cover x 0 to 40 and 160 to 200 of the group, leaving the middle empty.
    for (auto [l, r, key] : { std::tuple { 20, 60, &left }, std::tuple { 180, 220, &right } }) {
        auto rect = LO::Create(LO::kRectangle);
        rect->SetBounds(Vireo::XRect { 300, int16_t(l), 340, int16_t(r) });
        // The second argument names the parent, so the rectangles become the group's children.
        // Their bounds are still given in the layout's coordinates and not in the group's.
        ASSERT_FALSE(Store().AddObject(std::move(rect), groupKey, key));
    }
    auto lineGroup = std::make_unique<Vireo::GroupLayoutObject>();
    lineGroup->SetBounds(Vireo::XRect { 360, 20, 361, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(lineGroup), 0, &lineGroupKey));
    auto line = LO::Create(LO::kLine);
    line->SetBounds(Vireo::XRect { 360, 20, 361, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(line), lineGroupKey, &lineKey));
    Build();
    auto* view = dynamic_cast<GroupLayoutObjectView*>(View(groupKey));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(View(left)->GetParent(), view);
    EXPECT_TRUE(view->HitTest({ 10, 20 })) << "on the left member";
    EXPECT_TRUE(view->HitTest({ 190, 20 })) << "on the right member";
    EXPECT_FALSE(view->HitTest({ 100, 20 })) << "the room between members is not the group's";
    EXPECT_FALSE(view->IsGroupWithSingleLine());
    EXPECT_TRUE(view->Automation_IsIgnored());
    // Without a script the group is no button, and asking a member for the button it belongs to
    // gives null.
    EXPECT_EQ(GroupLayoutObjectView::GetOwningGroupButtonView(View(left)), nullptr);

    // A script turns the group into a button at once. No Build follows, so the view must look at
    // the object each time it is asked.
    groupObject->SetScriptName(u"Open Invoice");
    EXPECT_EQ(view->Automation_GetViewType(), 2);
    EXPECT_FALSE(view->Automation_IsIgnored());
    EXPECT_EQ(GroupLayoutObjectView::GetOwningGroupButtonView(View(right)), view);
    auto* rightShape = dynamic_cast<ShapeLayoutObjectView*>(View(right));
    ASSERT_NE(rightShape, nullptr);
    EXPECT_EQ(rightShape->Automation_GetViewType(), 2) << "a member of a group button speaks as the button";

    auto* lineGroupView = dynamic_cast<GroupLayoutObjectView*>(View(lineGroupKey));
    ASSERT_NE(lineGroupView, nullptr);
    // A group whose only member is a line is recognised as such, and the view of that line can be
    // fetched from it directly.
    EXPECT_TRUE(lineGroupView->IsGroupWithSingleLine());
    EXPECT_EQ(lineGroupView->GetSingleLineInGroup(), View(lineKey));
}

// Badges standing at an object's corner, as many as asked.
class CornerBadges : public IView, public ILayoutObjectBadgeView {
public:
    explicit CornerBadges(int32_t count) : m_count(count) {}
    // Left empty on purpose for the tests: the badge view has no content to arrange when its size
    // changes.
    void Resize() override {}
    // The number is what groups add up; the view draws nothing for it.
    int32_t GetCornerBadgeCount() const override { return m_count; }

private:
    int32_t m_count;
};

// One member is turned after Build, by a transform on its view. Intersection, hit test and display
// rectangle must all follow the turned shape and neither the stored bounds nor the group's own
// box.
TEST_F(ObjectViewTest, AGroupMeetsRectanglesAndDrawsOnlyWhereItsMembersAreEvenTurned)
{
    Open(u"Patient Form");
    using LO = Vireo::LayoutObject;
    LO::Key groupKey = 0, left = 0, bar = 0;
    auto group = std::make_unique<Vireo::GroupLayoutObject>();
    group->SetBounds(Vireo::XRect { 300, 20, 340, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(group), 0, &groupKey));
    for (auto [bounds, key] : { std::pair { Vireo::XRect { 300, 20, 340, 60 }, &left },
             std::pair { Vireo::XRect { 300, 180, 310, 220 }, &bar } }) {
        auto rect = LO::Create(LO::kRectangle);
        rect->SetBounds(bounds);
        ASSERT_FALSE(Store().AddObject(std::move(rect), groupKey, key));
    }
    Build();
    auto* view = dynamic_cast<GroupLayoutObjectView*>(View(groupKey));
    ASSERT_NE(view, nullptr);
    // The bar of 40 by 10 at x 160 of the group, turned a quarter about its
    // origin, stands at x 150 to 160, 40 high.
    View(bar)->SetAffineTransform(Vireo::Coord3x3Matrix::Rotation(M_PI / 2));
    // The group's coordinates are used. The rectangle at (152, 25) lies below y 10, where the
    // unturned bar ended, and so meets only the turned one; the one at (185, 2) lies where the bar
    // used to be and meets nothing.
    const struct {
        Vireo::CoordRect rect;
        bool meets;
        const char* what;
    } cases[] = {
        { { 5, 5, 20, 20 }, true, "the left member" },
        { { 80, 5, 40, 20 }, false, "the room between members" },
        { { 152, 25, 4, 4 }, true, "the turned bar below its unturned place" },
        { { 185, 2, 5, 5 }, false, "where the bar was before it turned" },
        { { -10, -10, 300, 100 }, true, "around everything" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view->DoesIntersect(c.rect), c.meets) << c.what;
        const Vireo::CoordPoint centre { c.rect.left + c.rect.width / 2, c.rect.top + c.rect.height / 2 };
        // Only small rectangles are also tried as points. The one around everything has its centre
        // at (140, 40), where there is no member, although the rectangle as a whole meets several.
        if (c.rect.width < 30) {
            EXPECT_EQ(view->HitTest(centre), c.meets) << c.what;
        }
    }
    // What it draws is its members' union, not its own 200 points.
    const Vireo::CoordRect shown = view->GetDisplayRect();
    // The left member spans 0 to 40 and the turned bar 150 to 160, so the union is 160 by 40. The
    // tolerance of 1.5 leaves room for borders that reach past the shapes.
    EXPECT_NEAR(shown.left, 0, 1.5);
    EXPECT_NEAR(shown.top, 0, 1.5);
    EXPECT_NEAR(shown.Right(), 160, 1.5);
    EXPECT_NEAR(shown.Bottom(), 40, 1.5);
}

// A group inside another shares its bottom right corner, at (220, 340). That lets the test see
// badges of both added up, and then no longer once the inner group is made smaller.
TEST_F(ObjectViewTest, ALayoutModeGroupTakesItsNewRectangleAndCountsTheBadgesAtItsCorner)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    using LO = Vireo::LayoutObject;
    LO::Key outerKey = 0, innerKey = 0, member = 0, corner = 0;
    auto outer = std::make_unique<Vireo::GroupLayoutObject>();
    outer->SetBounds(Vireo::XRect { 300, 20, 340, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(outer), 0, &outerKey));
    auto inner = std::make_unique<Vireo::GroupLayoutObject>();
    inner->SetBounds(Vireo::XRect { 320, 120, 340, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(inner), outerKey, &innerKey));
    auto rect = LO::Create(LO::kRectangle);
    rect->SetBounds(Vireo::XRect { 320, 120, 340, 220 });
    ASSERT_FALSE(Store().AddObject(std::move(rect), innerKey, &member));
    auto label = LO::Create(LO::kText);
    label->SetBounds(Vireo::XRect { 300, 20, 315, 100 });
    ASSERT_FALSE(Store().AddObject(std::move(label), outerKey, &corner));
    Build();
    auto* outerView = dynamic_cast<GroupLayoutObjectView*>(View(outerKey));
    auto* innerView = dynamic_cast<GroupLayoutObjectView*>(View(innerKey));
    ASSERT_TRUE(outerView && innerView);

    // Badges of groups whose corners meet add up; a group alone counts its own.
    EXPECT_EQ(innerView->GetCornerBadgeCount(), 0);
    // The badge views stand in for the real ones: the groups only ask their children through the
    // badge interface how many there are.
    auto outerBadges = Vireo::MakeRefCounted<CornerBadges>(2);
    outerView->AddChild(outerBadges.get());
    auto innerBadges = Vireo::MakeRefCounted<CornerBadges>(1);
    innerView->AddChild(innerBadges.get());
    EXPECT_EQ(outerView->GetCornerBadgeCount(), 2);
    // The inner group has one badge of its own and its corner coincides with the outer one's,
    // which has two: 1 + 2 = 3. The sum runs one way only, as the outer group still counts 2.
    EXPECT_EQ(innerView->GetCornerBadgeCount(), 3) << "the inner group's corner is the outer one's";
    // A member added later goes below the badges.
    innerView->AddChild(Vireo::MakeRefCounted<IView>().get());
    EXPECT_EQ(innerView->GetChildren().back().get(), innerBadges.get());
    Store().SetBounds(innerKey, Vireo::XRect { 320, 120, 335, 210 });
    // The store was changed directly, so the view has to take over the new bounds before its
    // corner is compared again. The corner is now at (210, 335) and the outer badges no longer
    // count.
    innerView->UpdateFrame();
    EXPECT_EQ(innerView->GetCornerBadgeCount(), 1) << "corners apart";

    // Resizing sets the object's bounds and forgets the cached knob frame.
    auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(outerView->GetBehavior());
    ASSERT_NE(design, nullptr);
    (void)outerView->GetSelectionKnobFrame();
    ASSERT_FALSE(design->GetCachedSelectionFrame().IsEmpty());
    // With true as the second argument the stored bounds stay as they were. The same call with
    // false writes them: left 20, top 300, width 300 and height 60 become top 300, left 20, bottom
    // 360, right 320.
    outerView->ResizeView({ 20, 300, 300, 60 }, true);
    EXPECT_EQ(Store().GetObject(outerKey)->GetBounds(), (Vireo::XRect { 300, 20, 340, 220 })) << "skipped";
    outerView->ResizeView({ 20, 300, 300, 60 }, false);
    EXPECT_EQ(Store().GetObject(outerKey)->GetBounds(), (Vireo::XRect { 300, 20, 360, 320 }));
    EXPECT_TRUE(design->GetCachedSelectionFrame().IsEmpty());
    EXPECT_EQ(outerView->GetFrame().width, 300);
}

// Runs without the fixture on a bare button view, so it resets the view registry itself at both
// ends. The ring must draw inside the button's bounds, follow its size and leave clicks to the
// button below.
TEST(FocusRingView, ThreeOutlinesInsideTheButtonThatFollowItAndTakeNoClicks)
{
    ViewSystem::Reset();
    auto button = Vireo::MakeRefCounted<IView>();
    button->SetOrphaned(false);
    button->SetFrame({ 0, 0, 40, 20 });
    auto ring = Vireo::MakeRefCounted<FocusRingView>();
    ring->SetFrame(button->GetBounds());
    button->AddChild(ring.get());
    // A ring that could be hit would swallow the press meant for the button it lies on.
    EXPECT_FALSE(ring->HitTest({ 1, 1 }));

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 60, 40);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        // Ended before the context is destroyed, as in Render, because the graphics object draws
        // through that context.
        IGraphics g(cr, 60, 40);
        button->DrawTree(g, { 0, 0, 60, 40 });
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // Reads the green byte of a pixel, enough to tell black from white.
    auto grey = [&](int x, int y) {
        return cairo_image_surface_get_data(s)[y * cairo_image_surface_get_stride(s) + x * 4 + 1];
    };
    // Across the middle row from the button's left edge: black, white, two black, then the inside.
    std::vector<int> row;
    // Row 10 is the middle of a button 20 high, far from its corners. Each entry is 1 for light
    // and 0 for dark, so the expected list reads straight from the edge inwards.
    for (int x = 0; x < 5; ++x)
        row.push_back(grey(x, 10) > 0x80);
    EXPECT_EQ(row, (std::vector<int> { 0, 1, 0, 0, 1 }));
    EXPECT_EQ(grey(45, 10), 0xFF) << "nothing outside the button";
    cairo_surface_destroy(s);

    button->SetFrame({ 0, 0, 80, 30 });
    // The notification is given by hand because no observer was registered in this test. The ring
    // then takes the size of the view it is told about.
    ring->OnObservedViewGeometryChange(*button);
    EXPECT_EQ(ring->GetBounds().width, 80);
    EXPECT_EQ(ring->GetBounds().height, 30);
    ViewSystem::Reset();
}

// A text box from x 100 to 200 is asked to grow by 10. With left justification its left edge
// stays, centred it moves to 95 and with right justification to 90. It is then asked to become far
// taller than the space below it.
TEST_F(ObjectViewTest, AGrowingTextObjectKeepsItsJustifiedEdgeAndStaysInItsPart)
{
    Open(u"Patient Form");
    using LO = Vireo::LayoutObject;
    struct Case {
        const char* what;
        int justification;
        double leftAfter; // when it grows by 10
    };
    const Case cases[] = {
        { "left", TextLayoutObjectView::kJustifyLeft, 100 },
        { "centred keeps its centre", TextLayoutObjectView::kJustifyCentre, 95 },
        { "right keeps its right edge", TextLayoutObjectView::kJustifyRight, 90 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LO::Key key = 0;
        auto text = LO::Create(LO::kText);
        text->SetBounds(Vireo::XRect { 300, 100, 320, 200 });
        ASSERT_FALSE(Store().AddObject(std::move(text), 0, &key));
        Build();
        auto* view = dynamic_cast<TextLayoutObjectView*>(View(key));
        ASSERT_NE(view, nullptr);
        const Rect frame = view->GetFrame();
        // RequestNewWidth takes the width of the text, not of the frame. The difference between
        // the two is measured first, so that asking for the present text width plus 10 gives a
        // frame exactly 10 wider.
        const double insets = frame.width - view->GetTextView()->GetFrame().width;
        EXPECT_EQ(view->RequestNewWidth(frame.width - insets + 10, c.justification), frame.width + 10);
        EXPECT_EQ(view->GetFrame().left, frame.left + (c.leftAfter - 100));
        // Never taller than what is left of its parts view below it.
        const double room = view->GetPartsView()->GetBounds().height - view->GetFrame().top;
        // The request exceeds the free space by 500 and the answer is the free space itself: the
        // height is cut off at the bottom of the parts view and not refused.
        EXPECT_EQ(view->RequestNewHeight(room + 500), room);
        Store().RemoveObject(key);
    }
}

// Notes where each run of text is drawn, in the drawing view's coordinates.
class RecordingText : public XGraphicsTextEmulation {
public:
    using XGraphicsTextEmulation::RenderText_ig;
    // Notes the run and then lets the base class draw it, so pixels and notes come from the same
    // drawing. Entries are keyed by the text itself: when equal text is drawn twice the later one
    // remains, and `count` can only give 0 or 1.
    void RenderText_ig(const IGraphicsTextStyle& style, const Vireo::CoordPoint& p, const char16_t* chars, uint32_t start,
        uint32_t count) override
    {
        drawn[std::u16string(chars + start, count)] = p;
        fonts[std::u16string(chars + start, count)] = { style.GetFontID(), style.GetPointSize() };
        faces[std::u16string(chars + start, count)] = style.GetSelectedFace();
        colors[std::u16string(chars + start, count)] = style.GetColor();
        // Measured with the style actually used, so a test can compute the right edge of a run as
        // its position plus this width.
        widths[std::u16string(chars + start, count)] = GraphemeWidth_ig(style, chars, start, count);
        XGraphicsTextEmulation::RenderText_ig(style, p, chars, start, count);
    }
    std::map<std::u16string, Vireo::CoordPoint> drawn;
    std::map<std::u16string, std::pair<uint32_t, float>> fonts;
    std::map<std::u16string, uint16_t> faces;
    std::map<std::u16string, igColor> colors;
    std::map<std::u16string, double> widths;
};

// In browse and in layout mode.
class TextParagraphTest : public ObjectViewTest, public ::testing::WithParamInterface<int16_t> {};

// Fifteen variants of one text with a tab and a paragraph break are drawn and the start of each of
// its three words is compared with a value computed from measured widths. The positions therefore
// hold for whatever font is pinned.
TEST_P(TextParagraphTest, ATextObjectsParagraphPlacesItsLinesAndTabStops)
{
    Open(u"Patient Form", DEV::kFormView, GetParam());
    using LO = Vireo::LayoutObject;
    using P = Vireo::ParagraphStyle;
    using S = Vireo::TNStyle;
    LO::Key key = 0;
    {
        auto made = std::make_unique<Vireo::TextLayoutObject>();
        // The tab separates two words of the first paragraph and the carriage return begins the
        // second, so the three runs show a start, a tab stop and a new line.
        made->SetText(u"Ab\tCd\rEf");
        made->SetBounds(Vireo::XRect { 300, 100, 380, 300 });
        ASSERT_FALSE(Store().AddObject(std::move(made), 0, &key));
    }
    auto& text = dynamic_cast<Vireo::TextLayoutObject&>(*Store().GetObject(key));
    // The same style that Render gives the layout, so widths measured here match the text as
    // drawn.
    XGraphicsTextStyle style(0, 12, 0, igColor::kBlack, false);
    XGraphicsTextEmulation measure;
    float ascent = 0, descent = 0, leading = 0;
    measure.GetFontMetrics_ig(style, ascent, descent, leading);
    const double line = ascent + descent + leading;
    const auto width = [&](const char16_t* s) {
        return double(measure.GraphemeWidth_ig(style, s, 0, uint32_t(std::char_traits<char16_t>::length(s))));
    };
    const double ab = width(u"Ab"), cd = width(u"Cd"), ef = width(u"Ef");
    // Where the editor puts the default stop after the first word.
    const double tab = XTextChunkBreaker_Legacy::FindMatchingTab({}, ab, 1000).position;
    const double indentedTab = XTextChunkBreaker_Legacy::FindMatchingTab({}, ab + 6, 1000).position;
    Build();
    const double W = View(key)->GetTextView()->GetBounds().width;
    // The variants with a custom stop put it at 80 points; a narrower text would wrap and upset
    // the expected places.
    ASSERT_GT(W, 150);

    // Alignment 3 makes text end at the stop and 2 centres it there, as the expected values show:
    // with a stop at 80 the second word starts at 80 less its width, or less half of it.
    auto stop = [](double at, int32_t alignment) {
        P::TabInfo t;
        t.position = at;
        t.alignment = alignment;
        return t;
    };
    // The first three numbers are the distances of the words from the text's left edge, and `gap`
    // is the distance from the first line to the second paragraph's.
    struct Case {
        const char* what;
        std::function<void(P&)> set;
        const char* align;
        double abX, cdX, efX, gap;
        // A spacing the object's style sets, as style text.
        S::Property spacing = S::kPropertyCount;
        const char* spacingValue = nullptr;
    };
    // With a left margin of 12 and a first-line indent of -6 a first line starts at 6. Both
    // paragraphs have only a first line, so both start there. For space before 5 and after 7 the
    // gap grows by 12, as the space after the first paragraph and the space before the second both
    // lie between the lines.
    const Case cases[] = {
        { "plain", [](P&) {}, nullptr, 0, tab, 0, line },
        { "left and first-line indents", [](P& p) { p.leftMargin = 12; p.firstIndent = -6; p.mask = P::kMaskLeft | P::kMaskFirstLine; },
            nullptr, 6, indentedTab, 6, line },
        { "right aligned inside a right indent", [](P& p) { p.rightMargin = 10; p.mask = P::kMaskRight; }, "right",
            W - 10 - (tab + cd), W - 10 - cd, W - 10 - ef, line },
        { "centred", [](P&) {}, "center", (W - (tab + cd)) / 2, (W - (tab + cd)) / 2 + tab, (W - ef) / 2, line },
        { "a right stop", [&](P& p) { p.tabs = { stop(80, 3) }; p.mask = P::kMaskTabs; }, nullptr, 0, 80 - cd, 0, line },
        { "a centred stop", [&](P& p) { p.tabs = { stop(80, 2) }; p.mask = P::kMaskTabs; }, nullptr, 0, 80 - cd / 2, 0, line },
        { "double spaced", [](P& p) { p.lineSpacing = 2; p.mask = P::kMaskLineSpacing; }, nullptr, 0, tab, 0, 2 * line },
        { "30 points a line", [](P& p) { p.lineSpacing = 30; p.lineSpacingUnits = P::kPoints; p.mask = P::kMaskLineSpacing; },
            nullptr, 0, tab, 0, 30 },
        { "space before and after", [](P& p) { p.spaceBefore = 5; p.spaceAfter = 7; p.mask = P::kMaskSpaceBefore | P::kMaskSpaceAfter; },
            nullptr, 0, tab, 0, line + 12 },
        { "indents wider than the text are left out", [&](P& p) { p.leftMargin = W; p.mask = P::kMaskLeft; }, nullptr, 0, tab, 0, line },
        { "the style's line height of 150%", [](P&) {}, nullptr, 0, tab, 0, 1.5 * line, S::kLineHeight, "length:150%" },
        { "the style's 26 points a line over the stored double spacing",
            [](P& p) { p.lineSpacing = 2; p.mask = P::kMaskLineSpacing; }, nullptr, 0, tab, 0, 26, S::kLineHeight,
            "length:26pt" },
        { "the style's space before a paragraph", [](P&) {}, nullptr, 0, tab, 0, line + 4, S::kSpaceBefore, "length:4pt" },
        { "the style's space after a paragraph", [](P&) {}, nullptr, 0, tab, 0, line + 9, S::kSpaceAfter, "length:9pt" },
        { "a line height of none is left out", [](P&) {}, nullptr, 0, tab, 0, line, S::kLineHeight, "length:0pt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P own;
        // The mask says which members of the paragraph style count. It starts at 0 so that a
        // variant sets only what it names and the default values of the others are not taken as
        // wishes.
        own.mask = 0;
        c.set(own);
        text.SetParagraphStyle(own);
        if (c.align)
            text.GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string(c.align));
        else
            text.GetStyle().local.Clear(S::kSelf, S::kNormal, S::kTextAlign);
        // The object is used for all variants, so what the previous one put into its style is
        // removed first. Spacing in the style overrides the paragraph's own, and a leftover would
        // do so unnoticed.
        for (S::Property p : { S::kLineHeight, S::kSpaceBefore, S::kSpaceAfter })
            text.GetStyle().local.Clear(S::kSelf, S::kNormal, p);
        if (c.spacingValue) {
            // Style text is parsed at run time, and an empty result would mean that the variant
            // itself is mistyped.
            const std::optional<S::Value> v = S::ValueFromText(c.spacingValue);
            ASSERT_TRUE(v) << c.spacingValue;
            text.GetStyle().local.Set(S::kSelf, S::kNormal, c.spacing, *v);
        }
        m_manager->InvalidateImagesFor(key);
        Build();
        RecordingText recorder;
        Render(400, 500, &recorder);
        // Each of the words must have been drawn exactly once as a run of its own; only then do
        // the look-ups below find real entries instead of creating empty ones.
        ASSERT_EQ(recorder.drawn.count(u"Ab") + recorder.drawn.count(u"Cd") + recorder.drawn.count(u"Ef"), 3u);
        const double left = View(key)->GetTextView()->GetBounds().left;
        EXPECT_NEAR(recorder.drawn[u"Ab"].x - left, c.abX, 0.01);
        EXPECT_NEAR(recorder.drawn[u"Cd"].x - left, c.cdX, 0.01);
        EXPECT_NEAR(recorder.drawn[u"Ef"].x - left, c.efX, 0.01);
        // The gap is taken between baselines of equal text size, so the position within the line
        // does not matter.
        EXPECT_NEAR(recorder.drawn[u"Ef"].y - recorder.drawn[u"Ab"].y, c.gap, 0.01);
    }
}

// Thirteen words are wrapped in a box 160 wide. Left-aligned text gives the lines first; the
// justified drawing must then break at the same words and differ only in the gaps.
TEST_P(TextParagraphTest, AParagraphWiderThanItsObjectWrapsAtSpacesAndFullJustificationFillsEachLineButItsLast)
{
    Open(u"Patient Form", DEV::kFormView, GetParam());
    using LO = Vireo::LayoutObject;
    using S = Vireo::TNStyle;
    const std::vector<std::u16string> words { u"Alpha", u"bravo", u"charlie", u"delta", u"echo", u"foxtrot", u"golf",
        u"hotel", u"india", u"juliet", u"kilo", u"lima", u"mike" };
    std::u16string all;
    for (const std::u16string& w : words)
        all += (all.empty() ? u"" : u" ") + w;
    LO::Key key = 0;
    {
        auto made = std::make_unique<Vireo::TextLayoutObject>();
        made->SetText(all);
        made->SetBounds(Vireo::XRect { 300, 100, 380, 260 });
        ASSERT_FALSE(Store().AddObject(std::move(made), 0, &key));
    }
    XGraphicsTextStyle style(0, 12, 0, igColor::kBlack, false);
    XGraphicsTextEmulation measure;
    const auto width = [&](const std::u16string& s) { return double(measure.GraphemeWidth_ig(style, s.c_str(), 0, uint32_t(s.size()))); };
    // The runs drawn, line by line from the top, each from its left edge.
    using Row = std::vector<std::pair<double, std::u16string>>;
    // Draws with one alignment and returns the text line by line, each line as a list of positions
    // and runs. Left-aligned lines come as one run, justified ones word by word.
    const auto rows = [&](const char* align) {
        auto& text = dynamic_cast<Vireo::TextLayoutObject&>(*Store().GetObject(key));
        text.GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextAlign, std::string(align));
        m_manager->InvalidateImagesFor(key);
        Build();
        RecordingText recorder;
        Render(400, 500, &recorder);
        const double left = View(key)->GetTextView()->GetBounds().left;
        // Runs of one line share the same y, so the ordered map both groups them and sorts the
        // lines from top to bottom.
        std::map<double, Row> byLine;
        // Only the object's own words: the rest of the form draws too.
        for (const auto& [run, at] : recorder.drawn)
            if (std::find(words.begin(), words.end(), run.substr(0, run.find(u' '))) != words.end())
                byLine[at.y].push_back({ at.x - left, run });
        std::vector<Row> out;
        for (auto& [y, row] : byLine) {
            // The recorder's map is ordered by text. Sorting the pairs puts the runs of a line
            // back into their order from left to right.
            std::sort(row.begin(), row.end());
            out.push_back(row);
        }
        return out;
    };
    Build();
    const double W = View(key)->GetTextView()->GetBounds().width;
    // If the whole text is more than twice as wide as the box, two lines cannot hold it, so there
    // is a first, a middle and a last line to check.
    ASSERT_LT(W, width(all) / 2) << "the text needs three lines or more";

    // Left: whole words, as many as fit, and every word shown once.
    const std::vector<Row> plain = rows("left");
    ASSERT_GE(plain.size(), 3u);
    std::vector<std::u16string> lines;
    std::u16string joined;
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].size(), 1u) << i;
        const auto& [x, line] = plain[i][0];
        EXPECT_EQ(x, 0) << i;
        EXPECT_LE(width(line), W) << i;
        if (i + 1 < plain.size()) {
            const std::u16string next = plain[i + 1][0].second.substr(0, plain[i + 1][0].second.find(u' '));
            // The first word of the following line, added with a space, must not fit. Together
            // with the check above this shows that each line takes as many words as it can.
            EXPECT_GT(width(line + u" " + next), W) << "the next word would have fitted on line " << i;
        }
        lines.push_back(line);
        joined += (joined.empty() ? u"" : u" ") + line;
    }
    EXPECT_EQ(joined, all);

    // Full: the same lines; each but the last spreads its words over the
    // whole width with equal gaps, the last stays as it was.
    const std::vector<Row> full = rows("justify");
    ASSERT_EQ(full.size(), lines.size());
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& row = full[i];
        std::u16string line;
        for (const auto& [x, word] : row)
            line += (line.empty() ? u"" : u" ") + word;
        // Joining the words with single spaces must give back the left-aligned line, so
        // justification has not moved a word to another line.
        EXPECT_EQ(line, lines[i]);
        ASSERT_GE(row.size(), 2u);
        EXPECT_NEAR(row.front().first, 0, 0.01);
        // The last word must end exactly at the text's right edge, and the first starts at 0 just
        // above, so the line fills the width.
        EXPECT_NEAR(row.back().first + width(row.back().second), W, 0.01);
        // The first gap sets the measure and the others must equal it. It also has to be wider
        // than a plain space, or nothing would have been spread.
        const double gap = row[1].first - (row[0].first + width(row[0].second));
        EXPECT_GT(gap, width(u" "));
        for (size_t w = 1; w + 1 < row.size(); ++w)
            EXPECT_NEAR(row[w + 1].first - (row[w].first + width(row[w].second)), gap, 0.01) << w;
    }
    ASSERT_EQ(full.back().size(), 1u);
    // Position and text of the last line must be the same as without justification.
    EXPECT_EQ(full.back()[0], plain.back()[0]);
    // The picture is compared for browse mode only; the positions above have been checked in both.
    if (GetParam() != DEV::kBrowseMode)
        return;
    // The object alone, on white.
    IView& view = *View(key);
    const Rect b = view.GetBounds();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(b.width), int(b.height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        XGraphicsTextEmulation drawn;
        IGraphics g(cr, int(b.width), int(b.height));
        g.SetTextImplementation(&drawn);
        // Moves the view's own origin to the corner of a surface that is exactly its size, so the
        // picture holds nothing of the rest of the form.
        g.Translate(-b.left, -b.top);
        view.DrawTree(g, b);
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(surface, "text-justified", 8));
    cairo_surface_destroy(surface);
}

// The names give the runs the suffixes Browse and Layout instead of bare numbers in the test
// report.
INSTANTIATE_TEST_SUITE_P(Modes, TextParagraphTest, ::testing::Values(DEV::kBrowseMode, DEV::kLayoutMode),
    [](const auto& info) { return std::string(info.param == DEV::kBrowseMode ? "Browse" : "Layout"); });

// A button's and a popover button's label take the font and size their
// style gives the state shown, the normal state's where the state has
// none, and the layout's text style where the style gives neither.
TEST_F(ObjectViewTest, ButtonLabelsTakeTheFontAndSizeOfTheirStyle)
{
    using S = Vireo::TNStyle;
    // Two buttons go through a table of style changes. For each, the label style is asked for in
    // one state and compared, and then the fonts of the actual drawing are compared with the
    // normal state's.
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    // Returns the ID under which the family is known, the value expected of labels whose style
    // names that family.
    const Vireo::SystemFontID serif = Vireo::SystemFontManager::RegisterFamily("DejaVu Serif");
    auto pt = [](float v) { return S::Length { v, S::Length::kPoints }; };
    // Each entry says what to set, in which state to ask and which font, size and face must
    // result. Font 0 and 12 points are the layout's text style, so an entry expecting these shows
    // a setting that was absent or not usable.
    const struct {
        const char* what;
        std::function<void(S&)> set;
        S::State state;
        Vireo::SystemFontID font;
        float size;
        uint16_t face = 0;
    } cases[] = {
        { "the layout's text style", [](S&) {}, S::kNormal, 0, 12 },
        { "its own font and size",
            [&](S& s) {
                s.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string("DejaVu Serif"));
                s.Set(S::kSelf, S::kNormal, S::kFontSize, pt(20));
            },
            S::kNormal, serif, 20 },
        { "a size alone keeps the layout's font", [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontSize, pt(16)); },
            S::kNormal, 0, 16 },
        { "the pressed state's size over the normal font",
            [&](S& s) {
                s.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string("DejaVu Serif"));
                s.Set(S::kSelf, S::kNormal, S::kFontSize, pt(20));
                s.Set(S::kSelf, S::kPressed, S::kFontSize, pt(9));
            },
            S::kPressed, serif, 9 },
        { "a bold weight draws bold", [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold")); },
            S::kNormal, 0, 12, Vireo::BaseCharacterStyle::kBold },
        { "an italic slant draws italic", [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic")); },
            S::kNormal, 0, 12, Vireo::BaseCharacterStyle::kItalic },
        { "a bold weight and an italic slant draw bold italic",
            [&](S& s) {
                s.Set(S::kSelf, S::kNormal, S::kFontWeight, std::string("bold"));
                s.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic"));
            },
            S::kNormal, 0, 12, Vireo::BaseCharacterStyle::kBold | Vireo::BaseCharacterStyle::kItalic },
        { "a normal slant stays upright", [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("normal")); },
            S::kNormal, 0, 12 },
        { "a family the font configuration does not know keeps the layout's",
            [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontFamily, std::string("No Such Family 7f3a")); }, S::kNormal,
            0, 12 },
        { "a size that is not finite keeps the layout's",
            [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontSize, pt(std::numeric_limits<float>::quiet_NaN())); },
            S::kNormal, 0, 12 },
        { "a size past the custom size range is limited to it",
            [&](S& s) { s.Set(S::kSelf, S::kNormal, S::kFontSize, pt(1e9f)); }, S::kNormal, 0, 1638 },
    };
    // The patient list button and the contact popover's button.
    for (const auto& [key, label] : { std::pair { 30u, u"Patient List" }, { 31u, u"Contact" } }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << key << ": " << c.what);
            Vireo::LayoutObject& object = *Store().GetObject(key);
            // Replaces the object's local style by an empty one, so no entry sees the settings of
            // the one before.
            object.GetStyle().local = S {};
            c.set(object.GetStyle().local);
            m_manager->InvalidateImagesFor(key);
            Build();
            RecordingText recorder;
            Render(720, 500, &recorder);
            LayoutObjectView* view = View(key);
            ASSERT_NE(view, nullptr);
            // The pressed entry shows the fallback property by property: the size 9 comes from the
            // pressed state and the family from the normal one.
            const std::unique_ptr<IGraphicsTextStyle> style = ObjectLabelView::LabelStyle(*view, c.state);
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->GetFontID(), c.font);
            EXPECT_EQ(style->GetPointSize(), c.size);
            EXPECT_EQ(style->GetSelectedFace(), c.face);
            // What is drawn is the normal state's.
            ASSERT_EQ(recorder.fonts.count(label), 1u);
            const auto normal = ObjectLabelView::LabelStyle(*view, S::kNormal);
            EXPECT_EQ(recorder.fonts[label], std::pair(normal->GetFontID(), normal->GetPointSize()));
        }
    }
}

namespace {

// The rows of the box that hold ink darker than mid grey, top to bottom.
int InkHeight(cairo_surface_t* s, int left, int top, int right, int bottom)
{
    return tn::test::InkBounds(s, { left, top, right, bottom }, [](uint32_t p) { return tn::test::DarkerThan(p, 128); }).Height();
}

// Whether some pixel of the box is clearly red.
bool HasRed(cairo_surface_t* s, int left, int top, int right, int bottom)
{
    return tn::test::CountPixels(s, { left, top, right, bottom }, [](uint32_t p) {
        return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }) > 0;
}

}

// The title takes size and weight from a named style, its neighbour label has none and stays at 12
// points. The label is then given a colour in its own local style, which must reach the drawn run
// and its pixels.
TEST_F(ObjectViewTest, ATitleDrawsInItsNamedStyleAndATextObjectInItsOwnColour)
{
    using S = Vireo::TNStyle;
    for (const int16_t mode : { DEV::kBrowseMode, DEV::kLayoutMode }) {
        SCOPED_TRACE(mode);
        Open(u"Patient Form", DEV::kFormView, mode);
        Build();
        RecordingText recorder;
        auto s = Render(720, 300, &recorder);
        // The named style Title: 20 points, bold.
        ASSERT_EQ(recorder.fonts.count(u"Patient"), 1u);
        EXPECT_EQ(recorder.fonts[u"Patient"].second, 20.f);
        EXPECT_EQ(recorder.faces[u"Patient"] & Vireo::BaseCharacterStyle::kBold, Vireo::BaseCharacterStyle::kBold);
        // Its capitals stand about 15 pixels tall, where 12 points give 9.
        EXPECT_GE(InkHeight(s->s, 20, 15, 200, 45), 13);
        // A label without a style of its own stays in the layout's.
        EXPECT_EQ(recorder.fonts[u"Last name"].second, 12.f);
        EXPECT_EQ(recorder.faces[u"Last name"], 0);
        // The text colour the Format menu gives the object's whole text.
        Store().GetObject(3)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextColor, S::Color { 1, 0, 0, 1 });
        m_manager->InvalidateImagesFor(3);
        Build();
        RecordingText red;
        s = Render(720, 300, &red);
        EXPECT_EQ(red.colors[u"Last name"], (igColor { 1, 0, 0, 1 }));
        // The first box surrounds the recoloured label and the second the label below it, which
        // must show no red.
        EXPECT_TRUE(HasRed(s->s, 20, 80, 150, 100));
        EXPECT_FALSE(HasRed(s->s, 20, 110, 150, 130));
        TearDown();
        SetUp();
    }
}

namespace {

// How far the ink of the box's upper half lies right of its lower half's,
// in pixels: about nothing for upright letters, a slanted face's lean over
// half the letters' height.
double InkLean(cairo_surface_t* s, int left, int top, int right, int bottom)
{
    // The box is cut to the surface first, since the pixels are read without further checks.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, cairo_image_surface_get_width(s));
    bottom = std::min(bottom, cairo_image_surface_get_height(s));
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (const uint32_t p = Pixel(s, x, y); ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) {
                first = first < 0 ? y : first;
                last = y;
            }
    // Without ink there is no lean to measure, and the 0 makes the comparison in the test fail
    // instead of dividing by nothing.
    if (first < 0)
        return 0;
    // Splits the inked rows in half: ink in rows 10 to 19 gives 15, so the upper half is 10 to 14
    // and the lower 15 to 19.
    const int middle = (first + last + 1) / 2;
    // The mean position weighted by darkness, so pale edge pixels count in part. This gives
    // differences finer than one pixel, which a small slant needs.
    const auto meanX = [&](int from, int to) {
        double sum = 0, n = 0;
        for (int y = from; y < to; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(s, x, y);
                const double ink = 1 - (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / (3 * 255.0);
                sum += ink * x;
                n += ink;
            }
        return n > 0 ? sum / n : 0;
    };
    return meanX(first, middle) - meanX(middle, last + 1);
}

}

// The style's slant reaches the title, a label, a field's value and a check
// box's items: drawn in the family's italic face, their letters lean.
TEST_F(ObjectViewTest, AnItalicStyleDrawsTheTextOfTextsFieldsAndOptionsLeaning)
{
    using S = Vireo::TNStyle;
    using B = Vireo::BaseCharacterStyle;
    using LO = Vireo::LayoutObject;
    // The same objects are drawn upright and slanted. The recorder shows that the italic face was
    // asked for, and the pixels show that the letters really lean.
    Open(u"Patient Form");
    // The title's key is looked up by its text, and the impossible key it starts with reveals a
    // form without that title.
    LO::Key title = LO::kNoObjectKey;
    for (const LO* o : Store().GetAllObjects())
        if (const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(o); t && t->GetText() == u"Patient")
            title = o->GetKey();
    ASSERT_NE(title, LO::kNoObjectKey);
    auto& options = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(12));
    options.SetDisplayType(Vireo::FieldLayoutObject::kCheckBoxSet);
    options.SetBounds(Vireo::XRect { 200, 160, 240, 400 });
    const struct {
        const char* what;
        LO::Key key;
        const char16_t* text; // as drawn
        uint16_t upright;     // the face its style gives without the slant
        int inset;            // keeps a field's border lines out of the measure
    } cases[] = {
        { "the title in its named style", title, u"Patient", B::kBold, 0 },
        { "a label", 3, u"Last name", 0, 0 },
        { "a field's value", 6, u"Anna", 0, 2 },
    };
    // Sets the slant on the objects and draws twice. The first drawing gives the layout its text
    // style, in which the check-box items are then measured; only the second, with the items in
    // place, is recorded.
    const auto render = [&](const char* slant, RecordingText& recorder) {
        for (LO::Key key : { title, LO::Key(3), LO::Key(6), LO::Key(12) }) {
            Store().GetObject(key)->GetStyle().local.Set(S::kText, S::kNormal, S::kFontStyle, std::string(slant));
            m_manager->InvalidateImagesFor(key);
        }
        Build();
        Render(720, 300);
        if (auto* view = dynamic_cast<OptionFieldLayoutObjectView*>(View(12)))
            view->CalculateOptionLayout(view->GetHostBounds());
        return Render(720, 300, &recorder);
    };
    RecordingText upright, italic;
    const auto straight = render("normal", upright);
    const auto leaning = render("italic", italic);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(italic.faces.count(c.text), 1u);
        EXPECT_EQ(upright.faces[c.text], c.upright);
        EXPECT_EQ(italic.faces[c.text], c.upright | B::kItalic);
        const Rect box = View(c.key)->ConvertRectToView(View(c.key)->GetBounds(), m_layoutView.get());
        const int l = int(box.left) + c.inset, t = int(box.top) + c.inset, r = int(box.Right()) - c.inset,
                  b = int(box.Bottom()) - c.inset;
        // Even upright letters have more ink on one side in their upper half, depending on their
        // shapes. Taking the upright drawing's value away leaves only what the slant adds.
        const double lean = InkLean(leaning->s, l, t, r, b), none = InkLean(straight->s, l, t, r, b);
        EXPECT_GT(lean - none, 0.6) << "leans " << lean << " against " << none;
    }
    // Every item of the check-box set is drawn in the italic face.
    auto* view = dynamic_cast<OptionFieldLayoutObjectView*>(View(12));
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->GetItems().size(), 2u);
    // Items are stored by index, and their texts are the keys under which the recorder noted the
    // runs.
    for (const auto& [index, item] : view->GetItems()) {
        const std::u16string& text = item->GetDisplayText().str();
        SCOPED_TRACE(item->GetDisplayText().ToUTF8());
        ASSERT_EQ(italic.faces.count(text), 1u);
        EXPECT_EQ(upright.faces[text], 0);
        EXPECT_EQ(italic.faces[text], B::kItalic);
    }
}

// Three situations in turn: one short value in three alignments, right-aligned values in portal
// rows, and a long value that has to wrap in a taller box.
TEST_F(ObjectViewTest, AFieldPlacesItsValueByItsAlignmentAndWrapsInATallBox)
{
    using S = Vireo::TNStyle;
    Open(u"Patient Form");
    // First name (Anna) aligned in its text box.
    for (const char* align : { "left", "center", "right" }) {
        SCOPED_TRACE(align);
        Store().GetObject(6)->GetStyle().local.Set(S::kText, S::kNormal, S::kTextAlign, std::string(align));
        m_manager->InvalidateImagesFor(6);
        Build();
        RecordingText recorder;
        Render(720, 300, &recorder);
        auto* view = dynamic_cast<FieldTextView*>(View(6));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(recorder.drawn.count(u"Anna"), 1u);
        // Positions are those of the view the text is drawn in, so they can be compared with the
        // width of the text box without conversion.
        const double left = recorder.drawn[u"Anna"].x, right = left + recorder.widths[u"Anna"];
        const double box = view->GetTextBox().width;
        if (std::string(align) == "left")
            EXPECT_NEAR(left, 0, 1);
        else if (std::string(align) == "center")
            EXPECT_NEAR((left + right) / 2, box / 2, 1);
        else
            EXPECT_NEAR(right, box, 1);
    }
    // The Invoices portal's Amount is right-aligned: every row's value ends
    // at its box's right edge (the second patient has an invoice).
    {
        // Records are counted from 0, so this is the second one. The portal lies on a tab panel
        // that is not in front at first; the panel is made active and the views are built again
        // before anything is drawn.
        ASSERT_FALSE(m_window->GotoRecord(1));
        Build();
        auto* tab = dynamic_cast<TabLayoutObjectView*>(View(13));
        ASSERT_TRUE(tab && tab->GetPanel(22));
        tab->GetPanel(22)->MakePanelActive(false);
        Build();
        RecordingText recorder;
        Render(720, 500, &recorder);
        size_t rows = 0;
        ASSERT_FALSE(ViewsOf(25).empty());
        // The portal makes one view of the field per row. Rows without a value are passed over,
        // and the count afterwards makes sure that at least one row was really compared.
        for (LayoutObjectView* v : ViewsOf(25)) {
            auto* amount = dynamic_cast<FieldTextView*>(v);
            ASSERT_NE(amount, nullptr);
            const Vireo::unistring shown = amount->GetTextData(true);
            const std::u16string value(shown.begin(), shown.end());
            if (value.empty())
                continue;
            EXPECT_EQ(recorder.drawn.count(value), 1u) << shown.ToUTF8();
            ++rows;
            EXPECT_NEAR(recorder.drawn[value].x + recorder.widths[value], amount->GetTextBox().width, 1)
                << shown.ToUTF8();
        }
        EXPECT_GE(rows, 1u);
        // Back to the first record, to whose fields the rest of the test refers.
        ASSERT_FALSE(m_window->GotoRecord(0));
    }
    // A value wider than a box of several lines wraps within its width.
    auto& tall = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(10));
    tall.SetBounds(Vireo::XRect { 170, 160, 230, 400 });
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t field = schema.FindField(schema.FindTable(u"Patients"), u"SocialInsuranceNumber");
    ASSERT_NE(field, 0u);
    Vireo::unistring value;
    // The sentence has 45 characters, so seven copies make 315, the first length past 300.
    while (value.size() < 300)
        value += u"Knee pain after stairs, review in two weeks. ";
    Build();
    auto* view = dynamic_cast<FieldTextView*>(View(10));
    ASSERT_NE(view, nullptr);
    Vireo::DBCursor* cursor = view->GetProxy()->GetMainCursor();
    ASSERT_NE(cursor, nullptr);
    // The value is written through the cursor's proxy into the current record, as repetition 1.
    // The schema's field ID is needed here because the data layer does not know the layout's field
    // names.
    ASSERT_FALSE(cursor->GetProxy().SetField(cursor->GetRowID(), field, 1, Vireo::DBData::Text(value)));
    view->GetProxy()->SetTextDirty(true);
    RecordingText recorder;
    Render(720, 300, &recorder);
    const double box = view->GetTextBox().width;
    size_t lines = 0;
    double lastY = -1;
    // Entries come in the order of their text and not from top to bottom. Lines of the long value
    // are recognised by two of its words; the rest of the form is skipped.
    for (const auto& [text, at] : recorder.drawn) {
        if (text.find(u"stairs") == std::u16string::npos && text.find(u"review") == std::u16string::npos)
            continue;
        ++lines;
        EXPECT_GE(at.x, 0);
        // Half a point is allowed, since the wrapping and the recorder may round widths
        // differently.
        EXPECT_LE(at.x + recorder.widths[text], box + 0.5) << std::string(text.begin(), text.end());
        EXPECT_NE(at.y, lastY);
        lastY = at.y;
    }
    EXPECT_GE(lines, 2u);
    // Seven sentences do not fit into a box 60 high, so part of the text must remain hidden and be
    // reported as overflow.
    EXPECT_GT(view->GetTextOverflow(), 0);
}

// The field keeps storing an id while its value list supplies the text for it. The test then
// switches the translation off, and afterwards on again with a list that has no entry for the id;
// both times the stored value has to appear.
TEST_F(ObjectViewTest, APopupMenuShowsTheTextItsValueListGivesTheStoredValue)
{
    Open(u"Patient Form");
    // The appointments' quantity shown as the therapist, a pop-up menu over
    // a list of the therapists' ids labelled by their names.
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(18));
    field.SetFieldName(u"Appointments::TherapistId");
    field.SetDisplayType(Vireo::FieldLayoutObject::kPopupMenu);
    field.SetValueList(u"Therapists");
    Build();
    auto* view = dynamic_cast<FieldTextView*>(View(18));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTextData(true).ToUTF8(), "Petra Lange");
    // Without value list formatting the stored id shows.
    field.SetFieldFlags(field.GetFieldFlags() | Vireo::FieldLayoutObject::kNoValueListFormatting);
    // Neither the flag nor the choice of list refreshes the proxy's text, so it is marked dirty
    // after each change.
    view->GetProxy()->SetTextDirty(true);
    EXPECT_EQ(view->GetTextData(true), u"1");
    // A value the list does not hold shows as it is stored.
    field.SetFieldFlags(field.GetFieldFlags() & ~uint32_t(Vireo::FieldLayoutObject::kNoValueListFormatting));
    field.SetValueList(u"Methods");
    view->GetProxy()->SetTextDirty(true);
    EXPECT_EQ(view->GetTextData(true), u"1");
}

// Messages sent to a hidden view are put in a queue without repeats and in order of first arrival:
// six sent here leave two. Those about position are the exception and act immediately.
TEST_F(ObjectViewTest, HiddenViewQueuesMessagesOnceAndHandlesThemWhenShown)
{
    Open(u"Patient Form");
    Build();
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    view->SetVisible(false);
    for (int i = 0; i < 3; ++i) {
        IView::SendMessage(view->GetViewID(), LayoutObjectView::kRenderingChanged);
        IView::SendMessage(view->GetViewID(), LayoutObjectView::kStyleChanged);
    }
    ASSERT_EQ(view->GetQueuedMessages().size(), 2u);
    EXPECT_EQ(view->GetQueuedMessages()[0], uint64_t(LayoutObjectView::kRenderingChanged));
    EXPECT_EQ(view->GetQueuedMessages()[1], uint64_t(LayoutObjectView::kStyleChanged));
    // Geometry is never deferred.
    Store().SetBounds(4, Vireo::XRect { 80, 170, 100, 410 });
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kPositionChanged);
    EXPECT_EQ(view->GetFrame().left, 170);
    EXPECT_EQ(view->GetQueuedMessages().size(), 2u);
    view->SetVisible(true);
    // Setting the view visible does not handle the queue by itself in this test; the message that
    // it became visible does.
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kBecameVisible);
    EXPECT_TRUE(view->GetQueuedMessages().empty());
}

// Sends a second message to itself from inside the first.
class ReentrantView : public FieldTextView {
public:
    // Records a message when it is handled, not when it is sent. The two messages sent from inside
    // must not lead to a nested call, and being equal they should be handled once.
    void HandleMessage(int32_t message) override
    {
        handled.push_back(message);
        if (message == kRenderingChanged) {
            SendMessage(GetViewID(), kStyleChanged);
            SendMessage(GetViewID(), kStyleChanged);
        }
        // The base class does its normal work after the nested sends, so the queue is filled while
        // the first message is still in progress.
        FieldTextView::HandleMessage(message);
    }
    std::vector<int32_t> handled;
};

// The expected record is the first message followed by a single style message: the second was held
// back until the first had finished, and its duplicate was dropped.
TEST_F(ObjectViewTest, MessageSentDuringAnotherIsHandledAfterItOnce)
{
    Open(u"Patient Form");
    Build();
    auto view = Vireo::MakeRefCounted<ReentrantView>();
    // The view is put together by hand because the factory would make an ordinary field view. It
    // needs a behaviour for object 6 in row 1, no delegate, and the fixture's manager.
    view->Init(std::make_shared<BrowseFieldLayoutObjectBehavior>(*view, *m_window, *Store().GetObject(6), 1, false),
        nullptr, *m_manager);
    m_layoutView->GetPartsView()->AddChild(view.get());
    // Does for this view what Build does for the others once it hangs in the tree; without being
    // installed it would not take messages like them.
    view->AddedToLayoutView(false, true);
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kRenderingChanged);
    EXPECT_EQ(view->handled, (std::vector<int32_t> { LayoutObjectView::kRenderingChanged, LayoutObjectView::kStyleChanged }));
    // Uninstalled while still in the tree and only then removed, the same order as in TearDown.
    view->Uninstall();
    view->RemoveFromParent();
}

// A script can freeze the window's updating. Messages then wait in the view's queue although the
// view is visible, and releasing the freeze handles them without a further message.
TEST_F(ObjectViewTest, FrozenScriptHoldsMessagesUntilReleased)
{
    Open(u"Patient Form");
    Build();
    // Works because AdminSession creates this runtime; the freeze is not part of the base class
    // used by the session.
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_session.GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    LayoutObjectView* view = View(4);
    runtime->SetWindowUpdatingFrozen(true, true);
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kStyleChanged);
    EXPECT_EQ(view->GetQueuedMessages().size(), 1u);
    runtime->SetWindowUpdatingFrozen(false, false);
    EXPECT_TRUE(view->GetQueuedMessages().empty());
    // A view that holds messages back registers with the freeze to hear of its end. The
    // registration must be gone afterwards, or the subject would keep calling views that no longer
    // wait.
    EXPECT_EQ(runtime->GetFreezeSubject()->RegistrationCount(), 0u);
}

// Two messages can take a view away: one that always does, and one that first looks whether the
// object still exists. In both cases the view must leave its parent and also the registry in which
// the layout finds views by key and row.
TEST_F(ObjectViewTest, RemovalMessagesTakeTheViewOutOfTreeAndRegistry)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    Build();
    RecordingDelegate delegate;
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(m_layoutView->GetView(4, 1), view);
    // The object still exists: nothing happens.
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kObjectMayBeDeleted);
    EXPECT_EQ(m_layoutView->GetView(4, 1), view);
    // Leaving the tree gives up the tree's reference. This one keeps the view alive, so that its
    // parent can still be examined.
    Vireo::RefCountedObjPtr<LayoutObjectView> keep(view);
    IView::SendMessage(view->GetViewID(), LayoutObjectView::kRemoveView);
    EXPECT_EQ(keep->GetParent(), nullptr);
    EXPECT_EQ(m_layoutView->GetView(4, 1), nullptr);
    // The view is no longer below the layout view, so TearDown would not find it; it is
    // uninstalled here.
    keep->Uninstall();
    // A deleted object's view goes too.
    LayoutObjectView* other = View(6);
    ASSERT_NE(other, nullptr);
    Vireo::RefCountedObjPtr<LayoutObjectView> keepOther(other);
    // Deleting the object does not touch the view at once. The message sent next finds the object
    // missing and removes it.
    Store().RemoveObject(6);
    IView::SendMessage(other->GetViewID(), LayoutObjectView::kObjectMayBeDeleted);
    EXPECT_EQ(keepOther->GetParent(), nullptr);
    EXPECT_EQ(m_layoutView->GetView(6, 1), nullptr);
    keepOther->Uninstall();
}

// The view is created outside the tree with a recording delegate, and clicks are delivered to it
// directly. Selecting must go through the delegate: the first press asks it once and is reported
// once.
TEST_F(ObjectViewTest, LayoutModeClicksSelectThroughTheDelegate)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    RecordingDelegate delegate;
    auto view = Vireo::MakeRefCounted<FieldTextView>();
    view->Init(std::make_shared<DesignFieldLayoutObjectBehavior>(*view, *m_window, *Store().GetObject(6), 1), &delegate,
        *m_manager);
    IMouseButtonDownEvent down;
    view->OnMouseDown(&down);
    EXPECT_TRUE(view->IsSelected());
    EXPECT_EQ(delegate.selects, 1);
    EXPECT_EQ(delegate.clicks, 1);
    // Shift-click on the selected object deselects it; a locked object does not move.
    down.modifiers = IEvent::kShiftKey;
    // The same event with the shift key added now finds the object selected and takes the
    // selection back.
    view->OnMouseDown(&down);
    EXPECT_FALSE(view->IsSelected());
    EXPECT_EQ(delegate.deselects, 1);
    Store().SetFlags(6, Store().GetObject(6)->GetFlags() | Vireo::LayoutObject::kLocked);
    const Vireo::XRect before = Store().GetObject(6)->GetBounds();
    // The null second argument stands for no further receiver of the move. Since the object is
    // locked, its stored bounds must remain the same.
    view->MoveView({ 10, 10 }, nullptr);
    EXPECT_EQ(Store().GetObject(6)->GetBounds(), before);
    view->Uninstall();
}

// One object has a condition true for the first record only and another a formula that cannot be
// read. The first is hidden until the record changes, the second stays visible, and in find mode
// even a condition that always holds hides nothing.
TEST_F(ObjectViewTest, HideConditionHidesPerRecordButNeverInFindOrOnBadFormulas)
{
    Open(u"Patient Form");
    Store().GetObject(6)->SetHideCondition(u"LastName = \"Becker\"");
    Store().GetObject(12)->SetHideCondition(u"this is not a formula (");
    Build();
    LayoutObjectView* first = View(6);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(View(12)->IsVisible());
    ASSERT_FALSE(m_window->GotoRecord(1));
    // Going to another record does not evaluate the condition in this test. The message makes the
    // view do so, and with the second patient's name the condition fails.
    IView::SendMessage(first->GetViewID(), LayoutObjectView::kVisibilityChanged);
    EXPECT_TRUE(first->IsVisible());
    TearDown();
    SetUp();
    Open(u"Patient Form", DEV::kFormView, DEV::kFindMode);
    // The condition 1 would hide the object for each record in browse mode, so its visibility here
    // is due to find mode alone.
    Store().GetObject(6)->SetHideCondition(u"1");
    Build();
    EXPECT_TRUE(View(6)->IsVisible());
}

// A list of records has many views of one field that look the same. They draw their boxes from one
// shared picture, while the current record's row, the first here, looks different and has its own.
TEST_F(ObjectViewTest, FieldsOfOneObjectInManyRowsShareOneCachedImage)
{
    Open(u"Patient List", DEV::kListView);
    Build(300);
    // Pictures are made while drawing, not by Build, so the views have none to compare before this
    // call.
    Render(720, 300);
    std::vector<FieldTextView*> names;
    IView::TraverseViewAndDescendants(m_layoutView.get(), [&](IView* v) {
        if (auto* f = dynamic_cast<FieldTextView*>(v); f && f->GetLayoutObject()->GetKey() == 4)
            names.push_back(f);
    });
    ASSERT_GE(names.size(), 3u);
    // Rows other than the current one look alike, so they share one image.
    ViewImage* shared = names[1]->GetCachedImage();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(names[2]->GetCachedImage(), shared);
    EXPECT_GE(shared->GetRefCount(), 3);
    EXPECT_TRUE(shared->IsValid());
    EXPECT_NE(names[0]->GetCachedImage(), shared);
    EXPECT_LE(m_manager->GetViewImageCache().GetUsedBytes(), ViewImageCache::kMemoryBudget);
    // A style change invalidates the object's images; the next draw renders them again.
    m_manager->InvalidateImagesFor(4);
    // Invalidating marks the picture but does not replace it: the same object is valid again after
    // the next drawing, so the views can keep their pointers.
    EXPECT_FALSE(shared->IsValid());
    Render(720, 300);
    EXPECT_TRUE(shared->IsValid());
}

// The field is 240 by 20, and 2 points more on each side give the rectangle from -2 with size 244
// by 24. The glow itself is drawn alone on an empty surface for the unlocked and the locked
// object.
TEST_F(ObjectViewTest, SelectionGlowSurroundsTheObjectInItsLockedOrNormalColour)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    Build();
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGlowInvalRect(), (Rect { -2, -2, 244, 24 }));
    auto glowAt = [&](bool locked) {
        Store().SetFlags(4, locked ? Vireo::LayoutObject::kLocked : 0u);
        // The surface is left transparent, so an untouched pixel is exactly 0 and whatever the
        // glow covers is not.
        Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 720, 300));
        cairo_t* cr = cairo_create(s.s);
        {
            IGraphics g(cr, 720, 300);
            view->DrawGlow(g, *m_layoutView);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s.s);
        // The field sits at (160, 80) in the layout view; its glow runs 2 points outside.
        const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.s));
        const int stride = cairo_image_surface_get_stride(s.s) / 4;
        // Of the two points on row 90 the first, x 159, lies just outside the field's left edge at
        // 160 and must be in the glow. The second, x 200, lies inside the field, which the glow
        // has to leave free.
        return std::make_pair(data[90 * stride + 159], data[90 * stride + 200]);
    };
    const auto normal = glowAt(false);
    const auto locked = glowAt(true);
    EXPECT_NE(normal.first, 0u);
    EXPECT_EQ(normal.second, 0u);
    EXPECT_NE(locked.first, normal.first);
}

// A page break may fall anywhere in a field's box. If it falls in the gap between the top of the
// box and the top of the text, the whole text belongs to the next page and the field is hidden on
// this one.
TEST_F(ObjectViewTest, FieldWhoseTextStartsBelowThePageBreakIsHiddenForThePage)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kPreviewMode);
    Build();
    auto* field = dynamic_cast<FieldTextView*>(View(4));
    ASSERT_TRUE(field && field->GetTextView());
    const double top = field->ConvertPointToView({ 0, 0 }, m_layoutView.get()).y;
    // The text box is given relative to the field, so its top is added to the field's place in the
    // layout to compare it with a page position.
    const double text = top + field->GetTextBox().top;
    ASSERT_GT(text, top);
    field->ProcessSubViewPageBreak(text + 0.5);
    EXPECT_TRUE(field->IsVisible());
    field->ProcessSubViewPageBreak(top - 1);
    EXPECT_TRUE(field->IsVisible());
    // Halfway between the two edges the box has begun but its text has not. The breaks tried
    // before, just inside the text and just above the box, leave the field visible.
    field->ProcessSubViewPageBreak((top + text) / 2);
    EXPECT_FALSE(field->IsVisible());
    // A rotated field never breaks.
    Store().GetObject(4)->SetRotation(900);
    EXPECT_FALSE(field->ShouldTextPageBreak());
}

// The first part checks the icons themselves: each parses, and asking with a different string
// object of equal content gives the same image. The second checks which fields get an icon view.
TEST_F(ObjectViewTest, ListsMenusAndCalendarsShowTheirIcon)
{
    using FLO = Vireo::FieldLayoutObject;
    for (const char* svg : { FLO::kDropDownArrowSVG, FLO::kCalendarSVG, FLO::kUpArrowSVG, FLO::kClassicXSVG,
             FLO::kRadioSVG, FLO::kModernCheckSVG, FLO::kModernXSVG }) {
        EXPECT_NE(IconBlockView::GetSVGImage(svg), nullptr) << svg;
        // The second call passes a copy, so equal results show that images are remembered by the
        // text of the SVG and not by the address of the constant.
        EXPECT_EQ(IconBlockView::GetSVGImage(svg), IconBlockView::GetSVGImage(std::string(svg))) << "parsed once";
    }
    // Text that is not valid SVG gives null, so a caller has to expect an icon without an image.
    EXPECT_EQ(IconBlockView::GetSVGImage("<svg"), nullptr);
    Open(u"Patient Form");
    Build();
    struct Case {
        uint32_t key;
        bool icon;
    };
    for (const Case& c : { Case { 4, false }, Case { 8, true }, Case { 12, true } }) {
        auto* field = dynamic_cast<FieldTextView*>(View(c.key));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetIconView() != nullptr, c.icon) << c.key;
        if (c.icon) {
            // The text keeps clear of the icon at the right end.
            EXPECT_LE(field->GetTextView()->GetFrame().left + field->GetTextView()->GetFrame().width,
                field->GetIconView()->GetFrame().left);
        }
    }
}

namespace {

// The colour of a pixel as red, green, blue.
std::array<int, 3> RGB(cairo_surface_t* s, int x, int y)
{
    // Shifts work on the pixel as a number and so do not depend on the byte order in memory. Alpha
    // is dropped, as Render draws on an opaque ground.
    const uint32_t p = Pixel(s, x, y);
    return { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) };
}

bool Near(const std::array<int, 3>& c, int r, int g, int b, int within = 24)
{
    // Each channel may differ by up to `within` on its own; the differences are not added up.
    return std::abs(c[0] - r) <= within && std::abs(c[1] - g) <= within && std::abs(c[2] - b) <= within;
}

// How many pixels of the box are darker than mid grey.
int DarkPixels(cairo_surface_t* s, const Rect& r)
{
    // The rectangle's edges are truncated by Area, so callers round or inset their rectangles
    // before counting.
    return tn::test::CountPixels(s, Area(r), [](uint32_t p) { return tn::test::DarkerThan(p, 128); });
}

// The ink an independent renderer gives the SVG at the size, 0 to 255 a
// pixel; empty when it cannot run.
std::vector<int> ReferenceCoverage(const char* svg, int w, int h, const std::filesystem::path& dir)
{
    // The tool's path comes from the environment. It may be unset, empty or the value ending in
    // NOTFOUND that CMake gives a program it could not find; the comparison is then left out and
    // the other checks still run.
    const char* tool = std::getenv("TN_RSVG_CONVERT");
    if (!tool || !*tool || std::string(tool).find("NOTFOUND") != std::string::npos)
        return {};
    const auto in = dir / "mark.svg", out = dir / "mark.png";
    {
        FILE* f = std::fopen(in.c_str(), "w");
        if (!f)
            return {};
        std::fputs(svg, f);
        std::fclose(f);
    }
    // The program is started directly and not through a shell, so paths need no quoting. It gets
    // the size in pixels and writes a PNG file.
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string ws = std::to_string(w), hs = std::to_string(h);
        execl(tool, tool, "-w", ws.c_str(), "-h", hs.c_str(), "-f", "png", "-o", out.c_str(), in.c_str(),
            static_cast<char*>(nullptr));
        // Reached only if the program could not be started. _exit leaves the child at once,
        // without running the test program's exit handlers a second time; 127 then counts as a
        // failure in the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    cairo_surface_t* image = cairo_image_surface_create_from_png(out.c_str());
    std::vector<int> coverage;
    // An image of another width would be compared pixel by pixel with the wrong places, so it is
    // treated like no image at all.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(image) == w) {
        // The SVG is drawn on a transparent ground, so the alpha byte is how much of the pixel the
        // ink covers. Rows follow each other without padding: pixel (x, y) is entry y * w + x.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                coverage.push_back(int(Pixel(image, x, y) >> 24));
    }
    cairo_surface_destroy(image);
    return coverage;
}

}

// The carrier field of the patient form (AOK stored) as a check-box or
// radio-button set, drawn in the layout's theme: each mark is the theme's
// box or classic outline, and the theme's mark shows only while checked.
TEST_F(ObjectViewTest, OptionMarksShowTheThemesBoxAndItsMarkOnlyWhileChecked)
{
    using FLO = Vireo::FieldLayoutObject;
    using Item = OptionItemController;
    // Two themes times two kinds of button. The modern theme has marks of fixed size, while the
    // classic one takes the size from the text, which a size of 0 announces to the checks below.
    struct Case {
        const char* theme;
        uint8_t display;
        const char* svg;            // the checked mark
        double size;                // the mark's side; 0 for the letters' ascent
        std::array<int, 3> outline; // the colour of the box's edge
        std::array<int, 3> mark;    // the colour of the checked mark
    };
    const Case cases[] = {
        { "Enlightened", FLO::kCheckBoxSet, FLO::kModernCheckSVG, 12, { 96, 102, 112 }, { 51, 51, 51 } },
        { "Enlightened", FLO::kRadioButtonSet, FLO::kRadioSVG, 12, { 96, 102, 112 }, { 51, 51, 51 } },
        { "Classic", FLO::kCheckBoxSet, FLO::kClassicXSVG, 0, { 0, 0, 0 }, { 0, 0, 0 } },
        { "Classic", FLO::kRadioButtonSet, FLO::kRadioSVG, 0, { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.display == FLO::kCheckBoxSet ? " check boxes" : " radio buttons"));
        // The round begins with a new fixture, because the `continue` further down would jump over
        // a reset at its end.
        TearDown();
        SetUp();
        Open(u"Patient Form");
        ASSERT_FALSE(m_window->GetLayout()->OnThemeChange(c.theme));
        auto& field = static_cast<FLO&>(*Store().GetObject(12));
        field.SetDisplayType(c.display);
        field.SetBounds(Vireo::XRect { 200, 160, 240, 400 });
        Build();
        auto* view = dynamic_cast<OptionFieldLayoutObjectView*>(View(12));
        ASSERT_NE(view, nullptr);
        // The items are measured in the text style the first rendering sets.
        Render(720, 300);
        // Repeats the layout of the items now that the first rendering has given the layout its
        // text style; the second rendering then draws them in their right places.
        view->CalculateOptionLayout(view->GetHostBounds());
        auto surface = Render(720, 300);
        ASSERT_GE(view->GetItems().size(), 2u);
        const Item& checked = *view->GetItems().at(0);
        const Item& unchecked = *view->GetItems().at(1);
        ASSERT_TRUE(checked.IsChecked());
        ASSERT_FALSE(unchecked.IsChecked());
        const Vireo::CoordPoint origin = view->ConvertPointToView({ 0, 0 }, m_layoutView.get());
        auto markOf = [&](const Item& item) {
            // The mark's rectangle is relative to its item and the item's frame relative to the
            // field. Both offsets and the field's own place in the layout are added to get pixels
            // of the surface.
            Rect r = item.GetMarkRect();
            r.Offset(origin.x + item.GetFrame().left, origin.y + item.GetFrame().top);
            return r;
        };
        const Rect on = markOf(checked), off = markOf(unchecked);
        // A fixed size must be met exactly. Otherwise the mark need only be square and of a
        // sensible size, as it follows the ascent of the letters.
        if (c.size > 0) {
            EXPECT_EQ(on.width, c.size);
            EXPECT_EQ(on.height, c.size);
        } else {
            EXPECT_GT(on.width, 6);
            EXPECT_EQ(on.width, on.height);
        }
        EXPECT_EQ(on.left, checked.GetFrame().left + origin.x + 1) << "the mark starts a point into its item";
        EXPECT_LE(on.Right() - origin.x, checked.GetTextLeft() + checked.GetFrame().left) << "the text follows the mark";
        // The outline: the middle of the box's left edge.
        for (const Rect& r : { on, off }) {
            // The middle of the left edge is a spot that a round button's outline touches just as
            // a square one's does.
            const auto edge = RGB(surface->s, int(r.left), int(r.top + r.height / 2));
            EXPECT_TRUE(Near(edge, c.outline[0], c.outline[1], c.outline[2], 60))
                << edge[0] << "," << edge[1] << "," << edge[2];
        }
        // Inside an unchecked box nothing is drawn; a checked one holds the mark.
        Rect inside = off;
        // A quarter is taken off on each side: of a mark 12 wide the middle 6 remain. The outline
        // is outside that area, so ink in it must belong to the mark.
        inside.Inset(std::round(off.width / 4), std::round(off.height / 4));
        EXPECT_EQ(DarkPixels(surface->s, inside), 0) << "an unchecked item shows only its box";
        Rect markArea = on;
        markArea.Inset(std::round(on.width / 4), std::round(on.height / 4));
        EXPECT_GT(DarkPixels(surface->s, markArea), 2) << "a checked item shows its mark";
        const auto centre = RGB(surface->s, int(on.left + on.width / 2), int(on.top + on.height / 2));
        EXPECT_TRUE(Near(centre, c.mark[0], c.mark[1], c.mark[2], 90)) << centre[0] << "," << centre[1] << "," << centre[2];
        // The mark's pixels agree with an independent rendering of its SVG at
        // the mark's size, within the SVG corpus's tolerance.
        const double inset = std::round(on.width / 8);
        Rect glyph = on;
        glyph.Inset(inset, inset);
        if (c.display == FLO::kCheckBoxSet && c.size > 0)
            glyph.height = glyph.width = std::min(glyph.width, glyph.height);
        const int w = int(glyph.width), h = int(glyph.height);
        const std::vector<int> reference = ReferenceCoverage(c.svg, w, h, m_dir.path());
        if (reference.empty())
            continue;
        // A radio button's outline runs round the dot's box: only the circle
        // inside it is compared.
        const bool radio = c.display == FLO::kRadioButtonSet;
        int over = 0, compared = 0;
        double total = 0;
        const int background = 255, ink = c.mark[0];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixels are tested at their centres, hence the added half. The circle is one
                // pixel smaller than the glyph's box, so the smoothed edge of the dot and the ring
                // around it are left out.
                if (radio && std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) > w / 2.0 - 1)
                    continue;
                ++compared;
                const auto p = RGB(surface->s, int(glyph.left) + x, int(glyph.top) + y);
                // Mixes white and the ink by the reference's coverage. With an ink of 51, full
                // coverage gives 51, none gives 255 and a coverage of 128 gives 153.
                const int expected = background - (background - ink) * reference[size_t(y * w + x)] / 255;
                const int diff = std::abs(p[0] - expected);
                over += diff > 48;
                total += diff;
            }
        ASSERT_GT(compared, 0);
        // Two limits together: at most one pixel in a hundred may be off by more than 48, and the
        // average difference may not exceed 12. The first catches a displaced mark, the second one
        // that is too light or too dark throughout.
        EXPECT_LE(double(over) / compared, 0.01 + 1e-9) << over << " of " << compared;
        EXPECT_LE(total / compared, 12.0);
    }
}

// Hover and press reach the item's mark: the modern box takes the theme's
// hover border and pressed fill.
TEST_F(ObjectViewTest, HoverAndPressChangeAnOptionItemsBox)
{
    using FLO = Vireo::FieldLayoutObject;
    using Item = OptionItemController;
    // The second item is used because it is not checked: the middle of its box is empty, so the
    // colour read there is the fill.
    Open(u"Patient Form");
    auto& field = static_cast<FLO&>(*Store().GetObject(12));
    field.SetDisplayType(FLO::kCheckBoxSet);
    field.SetBounds(Vireo::XRect { 200, 160, 240, 400 });
    Build();
    auto* view = dynamic_cast<OptionFieldLayoutObjectView*>(View(12));
    ASSERT_NE(view, nullptr);
    Render(720, 300);
    view->CalculateOptionLayout(view->GetHostBounds());
    ASSERT_GE(view->GetItems().size(), 2u);
    Item& item = *view->GetItems().at(1);
    const Vireo::CoordPoint origin = view->ConvertPointToView({ 0, 0 }, m_layoutView.get());
    Rect mark = item.GetMarkRect();
    mark.Offset(origin.x + item.GetFrame().left, origin.y + item.GetFrame().top);
    // Both points lie on the box's middle row and are computed once. Hover and press change
    // colours but not the geometry, so the places serve for all three states.
    const int edgeX = int(mark.left), middleY = int(mark.top + mark.height / 2);
    const int centreX = int(mark.left + mark.width / 2);
    struct Case {
        uint8_t state;
        std::array<int, 3> edge, inside;
    };
    const Case cases[] = {
        { 0, { 96, 102, 112 }, { 255, 255, 255 } },
        { Item::kHover, { 64, 128, 230 }, { 255, 255, 255 } },
        { Item::kHover | Item::kPressed, { 40, 90, 170 }, { 214, 228, 250 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // The first argument names the state and the second says whether it is on, so both states
        // are set anew in each round and nothing remains from the round before.
        item.SetState(Item::kHover, c.state & Item::kHover);
        item.SetState(Item::kPressed, c.state & Item::kPressed);
        auto surface = Render(720, 300);
        const auto edge = RGB(surface->s, edgeX, middleY), inside = RGB(surface->s, centreX, middleY);
        EXPECT_TRUE(Near(edge, c.edge[0], c.edge[1], c.edge[2], 40)) << edge[0] << "," << edge[1] << "," << edge[2];
        // The fill is a plain area and must match almost exactly, within 4. The edge is a thin
        // line that smoothing may mix with its surroundings, so 40 is allowed there.
        EXPECT_TRUE(Near(inside, c.inside[0], c.inside[1], c.inside[2], 4))
            << inside[0] << "," << inside[1] << "," << inside[2];
    }
}

// The carrier's drop-down arrow: the classic look draws its separator and
// arrow only where the field has a right border (or focus, or active
// borders); the modern look always draws the arrow.
TEST_F(ObjectViewTest, AClassicDropDownWithoutARightBorderDrawsNoArrow)
{
    using S = Vireo::TNStyle;
    // Each theme is tried with a border and without one. Only the classic theme without a border
    // must leave the arrow out.
    struct Case {
        const char* theme;
        float border;
        bool arrow;
    };
    const Case cases[] = { { "Classic", 1, true }, { "Classic", 0, false }, { "Enlightened", 1, true },
        { "Enlightened", 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " border " + std::to_string(c.border));
        TearDown();
        SetUp();
        Open(u"Patient Form");
        ASSERT_FALSE(m_window->GetLayout()->OnThemeChange(c.theme));
        auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(12));
        field.SetDisplayType(Vireo::FieldLayoutObject::kDropDownList);
        // The width is set on all sides through one property, so a 0 removes the right border as
        // well, the one that matters for the classic arrow.
        field.GetStyle().local.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { c.border, S::Length::kPoints });
        Build();
        auto* view = dynamic_cast<FieldTextView*>(View(12));
        ASSERT_TRUE(view && view->GetIconView());
        auto surface = Render(720, 300);
        const IconBlockView& icon = *view->GetIconView();
        Rect box = icon.ConvertRectToView(icon.GetBounds(), m_layoutView.get());
        // Inside the box, clear of the field's own border.
        box.Inset(2, 2);
        // More than three dark pixels count as an arrow, which leaves room for stray ones in a
        // field that draws none.
        EXPECT_EQ(DarkPixels(surface->s, box) > 3, c.arrow) << DarkPixels(surface->s, box);
    }
}

// The icon geometry of drop-down arrows and calendars in their icon box.
TEST(IconBlockViewGeometry, ArrowsAndCalendarsSitInTheirBoxByTheLineHeight)
{
    // The arrow's size of 8.23 for a line height of 14 is centred in the box across, (20 - 8.23) /
    // 2 = 5.885, and in the line height down, (14 - 8.23) / 2 = 2.885. In the square case it is
    // half as high and centred in the box: (10 - 4.115) / 2 = 2.9425.
    struct ArrowCase {
        Rect box;
        double lineHeight;
        bool square;
        Rect expected;
    };
    const ArrowCase arrows[] = {
        { { 0, 0, 20, 20 }, 14, false, { 5.885, 2.885, 8.23, 8.23 } },
        { { 10, 30, 20, 20 }, 14, false, { 15.885, 32.885, 8.23, 8.23 } },
        { { 0, 0, 20, 10 }, 14, true, { 5.885, 2.9425, 8.23, 4.115 } },
    };
    for (const ArrowCase& c : arrows) {
        const Rect r = IconBlockView::ArrowRect(c.box, c.lineHeight, c.square);
        EXPECT_NEAR(r.left, c.expected.left, 1e-9);
        EXPECT_NEAR(r.top, c.expected.top, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
    // The icon is always 11 by 10 where there is room. A box without height gives an empty
    // rectangle and not one of negative or shifted size.
    struct CalendarCase {
        Rect box;
        double lineHeight;
        bool defaultAppearance;
        Rect expected;
    };
    const CalendarCase calendars[] = {
        { { 0, 0, 16, 20 }, 18, true, { 3, -1 + 4, 11, 10 } },
        { { 0, 0, 16, 20 }, 12, true, { 3, -1 + 3, 11, 10 } },
        { { 0, 0, 16, 12 }, 12, true, { 3, -1 + 2, 11, 10 } },
        { { 0, 0, 16, 20 }, 14, false, { 2, 2, 11, 10 } },
        { { 0, 0, 16, 0 }, 14, true, { 0, 0, 0, 0 } },
    };
    for (const CalendarCase& c : calendars) {
        const Rect r = IconBlockView::CalendarRect(c.box, c.lineHeight, c.defaultAppearance);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
    // Drawn, the arrow's ink lies inside its rectangle.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_t* cr = cairo_create(s);
    {
        // Here only the arrow is drawn, on a transparent surface, so the alpha byte alone tells
        // its ink and the bounds of that ink can be measured.
        IGraphics g(cr, 20, 20);
        const igColor black = igColor::kBlack;
        IconBlockView::DrawArrow(g, {}, { 0, 0, 20, 20 }, 14, true, false, &black);
    }
    cairo_destroy(cr);
    const tn::test::PixelArea ink = tn::test::InkBounds(s, { 0, 0, 20, 20 }, [](uint32_t p) { return (p >> 24) > 0x80; });
    // InkBounds gives right and bottom as the first positions beyond the ink; they are turned into
    // the last inked pixels here and the 1 is added back in the comparison.
    const int left = ink.left, right = ink.right - 1, top = ink.top, bottom = ink.bottom - 1;
    cairo_surface_destroy(s);
    // The path runs from 0.1 to 0.9 of the width and 0.3 to 0.8 of the height.
    EXPECT_NEAR(left, 5.885 + 0.1 * 8.23, 1);
    // For the box of 8.23 at (5.885, 2.885) the ink should run from about 6.7 to 13.3 across and
    // from 5.4 to 9.5 down, with a pixel or so of tolerance for smoothing.
    EXPECT_NEAR(right + 1, 5.885 + 0.9 * 8.23, 1);
    EXPECT_NEAR(top, 2.885 + 0.3 * 8.23, 1);
    EXPECT_NEAR(bottom + 1, 2.885 + 0.8 * 8.23, 1.5);
}

// Fields offer a picture of their box that can be stretched to other sizes. The insets of an entry
// are the parts that keep their size, such as the icon at the right end, and the tile type says in
// which direction the middle stretches.
TEST_F(ObjectViewTest, FieldsBuildStretchableImageCacheEntries)
{
    Open(u"Patient Form");
    Build();
    Render(600, 600);
    auto* field = dynamic_cast<FieldTextView*>(View(4));
    auto* calendar = dynamic_cast<FieldTextView*>(View(8));
    ASSERT_TRUE(field && calendar && calendar->GetIconView());
    std::unique_ptr<ImageCacheEntry> plain = field->CreateImageCacheForView();
    std::unique_ptr<ImageCacheEntry> withIcon = calendar->CreateImageCacheForView();
    ASSERT_TRUE(plain && withIcon);
    EXPECT_TRUE(plain->IsViewEntry());
    EXPECT_NE(plain->GetTileType(), kCenterFixed);
    // The icon keeps its width at the right, and the box stretches one way at most.
    EXPECT_GE(withIcon->GetRight(), calendar->GetIconView()->GetFrame().width);
    EXPECT_EQ(withIcon->GetTileType(), kCenterVertical);
    // Components awaiting their layout give no entry.
    field->SetFlag(LayoutObjectView::kComponentsNeedLayout, true);
    EXPECT_EQ(field->CreateImageCacheForView(), nullptr);
}

// The picture of a container and of two neighbouring portal rows is made on demand and examined.
// The rows must take their boxes from different style components, or alternating colours would be
// lost.
TEST_F(ObjectViewTest, ContainersAndPortalRowsStretchOneImageOfTheirBox)
{
    Open(u"Patient Form");
    Build();
    Render(800, 600);
    auto* photo = dynamic_cast<ContainerLayoutObjectView*>(View(35));
    auto* portal = dynamic_cast<PortalLayoutObjectView*>(View(15));
    ASSERT_TRUE(photo && portal);
    const std::vector<PortalRowView*> rows = portal->GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 2u);
    const struct {
        const char* what;
        // Functions and not finished entries, so that each picture is made inside the loop, where
        // its assertion names the case.
        std::function<std::unique_ptr<ImageCacheEntry>()> entry;
        Vireo::CoordRect bounds;
    } cases[] = {
        { "container", [&] { return photo->CreateImageCacheForView(); }, photo->GetBounds() },
        { "portal row", [&] { return rows[0]->CreateImageCacheForView(); }, rows[0]->GetBounds() },
        { "alternate portal row", [&] { return rows[1]->CreateImageCacheForView(); }, rows[1]->GetBounds() },
    };
    for (const auto& c : cases) {
        std::unique_ptr<ImageCacheEntry> entry = c.entry();
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_TRUE(entry->IsViewEntry()) << c.what;
        EXPECT_NE(entry->GetTileType(), kCenterFixed) << c.what << ": the box's centre stretches";
        // The fixed parts at both ends together may not exceed the box, or nothing would be left
        // between them to stretch.
        EXPECT_LE(entry->GetLeft() + entry->GetRight(), c.bounds.width) << c.what;
        EXPECT_LE(entry->GetTop() + entry->GetBottom(), c.bounds.height) << c.what;
    }
    // The alternate row's box is its own style's.
    EXPECT_EQ(PortalRowViewImageCacheEntryDelegate(*rows[1]).GetComponent(), Vireo::TNStyle::kPortalRowAlternate);
    EXPECT_EQ(PortalRowViewImageCacheEntryDelegate(*rows[0]).GetComponent(), Vireo::TNStyle::kPortalRow);
}

// A tab control's picture shows the front panel. It stretches below the tabs, which therefore
// belong to the fixed top inset together with the body's outline: a tab height of 20 gives a top
// inset of 21.
TEST_F(ObjectViewTest, ATabControlsImageCacheEntryIsItsFrontPanelStretchedAcrossBelowTheTabs)
{
    Open(u"Patient Form");
    Build();
    Render(800, 600);
    auto* tab = dynamic_cast<TabLayoutObjectView*>(View(13));
    ASSERT_TRUE(tab && tab->GetActivePanel());
    std::unique_ptr<ImageCacheEntry> entry = tab->CreateImageCacheForView();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTileType(), kCenterHorizontal);
    EXPECT_EQ(entry->GetLeft(), 0);
    EXPECT_EQ(entry->GetRight(), 0);
    // The tabs and the body's one-point outline lie above the stretched middle.
    EXPECT_EQ(entry->GetTop(), tab->GetActivePanel()->GetTabHeight() + 1);
    EXPECT_EQ(entry->GetBottom(), 1);
}

// The largest difference of one colour channel between two renders inside the rectangle.
int MaxDifference(cairo_surface_t* a, cairo_surface_t* b, const Rect& r)
{
    // The maximum and not the average is taken, so a single wrong pixel is enough to be noticed.
    return tn::test::MaxChannelDifference(a, b, Area(r));
}

// Compares two drawings of the same views, one made without pictures and one through them. Small
// differences from stretching are allowed, 3 steps of a channel, but nothing that could be seen.
TEST_F(ObjectViewTest, ButtonsTabsAndContainersDrawTheirBoxesFromTheImageOfTheirKey)
{
    Open(u"Patient Form");
    Build();
    Render(720, 560);
    // The pictures of the first drawing are discarded, so the one for the cached drawing is made
    // anew. The drawing with the printing argument set comes in between, as it draws the views
    // directly.
    m_manager->InvalidateAllImages();
    const auto direct = Render(720, 560, nullptr, true);
    const auto cached = Render(720, 560);
    ImageCacheEntryStore& store = m_manager->GetImageCacheEntryStore();
    const struct {
        uint32_t key;
        const char* what;
    } cases[] = { { 30, "button" }, { 31, "popover button" }, { 13, "tab control" }, { 35, "container" } };
    for (const auto& c : cases) {
        LayoutObjectView* view = View(c.key);
        ASSERT_NE(view, nullptr) << c.what;
        const std::string key = view->GetImageCacheKey();
        // The key describes the look of the box, and the store holds the picture under it. A view
        // with an empty key, like the field at the end, takes no part in this sharing.
        EXPECT_EQ(key.rfind("LOV[", 0), 0u) << c.what << ": " << key;
        EXPECT_TRUE(view->IsDrawnFromImageCache()) << c.what;
        EXPECT_NE(store.Find(key), nullptr) << c.what;
        const Rect box = view->ConvertRectToView(view->GetBounds(), m_layoutView.get());
        EXPECT_LE(MaxDifference(direct->s, cached->s, box), 3) << c.what << ": the image shows the view as drawn";
    }
    // Fields keep pictures of their own.
    EXPECT_TRUE(View(4)->GetImageCacheKey().empty());
}

// Follows one button through a change of title, a press and a change of style. Only the last two
// may lead to another picture, since the title is drawn over it each time.
TEST_F(ObjectViewTest, AViewsImageIsDrawnAgainOnlyWhenItsKeyOrItsObjectsStyleChanges)
{
    Open(u"Patient Form");
    Build();
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(View(30));
    ASSERT_NE(button, nullptr);
    Render(720, 560);
    ImageCacheEntryStore& store = m_manager->GetImageCacheEntryStore();
    const std::string normal = button->GetImageCacheKey(), container = View(35)->GetImageCacheKey();
    // A plain pointer into the store, good as long as the entry stays there. It is compared by
    // address to see whether the entry was kept or replaced.
    ImageCacheEntry* entry = store.Find(normal);
    ASSERT_NE(entry, nullptr);
    const IImage* image = entry->GetRenderedImage();
    ASSERT_NE(image, nullptr);
    const Rect box = button->ConvertRectToView(button->GetBounds(), m_layoutView.get());

    // A hit: the same image, not rendered again; the title draws live over it.
    const auto before = Render(720, 560);
    static_cast<Vireo::ButtonLayoutObject&>(*Store().GetObject(30)).SetLabel(u"All Patients Today");
    button->GetProxy()->SetTextDirty(true);
    IView::SendMessage(button->GetViewID(), LayoutObjectView::kRefresh);
    const auto retitled = Render(720, 560);
    EXPECT_EQ(button->GetImageCacheKey(), normal);
    EXPECT_EQ(store.Find(normal), entry);
    // The same address of the rendered image means that no new picture was made, although the
    // button looks different because of its title.
    EXPECT_EQ(entry->GetRenderedImage(), image);
    EXPECT_TRUE(button->IsDrawnFromImageCache());
    EXPECT_GT(MaxDifference(before->s, retitled->s, box), 100) << "the new title shows";

    // Pressed is another look: another key and image; released, the first again.
    IView::SendMessage(button->GetViewID(), LayoutObjectView::kPressedOn);
    const std::string pressed = button->GetImageCacheKey();
    EXPECT_NE(pressed, normal);
    // The press changes the components' style, and their layout is brought up to date before
    // drawing; while it is pending a view offers no picture.
    m_manager->MakeViewsDoComponentLayoutIfNeeded();
    Render(720, 560);
    ASSERT_NE(store.Find(pressed), nullptr);
    EXPECT_NE(store.Find(pressed), entry);
    EXPECT_TRUE(button->IsDrawnFromImageCache());
    IView::SendMessage(button->GetViewID(), LayoutObjectView::kPressedOff);
    EXPECT_EQ(button->GetImageCacheKey(), normal);

    // A style change drops the images of that object only, and the next
    // drawing shows the new style.
    Vireo::TNStyle::Color red;
    ASSERT_TRUE(red.InitFromCSS("#FF0000"));
    Vireo::ObjectStyle& style = Store().GetObject(30)->GetStyle();
    style.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderColor, red);
    style.local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderWidth,
        Vireo::TNStyle::Length { 4 });
    m_manager->NotifyChangeInLayoutObjectRenderStyle(30);
    // Only the button's pictures are gone; the container's is still found. Dropping them is
    // necessary because the key does not contain the style: after the next drawing the new look is
    // found under the same key as before.
    EXPECT_EQ(store.Find(normal), nullptr);
    EXPECT_NE(store.Find(container), nullptr);
    m_manager->MakeViewsDoComponentLayoutIfNeeded();
    const auto restyled = Render(720, 560);
    // The border is 4 points wide, so the pixel one in from the left edge at half height lies
    // inside it and is pure, opaque red.
    EXPECT_EQ(Pixel(restyled->s, int(box.left) + 1, int(box.top + box.height / 2)), 0xFFFF0000u);
    EXPECT_NE(store.Find(normal), nullptr);
}

// First a form shown as a list, where the same container appears once per record, then a tab
// control whose key has to change with the panel in front.
TEST_F(ObjectViewTest, OneImageServesEveryRowAndATabControlsKeyFollowsItsFrontPanel)
{
    Open(u"Patient Form", DEV::kListView);
    Build(1800);
    Render(720, 1800);
    const std::vector<LayoutObjectView*> photos = ViewsOf(35);
    // Rows of one look share one image.
    std::map<std::string, int> rowsByKey;
    for (LayoutObjectView* photo : photos) {
        EXPECT_TRUE(photo->IsDrawnFromImageCache());
        EXPECT_NE(m_manager->GetImageCacheEntryStore().Find(photo->GetImageCacheKey()), nullptr);
        ++rowsByKey[photo->GetImageCacheKey()];
    }
    // Fewer keys than views proves the sharing. Some rows may still differ, as the current or an
    // alternate row can have a look of its own.
    EXPECT_LT(rowsByKey.size(), photos.size());
    TearDown();
    SetUp();

    Open(u"Patient Form");
    Build();
    auto* tab = dynamic_cast<TabLayoutObjectView*>(View(13));
    ASSERT_TRUE(tab && tab->GetPanel(22));
    const std::string appointments = tab->GetImageCacheKey();
    ASSERT_FALSE(appointments.empty());
    tab->GetPanel(22)->MakePanelActive(false);
    EXPECT_NE(tab->GetImageCacheKey(), appointments) << "the front tab is drawn differently";
    // A label from a formula may change the tabs' widths: no shared image.
    static_cast<Vireo::PanelLayoutObject&>(*Store().GetObject(22)).SetPanelCalcText(u"Patients::LastName");
    // A calculated label can change with each record and with it the widths of the tabs, so an
    // empty key keeps the control out of the store and it draws itself.
    EXPECT_FALSE(tab->IsAllPanelTextConstant());
    EXPECT_TRUE(tab->GetImageCacheKey().empty());
    Render(720, 560);
    EXPECT_FALSE(tab->IsDrawnFromImageCache());
}

// Resizes a tab control once with the object's bounds kept and once with them written. In both
// cases the control and its two panels must be reported to the manager, because their pictures and
// styles depend on the size.
TEST_F(ObjectViewTest, AResizedTabControlTellsItsPanelsOfItsNewSize)
{
    for (bool keepObject : { false, true }) {
        SCOPED_TRACE(keepObject);
        Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
        Build();
        auto* tab = dynamic_cast<TabLayoutObjectView*>(View(13));
        ASSERT_NE(tab, nullptr);
        const Vireo::XRect before = Store().GetObject(13)->GetBounds();
        // Calls noted during Build are removed, so those found afterwards come from the resize
        // alone.
        m_manager->ClearCalls();
        tab->ResizeView({ 20, 240, 680, 260 }, false, false, keepObject, false);
        const Vireo::XRect after = Store().GetObject(13)->GetBounds();
        if (keepObject) {
            EXPECT_EQ(after, before);
        } else {
            // The view's rectangle lists left 20, top 240, width 680 and height 260; stored as
            // top, left, bottom, right that is 240, 20, 500, 700.
            EXPECT_EQ(after, (Vireo::XRect { 240, 20, 500, 700 }));
            EXPECT_EQ(tab->GetFrame().height, 260);
        }
        const std::vector<std::string>& calls = m_manager->Calls();
        for (const char* told : { "size 13", "size 14", "size 22" })
            EXPECT_NE(std::find(calls.begin(), calls.end(), told), calls.end()) << told;
        TearDown();
        SetUp();
    }
}

// When printing, an object that may slide reports how much of its frame its text leaves unused,
// and objects below move up by that amount. The first part checks the report for several settings,
// the second the movement.
TEST_F(ObjectViewTest, PrintedFieldsGiveUpTheRoomTheirTextLeavesFreeAndSlideIntoIt)
{
    using LO = Vireo::LayoutObject;
    Open(u"Patient Form", DEV::kFormView, DEV::kPreviewMode);
    // A last name box with room for more than one line, the first name below it.
    Store().SetBounds(4, { 80, 160, 130, 400 });
    Store().SetBounds(6, { 136, 160, 156, 400 });
    Build();
    m_layoutView->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
    // Nothing is drawn on this surface of one pixel. The graphics object is needed only for
    // measuring text.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    XGraphicsTextEmulation text;
    IGraphics g(cr, 1, 1);
    g.SetTextImplementation(&text);
    // The original flags are kept and the sliding bits added to them in each case, so the other
    // flags of the object stay as they were and no case inherits the bits of the one before.
    const uint32_t anchors = Store().GetObject(4)->GetFlags();
    const Rect frame = View(4)->GetBehavior()->GetLayoutObjectFrame();

    // The three flags say whether width is given up, whether height is, and whether it is the
    // whole frame, which is expected only when there is no text at all.
    struct Case {
        const char* what;
        uint32_t slide;
        const char16_t* field;
        const char* align;
        bool freesWidth, freesHeight, whole;
    };
    const Case cases[] = {
        { "a short name frees room both ways", LO::kSlideLeft | LO::kSlideUp, u"Patients::LastName", nullptr, true, true,
            false },
        { "centred text keeps its width", LO::kSlideLeft | LO::kSlideUp, u"Patients::LastName", "center", false, true,
            false },
        { "slide up only frees height", LO::kSlideUp, u"Patients::LastName", nullptr, false, true, false },
        { "no text frees the whole frame", LO::kSlideLeft | LO::kSlideUp, u"Patients::Nowhere", nullptr, true, true,
            true },
        { "an object that does not slide frees nothing", 0, u"Patients::LastName", nullptr, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4));
        Store().SetFlags(4, anchors | c.slide);
        field.SetFieldName(c.field);
        // The alignment is written in each case, with left as the default, since centred text has
        // free room on both sides and cannot give up width at one of them.
        field.GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextAlign,
            std::string(c.align ? c.align : "left"));
        View(4)->GetProxy()->SetTextDirty(true);
        // A manager remembers what it was told, so each case starts with a new one.
        DSDocSlideMgr manager(&g, nullptr);
        View(4)->InformSlideMgrOfShrinkability(manager);
        const auto* item = manager.GetLayoutObjShrinkItem(4, 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->horizontal > 0, c.freesWidth);
        EXPECT_EQ(item->vertical > 0, c.freesHeight);
        EXPECT_LE(item->horizontal, frame.width);
        EXPECT_LE(item->vertical, frame.height);
        if (c.whole) {
            EXPECT_EQ(item->horizontal, frame.width);
            EXPECT_EQ(item->vertical, frame.height);
        } else if (c.freesWidth) {
            EXPECT_LT(item->horizontal, frame.width);
        }
    }

    // The first name below slides up by the height the last name gave up, keeping its gap.
    Store().SetFlags(4, anchors | LO::kSlideUp);
    static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4)).SetFieldName(u"Patients::LastName");
    View(4)->GetProxy()->SetTextDirty(true);
    Store().SetFlags(6, Store().GetObject(6)->GetFlags() | LO::kSlideUp);
    DSDocSlideMgr manager(&g, nullptr);
    View(4)->InformSlideMgrOfShrinkability(manager);
    View(6)->InformSlideMgrOfShrinkability(manager);
    // Both fields report before either is adjusted. The movement of the lower one depends on what
    // the upper one gave up, so the manager has to know them both first.
    const double freed = manager.GetLayoutObjShrinkItem(4, 1)->vertical;
    ASSERT_GT(freed, 0);
    const double before = View(6)->GetFrame().top, height4 = View(4)->GetFrame().height;
    View(4)->ApplySlideMgrAdjustments(manager);
    View(6)->ApplySlideMgrAdjustments(manager);
    // The upper field shrinks by the free height and the lower one moves up by the same, so the
    // gap of 6 between them remains.
    EXPECT_EQ(View(4)->GetFrame().height, height4 - freed);
    EXPECT_EQ(View(6)->GetFrame().top, before - freed);

    // A container's walk hides what does not print and lets the rest slide.
    Store().SetFlags(4, anchors | LO::kNonPrinting);
    // The view it is called on is not the container; the container to walk is passed as the
    // argument. Object 4 is marked as not printing and must be hidden, its neighbour not.
    View(8)->ApplyHidingToChildLayoutObjectsForPrinting(m_layoutView.get());
    EXPECT_FALSE(View(4)->IsVisible());
    EXPECT_TRUE(View(6)->IsVisible());
    g.SetTextImplementation(nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Gives the field repetitions and a tooltip and then reads the strings that screen readers
// receive. Their sources differ: the field's name, the label next to it, the tooltip's result and
// the text shown.
TEST_F(ObjectViewTest, AssistiveTechnologiesReadTheObjectAndItsPlace)
{
    Open(u"Patient Form");
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4));
    field.SetRepetitionCount(3);
    // A tooltip is a formula, here two strings joined, so the help text must be the result and not
    // the formula.
    field.SetTooltip(u"\"The family \" & \"name\"");
    Build();
    LayoutObjectView* view = View(4);
    ASSERT_NE(view, nullptr);
    // The qualified name calls the base class's version, whose answer is the general one with the
    // view's ID; the call without it reaches the field view's own.
    EXPECT_EQ(view->LayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String(),
        "Layout Object: " + std::to_string(view->GetViewID()));
    // A field view names its field.
    EXPECT_EQ(view->Automation_GetAutomationIdentificationAsUTF8String(), "Field: LastName");
    // No title of its own: a repeating field reads as its name and repetition,
    // and is named by the label beside it.
    EXPECT_EQ(view->Automation_GetAutomationDescriptionAsUTF8String(), "LastName repetition 1 of 3");
    EXPECT_EQ(view->Automation_GetMeaningfulTitleForUserAsUTF8String(), "Last name");
    EXPECT_EQ(view->Automation_GetLocalisedHelpTextAsUTF8String(), "The family name");
    EXPECT_EQ(view->Automation_GetObjectName(), Vireo::unistring(u"lastName"));
    EXPECT_EQ(view->Automation_GetDisplayingText(), view->GetProxy()->GetText(true));
    EXPECT_FALSE(view->Automation_IsTableItem());
    EXPECT_FALSE(view->Automation_IsDynamicInvisible());
    EXPECT_EQ(View(6)->Automation_GetLocalisedHelpTextAsUTF8String(), "");
    // The flag is set on the object without removing it from the store. The view must report
    // itself as invisible although it is still there.
    Store().SetFlags(4, Store().GetObject(4)->GetFlags() | Vireo::LayoutObject::kDeleted);
    EXPECT_TRUE(view->Automation_IsDynamicInvisible());
}

// Three fields in find mode: an empty one, one with a criterion and a menu. Only the first shows
// the glass, and it has to go and come back as the request changes.
TEST_F(ObjectViewTest, FindModeShowsTheSearchGlassInEmptyFieldsThatTakeARequest)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kFindMode);
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
    Vireo::DBRequestCursor& find = m_window->GetDataEntryModel().GetFindRequests();
    // The window shows a request even when none has been stored yet, so one is added before the
    // first is used.
    if (find.GetRequests().empty())
        find.AddRequest();
    // The window shows its first request.
    auto& request = const_cast<Vireo::DBFindRequest&>(find.GetRequests()[0]);
    request.Add(schema.FindField(table, u"FirstName"), u"Anna");
    // A placeholder would occupy the empty field, so it is removed to leave room for the glass.
    static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(4)).SetPlaceholder(u"");
    Build();
    auto* empty = dynamic_cast<FieldTextView*>(View(4));
    auto* typed = dynamic_cast<FieldTextView*>(View(6));
    auto* menu = dynamic_cast<FieldTextView*>(View(12));
    ASSERT_TRUE(empty && typed && menu);
    ASSERT_TRUE(empty->GetSearchGlassView());
    EXPECT_TRUE(empty->GetSearchGlassView()->IsVisible());
    EXPECT_EQ(empty->GetSearchGlassView()->GetFrame().width, SearchGlassView::kSize);
    EXPECT_FALSE(typed->GetSearchGlassView() && typed->GetSearchGlassView()->IsVisible());
    EXPECT_FALSE(menu->GetSearchGlassView() && menu->GetSearchGlassView()->IsVisible());
    // A click on the glass has to reach the field beneath it, which is entered that way.
    EXPECT_FALSE(empty->GetSearchGlassView()->HitTest({ 1, 1 }));
    // Typing a request hides it; clearing the request shows it again.
    request.Add(schema.FindField(table, u"LastName"), u"Be");
    empty->GetProxy()->SetTextDirty(true);
    // HandleMessage is called directly, so the test does not depend on queueing. The text is
    // marked dirty first, because whether the field is empty is decided by the text the proxy
    // returns.
    empty->HandleMessage(LayoutObjectView::kFieldDataChanged);
    EXPECT_FALSE(empty->GetSearchGlassView()->IsVisible());
    request.criteria.clear();
    empty->GetProxy()->SetTextDirty(true);
    empty->HandleMessage(LayoutObjectView::kFieldDataChanged);
    EXPECT_TRUE(empty->GetSearchGlassView()->IsVisible());
}

// In table view a field is read as a cell with a row and a column. The row is the record offset of
// the parts view it belongs to.
TEST_F(ObjectViewTest, TableViewFieldsReadAsCellsOfTheirColumn)
{
    Open(u"Patient List", DEV::kTableView);
    Build();
    LayoutObjectView* carrier = View(6);
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->Automation_IsTableItem());
    EXPECT_EQ(carrier->Automation_GetColumn(), 3);
    EXPECT_EQ(carrier->Automation_GetRow(), carrier->GetPartsView()->GetRecOffset());
    // The column headers stand in for the header's labels.
    EXPECT_EQ(View(2), nullptr);
}

// Compares whole drawings with stored pictures, one of the form and one of the list, and so covers
// how the parts tested one by one elsewhere look together.
TEST_F(ObjectViewTest, FormAndListRenderWithTheirData)
{
    struct Case {
        const char16_t* layout;
        int16_t style;
        const char* golden;
    };
    for (const Case& c : { Case { u"Patient Form", DEV::kFormView, "form" }, Case { u"Patient List", DEV::kListView, "list" } }) {
        SCOPED_TRACE(c.golden);
        Open(c.layout, c.style);
        Build(300);
        auto s = Render(720, 300);
        EXPECT_TRUE(MatchesGolden(s->s, c.golden, 8));
        TearDown();
        SetUp();
    }
}

}

namespace {

// The scroll bar, the text's offset and the overflow have to agree. The wheel moves by whole
// lines, the end of the text stops it, and layout mode ignores it.
TEST_F(ObjectViewTest, AFieldsScrollBarScrollsItsTextByWholeLines)
{
    Open(u"Patient Form");
    // A blank form shows the placeholder: six lines in a 44-point field.
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(6));
    field.SetBounds(Vireo::XRect { 110, 160, 154, 400 });
    // A placeholder is a formula too, which is why the text carries its own quotation marks inside
    // the string. The line breaks make it six lines whatever the width.
    field.SetPlaceholder(u"\"one\ntwo\nthree\nfour\nfive\nsix\"");
    field.SetFieldFlags(field.GetFieldFlags() | Vireo::FieldLayoutObject::kVerticalScrollBar);
    using S = Vireo::TNStyle;
    field.GetStyle().local.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { 1, S::Length::kPoints });
    field.GetStyle().local.Set(S::kSelf, S::kNormal, S::kBorderColor, S::Color { 0, 0, 0, 1, false });
    // Set before Build and not left to Render, since line height and overflow are read below
    // before anything has been drawn.
    m_layoutView->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
    Build();

    auto* view = dynamic_cast<FieldTextView*>(View(6));
    ASSERT_NE(view, nullptr);
    m_layoutView->SetPrintFlags(LayoutView::kBlankForm | 0x400000);
    view->GetProxy()->SetTextDirty(true);
    // Lays the text view out again for the placeholder that the flags have just brought in; the
    // scroll bar's range comes from that layout.
    view->AdjustContentViewsBasedOnSelfComponent();
    TNScrollBar* bar = view->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    const double line = view->GetTextLineHeight();
    ASSERT_GT(line, 0);
    // More than three lines of overflow leave room to scroll down by one line and, from the end,
    // back up by two without reaching either end.
    ASSERT_GT(view->GetTextOverflow(), 3 * line);
    EXPECT_GT(bar->GetKnobProportion(), 0);
    EXPECT_LT(bar->GetKnobProportion(), 1);
    EXPECT_DOUBLE_EQ(bar->GetValue(), 0);
    // The bar sits at the field's right end, inside the text host's width.
    EXPECT_LE(bar->GetScreenBoundingRectFromLocal(bar->GetBounds()).Right(),
        view->GetScreenBoundingRectFromLocal(view->GetBounds()).Right() + 0.5);

    const Rect text = view->GetTextView()->GetFrame();
    auto before = Render(720, 510);
    IScrollWheelEvent wheel;
    // A negative delta moves towards the end of the text, one line for each unit; the positive one
    // further down moves back.
    wheel.deltaY = -1;
    bar->OnScrollWheel(&wheel);
    EXPECT_DOUBLE_EQ(view->GetTextScroll(), line);
    EXPECT_GT(bar->GetValue(), 0);
    auto after = Render(720, 510);
    const Rect onScreen = view->GetTextView()->GetScreenBoundingRectFromLocal({ 0, 0, text.width, text.height });
    cairo_surface_flush(before->s);
    cairo_surface_flush(after->s);
    // Counts the pixels of the text's area that differ between the two drawings, to show that the
    // scrolling reached the screen and not only the numbers.
    int changed = 0;
    for (int y = int(onScreen.top); y < int(onScreen.Bottom()); ++y)
        for (int x = int(onScreen.left); x < int(onScreen.Right()); ++x) {
            auto pixel = [&](cairo_surface_t* s) {
                return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
            };
            changed += pixel(before->s) != pixel(after->s);
        }
    EXPECT_GT(changed, 10);

    // The end of the text stops the scrolling.
    view->ScrollTextTo(1000);
    EXPECT_DOUBLE_EQ(view->GetTextScroll(), view->GetTextOverflow());
    EXPECT_DOUBLE_EQ(bar->GetValue(), 1);
    // Away from the end the text rests on whole lines.
    wheel.deltaY = 2;
    bar->OnScrollWheel(&wheel);
    // The end need not fall on a whole line. With a line of 14 and an overflow of 46, two lines
    // back is 18, which is 1.29 lines and rounds to 1, so the text rests at 14.
    EXPECT_DOUBLE_EQ(view->GetTextScroll(), std::round((view->GetTextOverflow() - 2 * line) / line) * line);
    EXPECT_LT(bar->GetValue(), 1);

    // In layout mode the wheel reaches no text.
    ASSERT_FALSE(m_window->SetUserMode(DEV::kLayoutMode));
    // The offset is remembered after the change of mode, so the test compares only what the wheel
    // does.
    const double held = view->GetTextScroll();
    wheel.deltaY = 1;
    bar->OnScrollWheel(&wheel);
    EXPECT_DOUBLE_EQ(view->GetTextScroll(), held);
}


// The contact popover (45 330 135 610 of the form) with its phone label and field.
constexpr uint32_t kPopoverButton = 31, kPopover = 32, kPhoneLabel = 33, kPhoneField = 34;

// The view's box in another view's coordinates, so that frames of views with different parents can
// be compared.
Rect In(const IView& view, const IView& to) { return view.ConvertRectToView(view.GetBounds(), &to); }

PopoverLayoutObjectView* OpenPopoverOf(LayoutObjectView* view)
{
    // Null for a view that is not a button, including a null view, and for a button without a
    // popover. The popover's view is created if necessary and made active, after which its
    // contents can be found by key.
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(view);
    PopoverLayoutObjectView* popover = button ? button->GetPopoverView(true) : nullptr;
    if (popover)
        popover->MakePopoverActive();
    return popover;
}

// An object whose box reaches into the title band is held by a view that does not scroll, and one
// below it by the scrolled view. The test checks the blocks first, then which view holds which
// object, and then what scrolling moves.
TEST_F(ObjectViewTest, APopoversTitleBandHoldsItsTitleAndTheObjectsPlacedAcrossItUnscrolled)
{
    Open(u"Patient Form");
    // The label moved up across the title band, the field down below the box.
    Store().SetBounds(kPhoneLabel, { 47, 340, 67, 400 });
    Store().SetBounds(kPhoneField, { 145, 410, 165, 600 });
    Build();
    PopoverLayoutObjectView* popover = OpenPopoverOf(View(kPopoverButton));
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->IsVisible());
    ASSERT_TRUE(popover->GetTitleBlock() && popover->GetContentsBlock() && popover->GetLabelView());

    // The title sits in its block above the contents block, which begins
    // where the band ends.
    const Rect box = popover->GetBoxRect();
    const Rect title = In(*popover->GetTitleBlock(), *popover);
    const Rect contents = In(*popover->GetContentsBlock(), *popover);
    // The blocks meet without a gap or overlap, and the band's height is exactly the distance from
    // the top of the box to the contents.
    EXPECT_EQ(title.Bottom(), contents.top);
    EXPECT_EQ(contents.top - box.top, popover->GetTitleBand().height);
    // From border to border of the box, whatever its padding.
    EXPECT_EQ(contents.left, box.left + 1);
    EXPECT_EQ(contents.Right(), box.Right() - 1);
    EXPECT_EQ(contents.Bottom(), box.Bottom() - 1);
    PopoverLabelView* label = popover->GetLabelView();
    ASSERT_NE(label->GetTextView(), nullptr) << "made on the first layout";
    EXPECT_EQ(label->GetTextData(true), u"Contact");
    const Rect at = In(*label, *popover);
    EXPECT_TRUE(at.top >= title.top && at.Bottom() <= title.Bottom() && !at.IsEmpty());
    EXPECT_EQ(In(*popover->GetScrollView(), *popover), contents);

    // The label across the band is held by the fixed view, the field by the
    // scrolled one; both at their places in the box.
    LayoutObjectView* across = View(kPhoneLabel);
    LayoutObjectView* below = View(kPhoneField);
    ASSERT_TRUE(across && below);
    EXPECT_TRUE(across->IsDescendantOf(popover->GetFixedContentsView()));
    EXPECT_TRUE(below->IsDescendantOf(popover->GetContentsView()));
    EXPECT_EQ(popover->GetContentsViewFor(*across), popover->GetFixedContentsView());
    EXPECT_EQ(popover->GetContentsViewFor(*below), popover->GetContentsView());
    EXPECT_EQ(In(*across, *popover).top, box.top + 2);
    EXPECT_EQ(In(*below, *popover).top, box.top + 100);

    // Scrolling moves the field and leaves the label.
    ScrollView* scroll = popover->GetScrollView();
    ASSERT_GT(scroll->GetMaxScrollPosition().y, scroll->GetMinScrollPosition().y);
    // A scroll of 10 moves the field from 100 to 90 below the top of the box, while the label
    // stays at 2.
    scroll->ScrollTo({ 0, 10 }, true);
    EXPECT_EQ(In(*across, *popover).top, box.top + 2);
    EXPECT_EQ(In(*below, *popover).top, box.top + 90);
    // So do pans and swipes that have begun; other gestures do not.
    struct Gesture {
        int32_t kind, phase;
        double scrolled;
    };
    // Each gesture moves by 4. The first has not begun, so the position stays at 10; the next two
    // have and bring it to 14 and 18; the last is of a kind that does not scroll and leaves it at
    // 18.
    for (const Gesture& g : { Gesture { 1, 0, 10 }, Gesture { 1, 1, 14 }, Gesture { 5, 2, 18 }, Gesture { 3, 1, 18 } }) {
        SCOPED_TRACE(g.kind * 10 + g.phase);
        IGestureEvent gesture;
        gesture.kind = g.kind;
        gesture.phase = g.phase;
        gesture.delta = { 0, -4 };
        popover->OnGesture(&gesture);
        EXPECT_EQ(scroll->GetScrollPosition().y, g.scrolled);
    }

    // Its cached image, opened below its button, stretches across: the
    // arrow and the band above the stretched middle, the rounded bottom below.
    std::unique_ptr<IImageCacheEntryDelegate> slices = popover->CreateCacheEntryDelegate();
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->GetShadowComponentView(), popover->GetContentsBlock());
    const StyleConverter fill(popover->GetBounds(), slices->GetStyle(Vireo::TNStyle::kSelf, slices->GetState()));
    EXPECT_EQ(slices->GetTileType(fill), 1);
    // The insets start at -1, a value no inset can have, so one that is not filled in would be
    // noticed.
    Vireo::Coord top = -1, right = -1, bottom = -1, left = -1;
    slices->GetInsets(top, right, bottom, left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    // The upper fixed part reaches down to the contents and so includes the arrow as well as the
    // band. Nothing at the sides is fixed because the picture is stretched across.
    EXPECT_EQ(top, contents.top);
    EXPECT_GT(bottom, 1) << "the corners' radius";
}

// A field 80 high is scrolled to the end so that it crosses the edge between band and contents.
// The assertions before the drawing make sure that it really lies on both sides of that edge.
TEST_F(ObjectViewTest, APopoversScrolledObjectsAreClippedBelowItsTitleBand)
{
    Open(u"Patient Form");
    // A tall field below the box, scrolled up across the band.
    Store().SetBounds(kPhoneField, { 160, 410, 240, 600 });
    Build();
    PopoverLayoutObjectView* popover = OpenPopoverOf(View(kPopoverButton));
    ASSERT_NE(popover, nullptr);
    ScrollView* scroll = popover->GetScrollView();
    scroll->ScrollTo({ 0, scroll->GetMaxScrollPosition().y }, true);
    LayoutObjectView* field = View(kPhoneField);
    const Rect at = In(*field, *m_layoutView);
    const Rect contents = In(*popover->GetContentsBlock(), *m_layoutView);
    ASSERT_LT(at.top, contents.top) << "the field reaches above the contents";
    ASSERT_GT(at.Bottom(), contents.top + 10);

    auto surface = Render(720, 400);
    cairo_surface_flush(surface->s);
    const auto pixel = [&](double x, double y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface->s)
            + int(y) * cairo_image_surface_get_stride(surface->s))[int(x)];
    };
    // The field's left border shows below the band's edge and not in the band.
    const double x = at.left + 0.5;
    EXPECT_NE(pixel(x, contents.top + 5), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(x, contents.top - 3), 0xFFFFFFFFu);
}

// Each panel draws its tab from three nested blocks, which must cover exactly the tab's rectangle,
// and puts the label on it. Both panels are checked, since the tab of a panel in the background is
// visible too.
TEST_F(ObjectViewTest, ATabsOwnBlockAndItsLabelLieOnTheTab)
{
    Open(u"Patient Form");
    Build();
    Render(800, 600);
    for (uint32_t key : { 14u, 22u }) {
        SCOPED_TRACE(key);
        auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(View(key));
        ASSERT_TRUE(panel && panel->GetTabBlock() && panel->GetTextBlock() && panel->GetLabelView());
        // The tab's rectangle in the panel's coordinates: its left edge depends on the tabs before
        // it, and its top is always the panel's own.
        const Rect tab { panel->GetTabLeft(), 0, panel->GetTabWidth(), panel->GetTabHeight() };
        ASSERT_FALSE(tab.IsEmpty());
        // The tab, its inner border and the label's block nest over the tab.
        using T = Vireo::TNStyle;
        CSSBlockView* inner = panel->GetTabInnerBorderBlock();
        ASSERT_TRUE(inner);
        EXPECT_EQ(panel->GetTabBlock()->GetComponent(), T::kTab);
        EXPECT_EQ(inner->GetComponent(), T::kTabInnerBorder);
        EXPECT_EQ(inner->GetParent(), panel->GetTabBlock());
        EXPECT_EQ(panel->GetTextBlock()->GetParent(), inner);
        for (const CSSBlockView* block : { panel->GetTabBlock(), inner, panel->GetTextBlock() })
            EXPECT_EQ(In(*block, *panel), tab) << T::ComponentName(block->GetComponent());
        EXPECT_EQ(panel->GetLabelView()->GetFrame(), tab);
        // The label's text view, made on its first layout, reaches 2 points
        // below the tab in the theme's own look.
        const IView* text = panel->GetLabelView()->GetTextView();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(panel->UsesDefaultAppearance());
        // The text view is 2 points higher than the tab and is not clipped by the label, so the
        // lower part of the text is not cut off there.
        EXPECT_EQ(text->GetFrame(), (Rect { 0, 0, tab.width, tab.height + 2 }));
        EXPECT_FALSE(text->IsClippedByParent());
    }
}

// The panels lie on top of each other with equal bounds, so only the active one may show its body.
// The check is made for both panels, then again after the other one has been brought to the front.
TEST_F(ObjectViewTest, OnlyTheActivePanelShowsItsBodyBlocksBelowTheTabs)
{
    Open(u"Patient Form");
    Build();
    auto* tab = dynamic_cast<TabLayoutObjectView*>(View(13));
    ASSERT_TRUE(tab && tab->GetPanel(14) && tab->GetPanel(22));
    using T = Vireo::TNStyle;
    const auto check = [&](TabPanelLayoutObjectView& panel, bool active) {
        SCOPED_TRACE(panel.DebugStr());
        const CSSBlockView* body = panel.GetPanelBlock();
        ASSERT_TRUE(body && panel.GetPanelInnerBorderBlock() && panel.GetContentsBlock());
        EXPECT_EQ(body->GetComponent(), T::kPanel);
        EXPECT_EQ(body->GetParent(), panel.GetSelfComponent());
        EXPECT_EQ(body->IsVisible(), active);
        EXPECT_EQ(panel.GetObjectsContainer()->IsVisible(), active);
        const Rect b = panel.GetBounds();
        // The body is what the tabs leave free: a panel 200 high with tabs of 20 has a body from
        // 20 with a height of 180.
        const Rect below { 0, panel.GetTabHeight(), b.width, b.height - panel.GetTabHeight() };
        ASSERT_FALSE(below.IsEmpty());
        EXPECT_EQ(In(*body, panel), below);
        // Starts at the body and moves inwards with each step, so the loop checks that each block
        // is the child of the one before.
        const CSSBlockView* parent = body;
        for (auto [block, component] : { std::pair { panel.GetPanelInnerBorderBlock(), T::kPanelInnerBorder },
                 std::pair { panel.GetContentsBlock(), T::kContents } }) {
            EXPECT_EQ(block->GetComponent(), component);
            EXPECT_EQ(block->GetParent(), parent);
            EXPECT_EQ(In(*block, panel), below) << T::ComponentName(component);
            parent = block;
        }
    };
    Render(800, 600);
    check(*tab->GetPanel(14), true);
    check(*tab->GetPanel(22), false);
    tab->GetPanel(22)->MakePanelActive(false);
    Render(800, 600);
    check(*tab->GetPanel(14), false);
    check(*tab->GetPanel(22), true);
}

// Without a title bar there is no band, so even an object at the very top belongs to the scrolled
// contents. The second part covers the close button that layout mode adds.
TEST_F(ObjectViewTest, APopoverWithoutTitleStartsItsContentsAtTheTopAndLayoutModeGivesItACloseButton)
{
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    auto* object = dynamic_cast<Vireo::PopoverLayoutObject*>(Store().GetObject(kPopover));
    ASSERT_NE(object, nullptr);
    object->SetShowsTitleBar(false);
    Store().SetBounds(kPhoneLabel, { 47, 340, 67, 400 });
    Build();
    PopoverLayoutObjectView* popover = OpenPopoverOf(View(kPopoverButton));
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->IsPopoverActive());
    EXPECT_EQ(popover->GetTitleBlock(), nullptr);
    EXPECT_EQ(popover->GetLabelView(), nullptr);
    EXPECT_TRUE(popover->GetTitleBand().IsEmpty());
    ASSERT_NE(popover->GetContentsBlock(), nullptr);
    // The contents start right below the border of one point, where the title block would
    // otherwise be.
    EXPECT_EQ(In(*popover->GetContentsBlock(), *popover).top, popover->GetBoxRect().top + 1);
    EXPECT_TRUE(View(kPhoneLabel)->IsDescendantOf(popover->GetContentsView())) << "no band to lie across";

    IView* close = popover->GetCloseButtonView();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetFrame(), PopoverCloseButtonView::kFrame);
    EXPECT_FALSE(close->IsClippedByParent());
    // The close button reaches beyond the popover and is not clipped, so the painted area has to
    // include its frame.
    EXPECT_EQ(popover->GetDisplayRect(), popover->GetBounds().Union(PopoverCloseButtonView::kFrame));
    // Its selection glows round the box, not the arrow, while it is open.
    const Rect box = popover->ConvertRectToView(popover->GetBoxRect(), popover->GetParent());
    EXPECT_EQ(popover->GetSelectionKnobFrame(), box);
    EXPECT_EQ(popover->GetSelectionGlowFrame(), box);
    // A release beside the button leaves the popover open; one on it closes it.
    IMouseButtonUpEvent up;
    // The release is judged by its place in root coordinates, so points of the button are
    // converted there. The first, 20 across, lies beside the button and the second, at (8, 8), on
    // it.
    up.rootLocation = close->ConvertPointToView({ 20, 8 }, nullptr);
    close->OnMouseUp(&up);
    EXPECT_TRUE(popover->IsPopoverActive());
    up.rootLocation = close->ConvertPointToView({ 8, 8 }, nullptr);
    close->OnMouseUp(&up);
    EXPECT_FALSE(popover->IsPopoverActive());
    EXPECT_FALSE(popover->IsVisible());
    EXPECT_TRUE(popover->GetSelectionKnobFrame().IsEmpty()) << "a closed popover shows no selection";
}

// In layout mode dragging a popover turns it to the side of its button the
// pointer is on; over the button, above or below its middle.
TEST_F(ObjectViewTest, InLayoutModeDraggingTurnsAPopoverAndItsTitleBandGrabsIt)
{
    // First the popover is dragged to various places around its button and the stored edge is
    // read, then presses at various heights decide between taking the popover and starting a
    // selection rectangle.
    Open(u"Patient Form", DEV::kFormView, DEV::kLayoutMode);
    Build();
    LayoutObjectView* button = View(kPopoverButton);
    PopoverLayoutObjectView* popover = OpenPopoverOf(button);
    ASSERT_TRUE(popover && popover->IsPopoverActive());
    const auto* object = dynamic_cast<const Vireo::PopoverLayoutObject*>(Store().GetObject(kPopover));
    // The pointer at an offset from a corner of the button, taken anew
    // each time: the popover moves after each drag.
    struct Case {
        // The offset is measured from a corner of the button that the two flags choose: right
        // instead of left and bottom instead of top. The last number is the edge expected in the
        // object.
        const char* name;
        double x, y;
        bool fromRight, fromBottom;
        int32_t edge;
    };
    for (const Case& c : { Case { "left", -20, 0, false, false, 2 }, Case { "right", 20, 0, true, false, 0 },
             Case { "over, above the middle", 5, 2, false, false, 3 },
             Case { "on its left edge, which counts as right of it", 0, 2, false, false, 0 },
             Case { "over, below the middle", 5, 30, false, true, 1 } }) {
        SCOPED_TRACE(c.name);
        // Taken again in each round, because the coordinates are the popover's own and these shift
        // when it is placed on another side.
        const Rect b = In(*button, *popover);
        const Vireo::CoordPoint at { (c.fromRight ? b.Right() : b.left) + c.x, (c.fromBottom ? b.Bottom() : b.top) + c.y };
        // The edge is stored in the object during the drag, before any release. The view itself
        // takes the new place only with the layout that follows the loop.
        EXPECT_TRUE(popover->HandleDrag({ 0, 0 }, at, 0));
        EXPECT_EQ(object->GetPreferredEdge(), c.edge);
    }
    popover->LayoutComponentsIfNeeded(false);
    EXPECT_EQ(popover->GetLastEdge(), 1) << "placed on the side asked for last";

    // A single press on the title band takes the popover; below it, or in a
    // locked popover, it begins a marquee; a double click never does.
    const Rect band = In(*popover->GetTitleBlock(), *popover);
    const Rect contents = In(*popover->GetContentsBlock(), *popover);
    // `marquee` is whether the press should start a selection rectangle. A locked popover cannot
    // be moved, so even its title band starts one.
    struct Press {
        const char* name;
        double y;
        int32_t clicks;
        bool locked, marquee;
    };
    for (const Press& c : { Press { "title band", band.top + 3, 1, false, false },
             Press { "contents", contents.top + 3, 1, false, true }, Press { "double click", contents.top + 3, 2, false, false },
             Press { "locked title band", band.top + 3, 1, true, true } }) {
        SCOPED_TRACE(c.name);
        // The lock is removed from the flags read back and set again only where the case wants it,
        // so it does not carry over to the next one.
        const uint32_t flags = Store().GetObject(kPopover)->GetFlags() & ~Vireo::LayoutObject::kLocked;
        Store().SetFlags(kPopover, flags | (c.locked ? Vireo::LayoutObject::kLocked : 0u));
        IMouseButtonDownEvent down;
        down.clickCount = c.clicks;
        // The press is put 40 points in from the band's left edge, clear of the close button at
        // the corner, and converted to root coordinates as a real event would carry them.
        down.rootLocation = popover->ConvertPointToView({ band.left + 40, c.y }, nullptr);
        EXPECT_EQ(popover->ShouldEventBeginMarquee(&down), c.marquee);
    }
}

}
