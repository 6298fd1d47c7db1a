// The primary file's grouped report as preview mode shows it and as it
// prints, after the window has shown another layout: every text object in
// its own look, the groups the sort makes, read back by pdftotext and
// pdftoppm.
#include "../app/ProgramShellFixture.h"
#include "SurfacePixels.h"

#include "app/AppCommand.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/HeaderViewController.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/CVToggleArea.h"
#include "docwindow/ScrollerViewController.h"
#include "Lattice/CVScrollBar.h"
#include "Lattice/IEvent.h"
#include "Lattice/ScrollView.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/TNTopLevelView.h"
#include "docwindow/TopLevelViewMac.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "AppKit/NSWindow.h"
#include "Trellis/LayoutObject.h"
#include "docwindow/NovaDocPreviewController.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "Stratum/DBSchema.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayoutCatalog.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

using tn::test::CommandOutput;
using tn::test::HeadlessApp;
using View = Vireo::DataEntryView;

constexpr int kDpi = 144;
constexpr double kPixels = kDpi / 72.0;

struct Word {
    std::string text;
    double left, top, right, bottom; // points
};

// The words of a page with their boxes, as pdftotext places them.
std::vector<Word> WordsOf(const std::filesystem::path& pdf, int page)
{
    const std::string xml = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page)
        + " '" + pdf.string() + "' -");
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({ (*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]) });
    return words;
}

const Word* Find(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

int PageCount(const std::filesystem::path& pdf)
{
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "'");
    std::smatch pages;
    return std::regex_search(info, pages, std::regex("Pages: +([0-9]+)")) ? std::stoi(pages[1]) : -1;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The page as pdftoppm draws it.
Surface Raster(const std::filesystem::path& pdf, int page)
{
    const auto png = pdf.parent_path() / (pdf.stem().string() + "-" + std::to_string(page));
    CommandOutput("pdftoppm -r " + std::to_string(kDpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page)
        + " -singlefile -png '" + pdf.string() + "' '" + png.string() + "'");
    return Surface(cairo_image_surface_create_from_png((png.string() + ".png").c_str()), cairo_surface_destroy);
}

// Darker than the paper in every channel by more than the level.
bool Inked(cairo_surface_t* s, int x, int y, int level)
{
    const uint32_t p = tn::test::Pixel(s, x, y);
    const int limit = 255 - level;
    return int((p >> 16) & 0xFF) < limit && int((p >> 8) & 0xFF) < limit && int(p & 0xFF) < limit;
}

struct Ink {
    int longestRun = 0; // the longest horizontal run of marked pixels, light grey lines too
    int top = -1, bottom = -1; // the rows the word's own dark ink spans
};

// What is drawn around a word: from `before` points left of it to `after`
// points right of its start, 5 points above and below it.
Ink InkAround(cairo_surface_t* s, const Word& w, double before, double after)
{
    Ink ink;
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    const int x0 = std::max(0, int((w.left - before) * kPixels)), x1 = std::min(width, int((w.left + after) * kPixels));
    const int y0 = std::max(0, int((w.top - 5) * kPixels)), y1 = std::min(height, int((w.bottom + 5) * kPixels));
    const int wordLeft = int(w.left * kPixels), wordRight = int(w.right * kPixels);
    const int wordTop = int(w.top * kPixels), wordBottom = int(w.bottom * kPixels);
    for (int y = y0; y < y1; ++y) {
        int run = 0;
        for (int x = x0; x < x1; ++x) {
            run = Inked(s, x, y, 24) ? run + 1 : 0;
            ink.longestRun = std::max(ink.longestRun, run);
            if (Inked(s, x, y, 128) && x >= wordLeft && x < wordRight && y >= wordTop && y <= wordBottom) {
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

// A plain text object of the classic theme draws no box around its text,
// and its box holds the whole of its letters: capitals stand 0.73 of the
// font's size (pdftotext's box is 1.164 of it).
void ExpectPlainText(cairo_surface_t* page, const std::vector<Word>& words, const std::string& text, double after)
{
    SCOPED_TRACE(text);
    const Word* w = Find(words, text);
    ASSERT_NE(w, nullptr);
    const Ink ink = InkAround(page, *w, 6, after);
    EXPECT_LT(ink.longestRun, 20 * kPixels) << "a border around the text object";
    ASSERT_GE(ink.top, 0);
    const double size = (w->bottom - w->top) / 1.164 * kPixels;
    EXPECT_GE(ink.bottom - ink.top + 1, 0.7 * size) << "the letters are cut";
}

void GotoLayout(TNDocWindow& window, const char16_t* name)
{
    auto layout = window.GetFileUser().GetLayoutCatalog().FindLayoutByName(name);
    ASSERT_TRUE(layout);
    ASSERT_FALSE(window.GotoLayout(layout->GetKey()));
}

void SortByPatientAndDate(TNDocWindow& window)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const auto table = schema.GetAliasTable(schema.FindTableAlias(u"Appointments"));
    Vireo::DBSortSpec spec;
    for (const char16_t* field : { u"PatientId", u"Date" })
        spec.AddEntry(Vireo::DBSortSpec::Entry(schema.FindField(table, field)));
    ASSERT_FALSE(window.GetDataEntryModel().SortRecords(spec));
}

std::filesystem::path PreviewPage(TNDocWindow& window, const std::filesystem::path& pdf)
{
    window.UpdateWindow();
    window.FlushPendingDisplay(true);
    NovaDocPreviewControllerBase* preview = window.GetPreviewController();
    EXPECT_TRUE(preview && preview->EnsureCachedPicture());
    if (!preview)
        return pdf;
    const std::vector<uint8_t> page = preview->GetCachedPicture();
    std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
    return pdf;
}

// The Patient Form is shown and printed first, so that the objects of its
// keys have been drawn (its keys 4 to 20 are fields, key 2 a line).
TEST(ReportPagesTest, TheGroupedReportChosenAndSortedInPreviewShowsItsGroupsAndPlainTexts)
{
    bool ran = false;
    WithBrowseWindow(0.4, [&ran](HeadlessApp&, TNDocWindow& window) {
        ran = true;
        tn::test::TempDir dir;
        auto saveAs = [](std::filesystem::path path) {
            return NSModalAnswer { NSModalResponseOK, 0,
                [path](NSWindow* w) { dynamic_cast<NSSavePanel&>(*w).setURL(path); } };
        };
        constexpr unsigned kPrintWithoutDialog = 49169;
        window.UpdateWindow();
        window.FlushPendingDisplay(true);
        NSModalAnswers::push(saveAs(dir / "form.pdf"));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kPrintWithoutDialog, Scripted::No, Confirm::Yes));
        ASSERT_FALSE(window.SetUserMode(View::kPreviewMode));
        (void)PreviewPage(window, dir / "form-preview.pdf");

        // The report is chosen in preview mode, then sorted there: the
        // pages follow at once.
        ASSERT_NO_FATAL_FAILURE(GotoLayout(window, u"Appointments by Patient"));
        ASSERT_NO_FATAL_FAILURE(SortByPatientAndDate(window));
        {
            const auto pdf = PreviewPage(window, dir / "preview.pdf");
            const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' -");
            ASSERT_NE(text.find("Visits"), std::string::npos) << "the sort's groups: " << text;
            EXPECT_LT(text.find("Becker"), text.find("Visits")) << text;
            const std::vector<Word> words = WordsOf(pdf, 1);
            Surface page = Raster(pdf, 1);
            ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
            ExpectPlainText(page.get(), words, "Printed", 200);
            ExpectPlainText(page.get(), words, "Visits", 60);
            // The title in the classic theme's Title style: 18 points, bold.
            const Word* title = Find(words, "Appointments");
            ASSERT_NE(title, nullptr);
            EXPECT_NEAR((title->bottom - title->top) / 1.164, 18, 0.5);
            EXPECT_NE(CommandOutput("pdffonts '" + pdf.string() + "'").find("Bold"), std::string::npos);
        }

        // Printed: the header on later pages, the grand summary on the last.
        const auto pdf = dir / "report.pdf";
        NSModalAnswers::push(saveAs(pdf));
        ASSERT_TRUE(AppExecuteCommand(nullptr, kPrintWithoutDialog, Scripted::No, Confirm::Yes));
        const int pages = PageCount(pdf);
        ASSERT_GT(pages, 1);
        struct Case {
            int page;
            const char* text;
            double after;
        };
        for (const Case c : { Case { 1, "Printed", 200 }, Case { 1, "Visits", 60 }, Case { 2, "Time", 45 },
                 Case { 2, "Units", 30 }, Case { 2, "Diagnosis", 80 }, Case { pages, "All", 200 } }) {
            SCOPED_TRACE(c.page);
            Surface page = Raster(pdf, c.page);
            ASSERT_EQ(cairo_surface_status(page.get()), CAIRO_STATUS_SUCCESS);
            ExpectPlainText(page.get(), WordsOf(pdf, c.page), c.text, c.after);
        }
        EXPECT_NE(CommandOutput("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " '"
                      + pdf.string() + "' -")
                      .find("All appointments"),
            std::string::npos);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
    EXPECT_TRUE(ran) << "the window opened";
}

// The ink rows of a rectangle of the window's picture (top-left origin),
// -1 when it holds none.
std::pair<int, int> InkRows(const std::filesystem::path& png, const Vireo::CoordRect& r)
{
    Surface s(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
    EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return { -1, -1 };
    std::pair<int, int> rows { -1, -1 };
    const int width = cairo_image_surface_get_width(s.get()), height = cairo_image_surface_get_height(s.get());
    for (int y = std::max(0, int(r.top)); y < std::min(height, int(r.Bottom())); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(width, int(r.Right())); ++x)
            if (Inked(s.get(), x, y, 128)) {
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
            }
    return rows;
}

LayoutObjectView* ViewOf(IView& root, uint32_t key)
{
    if (auto* view = dynamic_cast<LayoutObjectView*>(&root); view && view->GetLayoutObject()
        && view->GetLayoutObject()->GetKey() == key)
        return view;
    for (const auto& child : root.GetChildren())
        if (LayoutObjectView* found = ViewOf(*child, key))
            return found;
    return nullptr;
}

// In a list the title header stands above the header, the two apart from
// the rows that scroll below them: each text at its place in its part.
TEST(ReportPagesTest, AListShowsItsTitleHeaderAboveItsHeaderApartFromTheRows)
{
    bool ran = false;
    WithBrowseWindow(0.4, [&ran](HeadlessApp&, TNDocWindow& window) {
        ran = true;
        ASSERT_NO_FATAL_FAILURE(GotoLayout(window, u"Appointments by Patient"));
        ASSERT_EQ(window.GetViewStyle(), View::kListView);
        window.UpdateWindow();
        window.FlushPendingDisplay(true);
        HeaderViewController* header = window.GetDocViewController()->GetListHeaderViewController();
        ASSERT_TRUE(header && header->IsInstalled());
        PartsView* parts = header->GetPartsView();
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->GetFrame().height, 60 + 30) << "the title header's 60 and the header's 30";
        EXPECT_EQ(header->GetScrollableContent()->GetFrame().height, 90);
        // The title (15 to 40 in the layout), the printing date (40 to 56)
        // and the header's Time (66 to 84), where the window shows them.
        NSWindow& native = *window.GetWindowController()->GetNativeWindowPtr();
        tn::test::TempDir dir;
        const auto png = dir / "list.png";
        ASSERT_TRUE(HeadlessApp::writePNG(native, png.string()));
        const double contentHeight = native.contentView()->frame().size.height;
        struct Case {
            uint32_t key;
            double top, bottom;
        };
        for (const Case c : { Case { 1, 15, 40 }, Case { 2, 40, 56 }, Case { 4, 66, 84 } }) {
            SCOPED_TRACE(c.key);
            LayoutObjectView* view = ViewOf(*parts, c.key);
            ASSERT_NE(view, nullptr) << "the header area shows it";
            const Vireo::CoordRect inParts = view->ConvertRectToView(view->GetBounds(), parts);
            EXPECT_EQ(inParts.top, c.top);
            EXPECT_EQ(inParts.height, c.bottom - c.top);
            // From the layout's root to the window's picture.
            const Vireo::CoordRect inRoot = view->ConvertRectToView(view->GetBounds(), nullptr);
            auto* back = dynamic_cast<TopLevelViewMac*>(view->GetTopLevelBackEnd());
            ASSERT_TRUE(back && back->GetTopLevelNSView());
            NSView* host = back->GetTopLevelNSView();
            const CGRect hosted = host->convertRectToView(host->bounds(), nullptr);
            const double rootTop = contentHeight - (hosted.origin.y + hosted.size.height);
            const Vireo::CoordRect shown { hosted.origin.x + inRoot.left, rootTop + inRoot.top, inRoot.width, inRoot.height };
            const auto [first, last] = InkRows(png, shown);
            EXPECT_GE(first, shown.top) << "its text is drawn in its own box";
            EXPECT_GT(last, first + 0.4 * inRoot.height);
        }
        // The rows below hold the groups and records, not the title header again.
        LayoutView* rows = window.GetDocViewController()->GetLayoutViewController()->GetView();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(ViewOf(*rows, 1), nullptr);
        EXPECT_NE(ViewOf(*rows, 10), nullptr);
    });
    EXPECT_TRUE(ran) << "the window opened";
}

// The window's scroll bars where the layout is larger than its room, the
// bottom row kept for the zoom and mode bar so that no row goes under it.
TEST(ReportPagesTest, TheWindowShowsScrollBarsWhereTheLayoutIsLargerThanItsRoom)
{
    bool ran = false;
    WithBrowseWindow(0.4, [&ran](HeadlessApp&, TNDocWindow& window) {
        ran = true;
        ScrollerViewController& scroller = *window.GetScrollerViewController();
        ScrollView& scroll = *scroller.GetScrollView();
        struct Case {
            const char16_t* layout;
            int16_t view;
            float zoom;
            bool vertical, horizontal;
        };
        // The form is 510 high, the report's list 205 rows, the therapists'
        // form 120 high; at 200 % the form is twice its 720 wide.
        for (const Case c : { Case { u"Patient Form", View::kFormView, 1, true, false },
                 Case { u"Appointments by Patient", View::kListView, 1, true, false },
                 Case { u"Patient List", View::kTableView, 1, true, false },
                 Case { u"Therapists", View::kFormView, 1, false, false },
                 Case { u"Patient Form", View::kFormView, 2, true, true } }) {
            SCOPED_TRACE(std::string(c.layout, c.layout + std::char_traits<char16_t>::length(c.layout)).c_str());
            SCOPED_TRACE(c.zoom);
            ASSERT_NO_FATAL_FAILURE(GotoLayout(window, c.layout));
            ASSERT_FALSE(window.SetViewStyle(c.view));
            window.GetControlMgr().SetScaleSetting(c.zoom);
            window.GetDocViewController()->LayoutViewNeedsUpdate(true);
            window.UpdateWindow();
            window.FlushPendingDisplay(true);
            const Vireo::CoordRect frame = scroll.GetFrame(), content = scroll.GetContentFrame();
            CVScrollBar* vertical = scroll.GetVerticalScroller();
            CVScrollBar* horizontal = scroll.GetHorizontalScroller();
            ASSERT_TRUE(vertical && horizontal);
            EXPECT_EQ(vertical->IsVisible(), c.vertical);
            EXPECT_EQ(horizontal->IsVisible(), c.horizontal);
            // The zoom and mode bar's row is below everything the layout shows.
            const Vireo::CoordRect bar = scroller.GetToggleArea()->GetFrame();
            EXPECT_LE(content.top + content.height, bar.top);
            EXPECT_EQ(bar.top, frame.height - ScrollView::kScrollerSize);
            if (c.vertical) {
                EXPECT_EQ(vertical->GetFrame().left, frame.width - ScrollView::kScrollerSize);
                EXPECT_LE(content.left + content.width, vertical->GetFrame().left) << "the rows end left of it";
                EXPECT_LT(vertical->GetProportionalView(), 1.0);
            }
            if (c.horizontal) {
                EXPECT_EQ(horizontal->GetFrame().left, bar.left + scroller.GetToggleArea()->GetWidth())
                    << "right of the zoom and mode bar";
                EXPECT_EQ(horizontal->GetFrame().top, bar.top);
            }
        }
        // A press below the vertical thumb shows the next page of the form;
        // the window draws the bar with its thumb at the top.
        CVScrollBar& vertical = *scroll.GetVerticalScroller();
        ASSERT_TRUE(vertical.IsVisible());
        tn::test::TempDir dir;
        const auto png = dir / "form.png";
        ASSERT_TRUE(HeadlessApp::writePNG(*window.GetWindowController()->GetNativeWindowPtr(), png.string()));
        const Vireo::CoordRect thumb = vertical.ConvertRectToView(vertical.GetPartRect(CVScrollBar::kThumb), nullptr);
        const Vireo::CoordRect track = vertical.ConvertRectToView(vertical.GetTrackRect(), nullptr);
        auto* back = dynamic_cast<TopLevelViewMac*>(vertical.GetTopLevelBackEnd());
        ASSERT_TRUE(back && back->GetTopLevelNSView());
        NSView* host = back->GetTopLevelNSView();
        const CGRect hosted = host->convertRectToView(host->bounds(), nullptr);
        const double rootTop = window.GetWindowController()->GetNativeWindowPtr()->contentView()->frame().size.height
            - (hosted.origin.y + hosted.size.height);
        Surface shot(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
        ASSERT_EQ(cairo_surface_status(shot.get()), CAIRO_STATUS_SUCCESS);
        auto pixel = [&](double x, double y) {
            const auto* row = cairo_image_surface_get_data(shot.get())
                + int(rootTop + y) * cairo_image_surface_get_stride(shot.get());
            return reinterpret_cast<const uint32_t*>(row)[int(hosted.origin.x + x)] & 0xFFFFFF;
        };
        const double x = thumb.left + thumb.width / 2;
        EXPECT_NE(pixel(x, thumb.top + thumb.height / 2), pixel(x, track.top + track.height - 2))
            << "the thumb stands out of its track";
        const double before = scroll.GetScrollPosition().y;
        IMouseButtonDownEvent down;
        down.location = { vertical.GetTrackRect().left + 2, vertical.GetTrackRect().top + vertical.GetTrackRect().height - 2 };
        vertical.OnMouseDown(&down);
        IMouseButtonUpEvent up;
        up.location = down.location;
        vertical.OnMouseUp(&up);
        EXPECT_GT(scroll.GetScrollPosition().y, before);
        EXPECT_GT(vertical.GetProportionalValue(), 0);
        window.GetControlMgr().SetScaleSetting(1);
    });
    EXPECT_TRUE(ran) << "the window opened";
}

// The window's scroll bars in the look of the layout's theme: the styled
// track, buttons and thumb of the scroll-bar style, or in the classic
// theme the plain look in its colours (white parts, black edges, the pages
// washed with black at a quarter), again after the layout changes.
TEST(ReportPagesTest, TheWindowsScrollBarsTakeTheLookOfTheLayoutsTheme)
{
    bool ran = false;
    WithBrowseWindow(0.4, [&ran](HeadlessApp&, TNDocWindow& window) {
        ran = true;
        ScrollView& scroll = *window.GetScrollerViewController()->GetScrollView();
        struct Case {
            const char16_t* layout;
            float zoom;
            uint32_t page, thumb, button, edge;
        };
        const Case cases[] = {
            { u"Patient Form", 1, 0xF2F3F5, 0xBABFC7, 0xE4E6EA, 0xF2F3F5 },
            { u"Therapists", 4, 0xBFBFBF, 0xFFFFFF, 0xFFFFFF, 0x000000 },
            { u"Patient Form", 1, 0xF2F3F5, 0xBABFC7, 0xE4E6EA, 0xF2F3F5 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.layout, c.layout + std::char_traits<char16_t>::length(c.layout)).c_str());
            ASSERT_NO_FATAL_FAILURE(GotoLayout(window, c.layout));
            ASSERT_FALSE(window.SetViewStyle(View::kFormView));
            window.GetControlMgr().SetScaleSetting(c.zoom);
            window.GetDocViewController()->LayoutViewNeedsUpdate(true);
            window.UpdateWindow();
            window.FlushPendingDisplay(true);
            CVScrollBar& bar = *scroll.GetVerticalScroller();
            ASSERT_TRUE(bar.IsVisible());
            tn::test::TempDir dir;
            const auto png = dir / "bar.png";
            ASSERT_TRUE(HeadlessApp::writePNG(*window.GetWindowController()->GetNativeWindowPtr(), png.string()));
            auto* back = dynamic_cast<TopLevelViewMac*>(bar.GetTopLevelBackEnd());
            ASSERT_TRUE(back && back->GetTopLevelNSView());
            NSView* host = back->GetTopLevelNSView();
            const CGRect hosted = host->convertRectToView(host->bounds(), nullptr);
            const double rootTop = window.GetWindowController()->GetNativeWindowPtr()->contentView()->frame().size.height
                - (hosted.origin.y + hosted.size.height);
            Surface shot(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
            ASSERT_EQ(cairo_surface_status(shot.get()), CAIRO_STATUS_SUCCESS);
            // The colour at a point of a part of the bar, from its left.
            auto at = [&](int32_t part, double x, double y) {
                const Vireo::CoordRect r = bar.ConvertRectToView(bar.GetPartRect(part), nullptr);
                const auto* row = cairo_image_surface_get_data(shot.get())
                    + int(rootTop + r.top + y) * cairo_image_surface_get_stride(shot.get());
                return reinterpret_cast<const uint32_t*>(row)[int(hosted.origin.x + r.left + x)] & 0xFFFFFF;
            };
            auto near = [](uint32_t a, uint32_t b) {
                for (int shift : { 0, 8, 16 })
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                        return false;
                return true;
            };
            const double middle = bar.GetFrame().width / 2;
            const Vireo::CoordRect page = bar.GetPartRect(CVScrollBar::kPageAfter);
            const Vireo::CoordRect thumb = bar.GetPartRect(CVScrollBar::kThumb);
            ASSERT_FALSE(page.IsEmpty());
            ASSERT_FALSE(thumb.IsEmpty());
            EXPECT_PRED2(near, at(CVScrollBar::kPageAfter, middle, page.height / 2), c.page) << "the page region";
            EXPECT_PRED2(near, at(CVScrollBar::kThumb, middle, thumb.height / 2), c.thumb) << "the thumb";
            EXPECT_PRED2(near, at(CVScrollBar::kStartArrow, 3, 2), c.button) << "the start button beside its glyph";
            EXPECT_PRED2(near, at(CVScrollBar::kBackground, 0, page.top + page.height / 2), c.edge) << "the left edge";
        }
        window.GetControlMgr().SetScaleSetting(1);
    });
    EXPECT_TRUE(ran) << "the window opened";
}

}
