/*
 * Drives the idle time-outs, host messages, close requests and lost connections of a session's
 * files, with a scripted UI in place of the dialogs. The fixture opens two local files and moves a
 * virtual clock, and each ProcessNotificationsWithDialogs call then handles what has become due.
 * Requests and messages wait in state shared through CNotifyCloseDlog and CReceiveMsgDlg until
 * such a call shows them. The last test instead uses a server of its own, which it halts and
 * resumes, and waits for the loss in real time.
 */
#include "HeadlessApp.h"
#include "SessionTestUI.h"
#include "StratumFixture.h"
#include "TempDir.h"
#include "app/CNotifyCloseDlog.h"
#include "app/CReceiveMsgDlg.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNEngineRowSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using tn::test::HeadlessApp;
using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

// Notes what the count-down dialogs showed and answers the close dialog.
class HostUI : public ScriptedSessionUI {
public:
    // Copies the pending text and sender while the message is being shown, because nothing is
    // pending once the notifications have been processed.
    void RunHostMessage(TNAppSession&) override
    {
        messages.push_back(CReceiveMsgDlg::GetPendingMessage());
        senders.push_back(CReceiveMsgDlg::GetPendingSender());
    }
    bool RunCloseRequest(TNAppSession&) override
    {
        // One entry for each dialog, holding the number of files it asked about: { 2 } means a
        // single dialog for two files, not two dialogs.
        closeFiles.push_back(CNotifyCloseDlog::GetRequests().size());
        return closeAnswer;
    }
    std::vector<Vireo::unistring> messages;
    std::vector<Vireo::unistring> senders;
    std::vector<size_t> closeFiles;
    // False plays the user's Cancel, true agrees to close.
    bool closeAnswer = true;
};

class HostMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ui = std::make_unique<HostUI>();
        // The session takes ownership of the UI below, so this plain pointer is good only as long
        // as m_session lives.
        m_ui = ui.get();
        m_session = std::make_unique<TNAppSession>();
        m_session->SetUI(std::move(ui));
        for (const char* name : { "A.tnp12", "B.tnp12" }) {
            std::filesystem::copy_file(TN_PRIMARY_FILE, m_dir / name);
            // Each open uses up a login, so one is queued per file.
            m_ui->logins.push_back({ u"Admin", u"" });
            Vireo::DBFileUserPtr user;
            ASSERT_FALSE(m_session->OpenFileUser(user, { m_dir / name }));
            m_users.push_back(user);
        }
    }
    void TearDown() override
    {
        for (auto& u : m_users)
            m_session->CloseFileUser(u);
    }
    // The reference cast throws std::bad_cast if the session made some other kind of file user.
    TNAppFileUser& User(size_t i) { return dynamic_cast<TNAppFileUser&>(*m_users[i]); }
    void IdleFor(double seconds)
    {
        // Seconds count from m_start, not from the last call: IdleFor(565) followed by
        // IdleFor(570) moves the clock by 5 seconds.
        m_headless.clock().advanceTo(m_start + seconds);
        m_session->ProcessNotificationsWithDialogs();
    }

    // The order of these members matters. m_start reads the clock of m_headless, and because
    // members are destroyed in reverse, the files and the session go before the directory and the
    // clock they use.
    HeadlessApp m_headless { 3600 };
    double m_start = m_headless.now();
    TempDir m_dir;
    std::unique_ptr<TNAppSession> m_session;
    HostUI* m_ui = nullptr;
    std::vector<Vireo::DBFileUserPtr> m_users;
};

TEST_F(HostMessageTest, IdleFilesAreWarnedWithinThirtySecondsAndDisconnectedAfterTheirTimeOut)
{
    // Admin has every access right, so the host's time-out goes on by hand.
    User(0).SetIdleTimeoutSeconds(600);
    // With 600 seconds the warning is due once fewer than 30 remain: not yet at 570, but at 571.
    User(1).SetIdleTimeoutSeconds(600);
    IdleFor(565);
    IdleFor(570);
    EXPECT_TRUE(m_ui->closeFiles.empty());
    m_ui->closeAnswer = false;
    IdleFor(571);
    ASSERT_EQ(m_ui->closeFiles, std::vector<size_t>({ 2 }));
    // Cancel counts as activity: the next warning comes a full period later.
    EXPECT_LT(m_session->SecondsIdle(), 1);
    // The later times now count from the cancelled warning, so 575 is again past the 570 seconds
    // at which nothing is asked yet.
    m_start = m_headless.now();
    m_ui->closeAnswer = true;
    IdleFor(575);
    ASSERT_EQ(m_ui->closeFiles.size(), 2u);
    // Closed for the host: no further requests, and nothing left to disconnect.
    EXPECT_TRUE(User(0).HasStateFlag(0x1 | 0x4));
    // Both times lie past the time-out of 600, and 640 is also past the point at which an idle
    // file that was asked is disconnected.
    IdleFor(600);
    IdleFor(640);
    EXPECT_EQ(m_ui->closeFiles.size(), 2u);
    EXPECT_TRUE(m_ui->messages.empty());
}

TEST_F(HostMessageTest, FilesIdlePastTheirTimeOutAreDisconnectedWithOneHostMessage)
{
    // Already asked once (state 0x4): no close request comes between.
    for (size_t i = 0; i < 2; ++i) {
        User(i).SetIdleTimeoutSeconds(600);
        User(i).SetStateFlags(0x4);
    }
    // The disconnect comes 30 seconds after the time-out: 600 + 30 = 630 is still within it, 631
    // is not.
    IdleFor(630);
    EXPECT_TRUE(m_ui->messages.empty());
    IdleFor(631);
    EXPECT_TRUE(m_ui->closeFiles.empty());
    // Both files time out in the same pass, and the user sees one message for the two.
    ASSERT_EQ(m_ui->messages.size(), 1u);
    EXPECT_EQ(m_ui->senders[0], Vireo::unistring(u"localhost"));
    EXPECT_NE(m_ui->messages[0].ToUTF8().find("localhost"), std::string::npos);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(User(i).HasStateFlag(TNAppFileUser::kStateIdleDisconnected));
        EXPECT_TRUE(User(i).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    }
}

TEST_F(HostMessageTest, AfterAnIdleDisconnectTheUserReconnectsAndTheLoginsAreCheckedForTheTimeAway)
{
    for (size_t i = 0; i < 2; ++i) {
        User(i).SetIdleTimeoutSeconds(600);
        User(i).SetStateFlags(0x4);
    }
    // Gets both files disconnected for being idle, which is the state that the reconnect starts
    // from.
    IdleFor(631);
    ASSERT_TRUE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    // Two hours asleep, and the connection-lost dialog up for five minutes.
    m_session->SetSecondsAsleep(7200);
    m_ui->onReconnect = [&] {
        // The five minutes pass while the dialog is up, so they would show in the checked time if
        // it were measured on the clock.
        m_headless.clock().advance(300);
        std::vector<Vireo::TNFileUser*> files { &User(0), &User(1) };
        // The files must be marked as able to reconnect before the callback answers true.
        m_session->SetFilesCanReconnect(files, true);
        return true;
    };
    EXPECT_TRUE(m_session->HandleReconnect());
    EXPECT_FALSE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    EXPECT_FALSE(User(1).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    // 7200 seconds asleep are 120 minutes. Counting the 300 seconds of the dialog would give 125.
    EXPECT_DOUBLE_EQ(m_session->GetLastCheckMinutes(), 120.0);
    // The time asleep is used up by the check, so a later reconnect does not count it again.
    EXPECT_EQ(m_session->GetSecondsAsleep(), 0);
}

TEST_F(HostMessageTest, HostRequestsSetTheTimeOutAskToCloseOnceAndReplaceThePendingMessage)
{
    TNAppFileUser& user = User(0);
    // An account that may idle is timed out; one that may not be
    // disconnected when idle never is.
    user.SetLogin(u"Clerk", user.GetPrivilegesKey(), Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords);
    // Kind 48 carries a time-out in its last value. The Clerk login has just two rights, so the
    // 900 seconds are taken over.
    user.OnCloseRequest(48, { u"host", u"", 900 });
    EXPECT_EQ(user.GetIdleTimeoutSeconds(), 900);
    user.SetLogin(u"Admin", user.GetPrivilegesKey(), Vireo::DBAccess::kAll);
    // The same request under an account with all rights sets the time-out to 0, which replaces the
    // 900 left from the Clerk login.
    user.OnCloseRequest(48, { u"host", u"", 900 });
    EXPECT_EQ(user.GetIdleTimeoutSeconds(), 0);

    // Kind 64 asks to close one file. The repeated request for the same file adds no second entry.
    user.OnCloseRequest(64, { u"host", u"Closing for backup", 0 });
    user.OnCloseRequest(64, { u"host", u"Closing for backup", 0 });
    ASSERT_EQ(CNotifyCloseDlog::GetRequests().size(), 1u);
    User(1).OnCloseRequest(64, { u"host", u"Closing too", 0 });
    // The text of the later request stands first here, and a return and four dashes follow each
    // message, the last one too.
    Vireo::unistring joined = CNotifyCloseDlog::JoinedMessages();
    EXPECT_EQ(joined.ToUTF8(), "Closing too\r----Closing for backup\r----");

    // Kind 16 is a plain message. There is room for one, so "two" takes the place of "one" before
    // anything is shown.
    user.OnCloseRequest(16, { u"first", u"one", 0 });
    user.OnCloseRequest(16, { u"second", u"two", 0 });
    // One pass shows the message and the close dialog, and leaves neither a message nor a request
    // pending.
    m_session->ProcessNotificationsWithDialogs();
    EXPECT_EQ(m_ui->messages, std::vector<Vireo::unistring>({ u"two" }));
    EXPECT_EQ(m_ui->closeFiles, std::vector<size_t>({ 2 }));
    EXPECT_FALSE(CReceiveMsgDlg::IsPending());
    EXPECT_TRUE(CNotifyCloseDlog::GetRequests().empty());
}

TEST_F(HostMessageTest, ACloseRequestForTheHostReachesEveryFileOnTheSameConnection)
{
    Vireo::RefCountedObjPtr<Vireo::DBHostConnection> host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
    host->hostName = u"db.example";
    // User(0) gets no connection and stays a local file, so the two files belong to different
    // hosts.
    User(1).SetHostConnection(host);
    // Kind 80 from the hosted file: only the files of its host.
    User(1).OnCloseRequest(80, { u"db.example", u"Server going down", 0 });
    ASSERT_EQ(CNotifyCloseDlog::GetRequests().size(), 1u);
    EXPECT_EQ(CNotifyCloseDlog::GetRequests()[0].first.get(), &User(1));
    // From the local file: the local files, which share no connection.
    User(0).OnCloseRequest(80, { u"localhost", u"Closing", 0 });
    // The request of User(1) is still waiting, and User(0) is added to it.
    EXPECT_EQ(CNotifyCloseDlog::GetRequests().size(), 2u);
    m_session->ProcessNotificationsWithDialogs();
    // Requests of different hosts still share one dialog.
    EXPECT_EQ(m_ui->closeFiles, std::vector<size_t>({ 2 }));
}

TEST_F(HostMessageTest, AHostedFileIsTimedOnlyWhileItsHostIsConnectedAndNamesItsHost)
{
    auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
    host->hostName = u"db.example";
    User(0).SetHostConnection(host);
    User(0).SetIdleTimeoutSeconds(600);
    // Marked as asked already, so being past 630 seconds leads straight to the disconnect, with no
    // close dialog first.
    User(0).SetStateFlags(0x4);
    // At 640 seconds the file is overdue, and the missing connection alone holds the disconnect
    // back.
    host->connected = false;
    IdleFor(640);
    EXPECT_FALSE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    host->connected = true;
    // A connection without a host session is not enough either. The times rise by a second for
    // each step, and all of them are past 630.
    host->hasHostSession = false;
    IdleFor(641);
    EXPECT_FALSE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    host->hasHostSession = true;
    IdleFor(642);
    EXPECT_TRUE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    ASSERT_EQ(m_ui->senders.size(), 1u);
    // The sender is the host's name, where local files give "localhost".
    EXPECT_EQ(m_ui->senders[0], Vireo::unistring(u"db.example"));
}

TEST_F(HostMessageTest, ALostConnectionShowsTheHostsMessageAndKeepsItsFilesFromReconnecting)
{
    auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
    User(0).SetHostConnection(host);
    User(1).SetHostConnection(host);
    // Both files start out able to reconnect, otherwise the cleared flags checked below would
    // prove nothing.
    m_session->SetFilesCanReconnect({ &User(0), &User(1) }, true);
    // Only User(0) is told of kind 112, yet both files are on the connection and both must end up
    // in the lost list.
    EXPECT_FALSE(User(0).OnDisconnect(112, { u"db.example", u"The host shut down", 0 }));
    EXPECT_EQ(m_ui->errors, std::vector<int>({ 821 }));
    // The host's own text is handed to alert 821 as its first parameter.
    EXPECT_EQ(m_ui->GetParamText(0), Vireo::unistring(u"The host shut down"));
    EXPECT_TRUE(User(0).HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    ASSERT_EQ(m_session->GetLostFiles().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(User(i).HasStateFlag(Vireo::TNFileUser::kStateCanReconnect));
    // Told again: each file is listed once.
    User(1).OnDisconnect(112, { u"db.example", u"Again", 0 });
    EXPECT_EQ(m_session->GetLostFiles().size(), 2u);
    // A closed file leaves the list.
    m_session->CloseFileUser(m_users[0]);
    EXPECT_EQ(m_session->GetLostFiles().size(), 1u);
}


// A hosted file whose host stops: alert 821 and the connection-lost dialog,
// whose own retry brings the file and its window back once the host is
// there again; what was committed is kept, the window's sorted found set is
// found again, and the record the window was editing is free for other
// clients.
TEST(HostLossTest, AStoppedHostShowsTheAlertAndTheFileComesBackWithItsWindow)
{
    // The test halts its server, so it needs a private one that no other test relies on.
    PrivateHost server;
    const TestHost* host = server.Get();
    ASSERT_NE(host, nullptr) << "the test's own server did not start";
    TempDir dir;
    const auto path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    const Vireo::DBAuthenticationInfo admin(u"Admin", u"pr4xis");
    {
        // The file is given its password locally, opened with the empty one it came with. The
        // block ends this session before the file is uploaded.
        Vireo::DBSession local;
        Vireo::DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { path }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
        ASSERT_FALSE(Vireo::DBUserAccountCatalog(l->GetFile()).SetPassword(u"Admin", admin.GetPassword()));
    }
    // A unique name keeps the upload apart from other files on the host.
    const std::string name = TestHost::UniqueName();
    ASSERT_FALSE(Vireo::DBHostTransfer::Upload(path, host->adminAddress, host->admin, name, admin));

    HeadlessApp headless(3600);
    auto scripted = std::make_unique<ScriptedSessionUI>();
    // Taken before the move, since the test still sets callbacks on the UI that the session then
    // owns.
    ScriptedSessionUI& ui = *scripted;
    TNAppSession session;
    session.SetUI(std::move(scripted));
    Vireo::DBFileUserPtr user;
    ASSERT_FALSE(session.OpenHostedFileUser(user, host->address, Vireo::unistring::FromUTF8(name), admin));
    auto& file = dynamic_cast<TNAppFileUser&>(*user);
    Vireo::TNWindowModel* window = session.OpenWindow(file, false, true);
    ASSERT_NE(window, nullptr);
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window->GetRowSet().get());
    ASSERT_NE(rows, nullptr);
    Vireo::DBTableProxy& proxy = rows->GetProxy();
    // The window's sorted found set is kept in the host's session.
    Vireo::DBSortSpec byName;
    byName.AddEntry({ file.GetSchema().FindField(proxy.GetTable(), u"LastName"), Vireo::DBSortSpec::kDescending });
    ASSERT_FALSE(rows->Sort(byName));
    std::vector<uint64_t> order;
    ASSERT_FALSE(rows->GetDBRowSet().GetRows(0, rows->GetRowCount(), order));
    // With a single row every order would be equal, and the comparison after the reconnect would
    // show nothing.
    ASSERT_GT(order.size(), 1u);
    const uint64_t shown = window->GetCurrentRecordID();
    const uint64_t field = file.GetSchema().FindField(proxy.GetTable(), u"Phone");
    ASSERT_NE(shown, 0u);
    ASSERT_NE(field, 0u);
    // This value is committed before the halt and must be there afterwards. The record opened next
    // is left open, so its edit and its hold on the record belong to the session about to be lost.
    ASSERT_FALSE(proxy.SetField(shown, field, 1, Vireo::DBData::Text(u"555-0199")));
    ASSERT_FALSE(window->GetDataEntryModel().OpenRecord());

    ASSERT_TRUE(server.Halt());
    int dialogs = 0;
    // Runs in place of the connection-lost dialog and works the model itself: one attempt fails
    // while the server is down, the server resumes, and the next attempt succeeds and logs in
    // again.
    ui.onReconnectDialog = [&](NetworkResilienceModel& model) {
        ++dialogs;
        EXPECT_TRUE(file.HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
        EXPECT_FALSE(model.AttemptReconnect(false)) << "the host is still down";
        EXPECT_TRUE(server.Resume());
        EXPECT_TRUE(model.AttemptReconnect(false));
        EXPECT_TRUE(model.AttemptReauthenticateIfNeeded());
        model.SetResult(false);
    };
    // The loss is waited for in real time, not on the virtual clock. The idle pass is repeated
    // every 10 ms, and the limit of 20 seconds turns a loss that is not noticed into a failed
    // check of dialogs instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!dialogs && std::chrono::steady_clock::now() < deadline) {
        session.OnIdle(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(dialogs, 1);
    EXPECT_NE(std::find(ui.errors.begin(), ui.errors.end(), 821), ui.errors.end()) << "the lost connection's alert";
    EXPECT_FALSE(file.HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    EXPECT_TRUE(file.GetHostConnection()->connected);
    EXPECT_FALSE(window->GetDataEntryModel().IsRecordOpen()) << "the edit went with the lost session";
    // Asked of the window anew, so the rows compared are those it shows after coming back.
    auto* shownRows = dynamic_cast<Vireo::TNEngineRowSet*>(window->GetRowSet().get());
    ASSERT_NE(shownRows, nullptr);
    std::vector<uint64_t> now;
    ASSERT_FALSE(shownRows->GetDBRowSet().GetRows(0, shownRows->GetRowCount(), now));
    EXPECT_EQ(now, order) << "the window's sorted found set, found again";
    Vireo::DBData d;
    ASSERT_FALSE(proxy.GetField(shown, field, 1, d));
    EXPECT_EQ(d.GetText(), u"555-0199");

    // A second session stands for another client. Its SetField would return an error if the record
    // were still held by the edit that was lost.
    Vireo::DBSession other;
    Vireo::DBFileUserPtr o;
    ASSERT_FALSE(other.OpenHostedFileUser(o, host->address, Vireo::unistring::FromUTF8(name), admin));
    Vireo::DBTableProxy theirs(*o, proxy.GetAlias());
    EXPECT_FALSE(theirs.SetField(shown, field, 1, Vireo::DBData::Text(u"555-0100"))) << "the record is free";
    other.CloseFileUser(o);
    session.CloseFileUser(user);
}

}
