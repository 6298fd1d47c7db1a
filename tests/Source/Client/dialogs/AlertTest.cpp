/*
 * Opens alerts with the user's button press scripted, then checks the button number they answer
 * with and what was recorded about them. The press is queued through app.answerModal and taken
 * when the alert runs. LastStandardAlert keeps the content of the native form, while sAlert keeps
 * the latest request made through it. These records and gSuppressAlerts are global, so the fixture
 * resets them before each of its tests.
 */
#include "HeadlessApp.h"
#include "framework/ShellGlobals.h"
#include "dialogs/AlertButtonSets.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CTNAlertDialog.h"
#include "dialogs/StandardAlert.h"

#include <gtest/gtest.h>

using tn::test::HeadlessApp;
using Vireo::unistring;

namespace {

NSModalAnswer Press(NSModalResponse response)
{
    NSModalAnswer a;
    a.response = response;
    return a;
}

}

namespace {

class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSuppressAlerts = false;
        ClearLastStandardAlert();
        sAlert.Clear();
        sAlert.ClearLastRequest();
    }
    // The switch is global, so a test that turns it on must not leave later tests without their
    // alerts.
    void TearDown() override { gSuppressAlerts = false; }

    long Run(uint32_t templateID, NSModalResponse press, uint32_t kind = 2)
    {
        // A run that opens nothing may leave its answer in the queue, so old answers are dropped
        // and this press meets its own alert.
        NSModalAnswers::clear();
        app.answerModal(Press(press));
        CTNAlertDialog dlg(templateID, kind);
        dlg.ParamText(unistring::FromUTF8("message"), {}, {}, {});
        return dlg.DoModal();
    }

    HeadlessApp app;
};

}

TEST_F(AlertTest, NativeButtonMappings)
{
    struct Case { uint32_t templateID; NSModalResponse press; long result; };
    // The press is the place of the button as shown, the result the button's own number. The two
    // can differ: in 6002 the first button answers 2 and the second 1. A plain cancel depends on
    // the template as well, giving 2 for 2512 but 1 for 10002.
    const Case cases[] = {
        { 1012, NSAlertFirstButtonReturn, 1 }, { 1012, NSAlertSecondButtonReturn, 2 }, { 1012, NSAlertThirdButtonReturn, 3 },
        { 6002, NSAlertFirstButtonReturn, 2 }, { 6002, NSAlertSecondButtonReturn, 1 },
        { 1011, NSAlertFirstButtonReturn, 2 },
        { 2502, NSAlertFirstButtonReturn, 1 }, { 2502, NSAlertSecondButtonReturn, 3 }, { 2502, NSAlertThirdButtonReturn, 2 },
        // Where a sub-summary prints: below 1, above 3, cancel 2.
        { 2516, NSAlertFirstButtonReturn, 1 }, { 2516, NSAlertSecondButtonReturn, 3 }, { 2516, NSAlertThirdButtonReturn, 2 },
        { 2512, NSAlertFirstButtonReturn, 2 }, { 2512, NSModalResponseCancel, 2 },
        { 10000, NSAlertFirstButtonReturn, 1 }, { 10002, NSModalResponseCancel, 1 }, { 24104, NSAlertFirstButtonReturn, 1 },
        // Button 3 of a set without button 2 is the second button shown.
        { 8309, NSAlertSecondButtonReturn, 3 }, { 2509, NSAlertSecondButtonReturn, 3 },
        { 24116, NSAlertThirdButtonReturn, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.templateID, c.press), c.result) << c.templateID << " pressed " << c.press;
}

TEST_F(AlertTest, TheNativeFormShowsTitleMessageAndStyle)
{
    CTNAlertDialog plain(10003, 1);
    plain.ParamText(unistring::FromUTF8("Delete it?"), {}, {}, {});
    // No answer is queued and the result is ignored, because this test reads only the recorded
    // form.
    plain.DoModal();
    ASSERT_TRUE(LastStandardAlert());
    const auto& a = *LastStandardAlert();
    EXPECT_FALSE(a.critical);
    EXPECT_EQ(a.title.ToUTF8(), "Tablinum Nova");
    EXPECT_EQ(a.message.ToUTF8(), "Delete it?");
    EXPECT_FALSE(a.informative) << "an empty explanation shows no informative text";
    // The buttons are dereferenced below, so the test stops here if one of them is absent.
    ASSERT_TRUE(a.buttons[0] && a.buttons[1]);
    EXPECT_EQ(a.buttons[0]->ToUTF8(), "OK");
    EXPECT_EQ(a.buttons[1]->ToUTF8(), "Cancel");
    EXPECT_FALSE(a.buttons[2]);

    // Kinds 0 and 2 both give the critical style; the dialog above used kind 1 and did not.
    for (uint32_t kind : { 0u, 2u }) {
        CTNAlertDialog critical(10003, kind);
        critical.SetExplanation(unistring::FromUTF8("why"));
        critical.DoModal();
        EXPECT_TRUE(LastStandardAlert()->critical) << kind;
        EXPECT_EQ(LastStandardAlert()->informative->ToUTF8(), "why");
    }
    // The first dialog object still exists here, so the count does not follow the lifetime of the
    // objects.
    EXPECT_EQ(CTNAlertDialog::m_nAlertCount, 0);
}

TEST_F(AlertTest, ATemplateWithNothingToShowAnswersCancel)
{
    // 2513 has neither a native button set nor a window.
    EXPECT_EQ(Run(2513, NSAlertThirdButtonReturn), 2);
    EXPECT_FALSE(LastStandardAlert());
    // The confirmation template 10009 offers go ahead and cancel only.
    EXPECT_EQ(Run(10009, NSAlertFirstButtonReturn), 1);
    EXPECT_EQ(Run(10009, NSAlertSecondButtonReturn), 2);
    EXPECT_EQ(Run(10009, NSAlertThirdButtonReturn), 1) << "no third button: the answer falls back to the default";
}

TEST_F(AlertTest, SuppressedAlerts)
{
    gSuppressAlerts = true;
    CTNAlertDialog dlg(10003, 2);
    EXPECT_EQ(dlg.DoModal(), 2) << "an alert run directly reads as cancelled";
    sAlert.ParamText(unistring::FromUTF8("text"), {}, {}, {});
    sAlert.m_explanation = unistring::FromUTF8("more");
    // The same template answers differently by route while alerts are suppressed: 2 from the
    // dialog run directly, 1 from a request through sAlert.
    EXPECT_EQ(sAlert.RequestAlert(10003, 2), 1);
    EXPECT_FALSE(LastStandardAlert());
    // Text and explanation are used up even though nothing was shown; otherwise they would turn up
    // in the next alert.
    EXPECT_TRUE(sAlert.GetParam(0).empty());
    EXPECT_TRUE(sAlert.m_explanation.empty());
    // A suppressed request is still recorded, marked as not shown.
    EXPECT_FALSE(sAlert.GetLastRequest()->shown);
}

TEST_F(AlertTest, AFocusRequestLastsForOneAlert)
{
    sAlert.DoSetFocus(1, 2);
    app.answerModal(Press(NSAlertFirstButtonReturn));
    sAlert.RequestAlert(6002, 2);
    EXPECT_TRUE(sAlert.GetLastRequest()->focusRequested);
    // The item is the second argument given to DoSetFocus.
    EXPECT_EQ(sAlert.GetLastRequest()->focusItem, 2);
    app.answerModal(Press(NSAlertFirstButtonReturn));
    sAlert.RequestAlert(6002, 2);
    EXPECT_FALSE(sAlert.GetLastRequest()->focusRequested);
}

TEST(AlertButtonSets, TitlesAndLookups)
{
    EXPECT_EQ(ALERT_TitleIndex(14159), 1680);
    EXPECT_EQ(ALERT_TitleIndex(10000), 1001);
    // A template without a button set gives null, so a caller has to test the pointer before using
    // it.
    EXPECT_EQ(ALERT_FindButtonSet(2513), nullptr);
    const AlertButtonSet* s = ALERT_FindButtonSet(2514);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->cleanup1[0]);
    EXPECT_FALSE(s->cleanup1[1]);
}
