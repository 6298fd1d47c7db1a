// Printing a found set into a PDF: page size, page count, the records'
// text on their pages, and nothing left behind by a job that does not finish.
#include "CommandOutput.h"
#include "SurfacePixels.h"
#include "LetterPage.h"
#include "PrintFixture.h"
#include "TempDir.h"

#include "DesignSurface/DSDocLayoutPartPool.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocPrintable.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PaginationRecords.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "DesignSurface/NovaDocPrintJobBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "CoreText/SystemFontManager.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Lattice/ViewSystem.h"
#include "Lattice/igColor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNLayout.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TextLayoutObject.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <cairo.h>
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Font lookup is pinned before any test looks a font up.
const bool kFontsPinned = [] {
    // This runs while the program's globals are initialised, ahead of main and so ahead of the
    // first test. The last argument replaces a value already in the environment, and the tools
    // started through std::system inherit it.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

using tn::test::CommandOutput;

// pdfinfo's page count, -1 when it cannot read the file.
int PageCount(const std::filesystem::path& pdf)
{
    const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // The 6 steps over the length of "Pages:", and atoi skips the blanks that pdfinfo puts before
    // the number.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Base of the printing tests. It owns the view manager, the preview controller and the text engine
// that jobs work with, and turns finished PDFs back into text or pixels through command line
// tools, so that tests check what a reader of the file would see.
class PrintPDFTest : public tn::test::PrintFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it provides m_window, which both the manager and the
        // controller are built on.
        PrintFixture::SetUp();
        ViewSystem::Reset();
        m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*m_window, "printing");
        m_controller = std::make_unique<DSDocPreviewControllerBase>(*m_window, 0x7fffffff);
        // With 18 points of margin on each side, 842 by 595 leaves a printable area of 806 by 559.
        // The page breaks and positions expected in the tests are worked out from that 559.
        m_info.SetPaperSize({ 842, 595 });
        m_info.SetMargins({ 18, 18, 18, 18 });
    }
    void TearDown() override
    {
        // The controller and the manager were built on the window, so they go before the base
        // tears the window's session down.
        m_controller.reset();
        m_manager.reset();
        ViewSystem::Reset();
        PrintFixture::TearDown();
    }

    std::unique_ptr<NovaDocPrintJobBase> Job()
    {
        // A job owns the plain 10-point black style made here but borrows the window, controller,
        // manager and text engine, so it must be gone before TearDown. Jobs made in one test share
        // the same controller.
        return std::make_unique<NovaDocPrintJobBase>(*m_window, *m_controller, *m_manager, &m_text,
            std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false));
    }

    std::string PageText(const std::filesystem::path& pdf, int page) const
    {
        // Giving the same number as first and last page limits the text to that page, and -layout
        // keeps columns side by side, so a record's fields stay on one line.
        return CommandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '"
            + pdf.string() + "' -");
    }

    // Page 1 at 72 dots an inch, as pdftoppm draws it (an error surface when it cannot).
    cairo_surface_t* FirstPageRaster(const std::filesystem::path& pdf) const
    {
        // The raster is named after the PDF, so pages of different PDFs in the same directory
        // don't replace each other. With -singlefile pdftoppm adds just ".png" and no page number.
        // The caller checks the returned surface's status and destroys it.
        const auto raster = m_dir / (pdf.stem().string() + "-page");
        if (std::system(("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + raster.string() + "'").c_str()))
            return cairo_image_surface_create_from_png("");
        return cairo_image_surface_create_from_png((raster.string() + ".png").c_str());
    }

    XGraphicsTextEmulation m_text;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> m_manager;
    std::unique_ptr<DSDocPreviewControllerBase> m_controller;
    IPrintInfo m_info;
};

TEST_F(PrintPDFTest, TheFoundSetPrintsOnPagesOfThePaperSizeWithEachRecordsText)
{
    // 40 more appointments: 45 rows of 24 under a header of 30 in 559 make 22 a page.
    std::vector<int> patients(40, 4);
    // The helper takes an initializer list, which a vector can't be turned into, so the
    // appointments are added one call at a time.
    for (int p : patients)
        AddAppointments({ p });
    const auto pdf = m_dir / "appointments.pdf";
    auto job = Job();
    ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
    // Each page has 559 - 30 = 529 points for bodies, room for 22 of 24 points. The 45 records
    // therefore fall as 22, 22 and 1.
    EXPECT_EQ(job->GetPagesPrinted(), 3u);
    EXPECT_FALSE(NovaDocPrintJobBase::IsPrintJobInProgress());
    // Arranging measures with the job's graphics and each page with its
    // own; every override ends, so none outlives the run.
    const auto& window = static_cast<const tn::test::PrintWindow&>(*m_window);
    const std::vector<IGraphics*>& overrides = window.m_overrides;
    // One override for arranging and one for each of the three pages, every one followed by a null
    // that ends it, make at least 4 * 2 = 8 entries.
    ASSERT_GE(overrides.size(), 8u);
    EXPECT_EQ(overrides.front(), job->AcquireReferenceGraphics());
    // This gives back the reference taken by the acquire in the check above, where both were found
    // to be the same graphics.
    job->ReleaseReferenceGraphics(overrides.front());
    // Graphics and null must alternate: even entries set an override, odd ones end it. Two
    // graphics in a row would mean that a run was started before the previous one was closed.
    for (size_t i = 0; i < overrides.size(); ++i)
        EXPECT_EQ(overrides[i] == nullptr, i % 2 == 1) << "override " << i;
    EXPECT_EQ(window.m_override, nullptr);
    EXPECT_GE(window.m_prepared, 3) << "each page's views are prepared before they are drawn";

    EXPECT_EQ(PageCount(pdf), 3);
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf.string() + "'").find("842 x 595 pts"), std::string::npos);
    // qpdf's messages are merged into the captured output by 2>&1, so the sentence is found
    // whichever stream it is written to.
    EXPECT_NE(CommandOutput("qpdf --check '" + pdf.string() + "' 2>&1").find("No syntax or stream encoding errors"),
        std::string::npos);
    // The file's first appointment on page 1, the added ones (service code
    // empty, method "Group") after it, the last alone on page 3.
    const std::string first = PageText(pdf, 1);
    EXPECT_NE(first.find("X0501"), std::string::npos) << first;
    EXPECT_NE(first.find("Individual"), std::string::npos) << first;
    EXPECT_NE(PageText(pdf, 2).find("Group"), std::string::npos);
    EXPECT_EQ(PageText(pdf, 2).find("X0501"), std::string::npos);
    const std::string last = PageText(pdf, 3);
    size_t groups = 0;
    // The method appears once for each added record, so one hit on page 3 confirms that the 45th
    // record stands there alone.
    for (size_t at = last.find("Group"); at != std::string::npos; at = last.find("Group", at + 1))
        ++groups;
    EXPECT_EQ(groups, 1u) << last;
}

// Headers, bodies and footers show each record in the views kept for
// their part; summaries are laid out anew for every group.
TEST_F(PrintPDFTest, ThePartPoolKeepsViewsForEveryPartButSummaries)
{
    using L = Vireo::LayoutPart;
    // The order fixes the part indexes used below: 0 header, 1 leading sub-summary, 2 body, 3
    // trailing grand summary, 4 footer.
    SetParts({ { L::kHeader, 30 }, { L::kLeadingSubSummary, 20, 0, u"Appointments::PatientId" }, { L::kBody, 24 },
        { L::kTrailingGrandSummary, 20 }, { L::kFooter, 20 } });
    auto job = Job();
    DSDocLayoutPartPool pool(*m_window, *job, *m_manager);
    const auto& rows = m_window->GetRowSet();
    ASSERT_GE(rows->GetRowCount(), 2);
    // Builds the page record by hand. The row key is a length byte of 8 followed by the record ID
    // with its highest byte first: byte i of the ID lands at index 8 - i, so an ID of 0x0102 gives
    // 1 at index 7, 2 at index 8 and zeros at 1 to 6.
    auto record = [&](int16_t part, int64_t row) {
        TPagePartRec rec;
        rec.partIndex = part;
        rec.rowKey[0] = 8;
        const uint64_t rid = rows->GetRowAt(row);
        for (int i = 0; i < 8; ++i)
            rec.rowKey[8 - i] = uint8_t(rid >> (8 * i));
        rec.pageNumber = 1;
        return rec;
    };
    const uint32_t flags = DSDocPrintable::ViewFlagsForStyle(1);
    const struct {
        int16_t part;
        bool kept;
    } cases[] = { { 0, true }, { 1, false }, { 2, true }, { 3, false }, { 4, true } };
    // Each part is installed twice, for two different records and widths. A kept part reports a
    // creation the first time and then returns the same views, moved to the new record; a summary
    // hands its views to the caller through own and is created again.
    for (const auto& c : cases) {
        bool created = false;
        std::unique_ptr<DSDocLayoutPartPool::PartViews> own;
        DSDocLayoutPartPool::PartViews* first = pool.InstallPrintableLayoutViewIntoPage(record(c.part, 0), 500, flags,
            created, own);
        ASSERT_NE(first, nullptr) << c.part;
        EXPECT_TRUE(created) << c.part;
        EXPECT_EQ(own == nullptr, c.kept) << c.part;
        // Views of a summary belong to the caller, so they are released before own is used for the
        // next install. For kept parts own is empty and this does nothing.
        own.reset();
        DSDocLayoutPartPool::PartViews* second = pool.InstallPrintableLayoutViewIntoPage(record(c.part, 1), 400, flags,
            created, own);
        ASSERT_NE(second, nullptr) << c.part;
        EXPECT_EQ(created, !c.kept) << c.part;
        if (c.kept) {
            EXPECT_EQ(second, first) << c.part;
            EXPECT_EQ(second->View().GetFrame().width, 400) << "the kept views take the new width";
            ASSERT_NE(second->View().GetPartsView(), nullptr);
            // Reused views must show the second record. If the row were left as it was, the page
            // would repeat the data of the record drawn before.
            EXPECT_EQ(second->View().GetPartsView()->GetRow().recordID, rows->GetRowAt(1)) << c.part;
        }
    }
    // Header, body and footer are created once each and the two summaries twice each: 3 + 2 * 2 =
    // 7.
    EXPECT_EQ(pool.GetCreatedCount(), 7u);
}

// Follows a page format from its paper into the print info a job uses, with orientation, margins
// and page range together.
TEST_F(PrintPDFTest, PagesTakeTheFilesPageFormatTurnedForLandscape)
{
    PageFormat a4;
    // Margins of the upright sheet: turned, top 20, left 30, bottom 40, right 50.
    PMPageFormatRef chosen;
    ASSERT_FALSE(PMCreatePageFormatWithPMPaper(chosen, { "a4", 595, 842, { 50, 20, 30, 40 } }));
    PMSetOrientation(*chosen, kPMLandscape, false);
    // The chosen format is copied into the PageFormat's own one, and its settings are brought up
    // to date before SetUpPrintInfo reads them.
    PMCopyPageFormat(*chosen, *a4.GetPMPageFormat());
    a4.UpdateSettingsAsNeeded();
    PrintSettings settings;
    settings.SetPageRange(2, 3);
    settings.SetPrintAllPages(false);
    IPrintInfo info;
    NovaDocPrintJobBase::SetUpPrintInfo(info, a4, &settings);
    EXPECT_EQ(info.GetPaperSize(), (Vireo::CoordSize { 842, 595 }));
    const Vireo::CoordRect area = info.GetPrintableRect();
    // On the turned sheet of 842 by 595 the area starts at 30, 20 and measures 842 - 30 - 50 = 762
    // by 595 - 20 - 40 = 535.
    EXPECT_EQ(std::vector<double>({ area.left, area.top, area.width, area.height }),
        std::vector<double>({ 30, 20, 842 - 30 - 50, 595 - 20 - 40 }))
        << "right and bottom margins come from the insets' width and height";
    // With printing of all pages switched off, the range 2 to 3 arrives as the first and last
    // page.
    EXPECT_EQ(info.GetFirstPage(), 2u);
    EXPECT_EQ(info.GetLastPage(), 3u);
}

TEST_F(PrintPDFTest, HeaderTextShowsTheNumberedPageAndOnePrintTimeOnEveryPage)
{
    std::vector<int> patients(40, 4);
    for (int p : patients)
        AddAppointments({ p });
    auto label = std::make_unique<Vireo::TextLayoutObject>();
    label->SetText(u"Appointments page {{PageNumber}} at {{CurrentTime}}");
    // Bounds are given as top, left, bottom, right, so the label takes 4 to 26 down and fits the
    // header of 30 points.
    label->SetBounds({ 4, 10, 26, 500 });
    m_window->GetLayout()->GetObjectStore().AddObject(std::move(label), 0);
    auto job = Job();
    // The offset is added to the number a page shows: the three pages print as 5, 6 and 7, and 7
    // is what the window reports at the end.
    job->SetPageNumberingOffset(4);
    // Pages printed a second apart still show the time printing began.
    job->SetShouldContinue([](uint32_t page) {
        // Pages 2 and 3 each start at least 1.1 seconds after the page before. A time read anew
        // for each page would therefore differ in its seconds.
        if (page > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        return true;
    });
    const auto pdf = m_dir / "numbered.pdf";
    EXPECT_EQ(m_window->GetPageNumber(), 1);
    ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
    EXPECT_EQ(m_window->GetPageNumber(), 7) << "the window tells the page printed last";
    std::string time;
    for (int page = 1; page <= 3; ++page) {
        const std::string text = PageText(pdf, page);
        const std::string expected = "Appointments page " + std::to_string(page + 4) + " at ";
        const size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos) << text;
        // Page 1's eight characters after " at " become the reference that the later pages must
        // repeat exactly.
        const std::string shown = text.substr(at + expected.size(), 8);
        if (page == 1)
            time = shown;
        EXPECT_EQ(shown, time);
    }
}

TEST_F(PrintPDFTest, APreviewPageLooksLikeThePrintedPage)
{
    const auto pdf = m_dir / "preview.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    // The PDF is drawn at 72 dots an inch and the preview at scale 1, so one pixel is one point in
    // both and the two images must agree in size before their pixels are compared.
    cairo_surface_t* printed = FirstPageRaster(pdf);
    ASSERT_EQ(cairo_surface_status(printed), CAIRO_STATUS_SUCCESS);
    auto preview = Job()->PreviewPageImage(m_info, 1, 1.0);
    ASSERT_TRUE(preview);
    const int w = cairo_image_surface_get_width(printed), h = cairo_image_surface_get_height(printed);
    ASSERT_EQ(w, cairo_image_surface_get_width(preview.get()));
    ASSERT_EQ(h, cairo_image_surface_get_height(preview.get()));
    // Glyph edges are smoothed apart by the two rasterisers: compare the
    // ink of 4 by 4 blocks, where shapes and places show.
    int differing = 0, inked = 0;
    const unsigned char* a = cairo_image_surface_get_data(printed);
    const unsigned char* b = cairo_image_surface_get_data(preview.get());
    const int sa = cairo_image_surface_get_stride(printed), sb = cairo_image_surface_get_stride(preview.get());
    for (int by = 0; by + 4 <= h; by += 4)
        for (int bx = 0; bx + 4 <= w; bx += 4) {
            int ia = 0, ib = 0;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    // Byte 1 of a 32-bit pixel is the green channel. For dark text on white paper
                    // one channel is enough: 255 minus its value is 0 on paper and 255 on black.
                    ia += 255 - a[y * sa + x * 4 + 1];
                    ib += 255 - b[y * sb + x * 4 + 1];
                }
            // A block of 16 pixels counts as inked when its ink in the preview averages more than
            // 32 of 255 a pixel, which is a sum above 512.
            inked += ib > 16 * 0x20;
            // The two blocks differ when their sums are more than 768 apart, an average of 48 a
            // pixel, which lets softer or harder glyph edges pass.
            differing += std::abs(ia - ib) > 16 * 0x30;
        }
    // The pixel pointer taken from the printed page ends with its surface, so this comes after the
    // comparison. The preview is released by its own smart pointer.
    cairo_surface_destroy(printed);
    EXPECT_GT(inked, 200) << "the page shows its records";
    // Up to a twentieth of the inked blocks may differ. The floor of 200 above keeps this from
    // being met by a page with next to nothing on it.
    EXPECT_LT(differing, inked / 20) << differing << " of " << inked;
    EXPECT_FALSE(Job()->PreviewPageImage(m_info, 9, 1.0)) << "a page beyond the last draws nothing";
}

TEST_F(PrintPDFTest, ARangeOfPagesAndABlankRecordStyle)
{
    m_info.SetPageRange(1, 1);
    std::string pdf;
    auto job = Job();
    // The expected result shows what style 3 does: the page is still made, but the record's data
    // is left out.
    job->SetPrintStyle(3);
    // This variant returns the PDF's bytes in a string instead of writing a file. They are saved
    // afterwards because pdfinfo and pdftotext are given a path.
    ASSERT_FALSE(job->PrintToPDF(m_info, pdf));
    const auto path = m_dir / "blank.pdf";
    // The stream is a temporary that is closed at the end of this statement, so the whole file is
    // on disk when the page count is read.
    std::ofstream(path, std::ios::binary) << pdf;
    EXPECT_EQ(PageCount(path), 1);
    const std::string text = PageText(path, 1);
    EXPECT_EQ(text.find("X0501"), std::string::npos) << "a blank record shows no data: " << text;
    EXPECT_EQ(text.find("Individual"), std::string::npos) << text;
}

TEST_F(PrintPDFTest, ACancelledOrRefusedJobLeavesNoFileAndOverwritesNothing)
{
    // With the file's five this makes 65 records, at 22 a page three pages of 22, 22 and 21, so
    // stopping at page 2 falls in the middle of the job.
    std::vector<int> many(60, 2);
    for (int p : many)
        AddAppointments({ p });
    const auto pdf = m_dir / "cancelled.pdf";
    auto job = Job();
    // The callback is asked with the page's number. Page 1 goes ahead and page 2 is turned down,
    // so the job ends after real output has been drawn, and even then no partial file may remain.
    job->SetShouldContinue([](uint32_t page) { return page < 2; });
    EXPECT_EQ(job->PrintToPDFFile(m_info, pdf).Code(), IViewPrintOperation::kErrCancelled);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    const auto existing = m_dir / "existing.pdf";
    std::ofstream(existing) << "keep";
    // A target that already exists is refused with its own error. Tests that print more than once
    // therefore give each PDF a new name.
    EXPECT_EQ(Job()->PrintToPDFFile(m_info, existing).Code(), IViewPrintOperation::kErrCannotWrite);
    std::ifstream in(existing);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // An empty found set prints nothing.
    m_window->SetRowSet(nullptr);
    // Without a row set there are no records, and the job reports that as an error of its own
    // instead of making a PDF with no pages.
    EXPECT_EQ(Job()->PrintToPDFFile(m_info, m_dir / "empty.pdf").Code(), IViewPrintOperation::kErrNothingToPrint);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "empty.pdf"));
}

// The printed look of parts: objects sliding up into the room an empty
// field leaves, the part giving it up, a tall text field carried on over
// pages line by line, and the rest of a page in the look of the part above.
class PrintedPartsTest : public PrintPDFTest {
protected:
    // Keeps what the last job arranged.
    class KeepingController : public DSDocPreviewControllerBase {
    public:
        using DSDocPreviewControllerBase::DSDocPreviewControllerBase;
        // Doing nothing here keeps the arrangement after a job has ended, so that Pages can still
        // list the parts and where they were put.
        void ExitPrintJob() override {}
    };
    void SetUp() override
    {
        PrintPDFTest::SetUp();
        // Replaces the controller that the base made. Job reads m_controller at each call, so the
        // jobs of these tests all use the one that keeps its pages.
        m_controller = std::make_unique<KeepingController>(*m_window, 0x7fffffff);
    }
    Vireo::LayoutObjectStore& Store() { return m_window->GetLayout()->GetObjectStore(); }
    void Place(Vireo::LayoutObject::Key key, Vireo::XRect bounds, uint32_t flags = 0)
    {
        Store().SetBounds(key, bounds);
        // Flags are added to those the object already has and none are taken away. A test that
        // needs one removed sets the flags directly, as the sliding test does with object 7.
        Store().SetFlags(key, Store().GetObject(key)->GetFlags() | flags);
    }
    // The top of every word that is the text, page by page, from pdftotext's boxes.
    static std::vector<double> WordTops(const std::filesystem::path& pdf, int page, const std::string& word)
    {
        const std::string html = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l "
            + std::to_string(page) + " '" + pdf.string() + "' -");
        std::vector<double> tops;
        const std::string tail = "\">" + word + "</word>";
        // In the -bbox output the word's text follows its box attributes, so the nearest yMin
        // before the text belongs to the same word. Searching for the closing tag too keeps longer
        // words that end differently from matching.
        for (size_t at = html.find(tail); at != std::string::npos; at = html.find(tail, at + 1)) {
            const size_t y = html.rfind("yMin=\"", at);
            if (y != std::string::npos)
                tops.push_back(std::atof(html.c_str() + y + 6));
        }
        return tops;
    }
};

TEST_F(PrintedPartsTest, AnEmptyFieldLetsTheFieldBelowSlideUpAndItsPartShrink)
{
    using LO = Vireo::LayoutObject;
    SetParts({ { Vireo::LayoutPart::kHeader, 30 }, { Vireo::LayoutPart::kBody, 70, Vireo::LayoutPart::kHasSlidingObjects } });
    // The service code (empty in the added appointments) above the method;
    // the date out of their way.
    Place(1, { 32, 805, 50, 895 });
    // The service code takes 32 to 50 down and the method 54 to 72. When the code is empty its 18
    // points are given up, and the method moves up by as much.
    Place(5, { 32, 10, 50, 110 }, LO::kSlideUp);
    static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(5)).SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
    // The second flag lets the move shorten the part as well, so the body shrinks from 70 to 70 -
    // 18 = 52 points.
    Place(7, { 54, 10, 72, 110 }, LO::kSlideUp | LO::kSlideShrinkEnclosing);
    AddAppointments({ 5, 5 });
    const auto pdf = m_dir / "sliding.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    // Each added appointment gives up the service code's 18 points.
    EXPECT_EQ(Pages(*m_controller, 1),
        (std::vector<std::string> { "H@0 B1@30 B1@100 B2@170 B3@240 B4@310 B5@380 B5@432 _@484" }));
    // The third appointment keeps its method in place, the added ones move it up.
    const std::vector<double> group = WordTops(pdf, 1, "Group");
    ASSERT_EQ(group.size(), 3u);
    // The method of the appointment in the body at 170 stays in place. That of the first added
    // one, in the body at 380, stands 18 higher within its part, so the two are 192 apart.
    EXPECT_NEAR(group[1] - group[0], 380 - 170 - 18, 0.5);
    EXPECT_NEAR(group[2] - group[1], 52, 0.5);

    // Without shrinking the part, only the field moves.
    Place(7, { 54, 10, 72, 110 });
    // Place adds flags but never clears them, so the flags are set outright here to drop the
    // shrinking one. Bodies then stay 70 high, at 380 and 450 with the rest of the page from 520,
    // while the method still moves by 18.
    Store().SetFlags(7, LO::kSlideUp);
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, m_dir / "fixed.pdf"));
    EXPECT_EQ(Pages(*m_controller, 1),
        (std::vector<std::string> { "H@0 B1@30 B1@100 B2@170 B3@240 B4@310 B5@380 B5@450 _@520" }));
    const std::vector<double> moved = WordTops(m_dir / "fixed.pdf", 1, "Group");
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[1] - moved[0], 380 - 170 - 18, 0.5);
}

TEST_F(PrintedPartsTest, ALongFieldOrTextGoesOnToTheNextPageWithWholeLines)
{
    SetParts({ { Vireo::LayoutPart::kHeader, 30 },
        { Vireo::LayoutPart::kBody, 700, Vireo::LayoutPart::kAllowBreakAcrossPages } });
    // Sixty lines of 11 points run past the first page's 559.
    std::u16string text;
    // The names run from LineA0 to LineF9: the letter counts the tens and the digit the ones of i
    // - 1. All are six characters long, so none is part of another and a search finds exactly its
    // own line.
    for (int i = 1; i <= 60; ++i)
        text += (i > 1 ? u"\n" : u"") + std::u16string(u"Line") + char16_t(u'A' + (i - 1) / 10) + char16_t(u'0' + (i - 1) % 10);
    ASSERT_FALSE(Vireo::DBTableProxy(*m_fu, m_alias).SetField(1, Field(u"Diagnosis"), 1, Vireo::DBData::Text(text)));
    ASSERT_FALSE(m_window->GotoRecord(0));
    const Vireo::XRect tall { 32, 585, 720, 700 };
    // The same lines are printed first by a field, then by a text object. For the second round the
    // field is moved to 805 across, next to the right edge of the 806-point printable width, so
    // that its copy of the lines doesn't count as a second one.
    for (const bool field : { true, false }) {
        SCOPED_TRACE(field ? "field" : "text object");
        if (field) {
            Place(8, tall);
        } else {
            // The field out of the way; a text object of the same lines in its place.
            Place(8, { 32, 805, 50, 895 });
            auto label = std::make_unique<Vireo::TextLayoutObject>();
            label->SetText(Vireo::unistring(text));
            label->SetBounds(tall);
            ASSERT_FALSE(Store().AddObject(std::move(label), 0));
        }
        const auto pdf = m_dir / (field ? "long-field.pdf" : "long-text.pdf");
        auto job = Job();
        // Style 2 prints a single record: the found set has five, each with a body of 700 points,
        // yet two pages are expected. Hence the GotoRecord above, which picks the record holding
        // the text.
        job->SetPrintStyle(2);
        ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
        ASSERT_EQ(PageCount(pdf), 2);
        // Every line once, in order, none cut in two by the page's end.
        const std::string all = PageText(pdf, 1) + PageText(pdf, 2);
        // Page 2's text is joined to page 1's, so one search covers both: a line lost at the break
        // is not found, one repeated there is found again, and a position before the last one
        // means the order is broken.
        size_t last = 0;
        for (int i = 1; i <= 60; ++i) {
            const std::string line = std::string("Line") + char('A' + (i - 1) / 10) + char('0' + (i - 1) % 10);
            const size_t at = all.find(line);
            ASSERT_NE(at, std::string::npos) << line << " missing: " << all;
            EXPECT_EQ(all.find(line, at + 1), std::string::npos) << line << " printed twice";
            EXPECT_GE(at, last) << line;
            last = at;
        }
        const std::string second = PageText(pdf, 2);
        ASSERT_NE(second.find("Line"), std::string::npos) << "the rest on page 2";
        const std::vector<double> tops = WordTops(pdf, 2, second.substr(second.find("Line"), 6));
        ASSERT_EQ(tops.size(), 1u);
        // The body of page 2 starts at 18 for the margin plus 30 for the header. The first line
        // must begin less than 14 points below that.
        EXPECT_LT(tops[0], 18 + 30 + 14) << "it goes on at the top of the body";
    }
}

// A check-box set that runs past the page's end goes on on the next page in
// whole rows, in the style's line height and space before.
TEST_F(PrintedPartsTest, AnOptionSetGoesOnToTheNextPageWithWholeRows)
{
    using S = Vireo::TNStyle;
    SetParts({ { Vireo::LayoutPart::kHeader, 30 },
        { Vireo::LayoutPart::kBody, 700, Vireo::LayoutPart::kAllowBreakAcrossPages } });
    // Twenty rows need 600 points at 30 each and 560 at 24 plus 4. Both are more than the 527
    // between the field's top at 32 and the page's end at 559, so the set has to break in either
    // case.
    const std::vector<std::string> words = { "Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel",
        "India", "Juliet", "Kilo", "Lima", "Mike", "November", "Oscar", "Papa", "Quebec", "Romeo", "Sierra", "Tango" };
    std::vector<Vireo::unistring> values;
    for (const std::string& w : words)
        values.push_back(Vireo::unistring::FromUTF8(w));
    uint64_t key = 0;
    // The value list is created before the field refers to it, since the field holds just its
    // name.
    ASSERT_FALSE(m_fu->GetSchema().CreateValueList(u"Codes", values, key));
    auto& field = static_cast<Vireo::FieldLayoutObject&>(*Store().GetObject(8));
    field.SetDisplayType(Vireo::FieldLayoutObject::kCheckBoxSet);
    field.SetValueList(u"Codes");
    Place(8, { 32, 585, 720, 700 });
    struct Row {
        const char* name;
        float lineHeight, spaceBefore;
        const char* file;
    };
    for (const Row& row : { Row { "30-point lines", 30, 0, "options-30.pdf" },
             Row { "24-point lines, 4 points before", 24, 4, "options-24-4.pdf" } }) {
        SCOPED_TRACE(row.name);
        S& style = Store().GetObject(8)->GetStyle().local;
        // Both properties are written in each round, so the second round doesn't inherit the first
        // one's line height or space before.
        style.Set(S::kText, S::kNormal, S::kLineHeight, S::Length { row.lineHeight, S::Length::kPoints });
        style.Set(S::kText, S::kNormal, S::kSpaceBefore, S::Length { row.spaceBefore, S::Length::kPoints });
        const auto pdf = m_dir / row.file;
        auto job = Job();
        job->SetPrintStyle(2);
        ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
        ASSERT_EQ(PageCount(pdf), 2);
        const std::string first = PageText(pdf, 1), second = PageText(pdf, 2), all = first + second;
        size_t last = 0;
        for (const std::string& w : words) {
            const size_t at = all.find(w);
            ASSERT_NE(at, std::string::npos) << w << " missing: " << all;
            // A row cut by the page's end would have its word on both pages. One occurrence in the
            // joined text shows that each row went to one side of the break as a whole.
            EXPECT_EQ(all.find(w, at + 1), std::string::npos) << w << " printed on both pages";
            EXPECT_GE(at, last) << w;
            last = at;
        }
        ASSERT_NE(second.find("Tango"), std::string::npos) << "the last rows on page 2";
        ASSERT_NE(first.find("Alpha"), std::string::npos);
        // The rows go on at the top of page 2's body, a row apart.
        std::vector<double> tops;
        for (const std::string& w : words)
            if (second.find(w) != std::string::npos)
                tops.push_back(WordTops(pdf, 2, w).at(0));
        ASSERT_GE(tops.size(), 2u);
        // The limit is one row below the header: 18 + 30 + 0 + 30 = 78 in the first round and 18 +
        // 30 + 4 + 24 = 76 in the second.
        EXPECT_LT(tops[0], 18 + 30 + row.spaceBefore + row.lineHeight) << "it goes on at the top of the body";
        // Neighbouring rows stay 30 and 28 points apart after the break, so the space before is
        // kept on the new page too.
        EXPECT_NEAR(tops[1] - tops[0], row.lineHeight + row.spaceBefore, 1);
    }
}

TEST_F(PrintedPartsTest, TheRestOfThePageTakesTheLookOfThePartAboveIt)
{
    SetParts({ { Vireo::LayoutPart::kHeader, 30 }, { Vireo::LayoutPart::kBody, 24 }, { Vireo::LayoutPart::kFooter, 20 } });
    Vireo::TNStyle::Color red;
    ASSERT_TRUE(red.InitFromCSS("#ff0000"));
    // Part 1 is the body. The red goes on the part itself and not on an object in it, so it covers
    // the full width, including places without any field.
    m_window->GetLayout()->GetPartList().GetPart(1).GetStyle().local.Set(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kBackgroundColor, red);
    const auto pdf = m_dir / "filled.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    cairo_surface_t* page = FirstPageRaster(pdf);
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    // The limits leave room for small colour differences: red above 200, green and blue below 60.
    const auto isRed = [&](int x, int y) {
        const uint32_t p = tn::test::Pixel(page, x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
    };
    // Five bodies end at 150; the footer starts at 539 (page coordinates add the margin of 18).
    EXPECT_TRUE(isRed(400, 18 + 140)) << "a body";
    EXPECT_TRUE(isRed(400, 18 + 300)) << "below the last body";
    // Four points above the footer, so the fill must reach all the way down and not stop at a
    // whole number of bodies.
    EXPECT_TRUE(isRed(400, 18 + 535));
    EXPECT_FALSE(isRed(400, 18 + 545)) << "the footer keeps its own look";
    EXPECT_FALSE(isRed(400, 18 + 10)) << "so does the header";
    cairo_surface_destroy(page);
}

}

namespace {

// Base for tests on the file's named layouts. Its text helpers make the output of pdftotext
// comparable without depending on how many blanks separate the columns.
class PracticeReportTest : public PrintPDFTest {
protected:
    void Open(const char16_t* name)
    {
        auto layout = m_fu->GetLayoutCatalog().FindLayoutByName(name);
        ASSERT_TRUE(layout) << "the primary file holds the layout";
        // An ASSERT in a helper ends just the helper, so callers wrap Open in
        // ASSERT_NO_FATAL_FAILURE to stop the test when the layout can't be opened.
        ASSERT_FALSE(m_window->GotoLayout(layout->GetKey()));
    }
    // The first line that holds the text, its words joined by single spaces.
    static std::string LineWith(const std::string& text, const std::string& what)
    {
        const size_t at = text.find(what);
        if (at == std::string::npos)
            return {};
        const size_t start = text.rfind('\n', at);
        const size_t end = text.find('\n', at);
        // On the first line no break is found before the text and start is npos. Unsigned
        // arithmetic then makes end - start - 1 equal to end, the line's full length. For
        // "ab\ncd\n" and "cd", start is 2 and end is 5, which gives 2 characters from index 3.
        return text.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    // Reading by words drops leading blanks and turns each run of blanks into one space, so a line
    // can be compared with a plain string such as "Visits 2".
    static std::string Words(const std::string& line)
    {
        std::istringstream in(line);
        std::string word, out;
        while (in >> word)
            out += (out.empty() ? "" : " ") + word;
        return out;
    }
    // How often the text occurs.
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // The search resumes one character after the last hit, so occurrences that overlap are
        // counted as well.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(PracticeReportTest, AppointmentsByPatientGroupsVisitsUnderEachPatientWithTotals)
{
    // Enough visits of one patient to need a second page.
    std::vector<int> patients(24, 2);
    for (int p : patients)
        AddAppointments({ p });
    ASSERT_NO_FATAL_FAILURE(Open(u"Appointments by Patient"));
    // The sub-summaries group neighbouring records, so the found set has to be in patient order.
    // The date orders the visits within a group.
    SortBy({ u"PatientId", u"Date" });
    const auto pdf = m_dir / "report.pdf";
    auto job = Job();
    ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
    ASSERT_EQ(PageCount(pdf), 2);
    const std::string first = PageText(pdf, 1), second = PageText(pdf, 2);
    // Page 1 carries the title header and page 2 the ordinary header, told apart by the report's
    // title and the column heading "Diagnosis".
    EXPECT_EQ(Count(first, "Appointments by Patient"), 1u) << "the title header on the first page";
    EXPECT_EQ(Count(second, "Appointments by Patient"), 0u);
    EXPECT_EQ(Count(first, "Diagnosis"), 0u) << "the header follows the title header's page";
    EXPECT_EQ(Count(second, "Diagnosis"), 1u) << second;
    EXPECT_NE(first.find("Becker"), std::string::npos) << first;
    EXPECT_NE(first.find("Jonas"), std::string::npos);
    // Becker's two visits are counted under her name, before Hoffmann's.
    const size_t becker = first.find("Becker"), visits = first.find("Visits"), hoffmann = first.find("Jonas");
    ASSERT_NE(visits, std::string::npos) << first;
    EXPECT_LT(becker, visits);
    // LineWith returns the first matching line, which on page 1 is the total of the first
    // patient's group.
    EXPECT_EQ(Words(LineWith(first, "Visits")), "Visits 2") << "Becker's group";
    EXPECT_LT(visits, hoffmann);
    EXPECT_NE(first.find("Page 1"), std::string::npos);
    EXPECT_NE(second.find("Page 2"), std::string::npos);
    EXPECT_NE(second.find("All appointments"), std::string::npos) << second;
    // The second patient has one visit in the file and 24 added ones. The group starts on page 1
    // and its total is printed on page 2, so it has to count records from both pages.
    EXPECT_EQ(Words(LineWith(second, "Visits")), "Visits 25") << "Hoffmann's group, over both pages: " << second;
    EXPECT_EQ(Words(LineWith(second, "All appointments")), "All appointments 29 6")
        << "the file's five and the 24 added, and the units of the five: " << second;
    EXPECT_NE(second.find("Schulz"), std::string::npos) << second;
    // The file's appointments belong to four different patients and the added ones to one of
    // these, so there are four groups and four totals.
    EXPECT_EQ(Count(first + second, "Visits"), 4u) << "one trailing sub-summary per patient";
}

// A patient form whose portal of 48 rows, in its tab control, carries
// the body over three pages.
class TallPortalTest : public PracticeReportTest {
protected:
    void SetUp() override
    {
        PracticeReportTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(u"Patient Form"));
        // Forty more visits of the first patient, coded V01 to V40.
        Vireo::DBTableProxy proxy(*m_fu, m_alias);
        // The new records get the first patient's ID, which relates them to the form's portal.
        // With the two visits already in the file the patient has 42 rows.
        for (int i = 1; i <= 40; ++i) {
            Vireo::DBRowKey rid;
            ASSERT_FALSE(proxy.NewRecord(rid));
            ASSERT_FALSE(proxy.SetField(rid.GetSerialKeyValue(), Field(u"PatientId"), 1, Vireo::DBData::Number(1)));
            ASSERT_FALSE(proxy.SetField(rid.GetSerialKeyValue(), Field(u"ServiceCode"), 1,
                Vireo::DBData::Text(Vireo::unistring::FromUTF8(Code(i)))));
        }
        auto& store = m_window->GetLayout()->GetObjectStore();
        auto& portal = static_cast<Vireo::PortalLayoutObject&>(*store.GetObject(kPortal));
        const double pitch = portal.GetRowHeight();
        // 48 rows are more than the 42 visits, so no row is lost for want of room and the last
        // ones stay empty.
        portal.SetRowCount(48);
        // The portal starts at 270, and its new bottom follows from the row height the layout
        // already has.
        const int16_t bottom = int16_t(270 + 48 * pitch);
        store.SetBounds(kPortal, { 270, 30, bottom, 690 });
        // The containers around the portal grow with it, each ending 10 points below it. A portal
        // reaching out of its panel would not be the nested case these tests are about.
        store.SetBounds(kPanel, { 262, 20, int16_t(bottom + 10), 700 });
        store.SetBounds(13, { 240, 20, int16_t(bottom + 10), 700 });
        // The body starts below the header of 60, so its height is its end, bottom + 20, less 60.
        // It may break across pages because it is taller than one.
        SetParts({ { Vireo::LayoutPart::kHeader, 60 },
            { Vireo::LayoutPart::kBody, int16_t(bottom + 20 - 60), Vireo::LayoutPart::kAllowBreakAcrossPages },
            { Vireo::LayoutPart::kFooter, 30 } });
        ASSERT_FALSE(m_window->GotoRecord(0));
    }
    // Padding to two digits makes every code three characters long. Otherwise "V1" would also be
    // counted within "V10" to "V19".
    static std::string Code(int i) { return (i < 10 ? "V0" : "V") + std::to_string(i); }
    static LayoutObjectView* ViewOf(IView& root, Vireo::LayoutObject::Key key)
    {
        LayoutObjectView* found = nullptr;
        // The tree also holds views that stand for no layout object, hence the cast and the null
        // check. The walk goes on after a match, and testing found first keeps the earliest one.
        IView::TraverseViewAndDescendants(&root, [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (!found && o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key)
                found = o;
        });
        return found;
    }
    static constexpr Vireo::LayoutObject::Key kPanel = 14, kPortal = 15;
};

TEST_F(TallPortalTest, EachRelatedRowPrintsOnceOverThePages)
{
    const auto pdf = m_dir / "portal.pdf";
    auto job = Job();
    job->SetPrintStyle(2);
    ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
    const int pages = PageCount(pdf);
    ASSERT_GE(pages, 3);
    std::string all;
    for (int page = 1; page <= pages; ++page)
        all += PageText(pdf, page);
    // A row repeated where two pages meet would count 2 and a row dropped there 0, so this covers
    // both sides of each break.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(Count(all, Code(i)), 1u) << Code(i);
    EXPECT_NE(PageText(pdf, 2).find("V2"), std::string::npos) << "rows in the second page's slice";
    EXPECT_NE(PageText(pdf, 3).find("V3"), std::string::npos) << "and in the third's";
}

TEST_F(TallPortalTest, KeptBodyViewsDrawnFromBelowTheTopMakeTheChildViewsTheyLack)
{
    auto job = Job();
    job->SetPrintStyle(2);
    // The printable is built directly and not through the job's own printing, so that the test can
    // reach its part pool between two pages.
    DSDocPrintable printable(*m_window, *job, *m_controller, *m_manager);
    IViewPrintOperation operation(printable, m_info);
    // Drawing the first page creates the body's views. The pool keeps them, and the test then
    // alters them before the second page uses them again.
    ASSERT_TRUE(operation.DrawPageImage(1, 1));
    DSDocLayoutPartPool::PartViews* body = printable.GetPartPool().GetKeptViews(Vireo::LayoutPart::kBody);
    ASSERT_NE(body, nullptr) << "the body's views are kept";
    // The panel forgets its children, as a panel never shown has none.
    auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(ViewOf(body->View(), kPanel));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ViewOf(*panel, kPortal), nullptr);
    // The loop runs over a copy of the list because RemoveFromParent changes the container's own
    // one. The counted pointers in the copy also keep each view alive until its turn is over.
    for (auto& child : std::vector<Vireo::RefCountedObjPtr<IView>>(panel->GetObjectsContainer()->GetChildren()))
        if (auto* object = dynamic_cast<LayoutObjectView*>(child.get())) {
            object->Uninstall();
            object->RemoveFromParent();
        }
    // With the flag still set the panel would claim to have its children, and nothing would make
    // them again.
    panel->SetFlag(LayoutObjectView::kChildViewsCreated, false);

    // The second page draws the same record's body from below its top.
    IViewPrintOperation::Image second = operation.DrawPageImage(2, 1);
    ASSERT_TRUE(second);
    // The pointer must be the same one, both to show that the views were reused and because the
    // panel pointer taken before is used again below.
    EXPECT_EQ(printable.GetPartPool().GetKeptViews(Vireo::LayoutPart::kBody), body) << "the views were reused";
    LayoutObjectView* portal = ViewOf(*panel, kPortal);
    ASSERT_NE(portal, nullptr) << "the panel's portal is made again";
    // It isn't enough that the portal exists: it has to hang in the panel's container, where the
    // first one was.
    EXPECT_EQ(portal->GetParent(), panel->GetObjectsContainer());
    EXPECT_TRUE(panel->GetFlags() & LayoutObjectView::kChildViewsCreated);
    // Its rows reach into the second page's slice.
    const auto* rows = dynamic_cast<PortalLayoutObjectView*>(portal);
    ASSERT_NE(rows, nullptr);
    // A portal made for a page further down must lay out the rows seen there and not just the ones
    // at its top.
    EXPECT_GT(rows->GetRowViewsInViewport().size(), 20u);
}

TEST_F(PracticeReportTest, ARadioButtonSetPrintsItsValueListsItems)
{
    auto& method = static_cast<Vireo::FieldLayoutObject&>(*m_window->GetLayout()->GetObjectStore().GetObject(7));
    // No layout is opened here, so object 7 is the method field of the appointments layout that
    // the window starts on.
    method.SetDisplayType(Vireo::FieldLayoutObject::kRadioButtonSet);
    method.SetValueList(u"Methods");
    const auto pdf = m_dir / "options.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    const std::string text = PageText(pdf, 1);
    // Every record shows the items that fit the field's 120 points, one
    // row high: the third value starts past its right edge and is left out,
    // even for the record that holds it.
    for (const char* code : { "X0501", "X0106" }) {
        // The record's line is found by its service code, and its blanks are reduced so that
        // neighbouring items read as "Individual Group" whatever their distance.
        const std::string line = Words(LineWith(text, code));
        EXPECT_NE(line.find("Individual Group"), std::string::npos) << text;
        EXPECT_EQ(line.find("Home visit"), std::string::npos) << text;
    }
}

TEST_F(PracticeReportTest, PatientLabelsRunAcrossThreeColumns)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"Patient Labels"));
    const auto pdf = m_dir / "labels.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    ASSERT_EQ(PageCount(pdf), 1);
    const std::string text = PageText(pdf, 1);
    const size_t anna = text.find("Anna Becker"), jonas = text.find("Jonas Ho"), maria = text.find("Maria Schulz");
    const size_t lukas = text.find("Lukas Wagner");
    for (size_t at : { anna, jonas, maria, lukas })
        ASSERT_NE(at, std::string::npos) << text;
    // The number of line breaks before a position is its line's index, so labels printed side by
    // side give equal counts.
    const auto lineOf = [&](size_t at) { return std::count(text.begin(), text.begin() + long(at), '\n'); };
    EXPECT_EQ(lineOf(anna), lineOf(jonas)) << "across first: " << text;
    EXPECT_EQ(lineOf(anna), lineOf(maria));
    EXPECT_GT(lineOf(lukas), lineOf(anna)) << "the fourth label starts the next row";
    EXPECT_NE(text.find("Phone 0711 555 0101"), std::string::npos);
    EXPECT_NE(text.find("AOK 12140361B004"), std::string::npos);
}


// A patient form whose first patient's photo holds a one-page letter: a
// print job draws the letter's page itself, so its text prints as text.
class ContainerPrintTest : public PracticeReportTest {
protected:
    void SetUp() override
    {
        PracticeReportTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(u"Patient Form"));
        ASSERT_FALSE(m_window->GotoRecord(0));
        m_info.SetPageRange(1, 1);
    }
    // The letter's page as a PDF file.
    std::filesystem::path MakeLetter() const
    {
        // The letter's page measures 200 by 300 points, the proportions of the 80 by 120 photo
        // frame it is later fitted into at a factor of 0.4.
        const auto path = m_dir / "letter.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 300);
        cairo_t* cr = cairo_create(surface);
        tn::test::DrawLetterPage(cr);
        cairo_destroy(cr);
        // cairo completes the PDF when the surface is finished, which destroying its last
        // reference does. The path can be loaded only after that.
        cairo_surface_destroy(surface);
        return path;
    }
    enum class Letter { kStored, kDamaged, kReferenced };
    // The letter into the current patient's photo: stored as the engine
    // loads a file, with its preview; stored with its PDF stream made
    // garbage; or by reference to the file.
    void StoreLetter(Letter how)
    {
        // Starts out as the reference form, a text with the file's path after "image:". The other
        // two forms replace the value with a container that holds the file itself.
        const std::filesystem::path file = MakeLetter();
        Vireo::DBData value = Vireo::DBData::Text(Vireo::unistring::FromUTF8("image:" + file.string()));
        if (how != Letter::kReferenced) {
            value = Vireo::DBData::Container({});
            ASSERT_FALSE(value.GetBinaryData().LoadFromFile(file.string(), true));
            // The damaged case relies on this stream: without a JPEG preview there would be
            // nothing left to print once the PDF is unreadable.
            ASSERT_TRUE(value.GetBinary().HasStream(Vireo::DBBinaryData::Type("JPEG"))) << "a preview to fall back on";
        }
        if (how == Letter::kDamaged) {
            const std::string junk = "%PDF-1.4\nthe rest is lost\n";
            // Just the PDF stream is replaced and the JPEG beside it stays. The header still looks
            // like a PDF's, so it is loading the rest that fails.
            value.GetBinaryData().SetStream(Vireo::DBBinaryData::Type("PDF "), std::vector<uint8_t>(junk.begin(), junk.end()));
        }
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t patients = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, patients);
        ASSERT_FALSE(proxy.SetField(m_window->GetCurrentRecordID(),
            schema.FindField(schema.GetAliasTable(patients), u"Photo"), 1, value));
    }
    // The text pdftotext finds on page 1 within the photo's frame (its
    // place on the layout, 620 to 700 across and 70 to 190 down, moved by
    // the margins), a few points more on each side.
    std::string TextInPhoto(const std::filesystem::path& pdf) const
    {
        // The frame's corner at 620, 70 becomes 638, 88 with the margins. Six points more on each
        // side give 632, 82 and a size of 80 + 12 by 120 + 12.
        return CommandOutput("pdftotext -f 1 -l 1 -x 632 -y 82 -W 92 -H 132 '" + pdf.string() + "' -");
    }
};

TEST_F(ContainerPrintTest, AStoredPDFPrintsAndPreviewsAsItsPagesOwnDrawingElseAsItsPreview)
{
    const auto images = [&](const std::filesystem::path& pdf) {
        std::istringstream list(CommandOutput("pdfimages -list -f 1 -l 1 '" + pdf.string() + "'"));
        // In the listing of pdfimages the type column reads "image" for a picture. The heading and
        // entries of other types, such as masks, don't contain the word between blanks and are not
        // counted.
        size_t n = 0;
        for (std::string line; std::getline(list, line);)
            n += line.find(" image ") != std::string::npos;
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(StoreLetter(Letter::kStored));
    const auto pdf = m_dir / "photo.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    EXPECT_NE(TextInPhoto(pdf).find("Referral"), std::string::npos) << PageText(pdf, 1);
    // The form may hold pictures of its own, so this count serves as the baseline: the letter
    // drawn as a page adds none to it, its preview adds one.
    const size_t drawn = images(pdf);

    // Reduced to the 80 by 120 of the field: the bar at (8, 8, 32, 16) of it.
    auto preview = Job()->PreviewPageImage(m_info, 1, 2.0);
    ASSERT_TRUE(preview);
    // Takes points on the page and doubles them because the preview is made at scale 2. The mask
    // drops alpha, leaving 0 for black and 0xFFFFFF for white.
    const auto pixel = [&](double x, double y) { return tn::test::Pixel(preview.get(), int(x * 2), int(y * 2)) & 0xFFFFFFu; };
    // The bar spans 8 to 40 across and 8 to 24 down within the photo, so 24, 16 is its middle,
    // well away from smoothed edges.
    EXPECT_EQ(pixel(638 + 24, 88 + 16), 0u) << "the bar";
    EXPECT_EQ(pixel(638 + 60, 88 + 100), 0xFFFFFFu) << "the letter's paper";

    // The letter by reference prints the same way.
    ASSERT_NO_FATAL_FAILURE(StoreLetter(Letter::kReferenced));
    const auto referenced = m_dir / "referenced.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, referenced));
    EXPECT_NE(TextInPhoto(referenced).find("Referral"), std::string::npos) << PageText(referenced, 1);
    EXPECT_EQ(images(referenced), drawn);

    // A PDF stream that does not load: the stored preview prints, a picture.
    ASSERT_NO_FATAL_FAILURE(StoreLetter(Letter::kDamaged));
    const auto fallback = m_dir / "fallback.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, fallback));
    EXPECT_EQ(TextInPhoto(fallback).find("Referral"), std::string::npos);
    // One picture more than the baseline and no letter text in the frame together show that the
    // preview was printed in place of the page.
    EXPECT_EQ(images(fallback), drawn + 1);
}

}

namespace {

// The Patient Form's first record on one page: its text in the type its
// styles give, read back from the PDF by poppler and Ghostscript.
class PatientFormPrintTest : public PracticeReportTest {
protected:
    void SetUp() override
    {
        PracticeReportTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(u"Patient Form"));
        ASSERT_FALSE(m_window->GotoRecord(0));
        // Each record of the form takes at least a page, and these tests look at the first one
        // alone.
        m_info.SetPageRange(1, 1);
    }
    struct Word {
        std::string text;
        double left, top, right, bottom;
    };
    // Page 1's words with their boxes, as pdftotext -bbox gives them.
    static std::vector<Word> WordsOf(const std::filesystem::path& pdf)
    {
        const std::string html = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' -");
        std::vector<Word> words;
        // Looks for an attribute from the word's tag onwards and reads the number after its name.
        // A tag without the attribute and nothing after it gives -1.
        const auto number = [&](size_t from, const char* name) {
            const size_t at = html.find(name, from);
            return at == std::string::npos ? -1.0 : std::atof(html.c_str() + at + std::strlen(name));
        };
        for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
            const size_t open = html.find('>', at), close = html.find("</word>", at);
            // A tag that isn't closed means the output ends early; the words read so far are
            // returned.
            if (open == std::string::npos || close == std::string::npos)
                break;
            words.push_back({ html.substr(open + 1, close - open - 1), number(at, "xMin=\""), number(at, "yMin=\""),
                number(at, "xMax=\""), number(at, "yMax=\"") });
        }
        return words;
    }
    // The height of a line of the pinned family at the size, as the
    // program's text measures it.
    double LineHeight(float size, uint16_t face) const
    {
        const XGraphicsTextStyle style(Vireo::SystemFontManager::GetFontByName("DejaVu Sans", 0), size, face,
            igColor::kBlack, false);
        float ascent = 0, descent = 0, leading = 0;
        // The metrics call is not const although this method is, hence the cast. The leading is
        // left out because the result is compared with word boxes from pdftotext, which hold no
        // space between lines.
        const_cast<XGraphicsTextEmulation&>(m_text).GetFontMetrics_ig(style, ascent, descent, leading);
        return ascent + descent;
    }
    Vireo::LayoutObjectStore& Store() { return m_window->GetLayout()->GetObjectStore(); }
    // The layout's point on the page, moved by the margins.
    static constexpr double kMargin = 18;

    // A style setting and where it puts the printed lines: baseline to
    // baseline, points plus single-spaced lines, and the first line lowered.
    struct SpacingRow {
        const char* what;
        Vireo::TNStyle::Component component;
        Vireo::TNStyle::Property property;
        Vireo::TNStyle::Length length;
        // The expected pitch is points + lines * the plain pitch: one and a half lines is 0 and
        // 1.5, six points before a paragraph is 6 and 1, a fixed 25 points is 25 and 0. A negative
        // lowered means raised.
        double points, lines, lowered;
    };
    // The object's lines, each beginning with the word, printed single
    // spaced and then under each row's setting of its own style.
    void ExpectPrintedSpacing(Vireo::LayoutObject::Key key, const std::string& word, const std::vector<SpacingRow>& rows)
    {
        const Vireo::XRect box = Store().GetObject(key)->GetBounds();
        int printed = 0;
        // The tops of the lines printed inside the object's box; a raised
        // first line may start above the box by as much as it is raised.
        const auto tops = [&](double raised) {
            // Each print gets a number in its file name, since a job refuses a file that already
            // exists.
            const auto pdf = m_dir / (word + std::to_string(++printed) + ".pdf");
            EXPECT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
            std::vector<double> found;
            for (const Word& w : WordsOf(pdf))
                if (w.text == word && w.left >= kMargin + box.left - 0.5 && w.right <= kMargin + box.right + 0.5
                    && w.top >= kMargin + box.top - raised - 0.5 && w.top < kMargin + box.bottom)
                    found.push_back(w.top);
            // The words come in the order pdftotext reads them, so they are sorted to make
            // found[0] the top line.
            std::sort(found.begin(), found.end());
            return found;
        };
        // The plain print is made before any setting is applied. It supplies both the pitch and
        // the position of the first line that later prints are measured against.
        const std::vector<double> single = tops(0);
        ASSERT_GE(single.size(), 2u) << "the lines print inside the box";
        const double pitch = single[1] - single[0];
        Vireo::TNStyle& style = Store().GetObject(key)->GetStyle().local;
        for (const SpacingRow& row : rows) {
            SCOPED_TRACE(row.what);
            style.Set(row.component, Vireo::TNStyle::kNormal, row.property, row.length);
            const std::vector<double> spaced = tops(std::max(0.0, -row.lowered));
            // The setting is cleared right after its print and before the checks, so a failed one
            // leaves nothing behind and each row is measured against the plain style.
            style.Clear(row.component, Vireo::TNStyle::kNormal, row.property);
            ASSERT_GE(spaced.size(), 2u);
            EXPECT_NEAR(spaced[1] - spaced[0], row.points + row.lines * pitch, 1) << "baseline to baseline";
            EXPECT_NEAR(spaced[0] - single[0], row.lowered, 0.5) << "the first line";
        }
    }
};

TEST_F(PatientFormPrintTest, TheTitlePrintsInItsNamedStylesBoldFaceAndSizeAndALabelInItsOwnColour)
{
    using S = Vireo::TNStyle;
    // The "Last name" label red, as the Format menu colours a text object.
    Store().GetObject(3)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kTextColor, S::Color { 1, 0, 0, 1 });
    const auto pdf = m_dir / "patient.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));

    // The title's named style Title is bold, the labels are not.
    const std::string fonts = CommandOutput("pdffonts '" + pdf.string() + "'");
    // The blank after the name matters: "DejaVuSans " doesn't match "DejaVuSans-Bold", so the
    // plain and the bold face are each shown to be in the file.
    EXPECT_NE(fonts.find("DejaVuSans-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;

    // "Patient" at the title's place (15 to 45 down, from 20 across) stands
    // as tall as a 20-point line; "Last name" as a line of the job's plain
    // 10-point style.
    const std::vector<Word> words = WordsOf(pdf);
    // The form prints some words in more than one place, so a match must also lie near the given
    // spot: within 6 points across, and from 4 above to 30 below it.
    const auto find = [&](const std::string& text, double left, double top) -> const Word* {
        for (const Word& w : words)
            if (w.text == text && std::abs(w.left - left) < 6 && w.top > top - 4 && w.top < top + 30)
                return &w;
        return nullptr;
    };
    const Word* title = find("Patient", kMargin + 20, kMargin + 15);
    ASSERT_NE(title, nullptr) << CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' -");
    // The bold title's box is compared with the height the program itself measures for bold at 20
    // points, so no font metrics are written into the test.
    EXPECT_NEAR(title->bottom - title->top, LineHeight(20, Vireo::BaseCharacterStyle::kBold), 1);
    const Word* label = find("Last", kMargin + 20, kMargin + 80);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->bottom - label->top, LineHeight(10, 0), 1);

    // Ghostscript's raster shows the label red and the next label black.
    const auto png = m_dir / "patient.png";
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1 -sOutputFile='"
                              + png.string() + "' '" + pdf.string() + "'")
                              .c_str()),
        0);
    cairo_surface_t* raster = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(raster), CAIRO_STATUS_SUCCESS);
    // Counts red or near-black pixels in a rectangle. At 72 dots an inch a pixel is a point, so
    // the layout's positions plus the margin can be used as they are.
    const auto inks = [&](int left, int top, int right, int bottom, bool red) {
        return tn::test::CountPixels(raster, { left, top, right, bottom }, [red](uint32_t p) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return red ? (r > 180 && g < 80 && b < 80) : (r < 80 && g < 80 && b < 80);
        });
    };
    cairo_surface_flush(raster);
    const int m = int(kMargin);
    EXPECT_GT(inks(m + 20, m + 80, m + 150, m + 100, true), 20) << "Last name";
    // No dark pixel may remain where the red label is. Together with the next two checks this
    // shows that the colour holds for the one label and doesn't carry over to the one below.
    EXPECT_EQ(inks(m + 20, m + 80, m + 150, m + 100, false), 0);
    EXPECT_EQ(inks(m + 20, m + 110, m + 150, m + 130, true), 0) << "First name";
    EXPECT_GT(inks(m + 20, m + 110, m + 150, m + 130, false), 20);
    cairo_surface_destroy(raster);
}

// A style's italic slant prints in the family's slanted face: the bold
// title in the bold one, a plain label in the plain one, the other labels
// upright.
TEST_F(PatientFormPrintTest, AnItalicStylePrintsInTheFamilysSlantedFace)
{
    using S = Vireo::TNStyle;
    // The title is found by its text, and its style gets italic on top of the bold from its named
    // style. That combination is what has to print in the bold slanted face.
    for (Vireo::LayoutObject* o : Store().GetAllObjects())
        if (const auto* t = dynamic_cast<const Vireo::TextLayoutObject*>(o); t && t->GetText() == u"Patient")
            o->GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic"));
    Store().GetObject(3)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kFontStyle, std::string("italic"));
    const auto pdf = m_dir / "italic.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    const std::string fonts = CommandOutput("pdffonts '" + pdf.string() + "'");
    EXPECT_NE(fonts.find("DejaVuSans-BoldOblique "), std::string::npos) << "the title: " << fonts;
    EXPECT_NE(fonts.find("DejaVuSans-Oblique "), std::string::npos) << "the Last name label: " << fonts;
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << "the other labels: " << fonts;
}

TEST_F(PatientFormPrintTest, ALongNotePrintsAsLinesInsideItsFieldsBox)
{
    Vireo::unistring note;
    // The sentence has 45 characters, so the loop stops after seven rounds at 315, far too long
    // for one line of a field 200 points wide.
    while (note.size() < 300)
        note += u"Knee pain after stairs, review in two weeks. ";
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTableAlias(u"Patients");
    Vireo::DBTableProxy proxy(*m_fu, patients);
    ASSERT_FALSE(proxy.SetField(m_window->GetCurrentRecordID(),
        schema.FindField(schema.GetAliasTable(patients), u"Notes"), 1, Vireo::DBData::Text(note)));
    const auto pdf = m_dir / "notes.pdf";
    ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
    // The field lies 193 to 238 down and 410 to 610 across.
    const auto* notes = Store().GetObject(37);
    ASSERT_NE(notes, nullptr);
    const Vireo::XRect box = notes->GetBounds();
    std::set<long> lines;
    for (const Word& w : WordsOf(pdf)) {
        // Four words that occur in the note are followed, spread over the sentence so that they
        // land at different places in the wrapped lines.
        if (w.text != "Knee" && w.text != "stairs," && w.text != "review" && w.text != "weeks.")
            continue;
        if (w.top >= kMargin + box.bottom)
            continue;
        SCOPED_TRACE(w.text + " at " + std::to_string(w.left) + "," + std::to_string(w.top));
        EXPECT_GE(w.left, kMargin + box.left - 0.5);
        EXPECT_LE(w.right, kMargin + box.right + 0.5);
        EXPECT_GE(w.top, kMargin + box.top - 0.5);
        // Tops are rounded to whole points so that words of one line fall together, and the set's
        // size is then the number of lines.
        lines.insert(std::lround(w.top));
    }
    EXPECT_GE(lines.size(), 2u) << "the note wraps at the box's width";
}

TEST_F(PatientFormPrintTest, ANotePrintsInTheLineSpacingAndBaselineShiftOfItsStyle)
{
    using S = Vireo::TNStyle;
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTableAlias(u"Patients");
    Vireo::DBTableProxy proxy(*m_fu, patients);
    ASSERT_FALSE(proxy.SetField(m_window->GetCurrentRecordID(),
        schema.FindField(schema.GetAliasTable(patients), u"Notes"), 1, Vireo::DBData::Text(u"Hip 1\rHip 2\rHip 3")));
    // Each paragraph begins with "Hip", so the tops of that word are the tops of the lines. The
    // carriage returns in the text make three paragraphs, which the row with space before them
    // depends on.
    ExpectPrintedSpacing(37, "Hip",
        { { "25 points a line", S::kText, S::kLineHeight, { 25, S::Length::kPoints }, 25, 0, 0 },
            { "one and a half lines", S::kText, S::kLineHeight, { 150, S::Length::kPercent }, 0, 1.5, 0 },
            { "6 points before each paragraph", S::kText, S::kSpaceBefore, { 6, S::Length::kPoints }, 6, 1, 0 },
            { "lowered 5 points", S::kSelf, S::kBaselineShift, { 5, S::Length::kPoints }, 0, 1, 5 } });
}

// A text object prints its lines spaced and lowered as its style says, as
// it draws them on the screen.
TEST_F(PatientFormPrintTest, ATextObjectPrintsInTheLineSpacingAndBaselineShiftOfItsStyle)
{
    using S = Vireo::TNStyle;
    auto made = std::make_unique<Vireo::TextLayoutObject>();
    made->SetText(u"Hop 1\rHop 2\rHop 3");
    made->SetBounds({ 300, 420, 420, 560 });
    Vireo::LayoutObject::Key key = 0;
    // The store picks the new object's key and returns it through the last argument.
    ASSERT_FALSE(Store().AddObject(std::move(made), 0, &key));
    ExpectPrintedSpacing(key, "Hop",
        { { "25 points a line", S::kText, S::kLineHeight, { 25, S::Length::kPoints }, 25, 0, 0 },
            { "lowered 5 points", S::kSelf, S::kBaselineShift, { 5, S::Length::kPoints }, 0, 1, 5 },
            { "raised 3 points", S::kSelf, S::kBaselineShift, { -3, S::Length::kPoints }, 0, 1, -3 } });
}

// A text object raised by its style prints its first line whole above its
// box: Ghostscript's raster of the page shows the line's ink as tall as the
// plain one's, moved up by the raise.
TEST_F(PatientFormPrintTest, ARaisedTextObjectPrintsItsFirstLineWhole)
{
    using S = Vireo::TNStyle;
    auto made = std::make_unique<Vireo::TextLayoutObject>();
    made->SetText(u"Hop 1\rHop 2\rHop 3");
    // Over the portal's empty rows: nothing else inks there.
    made->SetBounds({ 350, 420, 470, 560 });
    Vireo::LayoutObject::Key key = 0;
    ASSERT_FALSE(Store().AddObject(std::move(made), 0, &key));
    const Vireo::XRect box = Store().GetObject(key)->GetBounds();
    // At 288 dots an inch there are 4 raster rows to a point, so a shift of 3 points shows as 12
    // rows.
    constexpr int kDpi = 288, kScale = kDpi / 72;
    // The first run of dark rows in the box's columns, from 10 points above
    // its top, in raster rows.
    struct Run {
        int top = -1, bottom = -1;
    };
    int printed = 0;
    // Prints the page, draws it with Ghostscript and finds the first line's top and bottom rows.
    // When the raster can't be read the run stays at -1 for both, which the checks after the call
    // turn into failures.
    const auto firstLine = [&]() {
        Run run;
        const auto pdf = m_dir / ("raised" + std::to_string(++printed) + ".pdf");
        const auto png = m_dir / ("raised" + std::to_string(printed) + ".png");
        EXPECT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
        EXPECT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" + std::to_string(kDpi)
                                  + " -dFirstPage=1 -dLastPage=1 -sOutputFile='" + png.string() + "' '" + pdf.string() + "'")
                                  .c_str()),
            0);
        cairo_surface_t* raster = cairo_image_surface_create_from_png(png.c_str());
        EXPECT_EQ(cairo_surface_status(raster), CAIRO_STATUS_SUCCESS);
        if (cairo_surface_status(raster) != CAIRO_STATUS_SUCCESS)
            return run;
        cairo_surface_flush(raster);
        const int stride = cairo_image_surface_get_stride(raster);
        const unsigned char* data = cairo_image_surface_get_data(raster);
        // The search starts 10 points above the box, more than the largest raise of 6, so a raised
        // line is seen from its very top.
        const int from = int((kMargin + box.top - 10) * kScale), to = int((kMargin + box.bottom) * kScale);
        const int left = int((kMargin + box.left) * kScale), right = int((kMargin + box.right) * kScale);
        for (int y = from; y < to && y < cairo_image_surface_get_height(raster); ++y) {
            bool inked = false;
            for (int x = left; x < right && !inked; ++x) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                // A pixel counts as ink when its three channels sum to less than 384, darker than
                // middle grey on average. One such pixel marks the whole row.
                inked = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
            }
            // The top is set once and the bottom follows each inked row. The first blank row after
            // them ends the run, so the second line is never included.
            if (inked && run.top < 0)
                run.top = y;
            if (inked)
                run.bottom = y;
            else if (run.top >= 0)
                break;
        }
        cairo_surface_destroy(raster);
        return run;
    };
    const Run single = firstLine();
    ASSERT_GE(single.top, int((kMargin + box.top) * kScale)) << "nothing inks above the plain box";
    // More than 10 rows, or 2.5 points, rules out an empty run and stray marks before its edges
    // are used as the reference.
    ASSERT_GT(single.bottom - single.top, 10);
    Vireo::TNStyle& style = Store().GetObject(key)->GetStyle().local;
    for (float raise : { 3.f, 6.f }) {
        SCOPED_TRACE(raise);
        style.Set(S::kSelf, S::kNormal, S::kBaselineShift, S::Length { -raise, S::Length::kPoints });
        const Run raised = firstLine();
        // The raises of 3 and 6 points must move the line by 12 and 24 rows, give or take 2.
        // Checking the foot as well shows that the top was not cut off: a clipped line would start
        // too low.
        EXPECT_NEAR(raised.top, single.top - raise * kScale, 2) << "the line's top raised";
        EXPECT_NEAR(raised.bottom, single.bottom - raise * kScale, 2) << "and its foot";
    }
    style.Clear(S::kSelf, S::kNormal, S::kBaselineShift);
}

// A login whose privilege set gives the last names no access prints the
// no-access text in the field and the name nowhere on the page; the full
// account prints the name there.
TEST_F(PatientFormPrintTest, AFieldTheLoginHasNoAccessToPrintsTheNoAccessText)
{
    const std::string noAccess = Vireo::DBResource::GetResourceString(228, 200).ToUTF8();
    ASSERT_EQ(noAccess, "<No Access>");
    const auto* lastName = Store().GetObject(4);
    ASSERT_NE(lastName, nullptr);
    const Vireo::XRect box = lastName->GetBounds();
    const auto inField = [&](const std::filesystem::path& pdf) {
        // The area is the field's box on the page with 2 points more above and below, so text
        // standing slightly over the edge is still caught.
        return CommandOutput("pdftotext -f 1 -l 1 -x " + std::to_string(int(kMargin + box.left)) + " -y "
            + std::to_string(int(kMargin + box.top - 2)) + " -W " + std::to_string(int(box.right - box.left)) + " -H "
            + std::to_string(int(box.bottom - box.top + 4)) + " '" + pdf.string() + "' -");
    };
    // Makes a privilege set, restricts the last name field and grants the layout in it, commits,
    // and then switches the file's login to the set. The commit comes before the login so that the
    // new login meets the finished rights.
    const auto limit = [&] {
        const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
        Vireo::HBAbstractKey set;
        ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Desk", rights, set));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
            Vireo::HBAbstractKey::Serial(schema.FindField(table, u"LastName")), 1));
        ASSERT_FALSE(privileges.SetMemberPrivileges(Vireo::DBPrivileges::kLayouts, m_window->GetLayoutKey(), 3, 3));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
        m_fu->SetLogin(u"Desk", set, rights);
    };
    const struct {
        const char* login;
        bool limited;
        std::string field;
    } kLogins[] = { { "full access", false, "Becker" }, { "no access to the last name", true, noAccess } };
    // The order matters: limit changes the login and nothing changes it back, so the print with
    // full access has to come first.
    for (const auto& login : kLogins) {
        SCOPED_TRACE(login.login);
        if (login.limited)
            ASSERT_NO_FATAL_FAILURE(limit());
        const auto pdf = m_dir / (std::string(login.limited ? "limited" : "full") + ".pdf");
        ASSERT_FALSE(Job()->PrintToPDFFile(m_info, pdf));
        const std::string field = inField(pdf), page = PageText(pdf, 1);
        EXPECT_NE(field.find(login.field), std::string::npos) << field;
        // The whole page is searched here, not just the field, because the name could also reach
        // the paper through another object.
        EXPECT_EQ(page.find("Becker") != std::string::npos, !login.limited) << page;
        EXPECT_NE(page.find("Anna"), std::string::npos) << "the first name stays open to both" << page;
    }
}

}
