/*
 * Runs the application object headless over temporary folders and checks which database files
 * open, at launch and as a batch, and how the batch dialog answers. A test lays out copies of the
 * primary file, builds an OpeningApp on their folder and scripts the user's answers in app.ui
 * before anything runs. Run or OpenBatch then queues a callback at 0.5 and enters Main; the
 * callback reads the live session and gives the quit command, and the results are checked once
 * Main has returned. Launch state lives in globals, which each new OpeningApp resets.
 */
#include "HeadlessApp.h"
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/AppCommand.h"
#include "app/BatchOpenDialog.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBFile.h"
#include "Stratum/HBFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using tn::test::HeadlessApp;
using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

// The real application object over a private folder, its session asking
// scripted questions; it quits by itself or at the test's quit.
class OpeningApp : public CTNNovaApp {
public:
    // All of this must be in place before Main, which reads the folder and the flags during
    // launch.
    explicit OpeningApp(const std::filesystem::path& folder)
    {
        // Settings go to a private folder, so a run neither depends on nor changes those of the
        // user running the tests.
        setenv("XDG_CONFIG_HOME", m_home.path().c_str(), 1);
        // These flags belong to the process, not to the app object: an exit request left by the
        // previous run would otherwise carry over into this one.
        gNeedToExit = false;
        CTNNovaApp::sExitNutshell = false;
        gRuntimeOpenedAFile = gOpenedPrimaryFileOnLaunch = false;
        GlobalNeeds = 0;
        CTNNovaApp::sApplicationFolder = folder;
        ui = new ScriptedSessionUI;
    }
    // The folder is the test's temporary one; the static must not go on naming it after the test
    // is over.
    ~OpeningApp() override { CTNNovaApp::sApplicationFolder.clear(); }

    // Owned by the session once it is made.
    ScriptedSessionUI* ui;
    // Stays 0 when the program quits before the probe or has no session by then.
    size_t filesAtIdle = 0;
    size_t windowsAtIdle = 0;
    // Minus one means not measured, which a menu that was built but is empty (0) can be told from.
    int layoutItems = -1;
    int scriptItems = -1;

    // Must run while the session is alive, so from the idle callback and ahead of the quit
    // command. Each early return leaves the remaining members at their defaults, and a test
    // expecting real counts then fails instead of crashing here.
    void Probe()
    {
        TNAppSession* s = GetSession();
        if (!s)
            return;
        filesAtIdle = s->GetFileUserCount();
        windowsAtIdle = s->GetWindowCount();
        Vireo::TNWindowModel* top = TopDocumentWindow(false, true);
        if (!top)
            return;
        // The cast is to a reference: a file user of another class throws std::bad_cast rather
        // than giving null.
        auto& user = dynamic_cast<TNAppFileUser&>(top->GetFileUser());
        // This menu is built for the count alone and is destroyed right after it; the scripts menu
        // below is just read.
        XMenu* layouts = user.CreateLayoutsMenu(false, false, false, nullptr, nullptr);
        layoutItems = layouts->GetItemCount();
        layouts->Destroy();
        scriptItems = user.GetScriptsMenu(false)->GetItemCount();
    }

protected:
    // Hands the raw ui pointer to the session, so it may run once per app: a second session would
    // become a second owner of the same object. The tests still read ui after Main, through the
    // pointer kept in the app.
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto s = std::make_unique<TNAppSession>();
        s->SetUI(std::unique_ptr<TNAppSessionUI>(ui));
        return s;
    }

private:
    TempDir m_home;
};

class OpenDatabaseTest : public ::testing::Test {
protected:
    std::filesystem::path Primary() const { return m_dir / "Praxis.tnp12"; }
    // copy_file throws when the target exists, so a name can be used once in a folder.
    void CopyPrimary(const std::filesystem::path& to) { std::filesystem::copy_file(TN_PRIMARY_FILE, to); }
    // A file counts as older by its version alone: a current copy is opened for writing and given
    // kLastOldVersion. The ASSERTs leave just this helper, so after a failure the calling test
    // still goes on.
    void MakeOlder(const std::filesystem::path& path)
    {
        Vireo::RefCountedObjPtr<Vireo::DBFile> file;
        ASSERT_FALSE(Vireo::DBFile::Open(path, Vireo::HBFile::kReadWrite, file));
        ASSERT_FALSE(file->GetHBFile().SetVersion(Vireo::HBFile::kLastOldVersion));
    }
    // Runs the program; quits after idle when it has not quit by itself.
    static int Run(HeadlessApp& headless, OpeningApp& app, bool* quitByItself = nullptr)
    {
        // Set by the callback alone. If Main returns before 0.5 it is still false, and that is how
        // quitByItself becomes true.
        bool quit = false;
        headless.at(0.5, [&] {
            // Probing comes before the quit command, while files and windows are still open.
            app.Probe();
            quit = true;
            AppHandleCommand(nullptr, 57665, Confirm::Yes);
        });
        int rc = app.Main(0, nullptr);
        if (quitByItself)
            *quitByItself = !quit;
        return rc;
    }

    TempDir m_dir;
};

TEST_F(OpenDatabaseTest, AtLaunchThePrimaryFileOpensWithItsWindowAndMenus)
{
    CopyPrimary(Primary());
    HeadlessApp headless(60);
    OpeningApp app(m_dir.path());
    // The primary file opens by itself: no login is asked for.
    Run(headless, app);
    EXPECT_TRUE(gOpenedPrimaryFileOnLaunch);
    EXPECT_EQ(app.filesAtIdle, 1u);
    EXPECT_EQ(app.windowsAtIdle, 1u);
    // Four layouts (two folders of two), one hidden; four scripts shown.
    EXPECT_EQ(app.layoutItems, 4);
    EXPECT_EQ(app.scriptItems, 4);
    EXPECT_TRUE(app.ui->errors.empty());
}

TEST_F(OpenDatabaseTest, AMissingPrimaryFileShowsItsAlertAndAsksForAFileWhichMayBeOlder)
{
    // The copy has another name, so launch finds no Praxis.tnp12 and has to ask.
    auto other = m_dir / "Elsewhere.tnp12";
    CopyPrimary(other);
    MakeOlder(other);
    HeadlessApp headless(60);
    OpeningApp app(m_dir.path());
    app.ui->logins = { { u"Admin", u"" } };
    app.ui->panelAnswer = other;
    Run(headless, app);
    // 4546 is the sole alert: the older version of the file chosen in the panel raises none,
    // unlike an older primary file, which gives 4547.
    EXPECT_EQ(app.ui->errors, std::vector<int>({ 4546 }));
    EXPECT_EQ(app.ui->GetParamText(0), Vireo::unistring(u"Praxis"));
    EXPECT_EQ(app.ui->panelsShown, 1);
    // The older file was converted beside itself and opened.
    EXPECT_TRUE(gOpenedPrimaryFileOnLaunch);
    // The older original and its converted copy both lie in the folder, yet one file is open.
    EXPECT_EQ(app.filesAtIdle, 1u);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Elsewhere Converted.tnp12"));
}

TEST_F(OpenDatabaseTest, ACancelledLoginOrTooManyWrongPasswordsQuitAtTheNextIdle)
{
    struct Case {
        const char* what;
        // Zero leaves the login script empty, which stands for the user cancelling. Otherwise one
        // wrong login is queued for each permitted attempt.
        size_t wrongLogins;
        std::vector<int> errors;
    } cases[] = {
        { "cancelled", 0, {} },
        { "too many", size_t(Vireo::DBSession::kMaxLoginAttempts), std::vector<int>(4, 212) },
    };
    // Each round needs its own folder and app, since the file is altered and the launch flags must
    // start afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::copy_file(TN_PRIMARY_FILE, dir / "Praxis.tnp12");
        // Without this the primary file opens by itself, as the launch test shows, and no login
        // would be asked for.
        tn::test::RequireLogin(dir / "Praxis.tnp12");
        HeadlessApp headless(60);
        OpeningApp app(dir.path());
        for (size_t i = 0; i < c.wrongLogins; ++i)
            app.ui->logins.push_back({ u"Admin", u"wrong" });
        bool quitByItself = false;
        Run(headless, app, &quitByItself);
        EXPECT_TRUE(quitByItself);
        EXPECT_TRUE(gRuntimeOpenedAFile);
        EXPECT_FALSE(gOpenedPrimaryFileOnLaunch);
        // The final error is added here: four times 212 and then 214 for the second case, nothing
        // at all for a cancelled login. The 4 is written out while the number of logins follows
        // kMaxLoginAttempts, so a change of that limit touches both.
        std::vector<int> expected = c.errors;
        if (c.wrongLogins)
            expected.push_back(214);
        EXPECT_EQ(app.ui->errors, expected);
        // A failed login ends the launch without the file panel, unlike a missing or an older
        // primary file.
        EXPECT_EQ(app.ui->panelsShown, 0);
    }
}

TEST_F(OpenDatabaseTest, AnOlderPrimaryFileIsNotConvertedAtLaunchAndShowsTheOpenAlert)
{
    CopyPrimary(Primary());
    MakeOlder(Primary());
    HeadlessApp headless(60);
    OpeningApp app(m_dir.path());
    // A login is at hand, so the refusal cannot be put down to a missing one.
    app.ui->logins = { { u"Admin", u"" } };
    bool quitByItself = false;
    Run(headless, app, &quitByItself);
    EXPECT_EQ(app.ui->errors, std::vector<int>({ 4547 }));
    EXPECT_EQ(app.ui->GetParamText(0), Vireo::unistring(u"Praxis"));
    // Then asked for a file: none chosen, so the program does not start.
    EXPECT_EQ(app.ui->panelsShown, 1);
    EXPECT_FALSE(gOpenedPrimaryFileOnLaunch);
}

// Batch tests need a program that is already running, so the primary file is laid out first and
// opens at launch without a login. It is therefore part of each file count.
class BatchOpenTest : public OpenDatabaseTest {
protected:
    void SetUp() override { CopyPrimary(Primary()); }
    std::filesystem::path Current(const char* name)
    {
        auto path = m_dir / name;
        CopyPrimary(path);
        return path;
    }
    std::filesystem::path Older(const char* name)
    {
        auto path = Current(name);
        MakeOlder(path);
        return path;
    }
    // Opens the paths as one batch once the program runs; the files open
    // besides the primary file.
    size_t OpenBatch(OpeningApp& app, std::vector<std::filesystem::path> paths)
    {
        // Enters Main, so it is called once per app; a test with several cases builds a new app
        // for each.
        HeadlessApp headless(60);
        size_t opened = 0;
        bool window = false;
        headless.at(0.5, [&] {
            window = CTNNovaApp::OpenDatabase(paths, CTNNovaApp::kFileTypeAll) != nullptr;
            // The batch must be over when the call returns, whether files were opened, skipped or
            // cancelled.
            EXPECT_FALSE(CTNNovaApp::BatchOpenStarted());
            // Takes off the primary file: with it and one batch file open the count is 2 and the
            // result 1. The value is unsigned, so this relies on the primary file being open.
            opened = app.GetSession()->GetFileUserCount() - 1;
            AppHandleCommand(nullptr, 57665, Confirm::Yes);
        });
        app.Main(0, nullptr);
        // A window comes back exactly when at least one file of the batch opened.
        EXPECT_EQ(window, opened > 0);
        return opened;
    }
};

TEST_F(BatchOpenTest, OneOlderFileIsConvertedWithoutTheBatchQuestion)
{
    auto old = Older("Old.tnp12");
    OpeningApp app(m_dir.path());
    app.ui->logins = { { u"Admin", u"" } };
    EXPECT_EQ(OpenBatch(app, { old }), 1u);
    // A single older file skips the question about a folder and is converted beside itself under a
    // new name.
    EXPECT_EQ(app.ui->batchAsked, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Old Converted.tnp12"));
}

TEST_F(BatchOpenTest, SeveralOlderFilesAskOnceAndTheDefaultAnswerSkipsThemButKeepsWhatWasListed)
{
    auto current = Current("Current.tnp12");
    auto first = Older("First.tnp12");
    auto second = Older("Second.tnp12");
    OpeningApp app(m_dir.path());
    // An empty path is an answer, whereas leaving batchAnswer unset, as the next test does,
    // cancels. Here the two older files are skipped and the current one opens, which gives 1.
    app.ui->batchAnswer = std::filesystem::path();
    EXPECT_EQ(OpenBatch(app, { current, first, second }), 1u);
    EXPECT_EQ(app.ui->batchAsked, 1);
    EXPECT_EQ(app.ui->batchDefaultFolder, m_dir.path());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "First Converted.tnp12"));
}

TEST_F(BatchOpenTest, ACancelledBatchQuestionOpensNothingOfTheBatch)
{
    auto current = Current("Current.tnp12");
    OpeningApp app(m_dir.path());
    // Cancelling also drops Current.tnp12, though it needs no conversion, so the result is 0 and
    // not 1.
    EXPECT_EQ(OpenBatch(app, { current, Older("First.tnp12"), Older("Second.tnp12") }), 0u);
    EXPECT_EQ(app.ui->batchAsked, 1);
}

TEST_F(BatchOpenTest, OlderFilesAreConvertedIntoTheChosenFolderAndOpened)
{
    auto first = Older("First.tnp12");
    auto second = Older("Second.tnp12");
    TempDir converted;
    OpeningApp app(m_dir.path());
    app.ui->batchAnswer = converted.path();
    // One login for each of the two converted files.
    app.ui->logins = { { u"Admin", u"" }, { u"Admin", u"" } };
    EXPECT_EQ(OpenBatch(app, { first, second }), 2u);
    EXPECT_EQ(app.ui->batchAsked, 1);
    // In a chosen folder the copies keep their names; "Converted" is added just when a copy lies
    // beside its original.
    EXPECT_TRUE(std::filesystem::exists(converted / "First.tnp12"));
    EXPECT_TRUE(std::filesystem::exists(converted / "Second.tnp12"));
    // The originals are left as they were.
    int16_t version = 0;
    ASSERT_FALSE(Vireo::HBFile::ReadVersion(first, version));
    EXPECT_EQ(version, Vireo::HBFile::kLastOldVersion);
}

TEST_F(BatchOpenTest, AFolderOpensItsFilesAndAnErrorBeforeTheLastAsksWhetherToGoOn)
{
    auto folder = m_dir / "Folder";
    std::filesystem::create_directories(folder / "Inner");
    std::filesystem::copy_file(TN_PRIMARY_FILE, folder / "B.tnp12");
    std::filesystem::copy_file(TN_PRIMARY_FILE, folder / "C.tnp12");
    // A file one level down, which must not be opened: the counts below include B and C but not D.
    std::filesystem::copy_file(TN_PRIMARY_FILE, folder / "Inner" / "D.tnp12");
    // Not a database: the first file of the folder fails.
    std::ofstream(folder / "A.tnp12") << "not a database";
    // Answer 1 goes on after the failing A.tnp12 and opens B and C, so 2. Answer 2 stops there,
    // before anything has opened, so 0.
    struct Case {
        int answer;
        size_t opened;
    } cases[] = { { 1, 2 }, { 2, 0 } };
    for (const Case& c : cases) {
        OpeningApp app(m_dir.path());
        app.ui->confirmAnswer = c.answer;
        EXPECT_EQ(OpenBatch(app, { folder }), c.opened);
        EXPECT_EQ(app.ui->errors, std::vector<int>({ 802 }));
        // Handed on with files after it: the user is asked.
        EXPECT_EQ(app.ui->confirms, std::vector<int>({ 4552 }));
        EXPECT_EQ(app.ui->GetParamText(1), Vireo::unistring::FromUTF8((folder / "A.tnp12").string()));
    }
    // The last file of a folder has the caller's count: shown, not asked.
    std::filesystem::rename(folder / "A.tnp12", folder / "Z.tnp12");
    OpeningApp app(m_dir.path());
    EXPECT_EQ(OpenBatch(app, { folder }), 2u);
    EXPECT_EQ(app.ui->errors, std::vector<int>({ 802 }));
    EXPECT_TRUE(app.ui->confirms.empty());
}

// Answers the batch dialog as its modal run starts: a choice, a folder
// typed, OK, then Cancel when asked to.
NSModalAnswer BatchAnswer(int choice, std::string folder, bool thenCancel)
{
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    // Captures by value, because the action runs later, when this function has long returned.
    a.action = [choice, folder, thenCancel](NSWindow* w) {
        NSView* root = w ? w->contentView() : nullptr;
        if (!root)
            return;
        if (choice == 1)
            CocoaPerformClick(root->viewWithTag(101));
        // An empty string leaves the field as the dialog set it.
        if (auto* text = dynamic_cast<NSTextField*>(root->viewWithTag(102)); text && !folder.empty())
            text->setStringValue(folder);
        CocoaPerformClick(root->viewWithTag(1));
        // Needed when OK is refused: the dialog stays up, and without this click its modal run
        // would not end.
        if (thenCancel)
            CocoaPerformClick(root->viewWithTag(2));
    };
    return a;
}

TEST(BatchOpenDialogTest, TheChoiceAndAFolderThatMustExist)
{
    HeadlessApp headless(60);
    TempDir folder;
    TNAppSession session;
    auto ui = std::make_unique<ScriptedSessionUI>();
    // The session takes the object over, so this pointer is good for as long as the session lives.
    ScriptedSessionUI* seen = ui.get();
    session.SetUI(std::move(ui));
    struct Case {
        int choice;
        std::string typed;
        long result;
        bool sameFolder;
        std::vector<int> errors;
    } cases[] = {
        { 0, "", 1, true, {} },
        { 1, folder.path().string(), 1, false, {} },
        // Not a folder: told so, and the dialog stays until cancelled.
        { 1, (folder / "missing").string(), 2, true, { 4550 } },
    };
    // The cases share one session UI, which is why its errors are cleared each time.
    for (const Case& c : cases) {
        seen->errors.clear();
        BatchOpenDialog dialog(session, "/tmp");
        // Starts as true so that the check for false also proves the action ran.
        bool folderEnabledAtStart = true;
        NSModalAnswer answer = BatchAnswer(c.choice, c.typed, c.result == 2);
        // The original action is copied before answer.action is replaced by a wrapper that calls
        // it.
        auto act = answer.action;
        answer.action = [&, act](NSWindow* w) {
            // Read before the clicks, since choosing the folder option could change the field's
            // state.
            folderEnabledAtStart = dialog.IsCtlEnabled(102);
            act(w);
        };
        // The answer has to be queued first: DoModal does not return until the dialog has ended.
        headless.answerModal(answer);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_FALSE(folderEnabledAtStart);
        EXPECT_EQ(seen->errors, c.errors) << c.typed;
        // After a cancel the dialog's choice is not looked at, so sameFolder has no effect in that
        // case.
        if (c.result != 1)
            continue;
        EXPECT_EQ(dialog.IsSameFolder(), c.sameFolder);
        if (!c.sameFolder) {
            EXPECT_EQ(dialog.GetFolder(), folder.path());
        }
    }
}

}
