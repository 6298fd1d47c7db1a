#include "ProgramShellFixture.h"

#include "ImportAnswers.h"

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
        ASSERT_TRUE(AppCommandEnabled(&window, 50219, false));

        // Cancel: nothing asked further.
        headless.answerModal(Press(2));
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, false, true));
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        bool requestOffered = true, sheetEnabled = true;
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
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, false, true));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_FALSE(requestOffered) << "no XML is read from the network";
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
        EXPECT_TRUE(AppExecuteCommand(&window, 50219, false, true));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        const std::string alert = LastAlert();
        EXPECT_EQ(alert, "The XML data cannot be read (waiting.xml, line 1: the XML does not hold records).");
        EXPECT_EQ(Column(window, u"Waiting_list", u"Name").size(), 2u);
    });
}
