/*
 * Checks the layouts menu, the scripts menu and the quick find history that a file user object
 * gives out. The fixture opens a fresh copy of the primary file through a session with a scripted
 * login. Items then flattens one menu level into text and command pairs that are compared with
 * literals, so the expected values depend on the layouts and scripts of the primary file as well
 * as on the command numbering. Tests that change the script catalog mark the scripts menu stale
 * before they ask for it again.
 */
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/ScriptMenuCommand.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "framework/XMenu.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScript.h"

#include "AppKit/NSMenu.h"

#include <gtest/gtest.h>

namespace {

using tn::test::ScriptedSessionUI;
using tn::test::TempDir;
using Order = Vireo::TNCatalogOrder;

struct Item {
    std::u16string text;
    uint32_t command;
    friend bool operator==(const Item&, const Item&) = default;
};

// Reads one level and does not descend: a folder shows up as an item whose command is the id of
// its submenu, to be fetched with GetSubMenuByID.
std::vector<Item> Items(const CMacMenu& menu)
{
    std::vector<Item> out;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        Vireo::unistring text;
        menu.GetItemText(short(i), text);
        // Built from pointer and length because an item's text can contain a null character, as
        // "-Draft" does below; reading it as a terminated string would cut it there.
        out.push_back({ std::u16string(text.data(), text.size()), menu.GetCommand(i) });
    }
    return out;
}

// Decimal digits are ASCII, so widening them one by one gives valid UTF-16: 10 becomes u"10".
std::u16string Num(int i)
{
    std::string s = std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

class FileUserMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto path = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        auto ui = std::make_unique<ScriptedSessionUI>();
        ui->logins = { { u"Admin", u"" } };
        // The session gets its UI before the open, so that the scripted login is in place when the
        // file is opened.
        m_session.SetUI(std::move(ui));
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }));
        // Borrowed from m_file, which keeps the object alive; not to be used once TearDown has
        // closed the file.
        m_user = dynamic_cast<TNAppFileUser*>(m_file.get());
        ASSERT_NE(m_user, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so there may be no file
        // to close.
        if (m_file)
            m_session.CloseFileUser(m_file);
    }
    void AddScripts(const std::vector<std::u16string>& names)
    {
        for (const auto& n : names) {
            auto s = Vireo::MakeRefCounted<Vireo::TNScript>();
            s->SetName(Vireo::unistring(n));
            // A failed assertion leaves this helper alone; the calling test carries on with the
            // scripts added so far.
            ASSERT_FALSE(m_user->GetScriptCatalog().AddScript(s));
        }
    }

    // Declared first and so destroyed last, after the session and the file pointer that work on a
    // file in this folder.
    TempDir m_dir;
    TNAppSession m_session;
    Vireo::DBFileUserPtr m_file;
    TNAppFileUser* m_user = nullptr;
};

TEST_F(FileUserMenuTest, TheLayoutsMenuFollowsTheFilesCatalogWithItsFolderAndHiddenLayouts)
{
    XMenu* menu = m_user->CreateLayoutsMenu(false, false, false, nullptr, nullptr);
    ASSERT_NE(menu, nullptr);
    std::vector<Item> items = Items(*menu);
    ASSERT_EQ(items.size(), 4u);
    // The low part of a layout's command is a running index that goes on through folders: Patient
    // Form 0, the two in Lists 1 and 2, Therapists 3, the two in the last folder 4 and 5. A folder
    // takes a submenu id, here 30150, and no index.
    EXPECT_EQ(items[0], (Item { u"Patient Form", 0x80060000u }));
    EXPECT_EQ(items[1], (Item { u"Lists", 30150u }));
    EXPECT_EQ(items[2], (Item { u"Therapists", 0x80060003u }));
    CMacMenu* lists = menu->GetSubMenuByID(30150);
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(Items(*lists), (std::vector<Item> { { u"Patient List", 0x80060001u }, { u"Appointments", 0x80060002u } }));
    CMacMenu* reports = menu->GetSubMenuByID(int(items[3].command));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(Items(*reports),
        (std::vector<Item> { { u"Appointments by Patient", 0x80060004u }, { u"Patient Labels", 0x80060005u } }));
    // The caller destroys a layouts menu. The scripts menu in the tests below is kept by the file
    // user and handed out again.
    menu->Destroy();

    // Hidden layouts shown, after the manage item and its separator.
    menu = m_user->CreateLayoutsMenu(true, true, false, nullptr, nullptr);
    items = Items(*menu);
    // Two leading items plus five from the catalog, one more than before. The leading two take no
    // layout index, so Invoice at position 5 has index 4, which Appointments by Patient had while
    // hidden layouts were left out.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].command, 51187u);
    EXPECT_EQ(items[1].command, 0u);
    EXPECT_EQ(items[5], (Item { u"Invoice", 0x80060004u }));
    menu->Destroy();
}

TEST_F(FileUserMenuTest, SeparatorsFoldersAndDashNames)
{
    Order order;
    AddScripts({ u"-", u"-Draft", u"Deep" });
    auto& scripts = m_user->GetScriptCatalog();
    std::vector<uint32_t> keys = scripts.GetOrder().MemberKeys();
    uint32_t dash = scripts.FindScriptByName(u"-")->GetKey();
    uint32_t draft = scripts.FindScriptByName(u"-Draft")->GetKey();
    uint32_t deep = scripts.FindScriptByName(u"Deep")->GetKey();
    order.AppendMember(keys[0]);
    order.AppendSeparator();
    order.AppendMember(dash);
    order.AppendMember(draft);
    // The second argument keeps this script out of the menu: it gets neither an item nor an index.
    order.AppendMember(keys[1], true);
    // 22 nested folders: the innermost two land in their parent.
    for (int i = 0; i < 22; ++i)
        order.AppendFolder(u"F");
    order.AppendMember(deep);
    for (int i = 0; i < 22; ++i)
        order.AppendEndFolder();
    order.AppendMember(keys[2]);
    scripts.GetOrder() = order;
    // The order was replaced through a reference, so the test itself marks the menu stale before
    // asking for it.
    m_user->InvalidateScriptsMenu();

    XMenu* menu = m_user->GetScriptsMenu(false);
    ASSERT_NE(menu, nullptr);
    std::vector<Item> items = Items(*menu);
    ASSERT_EQ(items.size(), 6u);
    // Indexes run in catalog order: this script 0, the separator 1, the script named "-" 2,
    // "-Draft" 3, Deep 4 inside the folders, the last script 5.
    EXPECT_EQ(items[0], (Item { u"Show Patient List", 0x80000000u }));
    EXPECT_EQ(items[1].command, 0u);
    // A script named with a single dash is shown as a separator, with command 0.
    EXPECT_EQ(items[2].command, 0u);
    // A longer name that starts with a dash stays a normal item, with a null character put before
    // the dash.
    EXPECT_EQ(items[3], (Item { std::u16string(1, u'\0') + u"-Draft", 0x80000003u }));
    EXPECT_EQ(items[4].command, 29400u);
    // Two separators consumed indexes: the last item has index 5.
    EXPECT_EQ(items[5], (Item { u"Export Appointments", 0x80000005u }));
    CMacMenu* level = menu->GetSubMenuByID(29400);
    int depth = 1;
    // Walks down while a level holds nothing but one submenu, whose command lies in 29400 to
    // 29899. It stops at the level with Deep, whose command 0x80000004 is outside that range;
    // counting from 1, that is level 20 of the 22 folders.
    while (level && level->GetItemCount() == 1 && level->GetCommand(0) >= 29400 && level->GetCommand(0) <= 29899) {
        level = level->GetSubMenuByID(int(level->GetCommand(0)));
        ++depth;
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(depth, 20);
    EXPECT_EQ(Items(*level), (std::vector<Item> { { u"Deep", 0x80000004u } }));
    // Asking again with the same argument gives the same menu object.
    EXPECT_EQ(m_user->GetScriptsMenu(false), menu);
}

TEST_F(FileUserMenuTest, ScriptItemsCarryTheCommandsThatCommandRoutingDecodesToTheirPosition)
{
    AddScripts({ u"One", u"Two" });
    m_user->InvalidateScriptsMenu();
    XMenu* menu = m_user->GetScriptsMenu(false);
    // Four scripts of the primary file and the two added. With no folder or separator among them,
    // an item's position equals its script index.
    ASSERT_EQ(menu->GetItemCount(), 6);
    for (int position = 0; position < 6; ++position) {
        // Starts at a value no position has, so a decoder that reports success without writing a
        // result is caught.
        int decoded = -1;
        ASSERT_TRUE(SMC_DecodeScriptCommand(menu->GetCommand(position), decoded)) << position;
        EXPECT_EQ(decoded, position);
    }
}

TEST_F(FileUserMenuTest, ShortcutsGoToTheFirstTenScriptsAndAChangedRequestRefills)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < 9; ++i)
        names.push_back(u"Extra " + Num(i));
    AddScripts(names);
    m_user->InvalidateScriptsMenu();
    XMenu* menu = m_user->GetScriptsMenu(true);
    // Four scripts of the file plus nine added, enough to go past the ten shortcuts: positions 0
    // to 8 get 1 to 9, position 9 gets 0 and position 10 none.
    ASSERT_EQ(menu->GetItemCount(), 13);
    NSMenu* native = menu->GetNativeMenu();
    EXPECT_EQ(native->itemAtIndex(0)->keyEquivalent(), "1");
    EXPECT_EQ(native->itemAtIndex(9)->keyEquivalent(), "0");
    EXPECT_EQ(native->itemAtIndex(10)->keyEquivalent(), "");
    // Nothing was marked stale here; the changed argument is enough to refill the menu without
    // shortcuts.
    menu = m_user->GetScriptsMenu(false);
    EXPECT_EQ(menu->GetItemCount(), 13);
    EXPECT_EQ(menu->GetNativeMenu()->itemAtIndex(0)->keyEquivalent(), "");
}

TEST_F(FileUserMenuTest, QuickFindHistoryKeepsTenNewestWithoutDuplicates)
{
    // Adds t0 to t10, eleven texts for ten places, so t0 drops out and t1 is the oldest, at index
    // 0.
    for (int i = 0; i < 11; ++i)
        m_user->AddToQuickFindHistory(Vireo::unistring(u"t" + Num(i)));
    ASSERT_EQ(m_user->GetCountOfQuickFindHistory(), 10u);
    EXPECT_EQ(m_user->GetQuickFindHistoryAt(0), Vireo::unistring(u"t1"));
    // A text already in the list moves to the newest place, index 9. The count stays 10 and t2
    // becomes the oldest.
    m_user->AddToQuickFindHistory(u"t1");
    EXPECT_EQ(m_user->GetCountOfQuickFindHistory(), 10u);
    EXPECT_EQ(m_user->GetQuickFindHistoryAt(9), Vireo::unistring(u"t1"));
    EXPECT_EQ(m_user->GetQuickFindHistoryAt(0), Vireo::unistring(u"t2"));
    m_user->ClearQuickFindHistory();
    EXPECT_EQ(m_user->GetCountOfQuickFindHistory(), 0u);
}

}
