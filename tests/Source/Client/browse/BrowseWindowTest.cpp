// Data entry through the document window's own window: a click into a
// field, keys from the keyboard, the record in the file.
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"

#include "BrowseWindowFixture.h"

#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/LayoutMsgView.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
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
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSString.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNFileUser.h"

#include "CommandOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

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
    // Left before the record is committed, the field shows what was typed.
    Type("x");
    const std::string typed = Active()->GetText()->GetString().ToUTF8();
    Click(kFirstName);
    ASSERT_NE(ViewOf(kLastName)->GetProxy(), nullptr);
    EXPECT_EQ(ViewOf(kLastName)->GetProxy()->GetText(true).ToUTF8(), typed);
    EXPECT_NE(Stored(u"LastName"), typed) << "not committed yet";

    // A clicked field with a calendar opens it at the window's next idle pass.
    Click(8);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), 8u);
    m_w->NotifyIdle();
    EXPECT_TRUE(Active()->IsPopupWindowOpen());
    // It does not move with the window: moving the window closes it.
    CGRect frame = Native().frame();
    frame.size.width += 1;
    Native().setFrame(frame);
    EXPECT_TRUE(Active()->IsPopupWindowOpen()) << "a resize in place keeps it";
    frame.origin.x += 20;
    Native().setFrame(frame);
    EXPECT_FALSE(Active()->IsPopupWindowOpen());

    // A click on a pop-up menu field shows the menu at the next idle pass.
    Click(12);
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActivePopupMenu);
    NSModalAnswer fifth;
    fifth.response = NSModalResponse(5);
    m_app.answerModal(fifth);
    m_w->NotifyIdle();
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "TK") << "the fifth item was chosen";
    ASSERT_NE(ViewOf(12)->GetProxy(), nullptr);
    EXPECT_EQ(ViewOf(12)->GetProxy()->GetText(true).ToUTF8(), "TK") << "the field shows the choice at once";
    // A second click on the field, still active, shows the menu again.
    NSModalAnswer second;
    second.response = NSModalResponse(2);
    m_app.answerModal(second);
    Click(12);
    m_w->NotifyIdle();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "BARMER") << "the second click chose nothing";
}

// The primary file's appointment times show hours and minutes, as their
// fields' format says, in the list and in the report alike.
TEST_F(BrowseWindowTest, AppointmentTimesShowWithoutSeconds)
{
    struct Case {
        Vireo::TNLayout::Key layout;
        Vireo::LayoutObject::Key time;
    };
    for (const Case c : { Case { 3, 2 }, Case { 6, 13 } }) {
        SCOPED_TRACE(c.layout);
        ASSERT_FALSE(m_w->GotoLayout(c.layout));
        m_w->UpdateWindow();
        LayoutObjectView* view = ViewOf(c.time);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetProxy(), nullptr);
        EXPECT_EQ(view->GetProxy()->GetText(true).ToUTF8(), "9:00");
    }
}

// Idle passes come many times a second: one that changes nothing leaves
// nothing to draw, or the window is drawn again and again.
TEST_F(BrowseWindowTest, AnIdlePassThatChangesNothingLeavesNothingToDraw)
{
    NSWindow* window = m_w->GetWindowController()->GetTNDocWindowCocoa();
    ASSERT_NE(window, nullptr);
    m_w->NotifyIdle();
    window->setViewsNeedDisplay(false);
    for (int i = 0; i < 3; ++i)
        m_w->NotifyIdle();
    EXPECT_FALSE(window->viewsNeedDisplay());
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    window->setViewsNeedDisplay(false);
    Type("x");
    EXPECT_TRUE(window->viewsNeedDisplay()) << "typing is drawn";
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

// The longest run of dark pixels in a row of the window's image, over the
// rows of a band.
int LongestDarkRun(NSWindow& window, int left, int right, int top, int bottom)
{
    CGContext& image = window.display();
    int longest = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.Height()); ++y) {
        int run = 0;
        for (int x = std::max(0, left); x < std::min(right, image.Width()); ++x) {
            uint32_t p = image.PixelAt(x, y);
            bool dark = std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }) < 100;
            run = dark ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The desktop's input method composes through the one event entry: the
// composition shows underlined in the field, and its end and the commit
// that follows leave only the composed character.
TEST_F(BrowseWindowTest, ACompositionFromTheDesktopShowsUnderlinedUntilItIsCommitted)
{
    Click(kFirstName);
    ASSERT_NE(Active(), nullptr);
    const CGPoint middle = PointOver(kFirstName);
    const int height = int(Native().frame().size.height);
    // The field's text line, to its bottom edge (exclusive).
    const int left = int(middle.x) - 110, right = int(middle.x) + 110;
    const int top = height - int(middle.y) - 4, bottom = height - int(middle.y) + 8;
    const int plain = LongestDarkRun(Native(), left, right, top, bottom);
    const NSInteger number = Native().windowNumber();
    m_app.inject(NSEvent::compositionEvent(0, number, { "ue9", 3 }));
    m_app.runFor(0.05);
    EXPECT_TRUE(TopLevel().textInputClient()->hasMarkedText());
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "Annaue9");
    const int composing = LongestDarkRun(Native(), left, right, top, bottom);
    EXPECT_GE(composing, plain + 12) << "no underline under the composed text (" << plain << ", " << composing << ")";

    m_app.inject(NSEvent::compositionEvent(0, number, { "", 0 }));
    m_app.keyDown("\xC3\xA9");
    m_app.runFor(0.05);
    EXPECT_FALSE(TopLevel().textInputClient()->hasMarkedText());
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "Anna\xC3\xA9");
    EXPECT_LT(LongestDarkRun(Native(), left, right, top, bottom), composing) << "the underline stays";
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
    EXPECT_EQ(m_w->GetSelectedPartIndex(), -1) << "no part is selected outside a table";
    NSModalAnswers::clear();
    CMacMenuBar::SetCurrentMenuBar(nullptr);
    bar->Destroy();
}

// Each step marks what it changes: drawing only the marked areas leaves the
// window as a full drawing does, so the desktop window, which is given only
// those areas, shows the same.
TEST_F(BrowseWindowTest, DrawingOnlyTheMarkedAreasShowsWhatAFullDrawingShows)
{
    using DEV = Vireo::DataEntryView;
    Native().setFrame(CGRectMake(0, 0, 520, 260));
    m_w->UpdateWindow();
    const struct {
        const char* step;
        std::function<void()> apply;
    } steps[] = {
        { "a click into a field", [&] { Click(kFirstName); } },
        { "typing", [&] { Type("Anna"); } },
        { "the caret moving", [&] { m_app.keyDown(std::string(1, char(0x1c)), 123); m_app.runFor(0.05); } },
        { "the next field", [&] { Type("\t"); } },
        { "a click outside the fields", [&] { ClickAt(CGPointMake(510, 5)); } },
        { "a scroll", [&] {
             m_app.inject(NSEvent::scrollEvent(CGPointMake(200, 100), 0, 0, Native().windowNumber(), 0, -40));
             m_app.runFor(0.05);
         } },
        { "the window made smaller", [&] { Native().setFrame(CGRectMake(0, 0, 480, 220)); } },
        { "a list", [&] { ASSERT_FALSE(m_w->SetViewStyle(DEV::kListView)); } },
        { "layout mode", [&] { ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode)); } },
        { "find mode", [&] { ASSERT_FALSE(m_w->SetUserMode(DEV::kFindMode)); } },
        { "browse mode again", [&] { ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode)); } },
    };
    Native().displayIfNeeded();
    for (const auto& s : steps) {
        s.apply();
        m_w->OnIdle();
        m_w->UpdateWindow();
        EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(Native()), "") << s.step;
    }
}

}

namespace {

TEST_F(BrowseWindowTest, ALayoutTheAccountMayNotSeeShowsOnlyItsMessageBetweenTwoRulesOverAGreyVeil)
{
    // The account's access to the shown layout is taken away.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
    m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form")->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    LayoutMsgView* message = nullptr;
    size_t objects = 0;
    IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
        if (auto* m = dynamic_cast<LayoutMsgView*>(v))
            message = m;
        objects += dynamic_cast<LayoutObjectView*>(v) != nullptr;
    });
    EXPECT_EQ(objects, 0u) << "no object view under the message";
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetMessage().ToUTF8(), "You do not have access privileges to view this layout.");

    Native().display();
    const auto png = m_dir / "window.png";
    ASSERT_TRUE(tn::test::HeadlessApp::writePNG(Native(), png.string()));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    const int height = cairo_image_surface_get_height(image), stride = cairo_image_surface_get_stride(image);
    // The red channel of the pixel at a point of the message view.
    auto red = [&](Vireo::CoordPoint local) {
        const CGPoint p = PointIn(*message, local);
        const int x = int(p.x), y = height - int(p.y);
        return int((reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) + y * stride)[x] >> 16) & 0xff);
    };
    const Vireo::CoordRect text = message->GetMessageRect();
    ASSERT_EQ(text.left, 100);
    ASSERT_EQ(text.top, 100);
    ASSERT_GT(text.width, 100) << "as wide as the message once drawn";
    const int veil = red({ 20, 20 });
    EXPECT_GT(veil, 0x40);
    EXPECT_LT(veil, 0xd0) << "grey, neither white nor black";
    EXPECT_EQ(red({ text.Right() + 40, 60 }), veil) << "the same veil everywhere";
    EXPECT_LT(red({ text.left, text.top - 6 }), veil) << "the rule above";
    EXPECT_LT(red({ text.left, text.Bottom() + 8 }), veil) << "the rule below";
    EXPECT_EQ(red({ text.left - 30, text.top - 6 }), veil) << "the rules reach 20 beyond the text";
    int ink = 0;
    for (double x = text.left; x < text.Right(); ++x)
        for (double y = text.top; y < text.Bottom(); ++y)
            ink += red({ x, y }) < veil / 2;
    EXPECT_GT(ink, 20) << "the message is drawn";
    cairo_surface_destroy(image);
}

}

namespace {

// A login whose privilege set gives the patients' last names no access: the
// first patient's "Becker" never reaches the screen, the clipboard or the bus.
class NoAccessFieldTest : public BrowseWindowTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        const uint32_t rights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
        Vireo::HBAbstractKey set;
        ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Desk", rights, set));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
            Vireo::HBAbstractKey::Serial(schema.FindField(table, u"LastName")), 1));
        ASSERT_FALSE(privileges.SetMemberPrivileges(Vireo::DBPrivileges::kLayouts, form.GetKey(), 3, 3));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
        m_fu->SetLogin(u"Desk", set, rights);
    }
    // What tesseract reads in the window's pixels over the view.
    std::string ReadOnScreen(IView& view)
    {
        Native().display();
        const std::string png = (m_dir / "window.png").string(), big = (m_dir / "field.png").string();
        EXPECT_TRUE(tn::test::HeadlessApp::writePNG(Native(), png));
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        const int height = cairo_image_surface_get_height(image);
        cairo_surface_destroy(image);
        const CGPoint corner = PointIn(view, { 0, 0 });
        const Vireo::CoordRect b = view.GetBounds();
        const std::string crop = std::to_string(int(b.width)) + "x" + std::to_string(int(b.height)) + "+"
            + std::to_string(int(corner.x)) + "+" + std::to_string(height - int(corner.y));
        return tn::test::CommandOutput("convert '" + png + "' -crop " + crop
            + " +repage -resize 300% -colorspace Gray '" + big + "' && tesseract '" + big
            + "' stdout --psm 7 2>/dev/null");
    }
    static std::string BusValue(LayoutObjectView* view)
    {
        const auto* field = dynamic_cast<FieldTextView*>(view);
        EXPECT_NE(field, nullptr);
        return field ? field->Automation_GetValueAsUTF8String() : "-";
    }
    // What the Copy command leaves on the clipboard from the entered field.
    std::string CopiedFrom(Vireo::LayoutObject::Key key)
    {
        Click(key);
        EXPECT_NE(Active(), nullptr);
        if (!Active())
            return "-";
        NSPasteboard& board = NSPasteboard::pasteboardWithName(NSGeneralPboard);
        board.declareTypes({});
        Active()->DoSelectAll();
        EXPECT_FALSE(Active()->DoCopy());
        std::string all;
        for (const std::string& type : board.types())
            if (const std::string* data = board.dataForType(type))
                all += *data;
        return all;
    }
};

TEST_F(NoAccessFieldTest, TheFieldShowsTheNoAccessTextAndItsValueGoesNowhere)
{
    const std::string noAccess = Vireo::DBResource::GetResourceString(228, 200).ToUTF8();
    ASSERT_EQ(noAccess, "<No Access>");
    // The first name, open to the login, shows that the checks can see a value.
    EXPECT_NE(ReadOnScreen(*ViewOf(kFirstName)).find("Anna"), std::string::npos);
    EXPECT_EQ(BusValue(ViewOf(kFirstName)), "Anna");
    EXPECT_NE(CopiedFrom(kFirstName).find("Anna"), std::string::npos);

    const std::string shown = ReadOnScreen(*ViewOf(kLastName));
    EXPECT_NE(shown.find("No Access"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Becker"), std::string::npos) << shown;
    EXPECT_EQ(BusValue(ViewOf(kLastName)), "");

    const std::string copied = CopiedFrom(kLastName);
    EXPECT_EQ(copied.find("Becker"), std::string::npos) << copied;
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), noAccess) << "the entered field";
    m_w->UpdateWindow();
    // Drawn selected after the copy, its letters' case reads less surely.
    std::string entered = ReadOnScreen(*ViewOf(kLastName));
    std::transform(entered.begin(), entered.end(), entered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(entered.find("no access"), std::string::npos) << entered;
    EXPECT_EQ(entered.find("becker"), std::string::npos) << entered;
    EXPECT_EQ(BusValue(ViewOf(kLastName)), "") << "the entered field on the bus";
    ASSERT_FALSE(m_w->GetDataEntryModel().ExitObject(true));

    // Every row of a list shows the text in place of its value.
    FindFirstPatients(4);
    Native().setFrame(CGRectMake(0, 0, 800, 900));
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kListView));
    m_w->UpdateWindow();
    size_t rows = 0;
    IView::TraverseViewAndDescendants(TopLevel().backEnd(), [&](IView* v) {
        auto* o = dynamic_cast<LayoutObjectView*>(v);
        if (!o || !o->IsVisibleInHierarchy() || !o->GetLayoutObject() || o->GetLayoutObject()->GetKey() != kLastName
            || !o->GetProxy())
            return;
        ++rows;
        EXPECT_EQ(o->GetProxy()->GetText(true).ToUTF8(), noAccess) << "row " << o->GetMainRow();
        EXPECT_EQ(BusValue(o), "");
    });
    EXPECT_GT(rows, 1u) << "the rows the window shows";
    const std::string listed = ReadOnScreen(*ViewOf(kLastName));
    EXPECT_NE(listed.find("No Access"), std::string::npos) << listed;
}

}
