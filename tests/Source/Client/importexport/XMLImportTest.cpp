#include "../app/ProgramShellFixture.h"

#include "ImportAnswers.h"
#include "LoopbackWebServer.h"
#include "SqliteCli.h"
#include "CommandOutput.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBData.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tn::test::HeadlessApp;
using namespace import_answers;

}

// File > Import Records > XML Data Source: the dialog asks for the XML
// file and, when one is to be used, the style sheet; the records go into a
// new table named after the source's table. Cancel and a damaged source
// import nothing.
TEST(XMLImportTest, TheXMLDataSourceDialogChoosesTheFileAndStyleSheet)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir dir;
        const fs::path xml = dir / "waiting.xml";
        std::ofstream(xml) << "<waiting><p name=\"Anna Berg\" since=\"11/2/2026\"/><p name=\"Jonas Lind\" since=\"12/1/2026\"/></waiting>";
        const fs::path xsl = dir / "waiting.xsl";
        std::ofstream(xsl) << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                              "xmlns=\"urn:tablinum-nova:records\"><xsl:template match=\"/waiting\"><records table=\"Waiting list\">"
                              "<fields><field name=\"Name\"/><field name=\"Since\" type=\"date\"/></fields>"
                              "<xsl:for-each select=\"p\"><record><value><xsl:value-of select=\"@name\"/></value>"
                              "<value><xsl:value-of select=\"@since\"/></value></record></xsl:for-each></records>"
                              "</xsl:template></xsl:stylesheet>";
        ASSERT_TRUE(AppCommandEnabled(&window, 50219, Scripted::No));

        // Cancel: nothing asked further.
        headless.answerModal(Press(2));
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        bool requestOffered = false, sheetEnabled = true;
        std::string xmlName, xslName;
        headless.answerModal(Act([&](NSWindow* w) {
            requestOffered = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(101))->isEnabled();
            sheetEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(113))->isEnabled();
            CocoaPerformClick(w->contentView()->viewWithTag(103));
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            CocoaPerformClick(w->contentView()->viewWithTag(113));
            xmlName = ControlText(w, 104);
            xslName = ControlText(w, 114);
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(PickFile(xml));
        headless.answerModal(PickFile(xsl));
        headless.answerModal(IntoNewTable());
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(requestOffered) << "XML is read from the web too";
        EXPECT_FALSE(sheetEnabled) << "until a style sheet is to be used";
        EXPECT_EQ(xmlName, "“waiting.xml”");
        EXPECT_EQ(xslName, "“waiting.xsl”");
        EXPECT_EQ(Column(window, u"Waiting_list", u"Name"), (std::vector<std::string> { "Anna Berg", "Jonas Lind" }));
        EXPECT_EQ(Column(window, u"Waiting_list", u"Since").size(), 2u);

        // Without the style sheet the source is of another grammar: an
        // alert naming it, nothing added.
        headless.answerModal(Act([&](NSWindow* w) {
            CocoaPerformClick(w->contentView()->viewWithTag(103));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(PickFile(xml));
        headless.answerModal(kAlertOK);
        sAlert.ClearLastRequest();
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        const std::string alert = LastAlert();
        EXPECT_EQ(alert, "The XML data cannot be read (waiting.xml, line 1: the XML does not hold records).");
        EXPECT_EQ(Column(window, u"Waiting_list", u"Name").size(), 2u);
    });
}

namespace {

// The request choice of an XML dialog: its radio clicked and the address typed.
void TypeAddress(NSWindow* w, int radio, int edit, const std::string& address)
{
    CocoaPerformClick(w->contentView()->viewWithTag(radio));
    NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(edit))->setStringValue(address);
}

// A copy of the waiting list and its style sheet in a folder, and the names
// xsltproc finds in the records the sheet makes of it.
std::string WriteWaitingList(const fs::path& folder)
{
    std::ofstream(folder / "waiting.xml") << "<waiting><p name=\"Anna Berg\"/><p name=\"Jonas Lind\"/></waiting>";
    std::ofstream(folder / "waiting.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
           "xmlns=\"urn:tablinum-nova:records\"><xsl:template match=\"/waiting\"><records table=\"Waiting list\">"
           "<fields><field name=\"Name\"/></fields><xsl:for-each select=\"p\"><record><value>"
           "<xsl:value-of select=\"@name\"/></value></record></xsl:for-each></records></xsl:template>"
           "</xsl:stylesheet>";
    return tn::test::CommandOutput("xsltproc --nonet '" + (folder / "waiting.xsl").string() + "' '"
        + (folder / "waiting.xml").string() + "' | xmllint --xpath \"//*[local-name()='record']/*[1]/text()\" -");
}

// The names of the waiting list as sqlite3 reads them from the file.
std::string StoredNames(TNDocWindow& window)
{
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t table = schema.FindTable(u"Waiting_list");
    if (!table)
        return {};
    return tn::test::Cli(window.GetFileUser().GetFile().GetPath(), "SELECT "
            + Vireo::DBSchema::ColumnName(schema.FindField(table, u"Name")) + " FROM "
            + Vireo::DBSchema::TableName(table) + " ORDER BY rid;", true) + "\n";
}

}

// The XML Data Source dialog reads the source and its style sheet from web
// addresses: the records are those xsltproc makes of the same files. An
// address that is not http or https is refused in the dialog; a redirect
// to a file: address and an https server whose certificate does not verify
// each end in an alert naming the address, and add nothing.
TEST(XMLImportTest, TheXMLDataSourceDialogReadsFromTheWeb)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        tn::test::TempDir dir;
        const std::string expected = WriteWaitingList(dir.path());
        ASSERT_EQ(expected, "Anna Berg\nJonas Lind\n");
        ASSERT_TRUE(tn::test::LoopbackWebServer::MakeSelfSigned(dir / "cert.pem", dir / "key.pem"));
        tn::test::LoopbackWebServer web(dir.path());
        tn::test::LoopbackWebServer tls(dir.path(), dir / "cert.pem", dir / "key.pem");
        ASSERT_TRUE(web.Started() && tls.Started());

        bool urlEnabled = false, sheetUrlEnabled = true, fileButton = true;
        std::string refused;
        headless.answerModal(Act([&](NSWindow* w) {
            TypeAddress(w, 101, 105, "file:///etc/passwd");
            urlEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(105))->isEnabled();
            fileButton = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(103))->isEnabled();
            sheetUrlEnabled = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(115))->isEnabled();
            CocoaPerformClick(w->contentView()->viewWithTag(1));
            refused = LastAlert();
            TypeAddress(w, 101, 105, "  " + web.URL("/waiting.xml") + " ");
            CocoaPerformClick(w->contentView()->viewWithTag(119));
            TypeAddress(w, 111, 115, web.URL("/waiting.xsl"));
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        }));
        headless.answerModal(kAlertOK);
        headless.answerModal(IntoNewTable());
        headless.answerModal(Press(1)); // the summary
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_TRUE(urlEnabled);
        EXPECT_FALSE(fileButton) << "while the source is a web address";
        EXPECT_FALSE(sheetUrlEnabled) << "until a style sheet is to be used";
        EXPECT_EQ(refused, "Enter a web address that begins with http:// or https://.");
        EXPECT_EQ(StoredNames(window), expected);

        const struct {
            const char* name;
            std::string source;
            std::string alert;
        } cases[] = {
            { "a redirect to a file", web.URL("/to-a-file"),
                "The XML data cannot be read (to-a-file: the address cannot be read)." },
            { "an unverified certificate", tls.URL("/waiting.xml", true),
                "The XML data cannot be read (waiting.xml: the server's certificate does not verify)." },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string source = c.source;
            headless.answerModal(Act([source](NSWindow* w) {
                TypeAddress(w, 101, 105, source);
                CocoaPerformClick(w->contentView()->viewWithTag(1));
            }));
            headless.answerModal(kAlertOK);
            sAlert.ClearLastRequest();
            EXPECT_TRUE(AppExecuteCommand(&window, 50219, Scripted::No, Confirm::Yes));
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_EQ(LastAlert(), c.alert);
            EXPECT_EQ(StoredNames(window), expected) << "nothing added";
        }
    });
}
