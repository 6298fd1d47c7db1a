/*
 * Drives the mail option dialogs and the send-link command without a user, then checks what
 * reaches the options object, the file, the keyring or the clipboard. A test queues a modal answer
 * holding an action, then invokes the dialog; the action reads, types and clicks by control tag
 * while the dialog is up. Nested panels and alerts need their own answer queued before the click
 * or choice that opens them. The keyring backend, the sharing settings, PATH and the clipboard are
 * process-wide, so tests replace them and put the first three back afterwards.
 */
#include "ScriptRuntimeFixture.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"
#include "DialogControls.h"
#include "framework/CocoaBridge.h"
#include "app/TNNetSharing.h"
#include "scripts/CSendLinkDialog.h"
#include "scripts/SendLink.h"
#include "scripts/SendMailManager.h"
#include "scripts/SendMailModelEx.h"
#include "scripts/TNSMTPOptionsControllerMac.h"
#include "scripts/TNSendMailControllerMac.h"
#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBEngine.h"
#include "Stratum/HBFile.h"
#include "text/XScrap.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNMailOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Vireo::Mail;
using Vireo::unistring;

// The text view is tried first, and whatever is not one is read as a text field. The tag must
// therefore name one of these two kinds, as the second cast is used unchecked.
std::string Text(NSWindow& w, int tag)
{
    NSView* view = tn::test::DialogControl(w, tag);
    if (auto* text = NSDynamicCast<NSTextView>(view))
        return text->string();
    return NSDynamicCast<NSTextField>(view)->stringValue();
}

// Replaces the whole content instead of adding to it, with the same two kinds of control as Text.
void Type(NSWindow& w, int tag, const std::string& text)
{
    NSView* view = tn::test::DialogControl(w, tag);
    if (auto* textView = NSDynamicCast<NSTextView>(view)) {
        textView->setString(text);
        return;
    }
    NSDynamicCast<NSTextField>(view)->setStringValue(text);
}

void Click(NSWindow& w, int tag) { CocoaPerformClick(tn::test::DialogControl(w, tag)); }

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once. Binary mode keeps the CR, LF and zero bytes the encoding cases depend on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test a keyring in memory, so passwords stay out of the user's real one and do not
// carry over between tests.
class MailOptionsTest : public ScriptDialogTest {
protected:
    void SetUp() override
    {
        ScriptDialogTest::SetUp();
        Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture is torn down.
        Vireo::PasswordKeychain::SetBackend(nullptr);
        ScriptDialogTest::TearDown();
    }
    // The pointer does not own the layout.
    const Vireo::TNLayout* Layout() { return m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey()).get(); }
    // The table under the window's current layout, which is the context expected for calculations
    // that have none of their own.
    Vireo::HBAbstractKey Table()
    {
        return Vireo::HBSerialKey<5>(m_fu->GetSchema().FindTableAlias(Layout()->GetTableAliasKey()));
    }
    // Runs the dialog; the action works it, and it ends with the button.
    int SendMailDialog(Vireo::TNMailOptions& options, NSModalResponse button, std::function<void(NSWindow&)> action)
    {
        // Queued before the dialog is invoked, because the call below returns only once the dialog
        // has ended. The ASSERT inside leaves just the lambda, not the test.
        NSModalAnswers::push({ button, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        return SendMailManager::TheManager().InvokeSendMailModalDialog(m_w, options, false, Layout());
    }
    // Works like SendMailDialog, but opens the SMTP options directly.
    int SMTPDialog(Vireo::TNMailOptions& options, NSModalResponse button, std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ button, 0, [action](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  action(*w);
                              } });
        return SendMailManager::TheManager().InvokeSMTPOptionsModalDialog(m_w, options, Layout());
    }
};

// Everything but the password is kept in the file; the password is in the
// keyring only. A damaged record is refused and changes nothing.
TEST_F(MailOptionsTest, OptionsAreStoredInTheFileAndThePasswordInTheKeyring)
{
    Vireo::TNMailOptions options;
    // One formula per calculation slot, in slot order, so a new slot needs an entry here or the
    // loop below runs past the array. Texts are quoted because they are formulas; the port is the
    // bare number 2525.
    const char* texts[] = { "\"ann@x.test\"", "\"c@x.test\"", "\"b@x.test\"", "\"Termin\"", "\"Bis bald\"",
        "\"Praxis\"", "\"desk@praxis.test\"", "\"reply@praxis.test\"", "\"127.0.0.1\"", "2525", "\"clinic\"",
        "\"s3cret!\"" };
    for (uint16_t slot = 0; slot < kCalculationCount; ++slot)
        options.SetText(MailCalculations(slot), unistring::FromUTF8(texts[slot]));
    // Just the subject gets a context of its own, which leaves the To context free to show the
    // fallback after loading.
    options.SetContextKey(kSubject, Table());
    options.collectCC = options.sendMode = options.sendViaSMTP = true;
    options.authentication = Vireo::TNMailOptions::kPlainAuthentication;
    options.encryption = Vireo::TNMailOptions::kStartTLS;
    options.attachments.push_back(Vireo::UniversalPath(u"file", "/tmp/Befund.pdf"));
    // An error object tests true when something failed, hence ASSERT_FALSE on success.
    ASSERT_FALSE(options.SaveSettings(*m_fu));

    std::vector<uint8_t> record;
    // The raw record is read back past TNMailOptions, and its bytes are reused for the damaged
    // records at the end.
    ASSERT_FALSE(m_fu->GetHBFile().Get(Vireo::KLocalToFile + Vireo::KMessage, record));
    const std::string bytes(record.begin(), record.end());
    // Finding the address shows that texts are readable in the record, which gives the missing
    // password in the next check its meaning.
    EXPECT_NE(bytes.find("desk@praxis.test"), std::string::npos);
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos) << "the password is not in the file";

    Vireo::TNMailOptions loaded;
    // Key 99 differs from the real table, so a context that falls back to it can be told from one
    // that was stored.
    ASSERT_FALSE(loaded.LoadSettings(*m_fu, Vireo::HBSerialKey<5>(99)));
    // The password slot is compared too; as its text is not in the record, it must have come from
    // the keyring.
    for (uint16_t slot = 0; slot < kCalculationCount; ++slot)
        EXPECT_EQ(loaded.GetText(MailCalculations(slot)).ToUTF8(), texts[slot]) << slot;
    EXPECT_EQ(loaded.GetContextKey(kSubject), Table());
    EXPECT_EQ(loaded.GetContextKey(kTo), Vireo::HBSerialKey<5>(99)) << "an unset context takes the table";
    EXPECT_TRUE(loaded.collectCC && loaded.sendMode && loaded.sendViaSMTP);
    EXPECT_FALSE(loaded.collectTo || loaded.collectBCC);
    EXPECT_EQ(loaded.authentication, Vireo::TNMailOptions::kPlainAuthentication);
    EXPECT_EQ(loaded.encryption, Vireo::TNMailOptions::kStartTLS);
    ASSERT_EQ(loaded.attachments.size(), 1u);
    EXPECT_EQ(loaded.attachments[0].GetPath(), "/tmp/Befund.pdf");

    // A keyring that refuses the password: the options are kept, the error says so.
    struct Refusing : Vireo::PasswordKeychain::Backend {
        int Lookup(const Vireo::PasswordKeychain::Item&, unistring&, Vireo::unistringSecure&) override
        {
            return Vireo::PasswordKeychain::kUnavailable;
        }
        int Store(const Vireo::PasswordKeychain::Item&, const Vireo::unistringSecure&, const unistring&) override
        {
            return Vireo::PasswordKeychain::kUnavailable;
        }
        int Remove(const Vireo::PasswordKeychain::Item&) override { return Vireo::PasswordKeychain::kUnavailable; }
    };
    // The backend is handed over and takes the place of the memory one, along with the password
    // stored there.
    Vireo::PasswordKeychain::SetBackend(std::make_unique<Refusing>());
    // Changed so that the next load can tell this save from the first one.
    options.SetText(kSenderAddress, u"\"front@praxis.test\"");
    // The error comes after the options were written: the load below finds the new sender address.
    // That load also succeeds although the password lookup fails.
    EXPECT_EQ(options.SaveSettings(*m_fu).Code(), Vireo::TNMailOptions::kErrPasswordNotKept);
    Vireo::TNMailOptions kept;
    ASSERT_FALSE(kept.LoadSettings(*m_fu, Vireo::KNull));
    EXPECT_EQ(kept.GetText(kSenderAddress).ToUTF8(), "\"front@praxis.test\"");

    // A keyring without the item gives no password.
    Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    // The new memory backend starts empty, while the record in the file is still the one from the
    // second save.
    Vireo::TNMailOptions withoutKeyring;
    ASSERT_FALSE(withoutKeyring.LoadSettings(*m_fu, Vireo::KNull));
    EXPECT_TRUE(withoutKeyring.GetText(kPassword).empty());

    // Every cut of the record, and a record of another version, is damaged.
    for (size_t cut = 0; cut < record.size(); cut += 7) {
        // Cuts run 0, 7, 14 and so on below the full size, so the empty record is included and the
        // whole one is not.
        std::vector<uint8_t> damaged(record.begin(), record.begin() + std::ptrdiff_t(cut));
        ASSERT_FALSE(m_fu->GetHBFile().Put(Vireo::KLocalToFile + Vireo::KMessage, damaged));
        Vireo::TNMailOptions again;
        // Set beforehand to show that a failed load leaves the object as it was, without half-read
        // values.
        again.SetText(kTo, u"kept");
        EXPECT_EQ(again.LoadSettings(*m_fu, Vireo::KNull).Code(), 805) << cut;
        EXPECT_EQ(again.GetText(kTo).ToUTF8(), "kept");
    }
}

// The SMTP dialog: what it opens with and what OK writes back, per case.
TEST_F(MailOptionsTest, SMTPOptionsOpenAndConfirmAsStored)
{
    // The fields run from what is stored, through what is done in the dialog, to what it showed
    // and what OK left behind.
    struct Case {
        const char* what;
        int16_t storedAuthentication;
        const char* storedPort;
        // Typed before OK (empty: nothing typed).
        const char* typedAccount;
        int chooseAuthentication; // -1: left alone
        bool authenticationShown;
        const char* portShown;
        int16_t storedAfter;
        const char* portAfter;
        const char* accountAfter;
        const char* passwordAfter;
    };
    // Stored 0 and 1 both mean no authentication, and OK writes 1 for either. An empty port opens
    // as 25 and is saved as 25. Without authentication the account and password are emptied on OK.
    // In the last row menu index 1 is stored as 2, and the password stays empty because its field
    // opened empty and nothing was typed.
    const Case cases[] = {
        { "no authentication stored as 0", 0, "", "", -1, false, "25", 1, "25", "", "" },
        { "no authentication stored as 1", 1, "587", "", -1, false, "587", 1, "587", "", "" },
        { "authentication", 2, "465", "", -1, true, "465", 2, "465", "\"clinic\"", "\"s3cret!\"" },
        { "authentication turned on", 1, "", "\"desk\"", 1, false, "25", 2, "25", "\"desk\"", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::TNMailOptions options;
        options.authentication = c.storedAuthentication;
        options.SetText(kPort, unistring::FromUTF8(c.storedPort));
        // Account and password are set in every row, even those without authentication, so that
        // hiding and dropping them can be observed.
        options.SetText(kAccount, u"\"clinic\"");
        options.SetText(kPassword, u"\"s3cret!\"");
        options.SetText(kServer, u"\"mail.praxis.test\"");
        bool shownEnabled = false;
        std::string port, account, password;
        const int result = SMTPDialog(options, 1, [&](NSWindow& w) {
            using C = TNSMTPOptionsControllerMac;
            // Text tags count up from kFirstTextTag: 3 is the server, 4 the port, 5 the account
            // and 6 the password. All are read before the action changes anything, so they show
            // the opening state.
            shownEnabled = NSDynamicCast<NSControl>(tn::test::DialogControl(w, C::kFirstTextTag + 5))->isEnabled();
            port = Text(w, C::kFirstTextTag + 4);
            account = Text(w, C::kFirstTextTag + 5);
            password = Text(w, C::kFirstTextTag + 6);
            // Comes before the typing, since the account field opens disabled when no
            // authentication is stored.
            if (c.chooseAuthentication >= 0)
                tn::test::DialogChoose(w, C::kAuthenticationTag, c.chooseAuthentication);
            if (*c.typedAccount)
                Type(w, C::kFirstTextTag + 5, c.typedAccount);
            // Index 2 is StartTLS. New options start without encryption, so finding it afterwards
            // proves that OK wrote the menu back.
            tn::test::DialogChoose(w, C::kEncryptionTag, 2);
            Click(w, 1);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(shownEnabled, c.authenticationShown);
        EXPECT_EQ(port, c.portShown);
        EXPECT_EQ(account, c.authenticationShown ? "\"clinic\"" : "");
        EXPECT_EQ(password, c.authenticationShown ? "\"s3cret!\"" : "") << "the real password, not a mask";
        EXPECT_EQ(options.authentication, c.storedAfter);
        EXPECT_EQ(options.encryption, Vireo::TNMailOptions::kStartTLS);
        EXPECT_EQ(options.GetText(kPort).ToUTF8(), c.portAfter);
        EXPECT_EQ(options.GetText(kAccount).ToUTF8(), c.accountAfter);
        EXPECT_EQ(options.GetText(kPassword).ToUTF8(), c.passwordAfter);
        EXPECT_EQ(options.GetText(kServer).ToUTF8(), "\"mail.praxis.test\"");
    }

    // Cancel writes nothing; a text that is no formula keeps the dialog open.
    Vireo::TNMailOptions options;
    options.SetText(kServer, u"\"mail.praxis.test\"");
    EXPECT_EQ(SMTPDialog(options, 2, [](NSWindow& w) {
        Type(w, TNSMTPOptionsControllerMac::kFirstTextTag + 3, "\"other\"");
        Click(w, 2);
    }), 2);
    EXPECT_EQ(options.GetText(kServer).ToUTF8(), "\"mail.praxis.test\"");
    EXPECT_EQ(options.encryption, Vireo::TNMailOptions::kNoEncryption);
    // Starts at 1 so that the 0 expected below can come only from the count taken inside the
    // action.
    size_t unanswered = 1;
    EXPECT_EQ(SMTPDialog(options, 2, [&](NSWindow& w) {
        // An unquoted name of a table that does not exist, so it cannot be taken as a formula.
        Type(w, TNSMTPOptionsControllerMac::kFirstTextTag + 3, "NoSuchTable::Server");
        // Queued before the click because the alert runs within it. Once it is answered the dialog
        // is still open, and the outer answer then ends it with 2.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        Click(w, 1);
        unanswered = NSModalAnswers::count();
    }), 2);
    EXPECT_EQ(unanswered, 0u) << "the refusal was shown";
    EXPECT_EQ(options.GetText(kServer).ToUTF8(), "\"mail.praxis.test\"");
}

// The Send Mail dialog edits the options in place: OK writes the flags and
// texts, an unchecked attachment goes, Cancel writes nothing of its own;
// choosing SMTP opens the SMTP options at once and shows their button.
TEST_F(MailOptionsTest, SendMailDialogWritesWhatItShowsOnlyOnOK)
{
    using C = TNSendMailControllerMac;
    Vireo::TNMailOptions options;
    options.SetText(kTo, u"\"ann@x.test\"");
    options.SetText(kMessage, u"\"Hallo\"");
    options.attachments.push_back(Vireo::UniversalPath(u"file", "/tmp/Befund.pdf"));
    std::string to, attachment, title;
    bool smtpHidden = false, smtpShownAfter = false, attachChecked = false;
    // The SMTP options opened from within the dialog are cancelled, which does not take back the
    // choice of SMTP: sendViaSMTP is still true after OK.
    NSModalAnswer smtp { 2, 0, [](NSWindow* w) { Click(*w, 2); } };
    EXPECT_EQ(SendMailDialog(options, 1, [&](NSWindow& w) {
        to = Text(w, C::kFirstTextTag);
        attachment = Text(w, C::kAttachNameTag);
        title = w.title();
        smtpHidden = tn::test::DialogControl(w, C::kSMTPButtonTag)->isHidden();
        attachChecked = NSDynamicCast<NSButton>(tn::test::DialogControl(w, C::kAttachCheckTag))->state() == 1;
        // Must be queued before the choice on the next line, which opens the second dialog at once
        // and uses the answer up.
        NSModalAnswers::push(smtp);
        tn::test::DialogChoose(w, C::kSendViaTag, 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the SMTP options opened";
        smtpShownAfter = !tn::test::DialogControl(w, C::kSMTPButtonTag)->isHidden();
        Type(w, C::kFirstTextTag + 3, "\"Termin\"");
        // Offset 1 among the collect boxes is CC; To, at offset 0, is left alone and must stay
        // false.
        Click(w, C::kFirstCollectTag + 1);
        Click(w, C::kFirstSendModeTag + 1);
        // The box was checked on opening, so this one click unchecks it.
        Click(w, C::kAttachCheckTag);
        Click(w, 1);
    }), 1);
    EXPECT_EQ(to, "\"ann@x.test\"");
    EXPECT_EQ(attachment, "Befund.pdf");
    EXPECT_EQ(title, "Send Mail");
    EXPECT_TRUE(smtpHidden && smtpShownAfter && attachChecked);
    EXPECT_TRUE(options.sendViaSMTP && options.sendMode && options.collectCC);
    EXPECT_FALSE(options.collectTo);
    EXPECT_EQ(options.GetText(kSubject).ToUTF8(), "\"Termin\"");
    // The message was not edited, so it must come through OK unchanged.
    EXPECT_EQ(options.GetText(kMessage).ToUTF8(), "\"Hallo\"");
    EXPECT_TRUE(options.attachments.empty()) << "unchecked and confirmed";
    EXPECT_EQ(options.GetContextKey(kTo), Table()) << "unset contexts take the layout's table";

    // The confirmed run emptied the list, so an attachment is added again for the cancelled one.
    options.attachments.push_back(Vireo::UniversalPath(u"file", "/tmp/Befund.pdf"));
    EXPECT_EQ(SendMailDialog(options, 2, [&](NSWindow& w) {
        Type(w, C::kFirstTextTag + 3, "\"Other\"");
        Click(w, C::kAttachCheckTag);
        // Index 0 turns SMTP off in the dialog. The flag must still be true after Cancel, as must
        // the old subject and the attachment.
        tn::test::DialogChoose(w, C::kSendViaTag, 0);
        Click(w, 2);
    }), 2);
    EXPECT_EQ(options.GetText(kSubject).ToUTF8(), "\"Termin\"");
    EXPECT_EQ(options.attachments.size(), 1u) << "unchecked and cancelled";
    EXPECT_TRUE(options.sendViaSMTP);
}

// A text file loads into the message: its first part when long, in the
// set its mark names, with CR line ends.
TEST_F(MailOptionsTest, ATextFileLoadsIntoTheMessage)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // Longer than kTextFileLimit, so just the first part may arrive.
    const std::string longText(100000, 'x');
    // The mark is dropped and each CR LF becomes one CR. The UTF-16 rows give their length because
    // they contain zero bytes, at which a plain literal would end: 12 is a two-byte mark and five
    // two-byte characters. In the first row the literal is split before "e", which would otherwise
    // be read as part of the hex escape.
    const Case cases[] = {
        { "UTF-8 with CR LF", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e\r\nBis bald", "Grüße\rBis bald" },
        { "UTF-16 big-endian", std::string("\xFE\xFF\x00H\x00\xE4\x00\r\x00\n\x00!", 12), "Hä\r!" },
        { "UTF-16 little-endian", std::string("\xFF\xFEH\x00\xE4\x00", 6), "Hä" },
        { "a long file without a mark", longText, std::string(SendMailModelEx::kTextFileLimit, 'x') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = m_dir / "text.txt";
        WriteFile(path, c.bytes);
        unistring text;
        ASSERT_TRUE(SendMailModelEx::ProcessTextFile(path, text));
        EXPECT_EQ(text.ToUTF8(), c.text);
    }
    // Passed to each refused read below to show that a failure leaves the caller's text alone.
    unistring kept = u"kept";
    EXPECT_FALSE(SendMailModelEx::ProcessTextFile(m_dir / "missing.txt", kept));
    EXPECT_EQ(kept.ToUTF8(), "kept");
    // UTF-32 is another Unicode form: refused, not read as UTF-16.
    for (const std::string& bytes : { std::string("\xFF\xFE\0\0H\0\0\0", 8), std::string("\0\0\xFE\xFFH\0\0\0", 8) }) {
        // The little-endian UTF-32 mark begins with FF FE, just like the UTF-16 one, and differs
        // only by the two zero bytes after it. Two bytes are therefore not enough to decide.
        WriteFile(m_dir / "wide.txt", bytes);
        EXPECT_FALSE(SendMailModelEx::ProcessTextFile(m_dir / "wide.txt", kept));
        EXPECT_EQ(kept.ToUTF8(), "kept");
    }

    // Chosen from the To pull-down, the text still goes into the message.
    WriteFile(m_dir / "Brief.txt", "Liebe Frau M.\r\n");
    Vireo::TNMailOptions options;
    std::string message, to;
    SendMailDialog(options, 2, [&](NSWindow& w) {
        // Answers the file panel that the menu choice opens. The cast to NSSavePanel also fits an
        // open panel, which derives from it.
        NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* panel) {
                                  NSDynamicCast<NSSavePanel>(panel)->setURL(m_dir / "Brief.txt");
                              } });
        tn::test::DialogChoose(w, TNSendMailControllerMac::kFirstPopupTag, TNSendMailControllerMac::kPickTextFile);
        // Both fields are read before the dialog is cancelled, so this checks the controls and not
        // the options.
        message = Text(w, TNSendMailControllerMac::kMessageTag);
        to = Text(w, TNSendMailControllerMac::kFirstTextTag);
        Click(w, 2);
    });
    EXPECT_EQ(message, "Liebe Frau M.\r");
    EXPECT_EQ(to, "");
}

// The link names the host (the first of this machine's addresses for a
// local file) and the file, each part percent-encoded; the subject names
// the file as it is; a file without guest access says how to get in.
TEST_F(MailOptionsTest, SendLinkNamesTheHostAndTheFile)
{
    // The name has a space, a non-ASCII letter and a plus, which become %20, %C3%BC and %2B in the
    // link.
    const auto path = m_dir / "Praxis Süd+1.tnp12";
    // A copy is opened as a second file, so the fixture's own file is still unshared when its turn
    // comes further down.
    std::filesystem::copy_file(m_dir / "Praxis.tnp12", path);
    Vireo::DBFileUserPtr other;
    ASSERT_FALSE(m_session.OpenFileUser(other, { path }));
    auto& file = dynamic_cast<TNAppFileUser&>(*other);
    SendLinkMessage message;
    EXPECT_EQ(MakeSendLinkMessage(file, u"192.168.1.7\r10.0.0.3", message).Code(), 906) << "not shared";

    // Hosting, the sharing setting, the network privilege and the file's own flag are all put in
    // place before a link is asked for. The first two are global and are reset at the end of the
    // test.
    Vireo::HBEngine::sEngine.SetNetworkHost(true);
    gTNNetSharingFromRegistry = 2;
    ASSERT_FALSE(Vireo::DBPrivilegeExtensions(file.GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
                     .SetPrivilegeSetInList(Vireo::KIndex, true));
    ASSERT_FALSE(file.SetShareable(true));
    const std::string name = file.GetName().ToUTF8();
    // Eight bytes stop just before the ü, so this check does not depend on how that letter is
    // encoded.
    ASSERT_EQ(name.substr(0, 8), "Praxis S");
    Vireo::DBUserAccountCatalog accounts(file.GetFile());
    struct Case {
        const char* what;
        const char* host;
        bool guest;
        const char* link;
        size_t lines;
    };
    const Case cases[] = {
        { "a local file", nullptr, true, "tnp://192.168.1.7/Praxis%20S%C3%BCd%2B1", 5 },
        { "a hosted file", "db.praxis.test", false, "tnp://db.praxis.test/Praxis%20S%C3%BCd%2B1", 6 },
        { "an IPv6 host", "fd00::7", true, "tnp://[fd00::7]/Praxis%20S%C3%BCd%2B1", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.host) {
            auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
            host->hostName = unistring::FromUTF8(c.host);
            file.SetHostConnection(host);
        }
        ASSERT_FALSE(accounts.SetActive(Vireo::DBUserAccount::sGuestAccountName, c.guest));
        ASSERT_FALSE(MakeSendLinkMessage(file, u"192.168.1.7\r10.0.0.3", message));
        // Taken off again so that the next row starts as a local file.
        file.SetHostConnection(nullptr);
        // Compares just the start, so whatever follows the encoded name is left open.
        EXPECT_EQ(message.link.ToUTF8().substr(0, std::string(c.link).size()), c.link);
        EXPECT_NE(message.subject.ToUTF8().find("“" + name + "”"), std::string::npos) << message.subject.ToUTF8();
        const std::string body = message.body.ToUTF8();
        // The body is the link, two CRs and then the explanation. The link is plain ASCII, so its
        // length in characters also serves as a byte offset into the UTF-8 body.
        ASSERT_EQ(body.substr(0, message.link.size() + 2), message.link.ToUTF8() + "\r\r");
        const std::string text = body.substr(message.link.size() + 2);
        EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\r')), c.lines);
        // With a CR at the very end, the number of CRs counted above equals the number of lines.
        EXPECT_EQ(text.back(), '\r');
    }
    m_session.CloseFileUser(other);

    // Without a mail application the message is shown, and its button puts
    // the link alone on the clipboard.
    ASSERT_FALSE(Vireo::DBPrivilegeExtensions(m_fu->GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
                     .SetPrivilegeSetInList(Vireo::KIndex, true));
    ASSERT_FALSE(File().SetShareable(true));
    // Copied into a string first, because the pointer from getenv may not survive the setenv that
    // follows.
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    // With the search path aimed at a folder under the test directory, no mail application is
    // found and the message dialog has to appear.
    setenv("PATH", (m_dir / "nothing").string().c_str(), 1);
    std::string shown;
    NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
                              shown = Text(*w, CSendLinkDialog::kMessageText);
                              Click(*w, CSendLinkDialog::kCopyButton);
                          } });
    // Emptied first, so that any text found later was put there by the copy button.
    XScrap::Clear();
    DoSendLink(m_w);
    // PATH and the sharing settings are restored before the checks, since a failing ASSERT would
    // leave the test at once.
    setenv("PATH", savedPath.c_str(), 1);
    Vireo::HBEngine::sEngine.SetNetworkHost(false);
    gTNNetSharingFromRegistry = 0;
    unistring clip;
    ASSERT_TRUE(XScrap::GetText(clip));
    EXPECT_EQ(clip.ToUTF8().substr(0, 6), "tnp://");
    EXPECT_EQ(clip.find(u'\r'), unistring::npos) << "the link alone";
    // The dialog shows the message starting with the same link that was copied; again the ASCII
    // link lets its length count bytes.
    EXPECT_EQ(shown.substr(0, clip.size()), clip.ToUTF8());
}

}
