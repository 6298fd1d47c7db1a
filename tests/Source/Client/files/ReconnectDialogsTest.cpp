/*
 * Runs the reconnect and login dialogs without a screen and checks what they return and leave in
 * their models. A dialog test makes the HeadlessApp first and queues an answer in NSModalAnswers
 * before it opens the dialog; the answer then acts on the live window, by pressing a button after
 * a delay or by reading and filling fields. Time is read from NSClock and moved on by the app, so
 * hours of retries can be checked to the second. The last test needs no window: it builds
 * certificate chains with openssl and compares the order in which the panel would list them.
 */
#include "files/LaunchCertificateDialog.h"
#include "files/NetworkResilienceControllerMac.h"
#include "files/NetworkResilienceModel.h"
#include "files/NetworkResilienceUI.h"
#include "files/ReauthenticateControllerMac.h"
#include "files/ReauthenticateModel.h"
#include "files/ReauthenticateUI.h"
#include "files/ServerLoginDialogUI.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "framework/CocoaBridge.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Fails its reconnects until the try numbered succeedAt (0: never).
class CountingModel : public NetworkResilienceModel {
public:
    // reauthentication is the result code that a later re-login reports; it is separate from the
    // tries, which succeedAt alone decides.
    explicit CountingModel(size_t succeedAt = 0, int16_t reauthentication = 0)
        : m_succeedAt(succeedAt)
        , m_reauthentication(reauthentication)
    {
    }
    bool AttemptReconnect(bool interactive) override
    {
        EXPECT_FALSE(interactive) << "the dialog's tries ask nobody";
        // Times are kept relative to the model's construction, so they can be compared directly
        // with sums of the waits.
        tries.push_back(NSClock::Current().now() - m_start);
        // The try is recorded before the comparison, so the size is at least 1 and a succeedAt of
        // 0 never matches.
        return tries.size() == m_succeedAt;
    }
    bool AttemptReauthenticateIfNeeded() override
    {
        ++reauthentications;
        // The base class judges the code, so ShouldAbort follows its own rule and not one of this
        // test class.
        return NoteReauthenticateResult(m_reauthentication);
    }
    Vireo::unistring GetDeadFileName() const override { return u"Praxis.tnp12"; }
    // A failed re-login met during a try ends the tries.
    void FailReauthentication(int16_t code) { NoteReauthenticateResult(code); }

    std::vector<double> tries;
    int reauthentications = 0;

private:
    double m_start = NSClock::Current().now();
    size_t m_succeedAt;
    int16_t m_reauthentication;
};

// One number serves as both the modal response and the tag of the button to click. It is captured
// by value because the click runs later, inside DoModal, when this call has long returned.
NSModalAnswer Press(NSInteger tag, double after)
{
    return { NSModalResponse(tag), after, [tag](NSWindow* window) {
                ASSERT_NE(window, nullptr);
                CocoaPerformClick(window->contentView()->viewWithTag(tag));
            } };
}

}

// The tries come three times after 30 s, then 60, 180 and 300 s three
// times each, then every 600 s; the user's No ends them.
TEST(ReconnectDialogsTest, TheConnectionLostDialogRetriesOnItsScheduleUntilAnswered)
{
    tn::test::HeadlessApp app(20000);
    CountingModel model;
    // Button 2 is No, pressed 4000 s after the dialog opens.
    NSModalAnswers::push(Press(2, 4000));
    EXPECT_EQ(NetworkResilienceUI::Create(model)->DoModal(), 2);
    std::vector<double> expected;
    double at = 0;
    // The fifteen waits add up to 3510 s: 90, 180, 540, 900 and 1800 for the five groups. One more
    // wait of 600 s would end at 4110 s, after the No, so exactly these fifteen tries are
    // expected.
    for (double wait : { 30, 30, 30, 60, 60, 60, 180, 180, 180, 300, 300, 300, 600, 600, 600 }) {
        at += wait;
        if (at <= 4000)
            expected.push_back(at);
    }
    EXPECT_EQ(model.tries, expected);
    EXPECT_FALSE(model.GetResult());
    // The extra 2000 s run past 4110 s, when the next try would have been due had the timer
    // outlived the dialog.
    const size_t seen = model.tries.size();
    app.runFor(2000);
    EXPECT_EQ(model.tries.size(), seen) << "no try after the dialog closed";
}

TEST(ReconnectDialogsTest, TheConnectionLostDialogEndsByItselfOrByTheUser)
{
    struct Case {
        const char* what;
        size_t succeedAt;
        int16_t failedLogin;
        NSModalAnswer answer;
        // A successful retry and Yes both end the dialog with 1; only the model's result, true for
        // Yes, tells them apart.
        long modal;
        bool result;
        size_t tries;
        int reauthentications;
    };
    // The fourth try falls at 30 + 30 + 30 + 60 = 150 s, long before the No. Yes at 100 s comes
    // after the tries at 30, 60 and 90 s. With a refused login the try at 30 s is the only one,
    // but the dialog stays open until No is pressed.
    const Case cases[] = {
        { "a retry that works closes it", 4, 0, Press(2, 4000), 1, false, 4, 1 },
        { "Yes: the session reconnects itself", 0, 0, Press(1, 100), 1, true, 3, 0 },
        { "a refused login ends the tries", 0, 212, Press(2, 4000), 2, false, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tn::test::HeadlessApp app(20000);
        CountingModel model(c.succeedAt);
        // The refusal is noted before the dialog opens, so the model is already set to abort when
        // the first try runs.
        if (c.failedLogin)
            model.FailReauthentication(c.failedLogin);
        NSModalAnswers::push(c.answer);
        EXPECT_EQ(NetworkResilienceUI::Create(model)->DoModal(), c.modal);
        EXPECT_EQ(model.GetResult(), c.result);
        EXPECT_EQ(model.tries.size(), c.tries);
        EXPECT_EQ(model.reauthentications, c.reauthentications);
        // Drops whatever is still queued, so that an answer of this case cannot reach the dialog
        // of the next.
        NSModalAnswers::clear();
    }
}

TEST(ReconnectDialogsTest, TheModelsCountTimeAndRememberARefusedLogin)
{
    tn::test::HeadlessApp app;
    NetworkResilienceModel plain;
    EXPECT_EQ(plain.GetElapsedTime(), 0);
    EXPECT_TRUE(plain.GetDeadFileName().empty());
    // The elapsed time is in whole seconds: 90.5 s on the clock is reported as 90.
    app.runFor(90.5);
    EXPECT_EQ(plain.GetElapsedTime(), 90);
    // The return value says only that the login failed; ShouldAbort says whether to give up. Codes
    // 1 and 212 give up, while 8550 below fails in the same way but lets the tries go on.
    for (int16_t code : { 1, 212 }) {
        CountingModel model(0, code);
        EXPECT_FALSE(model.AttemptReauthenticateIfNeeded());
        EXPECT_TRUE(model.ShouldAbort()) << code;
    }
    CountingModel other(0, 8550);
    EXPECT_FALSE(other.AttemptReauthenticateIfNeeded());
    EXPECT_FALSE(other.ShouldAbort()) << "other failures keep trying";
}

// The re-login dialog names the file, hands back what was typed, and its
// title bar's icon follows the connection's security.
TEST(ReconnectDialogsTest, TheReloginDialogTakesTheAccountAndShowsTheConnection)
{
    tn::test::HeadlessApp app;
    struct Seen {
        std::string label, icon;
    } seen;
    ReauthenticateModel model(u"Praxis.tnp12", 3);
    // The window is there only while DoModal runs, so the label and icon are copied out for the
    // checks that follow. Tag 10 is the label, 11 the account, 12 the password and 1 the button
    // that accepts; the fields must be filled before the click, which ends the dialog.
    NSModalAnswers::push({ 1, 0, [&](NSWindow* window) {
                              seen.label = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(10))->stringValue();
                              seen.icon = window->documentIconImageName();
                              NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(11))->setStringValue("Admin");
                              NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(12))->setStringValue("pw");
                              CocoaPerformClick(window->contentView()->viewWithTag(1));
                          } });
    EXPECT_EQ(ReauthenticateUI::Create(model)->DoModal(), 1);
    EXPECT_TRUE(model.GetResult());
    EXPECT_EQ(seen.label, "Log in again to “Praxis.tnp12”:");
    EXPECT_EQ(seen.icon, "ssl_lock");
    EXPECT_EQ(model.GetUsername(), Vireo::unistring(u"Admin"));
    EXPECT_EQ(model.GetPassword(), Vireo::unistring(u"pw"));

    // With Cancel DoModal returns 2 and the model's result stays false.
    ReauthenticateModel cancelled(u"Praxis.tnp12", 0);
    NSModalAnswers::push(Press(2, 0));
    EXPECT_EQ(ReauthenticateUI::Create(cancelled)->DoModal(), 2);
    EXPECT_FALSE(cancelled.GetResult());

    // Types 0 and 1 share one icon, so the icon alone does not tell them apart.
    const std::pair<int, const char*> icons[] = { { 0, "ssl_insecure" }, { 1, "ssl_insecure" }, { 2, "ssl_unlock" },
        { 3, "ssl_lock" } };
    for (const auto& [type, icon] : icons)
        EXPECT_EQ(ReauthenticateControllerMac::SSLIconName(type), icon) << type;
}

// The server login names the host, starts from the default account when
// none is given, tells a second attempt, and hands back an account or the
// guest choice; Cancel hands back nothing.
TEST(ReconnectDialogsTest, TheServerLoginGivesAnAccountOrTheGuestChoice)
{
    tn::test::HeadlessApp app;
    struct Case {
        const char* what;
        bool firstAttempt;
        NSInteger button;
        bool guest;
        bool result;
        const char* account;
        const char* password;
    };
    // The account comes back as the default "Admin" for the guest and even after Cancel, so a
    // caller must go by the result and the guest flag and not by whether an account is set.
    const Case cases[] = {
        { "an account", true, 1, false, true, "clerk", "pw" },
        { "the guest", false, 1, true, true, "Admin", "" },
        { "cancelled", true, 2, false, false, "Admin", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Seen {
            std::string host, account;
            bool hintShown = false;
        } seen;
        NSModalAnswers::push({ c.button, 0, [&](NSWindow* w) {
                                  auto field = [w](NSInteger tag) {
                                      return NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(tag));
                                  };
                                  // The fields are read before anything is typed, so the account
                                  // seen is the one the dialog filled in itself.
                                  seen.host = field(10)->stringValue();
                                  seen.account = field(11)->stringValue();
                                  // The view with tag 14 is the hint of a second attempt; it has
                                  // to be hidden on the first.
                                  seen.hintShown = !w->contentView()->viewWithTag(14)->isHidden();
                                  // The guest case ticks the box and types nothing; the cancelled
                                  // case goes straight to its button.
                                  if (c.guest)
                                      CocoaPerformClick(w->contentView()->viewWithTag(13));
                                  else if (c.result) {
                                      field(11)->setStringValue(c.account);
                                      field(12)->setStringValue(c.password);
                                  }
                                  CocoaPerformClick(w->contentView()->viewWithTag(c.button));
                              } });
        Vireo::unistring account;
        // The password starts with old text, so the empty one expected for the guest and after
        // Cancel shows that the dialog overwrites it.
        Vireo::unistringSecure password(Vireo::unistring(u"left over"));
        bool guest = false;
        EXPECT_EQ(ServerLoginDialogUI::OpenServerLoginDialogDialog(account, password, u"db.example:5432", guest,
                      c.firstAttempt, 3, u"Admin"),
            c.result);
        EXPECT_EQ(seen.host, "Log in to the host “db.example:5432”:");
        EXPECT_EQ(seen.account, "Admin") << "the default account";
        EXPECT_EQ(seen.hintShown, !c.firstAttempt);
        EXPECT_EQ(guest, c.guest);
        EXPECT_EQ(account.ToUTF8(), c.account);
        EXPECT_TRUE(password.Equals(Vireo::unistring::FromUTF8(c.password))) << "no password comes from before";
        NSModalAnswers::clear();
    }
}

namespace {

// A root, an intermediate and a leaf made by openssl, as DER.
struct Chain {
    std::vector<uint8_t> root, intermediate, leaf;
};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Returns an empty chain when the script fails, which the caller notices by the empty leaf.
Chain MakeChain(const tn::test::TempDir& dir)
{
    const std::string d = "'" + dir.path().string() + "'";
    // With -nodes the keys are written unencrypted, so openssl does not stop to ask for a
    // passphrase.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2";
    // The order matters: the root signs itself, then signs the intermediate, which signs the leaf,
    // and each signing reads the certificate and key files of the step before. The ca.ext file
    // marks the intermediate as an authority. The last step turns all three into DER.
    const std::string script = "cd " + d + " && printf 'basicConstraints=CA:TRUE\\n' >ca.ext"
        + " && openssl req -x509" + key + " -subj /CN=Root -keyout root.key -out root.pem"
        + " && openssl req" + key + " -subj /CN=Middle -keyout mid.key -out mid.csr"
        + " && openssl x509 -req -in mid.csr -CA root.pem -CAkey root.key -CAcreateserial -days 2 -extfile ca.ext -out mid.pem"
        + " && openssl req" + key + " -subj /CN=files.example.org -keyout leaf.key -out leaf.csr"
        + " && openssl x509 -req -in leaf.csr -CA mid.pem -CAkey mid.key -CAcreateserial -days 2 -out leaf.pem"
        + " && for c in root mid leaf; do openssl x509 -in $c.pem -outform DER -out $c.der; done >/dev/null 2>&1";
    if (std::system((script + " >/dev/null 2>&1").c_str()) != 0)
        return {};
    return { ReadAll(dir / "root.der"), ReadAll(dir / "mid.der"), ReadAll(dir / "leaf.der") };
}

// The list holds pointers, so the subjects are copied out as text that can be compared with the
// expected names.
std::vector<std::string> Subjects(const std::vector<const Vireo::Certificate*>& list)
{
    std::vector<std::string> out;
    for (const Vireo::Certificate* c : list)
        out.push_back(c->GetSubject().ToUTF8());
    return out;
}

}

// The panel lists the certificate, then its issuers from the top down; a
// certificate that does not encode is left out, and a chain that never
// reaches a self-issued certificate is cut.
TEST(ReconnectDialogsTest, TheCertificatePanelListsTheChainFromTheTop)
{
    tn::test::TempDir dir;
    Chain chain = MakeChain(dir);
    ASSERT_FALSE(chain.leaf.empty()) << "openssl made no certificates";
    using Vireo::Certificate;
    const Certificate root = Certificate::FromDER(chain.root);
    Certificate mid = Certificate::FromDER(chain.intermediate);
    Certificate leaf = Certificate::FromDER(chain.leaf);
    EXPECT_TRUE(root.IsSelfIssued());
    EXPECT_FALSE(leaf.IsSelfIssued());
    // The length byte 0x82 promises two more length bytes and only one follows, so nothing can be
    // parsed and the certificate is empty.
    EXPECT_TRUE(Certificate::FromDER({ 0x30, 0x82, 0x01 }).IsEmpty());

    mid.SetIssuer(root);
    Certificate full = leaf;
    full.SetIssuer(mid);
    // The bytes are a well-formed sequence, but it holds just one boolean and so is no
    // certificate. Its issuer is still set: the walk has to pass over it and reach the root, which
    // gives leaf and root in the list.
    Certificate garbage({ 0x30, 0x03, 0x01, 0x01, 0xff }, Vireo::unistring(u"garbage"), "11");
    garbage.SetIssuer(root);
    Certificate overGarbage = leaf;
    overGarbage.SetIssuer(garbage);
    // A root that is also issued onwards: the walk stops at it.
    Certificate rootWithMore = root;
    rootWithMore.SetIssuer(mid);
    // This chain does have an end: the loop puts twelve more copies over the first, so thirteen
    // Middles come before the root. The list stops at nine entries, the certificate and eight
    // issuers, and never gets to the root.
    Certificate endless = mid;
    for (int i = 0; i < 12; ++i) {
        Certificate next = mid;
        next.SetIssuer(endless);
        endless = next;
    }
    // Here the certificate asked about is itself the broken one, and it has no issuer, so the list
    // is empty.
    const Certificate unencodable({ 0x30, 0x82 }, Vireo::unistring(u"x"), "ab");
    const std::string L = "/CN=files.example.org", M = "/CN=Middle", R = "/CN=Root";
    // cert is a reference, so the certificates above must stay alive as long as the cases do; a
    // temporary must not be put here.
    struct Case { const char* what; const Certificate& cert; std::vector<std::string> subjects; };
    // The certificate itself comes first, then its issuers in the reverse of the order walked:
    // leaf, Middle, Root is listed as leaf, Root, Middle.
    const Case cases[] = {
        { "a self-signed certificate alone", root, { R } },
        { "leaf, top issuer, direct issuer", full, { L, R, M } },
        { "an unencodable issuer is left out", overGarbage, { L, R } },
        { "the walk ends at a self-issued certificate", rootWithMore, { R } },
        { "a certificate with no issuer", leaf, { L } },
        { "an endless chain is cut", endless, std::vector<std::string>(9, M) },
        { "nothing encodes", unencodable, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Subjects(CertificatePanelList(c.cert)), c.subjects) << c.what;
}
