// Find mode's requests as the window's rows, on copies of the primary file:
// new, duplicate and delete request, the navigation over requests, the omit
// option per request and a find over several requests.
#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/TNAppFileUser.h"
#include "browse/ActiveObject.h"
#include "browse/RecentFindsManager.h"
#include "dialogs/StandardAlert.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSModalAnswers.h"

#include "Trellis/DataEntryModel.h"
#include "Trellis/TNRowSet.h"

#include <string>
#include <vector>

namespace {

using View = Vireo::DataEntryView;
using Vireo::unistring;

// Keys of two fields on the layout that the window shows. They belong to the primary file, so a
// change to its layout can break the tests here.
constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;
constexpr unsigned int kBrowse = 49155, kFind = 49158, kPerform = 50172, kNewRequest = 50209,
                       kDuplicateRequest = 50210, kDeleteRequest = 50211, kNextRequest = 50225,
                       kPrevRequest = 50226;

// Runs a command as if the user had chosen it, questions included, which the revert test relies
// on. It gives false for a command that is not available, such as deleting the last request.
bool Exec(unsigned int id) { return AppExecuteCommand(nullptr, id, Scripted::No, Confirm::Yes); }
// Asks whether the command is enabled and does not run it.
bool UserMay(unsigned int id) { return AppCommandEnabled(nullptr, id, Scripted::No); }

// Types text into a field of the current request.
void Type(TNDocWindow& w, Vireo::LayoutObject::Key field, const std::u16string& text)
{
    // GotoObject returns an error that is true on failure, hence the ASSERT_FALSE.
    ASSERT_FALSE(w.GetDataEntryModel().GotoObject(field));
    ActiveObject* active = BRWS_GetActive(w);
    ASSERT_NE(active, nullptr);
    // Sends one UTF-16 unit at a time, like keystrokes, and does not commit the entry. The text is
    // still being typed when the next command comes, and several tests depend on that command
    // taking it up.
    for (char16_t c : text)
        ASSERT_FALSE(active->InputText(std::u16string(1, c)));
}

// What a field of the current request shows once entered.
std::string Shown(TNDocWindow& w, Vireo::LayoutObject::Key field)
{
    // Enters the field, so asking also moves the active field. "-" means that the field could not
    // be entered or has no text object; an empty field gives "".
    if (w.GetDataEntryModel().GotoObject(field))
        return "-";
    ActiveObject* active = BRWS_GetActive(w);
    return active && active->GetText() ? active->GetText()->GetString().ToUTF8() : "-";
}

struct Nav {
    int64_t current, count;
    bool operator==(const Nav&) const = default;
};

// Reads the position from the status area's model, which counts from 1. In find mode it counts
// requests, in browse mode the found records.
Nav NavOf(TNDocWindow& w)
{
    DocWindowStatusModel& status = *w.GetStatusModel();
    return { status.GetCurrentNavIndex(), status.GetMaxNavIndex(false) };
}

// GoogleTest finds this by argument lookup and uses it in failure messages, so it must stay in the
// namespace of Nav.
void PrintTo(const Nav& n, std::ostream* os) { *os << "request " << n.current << " of " << n.count; }

// -1 for a window without a row set, to tell that apart from a find with no results.
int64_t Found(TNDocWindow& w) { return w.GetRowSet() ? w.GetRowSet()->GetRowCount() : -1; }

}

// New Record from Request is find mode's: a record in browse mode that
// holds what the current request asks of its fields.
TEST(FindModeRequestsTest, NewRecordFromRequestMakesARecordOfTheRequestsValues)
{
    constexpr unsigned int kNewRecordFromRequest = 50192;
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        const int64_t all = Found(window);
        EXPECT_FALSE(UserMay(kNewRecordFromRequest)) << "browse mode";
        ASSERT_TRUE(Exec(kFind));
        Type(window, kLastName, u"Neumann");
        Type(window, kFirstName, u"Ida");
        EXPECT_TRUE(UserMay(kNewRecordFromRequest));
        // Ida has not been committed at this point; the command must take it into the request
        // before it makes the record.
        ASSERT_TRUE(Exec(kNewRecordFromRequest));
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode);
        EXPECT_EQ(Found(window), all + 1);
        // The cursor counts from 0, so with one record more than before the last row has the index
        // that equals the old count.
        EXPECT_EQ(window.GetCursor(), all) << "the new record is the current one";
        EXPECT_EQ(Shown(window, kLastName), "Neumann");
        EXPECT_EQ(Shown(window, kFirstName), "Ida");
    });
}

TEST(FindModeRequestsTest, NewRequestsAreRowsTheNavigationAndTheFieldsFollow)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        const int64_t all = Found(window);
        ASSERT_GT(all, 5);
        // Moves away from the first record, so that a request position taken over from the records
        // would show up below.
        ASSERT_FALSE(window.GotoRecord(3));
        ASSERT_TRUE(Exec(kFind));
        EXPECT_EQ(NavOf(window), (Nav { 1, 1 })) << "one empty request, not the records";
        EXPECT_TRUE(UserMay(kNewRequest));
        EXPECT_TRUE(UserMay(kDuplicateRequest));
        EXPECT_FALSE(UserMay(kDeleteRequest)) << "the last request stays";
        // The find toolbar's buttons follow the menu items.
        EXPECT_TRUE(window.GetStatusController()->IsCommandEnabled(kNewRequest));
        EXPECT_FALSE(window.GetStatusController()->IsCommandEnabled(kDeleteRequest));
        EXPECT_FALSE(UserMay(kNextRequest));
        EXPECT_FALSE(UserMay(kPrevRequest));
        EXPECT_FALSE(Exec(kDeleteRequest));
        // The data entry model refuses by itself too, with code 3, so the rule does not rest on
        // the disabled command.
        EXPECT_EQ(window.GetDataEntryModel().DeleteRow().Code(), 3);
        EXPECT_EQ(window.GetRowCount(), 1);

        Type(window, kLastName, u"Becker");
        ASSERT_TRUE(Exec(kNewRequest));
        // The new request becomes the current one, which means that Becker was committed to the
        // first on the way.
        EXPECT_EQ(NavOf(window), (Nav { 2, 2 }));
        EXPECT_EQ(Shown(window, kLastName), "") << "the new request is empty";
        Type(window, kFirstName, u"Paul");
        // With two requests one may go; the toolbar button is checked again after the status area
        // has been updated.
        EXPECT_TRUE(UserMay(kDeleteRequest));
        window.UpdateStatusAreaAsNeeded();
        EXPECT_TRUE(window.GetStatusController()->IsCommandEnabled(kDeleteRequest)) << "after the status area's update";
        EXPECT_TRUE(UserMay(kPrevRequest));
        EXPECT_FALSE(UserMay(kNextRequest));

        ASSERT_TRUE(Exec(kPrevRequest));
        EXPECT_EQ(NavOf(window), (Nav { 1, 2 }));
        EXPECT_EQ(Shown(window, kLastName), "Becker") << "the first request kept what was typed";
        EXPECT_EQ(Shown(window, kFirstName), "");
        // The status area's book goes to a request by number.
        window.GetStatusModel()->SetCurrentNavIndex(2, false);
        EXPECT_EQ(NavOf(window), (Nav { 2, 2 }));
        EXPECT_EQ(Shown(window, kFirstName), "Paul");
        window.GetStatusModel()->SetCurrentNavIndex(9, false);
        // 9 is past the end, and the second request stays current.
        EXPECT_EQ(NavOf(window), (Nav { 2, 2 })) << "clamped to the last request";

        // Several requests find the records any of them meets.
        ASSERT_TRUE(Exec(kPerform));
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode);
        // Requests add up: one record for Becker and four for Paul make 5, as no record meets
        // both.
        EXPECT_EQ(Found(window), 5) << "Becker and the four named Paul";
        EXPECT_EQ(NavOf(window).count, 5);

        // Find mode starts again with one empty request.
        ASSERT_TRUE(Exec(kFind));
        EXPECT_EQ(NavOf(window), (Nav { 1, 1 }));
        EXPECT_EQ(Shown(window, kLastName), "");
        // The omit option must start off as well, not just the fields empty.
        EXPECT_FALSE(window.GetStatusModel()->GetOmitFindRequest());
        ASSERT_TRUE(Exec(kBrowse));
    });
}

TEST(FindModeRequestsTest, OmitRequestsSubtractAndEachRequestKeepsItsOmitOption)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        DocWindowStatusModel& status = *window.GetStatusModel();
        ASSERT_TRUE(Exec(kFind));
        Type(window, kFirstName, u"Paul");
        ASSERT_TRUE(Exec(kNewRequest));
        Type(window, kLastName, u"Peters");
        // Set while the second request is current and Peters is still being typed.
        status.SetOmitFindRequest(true);
        EXPECT_TRUE(status.GetOmitFindRequest());
        ASSERT_TRUE(Exec(kPrevRequest));
        EXPECT_FALSE(status.GetOmitFindRequest()) << "the omit option is the current request's";
        // The keyboard command flips the current request's option.
        EXPECT_TRUE(Exec(50166));
        EXPECT_TRUE(status.GetOmitFindRequest());
        // Flipped twice, so the first request is a normal one again; the count at the end depends
        // on it.
        EXPECT_TRUE(Exec(50166));
        EXPECT_FALSE(status.GetOmitFindRequest());
        ASSERT_TRUE(Exec(kNextRequest));
        EXPECT_TRUE(status.GetOmitFindRequest());

        ASSERT_TRUE(Exec(kPerform));
        // The first request finds four, the omitting second takes one of them away: 4 - 1 = 3.
        EXPECT_EQ(Found(window), 3) << "the four named Paul but Peters";
    });
}

TEST(FindModeRequestsTest, DuplicateCopiesTheCurrentRequestAndDeleteGoesToTheNeighbour)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        // Positions count from 1. The request after the deleted one moves into its place and
        // becomes current; when the last of three goes, the new last one does, so deleting 3 gives
        // 2 of 2.
        struct Case {
            int64_t deleted;
            std::vector<std::string> left;
            Nav after;
        } cases[] = {
            { 1, { "B", "C" }, { 1, 2 } },
            { 2, { "A", "C" }, { 2, 2 } },
            { 3, { "A", "B" }, { 2, 2 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.deleted);
            ASSERT_TRUE(Exec(kFind));
            for (const char16_t* name : { u"A", u"B", u"C" }) {
                // Find mode starts with one empty request, which takes A; B and C need a new one
                // each. This makes three requests, with C still being typed.
                if (name[0] != u'A') {
                    ASSERT_TRUE(Exec(kNewRequest));
                }
                Type(window, kLastName, name);
            }
            // Leaving the third request commits C. In the third case the request is already
            // current, and the delete has to cope with the open entry.
            window.GetStatusModel()->SetCurrentNavIndex(c.deleted, false);
            ASSERT_TRUE(Exec(kDeleteRequest));
            EXPECT_EQ(NavOf(window), c.after);
            std::vector<std::string> left;
            // Looks at the stored requests themselves, as the position alone would not tell which
            // one was deleted.
            for (const auto& request : window.GetRequestCursor().GetRequests())
                left.push_back(request.criteria.empty() ? "" : request.criteria.front().text.ToUTF8());
            EXPECT_EQ(left, c.left);
            // Leaves find mode so that the next case starts again with a single empty request.
            ASSERT_TRUE(Exec(kBrowse));
        }

        // A copy goes after the last request and becomes current, with
        // what is being typed into the one it copies.
        ASSERT_TRUE(Exec(kFind));
        Type(window, kLastName, u"Becker");
        window.GetStatusModel()->SetOmitFindRequest(true);
        ASSERT_TRUE(Exec(kNewRequest));
        Type(window, kFirstName, u"Paul");
        ASSERT_TRUE(Exec(kPrevRequest));
        Type(window, kFirstName, u"Anna");
        ASSERT_TRUE(Exec(kDuplicateRequest));
        // The source is request 1 of 2, yet the copy is number 3, after the request for Paul and
        // not next to its source.
        EXPECT_EQ(NavOf(window), (Nav { 3, 3 }));
        EXPECT_EQ(Shown(window, kLastName), "Becker");
        // Anna was still being typed when the command came, so it must be committed before the
        // request is copied.
        EXPECT_EQ(Shown(window, kFirstName), "Anna");
        EXPECT_TRUE(window.GetStatusModel()->GetOmitFindRequest()) << "the copy omits as its source does";
        ASSERT_TRUE(Exec(kBrowse));
    });
}

TEST(FindModeRequestsTest, ARecentFindKeepsEveryRequestAndComesBackAsTheWindowsRows)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
        ASSERT_NE(file, nullptr);
        auto* recents = dynamic_cast<RecentFindsManager*>(file->GetRecentFindsManager());
        ASSERT_NE(recents, nullptr);
        ASSERT_TRUE(Exec(kFind));
        Type(window, kLastName, u"Becker");
        ASSERT_TRUE(Exec(kNewRequest));
        Type(window, kFirstName, u"Paul");
        window.GetStatusModel()->SetOmitFindRequest(true);
        ASSERT_TRUE(Exec(kPerform));
        // The omitting request takes the four named Paul away from the one Becker, who is not
        // among them.
        EXPECT_EQ(Found(window), 1) << "Becker, and none of the Pauls";

        ASSERT_FALSE(recents->GetObjectList().empty());
        Vireo::DBRequestCursor kept;
        uint64_t alias = 0;
        // The front of the list holds the find just performed. Its requests are filled into a
        // cursor of the test's own, apart from those of the window.
        ASSERT_TRUE(recents->RetrieveRecent(*recents->GetObjectList().front(), *file, kept, alias));
        ASSERT_EQ(kept.GetRequestCount(), 2u) << "the recent find keeps both requests";
        EXPECT_FALSE(kept.GetOmitState(0));
        EXPECT_TRUE(kept.GetOmitState(1));

        // Chosen in find mode, the requests replace the window's without a find.
        ASSERT_TRUE(Exec(kFind));
        // Brings the window to three empty requests, so that ending with two shows a replacement
        // and not an addition.
        ASSERT_TRUE(Exec(kNewRequest));
        ASSERT_TRUE(Exec(kNewRequest));
        // The third argument decides whether the find is also run: false loads the requests and
        // stays in find mode, with the first one current.
        ASSERT_FALSE(RecentFindsManager::PerformFind(window, kept, false, u""));
        EXPECT_EQ(window.GetUserMode(), View::kFindMode);
        EXPECT_EQ(NavOf(window), (Nav { 1, 2 }));
        EXPECT_EQ(Shown(window, kLastName), "Becker");
        ASSERT_TRUE(Exec(kNextRequest));
        EXPECT_EQ(Shown(window, kFirstName), "Paul");
        EXPECT_TRUE(window.GetStatusModel()->GetOmitFindRequest());
        // Performed, it finds what it found before.
        ASSERT_FALSE(RecentFindsManager::PerformFind(window, kept, true, u""));
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode);
        EXPECT_EQ(Found(window), 1);
    });
}

TEST(FindModeRequestsTest, ANewWindowInFindModeTakesTheRequests)
{
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        ASSERT_TRUE(Exec(kFind));
        Type(window, kLastName, u"Becker");
        ASSERT_TRUE(Exec(kNewRequest));
        Type(window, kFirstName, u"Paul");
        // This command opens another window on the file. The entry for Paul has to reach the
        // request before the requests are handed over, or the copy would lack it.
        ASSERT_TRUE(Exec(57648)) << "with Paul still being typed";
        auto* copy = dynamic_cast<TNDocWindow*>(CTNNovaApp::TopDocumentWindow(false, true));
        // Also rules out getting the first window back because no new one came up.
        ASSERT_TRUE(copy && copy != &window);
        EXPECT_EQ(copy->GetUserMode(), View::kFindMode);
        EXPECT_EQ(NavOf(*copy), (Nav { 2, 2 }));
        EXPECT_EQ(Shown(*copy, kFirstName), "Paul");
        // Commands go to the front window, now the copy; the first window must not take part in
        // the find.
        ASSERT_TRUE(Exec(kPerform));
        EXPECT_EQ(Found(*copy), 5);
        EXPECT_EQ(window.GetUserMode(), View::kFindMode) << "the first window keeps its requests";
        EXPECT_EQ(NavOf(window), (Nav { 2, 2 }));
    });
}

TEST(FindModeRequestsTest, RevertGivesBackTheRequestOrRecordAsItWasAfterAsking)
{
    constexpr unsigned int kRevertRecord = 50160, kRevertRequest = 50224;
    // The first button declines and the second one reverts.
    constexpr NSModalResponse kNo = NSAlertFirstButtonReturn, kYes = NSAlertSecondButtonReturn;
    WithBrowseWindow(0.5, [](tn::test::HeadlessApp&, TNDocWindow& window) {
        // Nothing to revert: no question.
        ClearLastStandardAlert();
        ASSERT_TRUE(Exec(kFind));
        EXPECT_TRUE(Exec(kRevertRequest));
        EXPECT_FALSE(LastStandardAlert().has_value());

        // A request goes back to what it was when it became current: the
        // first one empty, after coming back to it what it held then.
        Type(window, kLastName, u"Becker");
        ASSERT_TRUE(Exec(kNewRequest));
        Type(window, kFirstName, u"Paul");
        ASSERT_TRUE(Exec(kPrevRequest));
        Type(window, kFirstName, u"Anna");
        // Answers are queued before the command, since the alert is run and answered inside it.
        NSModalAnswers::push({ .response = kNo, .after = 0, .action = nullptr, .suppression = false });
        EXPECT_TRUE(Exec(kRevertRequest));
        EXPECT_TRUE(LastStandardAlert().has_value());
        EXPECT_EQ(Shown(window, kFirstName), "Anna") << "declined, the typing stays";
        NSModalAnswers::push({ .response = kYes, .after = 0, .action = nullptr, .suppression = false });
        EXPECT_TRUE(Exec(kRevertRequest));
        EXPECT_EQ(Shown(window, kFirstName), "");
        EXPECT_EQ(Shown(window, kLastName), "Becker");
        ASSERT_TRUE(Exec(kNextRequest));
        // Nothing is typed here: a changed omit option alone is enough for the question, and the
        // revert takes it back too.
        window.GetStatusModel()->SetOmitFindRequest(true);
        NSModalAnswers::push({ .response = kYes, .after = 0, .action = nullptr, .suppression = false });
        EXPECT_TRUE(Exec(kRevertRequest));
        EXPECT_FALSE(window.GetStatusModel()->GetOmitFindRequest());
        EXPECT_EQ(Shown(window, kFirstName), "Paul");
        // Each alert uses up one answer, so an empty queue shows that none of the reverts went
        // through without asking.
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // Browse mode: the record's stored value comes back.
        ASSERT_TRUE(Exec(kBrowse));
        // Read before typing, as the value to compare with at the end.
        const std::string stored = Shown(window, kLastName);
        Type(window, kLastName, u"x");
        NSModalAnswers::push({ .response = kYes, .after = 0, .action = nullptr, .suppression = false });
        EXPECT_TRUE(Exec(kRevertRecord));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Checked before Shown, which enters the field again; the revert itself must leave no open
        // record behind.
        EXPECT_FALSE(window.GetDataEntryModel().IsRecordOpen());
        EXPECT_EQ(Shown(window, kLastName), stored);
    });
}
