// Sort Records by a field of a related table, worked through the Sort
// dialog on a private X server as a person works it; the order the window
// then shows is checked against the file read by sqlite3.
#include "ProgramDesktopFixture.h"
#include "ScreenWord.h"

#include <fstream>
#include <map>

using namespace tn::test;

namespace {

class ProgramRelatedSortTest : public ProgramDesktopTest {
protected:
    std::string sqlite(const std::string& sql)
    {
        std::string out;
        RunToEnd({ "sqlite3", "-cmd", ".load " TN_SQLITE_EXTENSION, m_file.string(), sql }, m_server.display(), &out);
        return out;
    }

    std::string clipboard()
    {
        std::string out;
        RunToEnd({ "xclip", "-selection", "clipboard", "-o" }, m_server.display(), &out);
        return out;
    }

    // The record of the list's row as the window copies it after a click
    // beside the row's fields; empty when no copy comes.
    std::string copiedRow(unsigned long window, int y)
    {
        const std::string marker = "(no copy yet)";
        const std::filesystem::path markerFile = m_dir / "marker.txt";
        std::ofstream(markerFile) << marker;
        if (RunToEnd({ "xclip", "-selection", "clipboard", "-i", markerFile.string() }, m_server.display()) != 0
            || !WaitFor([&] { return clipboard() == marker; }))
            return {};
        if (!xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(kBesideFieldsX),
                std::to_string(y), "click", "1" })
            || !xdotool({ "key", "ctrl+c" }))
            return {};
        std::string text;
        WaitFor([&] { return ((text = clipboard()) != marker && !text.empty()) || m_child->poll(); });
        return text == marker ? std::string() : text;
    }

    // Right of the Appointments list's last field (which ends at 800), in a
    // window wide enough for the layout's 900 points.
    static constexpr int kBesideFieldsX = 850;
};

// Records ▸ Sort Records on the Appointments list: the related Patients
// table chosen in the dialog's table pop-up, its LastName moved into the
// sort order, Sort. The list then shows the appointments in the order of
// their patients' last names, as the file gives them through the
// relationship.
TEST_F(ProgramRelatedSortTest, SortRecordsByAFieldOfTheRelatedPatientsTable)
{
    // Dialog coordinates (a dialog has no menu bar): the table pop-up at
    // 20..260 by 18..40, the field list at 20..260 by 48..310, Move at
    // 275..365 by 132..160, the sort order's first row at 380..620 by
    // 67..85, Sort at 530..620 by 518..546.
    constexpr int kPopUpX = 140, kPopUpY = 29, kListLeft = 20, kListTop = 48, kListWidth = 240, kListHeight = 262;
    constexpr int kMoveX = 320, kMoveY = 146, kSortX = 575, kSortY = 532, kOrderTop = 67, kOrderRow = 18;
    // The Records menu's title, and its Sort Records and Unsort rows.
    constexpr int kRecordsMenuX = 389, kSortRecordsItem = 18 * 25 + 3 + 12, kUnsortItem = 19 * 25 + 3 + 12;
    // The list's header is 30 points high over 24 point rows.
    constexpr int kRowsTop = kMenuBarHeight + kTopArea + 30, kRowHeight = 24, kRows = 8;

    const unsigned long window = startAndWait("RelatedSortStart.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    for (const char* tool : { "tesseract", "xclip", "convert" })
        ASSERT_EQ(RunToEnd({ "sh", "-c", std::string("command -v ") + tool + " >/dev/null" }, m_server.display()), 0)
            << tool;
    const std::string id = std::to_string(window);
    ASSERT_TRUE(xdotool({ "windowsize", id, "1100", "700" }));
    ASSERT_TRUE(WaitFor([&] { return geometry(window).width == 1100 || m_child->poll(); }));

    // The file's second script, New Appointment, goes to the Appointments
    // list and makes a record there.
    const std::string shot = Screenshot("RelatedSortList.png");
    std::string form;
    ASSERT_TRUE(
        WaitFor([&] { return shoot(window, shot) && !(form = Region(shot, 10, kRowsTop, 380, kRowHeight)).empty(); }));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+2" }));
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(window, shot))
            return false;
        const std::string now = Region(shot, 10, kRowsTop, 380, kRowHeight);
        return !now.empty() && now != form;
    })) << "the Appointments list does not show";

    ASSERT_EQ(chooseMenuItem(window, kRecordsMenuX, kSortRecordsItem, kUnsortItem), "") << "Records ▸ Sort Records";
    const unsigned long dialog = waitForTitled("Sort Records");
    ASSERT_NE(dialog, 0ul) << "Sort Records shows no Sort dialog";
    const std::string dlg = std::to_string(dialog);
    const std::string dialogShot = Screenshot("RelatedSortDialog.png");
    ASSERT_TRUE(WaitFor([&] { return shoot(dialog, dialogShot) && VariedShare(dialogShot) > 0.02; }));

    // The table pop-up's menu lists Patients among the related tables.
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", dlg, std::to_string(kPopUpX), std::to_string(kPopUpY), "click", "1" }));
    unsigned long menu = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned long other : visibleWindows())
            if (other != window && other != dialog && geometry(other).height > 40)
                menu = other;
        return menu != 0 || m_child->poll();
    })) << "the table pop-up opens no menu";
    const std::string menuShot = Screenshot("RelatedSortTables.png");
    Point patients, therapists;
    ASSERT_TRUE(WaitFor([&] {
        if (!shoot(menu, menuShot))
            return false;
        const Geometry g = geometry(menu);
        patients = FindWord(menuShot, m_server.display(), 0, 0, g.width, g.height, "Patients");
        therapists = FindWord(menuShot, m_server.display(), 0, 0, g.width, g.height, "Therapists");
        return patients.x >= 0 && therapists.x >= 0;
    })) << "the menu lists no related Patients and Therapists: "
        << menuShot;
    ASSERT_EQ(ChooseMenuRow(
                  m_server.display(), menu, patients.y, therapists.y, (m_dir / "menu.png").string(),
                  [&](unsigned long w, const std::string& png) { return shoot(w, png); },
                  [&] { return m_child->poll(); }, patients.x),
        "")
        << "the menu's Patients";

    // The field list shows the Patients fields; LastName goes over.
    Point lastName;
    ASSERT_TRUE(WaitFor([&] {
        return shoot(dialog, dialogShot)
            && (lastName = FindWord(dialogShot, m_server.display(), kListLeft, kListTop, kListWidth, kListHeight,
                    "LastName"))
                   .x
            >= 0;
    })) << "the field list shows no LastName of Patients: "
        << dialogShot;
    ASSERT_TRUE(xdotool(
        { "mousemove", "--window", dlg, std::to_string(lastName.x), std::to_string(lastName.y), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        return shoot(dialog, dialogShot) && ShowsSelection(Region(dialogShot, 150, lastName.y - 3, 60, 6));
    })) << "LastName does not show selected";
    const std::string emptyOrder = Region(dialogShot, 380, kOrderTop, 240, kOrderRow);
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", dlg, std::to_string(kMoveX), std::to_string(kMoveY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] {
        return shoot(dialog, dialogShot)
            && FindWord(dialogShot, m_server.display(), 380, kOrderTop - 10, 240, kOrderRow + 20, "LastName").x >= 0;
    })) << "the sort order does not show LastName: "
        << dialogShot;
    EXPECT_NE(Region(dialogShot, 380, kOrderTop, 240, kOrderRow), emptyOrder);
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", dlg, std::to_string(kSortX), std::to_string(kSortY), "click", "1" }));
    ASSERT_TRUE(WaitFor([&] { return titled("Sort Records") == 0 || m_child->poll(); }))
        << "Sort leaves the dialog open";

    // The patients' last names of the list's first rows, by the patient
    // number each copied row holds (its third value), against the order the
    // file gives; the new record, still empty, is left out of both.
    std::map<std::string, std::string> names;
    {
        std::istringstream rows(sqlite("SELECT f1, f2 FROM r1"));
        for (std::string row; std::getline(rows, row);) {
            const size_t bar = row.find('|');
            if (bar != std::string::npos)
                names[std::to_string(std::atoll(row.c_str()))] = row.substr(bar + 1);
        }
    }
    ASSERT_FALSE(names.empty()) << "sqlite3 reads no patients";
    std::vector<std::string> shown;
    for (int row = 0; row < kRows; ++row) {
        const std::string copied = copiedRow(window, kRowsTop + row * kRowHeight + kRowHeight / 2);
        ASSERT_FALSE(copied.empty()) << "row " << row << " gives no copy";
        std::vector<std::string> values;
        std::istringstream cells(copied);
        for (std::string cell; std::getline(cells, cell, '\t');)
            values.push_back(cell);
        if (values.size() < 3 || values[2].empty())
            continue;
        const auto name = names.find(std::to_string(std::atoll(values[2].c_str())));
        ASSERT_NE(name, names.end()) << "row " << row << ": " << copied;
        shown.push_back(name->second);
    }
    ASSERT_GE(shown.size(), size_t(kRows - 1));
    std::vector<std::string> expected;
    {
        std::istringstream rows(
            sqlite("SELECT p.f2 FROM r3 a JOIN r1 p ON p.f1 = a.f2 ORDER BY p.f2 COLLATE tn_icu LIMIT "
                + std::to_string(shown.size())));
        for (std::string row; std::getline(rows, row);)
            expected.push_back(row);
    }
    RunToEnd({ "import", "-window", id, Screenshot("RelatedSortSorted.png") }, m_server.display());
    EXPECT_EQ(shown, expected) << "the appointments are not in their patients' last-name order";
    // Unsorted, the file's first appointments are not in that order.
    std::vector<std::string> stored;
    {
        std::istringstream rows(sqlite(
            "SELECT p.f2 FROM r3 a JOIN r1 p ON p.f1 = a.f2 ORDER BY a.rid LIMIT " + std::to_string(shown.size())));
        for (std::string row; std::getline(rows, row);)
            stored.push_back(row);
    }
    EXPECT_NE(stored, expected) << "the fixture shows no sort";
    m_child->terminate();
}

}
