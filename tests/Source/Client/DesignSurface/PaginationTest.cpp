// Dividing a found set into pages: which part of which record lands on
// which page, where, and with which page number.
#include "PrintFixture.h"

#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "Trellis/TNLayout.h"

#include <gtest/gtest.h>

namespace {

using Part = Vireo::LayoutPart;
using tn::test::PrintFixture;

// Arranges small found sets into pages and compares the result with short strings. A test
// describes the layout with SetParts, may add records and a sort, and calls Arrange, which runs a
// NovaDocPageArranger and reads the placed parts back from the controller's store. In a string,
// "B2@250" is a body for patient 2 at y 250, and "_" is the empty rest of the page. H, T and F are
// headers, title headers and footers, L and S leading and trailing sub-summaries, G the grand
// summary.
class PaginationTest : public PrintFixture {
protected:
    void TearDown() override
    {
        // The controller was built on the fixture's window and discards its store in the file when
        // destroyed, so it has to go before the base class tears down.
        m_controller.reset();
        PrintFixture::TearDown();
    }

    // Arranges every page on a page of the given size.
    std::vector<std::string> Arrange(double width, double height, int16_t style = DSDocPageArranger::kBrowsedRecords)
    {
        // A new controller for every run keeps pages cached by an earlier run out of the result.
        // It stays in the member afterwards so that tests can read single records and flags.
        m_controller = std::make_unique<DSDocPreviewControllerBase>(*m_window, 0x7fffffff);
        NovaDocPageArranger arranger(*m_window, *m_controller, false,
            [this](const Vireo::Error& e) { errors.push_back(e.Code()); });
        arranger.SetPrintStyle(style);
        arranger.LayoutPages(0, 0, 0, 0, { 0, 0, width, height }, 0x7fffffff, nullptr);
        // The arranger ends with this call, so its error and last page are copied out for the
        // tests.
        error = arranger.GetError().Code();
        lastPage = arranger.GetLastPage();
        return Pages(*m_controller, lastPage);
    }
    // Every part placed, page after page, as "part left,y".
    std::vector<std::string> ArrangeRects(double width, double height)
    {
        Arrange(width, height);
        return Placements(*m_controller, lastPage);
    }

    std::unique_ptr<DSDocPreviewControllerBase> m_controller;
    // Codes told to the callback pile up over several runs, while error is overwritten by each
    // run.
    std::vector<int> errors;
    int error = 0;
    uint32_t lastPage = 0;
};

TEST_F(PaginationTest, TitleHeaderOnTheFirstPageAndTheHeaderAfterBodiesFlowUntilTheFooter)
{
    // The title header takes the header's place on page 1: three bodies end at 350, leaving 30
    // above the footer. The footer stays at 400 - 20 = 380 even on the last page, where one body
    // ends at 130.
    SetParts({ { Part::kTitleHeader, 50 }, { Part::kHeader, 30 }, { Part::kBody, 100 }, { Part::kFooter, 20 } });
    AddAppointments({ 5, 5 });
    // Page 1 has 330 between title header and footer, later pages 350.
    EXPECT_EQ(Arrange(600, 400), (std::vector<std::string> { "T@0 B1@50 B1@150 B2@250 F@380",
                                     "H@0 B3@30 B4@130 B5@230 F@380", "H@0 B5@30 F@380" }));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(lastPage, 3u);
    // Every record is placed with the page's number.
    TPagePartRec rec;
    // Part 2 of page 2 is B3@30, as part 1 is the header. Page 1 placed three records, so the
    // counter, which starts at 1, stands at 4.
    ASSERT_TRUE(m_controller->ReadPagePartRecord(2, 2, rec));
    EXPECT_EQ(rec.pageNumber, 2);
    EXPECT_EQ(rec.recordCounter, 4);
}

TEST_F(PaginationTest, WithoutAFooterTheEmptyRestOfThePageIsRecorded)
{
    SetParts({ { Part::kBody, 100 } });
    // Two bodies end at 200 and a third would need 300, so the remaining 50 are recorded as
    // "_@200".
    EXPECT_EQ(Arrange(600, 250), (std::vector<std::string> { "B1@0 B1@100 _@200", "B2@0 B3@100 _@200",
                                     "B4@0 _@100" }));
}

TEST_F(PaginationTest, SubSummariesPrintPerGroupOfTheSortAndOnlyWhenTheirFieldIsSorted)
{
    // Patients 1, 1, 2, 3, 4 in the file; 2 gets another appointment.
    AddAppointments({ 2 });
    SetParts({ { Part::kHeader, 20 }, { Part::kLeadingSubSummary, 10, 0, u"Appointments::PatientId" },
        { Part::kBody, 10 }, { Part::kTrailingSubSummary, 10, 0, u"Appointments::PatientId" },
        { Part::kTrailingSubSummary, 10, 0, u"Appointments::Method" }, { Part::kTrailingGrandSummary, 10 } });
    // Sorting brings the added appointment next to patient 2's first one, so the group gets one
    // pair of summaries. The summary by Method stays out because Method is not in the sort.
    SortBy({ u"PatientId" });
    EXPECT_EQ(Arrange(600, 1000),
        (std::vector<std::string> { "H@0 L1@20 B1@30 B1@40 S1@50 L2@60 B2@70 B2@80 S2@90 L3@100 B3@110 S3@120 "
                                    "L4@130 B4@140 S4@150 G4@160 _@170" }));

    // Two sort levels: the inner summary closes every method, the outer one every patient.
    SortBy({ u"PatientId", u"Method" });
    // Both trailing summaries are written as S1 and are 10 high, so the string proves that both
    // print but not which comes first.
    auto pages = Arrange(600, 1000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("L1@20 B1@30 B1@40 S1@50 S1@60 L2@70"), std::string::npos) << pages[0];

    // Unsorted, no sub-summary prints.
    SortBy({});
    // In file order the added record comes last, so the grand summary carries patient 2 and not 4.
    EXPECT_EQ(Arrange(600, 1000), (std::vector<std::string> { "H@0 B1@20 B1@30 B2@40 B3@50 B4@60 B2@70 G2@80 _@90" }));
}

TEST_F(PaginationTest, PageBreaksBeforePartsAndAfterEveryNOccurrences)
{
    AddAppointments({ 4, 4 });
    // A page break after every 3 bodies.
    SetParts({ { Part::kBody, 10, Part::kPageBreakAfter, {}, 3 } });
    // The pages are 1000 high and 30 at most is used, so the breaks come from the count alone:
    // seven records give 3, 3 and 1.
    auto pages = Arrange(600, 1000);
    EXPECT_EQ(pages, (std::vector<std::string> { "B1@0 B1@10 B2@20 _@30", "B3@0 B4@10 B4@20 _@30", "B4@0 _@10" }));

    // A break before each group's leading summary, never leaving an empty first page.
    SetParts({ { Part::kLeadingSubSummary, 10, Part::kPageBreakBefore, u"Appointments::PatientId" },
        { Part::kBody, 10 } });
    // The groups 1 1, 2, 3 and 4 4 4 give four pages.
    SortBy({ u"PatientId" });
    EXPECT_EQ(Arrange(600, 1000), (std::vector<std::string> { "L1@0 B1@10 B1@20 _@30", "L2@0 B2@10 _@20",
                                      "L3@0 B3@10 _@20", "L4@0 B4@10 B4@20 B4@30 _@40" }));
}

TEST_F(PaginationTest, PageNumbersRestartAfterAPartThatAsksForIt)
{
    SetParts({ { Part::kHeader, 10 },
        { Part::kTrailingSubSummary, 10, Part::kPageBreakAfter | Part::kRestartPageNumbers, u"Appointments::PatientId",
            1 },
        { Part::kBody, 100 } });
    SortBy({ u"PatientId" });
    // Patient 1 has two appointments on two pages: 1, 2; then every patient starts at 1.
    Arrange(600, 150);
    std::vector<int32_t> numbers;
    // The loop counts pages as they are stored, while rec.pageNumber is the number to print. The
    // break after the last summary adds no sixth page.
    for (uint32_t page = 1; page <= lastPage; ++page) {
        TPagePartRec rec;
        ASSERT_TRUE(m_controller->ReadPagePartRecord(page, 1, rec));
        numbers.push_back(rec.pageNumber);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t> { 1, 2, 1, 1, 1 }));
}

TEST_F(PaginationTest, ColumnsAcrossFirstAndDownFirst)
{
    AddAppointments({ 5, 5 });
    SetParts({ { Part::kHeader, 20 }, { Part::kBody, 100 }, { Part::kTrailingGrandSummary, 10 } });
    Vireo::TNLayout& layout = *m_window->GetLayout();
    // Three columns over a width of 600 start at 0, 200 and 400.
    layout.SetLayoutWidth(600);
    layout.SetColumnCount(3);
    layout.SetPrintFlags(Vireo::TNLayout::kColumns);
    // Across: one record per column, a new row below; the summary ends the row.
    auto across = ArrangeRects(600, 1000);
    // The seventh record stands alone in the third row, yet the summary goes below that row at 320
    // and not into a free column.
    EXPECT_EQ(across, (std::vector<std::string> { "H 0,0", "B1 0,20", "B1 200,20", "B2 400,20", "B3 0,120",
                          "B4 200,120", "B5 400,120", "B5 0,220", "G5 0,320", "_ 0,330" }));
    // Down: a column fills before the next starts below the header.
    layout.SetPrintFlags(Vireo::TNLayout::kColumns | Vireo::TNLayout::kDownFirst);
    // A height of 240 leaves 220 below the header, so a column is full after two bodies and the
    // page after six. The seventh record and the summary go to page 2.
    auto down = ArrangeRects(600, 240);
    EXPECT_EQ(down, (std::vector<std::string> { "H 0,0", "B1 0,20", "B1 0,120", "B2 200,20", "B3 200,120",
                        "B4 400,20", "B5 400,120", "_ 0,220", "H 0,0", "B5 0,20", "G5 0,120", "_ 0,130" }));
}

TEST_F(PaginationTest, APartTallerThanTheBodyAreaIsSplitOrItsRestDropped)
{
    SetParts({ { Part::kHeader, 20 }, { Part::kBody, 500, Part::kAllowBreakAcrossPages } });
    // 500 over areas of 280: two slices per record, each at its offset.
    auto pages = Arrange(600, 300, DSDocPageArranger::kCurrentRecord);
    // The second slice is the remaining 220 of the body, starting 280 into it, and ends at 240.
    // The first page is filled exactly and so has no "_" entry.
    EXPECT_EQ(pages, (std::vector<std::string> { "H@0 B1@20", "H@0 B1+280@20 _@240" }));
    SetParts({ { Part::kHeader, 20 }, { Part::kBody, 500, Part::kAllowBreakAcrossPages | Part::kDiscardRestAfterBreak } });
    EXPECT_EQ(Arrange(600, 300, DSDocPageArranger::kCurrentRecord), (std::vector<std::string> { "H@0 B1@20" }));
}

TEST_F(PaginationTest, LayoutsThatCannotBePaginatedFailBeforeAnyPage)
{
    struct Case {
        const char* what;
        double pageHeight;
        uint32_t printFlags;
        int error;
    };
    // Header and footer take 40. A height of 110 leaves 70, less than the body's 100, and a height
    // of 50 leaves 10.
    const Case cases[] = {
        { "a body taller than the body area in columns", 110, Vireo::TNLayout::kColumns, 602 },
        { "no room between header and footer", 50, 0, 601 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetParts({ { Part::kHeader, 20 }, { Part::kBody, 100 }, { Part::kFooter, 20 } });
        m_window->GetLayout()->SetColumnCount(2);
        m_window->GetLayout()->SetPrintFlags(c.printFlags);
        // Arrange does not clear this list, so the first case's code would otherwise still be in
        // it for the second.
        errors.clear();
        EXPECT_TRUE(Arrange(600, c.pageHeight).empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(errors, std::vector<int> { c.error }) << "the error is told once";
        EXPECT_TRUE(m_controller->HasPreviewFlags(IDocPreviewController::kLayoutError));
    }
}

TEST_F(PaginationTest, TheCurrentRecordStyleArrangesOneRecord)
{
    SetParts({ { Part::kBody, 10 }, { Part::kTrailingGrandSummary, 10 } });
    // The argument 2 lands on patient 2, the third record of 1, 1, 2, 3, 4, so it is not a count
    // from one.
    ASSERT_FALSE(m_window->GotoRecord(2));
    EXPECT_EQ(Arrange(600, 1000, DSDocPageArranger::kCurrentRecord), (std::vector<std::string> { "B2@0 G2@10 _@20" }));
}

TEST_F(PaginationTest, SummariesSwitchedOffStopArrangingAsACancelAndAreOnAgainForTheNextRun)
{
    SetParts({ { Part::kBody, 100 } });
    Vireo::TNSession& session = m_window->GetSession();
    // Switched off once only: the stopped run itself turns summaries on again, and so the second
    // Arrange gets through all three pages.
    session.SetSummariesEnabled(false);
    EXPECT_TRUE(Arrange(600, 250).empty());
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(session.GetAllowSummaryDisable());
    EXPECT_TRUE(session.GetSummariesEnabled());
    EXPECT_EQ(Arrange(600, 250).size(), 3u);
    EXPECT_EQ(error, 0);
}

TEST_F(PaginationTest, TheLayoutFollowsThePageWidthUnlessItKeepsItsOwnSize)
{
    SetParts({ { Part::kBody, 100 } });
    Vireo::TNLayout& layout = *m_window->GetLayout();
    for (const bool autoresize : { true, false }) {
        layout.SetAutoresize(autoresize);
        Arrange(540, 250);
        // With autoresize on, the view takes the page's width of 540; with it off the width is 0.
        // The height is -1 and the scale 1.0 either way.
        EXPECT_EQ(layout.GetAutoresizeViewSize(), (Vireo::CoordSize { autoresize ? 540.0 : 0.0, -1 })) << autoresize;
        EXPECT_EQ(layout.GetAutoresizeScale(), 1.0);
    }
}

// The preview's controller keeps its store between runs, so arranging goes
// on from where the last run stopped.
class ContinuingController : public DSDocPreviewControllerBase {
public:
    using DSDocPreviewControllerBase::DSDocPreviewControllerBase;
    // Only flags change here. The cached pages and the saved state stay in the store for the next
    // run, and arranging stops at the render target.
    void InitiatePrintJob() override { ModifyPreviewFlags(kAllPagesArranged, kArrangeToTarget); }
};

TEST_F(PaginationTest, PreviewArrangesPageByPageFromItsSavedState)
{
    AddAppointments({ 5, 5, 5 });
    SetParts({ { Part::kTitleHeader, 30 }, { Part::kHeader, 20 }, { Part::kBody, 100 } });
    // The reference is arranged in one run: eight records, two to a page, give four pages.
    const std::vector<std::string> whole = Arrange(600, 250);
    ASSERT_EQ(whole.size(), 4u);

    // This controller has an anchor of its own, so the pages of the reference run, still held by
    // m_controller, do not mix with it.
    ContinuingController preview(*m_window, 1);
    for (int32_t target = 1; target <= 4; ++target) {
        preview.SetRenderTargetPageNumber(target);
        // The arranger is new for each target, so what it knows of earlier pages comes from the
        // preview's store. Each run adds exactly one page.
        NovaDocPageArranger arranger(*m_window, preview, true);
        arranger.LayoutPages(0, 0, 0, 0, { 0, 0, 600, 250 }, 0x7fffffff, nullptr);
        EXPECT_EQ(preview.GetLastCachedPage(true), uint64_t(target));
    }
    EXPECT_TRUE(preview.HasPreviewFlags(IDocPreviewController::kAllPagesArranged));
    EXPECT_EQ(Pages(preview, 4), whole);
}

}
