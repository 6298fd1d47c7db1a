/*
 * Drives a property sheet and a wizard and compares the calls their pages receive with an expected
 * list. The pages of a sheet append their template number and the call to one shared vector, so a
 * test can check the order across pages as well as the calls themselves. Most checks empty that
 * vector after opening the sheet, which leaves only what the next step causes. Sheets opened with
 * CreateDialog are closed with DestroyWindow while their pages still exist; the wizard runs inside
 * DoModal, so its clicks are scheduled beforehand.
 */
#include "DialogFixture.h"

#include "framework/CMacPropertySheet.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSTabView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned kPreferencesSheet = 1700;
constexpr unsigned kWizardSheet = 5099;

// A page that records its protocol calls and can refuse to be left.
class TracingPage : public XPropertyPage {
public:
    TracingPage(unsigned id, std::vector<std::string>& log) : XPropertyPage(id), m_log(log) {}
    void DoDataExchange(CMacDataExchange* exchange) override
    {
        m_log.push_back(std::to_string(GetTemplateID()) + (exchange->m_bSaveAndValidate ? " save" : " load"));
        // The condition is false only for a save while refuse is set. A load passes even then,
        // which lets a page that refused to be left be filled again.
        DVError(exchange, !(exchange->m_bSaveAndValidate && refuse));
    }
    void OnOK() override { m_log.push_back(std::to_string(GetTemplateID()) + " ok"); }
    void OnCancel() override { m_log.push_back(std::to_string(GetTemplateID()) + " cancel"); }
    bool OnWizardFinish() override { return finishes; }

    bool refuse = false;
    bool finishes = true;

private:
    std::vector<std::string>& m_log;
};

struct Sheet {
    // The three pages take consecutive template numbers: 1701 gives 1701, 1702 and 1703.
    explicit Sheet(unsigned templateId, unsigned first, int initial = 0)
        : sheet(Vireo::unistring(u"Sheet"), nullptr, nullptr, unsigned(initial), templateId)
        , a(first, log)
        , b(first + 1, log)
        , c(first + 2, log)
    {
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.AddPage(&c);
    }
    // Declared before the pages, so it outlives the references they hold to it.
    std::vector<std::string> log;
    XWizard sheet;
    TracingPage a;
    TracingPage b;
    TracingPage c;
};

TEST(PropertySheetTest, PagesLoadWhenShownAndSaveWhenLeft)
{
    DialogFixture f;
    Sheet s(kPreferencesSheet, 1701);
    ASSERT_EQ(s.sheet.CreateDialog(), 1);
    EXPECT_EQ(s.sheet.GetActivePage(), &s.a);
    EXPECT_TRUE(s.a.IsInitialized());
    EXPECT_FALSE(s.b.IsInitialized());
    s.log.clear();
    s.sheet.SetActivePage(2);
    EXPECT_EQ(s.sheet.GetActivePage(), &s.c);
    // Indexes count from 0, so the sheet jumps from 1701 to 1703. One activation loads the new
    // page twice, and 1702, which is passed over, gets no call.
    EXPECT_EQ(s.log, (std::vector<std::string> { "1701 save", "1703 load", "1703 load" }));
    s.sheet.DestroyWindow();
    EXPECT_FALSE(s.c.IsInitialized());
}

TEST(PropertySheetTest, APageThatRefusesToBeLeftKeepsItsTabAndReloads)
{
    DialogFixture f;
    Sheet s(kPreferencesSheet, 1701);
    ASSERT_EQ(s.sheet.CreateDialog(), 1);
    s.a.refuse = true;
    s.log.clear();
    // The user clicks the second tab.
    auto* tabs = NSDynamicCast<NSTabView>(s.sheet.GetContentView()->subviews()[0].get());
    ASSERT_NE(tabs, nullptr);
    tabs->selectTabViewItemAtIndex(1);
    // The click is undone in the view too: the selected tab is again the one whose identifier is
    // the refusing page's number.
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "1701");
    EXPECT_EQ(s.sheet.GetActivePage(), &s.a);
    EXPECT_FALSE(s.b.IsInitialized());
    EXPECT_EQ(s.log, (std::vector<std::string> { "1701 save", "1701 load" }));
    s.sheet.DestroyWindow();
}

TEST(PropertySheetTest, OkStopsAtTheFirstPageThatFailsAndCancelValidatesNothing)
{
    DialogFixture f;
    Sheet s(kPreferencesSheet, 1701);
    ASSERT_EQ(s.sheet.CreateDialog(), 1);
    s.sheet.SetActivePage(1);
    s.sheet.SetActivePage(2);
    s.b.refuse = true;
    s.log.clear();
    s.sheet.DoOK();
    // The active page is saved first, then the pages in order, each with a save followed by its
    // ok. The failing save of 1702 ends the walk, so 1703 gets no ok and the result stays 0.
    EXPECT_EQ(s.log, (std::vector<std::string> { "1703 save", "1701 save", "1701 ok", "1702 save" }));
    EXPECT_EQ(CocoaDialogGetResult(s.sheet.GetCocoaDialog()), 0);
    s.log.clear();
    s.sheet.DoCancel();
    EXPECT_EQ(s.log, (std::vector<std::string> { "1701 cancel", "1702 cancel", "1703 cancel" }));
    EXPECT_EQ(CocoaDialogGetResult(s.sheet.GetCocoaDialog()), 2);
    s.sheet.DestroyWindow();
}

TEST(PropertySheetTest, AWizardWalksItsPagesAndFinishesWith12325)
{
    DialogFixture f;
    Sheet s(kWizardSheet, 5100);
    s.c.finishes = false;
    // DoModal blocks, so the whole run is queued first. The clicks at 1.0 and 1.5 lead from 5100
    // to 5102, and the one at 2.5 leaves the wizard open because finishes is still false.
    f.clickLater(0.5, 12323); // Back on the first page: nothing
    f.clickLater(1.0, 12324);
    f.clickLater(1.5, 12324);
    f.clickLater(2.0, 12324); // Next on the last page: nothing
    f.clickLater(2.5, 12325); // refused by the page
    f.during(2.8, [&] {
        EXPECT_EQ(s.sheet.GetActivePage(), &s.c);
        s.c.finishes = true;
    });
    f.clickLater(3.0, 12325);
    EXPECT_EQ(s.sheet.DoModal(), 12325);
    EXPECT_FALSE(f.app().horizonReached());
}

TEST(PropertySheetTest, APageWithoutATabIsDropped)
{
    DialogFixture f;
    std::vector<std::string> log;
    XPropertySheet sheet(Vireo::unistring(u"Sheet"), nullptr, nullptr, 0, kPreferencesSheet);
    TracingPage good(1701, log);
    TracingPage stray(4242, log);
    sheet.AddPage(&good);
    sheet.AddPage(&stray);
    ASSERT_EQ(sheet.CreateDialog(), 1);
    EXPECT_EQ(sheet.GetPage(1), nullptr);
    // A page added to an open sheet gets its pane at once.
    TracingPage late(1703, log);
    sheet.AddPage(&late);
    // The dropped page leaves an empty slot at index 1, so the late page is number 2 and indexes
    // don't shift.
    EXPECT_EQ(sheet.GetPage(2), &late);
    EXPECT_NE(late.GetPaneView(), nullptr);
    EXPECT_FALSE(late.IsInitialized());
    sheet.DestroyWindow();
}

}
