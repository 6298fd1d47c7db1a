/*
 * Drives an application session against fresh copies of a database file, with a scripted UI
 * answering in place of dialogs, and checks both the results and what the UI was asked. Opening a
 * file leads the engine into Authenticate, which takes names and passwords from the script and
 * leaves its progress in the global gAuthState. The certificate tests use a smaller UI of their
 * own. Accepted certificates outlive the objects that check them, so those tests forget them at
 * the start and at the end.
 */
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/TNAppFileUser.h"
#include "dialogs/CertInfo.h"
#include "app/TNAppSession.h"
#include "Stratum/DBPermittedListManager.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <gtest/gtest.h>

namespace {

using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

// Notes the login flags of every call the engine makes.
class FlagRecordingSession : public TNAppSession {
public:
    // Records before forwarding, so a call that ends in a cancel or an error is counted too. The
    // arguments pass through unchanged, which leaves the real login logic under test.
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags flags, const std::filesystem::path& path,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*& newPassword, int type) override
    {
        calls.push_back(flags);
        return TNAppSession::Authenticate(error, flags, path, info, newPassword, type);
    }
    std::vector<LoginFlags> calls;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test works on its own copy, so accounts and login settings changed here never reach
        // the primary file.
        m_path = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_path);
        // Has to come after the copy and before the session opens the file. Without it the file
        // would open by itself and the scripted logins would stay unused.
        tn::test::RequireLogin(m_path);
        auto ui = std::make_unique<ScriptedSessionUI>();
        // The plain pointer is taken before the move, because ui is null afterwards. The session
        // owns the object, so m_ui must not be deleted here.
        m_ui = ui.get();
        m_session.SetUI(std::move(ui));
    }
    Vireo::DBError Open(Vireo::DBFileUserPtr& out) { return m_session.OpenFileUser(out, { m_path }); }

    // Declared before m_session and therefore destroyed after it: the session is gone before the
    // folder object that holds its file.
    TempDir m_dir;
    std::filesystem::path m_path;
    FlagRecordingSession m_session;
    ScriptedSessionUI* m_ui = nullptr;
};

TEST_F(SessionTest, AWrongPasswordAsksAgainAsARetryAndTheRightOneOpensTheFileAndItsWindow)
{
    m_session.SetUserName(u"Admin");
    // Answers are taken from the front: the first dialog gets the wrong password, the second the
    // empty one, which is the right one for this account.
    m_ui->logins = { { u"Admin", u"wrong" }, { u"Admin", u"" } };
    Vireo::DBFileUserPtr user;
    // The returned error converts to true when something went wrong, so ASSERT_FALSE means the
    // file did open. The same reading holds for the other calls here that return an error.
    ASSERT_FALSE(Open(user));
    ASSERT_EQ(m_session.calls.size(), 2u);
    EXPECT_EQ(m_session.calls[0] & Vireo::DBSession::kLoginRetry, 0u);
    EXPECT_NE(m_session.calls[1] & Vireo::DBSession::kLoginRetry, 0u);
    // The first dialog comes prefilled with the session's user name.
    ASSERT_EQ(m_ui->asked.size(), 2u);
    EXPECT_EQ(m_ui->asked[0].name, u"Admin");
    EXPECT_EQ(m_ui->asked[0].password, u"");
    // Two logins but one error: only the rejected first try is reported to the user.
    EXPECT_EQ(m_ui->errors, std::vector<int>({ Vireo::DBErr::kLoginInvalid }));

    auto* fileUser = dynamic_cast<TNAppFileUser*>(user.get());
    ASSERT_NE(fileUser, nullptr);
    EXPECT_TRUE(fileUser->GetVisualSpellingOption());
    EXPECT_EQ(m_session.GetFileUserCount(), 1u);
    Vireo::TNWindowModel* window = m_session.OpenWindow(*fileUser, false, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(m_session.GetWindowCount(), 1u);
    EXPECT_EQ(fileUser->GetWindows().size(), 1u);
    m_session.CloseFileUser(user);
}

TEST_F(SessionTest, ACancelledLoginIsError1)
{
    // No logins are scripted, so the first password dialog answers as cancelled. It is still noted
    // in asked, and no half-opened file may stay in the session's count.
    Vireo::DBFileUserPtr user;
    EXPECT_EQ(Open(user).Code(), Vireo::DBErr::kCancelled);
    EXPECT_EQ(m_ui->asked.size(), 1u);
    EXPECT_EQ(m_session.GetFileUserCount(), 0u);
}

TEST_F(SessionTest, CredentialsLongerThan100CharactersAreCutBeforeTheDialog)
{
    m_session.SetUserName(Vireo::unistring(std::u16string(150, u'n')));
    Vireo::DBFileUserPtr user;
    // The result doesn't matter: with no scripted login the open is cancelled, but the dialog has
    // by then noted the name it was given, 100 of the 150 characters.
    Open(user);
    ASSERT_EQ(m_ui->asked.size(), 1u);
    EXPECT_EQ(m_ui->asked[0].name.size(), 100u);
}

TEST_F(SessionTest, KeychainEntriesLogInAndTheGuestNameMeansTheGuestAccount)
{
    struct Case {
        std::u16string name;
        bool guest;
    } cases[] = { { u"Admin", false }, { std::u16string(Vireo::DBUserAccount::sGuestAccountName.data(),
                                             Vireo::DBUserAccount::sGuestAccountName.size()),
                                             true } };
    for (const Case& c : cases) {
        m_ui->keychain = std::make_pair(Vireo::unistring(c.name), Vireo::unistring(u"pw"));
        // A new info for each case, so the guest mark or the name from one round can't satisfy the
        // checks of the next. Authenticate is called directly and no file is opened, so the
        // password "pw" is never tried.
        Vireo::DBAuthenticationInfo info;
        Vireo::unistring* fresh = nullptr;
        EXPECT_FALSE(m_session.Authenticate({}, Vireo::DBSession::kUseKeychain, m_path, info, fresh, 0));
        EXPECT_EQ(info.IsPredefined(), c.guest);
        // The guest case is recognised by IsPredefined alone; the stored name is compared just for
        // the ordinary account.
        if (!c.guest) {
            EXPECT_EQ(info.GetAccountName(), Vireo::unistring(c.name));
        }
        EXPECT_EQ(gAuthState, 4);
        EXPECT_TRUE(m_ui->asked.empty());
    }
}

TEST_F(SessionTest, AnExpiredPasswordAsksForANewOneAndCancellingReturnsToThePasswordDialog)
{
    // Two entries for the two password dialogs of this test: the first call, and the one that
    // follows the cancelled change of password.
    m_ui->logins = { { u"Admin", u"old" }, { u"Admin", u"old" } };
    Vireo::DBAuthenticationInfo info;
    Vireo::unistring* fresh = nullptr;
    ASSERT_FALSE(m_session.Authenticate({}, 0, m_path, info, fresh, 0));
    // State 7 is what a completed password dialog leaves behind. An expired-password error
    // arriving in this state leads to the question for a new password.
    EXPECT_EQ(gAuthState, 7);
    Vireo::DBError expired(Vireo::DBErr::kPasswordMustChange);
    // Cancelled: the info stays, the next call shows the password dialog.
    EXPECT_FALSE(m_session.Authenticate(expired, Vireo::DBSession::kLoginRetry, m_path, info, fresh, 0));
    // newPassword is still empty in the UI, so the change is cancelled. That is no error for the
    // caller: fresh stays null and the state drops from 7 to 6.
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(m_ui->changeAsked, 1);
    EXPECT_EQ(gAuthState, 6);
    // The same error as before, but from state 6 it brings up the password dialog, the second one
    // asked. That returns the state to 7, so the call after it asks for a new password again.
    ASSERT_FALSE(m_session.Authenticate(expired, Vireo::DBSession::kLoginRetry, m_path, info, fresh, 0));
    EXPECT_EQ(m_ui->asked.size(), 2u);
    m_ui->newPassword = u"new";
    ASSERT_FALSE(m_session.Authenticate(expired, Vireo::DBSession::kLoginRetry, m_path, info, fresh, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(*fresh, Vireo::unistring(u"new"));
    // The new password travels only in fresh; info keeps the old one, which is the password the
    // account still has at this point.
    EXPECT_EQ(info.GetPassword(), Vireo::unistring(u"old"));
    EXPECT_EQ(gAuthState, 7);
    // The string was allocated for the caller, who has to delete it.
    delete fresh;
}

TEST_F(SessionTest, NoDialogMayBeShownGivesCancelWithoutAsking)
{
    Vireo::DBAuthenticationInfo info;
    Vireo::unistring* fresh = nullptr;
    // With the flag 0x40 the call ends in code 1, the same as a login cancelled by the user, and
    // the UI is never reached.
    EXPECT_EQ(m_session.Authenticate({}, 0x40, m_path, info, fresh, 0).Code(), 1);
    EXPECT_TRUE(m_ui->asked.empty());
}

TEST_F(SessionTest, ASecondReconnectWhileTheDialogIsUpReturnsAtOnceAndTheUserCanReconnect)
{
    m_session.SetUserName(u"Admin");
    m_ui->logins = { { u"Admin", u"" } };
    Vireo::DBFileUserPtr user;
    ASSERT_FALSE(Open(user));
    auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(user.get());
    // Marks the open file as lost, which gives HandleReconnect something to ask about.
    fileUser->SetStateFlags(Vireo::TNFileUser::kStateDisconnected);
    bool nested = false;
    // Runs inside the outer HandleReconnect. The nested call must return true at once; if it asked
    // again, it would come back into this function without end.
    m_ui->onReconnect = [&] {
        nested = m_session.HandleReconnect();
        EXPECT_TRUE(m_session.IsReconnecting());
        // Stands for the connection becoming available again. The outer call then brings the file
        // back and clears its disconnected flag, as checked below.
        fileUser->SetStateFlags(Vireo::TNFileUser::kStateCanReconnect);
        return true;
    };
    EXPECT_TRUE(m_session.HandleReconnect());
    EXPECT_TRUE(nested);
    EXPECT_FALSE(m_session.IsReconnecting());
    EXPECT_FALSE(fileUser->HasStateFlag(Vireo::TNFileUser::kStateDisconnected));

    // Declined: the files stay lost.
    fileUser->SetStateFlags(Vireo::TNFileUser::kStateDisconnected);
    // The first round set this flag; left in place, the file would count as able to reconnect and
    // the declined case would not be tested.
    fileUser->ClearStateFlags(Vireo::TNFileUser::kStateCanReconnect);
    m_ui->onReconnect = [] { return false; };
    EXPECT_FALSE(m_session.HandleReconnect());

    // The dialog's own retry brings the file back: nothing more to ask.
    m_ui->onReconnectDialog = [&](NetworkResilienceModel& model) {
        // Fails while the file lacks kStateCanReconnect and succeeds once the next line has set
        // it.
        EXPECT_FALSE(model.AttemptReconnect(false));
        fileUser->SetStateFlags(Vireo::TNFileUser::kStateCanReconnect);
        EXPECT_TRUE(model.AttemptReconnect(false));
        EXPECT_TRUE(model.AttemptReauthenticateIfNeeded());
        // The dialog reports false although the file is already back. HandleReconnect still has to
        // return true, so the state of the files counts for more than the dialog's answer.
        model.SetResult(false);
    };
    EXPECT_TRUE(m_session.HandleReconnect());
    EXPECT_FALSE(fileUser->HasStateFlag(Vireo::TNFileUser::kStateDisconnected));
    m_session.CloseFileUser(user);
}

TEST_F(SessionTest, AReferencedFileThatDidNotOpenCanBeLocatedByTheUser)
{
    // One login for each of the two opens, though the second file is copied without RequireLogin.
    m_ui->logins = { { u"Admin", u"" }, { u"Admin", u"" } };
    Vireo::DBFileUserPtr from;
    ASSERT_FALSE(Open(from));
    auto other = m_dir / "Other.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, other);
    Vireo::DBFileUserPtr out;
    // Cancelled panel: 100; conversion-only and cancel errors never ask.
    for (int16_t code : { 816, 1 })
        EXPECT_EQ(m_session.OpenFileUserFailed(Vireo::DBError(code), {}, *from, out).Code(), code);
    // Codes 816 and 1 come back unchanged without an open panel. For code 100 the panel is shown,
    // and cancelling it returns 100 as well.
    EXPECT_EQ(m_ui->panelsShown, 0);
    EXPECT_EQ(m_session.OpenFileUserFailed(Vireo::DBError(100), {}, *from, out).Code(), 100);
    EXPECT_EQ(m_ui->panelsShown, 1);
    m_ui->panelAnswer = other;
    EXPECT_FALSE(m_session.OpenFileUserFailed(Vireo::DBError(100), {}, *from, out));
    ASSERT_TRUE(out);
    EXPECT_EQ(m_session.GetFileUserCount(), 2u);
    // Each of the four calls showed its error first, including the two that offered no panel and
    // the one that ended with an opened file.
    EXPECT_EQ(m_ui->errors, std::vector<int>({ 816, 1, 100, 100 }));
    m_session.CloseFileUser(out);
    m_session.CloseFileUser(from);
}

TEST_F(SessionTest, ANewFileStartsWithItsDefaultTable)
{
    Vireo::DBFileUserPtr user;
    ASSERT_FALSE(m_session.CreateFileUser(user, m_dir / "New.tnp12", Vireo::DBAuthenticationInfo(u"Admin", u"pw")));
    // FindTable gives 0 when there is no such table.
    EXPECT_NE(user->GetSchema().FindTable(u"Table"), 0u);
    m_session.CloseFileUser(user);
}

TEST_F(SessionTest, FullAccessIsConfirmedByAFullAccessAccountWithinThreeTries)
{
    m_ui->logins = { { u"Admin", u"" } };
    Vireo::DBFileUserPtr user;
    ASSERT_FALSE(Open(user));
    Vireo::DBUserAccountCatalog accounts(user->GetFile());
    ASSERT_FALSE(accounts.CreateAccount(u"Clerk", u"pw", Vireo::KOne));
    ASSERT_FALSE(accounts.CreateAccount(u"Boss", u"pw", Vireo::KIndex));
    // Logged in without full access.
    Vireo::DBFileUserPtr clerk;
    // A second session holds the same file under another account, so user and clerk are open side
    // by side. Each is closed by the session that opened it.
    Vireo::TNSession other;
    ASSERT_FALSE(other.OpenFileUser(clerk, { m_path }, nullptr, Vireo::DBAuthenticationInfo(u"Clerk", u"pw")));
    ASSERT_FALSE(clerk->HasGlobalAccess());

    struct Case {
        const char* what;
        std::deque<std::pair<Vireo::unistring, Vireo::unistring>> logins;
        bool confirmed;
        std::vector<int> errors;
    } cases[] = {
        { "full access at the second try", { { u"Boss", u"no" }, { u"Boss", u"pw" } }, true, { 212 } },
        { "no full access, then wrong twice", { { u"Clerk", u"pw" }, { u"Boss", u"x" }, { u"Boss", u"y" } }, false,
            { 714, 212, 214 } },
        { "cancelled", {}, false, {} },
    };
    // In the second case Clerk's password is right but the account lacks full access, giving 714.
    // The wrong password for Boss gives 212 on the second try and 214 on the third, which ends the
    // question. An empty script is a cancel and shows no error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_ui->logins = c.logins;
        m_ui->errors.clear();
        Vireo::unistring account;
        EXPECT_EQ(m_session.ConfirmFullAccess(*clerk, account), c.confirmed);
        EXPECT_EQ(m_ui->errors, c.errors);
    }
    // The last case left the script empty, so a question would be cancelled. Success with the name
    // Admin shows that a user who already has full access is confirmed without one.
    Vireo::unistring admin;
    EXPECT_TRUE(m_session.ConfirmFullAccess(*user, admin));
    EXPECT_EQ(admin, Vireo::unistring(u"Admin"));
    other.CloseFileUser(clerk);
    m_session.CloseFileUser(user);
}

}

namespace {

// Gives the same prepared answer to each certificate question and notes what it was asked, so a
// test can tell a silent decision from one made by the user.
class AnsweringUI : public TNAppSessionUI {
public:
    bool AskAcceptCertificate(const Vireo::Error& error, const Vireo::unistring& host,
        const Vireo::Certificate& certificate, bool& alwaysTrust) override
    {
        ++asked;
        Vireo::DBCertificateError info;
        EXPECT_TRUE(Vireo::DBError::IsCertificateError(error));
        // Takes the readable reasons back out of the general error; this is the text a user would
        // see.
        Vireo::DBCertificateError::Retrieve(error, info);
        lastReasons = info.text.ToUTF8();
        lastHost = host;
        lastSubject = certificate.GetSubject();
        alwaysTrust = trust;
        return accept;
    }
    bool accept = false;
    bool trust = false;
    int asked = 0;
    std::string lastReasons;
    Vireo::unistring lastHost;
    Vireo::unistring lastSubject;
};

TEST(CertInfoTest, ErrorsAreAskedAboutTrustedCertificatesAreRememberedByHostAndTheDefaultIsBlocked)
{
    CertInfo::ForgetAcceptedCertificates();
    AnsweringUI ui;
    // Each call builds a new CertInfo, as a new connection would. Whatever is remembered between
    // calls is therefore kept outside the object.
    auto verify = [&](const char16_t* host, const std::string& print, bool withError) {
        CertInfo info(ui);
        info.SetPeerCert(host, Vireo::Certificate({ 0x30 }, u"CN=db.example", print));
        if (withError)
            info.SetCertVerifyError(18, "self-signed certificate");
        return info.Verify();
    };
    // Without a verify error the certificate passes and the UI isn't asked, so asked is 1 after
    // the next call.
    EXPECT_TRUE(verify(u"db.example", "AA:BB", false));
    EXPECT_FALSE(verify(u"db.example", "AA:BB", true));
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.lastReasons, "self-signed certificate");
    EXPECT_EQ(ui.lastHost, Vireo::unistring(u"db.example"));
    EXPECT_EQ(ui.lastSubject, Vireo::unistring(u"CN=db.example"));
    // Accepted once: this connection only.
    ui.accept = true;
    // "aabb" and "AA:BB" are the same fingerprint: letter case and colons don't count.
    EXPECT_TRUE(verify(u"db.example", "aabb", true));
    ui.accept = false;
    EXPECT_FALSE(verify(u"db.example", "AA:BB", true));
    EXPECT_EQ(ui.asked, 3);
    // Always trusted: not asked again for that host.
    ui.accept = ui.trust = true;
    EXPECT_TRUE(verify(u"db.example", "aabb", true));
    ui.accept = ui.trust = false;
    EXPECT_TRUE(verify(u"db.example", "AA:BB", true));
    EXPECT_EQ(ui.asked, 4);
    // The same certificate from another host is asked about again.
    EXPECT_FALSE(verify(u"other.example", "AA:BB", true));
    EXPECT_EQ(ui.asked, 5);

    // From here the certificate with this fingerprint is refused, with or without a verify error.
    // The UI would accept and trust it, but asked stays at 5 because the question never comes.
    CertInfo::sDefaultCertificateFingerprint = "CC:DD";
    ui.accept = ui.trust = true;
    EXPECT_FALSE(verify(u"db.example", "ccdd", false));
    EXPECT_FALSE(verify(u"db.example", "ccdd", true));
    EXPECT_EQ(ui.asked, 5);
    // A static value: left set, it would still block this fingerprint in tests that run later in
    // the same process.
    CertInfo::sDefaultCertificateFingerprint.clear();
    CertInfo::ForgetAcceptedCertificates();
}

// "Always trust" pins the certificate to the host and port, on disk: only
// the same host, port and certificate pass without a question.
TEST(CertInfoTest, APinnedCertificatePassesOnlyOnItsHostAndPort)
{
    CertInfo::ForgetAcceptedCertificates();
    AnsweringUI ui;
    auto verify = [&](const char16_t* host, const std::string& print) {
        CertInfo info(ui);
        info.SetPeerCert(host, Vireo::Certificate({ 0x30 }, u"CN=db.example", print));
        info.SetCertVerifyError(18, "self-signed certificate");
        return info.Verify();
    };
    ui.accept = ui.trust = true;
    // Asked once and trusted, which stores the pin. The answers are then turned to no, so a later
    // pass can only come from that pin.
    ASSERT_TRUE(verify(u"db.example:5432", "AA:BB"));
    ui.accept = ui.trust = false;
    // Against the pinned entry, the rows change the spelling of the fingerprint, the port, the
    // fingerprint itself and the host, one at a time. Only the spelling may differ.
    const struct {
        const char16_t* host;
        const char* print;
        bool passes;
    } cases[] = {
        { u"db.example:5432", "aa:bb", true },
        { u"db.example:5433", "AA:BB", false },
        { u"db.example:5432", "AA:BC", false },
        { u"other.example:5432", "AA:BB", false },
    };
    for (const auto& c : cases) {
        // Counts the questions of this row alone: none for a pass, one for a refusal.
        const int before = ui.asked;
        EXPECT_EQ(verify(c.host, c.print), c.passes) << Vireo::unistring(c.host).ToUTF8() << " " << c.print;
        EXPECT_EQ(ui.asked - before, c.passes ? 0 : 1) << Vireo::unistring(c.host).ToUTF8() << " " << c.print;
    }
    const auto& manager = Vireo::DBPermittedListManager::TheManager();
    // A second manager made from the same path reads the list from disk, which shows that the pin
    // was written and not just held in memory.
    const auto stored = Vireo::DBPermittedListManager(manager.GetPath()).GetDecryptedMap();
    ASSERT_EQ(stored.size(), 1u);
    // The host string is split at the port, "db.example:5432" into "db.example" and 5432, and the
    // fingerprint is kept as lower-case digits without colons.
    EXPECT_EQ(stored.begin()->second, (Vireo::DBPermittedHost { "db.example", 5432, "aabb", "self-signed certificate" }));
    CertInfo::ForgetAcceptedCertificates();
}

}
