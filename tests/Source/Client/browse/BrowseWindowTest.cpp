// Data entry through the document window's own window: a click into a
// field, keys from the keyboard, the record in the file.
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"

#include "DocWindowFixture.h"
#include "HeadlessApp.h"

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

const bool kFontsPinned = [] {
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6;

class BrowseWindowTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kFontsPinned);
        NSApplication::sharedApplication();
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        Native().makeKeyAndOrderFront(nullptr);
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        tn::test::DocWindowTest::TearDown();
        TNDocWindow::SetDataEntryHooks({});
    }
    NSWindow& Native() { return *m_w->GetWindowController()->GetNativeWindowPtr(); }
    TNDocWindowTopLevelView& TopLevel() { return *m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView(); }

    // The window point over the middle of the object's view.
    CGPoint PointOver(Vireo::LayoutObject::Key key)
    {
        IView* root = TopLevel().backEnd();
        LayoutObjectView* found = nullptr;
        IView::TraverseViewAndDescendants(root, [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (!found && o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key)
                found = o;
        });
        EXPECT_NE(found, nullptr);
        if (!found)
            return {};
        const auto frame = found->GetFrame();
        const Vireo::CoordPoint inRoot = found->ConvertPointToView({ frame.width / 2, frame.height / 2 }, root);
        CGPoint p { inRoot.x, TopLevel().bounds().size.height - inRoot.y };
        for (const NSView* v = &TopLevel(); v; v = v->superview()) {
            p.x += v->frame().origin.x;
            p.y += v->frame().origin.y;
        }
        return p;
    }
    void Click(Vireo::LayoutObject::Key key)
    {
        const CGPoint p = PointOver(key);
        m_app.mouseDown(Native(), p);
        m_app.mouseUp(Native(), p);
        m_app.runFor(0.05);
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            m_app.keyDown(std::string(1, c));
        m_app.runFor(0.05);
    }
    std::string Stored(const char16_t* field)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        Vireo::DBData value;
        EXPECT_FALSE(proxy.GetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1, value));
        return value.GetAsText().ToUTF8();
    }
    ActiveObject* Active() { return BRWS_GetActive(*m_w); }

    tn::test::HeadlessApp m_app;
    TNDocWindow* m_w = nullptr;
};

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

    // Left of every object: the part's menu, whose commands need the program.
    NSModalAnswers::push(NSModalAnswer { NSModalResponse(50209), 0, nullptr });
    CGPoint beside = PointOver(kFirstName);
    beside.x = 3;
    rightClick(beside);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the part's menu was shown";
    EXPECT_EQ(m_w->GetContextPartIndex(), -1) << "and is closed";
    NSModalAnswers::clear();
    CMacMenuBar::SetCurrentMenuBar(nullptr);
    bar->Destroy();
}

}
