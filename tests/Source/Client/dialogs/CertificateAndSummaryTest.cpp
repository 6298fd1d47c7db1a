/*
 * Runs modal dialogs without a user. A test creates a HeadlessApp, queues one answer for each
 * modal run it expects and then makes the call that opens the dialog; the run takes the answer and
 * performs its clicks, so queuing must come first. Clicks builds such answers and can read the
 * open window before it presses anything. The answer queue, gSuppressAlerts, the dialog counters
 * and the URL opener are shared by the whole process, so a test that changes one leaves it as it
 * found it.
 */
#include "DialogControls.h"
#include "HeadlessApp.h"
#include "TempDir.h"
#include "dialogs/CRecoverSummaryDlg.h"
#include "dialogs/CTNCountDownDlog.h"
#include "dialogs/TNError.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "framework/XURL.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Vireo::unistring;

namespace {

// A null window, an unknown tag and a view that is no NSControl give an empty string, so a failed
// lookup ends in a failed comparison, not a crash.
std::string Text(NSWindow* w, NSInteger tag)
{
    auto* c = w ? dynamic_cast<NSControl*>(w->contentView()->viewWithTag(tag)) : nullptr;
    return c ? c->stringValue() : std::string();
}

// Clicks the buttons of the modal dialog in order as its modal run starts.
NSModalAnswer Clicks(std::vector<NSInteger> tags, std::function<void(NSWindow*)> look = {})
{
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    // The action runs after this function has returned, so the tags and the look function are
    // captured by value.
    a.action = [tags, look](NSWindow* w) {
        if (look)
            look(w);
        for (NSInteger tag : tags)
            if (NSView* v = w ? w->contentView()->viewWithTag(tag) : nullptr)
                CocoaPerformClick(v);
    };
    return a;
}

// The number 4801 alone does not make a certificate error: the first test passes it bare and with
// file details and expects no alert. What counts is the DBCertificateError details attached here.
Vireo::Error CertificateError()
{
    Vireo::DBCertificateError info;
    info.verifyCode = 18;
    info.text = unistring(u"self-signed certificate");
    return Vireo::DBCertificateError::Make(4801, info);
}

const Vireo::Certificate kCertificate({ 0x30, 0x82 }, unistring(u"CN=files.example.org"), "ab12cd34");

}

TEST(CertificateAlert, OnlyACertificateErrorAsks)
{
    tn::test::HeadlessApp app;
    bool trust = false;
    for (Vireo::Error e : { Vireo::Error(0), Vireo::Error(4801), Vireo::Error(Vireo::DBFileError::Make(4801, {})) }) {
        // This answer would press button 1. An alert that came up would use it, so the result 2
        // with a count of still 1 shows that the call decided without asking.
        app.answerModal(Clicks({ 1 }));
        EXPECT_EQ(TNError::ShowCertificateAlert(e, unistring(u"files.example.org"), kCertificate, trust), 2);
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "nothing was shown";
        NSModalAnswers::clear();
    }
}

TEST(CertificateAlert, TheUsersChoiceAndTheTrustBox)
{
    tn::test::HeadlessApp app;
    struct Case { std::vector<NSInteger> clicks; short result; bool trust; };
    const Case cases[] = {
        { { 1 }, 1, false },
        { { 102, 1 }, 1, true },
        // Cancel leaves the caller's value, even with the box ticked.
        { { 102, 2 }, 2, true },
    };
    for (const Case& c : cases) {
        // { 102, 1 } has two clicks but result 1, so trust starts as false and the alert has to
        // turn it to true. { 102, 2 } has two clicks and result 2, so it starts as true and has to
        // come back unchanged.
        bool trust = c.clicks.size() > 1 && c.result == 2;
        bool suppressedWhileUp = false;
        std::string message;
        app.answerModal(Clicks(c.clicks, [&](NSWindow* w) {
            // Sampled while the alert is up: the flag must be set during the modal run and false
            // again once the call returns.
            suppressedWhileUp = gSuppressDialogUpdateForModalDialogOnMac;
            message = Text(w, 100);
        }));
        EXPECT_EQ(TNError::ShowCertificateAlert(CertificateError(), unistring(u"files.example.org"), kCertificate, trust),
            c.result);
        EXPECT_EQ(trust, c.trust);
        EXPECT_TRUE(suppressedWhileUp);
        EXPECT_FALSE(gSuppressDialogUpdateForModalDialogOnMac);
        EXPECT_NE(message.find("files.example.org"), std::string::npos) << message;
    }
}

TEST(CertificateAlert, ItsTextsShowWholeInTheirFrames)
{
    tn::test::HeadlessApp app;
    for (const char16_t* host : { u"files.example.org", u"records-07.north-clinic.practice-group.example.org" }) {
        int looked = 0;
        app.answerModal(Clicks({ 2 }, [&](NSWindow* w) {
            // A failed ASSERT_NE returns from this lambda alone. looked then stays 0, as it does
            // when the alert never opens, and the count check after the call fails.
            ASSERT_NE(w, nullptr);
            // The host's line, and both explanations (one shows, by edition).
            for (NSInteger tag : { 100, 201, 202 })
                EXPECT_TRUE(tn::test::LabelFitsFrame(*w, tag)) << tag;
            ++looked;
        }));
        bool trust = false;
        TNError::ShowCertificateAlert(CertificateError(), unistring(host), kCertificate, trust);
        EXPECT_EQ(looked, 1);
    }
}

TEST(CertificateAlert, ShowCertificateOpensThePanelAndKeepsTheAlertUp)
{
    tn::test::HeadlessApp app;
    bool trust = false;
    // The panel takes the answer queued after the alert's.
    app.answerModal(Clicks({ 103, 2 }));
    // Taken by a modal run nested in the click on 103. When the panel closes, the same click loop
    // goes on to button 2, which needs the alert to be still up.
    app.answerModal(NSModalAnswer { NSAlertFirstButtonReturn, 0, {} });
    EXPECT_EQ(TNError::ShowCertificateAlert(CertificateError(), unistring(u"files.example.org"), kCertificate, trust), 2);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

namespace {

constexpr uint32_t kAskMessage = 2585; // any template with a window and buttons 1 and 2

}

TEST(CountDownDialog, EndsItselfAfterItsDelayUnlessTheUserIsFirst)
{
    tn::test::HeadlessApp app;
    {
        // The delay counts sixtieths of a second: 30 * 60 = 1800 makes the 30.0 seconds checked on
        // the app's clock below.
        CTNCountDownDlog dlg(kAskMessage, 30 * 60, 0, 1);
        NSModalAnswer wait;
        wait.after = 31;
        wait.response = NSModalResponseStop;
        app.answerModal(wait);
        double start = app.now();
        EXPECT_EQ(dlg.DoModal(), 1);
        EXPECT_GE(app.now() - start, 30.0);
        EXPECT_FALSE(dlg.GetTimer().IsRunning());
    }
    {
        CTNCountDownDlog dlg(kAskMessage, 30 * 60, 0, 1);
        app.answerModal(Clicks({ 2 }));
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_FALSE(dlg.GetTimer().IsRunning());
    }
}

TEST(RecoverSummary, ShowsTheSummaryAndOpensTheLog)
{
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    auto log = dir.path() / "Recover.log";
    std::ofstream(log) << "recovered 12 records\n";
    // The opener records what it was asked to open.
    auto opener = dir.path() / "opener";
    auto seen = dir.path() / "opened";
    // The script writes its first argument to the seen file. printf '%s' adds no newline, so the
    // content can be compared with the path exactly.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << "'\n";
    ::chmod(opener.c_str(), 0700);
    // The opener outlives this test, so the old one is kept and set again as the last step.
    std::string saved = XURLGetOpener();
    XURLSetOpener(opener.string());

    std::string summary;
    CRecoverSummaryDlg dlg(1, log, unistring(u"12 records were recovered."));
    app.answerModal(Clicks({ 110, 1 }, [&](NSWindow* w) { summary = Text(w, 105); }));
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(summary, "12 records were recovered.");
    std::ifstream in(seen);
    std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(opened, log.string());

    // A log that has gone is not handed to the opener, and the dialog still ends normally.
    std::filesystem::remove(seen);
    CRecoverSummaryDlg gone(1, dir.path() / "missing.log", {});
    app.answerModal(Clicks({ 110, 1 }));
    EXPECT_EQ(gone.DoModal(), 1);
    EXPECT_FALSE(std::filesystem::exists(seen));
    XURLSetOpener(saved);
}

#include "dialogs/CTNAlert.h"
#include "dialogs/CTNDialog.h"
#include "dialogs/CTNPropertySheet.h"
#include "dialogs/FieldValidationHandler.h"
#include "framework/CMacRuntimeClass.h"

TEST(FieldValidation, TemplateAndAnswerByFlags)
{
    tn::test::HeadlessApp app;
    // first, record and mayAccept choose the template, and the template decides what a button
    // means: the second button gives 2 with 10005 but 3 with 2509.
    struct Case {
        bool first, record, mayAccept;
        NSModalResponse press;
        short templateID, result;
    };
    const Case cases[] = {
        { false, false, true, NSAlertFirstButtonReturn, 10005, 1 },
        { false, false, true, NSAlertSecondButtonReturn, 10005, 2 },
        // Without may-accept the first button does not store the value.
        { false, false, false, NSAlertFirstButtonReturn, 10000, 2 },
        { true, true, true, NSAlertThirdButtonReturn, 2508, 3 },
        { true, true, false, NSAlertFirstButtonReturn, 2510, 2 },
        { true, false, true, NSAlertFirstButtonReturn, 2507, 1 },
        { true, false, false, NSAlertSecondButtonReturn, 2509, 3 },
    };
    for (const Case& c : cases) {
        // The first argument lets the handler ask although no dialog is open; a default handler
        // would refuse the value without an alert.
        FieldValidationHandler handler(true, false, false, c.record);
        // Without this, a Process call that asks nothing would be checked against the request of
        // the case before.
        sAlert.ClearLastRequest();
        app.answerModal(NSModalAnswer { c.press, 0, {} });
        EXPECT_EQ(handler.Process(unistring(u"Enter a date."), c.first, c.mayAccept), c.result) << c.templateID;
        ASSERT_TRUE(sAlert.GetLastRequest());
        EXPECT_EQ(sAlert.GetLastRequest()->templateID, c.templateID);
        EXPECT_EQ(sAlert.GetLastRequest()->alertKind, 2);
        EXPECT_EQ(sAlert.GetLastRequest()->params[0], unistring(u"Enter a date."));
    }
    NSModalAnswers::clear();
}

TEST(FieldValidation, MessagesAreAllowedWhileADialogIsOpen)
{
    tn::test::HeadlessApp app;
    FieldValidationHandler quiet;
    EXPECT_FALSE(quiet.AllowErrorMessage());
    EXPECT_EQ(quiet.Process(unistring(u"x"), false, true), 2) << "nobody asked: the value is refused";
    // The counters are raised by hand, one at a time, to show that an open dialog or an open sheet
    // is enough alone.
    for (int32_t* count : { &CTNDialog::m_nDlogCount, &CTNPropertySheet::m_nPanelCount }) {
        ++*count;
        EXPECT_TRUE(quiet.AllowErrorMessage());
        --*count;
    }
    // While alerts are suppressed the alert answers 1.
    gSuppressAlerts = true;
    FieldValidationHandler shown(true);
    // The suppressed alert's 1 is treated like the first button: with may-accept the result is 1,
    // without it the same answer becomes 2.
    EXPECT_EQ(shown.Process(unistring(u"x"), false, true), 1);
    EXPECT_EQ(shown.Process(unistring(u"x"), false, false), 2);
    gSuppressAlerts = false;
}

TEST(DialogRecords, EveryDialogBaseIsARunTimeClass)
{
    struct Case { const char* name; const char* base; };
    for (Case c : { Case { "CTNDialog", "XDialog" }, Case { "CTNPropertyPageBridge", "XPropertyPage" },
             Case { "CTNPropertyPage", "CTNPropertyPageBridge" }, Case { "CTNPropertySheet", "XPropertySheet" },
             Case { "CTNWizardPageBridge", "XWizardPage" }, Case { "CTNWizardPage", "CTNWizardPageBridge" },
             Case { "EditTextNoteDialog", "CTNDialog" }, Case { "TNPDFDocOptionsPage", "CTNPropertyPage" },
             Case { "TNPDFSecurityOptionsPage", "CTNPropertyPage" }, Case { "TNPDFViewOptionsPage", "CTNPropertyPage" } }) {
        CMacRuntimeClass* record = MacStrToClass(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        ASSERT_NE(record->m_pBaseClass, nullptr) << c.name;
        EXPECT_STREQ(record->m_pBaseClass->m_lpszClassName, c.base) << c.name;
        // These values mark a class that can be identified at run time but not created from its
        // record: there is no create function to call.
        EXPECT_EQ(record->m_wSchema, 0xFFFFu);
        EXPECT_EQ(record->m_pfnCreateObject, nullptr);
    }
}

#include "dialogs/CTNPropertyPage.h"

TEST(CTNPropertySheet, CountsItselfWhileItRunsAndItsPagesKeepTheirTemplates)
{
    tn::test::HeadlessApp app;
    CTNPropertySheet sheet(unistring(u"Preferences"), nullptr, nullptr, 0, 1700);
    CTNPropertyPage general(1701), memory(1702);
    EXPECT_EQ(general.GetTemplateID(), 1701u);
    sheet.AddPage(&general);
    sheet.AddPage(&memory);
    // -1 tells a look function that never ran apart from a sheet that did not count itself, which
    // would give 0.
    int seen = -1;
    app.answerModal(Clicks({ 1 }, [&](NSWindow*) { seen = CTNPropertySheet::m_nPanelCount; }));
    EXPECT_EQ(sheet.DoModal(), 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(CTNPropertySheet::m_nPanelCount, 0);
}
