// What layout mode leaves on disk, read with the tools a user has: the undo
// snapshots in the file (sqlite3), the do-not-ask-again bit in the
// preference file (awk), and ruler units against GNU units.
#include "LayoutModeFixture.h"

#include "app/GenPrefsType.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSAlert.h"
#include "AppKit/NSModalAnswers.h"
#include "Lattice/IEvent.h"
#include "Stratum/HBFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using tn::test::kLastName;

// The command's standard output, trailing newline dropped.
std::string Output(const std::string& command)
{
    std::string out;
    // A command that can't be started gives an empty string, and the exit status is dropped, so
    // callers recognise failure only by text that differs from what they expect.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Single quotes keep the shell from expanding anything in the string, which must hold no single
// quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class LayoutStoredStateTest : public tn::test::LayoutModeTest {
protected:
    // The distinct snapshot anchors (62, window, layout, id) the file holds
    // for a window, as sqlite3 counts them.
    std::string StoredAnchors(uint32_t window)
    {
        char prefix[16];
        // The pattern is the first five key bytes in hex: 62 is 3E, then the window id as eight
        // digits, high byte first, so window 5 gives 3E00000005. Capitals are needed because
        // sqlite's hex() returns capitals.
        std::snprintf(prefix, sizeof prefix, "3E%08X", window);
        // Rows that share their first 13 key bytes count once, so a snapshot spread over several
        // rows is still one.
        const std::string sql = "SELECT count(DISTINCT substr(k, 1, 13)) FROM store WHERE hex(substr(k, 1, 5)) = '"
            + std::string(prefix) + "'";
        // The statement's own quotes stay inside the shell's double ones.
        return Output("sqlite3 -readonly " + Quoted(m_fu->GetHBFile().GetPath().string()) + " \"" + sql + "\"");
    }
    // A selected object moved by dx through the selection, snapping off:
    // one undo step.
    void Move(Vireo::LayoutObject::Key key, double dx)
    {
        SelectionViewManager& selection = *m_w->GetSelectionViewManager();
        Select({ key });
        selection.SetSelection({ key });
        const Vireo::XRect& b = Object(key).GetBounds();
        const Vireo::CoordPoint start { double(b.left), double(b.top) };
        // The three calls form one drag: begun at the object's top left corner, moved sideways to
        // the end point, then finished.
        selection.WillMoveSelection(start);
        selection.MoveSelection(start, { start.x + dx, start.y }, IEvent::kCommandKey);
        selection.DidMovedSelection();
    }
};

TEST_F(LayoutStoredStateTest, TheFileHoldsOneSnapshotPerUndoStepOfEachWindowAndNoneAfterRevert)
{
    ASSERT_FALSE(m_w->OpenLayout(true));
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    ASSERT_FALSE(other->OpenLayout(true));

    Move(kLastName, 20);
    Move(kLastName, 10);
    ASSERT_EQ(m_w->GetCommandManager().UndoCount(), 2u);
    // This window gets its snapshot directly, without a move. A count that ignored the window id
    // would give 3 for both windows instead of 2 and 1.
    ASSERT_FALSE(LMU_Command::SnapShotCommand(*other, Vireo::kUndoFormat, Vireo::kSnapshotPlain, true, true));
    EXPECT_EQ(StoredAnchors(m_w->GetWindowID()), "2");
    EXPECT_EQ(StoredAnchors(other->GetWindowID()), "1") << "each window's snapshots under its own id";

    ASSERT_TRUE(LAY_Revert(*m_w, false, true));
    // A failed query would give an empty string, not "0", so this can't pass just because sqlite3
    // didn't answer.
    EXPECT_EQ(StoredAnchors(m_w->GetWindowID()), "0");
    EXPECT_EQ(StoredAnchors(other->GetWindowID()), "1") << "the other window keeps its own";
    ASSERT_TRUE(m_session.CloseWindow(*other, true));
}

TEST_F(LayoutStoredStateTest, TheDoNotAskAgainBoxReachesThePreferenceFileOnlyWithSaveOrDiscard)
{
    const std::string file = CFPreferencesFilePath(kCFPreferencesCurrentApplication);
    // Dividing by 8192 and taking the remainder by 2 isolates one bit: 8197 gives 1, 16384 gives 2
    // and so 0. If awk finds no matching line or no file, the result is empty.
    const std::string awk = "awk -F '\\t' '$1 == \"Preferences:AppGenOptions\" && $2 == \"i\" { print int($3 / 8192) % 2 }' "
        + Quoted(file) + " 2>/dev/null";
    const uint16_t saved = gGenPrefs.options;
    // Tests run before this one in the same program may have written the file.
    const std::string before = Output(awk);
    // Cancel has to come first: it expects the file as it was before the test, and the discard
    // round changes it.
    const struct {
        NSModalResponse answer;
        std::string bit;
    } cases[] = {
        { NSAlertSecondButtonReturn, before },  // Cancel: nothing written
        { NSAlertThirdButtonReturn, "1" },  // discard
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Cleared in each round so that leaving layout mode asks again.
        gGenPrefs.options &= uint16_t(~kSaveLayoutWithoutAsking);
        if (m_w->GetUserMode() != Vireo::DataEntryView::kLayoutMode) {
            ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        }
        ASSERT_FALSE(m_w->OpenLayout(true));
        // The move gives the layout an unsaved change to ask about.
        Move(kLastName, 20);
        NSModalAnswer ticked;
        ticked.response = c.answer;
        ticked.suppression = true;
        // The answer is queued before the mode change, because the alert is answered inside that
        // call. A count of 0 afterwards shows it was taken.
        m_app.answerModal(ticked);
        (void)m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert was shown";
        EXPECT_EQ(Output(awk), c.bit);
    }
    gGenPrefs.options = saved;
}

TEST_F(LayoutStoredStateTest, RulerUnitsConvertAsGnuUnitsConvertsThem)
{
    // For example, 72 points are 1 inch or 2.54 cm, and 31999 points are about 444.43 inches.
    const struct {
        double points;
        int16_t units;
        const char* target;
    } cases[] = {
        { 72, 0, "inch" },
        { 31999, 0, "inch" },
        { 1, 0, "inch" },
        { 72, 1, "cm" },
        { 31999, 1, "cm" },
        { 31999, 2, "postscriptpoint" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " to " + c.target);
        // Terse output is a bare number that strtod can read, and 12 digits are well within the
        // tolerance below.
        const std::string shown = Output("units -t -d 12 " + Quoted(std::to_string(int(c.points)) + " postscriptpoint") + " "
            + Quoted(c.target));
        ASSERT_FALSE(shown.empty()) << "GNU units answered";
        const double expected = std::strtod(shown.c_str(), nullptr);
        for (bool vertical : { false, true }) {
            // The tolerance is relative but never below 1e-9, which matters for 1 point, about
            // 0.0139 inch.
            EXPECT_NEAR(PixelsToUnits(*m_w, c.points, c.units, vertical), expected, 1e-9 * std::max(1.0, expected));
            // The way back starts from the tool's number, not from the result above, so errors in
            // the two functions can't cancel out.
            EXPECT_NEAR(UnitsToPixels(*m_w, expected, c.units, vertical), c.points, 1e-9 * c.points);
        }
    }
}

}
