#include "ScriptRuntimeFixture.h"

#include "framework/CMacListCtrl.h"
#include "framework/XRegistry.h"
#include "scripts/CDataViewerSheet.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ViewerValueSource.h"
#include "AppKit/NSView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A value source that keeps named rows and records what it is asked.
class RecordingSource : public ViewerValueSource {
public:
    void Refresh() override { ++refreshes; }
    int GetCount() const override { return int(names.size()); }
    Vireo::unistring GetName(int row) const override { return names.at(size_t(row)); }
    void Remove(const std::set<Vireo::unistring>& asked, std::vector<Vireo::unistring>& removed) override
    {
        removeAsked = asked;
        std::erase_if(names, [&](const Vireo::unistring& name) {
            if (!asked.count(name))
                return false;
            removed.push_back(name);
            return true;
        });
    }
    void Clear(bool all, bool flag) override { clears.emplace_back(all, flag); }

    std::vector<Vireo::unistring> names;
    int refreshes = 0;
    std::set<Vireo::unistring> removeAsked;
    std::vector<std::pair<bool, bool>> clears;
};

using Entry = CurrentViewerData::Entry;

Entry Row(const char16_t* name, bool selected = false)
{
    return { name, {}, {}, selected };
}

}

class DataViewerTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        auto sheet = std::make_unique<CDataViewerSheet>(*m_rt, m_current, m_watch);
        m_sheet = sheet.get();
        ASSERT_EQ(m_sheet->CreateDialog(), 1);
        m_rt->SetDataViewer(std::move(sheet));
    }
    void TearDown() override
    {
        m_rt->CloseDataViewer();
        ScriptRuntimeTest::TearDown();
    }
    CCurrentViewerPage& Current() { return m_sheet->GetCurrentPage(); }
    CWatchViewerPage& Watch() { return m_sheet->GetWatchPage(); }
    static bool Shown(CViewerPageBase& page, int id)
    {
        NSView* view = page.GetCocoaControl(unsigned(id), "NSView");
        return view && !view->isHidden();
    }
    // The Current page's rows in three groups as the value source leaves them.
    void FillCurrent(std::vector<Entry> first, std::vector<Entry> second, std::vector<Entry> third)
    {
        Current().GetData().SetGroup(0, std::move(first));
        Current().GetData().SetGroup(1, std::move(second));
        Current().GetData().SetGroup(2, std::move(third));
        Current().GetData().SetItemCount(Current().GetData().GetRowCount());
    }

    RecordingSource m_current, m_watch;
    CDataViewerSheet* m_sheet = nullptr;
};

TEST_F(DataViewerTest, OnlyTheShownPageFollowsTheScript)
{
    ASSERT_TRUE(m_sheet->IsCurrentPageActive());
    const int before = m_current.refreshes;
    EXPECT_FALSE(Run({ Step(89), Step(89) }));
    EXPECT_GE(m_current.refreshes, before + 2) << "refreshed after each step";

    m_sheet->SetActivePage(1);
    ASSERT_TRUE(m_sheet->IsWatchPageActive());
    const int shown = m_current.refreshes;
    EXPECT_FALSE(Run({ Step(89) }));
    m_sheet->Invalidate(true);
    EXPECT_EQ(m_current.refreshes, shown) << "the Current page stays as it was";
}

TEST_F(DataViewerTest, WithoutAWindowTheListGivesWayToTheMessageAndTheLockOpens)
{
    Current().Invalidate();
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kList)) << "the file's account has full access";
    EXPECT_FALSE(Shown(Current(), CViewerPageBase::kNoAccessText));
    EXPECT_FALSE(Current().IsCtlEnabled(CViewerPageBase::kLockButton));
    EXPECT_FALSE(Current().IsCtlEnabled(CCurrentViewerPage::kShowButton)) << "no row is selected";

    m_session.CloseWindow(*m_w, true);
    m_w = nullptr;
    Current().Invalidate();
    EXPECT_FALSE(Shown(Current(), CViewerPageBase::kList));
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kNoAccessText));
    EXPECT_EQ(Current().GetCtlText(CViewerPageBase::kNoAccessText),
        Vireo::unistring(u"You do not have the access privileges to view this information."));
    EXPECT_TRUE(Current().IsCtlEnabled(CViewerPageBase::kLockButton));

    m_sheet->SetActivePage(1);
    Watch().Invalidate();
    EXPECT_TRUE(Shown(Watch(), CViewerPageBase::kNoAccessText));
    for (int id : { 115, 116, 117, 118, 141 })
        EXPECT_FALSE(Watch().IsCtlEnabled(id)) << id;
}

TEST_F(DataViewerTest, RowsAreShownFirstThirdSecondGroupAndSelectedAsFlagged)
{
    FillCurrent({ Row(u"$a"), Row(u"$b", true) }, { Row(u"T::f", true) }, { Row(u"$$g") });
    CurrentViewerData& data = Current().GetData();
    ASSERT_EQ(data.GetRowCount(), 4);
    const std::vector<std::u16string> names = { u"$a", u"$b", u"$$g", u"T::f" };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(data.GetItemText(row, CurrentViewerData::kColumnName).str(), names[size_t(row)]);
    EXPECT_FALSE(data.GetItemSelected(4));

    Current().Invalidate();
    CMacListCtrl* list = Current().GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 4);
    const bool selected[] = { false, true, false, true };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list->IsItemSelected(row), selected[row]) << row;
    Current().SetItems(true);
    EXPECT_TRUE(Current().IsCtlEnabled(CCurrentViewerPage::kShowButton)) << "rows are selected";
}

TEST_F(DataViewerTest, ClearingDropsTheRowsOfTheFieldsOrAllAndAlwaysTellsTheSource)
{
    FillCurrent({ Row(u"T::a"), Row(u"$v") }, {}, { Row(u"T::c") });
    m_current.names = { u"T::a", u"$v", u"T::c" };
    const ViewerListDataSpec::FieldList fields = { { { u"T", u"a", 1 }, u"a + 1" }, { { u"T", u"c", 1 }, u"c" },
        { { u"T", u"gone", 1 }, u"" } };
    m_sheet->ClearCurrent(false, &fields);
    EXPECT_EQ(m_current.removeAsked, (std::set<Vireo::unistring> { u"T::a", u"T::c", u"T::gone" }));
    CurrentViewerData& data = Current().GetData();
    ASSERT_EQ(data.GetItemCount(), 1);
    EXPECT_EQ(data.GetItemText(0, 0), Vireo::unistring(u"$v"));
    EXPECT_EQ(m_current.clears, (std::vector<std::pair<bool, bool>> { { false, true } }));

    m_sheet->ClearCurrent(true, nullptr);
    EXPECT_EQ(data.GetItemCount(), 0);
    m_current.clears.clear();
    m_sheet->ClearCurrent(true, nullptr);
    EXPECT_EQ(m_current.clears, (std::vector<std::pair<bool, bool>> { { true, true } })) << "an empty list";

    // Closing a file empties the page and forgets the stored account.
    FillCurrent({ Row(u"$w") }, {}, {});
    gDebugAuthUserName = u"Tester";
    gDebugAuthPassword.Assign(u"pw");
    m_session.CloseFileUser(m_file);
    m_fu = nullptr;
    EXPECT_EQ(data.GetItemCount(), 0);
    EXPECT_TRUE(gDebugAuthUserName.empty());
    EXPECT_TRUE(gDebugAuthPassword.empty());
}

TEST_F(DataViewerTest, WatchExpressionsListOnOneLineAndAreSavedAsTyped)
{
    WatchViewerData& data = Watch().GetData();
    data.SetExpressions({ u"Get ( AccountName )", u"Let ( [\r\tx = 1 ] ;\rx )" });
    Vireo::unistring text = u"kept";
    EXPECT_TRUE(data.GetName(2, text, true));
    EXPECT_EQ(text, Vireo::unistring(u"kept"));
    EXPECT_TRUE(data.GetName(1, text, true));
    EXPECT_EQ(text, Vireo::unistring(u"Let ( [  x = 1 ] ; x )"));
    EXPECT_TRUE(data.GetName(1, text, false));
    EXPECT_EQ(text, Vireo::unistring(u"Let ( [\r\tx = 1 ] ;\rx )"));

    XRegistry registry;
    Watch().SaveList(registry);
    Vireo::unistring stored;
    ASSERT_TRUE(registry.Read(u"Watch List\\Watch1", u"Expression", stored));
    EXPECT_EQ(stored, Vireo::unistring(u"Let ( [\r\tx = 1 ] ;\rx )"));
    Current().SaveColumnWidths(registry);
    int32_t width = 0;
    EXPECT_TRUE(registry.Read(u"Dialogs\\6523", u"One", width, -1));
    EXPECT_EQ(width, int32_t(Current().GetList()->GetColumnWidth(2)));
    EXPECT_FALSE(registry.Exists(u"Dialogs\\6523", u"Three"));
}
