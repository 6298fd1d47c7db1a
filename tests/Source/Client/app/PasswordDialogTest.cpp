/*
 * Drives the password dialogs inside a running program shell and checks what they return, which
 * alerts they raise and what reaches the keychain and the file's accounts. InShell runs a test
 * body from a queued callback, with an in-memory keychain. Inside it a test first queues an
 * Answer, a set of clicks and typed text addressed by view tag, and then makes the call that opens
 * the dialog, which consumes that answer. Alerts are read from the shared sAlert, so a test clears
 * its last request before the step it wants to observe.
 */
#include "ProgramShellApp.h"

#include "TempDir.h"
#include "HeadlessApp.h"
#include "app/CTNNovaApp.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNError.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "schema/CAskPasswordDlog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using tn::test::HeadlessApp;

// Null when no view has the tag or the view is not a text field.
NSTextField* Field(NSWindow* window, NSInteger tag)
{
    return NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(tag));
}

std::string Text(NSWindow* window, NSInteger tag)
{
    NSTextField* field = Field(window, tag);
    // A missing field reads as "(none)", so a check for an empty field cannot pass because the
    // field is absent.
    return field ? field->stringValue() : "(none)";
}

// A null text leaves the field untouched, which the guest login relies on; an empty string clears
// it.
void Type(NSWindow* window, NSInteger tag, const char* text)
{
    if (NSTextField* field = Field(window, tag); field && text)
        field->setStringValue(text);
}

void Click(NSWindow* window, NSInteger tag) { CocoaPerformClick(window->contentView()->viewWithTag(tag)); }

// Skips the action when there is no window, so the actions passed in need no check of their own.
NSModalAnswer Answer(std::function<void(NSWindow*)> action)
{
    NSModalAnswer answer;
    answer.response = NSModalResponseStop;
    answer.action = [action](NSWindow* window) {
        if (window)
            action(window);
    };
    return answer;
}

std::string LastAlert()
{
    const auto& last = sAlert.GetLastRequest();
    // Gives the first parameter of the last alert, or "none" if there was no alert since the last
    // clearing.
    return last ? last->params[0].ToUTF8() : "none";
}

std::string Message(int16_t list, int16_t index) { return XGetResString(list, index).ToUTF8(); }

// Runs body inside the program's shell with its own answers to the session.
void InShell(const std::function<void(HeadlessApp&, TNAppSessionUI&)>& body)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    // Keeps the passwords in memory, away from the keychain of the user running the tests.
    Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    headless.at(0.2, [&] { body(headless, app.GetSession()->GetUI()); });
    // Quitting is queued apart from the body, so an ASSERT that leaves the body early still lets
    // Main return.
    headless.at(0.3, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    EXPECT_FALSE(headless.horizonReached());
    // Drops the memory backend, and with it what this test stored.
    Vireo::PasswordKeychain::SetBackend(nullptr);
}

TEST(PasswordDialogTest, TheKeychainKeepsAPasswordOnlyAfterItsLoginSucceeded)
{
    InShell([](HeadlessApp& headless, TNAppSessionUI& ui) {
        const std::filesystem::path path = "/files/Praxis.tnp12";
        // Queues the dialog's answer and then opens it; the other way round AskPassword would have
        // nothing to answer it. For a guest, name and password are null and their fields stay as
        // they are.
        auto ask = [&](const char* name, const char* password, bool guest) {
            headless.answerModal(Answer([=](NSWindow* window) {
                NSView* box = window->contentView()->viewWithTag(107);
                EXPECT_TRUE(box && !box->isHidden()) << "the keychain is offered";
                if (guest)
                    Click(window, 100);
                Type(window, 102, name);
                Type(window, 103, password);
                Click(window, 107);
                Click(window, 1);
            }));
            Vireo::unistring n, p;
            EXPECT_TRUE(ui.AskPassword(path, n, p, true, true));
        };
        // Looks the path up as a later login would, giving "name/password" or "none".
        auto stored = [&] {
            Vireo::unistring n, p;
            return ui.CheckKeyChain(path, n, p) ? n.ToUTF8() + "/" + p.ToUTF8() : std::string("none");
        };

        ask("Therapist", "wrong", false);
        // The outcome is reported separately from the dialog: a password waits between AskPassword
        // and LoginFinished, and a failed login discards it.
        ui.LoginFinished(path, false);
        EXPECT_EQ(stored(), "none") << "a refused password is never kept";
        ask("Therapist", "s3cret", false);
        EXPECT_EQ(stored(), "none") << "nothing is kept before the login";
        ui.LoginFinished(path, true);
        EXPECT_EQ(stored(), "Therapist/s3cret");
        ask(nullptr, nullptr, true);
        ui.LoginFinished(path, true);
        // A successful guest login neither replaces nor removes the entry stored before it.
        EXPECT_EQ(stored(), "Therapist/s3cret") << "the guest is never kept";

        // Shown again with the keychain's own password, the field is empty.
        std::string shown;
        headless.answerModal(Answer([&](NSWindow* window) {
            shown = Text(window, 103);
            Click(window, 2);
        }));
        // Name and password go in filled, as if read from the keychain; the dialog must not show
        // the password.
        Vireo::unistring n = u"Therapist", p = u"s3cret";
        EXPECT_FALSE(ui.AskPassword(path, n, p, true, true));
        EXPECT_EQ(shown, "");
    });
}

TEST(PasswordDialogTest, AMismatchKeepsTheChangeDialogOpenUntilBothPasswordsAgree)
{
    InShell([](HeadlessApp& headless, TNAppSessionUI& ui) {
        bool stayed = false;
        std::string note, quality;
        // Starts at a value that is neither 1 (dialog running) nor 0 (dialog gone), the two
        // checked below.
        int duringRun = -1;
        headless.answerModal(Answer([&](NSWindow* window) {
            Type(window, 100, "old");
            Type(window, 101, "Tr1cky-Horse");
            Type(window, 102, "tr1cky-horse");
            // Cleared while the dialog is up, so the alert checked after it closes comes from the
            // two clicks on OK.
            sAlert.ClearLastRequest();
            Click(window, 1);
            // State of the open dialog has to be read here, between the refused OK and the one
            // that closes it.
            stayed = window->isVisible();
            note = Text(window, 308);
            quality = Text(window, 307);
            duringRun = CAskPasswordDlog::LastOperation();
            // The first try differed just in T against t; now both fields agree and the same click
            // ends the dialog.
            Type(window, 102, "Tr1cky-Horse");
            Click(window, 1);
        }));
        Vireo::unistring old, fresh;
        EXPECT_TRUE(ui.ChangePassword(u"Therapist", old, fresh));
        EXPECT_TRUE(stayed) << "letter case counts";
        EXPECT_EQ(LastAlert(), Message(129, 435)) << "error 3851";
        EXPECT_EQ(note, Message(329, 1631));
        EXPECT_FALSE(quality.empty());
        EXPECT_EQ(duringRun, 1);
        EXPECT_EQ(CAskPasswordDlog::LastOperation(), 0) << "the dialog is gone";
        EXPECT_EQ(old, Vireo::unistring(u"old"));
        EXPECT_EQ(fresh, Vireo::unistring(u"Tr1cky-Horse"));

        sAlert.ClearLastRequest();
        // Outside the change dialog error 213 has this text; the next test gets text 568 for the
        // same code from a failed change.
        TNError::DisplayAlert(TNError(int16_t(213)));
        EXPECT_EQ(LastAlert(), Message(329, 637)) << "a login's wording";
    });
}

TEST(PasswordDialogTest, ChangePasswordLetsTheNewPasswordInAndKeepsTheOldOneOut)
{
    tn::test::TempDir dir;
    const auto path = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    {
        // The inner block releases this reference before the program opens the same file.
        Vireo::RefCountedObjPtr<Vireo::DBFile> file;
        ASSERT_FALSE(Vireo::DBFile::Open(path, Vireo::HBFile::kReadWrite, file));
        ASSERT_FALSE(Vireo::DBUserAccountCatalog(*file).CreateAccount(u"Therapist", u"old", Vireo::KIndex));
        // Asks for at least 8 characters. The account already has the 3-character "old", which
        // goes on working.
        ASSERT_FALSE(Vireo::DBPrivileges::SetPasswordRules(*file, Vireo::KIndex, { 8, false }));
    }
    InShell([&](HeadlessApp& headless, TNAppSessionUI& ui) {
        Vireo::DBError error;
        Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(path, error, u"Therapist", u"old", false, false);
        ASSERT_NE(window, nullptr) << error.Code();
        Vireo::DBFileUser& file = window->GetFileUser();
        // Types the new password into both fields, so a mismatch cannot be the reason for a
        // failure.
        auto change = [&](const char* old, const char* fresh) {
            headless.answerModal(Answer([=](NSWindow* dialog) {
                Type(dialog, 100, old);
                Type(dialog, 101, fresh);
                Type(dialog, 102, fresh);
                Click(dialog, 1);
            }));
            sAlert.ClearLastRequest();
            return ui.ChangeAccountPassword(file).Code();
        };
        // Asks the open file's account catalog directly, so the result shows what was stored and
        // not what the dialog reported.
        auto logsIn = [&](const char16_t* password) {
            Vireo::HBAbstractKey set;
            return Vireo::DBUserAccountCatalog(file.GetFile())
                       .LoginValid(Vireo::DBAuthenticationInfo(u"Therapist", password), set)
                       .Code()
                == 0;
        };
        EXPECT_EQ(change("not it", "n3w-Pass"), 213);
        EXPECT_EQ(LastAlert(), Message(329, 568)) << "worded as a failed change";
        EXPECT_TRUE(logsIn(u"old"));
        // "short" has 5 characters and the empty one 0, both under 8, while "n3w-Pass" has exactly
        // 8 and is accepted below.
        EXPECT_EQ(change("old", "short"), 208) << "the privilege set asks for 8 characters";
        EXPECT_EQ(change("old", ""), 208);
        EXPECT_TRUE(logsIn(u"old"));
        EXPECT_EQ(change("old", "n3w-Pass"), 0);
        EXPECT_TRUE(logsIn(u"n3w-Pass"));
        EXPECT_FALSE(logsIn(u"old"));
    });
}

}
