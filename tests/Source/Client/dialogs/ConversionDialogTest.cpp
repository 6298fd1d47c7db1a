/*
 * Takes CConversionDlog through its two steps, the dialog with its optional rename and then the
 * save panel, with real files in a temporary folder. AnswerDialog and AnswerPanel queue the
 * answers in the order in which the modal runs will take them, so a test queues the dialog's
 * answer first and one panel answer for each time the panel should appear. While they run, the
 * answers note what the window offered in the fixture's members, and the tests compare these with
 * the destination, the old file's location and the files on disk.
 */
#include "HeadlessApp.h"
#include "DialogControls.h"
#include "TempDir.h"
#include "app/CConversionDlog.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using tn::test::DialogControl;
using tn::test::HeadlessApp;
using tn::test::TempDir;

namespace {

class ConversionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A suppressed alert takes no answer from the queue, so the queued ones stay in step with
        // the dialog and its panels. Its request is still recorded, which is what LastAlert reads.
        gSuppressAlerts = true;
        sAlert.ClearLastRequest();
        NSModalAnswers::clear();
        std::ofstream(m_old) << "old";
    }
    void TearDown() override { gSuppressAlerts = false; }

    // The last alert's texts, or "" when none was asked for.
    std::string LastAlert() const
    {
        const auto& last = sAlert.GetLastRequest();
        if (!last)
            return "";
        std::string text;
        for (const auto& p : last->params)
            text += p.ToUTF8();
        return text + last->explanation.ToUTF8();
    }

    // The dialog answered: the new name typed when renaming, then OK, and
    // Cancel when told (for a dialog that stays open).
    void AnswerDialog(std::optional<std::string> rename, bool thenCancel = false)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [this, rename, thenCancel](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  // The proposal and the enabled state are read before the first
                                  // click, because the rename check box and the typing below
                                  // change both.
                                  m_proposed = NSDynamicCast<NSTextField>(DialogControl(*w, CConversionDlog::kNewNameEdit))
                                                   ->stringValue();
                                  m_editEnabledAtFirst
                                      = NSDynamicCast<NSControl>(DialogControl(*w, CConversionDlog::kNewNameEdit))->isEnabled();
                                  if (rename) {
                                      // The box is ticked before the name is set, since the edit
                                      // field is disabled until then.
                                      CocoaPerformClick(DialogControl(*w, CConversionDlog::kRenameCheck));
                                      NSDynamicCast<NSTextField>(DialogControl(*w, CConversionDlog::kNewNameEdit))
                                          ->setStringValue(*rename);
                                  }
                                  CocoaPerformClick(DialogControl(*w, 1));
                                  // After a refused rename the dialog is still open, so button 2
                                  // is needed to end its modal run.
                                  if (thenCancel)
                                      CocoaPerformClick(DialogControl(*w, 2));
                              } });
    }
    // The save panel answered with the path chosen (none: the proposed one).
    void AnswerPanel(NSModalResponse response, std::optional<std::filesystem::path> chosen = {})
    {
        NSModalAnswers::push({ response, 0, [this, chosen](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  ASSERT_NE(panel, nullptr);
                                  // One entry is added for each panel shown, so comparing the
                                  // whole vector also checks how often the panel came.
                                  m_panelNames.push_back(panel->nameFieldStringValue());
                                  panel->setURL(chosen ? *chosen : panel->directoryURL() / panel->nameFieldStringValue());
                              } });
    }

    HeadlessApp app;
    TempDir m_dir;
    // Built from m_dir, which therefore has to be declared before it.
    const std::filesystem::path m_old = m_dir / "Praxis.tnp12";
    std::string m_proposed;
    // Starts as true so that the check for false fails if the dialog's answer never ran.
    bool m_editEnabledAtFirst = true;
    std::vector<std::string> m_panelNames;
};

}

// Without a rename the proposal is a new name beside the old file; the old
// file's own path is refused until another is chosen.
TEST_F(ConversionDialogTest, TheConvertedFileNeedsAPathOfItsOwnUnlessTheOldFileIsRenamed)
{
    std::filesystem::path dest;
    AnswerDialog(std::nullopt);
    // The first panel picks the old file's own path, which brings the alert and a second panel.
    // That one accepts the proposed name, so all three answers are used and dest ends as "Praxis
    // Converted.tnp12".
    AnswerPanel(NSModalResponseOK, m_old);
    AnswerPanel(NSModalResponseOK);
    CConversionDlog dialog(m_old, dest);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_NE(LastAlert().find("different name"), std::string::npos) << LastAlert();
    EXPECT_EQ(m_panelNames, (std::vector<std::string> { "Praxis Converted.tnp12", "Praxis Converted.tnp12" }));
    EXPECT_EQ(dest, m_dir / "Praxis Converted.tnp12");
    EXPECT_EQ(dialog.GetOldFileLocation(), m_old);
    EXPECT_FALSE(m_editEnabledAtFirst) << "the new name waits for the check box";
    EXPECT_EQ(m_proposed, "Praxis Damaged.tnp12");
}

// Renamed, the old file leaves its name to the converted file; a cancelled
// panel gives it back.
TEST_F(ConversionDialogTest, ARenamedOldFileLeavesItsNameToTheConvertedFileUntilThePanelIsCancelled)
{
    // Both passes use the same old file. The pass that succeeds leaves it renamed and so moves it
    // back at its end; the cancelled pass counts on the dialog to do that.
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel);
        std::filesystem::path dest;
        m_panelNames.clear();
        AnswerDialog("Praxis Old.tnp12");
        AnswerPanel(cancel ? NSModalResponseCancel : NSModalResponseOK);
        CConversionDlog dialog(m_old, dest);
        EXPECT_EQ(dialog.DoModal(), cancel ? 2 : 1);
        EXPECT_EQ(m_panelNames, std::vector<std::string> { "Praxis.tnp12" });
        if (cancel) {
            EXPECT_TRUE(std::filesystem::exists(m_old));
            EXPECT_FALSE(std::filesystem::exists(m_dir / "Praxis Old.tnp12"));
            continue;
        }
        // The converted file gets the old file's original path, which the rename has freed.
        EXPECT_EQ(dest, m_old);
        EXPECT_EQ(dialog.GetOldFileLocation(), m_dir / "Praxis Old.tnp12");
        EXPECT_TRUE(std::filesystem::exists(m_dir / "Praxis Old.tnp12"));
        EXPECT_FALSE(std::filesystem::exists(m_old));
        std::filesystem::rename(m_dir / "Praxis Old.tnp12", m_old);
    }
}

// Renamed aside, the old file under its new name is no destination either.
TEST_F(ConversionDialogTest, TheRenamedOldFileIsRefusedAsTheDestination)
{
    std::filesystem::path dest;
    AnswerDialog("Praxis Old.tnp12");
    // Here the refused path is the file's new name, not m_old. The second panel accepts the
    // proposal, and dest becomes m_old, the path that was refused when nothing was renamed.
    AnswerPanel(NSModalResponseOK, m_dir / "Praxis Old.tnp12");
    AnswerPanel(NSModalResponseOK);
    CConversionDlog dialog(m_old, dest);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the panel came again";
    EXPECT_NE(LastAlert().find("different name"), std::string::npos) << LastAlert();
    EXPECT_EQ(dest, m_old);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Praxis Old.tnp12"));
}

// A name that exists, or one that leaves the folder, is refused: the alert
// shows, the dialog stays open and nothing moves.
TEST_F(ConversionDialogTest, ARenameThatCannotBeDoneKeepsTheDialogOpen)
{
    std::ofstream(m_dir / "Taken.tnp12") << "other";
    for (const char* name : { "Taken.tnp12", "../Elsewhere.tnp12", "" }) {
        SCOPED_TRACE(name);
        sAlert.ClearLastRequest();
        std::filesystem::path dest;
        // No panel answer is queued: a rename that fails must not get as far as choosing a
        // destination.
        AnswerDialog(name, true);
        CConversionDlog dialog(m_old, dest);
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "no save panel";
        EXPECT_NE(LastAlert().find("could not be renamed"), std::string::npos) << LastAlert();
        EXPECT_TRUE(std::filesystem::exists(m_old));
        EXPECT_EQ(dialog.GetOldFileLocation(), m_old);
    }
    // The file that already had the name must keep its content, so the refused rename did not
    // write over it.
    std::ifstream taken(m_dir / "Taken.tnp12");
    std::string text;
    taken >> text;
    EXPECT_EQ(text, "other");
}
