// The therapists layout's web viewer and chart: each shows its content in
// a child view of its own; the web viewer shows the text of its data address.
#include "../browse/BrowseWindowFixture.h"
#include "SurfacePixels.h"
#include "CommandOutput.h"
#include "../browse/DragBoardData.h"

#include "browse/ContainerDragSource.h"
#include "cocoa/XCocoaDragReference.h"
#include "docwindow/NotificationConsolidator.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "DesignSurface/ChartFocusRingView.h"
#include "DesignSurface/ChartRenderer.h"
#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/ExternalLayoutObjectView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/NovaExternalLayoutObjectView.h"
#include "DesignSurface/NovaWebViewerView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ELOManager.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNTheme.h"

#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace {

// These keys belong to the Therapists layout, so a test goes to that layout before it looks either
// object up.
constexpr Vireo::LayoutObject::Key kWebViewer = 6, kChart = 7;

class ExternalViewTest : public tn::test::BrowseWindowTest {
protected:
    // Gives null when the key has no view or its view is of another class, so a test asserts the
    // result before relying on it. Looking the view up by key again is also how the tests avoid
    // holding a pointer across a change of layout, theme or record.
    ExternalLayoutObjectView* External(Vireo::LayoutObject::Key key)
    {
        return dynamic_cast<ExternalLayoutObjectView*>(ViewOf(key));
    }
    // Null covers two cases: no external view under the key, and a view whose behavior is of
    // another class. Tests that chain calls on the result assert it once first.
    ExternalBrowseLayoutObjectBehavior* Behavior(Vireo::LayoutObject::Key key)
    {
        ExternalLayoutObjectView* view = External(key);
        return view ? dynamic_cast<ExternalBrowseLayoutObjectBehavior*>(view->GetBehavior()) : nullptr;
    }
    // Looks at direct children only, which is enough because the ring is expected to have the
    // chart itself as its parent. Counting the children, rather than asking the behavior for its
    // ring, also shows a second ring or one left behind after the focus has gone.
    static size_t RingsIn(const IView& view)
    {
        size_t rings = 0;
        for (const auto& child : view.GetChildren())
            rings += dynamic_cast<ChartFocusRingView*>(child.get()) != nullptr;
        return rings;
    }
};

TEST_F(ExternalViewTest, WebViewerAndChartShowTheirChildViews)
{
    // GotoLayout, like the other calls wrapped in ASSERT_FALSE here, gives a result that tests
    // false on success.
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    auto* web = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kWebViewer));
    auto* chart = dynamic_cast<ExternalLayoutObjectView*>(ViewOf(kChart));
    ASSERT_NE(web, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(web->GetType(), ExternalLayoutObjectView::kWebViewer);
    EXPECT_EQ(chart->GetType(), ExternalLayoutObjectView::kChart);
    EXPECT_EQ(web->Automation_GetViewType(), 21);
    EXPECT_EQ(chart->Automation_GetViewType(), 22);
    EXPECT_TRUE(web->Automation_GetAutomationIdentificationAsUTF8String().starts_with("Web Viewer: "));
    EXPECT_TRUE(chart->Automation_GetAutomationIdentificationAsUTF8String().starts_with("Chart: "));
    EXPECT_TRUE(web->Automation_GetMeaningfulTitleForUserAsUTF8String().ends_with("Web Viewer"));
    EXPECT_TRUE(chart->Automation_GetMeaningfulTitleForUserAsUTF8String().ends_with("Chart"));
    EXPECT_FALSE(chart->Automation_GetAutomationDescriptionAsUTF8String().empty());

    auto* content = dynamic_cast<NovaWebViewerView*>(web->GetContentView());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetParent(), web);
    EXPECT_FALSE(content->GetFrame().IsEmpty());
    EXPECT_TRUE(content->ShowsDataText());
    EXPECT_EQ(content->GetShownText(), u"Therapists of the practice");

    ExternalChildView* plain = chart->GetContentView();
    ASSERT_NE(plain, nullptr);
    // The cast has to fail: the chart's child must exist without being the web kind, so both
    // checks are needed to tell a plain child from a missing one.
    EXPECT_EQ(dynamic_cast<NovaWebViewerView*>(plain), nullptr) << "a chart gets a plain child view";
    EXPECT_EQ(plain->GetParent(), chart);
}

}

namespace {

// A focused chart of the classic theme gets a black ring inside its
// borders that takes no clicks; leaving the focus removes it. Other themes
// and web viewers get none.
TEST_F(ExternalViewTest, AFocusedChartOfTheClassicThemeIsRingedInsideItsBorders)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ASSERT_NE(Behavior(kChart), nullptr);
    ASSERT_NE(Behavior(kWebViewer), nullptr);
    // The layout may come in either theme. Switching only when it is classic makes sure the first
    // focus happens under another theme, so that the missing ring says something.
    if (m_w->GetLayout()->IsClassicTheme()) {
        ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kModernName));
    }
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(Behavior(kChart)->GetFocusRing(), nullptr) << "no ring outside the classic theme";
    // The focus is taken off before the theme changes, so the ring looked for below comes from a
    // fresh focus under the classic theme and not from a state carried over.
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, false);

    ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kClassicName));
    m_w->UpdateWindow();
    ExternalLayoutObjectView* chart = External(kChart);
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    ChartFocusRingView* ring = Behavior(kChart)->GetFocusRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetParent(), chart);
    EXPECT_EQ(RingsIn(*chart), 1u);
    // The point lies within the ring's own bounds, yet the hit test refuses it, so a click there
    // is left to the chart underneath.
    EXPECT_FALSE(ring->HitTest({ 1, 1 }));
    const BorderData& borders = chart->GetBorderComponent()->Style()->Borders();
    // The ring covers what the borders leave free: a chart 200 wide with borders of 1 on the left
    // and 2 on the right has a ring 197 wide.
    EXPECT_EQ(ring->GetBounds().width, chart->GetBounds().width - borders.BorderLeftWidth() - borders.BorderRightWidth());
    EXPECT_EQ(ring->GetBounds().height, chart->GetBounds().height - borders.BorderTopWidth() - borders.BorderBottomWidth());
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(RingsIn(*chart), 1u) << "focused twice, still one ring";

    // Four one-point black lines along the edges, nothing inside.
    const Vireo::CoordRect r = ring->GetBounds();
    // The ring is drawn alone into an image of its own size, so nothing of the chart behind it can
    // colour the pixels tested below.
    std::unique_ptr<IImage> image = IImage::CreateWithSize(r, true, false, 1);
    {
        // The inner block ends the life of the graphics object before the image's pixels are read.
        std::unique_ptr<IGraphics> g = image->CreateGraphics();
        ring->DrawView(*g, r);
    }
    auto pixel = [&](int x, int y) { return tn::test::Pixel(*image, x, y); };
    const int w = image->GetPixelWidth(), h = image->GetPixelHeight();
    // Sizes above 4 keep the sampled points apart. With a width of 5 the middle is column 2, the
    // edges are columns 0 and 4, and column 1 is the first one inside; in a much smaller image the
    // middle could fall on an edge line.
    ASSERT_GT(w, 4);
    ASSERT_GT(h, 4);
    // The middles of the top, bottom, left and right edges, each of which must be opaque black.
    for (auto [x, y] : { std::pair { w / 2, 0 }, { w / 2, h - 1 }, { 0, h / 2 }, { w - 1, h / 2 } })
        EXPECT_EQ(pixel(x, y), 0xff000000u) << x << "," << y;
    // The top eight bits hold the alpha, so the shift tests for full transparency whatever the
    // colour bits say. The first two points lie directly inside the top and left lines and prove
    // these to be one pixel thick; the third is the centre.
    for (auto [x, y] : { std::pair { w / 2, 1 }, { 1, h / 2 }, { w / 2, h / 2 } })
        EXPECT_EQ(pixel(x, y) >> 24, 0u) << x << "," << y;

    // Both the behavior's pointer and the chart's child list are checked, since clearing one
    // without the other would leave a stray view or a dangling pointer.
    Behavior(kChart)->SetState(Vireo::TNStyle::kFocus, false);
    EXPECT_EQ(Behavior(kChart)->GetFocusRing(), nullptr);
    EXPECT_EQ(RingsIn(*External(kChart)), 0u);

    // The theme is still classic here, so the kind of object is what makes the difference.
    Behavior(kWebViewer)->SetState(Vireo::TNStyle::kFocus, true);
    EXPECT_EQ(Behavior(kWebViewer)->GetFocusRing(), nullptr) << "a web viewer is never ringed";
    EXPECT_EQ(RingsIn(*External(kWebViewer)), 0u);
}

// Moving from a web viewer's frame onto its content keeps the hover look;
// leaving the object ends it.
TEST_F(ExternalViewTest, TheHoverLookStaysWhileThePointerIsOverTheWebContent)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ExternalLayoutObjectView* web = External(kWebViewer);
    ASSERT_NE(web, nullptr);
    ExternalBrowseLayoutObjectBehavior* behavior = Behavior(kWebViewer);
    ASSERT_NE(behavior, nullptr);
    EXPECT_TRUE(behavior->IsInteractive());
    EXPECT_TRUE(behavior->AllowHoverState());
    const Vireo::CoordRect b = web->GetBounds();
    // Keeping the hover is not plain containment in the bounds. The point (0.5, middle) is inside
    // them and still ends the hover, as the frame's outermost edge does not count as content,
    // while (-1, -1) is outside and keeps it. That pair is a case of its own: (middle, -3), also
    // outside, ends the hover.
    struct Case {
        Vireo::CoordPoint at;
        bool keeps;
    } const cases[] = {
        { { b.width / 2, b.height / 2 }, true },
        { { 2, 2 }, true },
        { { -1, -1 }, true },
        { { 0.5, b.height / 2 }, false },
        { { b.width + 5, b.height / 2 }, false },
        { { b.width / 2, -3 }, false },
    };
    for (const Case& c : cases) {
        // Every case enters first, because the case before may have ended the hover. The assertion
        // after it makes sure that the leave event is judged from a hovered state.
        IMouseEnterEvent enter;
        behavior->OnMouseEnter(&enter);
        ASSERT_TRUE(behavior->HasStateOn(Vireo::TNStyle::kHover));
        IMouseLeaveEvent leave;
        leave.location = c.at;
        behavior->OnMouseLeave(&leave);
        EXPECT_EQ(behavior->HasStateOn(Vireo::TNStyle::kHover), c.keeps) << c.at.x << "," << c.at.y;
    }
}

}

namespace {

using Vireo::DBBinaryData;
using Vireo::DBData;
using Vireo::QuadChar;
using Message = LayoutObjectView::Message;

// Spells a four-character code as text, so that a failed comparison prints letters rather than a
// number.
std::string Name(QuadChar t) { return { char(t.At(0)), char(t.At(1)), char(t.At(2)), char(t.At(3)) }; }

// The value of a "Name:   value" line of a tool's report; empty when there is none.
std::string InfoField(const std::string& report, const std::string& name)
{
    // The label counts only at the start of a line: after a newline, where the 1 steps over that
    // newline, or at the very start of the report. In "Title: x\nPages: 1\n" the newline is at 8,
    // so "Pages" is found at 9.
    const size_t at = report.find("\n" + name + ":") != std::string::npos ? report.find("\n" + name + ":") + 1
        : report.starts_with(name + ":")                                   ? 0
                                                                           : std::string::npos;
    if (at == std::string::npos)
        return {};
    // The search starts behind the colon and skips spaces but not newlines. In the example above
    // it starts at 15 and stops at 16, the digit. For a label with nothing after it, it stops at
    // the newline itself, start equals end, and the result is empty instead of the next line's
    // text.
    const size_t start = report.find_first_not_of(' ', at + name.size() + 1);
    // On a last line without a newline, end is npos; the length is then larger than what remains
    // and substr cuts it at the end of the report.
    const size_t end = report.find('\n', at);
    return start == std::string::npos || start >= end ? std::string() : report.substr(start, end - start);
}

// A missing stream and a stream of no bytes both come back as an empty string, so the picture test
// asserts that its streams are not empty before it uses them.
std::string StreamOf(const DBData& value, QuadChar type)
{
    const std::vector<uint8_t>* bytes = value.GetBinary().GetStream(DBBinaryData::Type(type));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Each model message the view hears either reloads its content (the mark
// of a changing row is then cleared) or only updates it; a refresh also
// drops the window's chart pictures. The shown row stays in use while a
// view shows it.
TEST_F(ExternalViewTest, ModelMessagesReloadAsTheirKindSaysAndMarkTheRowInUse)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ExternalLayoutObjectView* web = External(kWebViewer);
    ExternalLayoutObjectView* chart = External(kChart);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(chart, nullptr);
    const uint64_t row = web->GetMainRow();
    // Zero has to be ruled out because the cases below read a zero in sRowBeingChanged as "cleared
    // by a reload"; with row 0 the two outcomes would look the same.
    ASSERT_NE(row, 0u);
    Vireo::ELOManager& elo = m_w->GetELOManager();
    EXPECT_TRUE(elo.IsRowInUse(row));
    EXPECT_EQ(web->GetRowInUse(), row);
    EXPECT_EQ(chart->GetRowInUse(), row);
    // Whatever the views had first, their first update is over now.
    web->HandleMessage(Message::kModelChanged);
    chart->HandleMessage(Message::kModelChanged);

    // The web viewer's "later" cases rest on the model change it was sent above: after that first
    // one, neither a model change nor a pending component layout reloads it. A chart has no such
    // first time; it reloads on every model change, and on a component layout only while one is
    // pending.
    struct Case {
        const char* what;
        Vireo::LayoutObject::Key key;
        int32_t message;
        bool layoutPending;
        bool reloads;
    } const cases[] = {
        { "a chart on a model change", kChart, Message::kModelChanged, false, true },
        { "a chart on a pending component layout", kChart, Message::kDoComponentLayout, true, true },
        { "a chart when no component layout is pending", kChart, Message::kDoComponentLayout, false, false },
        { "a web viewer on a later model change", kWebViewer, Message::kModelChanged, false, false },
        { "a web viewer on a later component layout", kWebViewer, Message::kDoComponentLayout, true, false },
        { "a web viewer on new field data", kWebViewer, Message::kFieldDataChanged, false, true },
        { "a web viewer on a refresh", kWebViewer, Message::kRefresh, false, true },
        { "a web viewer told that field data will change", kWebViewer, Message::kFieldDataWillChange, false, false },
        { "a chart told that the chart cache was flushed", kChart, Message::kChartCacheFlushed, false, false },
    };
    for (const Case& c : cases) {
        ExternalLayoutObjectView* view = External(c.key);
        ASSERT_NE(view, nullptr) << c.what;
        // The mark is a static shared by all external views and a reload clears it, so it is set
        // anew for each case.
        ExternalLayoutObjectView::sRowBeingChanged = row;
        // Set or cleared explicitly, so that a case does not inherit the flag from the one before.
        view->SetFlag(LayoutObjectView::kComponentsNeedLayout, c.layoutPending);
        view->HandleMessage(c.message);
        // A reload is observed through its side effect: the mark falls to 0. If the message only
        // updates the view, the mark still holds the row.
        EXPECT_EQ(ExternalLayoutObjectView::sRowBeingChanged, c.reloads ? 0u : row) << c.what;
        // This matters in the two cases that start with the flag set. The web viewer must clear it
        // as well, although it does not reload.
        EXPECT_FALSE(view->GetFlags() & LayoutObjectView::kComponentsNeedLayout) << c.what;
    }
    // The last case leaves the mark set, and a static outlives the test, so it is reset by hand.
    ExternalLayoutObjectView::sRowBeingChanged = 0;

    // A refresh drops the chart pictures of the window's table and has the
    // chart views told at the next update.
    ChartRenderer* renderer = m_w->GetChartRenderer();
    ASSERT_NE(renderer, nullptr);
    DBData content;
    // Asking for the content is what has the picture drawn and cached; without this call there
    // would be nothing for the refresh to drop.
    chart->GetContentView()->GetContent(content);
    EXPECT_EQ(renderer->GetCachedCount(), 1u);
    chart->HandleMessage(Message::kFieldDataChanged);
    EXPECT_EQ(renderer->GetCachedCount(), 1u) << "new field data keeps the picture";
    // The refresh goes to the web viewer, yet it is the chart's picture that disappears: the cache
    // belongs to the window, not to the view that hears the message.
    web->HandleMessage(Message::kRefresh);
    EXPECT_EQ(renderer->GetCachedCount(), 0u);
    // The chart views are not told within the call; the notification waits in the consolidator.
    EXPECT_TRUE(m_w->GetConsolidator().HasPendingNotifications());

    EXPECT_TRUE(elo.IsRowInUse(row));
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow();
    EXPECT_FALSE(elo.IsRowInUse(row)) << "the views that showed the row left the window";
}

// Objects of a list's header follow the current record: the record they
// showed is given up when another becomes current, and the new one is
// held from their next reload.
TEST_F(ExternalViewTest, AHeaderObjectGivesUpTheRecordItShowedWhenAnotherBecomesCurrent)
{
    auto stored = m_fu->GetLayoutCatalog().FindLayoutByName(u"Therapists");
    ASSERT_TRUE(stored);
    // The header goes into the catalog's layout before the window opens it, so that the views are
    // built with the part in place.
    ASSERT_FALSE(stored->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kHeader, 130), 0));
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    // NextRecord needs a second record to move to.
    ASSERT_GE(m_w->GetRowSet()->GetRowCount(), 2);
    ExternalLayoutObjectView* chart = External(kChart);
    ASSERT_NE(chart, nullptr);
    // Confirms the premise of the test: with the new header at the front, the chart really sits
    // outside the scrolled rows. An object in the body would stay with its own row instead of
    // following the current record.
    ASSERT_TRUE(chart->GetBehavior()->IsInPartOutsideOfMainScrollView());
    Vireo::ELOManager& elo = m_w->GetELOManager();
    const uint64_t first = m_w->GetCurrentRecordID();
    // The row is held from a reload, and a model change is a message that reloads a chart, so it
    // is sent before asking which row is in use.
    chart->HandleMessage(LayoutObjectView::kModelChanged);
    EXPECT_EQ(chart->GetRowInUse(), first);

    ASSERT_FALSE(m_w->NextRecord());
    const uint64_t second = m_w->GetCurrentRecordID();
    ASSERT_NE(second, first);
    chart = External(kChart);
    ASSERT_NE(chart, nullptr);
    chart->HandleMessage(LayoutObjectView::kModelChanged);
    EXPECT_EQ(chart->GetRowInUse(), second);
    EXPECT_TRUE(elo.IsRowInUse(second));
    ExternalLayoutObjectView* web = External(kWebViewer);
    ASSERT_NE(web, nullptr);
    // The web viewer gets new field data rather than a model change, because after its first model
    // change further ones no longer reload it, while field data does.
    web->HandleMessage(LayoutObjectView::kFieldDataChanged);
    // A row stays in use as long as one view holds it, so this holds only once both the chart and
    // the web viewer have let the first record go.
    EXPECT_FALSE(elo.IsRowInUse(first)) << "no view shows the first record any more";
}

// A chart's content is its picture as drawn, as a PNG of the object's size
// and a one-page PDF of the same size; it is drawn once for the record and
// kept until the window's chart pictures are flushed.
TEST_F(ExternalViewTest, AChartsContentIsItsPictureAsPNGAndPDF)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    ExternalLayoutObjectView* chart = External(kChart);
    ASSERT_NE(chart, nullptr);
    ExternalChildView* child = chart->GetContentView();
    ASSERT_NE(child, nullptr);
    DBData content;
    child->GetContent(content);
    const std::string png = StreamOf(content, QuadChar::kType_PNG), pdf = StreamOf(content, QuadChar::kType_PDF);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(pdf.empty());
    // The content carries two streams, and the PNG is the master one.
    EXPECT_EQ(Name(content.GetBinary().GetMasterType()), "PNGf");

    const std::string pngPath = (m_dir.path() / "chart.png").string(), pdfPath = (m_dir.path() / "chart.pdf").string();
    // The tools read from paths. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before a tool opens it.
    std::ofstream(pngPath, std::ios::binary) << png;
    std::ofstream(pdfPath, std::ios::binary) << pdf;
    // Fractions are rounded up so that the picture covers the whole object: bounds of 240.5 by 100
    // give 241 by 100, and the size text "241x100".
    const int width = int(std::ceil(chart->GetBounds().width)), height = int(std::ceil(chart->GetBounds().height));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string checked = tn::test::CommandOutput("pngcheck '" + pngPath + "'");
    EXPECT_TRUE(checked.starts_with("OK:")) << checked;
    // The bracket and the comma pin both ends of the size, so that "41x100" could not be found
    // within "(241x1000,".
    EXPECT_NE(checked.find("(" + size + ","), std::string::npos) << checked;
    const std::string info = tn::test::CommandOutput("pdfinfo '" + pdfPath + "'");
    EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
    EXPECT_EQ(InfoField(info, "Page size"), std::to_string(width) + " x " + std::to_string(height) + " pts") << info;

    // The picture shows what the view draws: not a blank image.
    std::unique_ptr<IImage> decoded = IImage::CreateFromEncodedRawBits(
        reinterpret_cast<const uint8_t*>(png.data()), png.size());
    ASSERT_NE(decoded, nullptr);
    // Counts the pixels of each colour; a blank picture would leave a single entry.
    std::map<uint32_t, int> colours;
    for (int y = 0; y < decoded->GetPixelHeight(); ++y)
        for (int x = 0; x < decoded->GetPixelWidth(); ++x)
            ++colours[tn::test::Pixel(*decoded, x, y)];
    EXPECT_GT(colours.size(), 1u) << "the object's box and its inside";

    DBData again;
    child->GetContent(again);
    // The second call must give equal content, and the count below shows that it added no second
    // picture to the cache.
    EXPECT_EQ(again, content);
    ASSERT_NE(m_w->GetChartRenderer(), nullptr);
    EXPECT_EQ(m_w->GetChartRenderer()->GetCachedCount(), 1u);
    // Flushing goes by table: the key plus one is a key other than the chart's, and the picture
    // has to survive it. The next flush names the chart's own table and drops it.
    m_w->FlushAllChartCaches(chart->GetTableKey() + 1, nullptr, &m_w->GetFileUser());
    EXPECT_EQ(m_w->GetChartRenderer()->GetCachedCount(), 1u) << "another table's pictures go";
    m_w->FlushAllChartCaches(chart->GetTableKey(), nullptr, &m_w->GetFileUser());
    EXPECT_EQ(m_w->GetChartRenderer()->GetCachedCount(), 0u);
}

// Dragging a chart offers its picture, a web viewer the text it shows (and
// the address, when it is not a data address of text); every flavour
// carries its data.
TEST_F(ExternalViewTest, DraggingTheContentOutOffersItsStreamsWithTheirData)
{
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Therapists")));
    m_w->UpdateWindow();
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    auto dataOf = [&](QuadChar type) { return tn::test::DragFlavorData(board, type); };
    struct Case {
        Vireo::LayoutObject::Key key;
        std::vector<QuadChar> offered;
        std::vector<QuadChar> notOffered;
    } const cases[] = {
        { kChart, { QuadChar::kType_PNG, QuadChar::kType_PDF }, { QuadChar('u', 't', 'x', 't') } },
        { kWebViewer, { QuadChar('u', 't', 'x', 't') }, { QuadChar('u', 'r', 'l', ' '), QuadChar::kType_PNG } },
    };
    for (const Case& c : cases) {
        ExternalBrowseLayoutObjectBehavior* behavior = Behavior(c.key);
        ASSERT_NE(behavior, nullptr);
        EXPECT_TRUE(behavior->CanDragContent());
        // The content is taken before the drag, as the measure for the bytes the drag offers.
        DBData content;
        External(c.key)->GetContentView()->GetContent(content);
        // Declaring no types empties the board, so a flavour left by the previous case cannot pass
        // for one offered now.
        board.declareTypes({});
        std::map<QuadChar, std::optional<std::string>> seen;
        bool ran = false;
        // Stands in for the platform's drag loop and reads the flavours while the drag is under
        // way. It captures locals of this iteration by reference, so it must be taken out again
        // before they go out of scope.
        XCocoaDragReference::SetDragLoop([&](XCocoaDragReference&, bool) {
            ran = true;
            for (QuadChar t : c.offered)
                seen[t] = dataOf(t);
            for (QuadChar t : c.notOffered)
                seen[t] = dataOf(t);
        });
        IMouseDragEvent begin(IEvent::kMouseDragBegin);
        behavior->OnMouseDragBegin(&begin);
        XCocoaDragReference::SetDragLoop(nullptr);
        // Without this check the flavours not to be offered would pass unread, since looking up a
        // missing key in the map makes an empty optional.
        ASSERT_TRUE(ran) << Name(c.offered.front());
        for (QuadChar t : c.offered) {
            ASSERT_TRUE(seen[t].has_value()) << Name(t);
            if (t == QuadChar('u', 't', 'x', 't')) {
                // The flavour's bytes are UTF-16, two to a unit: the 26 characters of the expected
                // text arrive as 52 bytes.
                const std::u16string text(reinterpret_cast<const char16_t*>(seen[t]->data()), seen[t]->size() / 2);
                EXPECT_EQ(text, u"Therapists of the practice");
            } else {
                EXPECT_EQ(*seen[t], StreamOf(content, t)) << Name(t);
            }
        }
        for (QuadChar t : c.notOffered)
            EXPECT_FALSE(seen[t].has_value()) << Name(t);
    }

    DBData value;
    auto* web = dynamic_cast<NovaWebViewerView*>(External(kWebViewer)->GetContentView());
    ASSERT_NE(web, nullptr);
    // GetSource gives the address behind the page, where GetContent gave what is dragged. That it
    // starts with "data:" is why no address was offered above.
    web->GetSource(value);
    EXPECT_TRUE(value.GetText().ToUTF8().starts_with("data:")) << value.GetText().ToUTF8();
}

// The patient form's photo shown as web content, in a list whose body rows
// alternate.
class WebContainerTest : public ExternalViewTest {
protected:
    static constexpr Vireo::LayoutObject::Key kPhoto = 35;
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The cast is unchecked and relies on key 35 being a field object of the form.
        auto& photo = static_cast<Vireo::FieldLayoutObject&>(*form.GetObjectStore().GetObject(kPhoto));
        // The flag is added to those the field already has; it is what makes the photo a web
        // container.
        photo.SetFieldFlags(photo.GetFieldFlags() | Vireo::FieldLayoutObject::kInteractiveContent);
        Vireo::LayoutPartList& parts = form.GetPartList();
        const int body = parts.FindPart(Vireo::LayoutPart::kBody);
        // A negative index means that there is no body part. It has to be caught before the
        // conversion to size_t, which would turn it into a huge index.
        ASSERT_GE(body, 0);
        parts.GetPart(size_t(body)).SetUseAltStyling(true);
    }
    // Writes the value through a table proxy and then tells the window itself that the row
    // changed. Callers look the photo's view up again afterwards. A failed assertion in here
    // returns from this helper only, and the calling test runs on.
    void StorePhoto(const DBData& value)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(),
            schema.FindField(schema.GetAliasTable(alias), u"Photo"), 1, value));
        m_w->RowDataChange(m_w->GetCurrentRecordID());
        m_w->UpdateWindow();
    }
};

// The web container's type is that of its master stream, or of the file
// its reference names while that file is there.
TEST_F(WebContainerTest, TheContainerTypeComesFromTheStreamsOrTheReferencedFile)
{
    ExternalLayoutObjectView* photo = External(kPhoto);
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(photo->IsWebContainer());
    EXPECT_NE(dynamic_cast<NovaWebViewerView*>(photo->GetContentView()), nullptr);
    const std::string pdf = (m_dir.path() / "letter.pdf").string();
    std::ofstream(pdf) << "%PDF-1.4\n";
    DBData streams;
    // Types have four characters, hence the space that fills up the name.
    streams.GetBinaryData().SetStream(DBBinaryData::Type("PDF "), { '%', 'P', 'D', 'F' });
    // The order helps: the missing file follows two cases of type PDF, so a type kept from the
    // value before would show up as a failure.
    struct Case {
        const char* what;
        DBData value;
        QuadChar type;
    } const cases[] = {
        { "empty", DBData(), QuadChar::kType_None },
        { "stored streams", streams, QuadChar::kType_PDF },
        { "a reference to a file that is there", DBData::Text(Vireo::unistring::FromUTF8("file:" + pdf)),
            QuadChar::kType_PDF },
        { "a reference to a missing file",
            DBData::Text(Vireo::unistring::FromUTF8("file:" + (m_dir.path() / "gone.pdf").string())),
            QuadChar::kType_None },
        { "text that is no reference", DBData::Text(u"just words"), QuadChar::kType_None },
    };
    for (const Case& c : cases) {
        StorePhoto(c.value);
        photo = External(kPhoto);
        ASSERT_NE(photo, nullptr) << c.what;
        EXPECT_EQ(Name(photo->GetWebContainerType()), Name(c.type)) << c.what;
    }
}

// In a list with alternating rows a web container loads its page again
// when its row's parity changes, and whenever a row change forces it; a
// form shows one record and never reloads for parity.
TEST_F(WebContainerTest, ARowOfTheOtherParityReloadsTheWebContent)
{
    // The window is made tall so that several rows are in view together, each with a web view of
    // its own.
    Native().setContentSize(CGSize { 900, 3000 });
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    FindFirstPatients(4);
    std::vector<NovaExternalLayoutObjectView*> rows;
    IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
        auto* o = dynamic_cast<NovaExternalLayoutObjectView*>(v);
        // A view without a parts view is left out, because the row's offset is read from the parts
        // view below.
        if (o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == kPhoto && o->GetPartsView())
            rows.push_back(o);
    });
    ASSERT_GE(rows.size(), 2u);
    // Gives -1 for a view without web content, which the check for at least one load then catches.
    auto loads = [](NovaExternalLayoutObjectView* view) {
        auto* web = dynamic_cast<NovaWebViewerView*>(view->GetContentView());
        return web ? web->GetPageLoads() : -1;
    };
    std::set<bool> parities;
    for (NovaExternalLayoutObjectView* view : rows) {
        const int64_t offset = view->GetPartsView()->GetRecOffset();
        const bool odd = offset % 2 != 0;
        parities.insert(odd);
        const int before = loads(view);
        ASSERT_GE(before, 1) << "the page was loaded when the row was shown";
        EXPECT_FALSE(dynamic_cast<NovaWebViewerView*>(view->GetContentView())->GetPage().empty());
        // Two unforced refreshes show that parity counts once: a view starts out as if its row
        // were even, so an odd row loads at the first refresh and not at the second. From one
        // load, an odd row goes to 2 and, when forced, to 3; an even row stays at 1 and goes to 2.
        view->RefreshVisibility(false);
        view->RefreshVisibility(false);
        EXPECT_EQ(loads(view), before + (odd ? 1 : 0)) << "row " << offset << ": once for the new parity";
        view->RefreshVisibility(true);
        EXPECT_EQ(loads(view), before + (odd ? 2 : 1)) << "row " << offset << ": forced";
    }
    // Guards against a found set whose visible rows share a parity, which would leave one of the
    // two branches untested.
    EXPECT_EQ(parities.size(), 2u) << "rows of both parities";

    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kFormView));
    m_w->UpdateWindow();
    auto* form = dynamic_cast<NovaExternalLayoutObjectView*>(External(kPhoto));
    ASSERT_NE(form, nullptr);
    const int before = loads(form);
    // Even the forced refresh, which loaded the page again for a list row, leaves a form's page
    // alone.
    form->RefreshVisibility(true);
    EXPECT_EQ(loads(form), before);
}

// A web container's content is its value: its streams are dragged with
// their data; an empty container has nothing to drag.
TEST_F(WebContainerTest, AWebContainerDragsItsStreams)
{
    ExternalBrowseLayoutObjectBehavior* behavior = Behavior(kPhoto);
    ASSERT_NE(behavior, nullptr);
    EXPECT_TRUE(behavior->CanDragContent());
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    std::optional<std::string> pdf;
    int runs = 0;
    // One loop serves both drags and counts how often it is entered, so the empty container can be
    // seen not to start a drag at all.
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference&, bool) {
        ++runs;
        pdf = tn::test::DragFlavorData(board, QuadChar::kType_PDF);
    });
    IMouseDragEvent begin(IEvent::kMouseDragBegin);
    StorePhoto(DBData());
    board.declareTypes({});
    // The behavior is fetched again after each stored value, since storing updates the window.
    Behavior(kPhoto)->OnMouseDragBegin(&begin);
    EXPECT_EQ(runs, 0) << "an empty container";

    DBData streams;
    streams.GetBinaryData().SetStream(DBBinaryData::Type("PDF "), { '%', 'P', 'D', 'F', '-' });
    StorePhoto(streams);
    board.declareTypes({});
    Behavior(kPhoto)->OnMouseDragBegin(&begin);
    XCocoaDragReference::SetDragLoop(nullptr);
    // The count covers both drags, so 1 means that the second alone reached the loop.
    EXPECT_EQ(runs, 1);
    // An empty optional never equals a string, so this fails for a missing flavour as well as for
    // wrong bytes.
    EXPECT_EQ(pdf, std::string("%PDF-"));
}

}
