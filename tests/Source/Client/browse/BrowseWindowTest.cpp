// Data entry through the document window's own window: a click into a
// field, keys from the keyboard, the record in the file.
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"

#include "BrowseWindowFixture.h"

#include "DesignSurface/LayoutObjectView.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "docwindow/TopLevelViewMac.h"
#include "docwindow/TopLevelViewMacIMESupport.h"
#include "text/XInteractiveText.h"

#include "framework/CMacMenuBar.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenuBar.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSString.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using tn::test::BrowseWindowTest;
using tn::test::kFirstName;
using tn::test::kLastName;

TEST_F(BrowseWindowTest, AClickEntersTheFieldAndTypedKeysAreStored)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr) << "the click entered the field";
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    Active()->GetText()->SetSelection(4, 4);
    Type("-Lena");
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "Anna-Lena");
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    EXPECT_EQ(Active(), nullptr) << "Enter committed the record";
    EXPECT_EQ(Stored(u"FirstName"), "Anna-Lena");

    Click(kLastName);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kLastName);

    // A clicked field with a calendar opens it at the window's next idle pass.
    Click(8);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), 8u);
    m_w->NotifyIdle();
    EXPECT_TRUE(Active()->IsPopupWindowOpen());

    // A click on a pop-up menu field shows the menu at the next idle pass.
    Click(12);
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActivePopupMenu);
    NSModalAnswer fifth;
    fifth.response = NSModalResponse(5);
    m_app.answerModal(fifth);
    m_w->NotifyIdle();
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "TK") << "the fifth item was chosen";
}

TEST_F(BrowseWindowTest, TheInputMethodComposesIntoTheClickedField)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    TopLevelViewMacIMESupport& client = *TopLevel().textInputClient();
    client.setMarkedTextSelectedRange(NSString::stringWithUTF8String("\xC2\xB4").get(), { 1, 0 });
    EXPECT_TRUE(client.hasMarkedText());
    client.setMarkedTextSelectedRange(NSString::stringWithUTF8String("\xC3\xA9").get(), { 1, 0 });
    client.unmarkText();
    EXPECT_FALSE(client.hasMarkedText());
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "Anna\xC3\xA9") << "unmarking keeps the composed text";
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    EXPECT_EQ(Stored(u"FirstName"), "Anna\xC3\xA9");
}

class EmptyBar : public XMenuBar {};

// A secondary click shows the menu of what lies under it: the field's, or
// the part's; the chosen find operator is typed into the field.
TEST_F(BrowseWindowTest, ASecondaryClickShowsTheMenuOfTheFieldOrPartUnderIt)
{
    CMacMenuBar* bar = new EmptyBar;
    CMacMenuBar::SetCurrentMenuBar(bar);
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    m_w->UpdateWindow();
    auto rightClick = [&](CGPoint p) {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseDown, p, 0, 0, Native().windowNumber(), 1));
        m_app.inject(NSEvent::mouseEvent(NSEventTypeRightMouseUp, p, 0, 0, Native().windowNumber(), 1));
        m_app.runFor(0.05);
    };
    NSModalAnswers::push(NSModalAnswer { NSModalResponse(int32_t(XIndexedCmd_Make(0x80870000, 1))), 0, nullptr });
    rightClick(PointOver(kFirstName));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the field's menu was shown";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "<");

    // Left of every object: in find mode the parts refuse clicks, so the
    // first click there only leaves the field; the next shows the part's
    // menu, whose commands need the program.
    CGPoint beside = PointOver(kFirstName);
    beside.x = 3;
    rightClick(beside);
    EXPECT_EQ(Active(), nullptr) << "the click beside the field left it";
    NSModalAnswers::push(NSModalAnswer { NSModalResponse(50209), 0, nullptr });
    rightClick(beside);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the part's menu was shown";
    EXPECT_EQ(m_w->GetContextPartIndex(), -1) << "and is closed";
    NSModalAnswers::clear();
    CMacMenuBar::SetCurrentMenuBar(nullptr);
    bar->Destroy();
}

}
