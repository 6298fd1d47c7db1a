// Manage Themes over a copy of the primary file: the themes with the
// layouts that use them, copies under names of their own, deletion
// refused for a theme in use and never done to the classic theme, and OK
// keeping or Cancel dropping the changes.
#include "../scripts/ScriptRuntimeFixture.h"

#include "DialogControls.h"
#include "app/TNAppFileUser.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "schema/DefineThemeDlog.h"
#include "text/XScrap.h"

#include "cocoa/MFTableView.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSWindow.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNThemeCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using D = DefineThemeDlog;
using Rows = std::vector<std::string>;
using tn::test::DialogControl;
using tn::test::DialogListRows;
using tn::test::DialogPickRow;

class ManageThemesTest : public ScriptDialogTest {
protected:
    // Runs the dialog; the action works it and presses the button.
    void Run(std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        EXPECT_FALSE(DoManageThemesDialog(File()));
    }
    // Each row as "name: count".
    static Rows Listed(NSWindow& w)
    {
        auto& table = *NSDynamicCast<NSTableView>(DialogControl(w, D::kList));
        Rows rows;
        for (NSInteger row = 0; row < table.numberOfRows(); ++row) {
            std::string text;
            for (size_t column = 0; column < 2; ++column) {
                NSRef<NSObject> value = table.dataSource()->tableViewObjectValueForTableColumnRow(table,
                    table.tableColumns()[column].get(), row);
                auto* s = NSDynamicCast<NSString>(value.get());
                text += (column ? ": " : "") + std::string(s ? s->UTF8String() : "");
            }
            rows.push_back(text);
        }
        return rows;
    }
    // What the dialog lists when it opens again.
    Rows Stored()
    {
        Rows rows;
        Run([&](NSWindow& w) {
            rows = Listed(w);
            Click(w, 2);
        });
        return rows;
    }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(DialogControl(w, tag)); }
    static bool Enabled(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSControl>(DialogControl(w, tag))->isEnabled(); }
    static void AnswerAlert(NSModalResponse button) { NSModalAnswers::push({ button, 0, {} }); }
};

const Rows kBuiltIn = { "[Classic]: 4", "[Enlightened]: 3" };
const std::string kTheme = "<tnSnippet type=\"objectList\"><theme name=\"Night\" base=\"Enlightened\" custom=\"yes\"/></tnSnippet>";

// The built-in themes show in brackets with their layouts; copies may be
// made of any theme but the classic one; nothing is edited in this
// edition, and Copy and Paste, developer tools, stay off.
TEST_F(ManageThemesTest, TheThemesShowWithTheLayoutsUsingThem)
{
    Run([&](NSWindow& w) {
        EXPECT_EQ(Listed(w), kBuiltIn);
        EXPECT_EQ(NSDynamicCast<NSControl>(DialogControl(w, D::kCount))->stringValue(), "2 themes");
        EXPECT_TRUE(Enabled(w, D::kImport));
        auto& table = *NSDynamicCast<MFTableView>(DialogControl(w, D::kList));
        // The names' column takes what the count's column leaves.
        ASSERT_EQ(table.tableColumns().size(), 2u);
        const double names = table.tableColumns()[0]->width(), counts = table.tableColumns()[1]->width();
        EXPECT_GE(names, 100);
        EXPECT_DOUBLE_EQ(names + counts, table.frame().size.width);
        struct Case {
            const char* row;
            bool duplicate;
        };
        for (Case c : { Case { "[Classic]", false }, Case { "[Enlightened]", true } }) {
            SCOPED_TRACE(c.row);
            DialogPickRow(w, D::kList, c.row);
            EXPECT_EQ(Enabled(w, D::kDuplicate), c.duplicate);
            EXPECT_TRUE(Enabled(w, D::kDelete));
            EXPECT_FALSE(Enabled(w, D::kEdit));
        }
        // Themes on the clipboard, a custom one selected: still off.
        XScrap::Clear();
        XScrap::PutScrap(XScrap::kType_XMTH, kTheme.data(), int64_t(kTheme.size()));
        DialogPickRow(w, D::kList, "[Enlightened]");
        Click(w, D::kDuplicate);
        for (const char* action : { "copy:", "paste:" }) {
            NSRef<NSMenuItem> item(new NSMenuItem("", action, ""));
            EXPECT_TRUE(table.respondsToSelector(action)) << action;
            EXPECT_FALSE(table.validateMenuItem(*item)) << action;
        }
        table.performSelector("paste:");
        EXPECT_EQ(Listed(w), (Rows { "[Classic]: 4", "[Enlightened]: 3", "Enlightened Copy: 0" }));
        AnswerAlert(NSAlertFirstButtonReturn);
        Click(w, 2);
    });
    EXPECT_EQ(Stored(), kBuiltIn);
}

// Copies get names of their own and count no layout; a theme in use is
// refused with the layout's name, the classic theme is left out of a
// deletion; OK keeps the rest, Cancel (once confirmed) drops it.
TEST_F(ManageThemesTest, CopiesAndDeletionsAreKeptByOKOnly)
{
    Run([&](NSWindow& w) {
        DialogPickRow(w, D::kList, "[Enlightened]");
        Click(w, D::kDuplicate);
        DialogPickRow(w, D::kList, "[Enlightened]");
        Click(w, D::kDuplicate);
        EXPECT_EQ(Listed(w), (Rows { "[Classic]: 4", "[Enlightened]: 3", "Enlightened Copy: 0", "Enlightened Copy 2: 0" }));

        DialogPickRow(w, D::kList, "[Enlightened]");
        sAlert.ClearLastRequest();
        AnswerAlert(NSAlertFirstButtonReturn);
        Click(w, D::kDelete);
        ASSERT_TRUE(sAlert.GetLastRequest());
        EXPECT_EQ(sAlert.GetLastRequest()->params[0].ToUTF8(),
            "The theme “Enlightened” cannot be deleted because the layout “Patient Form” uses it.");

        DialogPickRow(w, D::kList, "[Classic]");
        Click(w, D::kDelete);
        DialogPickRow(w, D::kList, "Enlightened Copy");
        Click(w, D::kDelete);
        EXPECT_EQ(Listed(w), (Rows { "[Classic]: 4", "[Enlightened]: 3", "Enlightened Copy 2: 0" }));
        Click(w, 1);
    });
    const Rows kept = { "[Classic]: 4", "[Enlightened]: 3", "Enlightened Copy 2: 0" };
    EXPECT_EQ(Stored(), kept);

    Run([&](NSWindow& w) {
        DialogPickRow(w, D::kList, "Enlightened Copy 2");
        Click(w, D::kDelete);
        AnswerAlert(NSAlertFirstButtonReturn);
        Click(w, 2);
    });
    EXPECT_EQ(Stored(), kept);
}

// A layout open in layout mode under a changed theme counts for both its
// stored and its current theme, and the current one is not deleted.
TEST_F(ManageThemesTest, AnOpenLayoutCountsForItsChangedTheme)
{
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    ASSERT_FALSE(m_w->OpenLayout(true));
    ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(Vireo::TNTheme::kClassicName));
    Run([&](NSWindow& w) {
        EXPECT_EQ(Listed(w), (Rows { "[Classic]: 5", "[Enlightened]: 3" }));
        Click(w, 1);
    });
}

}
