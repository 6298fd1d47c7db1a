/*
 * Takes an import from an ODBC data source through its dialogs, against a small SQLite database
 * built anew for each fixture test. Answers to the modal dialogs are queued before the menu
 * command runs, and the command uses them up in order; a count of zero afterwards shows that every
 * expected dialog came. What a handler sees in a dialog goes into local variables that are checked
 * once the command has returned. The failure test looks at the alerts and at both databases, and
 * the name-shortening test needs neither window nor source.
 */
#include "../app/ProgramShellFixture.h"

#include "DialogControls.h"
#include "ImportAnswers.h"
#include "ODBCTestSource.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "importexport/XPasswordDialog.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using namespace import_answers;

// The data-source chooser: the listed names are noted, the source chosen.
NSModalAnswer ChooseSource(const std::string& dsn, std::vector<std::string>* listed = nullptr)
{
    // The name is captured by value because the answer runs only later, when the chooser opens.
    // The listed pointer is copied too, so the vector it points to must live until the command has
    // returned.
    return Act([=](NSWindow* w) {
        if (listed)
            *listed = tn::test::DialogListRows(*w, 100);
        tn::test::DialogPickRow(*w, 100, dsn);
        CocoaPerformClick(w->contentView()->viewWithTag(1));
    });
}

class ODBCImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // driver gets this one message and not a row of dialog failures.
        ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
        // The rows are picked for the query and the import: visits 3, 1, 7 and 5 out of order, a
        // quote inside a name, a letter outside ASCII and a NULL.
        ASSERT_EQ(source.Sql("CREATE TABLE Referrals (Name TEXT, Visits INTEGER, Town TEXT);"
                             "INSERT INTO Referrals VALUES ('Anna Berg', 3, 'Lund'), ('Jonas Lind', 1, 'Malmö'),"
                             "('Maja O''Hara', 7, 'Ystad'), ('Erik Sund', 5, NULL);"),
            "");
    }
    tn::test::ODBCTestSource source;
};

}

// File > Import Records > ODBC Data Source: the source is chosen, the login
// asked with a masked password, the statement built on the builder's pages,
// and its rows go into a new table.
TEST_F(ODBCImportTest, BuildsTheQueryAndImportsItsRows)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow& window) {
        ASSERT_TRUE(AppCommandEnabled(&window, 50218, Scripted::No));
        std::vector<std::string> listed;
        // These flags start with the opposite of what is expected, so a handler that never ran
        // fails the test.
        bool masked = false, keepEnabled = true;
        std::string prompt;
        std::string built, selectText, whereText, orderText, available, caption;
        bool okWhileEmpty = true;
        headless.answerModal(ChooseSource(source.Dsn(), &listed));
        headless.answerModal(Act([&](NSWindow* w) {
            // The cast gives null for an ordinary text field, so this tells whether the password
            // is masked.
            masked = NSDynamicCast<NSSecureTextField>(w->contentView()->viewWithTag(101)) != nullptr;
            prompt = ControlText(w, 105);
            keepEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(100))->isEnabled();
            NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(102))->setStringValue("reception");
            // A semicolon separates the attributes of an ODBC connection string. The login must
            // pass this password on as one value, not as a password followed by a second PWD.
            NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(101))->setStringValue("s3cret;PWD=x");
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        bool kindOffered = true;
        headless.answerModal(Act([&](NSWindow* w) {
            for (int tag : { 100, 101, 102 })
                kindOffered = kindOffered && NSDynamicCast<NSControl>(w->contentView()->viewWithTag(tag))->isEnabled();
            // This click opens the query builder, whose answer is queued next and runs inside this
            // handler. When the click returns, the builder has closed and field 104 holds its
            // statement.
            CocoaPerformClick(w->contentView()->viewWithTag(105));
            built = ControlText(w, 104);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(Act([&](NSWindow* w) {
            caption = w->title();
            okWhileEmpty = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1))->isEnabled();
            PagePick(w, kSelect, 105, "Referrals");
            // The third round picks "Name" once more. The expected SELECT lists the column once,
            // so adding it twice must have no effect.
            for (const char* column : { "Name", "Visits", "name" }) {
                PagePick(w, kSelect, 106, column == std::string("name") ? "Name" : column);
                PageClick(w, kSelect, 100);
            }
            selectText = PageText(w, kSelect, 102);
            // Visits > 2, then OR Town = 'Malmö'.
            PageChoose(w, kWhere, 106, 1);
            PageChoose(w, kWhere, 108, 2);
            PageClick(w, kWhere, 110);
            PageType(w, kWhere, 113, u"2");
            PageClick(w, kWhere, 100);
            PageChoose(w, kWhere, 106, 0);
            PageChoose(w, kWhere, 108, 0);
            PageClick(w, kWhere, 118);
            // The quotes typed here must be doubled in the statement. The whole entry then becomes
            // one literal that matches no name, and Visits > 2 alone decides which rows come.
            PageType(w, kWhere, 113, u"Malmö' OR '1'='1");
            PageClick(w, kWhere, 100);
            whereText = PageText(w, kWhere, 102);
            // Visits descending, then Name.
            available = PageText(w, kOrderBy, 102);
            // A row moves with the order chosen; the radios then set the
            // order of the chosen row that is selected.
            PagePick(w, kOrderBy, 105, "Referrals.Visits");
            // Descending is set before Visits is moved over and goes along with it. Name is moved
            // next, then picked in the chosen list and set to ascending there, which the statement
            // shows as no keyword.
            PageClick(w, kOrderBy, 112);
            PageClick(w, kOrderBy, 106);
            PagePick(w, kOrderBy, 105, "Referrals.Name");
            PageClick(w, kOrderBy, 106);
            PagePick(w, kOrderBy, 110, "Referrals.Name");
            PageClick(w, kOrderBy, 111);
            PageClick(w, kOrderBy, 100);
            orderText = PageText(w, kOrderBy, 102);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(IntoNewTable());
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50218, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        EXPECT_EQ(listed, (std::vector<std::string> { source.Dsn() }));
        EXPECT_TRUE(masked);
        EXPECT_EQ(prompt, "Enter the account name and password for “" + source.Dsn() + "”.");
        EXPECT_FALSE(keepEnabled) << "a login is kept only for a stored import";
        EXPECT_EQ(caption, "SQL Query Builder for \"" + source.Dsn() + "\"");
        EXPECT_FALSE(okWhileEmpty);
        EXPECT_FALSE(kindOffered) << "a running import keeps its statement's kind";
        EXPECT_EQ(selectText, "SELECT \"Referrals\".\"Name\", \"Referrals\".\"Visits\"\rFROM \"Referrals\"");
        // Each page adds its clause to the text of the page before, so the expected strings are
        // built on each other too.
        EXPECT_EQ(whereText, selectText + "\rWHERE \"Referrals\".\"Visits\" > 2 OR \"Referrals\".\"Name\" = 'Malmö'' OR ''1''=''1'");
        EXPECT_EQ(orderText, whereText + "\rORDER BY \"Referrals\".\"Visits\" DESC, \"Referrals\".\"Name\"");
        EXPECT_EQ(built, orderText);
        // Of the visits 3, 1, 7 and 5 the condition drops the 1, and descending order gives 7, 5,
        // 3. The names must follow in the same order, with the quote in O'Hara single again.
        EXPECT_EQ(Column(window, u"PracticeODBC", u"Name"), (std::vector<std::string> { "Maja O'Hara", "Erik Sund", "Anna Berg" }));
        EXPECT_EQ(Column(window, u"PracticeODBC", u"Visits"), (std::vector<std::string> { "7", "5", "3" }));
    });
}

// A source that cannot be reached, a statement the source rejects and one
// that is not a single SELECT each give their alert and import nothing;
// the source's data stays as it was.
TEST_F(ODBCImportTest, FailuresAlertAndImportNothing)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow& window) {
        // Cancel in the chooser asks nothing more.
        headless.answerModal(Press(2));
        EXPECT_TRUE(AppExecuteCommand(&window, 50218, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // The first statement fails because the source has no such table. The second would run
        // there but is not a SELECT; the row count after the loop shows that it was never carried
        // out.
        for (const char* statement : { "SELECT Nothing FROM Nowhere", "DELETE FROM Referrals" }) {
            headless.answerModal(ChooseSource(source.Dsn()));
            headless.answerModal(Press(1));
            std::string stillOpen;
            headless.answerModal(Act([&](NSWindow* w) {
                NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(104))->setStringValue(statement);
                CocoaPerformClick(w->contentView()->viewWithTag(1));
                // Read after OK was pressed: the text is still there, so a refused statement
                // leaves the dialog open for correction. Cancel then ends it.
                stillOpen = ControlText(w, 104);
                CocoaPerformClick(w->contentView()->viewWithTag(2));
            }));
            // Queued after the dialog's handler but used within it, when the click on OK brings up
            // the alert.
            headless.answerModal(kAlertOK);
            // Clears what the round before left, since an old alert with the same wording would
            // otherwise satisfy the check.
            sAlert.ClearLastRequest();
            EXPECT_TRUE(AppExecuteCommand(&window, 50218, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_EQ(LastAlert(), "The SQL statement is not valid. Check it and try again.") << statement;
            EXPECT_EQ(stillOpen, statement);
        }
        EXPECT_EQ(source.Sql("SELECT count(*) FROM Referrals;"), "4\n");

        tn::test::ODBCTestSource broken("NoDriver");
        {
            // The source stays listed and can be chosen, but its driver path leads nowhere, so the
            // failure comes only when the connection is made, after the login. The unnamed stream
            // closes at the end of the statement, so the text is on disk before the chooser opens.
            std::ofstream(broken.Database().parent_path() / "odbc.ini", std::ios::trunc)
                << "[ODBC Data Sources]\nNoDriver = x\n\n[NoDriver]\nDriver = /nonexistent/libnothing.so\n";
        }
        headless.answerModal(ChooseSource("NoDriver"));
        headless.answerModal(Press(1));
        headless.answerModal(kAlertOK);
        sAlert.ClearLastRequest();
        EXPECT_TRUE(AppExecuteCommand(&window, 50218, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(LastAlert(), "A connection to the data source could not be made.");
        for (const char16_t* table : { u"PracticeODBC", u"NoDriver" })
            EXPECT_EQ(window.GetFileUser().GetSchema().FindTable(table), 0u);
    });
}

// The login names a long data source by its first 30 characters as the
// reader sees them: a letter with its combining mark counts once.
TEST(ODBCLoginTest, ShortensTheDataSourceNameByGraphemes)
{
    const std::u16string accented = u"e\u0301";
    std::u16string longName;
    for (int i = 0; i < 40; ++i)
        longName += accented;
    // Sizes are in UTF-16 units. The short name stays at 9, and 45 plain letters are cut to 30.
    // The accented name has 40 letters of two units each; 30 of them make 60, where a cut by units
    // would have left only 15 letters.
    const struct {
        std::u16string name;
        size_t units;
    } cases[] = { { u"Referrals", 9 }, { std::u16string(45, u'x'), 30 }, { longName, 60 } };
    for (const auto& c : cases)
        EXPECT_EQ(XPasswordDialog::ShortenedName(Vireo::unistring(c.name), 30).size(), c.units);
}
