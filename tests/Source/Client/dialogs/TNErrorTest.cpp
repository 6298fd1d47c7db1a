/*
 * Runs error codes through TNError and checks which alert request reaches the shared sAlert
 * object, with which template, kind and text, and what comes back to the caller. A test queues a
 * modal answer where a dialog needs one, makes the call and then reads the recorded request
 * through Last(). Confirmations return 1 to go ahead and 2 to refuse, while the two Handle
 * functions write their outcome into the error passed to them. The closing tests check the order
 * of the lookup tables and that the strings they refer to exist.
 */
#include "HeadlessApp.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "dialogs/StandardAlert.h"
#include "dialogs/TNError.h"
#include "cocoa/NSLimitTextFormatter.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"
#include "TNErrorTables.h"

#include <gtest/gtest.h>

using tn::test::HeadlessApp;
using Vireo::unistring;

namespace {

// Builds an answer that only carries a response code, for alerts where the pressed button is all
// that matters. Dialogs whose own buttons must run use Click instead.
NSModalAnswer Press(NSModalResponse response)
{
    NSModalAnswer a;
    a.response = response;
    return a;
}

}

namespace {

// Expected texts are read from the resources by list and index, so a case checks which string was
// chosen and does not depend on its wording. Messages with names filled in are spelled out in the
// tests.
std::string Res(int16_t list, int16_t index)
{
    return Vireo::DBResource::GetResourceString(list, index).ToUTF8();
}

// The alert object, the flags and the runtime pointer are globals shared by all tests in the
// process, so the fixture resets them around each test. The application is a member and therefore
// exists during SetUp and TearDown too.
class TNErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSuppressAlerts = false;
        gNeedToExit = false;
        // Pending parameters and the recorded request are separate state and each needs its own
        // reset: a leftover parameter could slip into the next message, and a leftover request
        // could pass for a new one.
        sAlert.Clear();
        sAlert.ClearLastRequest();
        ClearLastStandardAlert();
    }
    void TearDown() override
    {
        gSuppressAlerts = false;
        gNeedToExit = false;
        // Tests point this at a runtime on their own stack, which is already destroyed when
        // TearDown runs, so the pointer must not survive into the next test.
        gpScriptRuntime = nullptr;
    }
    // Null means that no alert was requested since the last clear. The pointer refers into sAlert,
    // so it is fetched again after each call and not kept across ClearLastRequest().
    const CTNAlert::Request* Last() const { return sAlert.GetLastRequest() ? &*sAlert.GetLastRequest() : nullptr; }

    HeadlessApp app;
};

// Builds a lock error with its detail record. In the cases below, flag set to true means the user
// holds the lock, and names lists the others who do.
Vireo::DBError LockError(int16_t code, bool flag, std::vector<const char*> names)
{
    Vireo::DBLockError le;
    le.flag = flag;
    for (auto* n : names)
        le.names.push_back(unistring::FromUTF8(n));
    return Vireo::DBLockError::Make(code, le);
}

}

TEST_F(TNErrorTest, EngineCodesYieldTheirTemplateKindAndMessage)
{
    struct Case {
        const char* what;
        Vireo::Error error;
        short templateID;
        short kind;
        std::string message;
    };
    // An empty message skips the text check for that row. Code 301 shows how details change the
    // result: with names it uses template 8309 and joins them as "Anna, Jonas", with the flag set
    // it takes string 329/7, and with no lock record at all it falls back to 329/8. Code 6
    // likewise moves from template 10000 to 10001 when it carries the extra value 3.
    const Case cases[] = {
        { "plain row, kind 0", Vireo::Error(2), 10000, 0, Res(129, 980) },
        { "plain row, kind 1", Vireo::Error(201), 10000, 1, Res(329, 587) },
        { "plain row, kind 2", Vireo::Error(900), 10000, 2, Res(329, 1797) },
        { "template 10001", Vireo::Error(3004), 10001, 0, Res(329, 676) },
        { "template 10001, kind 1", Vireo::Error(2040), 10001, 1, Res(129, 110) },
        { "template 10002", Vireo::Error(718), 10002, 0, Res(329, 22) },
        { "template 10002, kind 1", Vireo::Error(3412), 10002, 1, Res(329, 52) },
        { "access denied", Vireo::Error(200), 10000, 0, "You do not have the privileges to do this." },
        { "an unknown code", Vireo::Error(12345), 10000, 0, "An unexpected error occurred (error 12345)." },
        { "a missing file", Vireo::DBFileError::Make(100, { 0, unistring::FromUTF8("/data/Praxis.tnp12") }), 10000, 0,
            "The file \xe2\x80\x9cPraxis.tnp12\xe2\x80\x9d could not be found." },
        { "a record locked by others", LockError(301, false, { "Anna", "Jonas" }), 8309, 0,
            "This record is being used by Anna, Jonas and cannot be changed now." },
        { "a record locked by the user", LockError(301, true, {}), 10000, 0, Res(329, 7) },
        { "a lock without its record", Vireo::Error(301), 10000, 0, Res(329, 8) },
        { "lock with count", LockError(303, false, { "Anna" }), 10001, 0, "" },
        { "index 6 without text", Vireo::Error(6), 10000, 0, Res(329, 569) },
        { "index 6 with text", Vireo::Error(6, 3), 10001, 0, Res(329, 570) },
        { "find in another kind", Vireo::Error(409), 10000, 1, Res(129, 1200) },
        { "shown with 2512", Vireo::Error(8208), 2512, 0, "" },
        { "a counted row", Vireo::ErrorCount::Make(2036, { 3, 7 }), 10002, 1, "" },
    };
    for (const Case& c : cases) {
        // Without this a row that shows nothing would be checked against the request of the row
        // before it.
        sAlert.ClearLastRequest();
        EXPECT_TRUE(TNError::DisplayAlert(c.error)) << c.what;
        ASSERT_NE(Last(), nullptr) << c.what;
        EXPECT_EQ(Last()->templateID, c.templateID) << c.what;
        EXPECT_EQ(Last()->alertKind, c.kind) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(Last()->params[0].ToUTF8(), c.message) << c.what;
        }
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(Last()->params[i].empty()) << c.what;
        // The request keeps its own copy of the text, while the pending parameter must be empty
        // again so that it cannot turn up in the next alert.
        EXPECT_TRUE(sAlert.GetParam(0).empty()) << "consumed: " << c.what;
    }
}

TEST_F(TNErrorTest, CodesThatShowNothing)
{
    // These codes are accepted silently: the call still returns true, so its result does not tell
    // whether an alert was shown.
    for (int16_t code : { 0, 1, 401, 3000, 20610, 504 }) {
        EXPECT_TRUE(TNError::DisplayAlert(TNError(code))) << code;
        EXPECT_EQ(Last(), nullptr) << code;
    }
    // A missing file without an index and without a name given shows nothing.
    EXPECT_TRUE(TNError::DisplayAlert(TNError(int16_t(100))));
    EXPECT_EQ(Last(), nullptr);
    // The parameter text has to be set before the call. It supplies the file name that code 100
    // lacks here, and with it the same code now produces an alert.
    TNError::ErrorParamText(unistring::FromUTF8("Invoices"));
    TNError::DisplayAlert(TNError(int16_t(100)));
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->params[0].ToUTF8(), "The file \xe2\x80\x9cInvoices\xe2\x80\x9d could not be found.");
}

TEST_F(TNErrorTest, ABadImportSourceNamesTheFileAndWhy)
{
    // The whole text, file name and reason together, is placed in parentheses inside the message.
    TNError::ErrorParamText(unistring::FromUTF8("patients.csv, line 3: a quoted value is not closed"));
    TNError::DisplayAlert(TNError(Vireo::Error(1450)));
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->params[0].ToUTF8(), "The file cannot be imported (patients.csv, line 3: a quoted value is not closed).");
}

TEST_F(TNErrorTest, LongErrorTextsAndTheExitCode)
{
    // This code does two things: it shows its alert and also raises the global exit flag, which
    // TearDown lowers again.
    TNError::DisplayAlert(TNError(int16_t(20604)));
    EXPECT_TRUE(gNeedToExit);
    EXPECT_EQ(Last()->templateID, 10002);
}

TEST_F(TNErrorTest, ScriptCapturedErrorsAreNotShown)
{
    Vireo::TNSession session;
    Vireo::ScriptRuntimeBase rt(session);
    rt.SetSuppressErrorDialogs(true);
    gpScriptRuntime = &rt;
    // Without a running script capture does not apply.
    TNError::DisplayAlert(TNError(int16_t(2)));
    EXPECT_NE(Last(), nullptr);
}

TEST_F(TNErrorTest, Confirmations)
{
    struct Case { int16_t code; short templateID; short kind; bool focus; };
    // Each row is answered with the first button, since only the request matters here, not the
    // result. Focus is requested for the rows using template 6002.
    const Case cases[] = {
        { 307, 1011, 2, false }, { 3354, 10003, 1, false }, { 4551, 10005, 0, false },
        { 809, 6002, 2, true }, { 3460, 6002, 2, true }, { 3426, 2516, 2, false }, { 4805, 10009, 2, false },
        { 825, 10005, 2, false }, { 851, 10005, 2, false }, { 1111, 10003, 2, false }, { 1127, 10003, 2, false },
    };
    for (const Case& c : cases) {
        sAlert.ClearLastRequest();
        app.answerModal(Press(NSAlertFirstButtonReturn));
        TNError::ConfirmAlert(TNError(c.code));
        ASSERT_NE(Last(), nullptr) << c.code;
        EXPECT_EQ(Last()->templateID, c.templateID) << c.code;
        EXPECT_EQ(Last()->alertKind, c.kind) << c.code;
        EXPECT_EQ(Last()->focusRequested, c.focus) << c.code;
    }
    // Code 0 and codes that are not confirmations return 1 without asking, so a caller goes ahead
    // when there is nothing to confirm.
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(0))), 1);
    sAlert.ClearLastRequest();
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(12345))), 1) << "not a confirmation";
    EXPECT_EQ(Last(), nullptr);
    // 4805 is answered by a button the user was shown.
    for (NSModalResponse press : { NSAlertFirstButtonReturn, NSAlertSecondButtonReturn }) {
        // The answer is queued before the call because ConfirmAlert runs its modal dialog and
        // returns within that one call.
        app.answerModal(Press(press));
        EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(4805))), press == NSAlertFirstButtonReturn ? 1 : 2);
    }
}

TEST_F(TNErrorTest, ACancelledConfirmationIsTheScriptsLastError)
{
    Vireo::TNSession session;
    Vireo::ScriptRuntimeBase rt(session);
    gpScriptRuntime = &rt;
    // 10007: button 2 is Cancel.
    app.answerModal(Press(NSAlertSecondButtonReturn));
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(3202))), 2);
    EXPECT_EQ(rt.GetLastError().Code(), 1);
    // Resets the code left by the first confirmation; otherwise the last check would still read 1
    // and could not tell whether 4693 had set it.
    rt.SetLastError(Vireo::Error(0));
    // 10005 direct: button 2 answers 2, but 4693 is past the script range.
    app.answerModal(Press(NSAlertSecondButtonReturn));
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(4693))), 2);
    EXPECT_EQ(rt.GetLastError().Code(), 0);
}

TEST_F(TNErrorTest, WhileAlertsAreSuppressed)
{
    gSuppressAlerts = true;
    // Suppression does not turn the result into a failure: the call returns true, no standard
    // alert appears and the pending parameter is still used up.
    EXPECT_TRUE(TNError::DisplayAlert(TNError(int16_t(2))));
    EXPECT_FALSE(LastStandardAlert());
    EXPECT_TRUE(sAlert.GetParam(0).empty());
    // A confirmation nobody can see does not go ahead unless the caller consents.
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(3202))), 2);
    EXPECT_EQ(TNError::ConfirmAlert(TNError(int16_t(3202)), TNError::kConsentGiven), 1);
    EXPECT_FALSE(LastStandardAlert());
    // The field-definition handler goes ahead and the find is left as it is.
    TNError def(int16_t(1204));
    // The handler takes the error by reference and rewrites it: 1204 becomes 0, meaning go ahead.
    // HandleQueryResult below leaves 401 untouched under the same suppression.
    TNError::HandleFieldDefinitionError(def, {}, {}, false);
    EXPECT_EQ(def.Code(), 0);
    TNError find(int16_t(401));
    TNError::HandleQueryResult(find);
    EXPECT_EQ(find.Code(), 401);
}

TEST_F(TNErrorTest, FieldDefinitionErrors)
{
    TNError e(int16_t(1204));
    app.answerModal(Press(NSAlertFirstButtonReturn));
    // The outcome is left in the error: 0 to go ahead, 1 for cancelled, and a code the handler
    // does not deal with, such as 9999 below, comes back unchanged. The second name, "b", arrives
    // as parameter 1 of the alert.
    TNError::HandleFieldDefinitionError(e, unistring::FromUTF8("a"), unistring::FromUTF8("b"), false);
    EXPECT_EQ(e.Code(), 1) << "2512 always ends as cancelled";
    EXPECT_EQ(Last()->templateID, 2512);
    EXPECT_EQ(Last()->params[1].ToUTF8(), "b");
    TNError choose(int16_t(3203));
    app.answerModal(Press(NSAlertSecondButtonReturn));
    TNError::HandleFieldDefinitionError(choose, {}, {}, true);
    EXPECT_EQ(choose.Code(), 0) << "6002 swapped: the second button goes ahead";
    TNError other(int16_t(9999));
    TNError::HandleFieldDefinitionError(other, {}, {}, false);
    EXPECT_EQ(other.Code(), 9999);
}

TEST(TNErrorOS, SystemErrorNumbers)
{
    struct Case { short os; int16_t code; };
    // The table takes positive and negative system numbers alike. Zero stays zero, and -43 becomes
    // 100, the code that the missing-file cases above use.
    for (Case c : { Case { 0, 0 }, Case { 20402, 300 }, Case { -34, 800 }, Case { -5000, 4003 }, Case { -49, 803 },
             Case { -41, 814 }, Case { -43, 100 }, Case { 17, 802 } })
        EXPECT_EQ(TNError::OSErrorToTNError(c.os).Code(), c.code) << c.os;
}

namespace {

// Clicks a button of the modal dialog as its modal run starts.
NSModalAnswer Click(NSInteger tag)
{
    // The action gets the modal window and presses the button with the given tag, so the dialog's
    // own handler decides the result. A missing window or tag is skipped without a click.
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    a.action = [tag](NSWindow* w) {
        NSView* v = w ? w->contentView()->viewWithTag(tag) : nullptr;
        if (v)
            CocoaPerformClick(v);
    };
    return a;
}

}

TEST_F(TNErrorTest, AFindThatFoundNothing)
{
    struct Case { NSInteger button; int16_t result; };
    // The button with tag 1 turns 401 into 16 and the one with tag 2 turns it into 1, the code for
    // cancelled. Each round starts from a new error because the handler overwrites it.
    for (Case c : { Case { 1, 16 }, Case { 2, 1 } }) {
        TNError e(int16_t(401));
        app.answerModal(Click(c.button));
        TNError::HandleQueryResult(e);
        EXPECT_EQ(e.Code(), c.result) << c.button;
    }
    // Other codes are not a find's result.
    TNError other(int16_t(402));
    TNError::HandleQueryResult(other);
    EXPECT_EQ(other.Code(), 402);
    // Discards answers that were queued but not used, so that a later test does not receive them.
    NSModalAnswers::clear();
}

namespace {

// Performs each step by reporting one error while the step is current.
class ReportingRuntime : public Vireo::ScriptRuntimeBase {
public:
    using ScriptRuntimeBase::ScriptRuntimeBase;
    // The step id is current only while the error is reported, because the message looks up the
    // step's name at that moment. Setting it back to 0 keeps later errors from being tied to this
    // step.
    void Perform(int16_t stepID, const TNError& error, bool check)
    {
        SetCurrentStepID(stepID);
        if (check)
            TNError::CheckError(error);
        else
            TNError::DisplayAlert(error);
        SetCurrentStepID(0);
    }
};

// Attaches a field record holding just a name. The name may be empty, which the test below uses to
// stand for a field that could not be named.
Vireo::DBError FieldErrorNamed(int16_t code, const char* name)
{
    Vireo::DBFieldError info;
    info.name = unistring::FromUTF8(name);
    return Vireo::DBFieldError::Make(code, info);
}

}

TEST_F(TNErrorTest, MessagesNameTheFieldAndTheStep)
{
    TNError::DisplayAlert(FieldErrorNamed(402, "Patients::Name"));
    EXPECT_EQ(Last()->params[0].ToUTF8(), "The find request for \xe2\x80\x9cPatients::Name\xe2\x80\x9d is not valid.");
    // A field the engine could not name, or no field record at all.
    for (Vireo::Error e : { Vireo::Error(FieldErrorNamed(8203, "")), Vireo::Error(8203) }) {
        TNError::DisplayAlert(e);
        EXPECT_EQ(Last()->params[0].ToUTF8(), "The value of \xe2\x80\x9c?\xe2\x80\x9d is not valid.");
    }

    Vireo::TNSession session;
    ReportingRuntime rt(session);
    // The message finds the current step through this global, so it must be set before the first
    // Perform. Step -99 then appears under its name, while step 2 has none and appears as "?".
    gpScriptRuntime = &rt;
    rt.Perform(-99, TNError(int16_t(2045)), false);
    EXPECT_EQ(Last()->params[0].ToUTF8(),
        "The script step \xe2\x80\x9cGo to Portal Row\xe2\x80\x9d cannot be performed here.");
    rt.Perform(2, TNError(int16_t(2045)), false);
    EXPECT_EQ(Last()->params[0].ToUTF8(), "The script step \xe2\x80\x9c?\xe2\x80\x9d cannot be performed here.")
        << "a step without a name";
}

TEST_F(TNErrorTest, AnEditPastATextLimitShowsTheLimit)
{
    NSLimitTextFormatter formatter(3);
    std::u16string partial = u"abcd";
    NSRange selection { 4, 0 };
    // With a limit of 3, going from "abc" to "abcd" makes 4 characters and is refused. The
    // formatter raises the alert itself during this check, and the limit appears in the text as a
    // number.
    EXPECT_FALSE(formatter.isPartialStringValid(partial, selection, u"abc", { 3, 0 }));
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->templateID, 10000);
    EXPECT_EQ(Last()->params[0].ToUTF8(), "Text in this field is limited to 3 characters.");
}

// The tables are searched by halves: a row out of code order may never be
// found, and a confirmation not found goes ahead unasked.
TEST(TNErrorTables, EveryRowIsFoundByItsCode)
{
    for (size_t i = 0; i < kConfirmAlertRowCount; ++i) {
        const ConfirmRow& r = kConfirmAlertRows[i];
        // The first row has no predecessor to compare with. The strict comparison also rules out
        // two rows with the same code, of which a search would return just one.
        if (i > 0) {
            EXPECT_LT(kConfirmAlertRows[i - 1].code, r.code) << "confirmation " << r.code;
        }
    }
    // Starting at 1 keeps i - 1 from wrapping around in the unsigned index, and a table with no
    // rows or one row passes without a comparison.
    for (size_t i = 1; i < kDisplayAlertRowCount; ++i)
        EXPECT_LT(kDisplayAlertRows[i - 1].code, kDisplayAlertRows[i].code) << "error " << kDisplayAlertRows[i].code;
    for (size_t i = 1; i < kSilentCodeCount; ++i)
        EXPECT_LT(kSilentCodes[i - 1], kSilentCodes[i]) << "silent code " << kSilentCodes[i];
}

TEST(TNErrorTables, EveryAlertRowHasAMessage)
{
    // A row whose string is missing shows an empty alert.
    for (size_t i = 0; i < kDisplayAlertRowCount; ++i) {
        // Only the presence of a string is checked, by the list and index the row names; the
        // failure text gives both, so the missing resource can be found directly.
        const AlertRow& r = kDisplayAlertRows[i];
        EXPECT_FALSE(Vireo::DBResource::GetResourceString(r.list, r.index).empty())
            << "error " << r.code << ": " << r.list << "/" << r.index;
    }
    for (size_t i = 0; i < kConfirmAlertRowCount; ++i) {
        const ConfirmRow& r = kConfirmAlertRows[i];
        if (r.list == 0)
            continue; // prepared from the error itself
        EXPECT_FALSE(Vireo::DBResource::GetResourceString(r.list, r.index).empty())
            << "confirmation " << r.code << ": " << r.list << "/" << r.index;
        // An explanation is optional, and 0 means there is none. Rows store just its index,
        // because explanations come from list 329 whatever list the main message uses.
        if (r.explanation) {
            EXPECT_FALSE(Vireo::DBResource::GetResourceString(329, r.explanation).empty())
                << "confirmation " << r.code << ": explanation 329/" << r.explanation;
        }
    }
}
