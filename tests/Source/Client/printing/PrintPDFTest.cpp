// Printing a found set into a PDF: page size, page count, the records'
// text on their pages, and nothing left behind by a job that does not finish.
#include "PrintFixture.h"
#include "TempDir.h"

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/NovaDocPrintJobBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Lattice/ViewSystem.h"
#include "Lattice/igColor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// Font lookup is pinned before any test looks a font up.
const bool kFontsPinned = [] {
    // The last argument makes setenv replace a value inherited from the environment, so text
    // widths and glyph shapes do not depend on the fonts configured on the machine.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

// Runs a shell command and returns what it wrote to standard output. The exit status is dropped
// and a failed popen gives an empty string, so callers judge by the text alone.
std::string Output(const std::string& command)
{
    std::string out;
    // pclose also waits for the child to end; unique_ptr does not call it when popen returned
    // null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    // Short reads are normal on a pipe: append takes just the n bytes read, zero bytes included,
    // and the loop ends when fread returns 0.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

// pdfinfo's page count, -1 when it cannot read the file.
int PageCount(const std::filesystem::path& pdf)
{
    const std::string info = Output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // The 6 steps over "Pages:" and atoi skips the blanks behind it, so "Pages:    3" gives 3.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class PrintPDFTest : public tn::test::PrintFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the objects below are built on its m_window.
        PrintFixture::SetUp();
        ViewSystem::Reset();
        m_manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*m_window, "printing");
        m_controller = std::make_unique<DSDocPreviewControllerBase>(*m_window, 0x7fffffff);
        // Paper of 842 by 595 points, less a margin of 18 on each side, leaves 806 by 559 to print
        // in.
        m_info.SetPaperSize({ 842, 595 });
        m_info.SetMargins({ 18, 18, 18, 18 });
    }
    void TearDown() override
    {
        // Both objects were built on *m_window, so they go before the base takes the window down,
        // in the reverse of the order they were made in.
        m_controller.reset();
        m_manager.reset();
        ViewSystem::Reset();
        PrintFixture::TearDown();
    }

    // Makes a new job for each call, so a page count, numbering offset or callback set on one job
    // does not carry over to the next. The window, controller, proxies and m_text are shared with
    // the fixture and must outlive the job; the text style is handed over.
    std::unique_ptr<NovaDocPrintJobBase> Job()
    {
        return std::make_unique<NovaDocPrintJobBase>(*m_window, *m_controller, *m_manager, &m_text,
            std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false));
    }

    // Pages count from 1. Giving the same page as first and last limits pdftotext to it, and the
    // closing "-" sends the text to standard output, where Output() collects it.
    std::string PageText(const std::filesystem::path& pdf, int page) const
    {
        return Output("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " '"
            + pdf.string() + "' -");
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
    for (int p : patients)
        AddAppointments({ p });
    const auto pdf = m_dir / "appointments.pdf";
    auto job = Job();
    // The print calls return an error value that tests true on failure, so ASSERT_FALSE means the
    // job succeeded.
    ASSERT_FALSE(job->PrintToPDFFile(m_info, pdf));
    // 45 rows at 22 a page fill two pages and leave one row: 22 + 22 + 1.
    EXPECT_EQ(job->GetPagesPrinted(), 3u);
    // The flag belongs to the class, not to the job, and must be down again although the job
    // object still exists.
    EXPECT_FALSE(NovaDocPrintJobBase::IsPrintJobInProgress());

    EXPECT_EQ(PageCount(pdf), 3);
    EXPECT_NE(Output("pdfinfo '" + pdf.string() + "'").find("842 x 595 pts"), std::string::npos);
    // qpdf's streams are merged so that the verdict is found whichever one it is written to.
    EXPECT_NE(Output("qpdf --check '" + pdf.string() + "' 2>&1").find("No syntax or stream encoding errors"),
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
    // Counts the occurrences of "Group"; the last page holds one row, so one is expected.
    for (size_t at = last.find("Group"); at != std::string::npos; at = last.find("Group", at + 1))
        ++groups;
    EXPECT_EQ(groups, 1u) << last;
}

TEST_F(PrintPDFTest, PagesTakeTheFilesPageFormatTurnedForLandscape)
{
    PageFormat a4;
    // The size is given upright, and the landscape orientation swaps it to 842 by 595.
    a4.SetPaperSize(595, 842);
    a4.SetOrientation(PageFormat::kLandscape);
    a4.SetMargins({ 20, 30, 40, 50 });
    PrintSettings settings;
    settings.SetPageRange(2, 3);
    IPrintInfo info;
    NovaDocPrintJobBase::SetUpPrintInfo(info, a4, &settings);
    EXPECT_EQ(info.GetPaperSize(), (Vireo::CoordSize { 842, 595 }));
    const Vireo::CoordRect area = info.GetPrintableRect();
    // The insets { 20, 30, 40, 50 } are read as top, left, bottom, right and are not turned with
    // the paper: the area starts at 30, 20 and measures 762 by 535.
    EXPECT_EQ(std::vector<double>({ area.left, area.top, area.width, area.height }),
        std::vector<double>({ 30, 20, 842 - 30 - 50, 595 - 20 - 40 }))
        << "right and bottom margins come from the insets' width and height";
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
    label->SetBounds({ 4, 10, 26, 500 });
    m_window->GetLayout()->GetObjectStore().AddObject(std::move(label), 0);
    auto job = Job();
    // The offset is added to the page's position in the job, so pages 1 to 3 show 5, 6 and 7.
    job->SetPageNumberingOffset(4);
    // Pages printed a second apart still show the time printing began.
    job->SetShouldContinue([](uint32_t page) {
        // Pages 2 and 3 wait longer than a second, so a time read anew for each page would show
        // different seconds.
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
        // The eight characters after " at " are the time as shown; page 1 supplies the value the
        // later pages must repeat.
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
    const auto raster = m_dir / "page";
    // At 72 dots per inch a point is one pixel, which matches the preview's scale of 1.0. With
    // -singlefile the output is named page.png, without a page number.
    ASSERT_EQ(std::system(("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + raster.string() + "'").c_str()), 0);
    cairo_surface_t* printed = cairo_image_surface_create_from_png((raster.string() + ".png").c_str());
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
    // Rows may be padded, so they are stepped by stride and not by width times 4.
    const int sa = cairo_image_surface_get_stride(printed), sb = cairo_image_surface_get_stride(preview.get());
    // Only whole blocks are compared: of 842 by 595 pixels, the last 2 columns and 3 rows are left
    // out.
    for (int by = 0; by + 4 <= h; by += 4)
        for (int bx = 0; bx + 4 <= w; bx += 4) {
            int ia = 0, ib = 0;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    // One colour byte of each four-byte pixel is enough for dark text on white:
                    // black adds 255 of ink, white adds 0.
                    ia += 255 - a[y * sa + x * 4 + 1];
                    ib += 255 - b[y * sb + x * 4 + 1];
                }
            // A block has 16 pixels, so it counts as inked above a mean darkness of 32, and as
            // differing when the two means are more than 48 apart.
            inked += ib > 16 * 0x20;
            differing += std::abs(ia - ib) > 16 * 0x30;
        }
    cairo_surface_destroy(printed);
    EXPECT_GT(inked, 200) << "the page shows its records";
    // Fewer than one block in twenty may differ: with 400 inked blocks the limit is 20, so 19
    // pass.
    EXPECT_LT(differing, inked / 20) << differing << " of " << inked;
    EXPECT_FALSE(Job()->PreviewPageImage(m_info, 9, 1.0)) << "a page beyond the last draws nothing";
}

TEST_F(PrintPDFTest, ARangeOfPagesAndABlankRecordStyle)
{
    m_info.SetPageRange(1, 1);
    std::string pdf;
    auto job = Job();
    job->SetPrintStyle(3);
    ASSERT_FALSE(job->PrintToPDF(m_info, pdf));
    const auto path = m_dir / "blank.pdf";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before pdfinfo reads it.
    std::ofstream(path, std::ios::binary) << pdf;
    EXPECT_EQ(PageCount(path), 1);
    const std::string text = PageText(path, 1);
    EXPECT_EQ(text.find("X0501"), std::string::npos) << "a blank record shows no data: " << text;
    EXPECT_EQ(text.find("Individual"), std::string::npos) << text;
}

TEST_F(PrintPDFTest, ACancelledOrRefusedJobLeavesNoFileAndOverwritesNothing)
{
    std::vector<int> many(60, 2);
    for (int p : many)
        AddAppointments({ p });
    const auto pdf = m_dir / "cancelled.pdf";
    auto job = Job();
    // 65 rows would need three pages; the callback lets page 1 through and refuses page 2, so the
    // job stops with a page already made.
    job->SetShouldContinue([](uint32_t page) { return page < 2; });
    EXPECT_EQ(job->PrintToPDFFile(m_info, pdf).Code(), IViewPrintOperation::kErrCancelled);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    const auto existing = m_dir / "existing.pdf";
    std::ofstream(existing) << "keep";
    // A file already at the path makes the job fail, and its contents must still be there
    // afterwards.
    EXPECT_EQ(Job()->PrintToPDFFile(m_info, existing).Code(), IViewPrintOperation::kErrCannotWrite);
    std::ifstream in(existing);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // An empty found set prints nothing.
    m_window->SetRowSet(nullptr);
    EXPECT_EQ(Job()->PrintToPDFFile(m_info, m_dir / "empty.pdf").Code(), IViewPrintOperation::kErrNothingToPrint);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "empty.pdf"));
}

}
