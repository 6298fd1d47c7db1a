/*
 * Drives a document window without a screen and checks what field entry does to the edited text,
 * the record lock and the file. DataEntryTest copies a practice file for each test, opens it
 * through Session and keeps the window; tests enter a field with GotoObject, change it with Press,
 * Type, clipboard or input method calls, then compare ActiveText, the text being edited, with
 * Stored, the value the engine reads back. Modal dialogs are answered from answers or timed
 * actions set up before the call that runs them. Choices in an open calendar or list take effect
 * at the next OnIdle, so tests call it before checking them.
 */
#include "browse/ActiveObject.h"
#include "docwindow/ActiveTextInterface.h"
#include "browse/BRWS.h"
#include "browse/InsertFromIndexControllerMac.h"
#include "browse/NovaInsertFromIndexModel.h"
#include "browse/InsertFromIndexUIWrapperMac.h"
#include "browse/LockConflictHandler.h"
#include "browse/TNCalendarController.h"
#include "browse/TNCalendarWindow.h"
#include "browse/TNValueListPopupWindowMac.h"
#include "browse/ValueListCtrlMac.h"
#include "browse/CocoaPopupListControl.h"
#include "browse/PopupCalendarWindow.h"
#include "browse/TNValueListPopupWindow_Base.h"
#include "framework/ScreenConversions.h"
#include "Trellis/DBValueListIter.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableProxy.h"
#include "cocoa/TNFieldPopupMenu_Mac.h"

#include "DialogControls.h"
#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "PrimaryFileCopy.h"
#include "TempDir.h"
#include "TriggerTestUtil.h"

#include "dialogs/CTNAlert.h"
#include "dialogs/StandardAlert.h"
#include "dialogs/TNError.h"
#include "DesignSurface/LayoutView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/InputMethodMode.h"
#include "browse/FRMT.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CocoaBridge.h"
#include "framework/ShellGlobals.h"
#include "framework/XURL.h"
#include "text/XGraphicsTextStyle.h"

#include "Carbon/TextInputSources.h"
#include "text/XInteractiveText.h"
#include "text/XRTFParse.h"
#include "text/XScrap.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreText/SystemFontManager.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNScript.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <gtest/gtest.h>

#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Vireo::FieldLayoutObject;
using Vireo::unistring;

// Keys of field objects in the layout the window opens with. Field casts the object it finds
// without a check, so a key added here must belong to a field. The key tests also rely on the
// entry order LastName, FirstName, BirthDate: Tab from 4 arrives at 6, and Enter with its option
// goes from 6 to 8.
constexpr Vireo::LayoutObject::Key kLastName = 4, kFirstName = 6, kBirthDate = 8, kInsurance = 10;

// A session that needs no user: it answers the login itself and builds the window class under
// test. Both overrides are callbacks the engine makes while OpenFileUser and OpenWindow run.
class Session : public Vireo::TNSession {
public:
    // Fills in the account when the engine asks for one. The same callback is given an error on a
    // further attempt, and that case has to end the login instead of supplying the same account
    // again.
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, unistring*&, int) override
    {
        // Any incoming error is answered with an error of its own, so OpenFileUser fails and the
        // ASSERT in OpenFile reports it.
        if (error)
            return Vireo::DBError(1);
        info.SetToUserNamePassword(u"Admin", u"");
        return {};
    }
    // Makes the window a TNDocWindow. OpenFile depends on this, since it casts the TNWindowModel
    // it gets back with dynamic_cast and would find null for any other class.
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fu,
        const Vireo::HBAbstractKey& layout, const unistring* name, const Vireo::XRect* frame, int flags) override
    {
        // The layout's serial key is narrowed to 32 bits for the constructor, which holds for the
        // small layout numbers used here, 0 and 3.
        return Vireo::MakeRefCounted<TNDocWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
    }
};

// Keys as the keyboard makes them: characters with their virtual key code.
struct Key {
    // UTF-8 text of the key. Arrow keys have no printable character; AppKit gives them code points
    // in the private use area, such as U+F703 for Right, which is the byte sequence EF 9C 83
    // further down.
    std::string chars;
    // Type passes 0 for each character it sends, so a test in which the code matters builds its
    // Key by hand, as the container test does with "x" and 7.
    unsigned short code;
    NSUInteger modifiers = 0;
};
// Return and Enter are two different keys here, with their own character and code, and the tests
// expect different things of them: without entry options Return is typed into the field while
// Enter commits the record.
const Key kTab { "\t", 48 }, kReturn { "\r", 36 }, kEnter { "\x03", 76 }, kBackspace { "\x7f", 51 };

// The fixture behind nearly all the tests: one headless application, one temporary directory with
// its own copy of the file, one session and one open window per test. Tests may therefore change
// data, schema, layout and privileges freely.
class DataEntryTest : public ::testing::Test {
protected:
    // Brings the process-wide state to a known start, then opens the file. A fatal failure in here
    // makes GoogleTest skip the test body but still run TearDown, which is why CloseFile has to
    // cope with a file that did not open.
    void SetUp() override
    {
        // Alerts must reach sAlert, because several tests read its last request to prove that a
        // refusal was shown.
        gSuppressAlerts = false;
        sAlert.Clear();
        sAlert.ClearLastRequest();
        // With false a record lock met while typing ends in an ordinary alert; the lock tests that
        // want the retry dialog install a handler or call this again with true.
        BRWS_Install(false);
        m_path = m_dir / "Praxis.tnp12";
        // The copy has to be in place before OpenFile, and its path is kept because some tests
        // read the file with a separate process or open it in a second session.
        tn::test::CopySmallPractice(m_path);
        OpenFile();
    }
    // Closes the file while the session and the temporary directory still exist, then drops the
    // hooks, which are static in TNDocWindow and would otherwise stay set for the next test.
    void TearDown() override
    {
        CloseFile();
        TNDocWindow::SetDataEntryHooks({});
    }
    // Opens the copy and its first window. Tests call it a second time after CloseFile to prove
    // that something was written to the file and not just held in memory. Its ASSERTs return from
    // this function alone, so a caller in a test body goes on after a failure.
    void OpenFile()
    {
        // Engine calls return an error object that converts to true when something went wrong, so
        // ASSERT_FALSE around such a call means it succeeded. The whole file follows this pattern.
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { m_path }));
        // m_fu points into the object m_file holds and owns nothing. It may be used between a
        // successful OpenFile and the next CloseFile; code that reopens the file must read it
        // afresh instead of keeping a copy.
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        Vireo::TNWindowModel* w = nullptr;
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, 0, nullptr, nullptr, 0, &w));
        m_window = dynamic_cast<TNDocWindow*>(w);
        ASSERT_NE(m_window, nullptr);
    }
    // Can be called twice: the pointer is cleared after closing, so a test that closed the file
    // itself does no harm to TearDown. The window belongs to the session and goes with the file,
    // hence its pointer is cleared too.
    void CloseFile()
    {
        if (m_file)
            m_session.CloseFileUser(m_file);
        m_file = nullptr;
        m_window = nullptr;
    }
    // Gives the layout object itself, so a change made through it applies to the open window.
    // Entry flags work at once on the active field, whereas the tests set display type and value
    // list before the field is entered, or leave and enter it again.
    FieldLayoutObject& Field(Vireo::LayoutObject::Key key)
    {
        return *static_cast<FieldLayoutObject*>(m_window->GetLayout()->GetObjectStore().GetObject(key));
    }
    // Hands a key straight to the window, past the application's event queue, and returns whether
    // the window took it. It addresses m_window only; a test that opens another window has to
    // build its own event.
    bool Press(const Key& k)
    {
        auto ev = NSEvent::keyEvent(NSEventTypeKeyDown, {}, k.modifiers, 0, 0, k.chars, k.chars, false, k.code);
        // The wrapper is given the raw pointer, so ev stays in a local that lives until
        // HandleKeyDown has returned.
        CMacCocoaKeyDownEvent key(ev.get());
        return m_window->HandleKeyDown(key);
    }
    // Sends one key press per byte, which is right for ASCII and would split any other character.
    // Text such as "Öberg" is therefore pasted, not typed. The results are dropped, since tests
    // check the text instead.
    void Type(const std::string& text)
    {
        for (char c : text)
            Press({ std::string(1, c), 0 });
    }
    // Null while no field is entered, for instance after a commit. Call it anew after each step
    // that may leave the field instead of keeping the pointer.
    ActiveObject* Active() { return BRWS_GetActive(*m_window); }
    // The dash stands for no active field or one without text, which keeps that case apart from an
    // active field that is empty.
    std::string ActiveText() { return Active() && Active()->GetText() ? Active()->GetText()->GetString().ToUTF8() : "-"; }
    // The stored value of a field of the first patient, read from the file.
    // The first record's LastName becomes the text; the field is entered again.
    void StoreLastNameAndReenter(const unistring& text)
    {
        // Prepares the Insert from Index tests. The new value must be committed, because the index
        // lists stored values, and the field is then entered again because the commit left it.
        // Callers wrap this in ASSERT_NO_FATAL_FAILURE, as an ASSERT here ends just this helper.
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        Active()->DoSelectAll();
        // A text given as second argument is pasted in place of the clipboard's, so the helper
        // leaves the clipboard alone and can take characters Type cannot send.
        ASSERT_FALSE(Active()->DoPaste(true, &text));
        ASSERT_TRUE(Press(kEnter));
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    }
    // Reads a Patients field of the window's current record through the engine, so uncommitted
    // edits are not what it reports. The value comes back as text, for example "3/14/1961" for a
    // date. It uses EXPECT because a function that returns a value cannot contain ASSERT.
    std::string Stored(const char16_t* field)
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        Vireo::DBData value;
        // The field is looked up in the base table behind the alias, while the proxy reads through
        // the alias; the third argument asks for the first repetition.
        EXPECT_FALSE(proxy.GetField(m_window->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), field), 1, value));
        return value.GetAsText().ToUTF8();
    }

    // The members are destroyed in reverse order, so this order matters: the file pointer goes
    // before the session, the session before the temporary directory, and the application last.
    tn::test::HeadlessApp m_app;
    tn::test::TempDir m_dir;
    std::filesystem::path m_path;
    Session m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    TNDocWindow* m_window = nullptr;
};

// Follows one edit from entry to disk: caret at the end, a lock at the first change, a commit at
// Enter. "Becker" loses its "r" to the Backspace and gains "rt", which makes "Beckert".
TEST_F(DataEntryTest, TypedValueIsStoredInTheFileOnEnter)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(ActiveText(), "Becker");
    EXPECT_FALSE(m_window->GetDataEntryModel().IsRecordOpen()) << "entering does not lock the record";
    Press(kBackspace);
    Type("rt");
    EXPECT_EQ(ActiveText(), "Beckert");
    EXPECT_TRUE(m_window->GetDataEntryModel().IsRecordOpen()) << "the first change locks it";
    EXPECT_TRUE(Press(kEnter));
    EXPECT_FALSE(m_window->GetDataEntryModel().IsRecordOpen());
    EXPECT_EQ(Active(), nullptr);
    // Closing and opening again gives the window fresh objects, so the value compared next cannot
    // come from the old window's memory. The new window starts on the first record once more,
    // which is what lets Stored find the same patient.
    CloseFile();
    OpenFile();
    EXPECT_EQ(Stored(u"LastName"), "Beckert") << "the value is in the file after reopening it";
}

// Walks the active field through the entry options one at a time. SetFieldFlags replaces the whole
// set, so a step that sets one flag also clears those of the steps before it.
TEST_F(DataEntryTest, TabReturnAndEnterFollowTheEntryOptions)
{
    Field(kLastName).SetFieldFlags(0);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // Without options, Tab and Return are typed into the field.
    Press(kTab);
    Press(kReturn);
    EXPECT_EQ(ActiveText(), "Becker\t\r");
    // Two Backspaces remove the Return and the Tab just typed, so the text is "Becker" again for
    // the later comparisons.
    Press(kBackspace);
    Press(kBackspace);
    Field(kLastName).SetFieldFlags(FieldLayoutObject::kTabToNext | FieldLayoutObject::kReturnToNext);
    EXPECT_TRUE(Press(kTab));
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    Field(kFirstName).SetFieldFlags(FieldLayoutObject::kTabToNext);
    // FirstName has just been given the Tab option, and the same option covers the way back with
    // Shift.
    EXPECT_TRUE(Press({ "\t", 48, NSEventModifierFlagShift }));
    EXPECT_EQ(Active()->GetObjectKey(), kLastName) << "Shift-Tab goes back";
    EXPECT_TRUE(Press({ "\t", 48, NSEventModifierFlagOption }));
    EXPECT_EQ(ActiveText(), "Becker\t") << "Option-Tab types a tab";
    Press(kBackspace);
    EXPECT_TRUE(Press(kReturn));
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    Field(kFirstName).SetFieldFlags(FieldLayoutObject::kEnterToNext);
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Active()->GetObjectKey(), kBirthDate) << "Enter moves on with its option";
    // Whether the window reports this key as handled is left open; the requirement is that a field
    // is still active afterwards, which the next line states by itself.
    EXPECT_TRUE(Press({ "\x03", 76, NSEventModifierFlagOption }) || Active());
    EXPECT_NE(Active(), nullptr) << "Option-Enter neither commits nor moves";

    // A container takes no typing, and Tab leaves it without any option.
    constexpr Vireo::LayoutObject::Key kPhoto = 35;
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kPhoto));
    ASSERT_TRUE(Active()->IsContainerActive());
    // Taken by value before the key press, so the comparison is between two states and not of the
    // data with itself.
    const Vireo::DBData before = Active()->GetData();
    Press({ "x", 7 });
    EXPECT_EQ(Active()->GetData(), before) << "typing changes no container";
    EXPECT_TRUE(Press(kTab));
    EXPECT_NE(Active()->GetObjectKey(), kPhoto);
}

// The primary file's fields go on with Tab: the key leaves nothing in the
// value, and the next field takes the typing.
TEST_F(DataEntryTest, TabInAFieldOfThePrimaryFileGoesToTheNextFieldAndStoresNoTab)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // The caret is at the end after entering, so this makes "Becker-Mueller" without touching the
    // old text.
    Type("-Mueller");
    EXPECT_TRUE(Press(kTab));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName);
    EXPECT_TRUE(Press(kEnter));
    // The value is read by the sqlite3 program instead of through the engine, so a tab hidden by
    // some conversion would still show. A table is stored as "r" and its number, a field as column
    // "f" and its number, and the record number is in "rid".
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTable(u"Patients");
    std::string stored = tn::test::CommandOutput("sqlite3 '" + m_path.string() + "' \"select f"
        + std::to_string(schema.FindField(patients, u"LastName")) + " from r" + std::to_string(patients) + " where rid="
        + std::to_string(m_window->GetCurrentRecordID()) + "\"");
    // The newline is the one sqlite3 ends its row with. A stored tab would stand before it and
    // make the strings differ.
    EXPECT_EQ(stored, "Becker-Mueller\n");
}

// Registers a made-up set of input sources, then checks which one is current after each mode. The
// registry is process-wide, so it is emptied at the start as well as at the end: an ASSERT that
// fails in between skips the clean-up below.
TEST_F(DataEntryTest, EnteringAFieldSelectsTheInputSourceOfItsInputMode)
{
    // A Japanese input method with its modes, and the layout "us".
    TISRemoveRegisteredInputSources();
    TISSelectKeyboardLayout("");
    // Adds one input mode for Japanese. The first string identifies the source and is what
    // current() is compared with; the second is the mode by which DoSetIMEMode finds it.
    auto add = [](std::string id, std::string mode) {
        TISRegisterInputSource({ std::move(id), kTISTypeKeyboardInputMode, std::move(mode), { "ja" }, false });
    };
    add("jp.example.ime.Japanese.Hiragana", "com.apple.inputmethod.Japanese");
    add("jp.example.ime.Japanese.Katakana", "com.apple.inputmethod.Japanese.Katakana");
    add("jp.example.ime.Japanese.FullWidth", "com.apple.inputmethod.Japanese.FullWidthRoman");
    auto current = [] { return TISCopyCurrentKeyboardInputSource()->GetID(); };
    TNDocWindow& w = *m_window;
    using M = Vireo::InputMethodModeValues;

    struct Case {
        int mode;
        bool selected;
        const char* source;
    };
    // The rows run in this order on purpose, as each starts from the source the one before left.
    // Mode 0 after 131 must keep Hiragana, and the modes that cannot be met after 130 must keep
    // the "us" layout. A false result thus goes with an unchanged source.
    for (Case c : { Case { 131, true, "jp.example.ime.Japanese.Hiragana" },
             Case { 0, true, "jp.example.ime.Japanese.Hiragana" }, // automatic changes nothing
             Case { 133, true, "jp.example.ime.Japanese.FullWidth" },
             Case { 130, true, "org.xkb.keylayout.us" },
             Case { 134, false, "org.xkb.keylayout.us" }, // no half-width kana mode installed
             Case { 135, false, "org.xkb.keylayout.us" }, // neither roman mode
             Case { 129, false, "org.xkb.keylayout.us" }, Case { 200, false, "org.xkb.keylayout.us" } }) {
        EXPECT_EQ(DoSetIMEMode(w, M(c.mode), ""), c.selected) << c.mode;
        EXPECT_EQ(current(), c.source) << c.mode;
    }
    // Another vendor's half-width mode stands in for the missing roman one.
    add("com.vendor.inputmethod.Japanese.HalfWidthRoman", kOtherJapaneseHalfWidthModeID);
    // Mode 135 failed in the table above; the source registered since is the one difference, so
    // its success shows that the substitute was found.
    EXPECT_TRUE(DoSetIMEMode(w, M(135), ""));
    EXPECT_EQ(current(), "com.vendor.inputmethod.Japanese.HalfWidthRoman");

    // The field's language comes back in the mode last used with its input method.
    ASSERT_TRUE(DoSetIMEMode(w, M(132), ""));
    // Switches away from Katakana first. Without this step the source would already be the
    // expected one, and the next call could pass by doing nothing.
    ASSERT_TRUE(DoSetIMEMode(w, M(130), ""));
    EXPECT_TRUE(DoSetIMEMode(w, M(128), "ja_JP"));
    EXPECT_EQ(current(), "jp.example.ime.Japanese.Katakana");
    EXPECT_TRUE(DoSetIMEMode(w, M(128), "")) << "no language: an ASCII-capable source";
    EXPECT_EQ(current(), "org.xkb.keylayout.us");

    // Entering a field applies its mode; an automatic field leaves the source.
    Field(kFirstName).SetInputMode(131);
    // The source is the "us" layout at this point, so Hiragana afterwards must come from entering
    // the field. Going on to LastName, which has no mode of its own, must then leave Hiragana in
    // place.
    ASSERT_FALSE(w.GetDataEntryModel().GotoObject(kFirstName));
    EXPECT_EQ(current(), "jp.example.ime.Japanese.Hiragana");
    ASSERT_FALSE(w.GetDataEntryModel().GotoObject(kLastName));
    EXPECT_EQ(current(), "jp.example.ime.Japanese.Hiragana");
    TISRemoveRegisteredInputSources();
}

// Runs the real dialogs through queued answers. An answer holds the result for the modal run and
// an action that gets the dialog's window; it is pushed before FRMT_SetParagraphFormat, since that
// call returns after the dialog has ended.
TEST_F(DataEntryTest, ParagraphAndTabsDialogsFormatTheEditedParagraph)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // With points as the unit, a number typed into a dialog is the same number in the style: 12
    // typed gives a left margin of 12.
    m_window->SetRulerUnits(2); // points
    using PS = Vireo::ParagraphStyle;
    // Reads the style at the selection afresh on each call, through whichever field is active
    // then.
    auto para = [&] {
        PS style;
        Active()->GetText()->GetStyleSelection(style);
        return style;
    };
    // Selects the field's content before inserting, so the text replaces what the dialog put
    // there. The ASSERT leaves just the lambda; the rest of the dialog action still runs.
    auto type = [](NSWindow* w, NSInteger tag, const char* text) {
        auto* field = NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(tag));
        ASSERT_NE(field, nullptr) << tag;
        field->selectText();
        field->insertText(unistring::FromUTF8(text).str());
    };
    auto press = [](NSWindow* w, NSInteger tag) {
        NSView* view = w->contentView()->viewWithTag(tag);
        ASSERT_NE(view, nullptr) << tag;
        CocoaPerformClick(view);
    };
    const PS before = para();

    // Cancel leaves the paragraph, also after an Apply.
    NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
        // In the Paragraph dialog 107 is the left indent, 108 the right indent, 109 the first
        // line, 101 the centred alignment and 12321 Apply, while 1 and 2 are OK and Cancel. The
        // Tabs dialog numbers its controls separately, and there 109 is New.
        type(w, 107, "30");
        press(w, 12321);
        press(w, 2);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    EXPECT_EQ(para(), before);

    // A right indent past the text's width is refused and the dialog stays;
    // then OK gives the indents and the alignment.
    std::string refusal;
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
        type(w, 107, "12");
        type(w, 108, "5000");
        // The refusal opens an alert inside the dialog's own modal run, so its answer is queued
        // just before the button that causes it. The outer answer has left the queue by then,
        // which is why a count of 0 afterwards proves that the alert was shown.
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, [&](NSWindow* alert) { refusal = alert->title(); } });
        press(w, 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the refusal was shown";
        // The same dialog window is still open after the refusal, so these entries correct its
        // fields: right indent 0, first line -6, centred.
        type(w, 108, "0");
        type(w, 109, "-6");
        press(w, 101);
        press(w, 1);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    PS after = para();
    EXPECT_EQ(after.leftMargin, 12);
    EXPECT_EQ(after.firstIndent, -6);
    EXPECT_EQ(after.rightMargin, 0);
    EXPECT_EQ(after.justification, PS::kCenter);

    // Tabs leaves the Paragraph dialog for the Tabs dialog: New adds a stop,
    // a position typed and not added goes in at OK; the same position twice
    // is refused.
    size_t listed = 0;
    // Two answers are queued for two dialogs in a row. The first is taken by the Paragraph dialog
    // and leaves it with its Tabs button, the second by the Tabs dialog that follows. Swapping
    // them would send the presses to the wrong window.
    NSModalAnswers::push({ 116, 0, [&](NSWindow* w) { press(w, 116); } });
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
        type(w, 106, "72");
        // The first New adds 72. The text stays 72, so pressing New again asks for the same
        // position and raises the alert; the table then still holds one row.
        press(w, 109);
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        press(w, 109);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the same position twice";
        listed = size_t(NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(100))->numberOfRows());
        type(w, 106, "36");
        // Chooses right alignment for the 36 that is still just typed. OK takes the typed position
        // along with that alignment, without a press of New.
        press(w, 103);
        press(w, 1);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    EXPECT_EQ(listed, 1u);
    after = para();
    ASSERT_EQ(after.tabs.size(), 2u);
    // The stops are kept in order of position, not of entry: 72 was added first and yet comes
    // second.
    EXPECT_EQ(after.tabs[0].position, 36);
    EXPECT_EQ(after.tabs[0].alignment, 3) << "right";
    EXPECT_EQ(after.tabs[1].position, 72);
    EXPECT_EQ(after.leftMargin, 12) << "the indents stay";
}

// What the dialogs refuse is not applied: Apply with an indent past the
// text changes nothing, and the Tabs dialog's OK neither adds a second stop
// at a position nor a 21st.
TEST_F(DataEntryTest, ParagraphAndTabsDialogsApplyNothingTheyRefused)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    m_window->SetRulerUnits(2); // points
    using PS = Vireo::ParagraphStyle;
    auto para = [&] {
        PS style;
        Active()->GetText()->GetStyleSelection(style);
        return style;
    };
    auto type = [](NSWindow* w, NSInteger tag, const std::string& text) {
        auto* field = NSDynamicCast<NSTextField>(w->contentView()->viewWithTag(tag));
        ASSERT_NE(field, nullptr) << tag;
        field->selectText();
        field->insertText(unistring::FromUTF8(text).str());
    };
    auto press = [](NSWindow* w, NSInteger tag) {
        NSView* view = w->contentView()->viewWithTag(tag);
        ASSERT_NE(view, nullptr) << tag;
        CocoaPerformClick(view);
    };
    // Presses a button that must be refused and returns the alert's message. The last alert is
    // cleared beforehand, so a message from an earlier refusal cannot be mistaken for this one,
    // and an empty string means no standard alert came up.
    auto refused = [&](NSWindow* w, NSInteger button) {
        ClearLastStandardAlert();
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
        press(w, button);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "a refusal was shown";
        return LastStandardAlert() ? LastStandardAlert()->message.ToUTF8() : std::string();
    };
    // Two paragraphs, the second centred.
    XInteractiveText& text = *Active()->GetText();
    // With "Becker" this is 6. The Return typed at the end takes position 6 and the "B" position
    // 7, so end + 1 is where the second paragraph starts and end + 2 is the length of the text.
    const uint32_t end = uint32_t(text.GetString().size());
    text.SetSelection(end, end);
    Press(kReturn);
    Type("B");
    text.SetSelection(end + 1, end + 2);
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
        press(w, 101);
        press(w, 1);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    // Reads both paragraphs by selecting a character in each. It leaves the selection in the
    // second, so the code after a call sets the selection it needs before opening a dialog.
    auto paragraphs = [&] {
        std::vector<PS> styles;
        for (uint32_t at : { 0u, end + 1 }) {
            text.SetSelection(at, at + 1);
            styles.push_back(para());
        }
        return styles;
    };
    const std::vector<PS> before = paragraphs();
    // Both conditions are needed: if the two paragraphs were aligned alike, a dialog that wrote
    // one alignment over the whole selection would go unnoticed below.
    ASSERT_EQ(before[1].justification, PS::kCenter);
    ASSERT_NE(before[0].justification, PS::kCenter);

    // Both selected, an Apply that is refused and Cancel: each keeps its own.
    text.SetSelection(0, end + 2);
    std::string message;
    // With a mixed selection the dialog has no single alignment to show. The refused Apply
    // followed by Cancel must write back neither its own choice nor the alignment of the first
    // paragraph.
    NSModalAnswers::push({ 2, 0, [&](NSWindow* w) {
        type(w, 108, "5000");
        message = refused(w, 12321);
        press(w, 2);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    EXPECT_EQ(message, "The right indent must be within the width of the text.");
    const std::vector<PS> after = paragraphs();
    EXPECT_EQ(after[0].justification, before[0].justification);
    EXPECT_EQ(after[1].justification, PS::kCenter) << "the second paragraph stays centred";
    text.SetSelection(end, end);

    // A first line starting left of the text frame is refused until the
    // left indent makes room for it.
    const PS unindented = para();
    // The first line starts at left indent plus first indent. With 18 and -36 that is -18, left of
    // the frame, so Apply is refused; with 36 and -36 it is 0 and OK goes through.
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
        type(w, 109, "-36");
        type(w, 107, "18");
        message = refused(w, 12321);
        EXPECT_EQ(para().firstIndent, unindented.firstIndent) << "the refused Apply changed nothing";
        type(w, 107, "36");
        press(w, 1);
    } });
    FRMT_SetParagraphFormat(*m_window, true, true);
    EXPECT_EQ(message, "The first line cannot start left of the text frame.");
    EXPECT_EQ(para().firstIndent, -36);
    EXPECT_EQ(para().leftMargin, 36);

    std::vector<std::string> messages;
    size_t listed = 0;
    // Fills the paragraph to its limit with stops at 10, 20 and so on up to 200, then tries OK
    // twice with a position typed but not added: 250 would be the 21st stop, and 30 is taken
    // already. Emptying the field at last gives OK nothing to add.
    NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
        for (int i = 1; i <= 20; ++i) {
            type(w, 106, std::to_string(10 * i));
            press(w, 109);
        }
        listed = size_t(NSDynamicCast<NSTableView>(w->contentView()->viewWithTag(100))->numberOfRows());
        type(w, 106, "250");
        messages.push_back(refused(w, 1));
        type(w, 106, "30");
        press(w, 103);
        messages.push_back(refused(w, 1));
        type(w, 106, "");
        press(w, 1);
    } });
    FRMT_SetTabFormat(*m_window, -1, true);
    EXPECT_EQ(listed, 20u);
    // Both messages are compared in one list, so their order is checked too: the limit is reported
    // for 250, the duplicate for 30 although the list is just as full then.
    EXPECT_EQ(messages, (std::vector<std::string> { "A paragraph can have at most 20 tab stops.",
                            "There is already a tab stop at this position." }));
    const PS tabbed = para();
    // Index 2 is the third stop, at 30. Right alignment had been chosen while 30 was typed, so an
    // unchanged alignment shows that the refused OK did not alter the existing stop.
    ASSERT_EQ(tabbed.tabs.size(), 20u);
    EXPECT_EQ(tabbed.tabs[2].position, 30);
    EXPECT_EQ(tabbed.tabs[2].alignment, 1) << "the stop at 30 is as New added it";
    EXPECT_EQ(tabbed.tabs.back().position, 200);
}

// Enter means something else in Find mode: it runs the request and returns the window to Browse
// mode. "hoff" has to find "Hoffmann", so case does not count and the beginning of the value is
// enough. Stored then reads the found record, as it is the current one.
TEST_F(DataEntryTest, FindModeTypesCriteriaAndEnterFinds)
{
    ASSERT_FALSE(m_window->SetUserMode(Vireo::DataEntryView::kFindMode));
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    EXPECT_EQ(ActiveText(), "") << "a new request is empty";
    Type("hoff");
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(m_window->GetUserMode(), Vireo::DataEntryView::kBrowseMode);
    ASSERT_EQ(m_window->GetRowSet()->GetRowCount(), 1);
    EXPECT_EQ(Stored(u"LastName"), "Hoffmann");
}

// A criterion typed into a portal's field finds the patients with an
// appointment that meets it, and shows in that field of the request.
TEST_F(DataEntryTest, FindModeTakesCriteriaOnAPortalsRelatedRecords)
{
    constexpr Vireo::LayoutObject::Key kServiceCode = 17;
    // Takes its expectation from the data instead of fixed numbers. It reads the codes of each
    // patient's appointments directly, picks one that tells patients apart, and then asks the
    // window's find for the same answer.
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t patients = schema.FindTableAlias(u"Patients"), appointments = schema.FindTableAlias(u"Appointments");
    const uint64_t code = schema.FindField(schema.GetAliasTable(appointments), u"ServiceCode");
    const std::vector<uint64_t> path = schema.RelationshipPath(patients, appointments);
    // The relationship must be a single hop, because codesOf gives path[0] to Related and ignores
    // anything beyond it.
    ASSERT_EQ(path.size(), 1u);
    Vireo::DBTableProxy proxy(*m_fu, patients);
    // Collects a patient's distinct codes. The set matters for the count that follows: a patient
    // with three appointments of one code adds 1 to that code, not 3.
    auto codesOf = [&](uint64_t patient) {
        std::set<std::string> codes;
        Vireo::DBRowSetPtr rows;
        EXPECT_FALSE(Vireo::DBRowSet::Related(proxy, patient, path[0], rows));
        std::vector<uint64_t> ids;
        EXPECT_FALSE(rows->GetRows(0, rows->GetRowCount(), ids));
        for (uint64_t id : ids) {
            Vireo::DBData value;
            EXPECT_FALSE(Vireo::DBTableProxy(*m_fu, appointments).GetField(id, code, 1, value));
            codes.insert(value.GetAsText().ToUTF8());
        }
        return codes;
    };
    // Read while the window still shows the full set of records; the find below replaces it.
    const int64_t all = m_window->GetRowSet()->GetRowCount();
    // A code some patients' appointments have and others' not.
    std::map<std::string, size_t> patientsWith;
    for (int64_t i = 0; i < all; ++i)
        for (const std::string& c : codesOf(m_window->GetRowSet()->GetRowAt(i)))
            ++patientsWith[c];
    // Skips the empty code, which could not be typed as a criterion, and codes that every patient
    // has, since a find that ignored the criterion would pass with those. The map is sorted, so
    // the same data gives the same choice on each run.
    const auto chosen = std::find_if(patientsWith.begin(), patientsWith.end(),
        [&](const auto& entry) { return !entry.first.empty() && entry.second < size_t(all); });
    ASSERT_NE(chosen, patientsWith.end());
    const std::string wanted = chosen->first;
    const size_t expected = chosen->second;

    ASSERT_FALSE(m_window->SetUserMode(Vireo::DataEntryView::kFindMode));
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kServiceCode));
    ASSERT_NE(Active(), nullptr) << "a portal's field takes a criterion";
    Type(wanted);
    // Leaving the field and entering it again makes the text come from the stored request instead
    // of from the editor that was just typed into.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kServiceCode));
    EXPECT_EQ(ActiveText(), wanted) << "the request keeps it on the related field";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    EXPECT_EQ(ActiveText(), "") << "not on the patient's own field";
    EXPECT_TRUE(Press(kEnter));
    ASSERT_EQ(m_window->GetUserMode(), Vireo::DataEntryView::kBrowseMode);
    const int64_t found = m_window->GetRowSet()->GetRowCount();
    // The count alone could be right for the wrong patients, so each found patient is also looked
    // up to have the code.
    EXPECT_EQ(size_t(found), expected);
    for (int64_t i = 0; i < found; ++i)
        EXPECT_EQ(codesOf(m_window->GetRowSet()->GetRowAt(i)).count(wanted), 1u) << i;
}

TEST_F(DataEntryTest, RefusedValueOnEnterIsShownOnceAndKeepsTheField)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    Press({ "\x7f", 51, NSEventModifierFlagCommand });
    Type("not a date");
    // Clears the request left by earlier steps, so that the alert found afterwards belongs to the
    // Enter and not to the typing.
    sAlert.ClearLastRequest();
    EXPECT_TRUE(Press(kEnter));
    ASSERT_TRUE(sAlert.GetLastRequest().has_value()) << "the failed commit is reported " << ActiveText() << " " << Stored(u"BirthDate");
    ASSERT_NE(Active(), nullptr) << "the field stays active with its text";
    EXPECT_EQ(Active()->GetObjectKey(), kBirthDate);
    EXPECT_EQ(Stored(u"BirthDate"), "3/14/1961") << "nothing reached the file";
}

// Completion keeps what was typed and selects what it added, so the next character overwrites the
// suggestion. The index supplies "Hoffmann"; typing "h" gives "hoffmann" with characters 1 to 8
// selected.
TEST_F(DataEntryTest, AutoCompleteOffersTheFieldsIndexValues)
{
    Field(kLastName).SetFieldFlags(FieldLayoutObject::kAutoComplete);
    // A new record gives an empty field to type into. In the first patient's record the typed
    // letter would land behind "Becker".
    ASSERT_FALSE(m_window->GetDataEntryModel().CreateRow());
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Type("h");
    XInteractiveText* text = Active()->GetText();
    EXPECT_EQ(ActiveText(), "hoffmann") << "the typed prefix is kept, the rest comes from the index";
    EXPECT_EQ(text->GetSelectionStart(), 1u);
    EXPECT_EQ(text->GetSelectionEnd(), 8u) << "the completed part is selected";
    EXPECT_FALSE(Active()->IsPopupWindowOpen()) << "one match shows no list";
    Type("x");
    EXPECT_EQ(ActiveText(), "hx") << "typing replaces the completion; nothing matches";
    // Two Backspaces take away the "h" and the "x", so the field holds no text that would match
    // nothing.
    Press(kBackspace);
    Press(kBackspace);
    Press(kReturn);
    // Two matches open the list, its first item selected.
    Field(kInsurance).SetFieldFlags(FieldLayoutObject::kAutoComplete);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kInsurance));
    // Several insurance numbers begin with 5, and the completion shows the first of them. It has
    // 12 characters, so a selection that starts at 12 after Return means that the caret is at the
    // end and nothing is selected any more.
    Type("5");
    EXPECT_EQ(ActiveText(), "53020984H117");
    Press(kReturn);
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 12u) << "Return accepts the completion";
}

// Moves text between fields by the clipboard, then repeats it with a concealed field. Copy and cut
// there report no error, and yet they must leave both the clipboard and the field as they were.
TEST_F(DataEntryTest, ClipboardMovesPlainTextAndRefusesConcealedText)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoCopy());
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoPaste(true));
    EXPECT_EQ(ActiveText(), "Becker");
    const unistring lines(u"a\r\nb");
    // The caret is behind the pasted "Becker", so the given text is added to it. CR LF becomes a
    // single CR, the line end the field's text uses.
    ASSERT_FALSE(Active()->DoPaste(true, &lines));
    EXPECT_EQ(ActiveText(), "Beckera\rb") << "line ends become the engine's";

    Field(kInsurance).SetDisplayType(FieldLayoutObject::kConcealed);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kInsurance));
    EXPECT_TRUE(Active()->GetText()->IsMaskTextEnabled());
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoCopy());
    ASSERT_FALSE(Active()->DoCut());
    EXPECT_EQ(ActiveText(), "12140361B004") << "cut of a concealed field removes nothing";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // This paste is the proof for the concealed field: had its copy or cut reached the clipboard,
    // the insurance number would appear here. The caret is at the end after entering, so the name
    // is doubled.
    ASSERT_FALSE(Active()->DoPaste(true));
    EXPECT_EQ(ActiveText(), "BeckerBecker") << "the clipboard still holds the last plain copy";
}

TEST_F(DataEntryTest, ClipboardMovesStyledTextAsRTF)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoCopy());
    Vireo::Text copied;
    // Parses the clipboard's RTF back instead of comparing its source, so the test does not depend
    // on how the writer spells its control words.
    ASSERT_EQ(XRTFParse(XScrap::GetScrapBytes(XScrap::kType_RTF), nullptr, copied).Parse(), XRTFParse::kNoError);
    EXPECT_EQ(copied.GetString().ToUTF8(), "Becker");

    // Foreign RTF with "plain " at positions 0 to 5 and bold text from 6 on. The checks below look
    // at position 7, inside the bold word, and at 1, outside it.
    const std::string rtf = R"({\rtf1\ansi plain {\b bold}})";
    XScrap::Clear();
    // The clipboard was cleared first, so nothing but this RTF is on it and a paste cannot use
    // some other form of the earlier copy.
    ASSERT_TRUE(XScrap::PutScrap(XScrap::kType_RTF, rtf.data(), int64_t(rtf.size())));
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ASSERT_FALSE(Active()->DoSelectAll());
    // The argument chooses the kind of paste: false keeps the styles, true takes the text alone.
    // The same clipboard content is used for both.
    ASSERT_FALSE(Active()->DoPaste(false));
    EXPECT_EQ(ActiveText(), "plain bold");
    EXPECT_EQ(Active()->GetText()->GetStyle(7).face & Vireo::CharacterStyle::kBold, Vireo::CharacterStyle::kBold);
    EXPECT_EQ(Active()->GetText()->GetStyle(1).face & Vireo::CharacterStyle::kBold, 0);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoPaste(true));
    EXPECT_EQ(ActiveText(), "plain bold");
    EXPECT_EQ(Active()->GetText()->GetStyle(7).face & Vireo::CharacterStyle::kBold, 0) << "paste as text drops faces";
}

TEST_F(DataEntryTest, ClipboardKeepsExactStylesBetweenFields)
{
    using S = Vireo::CharacterStyle;
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // A style RTF cannot carry in full: its font size counts half points, and 10.25 points would
    // be 20.5 of them. An exact match after the paste therefore shows that the copy travelled in a
    // richer form.
    S marked;
    marked.face = S::kBold | S::kHighlight;
    marked.size = 10.25f;
    marked.color = 0x11223380;
    Vireo::ParagraphStyle centred;
    centred.justification = Vireo::ParagraphStyle::kCenter;
    // Start and length, so this covers positions 2 to 4 of "Becker". Position 3 is checked after
    // the paste for the exact style and position 1 for having no face.
    Active()->GetText()->SetStyle(2, 3, marked, Vireo::Text::kReplaceStyle);
    Active()->GetText()->SetStyle(0, 6, centred);
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoCopy());
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoPaste(false));
    EXPECT_EQ(ActiveText(), "Becker");
    EXPECT_TRUE(Active()->GetText()->GetStyle(3) == marked) << "faces, size and colour beyond RTF's";
    EXPECT_EQ(Active()->GetText()->GetStyle(1).face, 0);
    EXPECT_EQ(Active()->GetText()->GetParagraphStyle(0).justification, Vireo::ParagraphStyle::kCenter);

    // CR LF becomes CR in the field and the runs after it move with their characters.
    Vireo::Text lines;
    lines.Set(Vireo::unistring(u"a\r\nb\r\nbold"));
    S bold;
    bold.face = S::kBold;
    // In "a\r\nb\r\nbold" the word starts at 6. Each of the two CR LF pairs before it loses a
    // character on pasting, so the bold run must begin at 4; if runs did not move along, 4 and 5
    // would be plain.
    lines.SetStyle(6, 4, bold, Vireo::Text::kReplaceStyle);
    XScrap::Clear();
    ASSERT_TRUE(XScrap::PutText(lines, nullptr, false));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoPaste(false));
    EXPECT_EQ(ActiveText(), "a\rb\rbold");
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Active()->GetText()->GetStyle(i).face, i >= 4 ? S::kBold : 0) << i;
}

// Plays an input method at the level of the text interface: a composition is set, replaced and
// accepted. The marked text is part of the field's text all the while, behind "Anna", which is why
// its range starts at 4.
TEST_F(DataEntryTest, InputMethodComposesThroughTheProxy)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ActiveTextInterface* proxy = Active()->GetActiveTextInterface();
    ASSERT_NE(proxy, nullptr);
    IMEStyleBuffer styles;
    styles.Add(0, 1, IMEStyleRecord::Attribute(1));
    proxy->SetMarkedText(u"´", styles, 1, 0, nullptr);
    EXPECT_TRUE(proxy->HasMarkedText());
    uint32_t start = 0, length = 0;
    ASSERT_TRUE(proxy->GetMarkedRange(start, length));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(length, 1u);
    // A second call replaces the marked character instead of adding to it. The text becomes
    // "Annaé"; the accent set first does not remain.
    proxy->SetMarkedText(u"é", styles, 1, 0, nullptr);
    // Unmarking accepts the composition as it stands.
    proxy->UnmarkText();
    EXPECT_FALSE(proxy->HasMarkedText());
    EXPECT_EQ(ActiveText(), "Anna\xC3\xA9");
    proxy->SetMarkedText(u"x", styles, 1, 0, nullptr);
    // Finishing the input accepts the composition just as unmarking does, so "x" stays in the
    // text.
    proxy->FinishTextInput();
    EXPECT_EQ(ActiveText(), "Anna\xC3\xA9x");
    EXPECT_EQ(proxy->GetCharacterIndexForPoint({ -100, -100 }), ActiveTextInterface::kNoCharacter);
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"FirstName"), "Anna\xC3\xA9x");
}

// The same composition as above, this time through the window's event handlers. They must refuse
// the text while no field is active and pass it on once FirstName is entered.
TEST_F(DataEntryTest, TheWindowTakesTheInputMethodsCompositionOnlyForTextItEdits)
{
    ITextInputSetMarkedTextEvent compose;
    compose.text = "ka";
    compose.hasSelection = true;
    compose.selectionFirst = compose.selectionLast = 2;
    EXPECT_FALSE(m_window->OnSetMarkedText(&compose)) << "nothing is edited";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ASSERT_TRUE(m_window->OnSetMarkedText(&compose));
    EXPECT_TRUE(m_window->HasMarkedText());
    ITextInputUnmarkTextEvent done;
    ASSERT_TRUE(m_window->OnUnmarkText(&done));
    EXPECT_FALSE(m_window->HasMarkedText());
    EXPECT_EQ(ActiveText(), "Annaka") << "the composition is kept as it stood";
}

// Covers the questions an input method asks of the window. The ranges here name their first and
// last character, both included, unlike the start and length of GetMarkedRange.
TEST_F(DataEntryTest, TheWindowAnswersTheInputMethodsQueriesAboutTheEditedText)
{
    int32_t first = -1, last = -1;
    Vireo::unistring text;
    EXPECT_EQ(m_window->GetTextContentInRange(text, 0, 3), 0) << "nothing is edited yet";
    EXPECT_EQ(m_window->GetActiveTextInterface(), nullptr);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    ASSERT_TRUE(m_window->TextEditingIsAvailable());
    struct Case {
        int32_t first, last;
        const char* text;
    } ranges[] = {
        { 0, 3, "Anna" },
        { 1, 2, "nn" },
        { 2, 2, "n" },
        { 2, 1, "" }, // last before first
        { 3, 10, "a" },
    };
    // Applied to "Anna": 1 to 2 gives the two characters "nn", and 3 to 10 is cut at the end of
    // the text to "a". The return value is the number of characters, equal to the byte count here
    // because the text is ASCII.
    for (const Case& c : ranges) {
        EXPECT_EQ(m_window->GetTextContentInRange(text, c.first, c.last), int32_t(std::string(c.text).size())) << c.first;
        EXPECT_EQ(text.ToUTF8(), c.text) << c.first << " to " << c.last;
    }
    // The view holding the keyboard hands the queries to the window.
    ActiveTextInterface* proxy = m_window->GetActiveTextInterface();
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(m_window->HasMarkedText());
    IMEStyleBuffer styles;
    // The composition "ka" takes positions 4 and 5 behind "Anna", and the caret stands after it at
    // 6, so the marked range is reported as 4 to 5 and the selection as 6 to 6.
    styles.Add(0, 2, IMEStyleRecord::Attribute(4));
    proxy->SetMarkedText(u"ka", styles, 2, 0, nullptr);
    ASSERT_TRUE(m_window->HasMarkedText());
    m_window->GetMarkedTextRange(first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 5);
    m_window->GetSelectedTextRange(first, last);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 6);
    const Vireo::CoordRect rect = m_window->GetRectForFirstLineInCharacterRange(4, 5);
    EXPECT_GT(rect.height, 0);
    // The window answers 0 for a point outside the text, where the proxy itself answers
    // kNoCharacter. A caller of the window's method cannot tell this from the first character.
    EXPECT_EQ(m_window->CharacterIndexAtPoint({ -100, -100 }), 0) << "outside the text";
    proxy->UnmarkText();
    EXPECT_FALSE(m_window->HasMarkedText());
    // Without a composition the range is 0 to 0. As both ends are included, that would also
    // describe a mark on the first character, so HasMarkedText has to be asked first.
    m_window->GetMarkedTextRange(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);

    // A concealed field tells nothing of its text.
    Field(kInsurance).SetDisplayType(FieldLayoutObject::kConcealed);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kInsurance));
    EXPECT_EQ(m_window->GetTextContentInRange(text, 0, 3), 0);
    EXPECT_TRUE(text.empty());
    // Preview mode edits nothing.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    // Leaving for Preview mode while FirstName is active must end the editing, so the query finds
    // no text although the field was just entered.
    ASSERT_FALSE(m_window->SetUserMode(Vireo::DataEntryView::kPreviewMode));
    EXPECT_EQ(m_window->GetTextContentInRange(text, 0, 3), 0);
}

}

namespace {

// The edited field and scrolling: the window's extent reaches the field
// wherever it lies, and a scroll by the user first ends the composition and
// closes the drop-down.
TEST_F(DataEntryTest, TheEditedFieldWidensTheScrollExtentAndScrollingEndsItsComposition)
{
    // Two rules in one test: the scroll extent covers the active field even where it reaches past
    // the layout, and an interactive scroll first ends what belongs to the old position, a
    // composition or an open calendar.
    ScrollerViewController& scroller = *m_window->GetScrollerViewController();
    m_window->UpdateWindow();
    Vireo::Coord width = 0, height = 0;
    m_window->GetViewMax(width, height, true, false);
    const int16_t layoutWidth = m_window->GetLayout()->GetLayoutWidth();
    EXPECT_DOUBLE_EQ(width, layoutWidth);

    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    Vireo::LayoutObjectStore& store = m_window->GetLayout()->GetObjectStore();
    const Vireo::XRect laidOut = store.GetObject(kFirstName)->GetBounds();
    Vireo::XRect wide = laidOut;
    // The bounds are 16-bit, hence the cast. The field is made to end 200 beyond the layout's
    // width, and exactly that becomes the new extent.
    wide.right = int16_t(layoutWidth + 200);
    store.SetBounds(kFirstName, wide);
    m_window->GetViewMax(width, height, false, false);
    EXPECT_DOUBLE_EQ(width, layoutWidth + 200) << "the field as laid out";
    // The original bounds return before the composition starts, so the rest of the test runs on
    // the layout as it was.
    store.SetBounds(kFirstName, laidOut);

    ActiveTextInterface* proxy = m_window->GetActiveTextInterface();
    ASSERT_NE(proxy, nullptr);
    proxy->SetMarkedText(u"ka", IMEStyleBuffer(), 2, 0, nullptr);
    ASSERT_TRUE(m_window->HasMarkedText());
    scroller.OnAboutToScrollInteractively();
    EXPECT_FALSE(m_window->HasMarkedText());

    // The calendar closes before the document scrolls or the window is minimised.
    const std::function<void()> closers[] = { [&] { scroller.OnAboutToScrollInteractively(); },
        [&] { (void)m_window->OKToMiniaturize(); } };
    // Each way of closing gets a calendar of its own. Going to LastName first makes the second
    // GotoObject a real entry, and it is the idle pass after an entry that opens the calendar.
    for (const auto& close : closers) {
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
        Active()->OnIdle();
        ASSERT_TRUE(Active()->IsPopupWindowOpen());
        close();
        EXPECT_FALSE(Active()->IsPopupWindowOpen());
    }
}

}

namespace {

// A second session on the same file that holds the first patient's record.
class LockTest : public DataEntryTest {
protected:
    // Builds on the base fixture, which provides the file and its path. The second session opens
    // the same file, and its window starts on the same first record; OpenRecord then takes the
    // lock that the window under test runs into at its first change.
    void SetUp() override
    {
        DataEntryTest::SetUp();
        ASSERT_FALSE(m_other.OpenFileUser(m_otherFile, { m_path }));
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(m_otherFile.get());
        Vireo::TNWindowModel* w = nullptr;
        ASSERT_FALSE(m_other.OpenWindow(*fu, 0, nullptr, nullptr, 0, &w));
        m_otherWindow = w;
        ASSERT_FALSE(m_otherWindow->GetDataEntryModel().OpenRecord());
    }
    // The second session closes first, while the file it has open still exists; the base class
    // then closes its own and later removes the directory.
    void TearDown() override
    {
        if (m_otherFile)
            m_other.CloseFileUser(m_otherFile);
        DataEntryTest::TearDown();
    }
    Session m_other;
    Vireo::DBFileUserPtr m_otherFile;
    Vireo::TNWindowModel* m_otherWindow = nullptr;
    // Refers to the base fixture's session, which is constructed before any member here. It has no
    // effect until a test installs it.
    LockConflictHandler m_handler { m_session, u"Admin" };
};

// An answer that presses a control of the dialog, by default at once, or after the given number of
// seconds. The tag is captured by value because the action runs long after this function has
// returned. Without a window or such a control it presses nothing.
NSModalAnswer Click(NSInteger tag, double after = 0)
{
    NSModalAnswer a;
    a.response = NSModalResponseStop;
    a.after = after;
    a.action = [tag](NSWindow* w) {
        if (NSView* v = w ? w->contentView()->viewWithTag(tag) : nullptr)
            CocoaPerformClick(v);
    };
    return a;
}

TEST_F(LockTest, TheLockDialogRetriesWhenItsCountDownEnds)
{
    // The handler is installed for the lifetime of this object, so the end of the test removes it,
    // also when an ASSERT returns early.
    Vireo::InteractiveErrorHandler::Installer installed(m_handler);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // The action is scheduled before typing, because Type does not return while the lock dialog
    // runs. The other window lets go at 10 seconds, yet the clock must read at least 30
    // afterwards: the release itself does not trigger the retry.
    m_app.at(10, [&] { m_otherWindow->GetDataEntryModel().AbortRecord(); });
    Type("x");
    // One dialog was enough: the retry at the end of the count-down found the record free, and the
    // character that met the lock was then typed.
    EXPECT_EQ(m_handler.GetShownCount(), 1);
    EXPECT_GE(m_app.now(), 30.0) << "retried by the count-down, not before";
    EXPECT_LT(m_app.now(), 31.0);
    EXPECT_EQ(ActiveText(), "Beckerx");
    EXPECT_TRUE(m_window->GetDataEntryModel().IsRecordOpen());
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"LastName"), "Beckerx");
}

TEST_F(LockTest, WithoutAnInstalledHandlerTheWindowAsksThroughTheDialog)
{
    // Replaces the installation made in SetUp. With true the window brings its own lock dialog, so
    // no Installer is needed here.
    BRWS_Install(true);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    m_app.at(5, [&] { m_otherWindow->GetDataEntryModel().AbortRecord(); });
    Type("x");
    EXPECT_EQ(ActiveText(), "Beckerx");
    EXPECT_GE(m_app.now(), 30.0);
}

// Types into the message dialog and sends it, at a time from now.
void SendMessageAt(tn::test::HeadlessApp& app, double when, std::string text)
{
    // Runs while the lock dialog waits, so the modal window at that time is expected to be the
    // message dialog opened from it. The text is captured by value, as the caller's string is gone
    // by then.
    app.at(when, [text] {
        NSWindow* window = NSApp->modalWindow();
        ASSERT_NE(window, nullptr);
        auto* field = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(101));
        ASSERT_NE(field, nullptr) << "the message dialog is in front";
        field->setStringValue(text);
        CocoaPerformClick(window->contentView()->viewWithTag(1));
    });
}

TEST_F(LockTest, MessagesToTheHoldersNameTheLoggedInAccount)
{
    LockConflictHandler handler(m_session, m_fu->GetAccountName());
    Vireo::InteractiveErrorHandler::Installer installed(handler);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // The times build on one another: at 1 second the lock dialog's message button is pressed, at
    // 2 the message is typed and sent, at 5 the other window gives up the record, and at 30 the
    // count-down ends with the retry.
    m_app.answerModal(Click(102, 1));
    SendMessageAt(m_app, 2, "Please save the record");
    m_app.at(5, [&] { m_otherWindow->GetDataEntryModel().AbortRecord(); });
    Type("x");
    EXPECT_EQ(handler.GetLastSender().ToUTF8(), "Admin");
    EXPECT_EQ(handler.GetLastMessage().ToUTF8(), "Please save the record");
    EXPECT_GE(m_app.now(), 30.0) << "sending a message does not end the count-down";
    EXPECT_EQ(ActiveText(), "Beckerx");
}

// The dialog names the table by way of the session given to the handler. A session in which the
// file has no user cannot find the name, and the dialog then says "unnamed". The label is also
// measured, so that a longer text does not get cut off.
TEST_F(LockTest, TheLockDialogNamesTheRecordsTableInFull)
{
    Vireo::DBSession stranger; // with no user of the file
    struct Case {
        Vireo::DBSession& session;
        std::string table;
    };
    const Case cases[] = { { m_session, "Patients" }, { stranger, "unnamed" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        LockConflictHandler handler(c.session, u"Admin");
        Vireo::InteractiveErrorHandler::Installer installed(handler);
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        std::string message;
        ::testing::AssertionResult fits = ::testing::AssertionFailure() << "no dialog";
        NSModalAnswer answer = Click(2);
        // Wraps the Cancel click: the action made by Click is copied into the capture before it is
        // replaced, then called after the label has been read. Reading must come first, as the
        // click ends the dialog. The references are valid because the dialog runs inside Type.
        answer.action = [&, cancel = answer.action](NSWindow* w) {
            message = w ? NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, 100))->stringValue() : "";
            if (w)
                fits = tn::test::LabelFitsFrame(*w, 100);
            cancel(w);
        };
        // Cancelling leaves the lock with the other session and the field unchanged, so the second
        // round of the loop meets the same conflict.
        m_app.answerModal(answer);
        Type("x");
        EXPECT_EQ(handler.GetShownCount(), 1);
        EXPECT_NE(message.find("\"" + c.table + "\""), std::string::npos) << message;
        EXPECT_TRUE(fits);
    }
}

// Cancel must end the wait at once, which the clock shows by staying under 30 seconds, and the key
// that ran into the lock is dropped with it.
TEST_F(LockTest, CancelKeepsTheFieldUnchanged)
{
    Vireo::InteractiveErrorHandler::Installer installed(m_handler);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    m_app.answerModal(Click(2));
    sAlert.ClearLastRequest();
    Type("x");
    EXPECT_EQ(m_handler.GetShownCount(), 1);
    EXPECT_LT(m_app.now(), 30.0);
    EXPECT_EQ(ActiveText(), "Becker") << "the key was not typed";
    EXPECT_FALSE(m_window->GetDataEntryModel().IsRecordOpen());
}

// SetUp called BRWS_Install with false and no Installer is used, so nobody offers a retry. The
// typed key is refused and the lock appears as an ordinary alert.
TEST_F(LockTest, WithoutAHandlerTheLockIsReported)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    sAlert.ClearLastRequest();
    Type("x");
    EXPECT_TRUE(sAlert.GetLastRequest().has_value());
    EXPECT_EQ(ActiveText(), "Becker");
}

}

namespace {

// An answer with a result and no action, for alerts where the pressed button is all that counts.
NSModalAnswer Answer(NSModalResponse response)
{
    NSModalAnswer a;
    a.response = response;
    return a;
}

// Addresses in field data: the opener records what it was given.
class OpenURLTest : public DataEntryTest {
protected:
    // Puts a small script in place of the program that opens addresses. It appends its argument as
    // a line to a log, so a test can tell what was opened, how often, and that a refused address
    // was not.
    void SetUp() override
    {
        DataEntryTest::SetUp();
        m_script = m_dir / "opener.sh";
        m_log = m_dir / "opened.txt";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before anything could run it.
        std::ofstream(m_script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_log.string() << "'\n";
        std::filesystem::permissions(m_script, std::filesystem::perms::owner_all);
        // The opener is a setting of the whole process, so the old one is kept here and put back
        // in TearDown.
        m_saved = XURLGetOpener();
        XURLSetOpener(m_script.string());
        NSModalAnswers::clear();
    }
    void TearDown() override
    {
        XURLSetOpener(m_saved);
        NSModalAnswers::clear();
        DataEntryTest::TearDown();
    }
    // Returns the log so far, empty as long as nothing was opened because the file does not exist
    // then. Tests read it directly after the command and thus count on the script having finished.
    std::string Opened() const
    {
        std::ifstream in(m_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetFieldText(const char16_t* text)
    {
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
        Active()->DoSelectAll();
        const unistring t(text);
        ASSERT_FALSE(Active()->DoPaste(true, &t));
        // The command acts on the address at the caret. In the texts used here "Anna " takes five
        // characters, so position 6 lies inside or just at the start of what follows. The text
        // must have at least six characters.
        Active()->GetText()->SetSelection(6, 6);
    }
    std::filesystem::path m_script, m_log;
    std::string m_saved;
};

// An https address is opened without a question, and the angle brackets and the space around it
// are not part of it. Another scheme asks first, and declining must leave the log as it was.
TEST_F(OpenURLTest, WebAddressesOpenOtherSchemesAskFirst)
{
    SetFieldText(u"Anna <https://example.com/x> ");
    ASSERT_TRUE(Active()->UpdateCommand(cmd::kOpenURL));
    Active()->HandleCommand(cmd::kOpenURL);
    EXPECT_EQ(Opened(), "https://example.com/x\n");
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    SetFieldText(u"Anna file:///etc/passwd");
    Active()->GetText()->SetSelection(10, 10);
    // The second button declines. That the answer is gone afterwards proves the question was
    // asked; the unchanged log proves that it was heeded.
    NSModalAnswers::push(Answer(NSAlertSecondButtonReturn));
    Active()->HandleCommand(cmd::kOpenURL);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the user was asked";
    EXPECT_EQ(Opened(), "https://example.com/x\n") << "and declined";

}

// The command depends on both the field and its text: a text field without an address does not
// offer it, nor does a date field.
TEST_F(OpenURLTest, OnlyTextFieldsWithAnAddressOfferTheCommand)
{
    SetFieldText(u"Anna without address");
    EXPECT_FALSE(Active()->UpdateCommand(cmd::kOpenURL));
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    EXPECT_FALSE(Active()->UpdateCommand(cmd::kOpenURL)) << "a date field";
    EXPECT_FALSE(Active()->UpdateCommand(cmd::kPlaySound));
}

}

namespace {

constexpr Vireo::LayoutObject::Key kCarrier = 12;

// For a pop-up menu the response is the number of the chosen item, counted from 1.
NSModalAnswer Item(int number)
{
    NSModalAnswer a;
    a.response = NSModalResponse(number);
    return a;
}

TEST_F(DataEntryTest, PopupMenuShowsTheValueListAndWritesTheChoice)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    ASSERT_EQ(Active()->GetActiveKind(), Vireo::ActiveObjectBase::kActivePopupMenu);
    ASSERT_NE(Active()->GetPopupMenu(), nullptr);
    EXPECT_EQ(Active()->GetPopupMenu()->GetMenuItemCount(), 5);
    // The fifth item of the value list is "TK". The answer is queued first because TrackPopupMenu
    // returns after the menu has closed.
    m_app.answerModal(Item(5));
    Active()->TrackPopupMenu();
    EXPECT_EQ(Active()->GetControlSetItem(), 1) << "the current value AOK is the first item";
    EXPECT_EQ(ActiveText(), "TK");
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"InsuranceCarrier"), "TK");

    // Dismissed: nothing changes.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    // No answer is queued this time, which counts as closing the menu without a choice.
    Active()->TrackPopupMenu();
    EXPECT_EQ(ActiveText(), "TK");

    // A delete key empties the field.
    EXPECT_TRUE(Press(kBackspace));
    EXPECT_EQ(ActiveText(), "");
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"InsuranceCarrier"), "");
}

// Each item's tag is its place in the value list counted from 1, with separators and empty values
// included, so a chosen tag leads back to the right value: "Other" is the fourth value and has tag
// 4.
TEST_F(DataEntryTest, PopupMenuItemsOfSeparatorsEmptyValuesAndMissingLists)
{
    uint64_t key = 0;
    ASSERT_FALSE(m_fu->GetSchema().CreateValueList(u"Mixed", { u"Word", u"-", u"", u"Other" }, key));
    Field(kCarrier).SetValueList(u"Mixed");
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    auto& menu = static_cast<TNFieldPopupMenu_Mac*>(Active()->GetPopupMenu())->GetMenu();
    ASSERT_EQ(menu.numberOfItems(), 4);
    EXPECT_EQ(menu.itemAtIndex(0)->tag(), 1);
    EXPECT_TRUE(menu.itemAtIndex(1)->isSeparatorItem());
    // An empty value is shown as a space, so it still has a row that can be chosen and keeps
    // number 3.
    EXPECT_EQ(menu.itemAtIndex(2)->title(), " ");
    EXPECT_EQ(menu.itemAtIndex(2)->tag(), 3);
    EXPECT_EQ(menu.itemAtIndex(3)->tag(), 4) << "a separator uses up its number";

    // The field is left before its list is exchanged, so that entering it again builds a new menu.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Field(kCarrier).SetValueList(u"No such list");
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    auto& missing = static_cast<TNFieldPopupMenu_Mac*>(Active()->GetPopupMenu())->GetMenu();
    ASSERT_EQ(missing.numberOfItems(), 1);
    // The one item of a missing list has tag 0, which no value can have as their numbers start at
    // 1.
    EXPECT_EQ(missing.itemAtIndex(0)->tag(), 0);
}

TEST_F(DataEntryTest, PopupMenuItemsTakeTheTextStyleTheFieldIsDrawnIn)
{
    DocViewController* doc = m_window->GetDocViewController();
    LayoutView* layoutView = doc ? doc->GetLayoutView() : nullptr;
    ASSERT_NE(layoutView, nullptr);
    const Vireo::SystemFontID serif = Vireo::SystemFontManager::RegisterFamily("DejaVu Serif");
    // Bold, italic, underline and strikethrough are kept; outline (0x800) is dropped.
    layoutView->SetPlainTextStyle(std::make_unique<XGraphicsTextStyle>(serif, 15, 0xF01, igColor::kBlack, false));
    // The field is entered after the style was set, as the menu takes over font, size and faces
    // when it is made.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    auto* menu = static_cast<TNFieldPopupMenu_Mac*>(Active()->GetPopupMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetFontFamily(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(menu->GetPointSize(), 15 * m_window->GetDataEntryScaleFactor());
    // Of the faces 0xF01 given above, the bit 0x800 is missing and the others remain: 0xF01 -
    // 0x800 = 0x701.
    EXPECT_EQ(menu->GetItemFace(), 0x701);
}

// Check boxes and radio buttons share one stored text in which the values are separated by CR.
// DoCtrlSelection addresses them by their place in the value list, counted from 0, and needs the
// iterator that CreateValueListIter makes.
TEST_F(DataEntryTest, ControlSetsToggleOrReplaceTheirValues)
{
    Field(kCarrier).SetDisplayType(FieldLayoutObject::kCheckBoxSet);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    ASSERT_FALSE(Active()->CreateValueListIter(false));
    // Starts as true so that the false found afterwards must have been written by the call.
    bool changed = true;
    Active()->DoCtrlSelection(1, changed);
    EXPECT_FALSE(changed);
    // The field already held "AOK", value 0; choosing value 1 adds "BARMER" on a line of its own.
    // Choosing 0 next takes "AOK" out again.
    EXPECT_EQ(ActiveText(), "AOK\rBARMER");
    Active()->DoCtrlSelection(0, changed);
    EXPECT_EQ(ActiveText(), "BARMER") << "a check box toggles";
    // The active field keeps the kind of control it was entered with, so the display type is
    // changed while another field is active.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Field(kCarrier).SetDisplayType(FieldLayoutObject::kRadioButtonSet);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
    ASSERT_FALSE(Active()->CreateValueListIter(false));
    Active()->DoCtrlSelection(2, changed);
    EXPECT_EQ(ActiveText(), "DAK") << "a radio button replaces";
    Active()->DoCtrlSelection(4, changed, true);
    EXPECT_EQ(ActiveText(), "DAK\rTK") << "with Shift it adds";
}

}

namespace {

// The arrows use AppKit's function key characters U+F703 and U+F701 in UTF-8, together with the
// codes of the keys.
const Key kRight { "\xEF\x9C\x83", 124 }, kDown { "\xEF\x9C\x81", 125 }, kEscape { "\x1b", 53 };

TEST_F(DataEntryTest, DropDownCalendarPicksTheDay)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    EXPECT_FALSE(Active()->IsPopupWindowOpen()) << "opened at the next idle pass, not during the entry";
    Active()->OnIdle();
    ASSERT_TRUE(Active()->IsPopupWindowOpen());
    // Right moves one day and Down one week: 14 becomes 15, then 22. Both move within the calendar
    // and leave the field's text as it is.
    Press(kRight);
    Press(kDown);
    // The Enter is noted here and carried out at the idle pass, so the text in between is still
    // the old date.
    EXPECT_TRUE(Press(kEnter)) << "Enter applies the calendar's day";
    EXPECT_EQ(ActiveText(), "3/14/1961") << "at the next idle pass";
    Active()->OnIdle();
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
    EXPECT_EQ(ActiveText(), "3/22/1961");
    EXPECT_EQ(Active()->GetObjectKey(), kBirthDate) << "Enter stays in the field";
    Press(kEscape);
    EXPECT_TRUE(Active()->IsPopupWindowOpen()) << "Escape opens it again";
    // Moves to the 23rd, so that closing with Escape has a day to drop. Without this step the
    // unchanged text would prove little.
    Press(kRight);
    Press(kEscape);
    Active()->OnIdle();
    EXPECT_FALSE(Active()->IsPopupWindowOpen()) << "and closes it";
    EXPECT_EQ(ActiveText(), "3/22/1961") << "dropping the day it moved to";
    // With the calendar closed Enter has its usual meaning again and commits the record.
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"BirthDate"), "3/22/1961");
}

// Typed characters do nothing while the calendar is open; a Delete closes
// it without its day and then deletes in the field.
TEST_F(DataEntryTest, TheOpenCalendarSwallowsCharactersAndPassesDeleteOn)
{
    // The calendar opens at the idle pass after the entry, so OnIdle comes before any key meant
    // for it.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    Active()->OnIdle();
    ASSERT_TRUE(Active()->IsPopupWindowOpen());
    const std::string before = ActiveText();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(Press({ "5", 23 }));
    EXPECT_EQ(ActiveText(), before);
    EXPECT_TRUE(Active()->IsPopupWindowOpen());
    // Right moves to the 15th. If the calendar applied that day while closing, the remaining text
    // would start with "3/15"; as a prefix of "3/14/1961" is required below, it cannot have.
    Press(kRight);
    Press(kBackspace);
    Active()->OnIdle();
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
    const std::string after = ActiveText();
    EXPECT_LT(after.size(), before.size()) << after;
    EXPECT_EQ(before.compare(0, after.size(), after), 0) << "the day moved to is dropped: " << after;
}

// Adds a timestamp field to the open file and shows it through the layout's calendar field, so a
// calendar, which knows days, works on a value that has a time as well.
TEST_F(DataEntryTest, ACalendarDayKeepsTheTimeOfATimestampAndReturnMovesOn)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
    Vireo::DBFieldDefinition def;
    def.dataType = Vireo::DBDataType::kTimestamp;
    uint64_t field = 0;
    ASSERT_FALSE(schema.CreateField(table, u"Seen", def, field));
    // The calendar field of the layout shows the new timestamp field.
    const unistring name = Field(kBirthDate).GetFieldName();
    // Keeps everything up to and including "::" of the old name, the table part, and puts the new
    // field's name behind it.
    Field(kBirthDate).SetFieldName(name.substr(0, name.find(u"::") + 2) + u"Seen");
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->InputText(u"3/14/1961 10:30:15"));
    Active()->OnIdle();
    ASSERT_TRUE(Active()->IsPopupWindowOpen());
    Press(kRight);
    // Return both takes the day and leaves the field, so the value is read after entering the
    // field again. The 14th plus one Right is the 15th, and 10:30:15 must still follow it.
    Press(kReturn);
    Active()->OnIdle();
    EXPECT_NE(Active()->GetObjectKey(), kBirthDate) << "Return moves on";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    EXPECT_EQ(ActiveText(), "3/15/1961 10:30:15") << "the new day keeps the time of day";
}

// A pure calculation, so it needs no file or window and uses plain TEST. The rectangles are left,
// top, width and height.
TEST(PopupCalendarPlace, TheCalendarFollowsTheAlignmentAndStaysOnTheScreen)
{
    using R = Vireo::CoordRect;
    const R screen { 0, 0, 800, 600 }, size { 0, 0, 200, 150 };
    const struct {
        const char* what;
        R field;
        int32_t alignment;
        R expected;
    } cases[] = {
        { "left aligned, below with the gap", { 100, 100, 300, 20 }, 1, { 100, 121, 200, 150 } },
        { "right aligned", { 100, 100, 300, 20 }, 3, { 200, 121, 200, 150 } },
        { "centred", { 100, 100, 300, 20 }, 2, { 150, 121, 200, 150 } },
        { "no room below: above", { 100, 500, 300, 20 }, 1, { 100, 349, 200, 150 } },
        { "no room above either: the screen top", { 100, 100, 300, 480 }, 1, { 100, 0, 200, 150 } },
        { "at the right edge it moves left", { 700, 100, 90, 20 }, 1, { 600, 121, 200, 150 } },
        { "never left of the screen", { -50, 100, 90, 20 }, 1, { 0, 121, 200, 150 } },
    };
    for (const auto& c : cases) {
        // The last argument is the gap. Below the field the top is 100 + 20 + 1 = 121; above it is
        // 500 - 150 - 1 = 349. Right alignment gives 100 + 300 - 200 = 200, centring 100 + (300 -
        // 200) / 2 = 150, and at the right edge the limit is 800 - 200 = 600.
        const R r = PopupCalendarWindow::CalculatePopupLocation(size, screen, c.field, c.alignment, 0, 1);
        EXPECT_EQ(r, c.expected) << c.what << ": " << r.left << "," << r.top;
    }
}

}

namespace {

// Presses a button of the modal window once its run has started.
void ClickLater(tn::test::HeadlessApp& app, NSInteger tag)
{
    // Uses real mouse events, so the button's own tracking is part of the test. The click lands 5
    // points inside the button's corner; its frame is used directly as window coordinates. The
    // application is captured by reference and must outlive the scheduled action.
    app.at(0.1, [&app, tag] {
        NSWindow* window = NSApp->modalWindow();
        NSView* view = window ? window->contentView()->viewWithTag(tag) : nullptr;
        ASSERT_NE(view, nullptr);
        CGPoint p { view->frame().origin.x + 5, view->frame().origin.y + 5 };
        app.mouseDown(*window, p);
        app.mouseUp(*window, p);
    });
}

// Chooses a row of the modal Insert from Index window (none when -1), then
// presses its button.
void ChooseLater(tn::test::HeadlessApp& app, int row, NSInteger button)
{
    // Chooses the row at 0.05, ahead of the button at 0.1 set by ClickLater, so the order of the
    // two times must be kept. Both are scheduled before the dialog opens, as the call that opens
    // it blocks.
    app.at(0.05, [row] {
        NSWindow* window = NSApp->modalWindow();
        ASSERT_NE(window, nullptr);
        auto* list = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(InsertFromIndexControllerMac::kListTag));
        ASSERT_NE(list, nullptr);
        if (row >= 0)
            list->clickRowColumn(row, 0);
    });
    ClickLater(app, button);
}

// Collects what the list would show, in its order, so a test can compare content and sorting in
// one step.
std::vector<std::string> Rows(const InsertFromIndexModel& model)
{
    std::vector<std::string> rows;
    for (int32_t i = 0; i < model.GetNumberOfIndexes(); ++i)
        rows.push_back(model.GetIndexItem(i).ToUTF8());
    return rows;
}

// Covers the whole path: a field without an index, the model alone, the dialog with OK, undo and
// redo, and the dialog with Cancel. The dialog call returns true just when a value was pasted.
TEST_F(DataEntryTest, InsertFromIndexPastesTheChosenValue)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    EXPECT_FALSE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active())) << "the field has no index";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Active()->DoSelectAll();
    const std::string before = ActiveText();
    {
        // The block bounds the model's life, because a model takes the keyboard from the field's
        // text while it exists and gives it back when it goes. The check behind the block looks
        // for that.
        NovaInsertFromIndexModel model(*Active());
        EXPECT_EQ(Rows(model), (std::vector<std::string> { "Becker", "Hoffmann", "Schulz", "Wagner" }));
        EXPECT_FALSE(model.PasteIndexItem(99)) << "a row beyond the list pastes nothing";
        EXPECT_EQ(ActiveText(), before);
        EXPECT_FALSE(Active()->GetText()->IsActive()) << "the dialog has the keyboard";
    }
    EXPECT_TRUE(Active()->GetText()->IsActive());
    // Row 1, counted from 0, is "Hoffmann" in the list above, and tag 1 is OK.
    ChooseLater(m_app, 1, 1);
    EXPECT_TRUE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
    EXPECT_EQ(ActiveText(), "Hoffmann") << "OK pastes the chosen value over the selection";
    EXPECT_EQ(Active()->GetUndoOperation(), ActiveObject::kUndoInsertFromIndex);
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), before) << "the paste is one undoable step";
    // The paste was the one step to undo. Nothing is left after the first undo, so the second call
    // brings the paste back.
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "Hoffmann") << "and redone";
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"LastName"), "Hoffmann");

    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    // A row is chosen here too, so it is Cancel and not a missing choice that keeps the field as
    // it was.
    ChooseLater(m_app, 2, 2);
    EXPECT_FALSE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
    EXPECT_EQ(ActiveText(), "Hoffmann") << "Cancel pastes nothing";
}

// Gives the login a privilege set in which LastName has field level 1, the level for no access.
// The list of an index would reveal the values of other records, so the command has to stop before
// showing anything.
TEST_F(DataEntryTest, InsertFromIndexOnAFieldTheAccountMayNotSeeBeepsAndShowsNothing)
{
    Vireo::HBAbstractKey set;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Reception", Vireo::DBAccess::kViewRecords, set));
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        // The set is changed and committed inside this block, so the login made after it works
        // with the finished set.
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
            Vireo::HBAbstractKey::Serial(schema.FindField(table, u"LastName")), 1));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
    }
    m_fu->SetLogin(u"Desk", set, Vireo::DBAccess::kViewRecords);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    const int beeps = NSBeepCount();
    // This answer is a probe: a dialog would take it, so it must still be in the queue afterwards.
    // It is removed at the end in order not to answer a dialog of a later test.
    NSModalAnswers::push({ NSModalResponseOK, 0, {} });
    EXPECT_FALSE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
    EXPECT_EQ(NSBeepCount(), beeps + 1);
    EXPECT_EQ(NSModalAnswers::count(), 1u) << "no dialog ran";
    NSModalAnswers::clear();
}

// One value with an umlaut is enough to tell the orders apart: German puts Ö with O, between
// Hoffmann and Schulz, and Swedish puts it after Z, at the end. The first patient's name is
// replaced, so "Becker" is no longer in the list.
TEST_F(DataEntryTest, InsertFromIndexResortsByAChosenLanguage)
{
    ASSERT_NO_FATAL_FAILURE(StoreLastNameAndReenter(u"\u00D6berg"));
    NovaInsertFromIndexModel model(*Active());
    ASSERT_EQ(model.GetNumberOfLanguages(), 8);
    EXPECT_EQ(model.GetSelectedLanguage(), -1) << "no language chosen yet";
    EXPECT_THROW(model.GetLanguageItem(8), std::out_of_range);
    // Finds a language by its name, or gives -1, so the calls below do not depend on the order of
    // the list.
    auto position = [&](const char* language) {
        for (int32_t i = 0; i < model.GetNumberOfLanguages(); ++i)
            if (model.GetLanguageItem(i).ToUTF8() == language)
                return i;
        return -1;
    };
    const std::vector<std::string> german { "Hoffmann", "\u00D6berg", "Schulz", "Wagner" };
    const std::vector<std::string> swedish { "Hoffmann", "Schulz", "Wagner", "\u00D6berg" };
    // By bytes "Öberg" would come last, as its first byte in UTF-8 is above any ASCII letter; that
    // would look like the Swedish order.
    EXPECT_EQ(Rows(model), german) << "the values in the index's order, not by their bytes";
    const struct {
        const char* language;
        std::vector<std::string> rows;
        int selected;
    } cases[] = {
        { "Swedish", swedish, 5 },
        { "German", german, 2 },
        { "Swedish", swedish, 5 },
        { "-", german, -1 }, // no language of its own: English order
    };
    // Going back and forth shows that each choice sorts afresh instead of building on the previous
    // order. The entry "-" also clears the choice, so the selected language is -1 again.
    for (const auto& c : cases) {
        ASSERT_TRUE(model.SetResortLanguage(position(c.language))) << c.language;
        EXPECT_EQ(Rows(model), c.rows) << c.language;
        EXPECT_EQ(model.GetSelectedLanguage(), c.selected) << c.language;
    }
    // Switching between values and words builds a new list and forgets the chosen language.
    // Swedish is chosen before each switch, since the index's order would otherwise be there
    // already and prove nothing.
    ASSERT_TRUE(model.SetResortLanguage(position("Swedish")));
    ASSERT_TRUE(model.SetIndexByValue(false));
    EXPECT_EQ(Rows(model), german) << "the words come in the index's order";
    ASSERT_TRUE(model.SetResortLanguage(position("Swedish")));
    ASSERT_TRUE(model.SetIndexByValue(true));
    EXPECT_EQ(Rows(model), german) << "and so do the values again";
    EXPECT_EQ(NovaInsertFromIndexModel(*Active()).GetSelectedLanguage(), -1) << "the language lasts one run";
}

TEST_F(DataEntryTest, InsertFromIndexOffersIndividualWords)
{
    ASSERT_NO_FATAL_FAILURE(StoreLastNameAndReenter(u"van Wagner-L\u00FCdenscheidt"));
    NovaInsertFromIndexModel model(*Active());
    EXPECT_EQ(model.GetNumberOfIndexes(), 4);
    // The stored name splits at the space and at the hyphen into "van", "Wagner" and
    // "Lüdenscheidt". "Wagner" is another patient's name as well and is listed once, so four
    // values give five words.
    ASSERT_TRUE(model.SetIndexByValue(false));
    EXPECT_EQ(Rows(model), (std::vector<std::string> { "Hoffmann", "L\u00FCdenscheidt", "Schulz", "van", "Wagner" }))
        << "the words by the Unicode rules, in the index's order";

    EXPECT_TRUE(NovaInsertFromIndexModel(*Active()).IsByValue()) << "nothing kept before a confirmed run";
    // Switches the dialog to words at 0.05 and cancels it at 0.1. The window's flag must remain
    // unset, because a choice is kept for the window after a confirmed run only.
    m_app.at(0.05, [] {
        NSWindow* window = NSApp->modalWindow();
        ASSERT_NE(window, nullptr);
        auto* words = NSDynamicCast<NSButton>(window->contentView()->viewWithTag(InsertFromIndexControllerMac::kWordsTag));
        ASSERT_NE(words, nullptr);
        words->performClick(nullptr);
    });
    ClickLater(m_app, 2);
    EXPECT_FALSE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
    EXPECT_FALSE(m_window->HasFlag(Vireo::TNWindowModel::kFlagIndexWords)) << "Cancel keeps nothing";
    // The first model still stands on words from the step above, so saving it writes that choice
    // to the window, where the next model finds it.
    model.SaveSettings();
    NovaInsertFromIndexModel again(*Active());
    EXPECT_FALSE(again.IsByValue()) << "the window keeps the words";
    EXPECT_EQ(again.GetNumberOfIndexes(), 5);
    const unistring typed(u"Frau ");
    ASSERT_FALSE(Active()->DoSelectAll());
    ASSERT_FALSE(Active()->DoPaste(true, &typed));
    // Row 3 is "van". A word goes in at the caret and the text before it stays, so "Frau " becomes
    // "Frau van".
    ASSERT_TRUE(again.PasteIndexItem(3));
    EXPECT_EQ(ActiveText(), "Frau van") << "a word lands at the caret like typing";
    ASSERT_TRUE(again.SetIndexByValue(true));
    again.SaveSettings();
    EXPECT_TRUE(NovaInsertFromIndexModel(*Active()).IsByValue());
}

// A value index the engine cannot give (8206) opens the dialog on the words
// of a text field; any other error of the list stops it with its alert.
TEST_F(DataEntryTest, InsertFromIndexOpensOnTheWordsWhenTheValuesAreUnavailable)
{
    struct Check {
        // Makes the engine answer each request for index values with the given error. The hook is
        // static, so the destructor removes it; the scope of a Check object is the time in which
        // the error occurs.
        explicit Check(int16_t code) { Vireo::DBTableProxy::SetIndexValuesCheck([code](uint64_t, uint64_t) { return code; }); }
        ~Check() { Vireo::DBTableProxy::SetIndexValuesCheck({}); }
    };
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Active()->DoSelectAll();
    {
        Check unavailable(8206);
        {
            // The model is gone before the dialog opens, as the dialog makes one of its own for
            // the same field.
            NovaInsertFromIndexModel model(*Active());
            EXPECT_FALSE(model.IsByValue());
            EXPECT_EQ(Rows(model), (std::vector<std::string> { "Becker", "Hoffmann", "Schulz", "Wagner" }));
        }
        ChooseLater(m_app, 3, 1);
        EXPECT_TRUE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
        EXPECT_EQ(ActiveText(), "Wagner");
        EXPECT_TRUE(m_window->HasFlag(Vireo::TNWindowModel::kFlagIndexWords)) << "the window keeps the words";
    }
    // The confirmed run has left the window on words. Without this the next dialog would not ask
    // for the values and so would not meet the error.
    m_window->SetFlag(Vireo::TNWindowModel::kFlagIndexWords, false);
    Check broken(802);
    NSModalAnswers::push({ NSModalResponseOK, 0, {} });
    EXPECT_FALSE(NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*Active()));
    // Here the queued answer is meant to be used: the alert about the error takes it and the list
    // does not open.
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the alert took the answer";
    NSModalAnswers::clear();
    EXPECT_EQ(ActiveText(), "Wagner");
}

// Numbers and dates of Insert from Index read in the locale the file names,
// which the file keeps for its next session; in the system's when the
// window shows the system's formats. Times and texts read the same in all.
TEST_F(DataEntryTest, InsertFromIndexWritesNumbersAndDatesInTheFilesLocale)
{
    // Keys of the appointments layout, which has its own numbering: 6 is the quantity here, while
    // the same number is FirstName in the layout of m_window.
    constexpr Vireo::LayoutObject::Key kDate = 1, kTime = 2, kQuantity = 6, kMethod = 7;
    constexpr uint32_t kAppointmentsLayout = 3;
    {
        // Changes one appointment to values whose formats differ by locale. The block ends the
        // proxy and the row set before the loop below closes the file they belong to.
        Vireo::DBSchema& schema = m_fu->GetSchema();
        Vireo::DBTableProxy proxy(*m_fu, schema.FindTableAlias(u"Appointments"));
        Vireo::DBRowSetPtr all;
        ASSERT_FALSE(Vireo::DBRowSet::All(proxy, all));
        std::vector<uint64_t> rows;
        ASSERT_FALSE(all->GetRows(0, 1, rows));
        ASSERT_EQ(rows.size(), 1u);
        // The values are chosen to show mistakes: 7 March reads differently with day or month
        // first, 1234.5 has a decimal sign, 86398 seconds are 23:59:58, and the text "1.5" must
        // not be taken for a number.
        auto set = [&](const char16_t* field, const Vireo::DBData& value) {
            ASSERT_FALSE(proxy.SetField(rows[0], schema.FindField(proxy.GetTable(), field), 1, value)) << unistring(field).ToUTF8();
        };
        set(u"Date", Vireo::DBData::Date(Vireo::DBData::DayNumber(2099, 3, 7)));
        set(u"Time", Vireo::DBData::Time(86398));
        set(u"Quantity", Vireo::DBData::Number(1234.5));
        set(u"Method", Vireo::DBData::Text(u"1.5"));
    }
    EXPECT_EQ(m_fu->GetLocale().name, "en_US") << "a file naming no locale has the engine's formats";
    EXPECT_EQ(m_fu->GetFile().SetLocale({ "de DE" }).Code(), 107);
    EXPECT_EQ(m_fu->GetFile().SetLocale({ "xx_YY" }).Code(), 107);
    EXPECT_EQ(m_fu->GetLocale().name, "en_US") << "a refused name changes nothing";

    // The system's formats: British English (day first).
    const std::string system = uloc_getDefault();
    // The system's formats come from ICU's default locale, a setting of the whole process. Its old
    // name was copied into a string beforehand, and the object below puts it back on any way out
    // of the test.
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("en_GB", &status);
    struct Restore {
        std::string name;
        ~Restore()
        {
            UErrorCode s = U_ZERO_ERROR;
            uloc_setDefault(name.c_str(), &s);
        }
    } restore { system };

    struct Case {
        const char* locale; // stored in the file; nullptr: none
        bool systemFormats;
        const char *date, *quantity;
    };
    // The order counts, because the locale stays in the file: the row without one must come first,
    // and no later row could go back to it. With system formats on, the German file still shows
    // the British forms.
    const Case cases[] = {
        { nullptr, false, "3/7/2099", "1234.5" },
        { "de_DE", false, "7.3.2099", "1234,5" },
        { "de_DE", true, "7/3/2099", "1234.5" },
        { "ja_JP", false, "2099/3/7", "1234.5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale ? c.locale : "none") + (c.systemFormats ? ", system formats" : ""));
        if (c.locale) {
            ASSERT_FALSE(m_fu->GetFile().SetLocale({ c.locale }));
        }
        // Reopening shows that the locale is read from the file. It also closes the window the
        // previous round opened, and m_fu is a new object afterwards.
        CloseFile();
        OpenFile();
        EXPECT_EQ(m_fu->GetLocale().name, c.locale ? c.locale : "en_US") << "read back in a new session";
        Vireo::TNWindowModel* model = nullptr;
        // A second window next to m_window, on another layout. Press and Active work on m_window,
        // so this part asks BRWS_GetActive for the field itself.
        ASSERT_FALSE(m_session.OpenWindow(*m_fu, kAppointmentsLayout, nullptr, nullptr, 0, &model));
        auto& window = dynamic_cast<TNDocWindow&>(*model);
        window.SetUseSystemFormats(false, c.systemFormats);
        const struct {
            Vireo::LayoutObject::Key object;
            const char* shown;
            bool indexed;
        } fields[] = { { kDate, c.date, true }, { kQuantity, c.quantity, false }, { kTime, "23:59:58", false },
            { kMethod, "1.5", false } };
        for (const auto& f : fields) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(f.object));
            ActiveObject* active = BRWS_GetActive(window);
            ASSERT_NE(active, nullptr);
            NovaInsertFromIndexModel list(*active);
            const std::vector<std::string> rows = Rows(list);
            EXPECT_NE(std::find(rows.begin(), rows.end(), f.shown), rows.end()) << f.shown;
            bool byValue, isText, indexable, current, other;
            list.GetIndexInfo(byValue, isText, indexable, current, other);
            EXPECT_EQ(isText, f.object == kMethod);
            EXPECT_TRUE(indexable);
            // Of the four fields the table expects this to be true for the date alone. All of them
            // can be indexed, and the last check allows a further index, the one of words, just
            // for the text field.
            EXPECT_EQ(current, f.indexed) << f.shown;
            EXPECT_FALSE(other && !isText) << "only a text has words";
        }
    }

    // The value pasted is the stored one, whatever the list shows it as.
    ASSERT_FALSE(m_fu->GetFile().SetLocale({ "de_DE" }));
    Vireo::TNWindowModel* model = nullptr;
    ASSERT_FALSE(m_session.OpenWindow(*m_fu, kAppointmentsLayout, nullptr, nullptr, 0, &model));
    auto& window = dynamic_cast<TNDocWindow&>(*model);
    ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kQuantity));
    ActiveObject* active = BRWS_GetActive(window);
    ASSERT_NE(active, nullptr);
    const uint64_t record = window.GetCurrentRecordID();
    // Sets the choice a text field would follow. The number field must go by values all the same
    // and, on saving, leave this flag for the text fields of the window.
    window.SetFlag(Vireo::TNWindowModel::kFlagIndexWords, true);
    {
        NovaInsertFromIndexModel list(*active);
        EXPECT_TRUE(list.IsByValue()) << "a number has no words";
        list.SaveSettings();
        EXPECT_TRUE(window.HasFlag(Vireo::TNWindowModel::kFlagIndexWords)) << "nor changes the window's choice";
        std::vector<unistring> last;
        // Asks for the rows from the last one on, which is a single row. Values are sorted as
        // numbers, so the 1234.5 stored above is at the end.
        list.GetListOfIndexes(last, list.GetNumberOfIndexes() - 1, -1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].ToUTF8(), "1234,5") << "the largest quantity ends the list";
        active->DoSelectAll();
        ASSERT_TRUE(list.PasteIndexItem(list.GetNumberOfIndexes() - 1));
    }
    // Built by hand because Press sends its keys to m_window, and this field is in the other
    // window.
    auto enter = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, kEnter.chars, kEnter.chars, false, kEnter.code);
    CMacCocoaKeyDownEvent key(enter.get());
    EXPECT_TRUE(window.HandleKeyDown(key));
    Vireo::DBSchema& schema = m_fu->GetSchema();
    Vireo::DBTableProxy proxy(*m_fu, schema.FindTableAlias(u"Appointments"));
    Vireo::DBData stored;
    ASSERT_FALSE(proxy.GetField(record, schema.FindField(proxy.GetTable(), u"Quantity"), 1, stored));
    // Compares numbers, not text: had the shown "1234,5" been pasted as it stands, the stored
    // value could differ from the number it came from.
    EXPECT_EQ(stored, Vireo::DBData::Number(1234.5));
}

}

namespace {

// A left click at a point of a drop-down's own window.
void ClickIn(tn::test::HeadlessApp& app, NSWindow& window, CGPoint p)
{
    // Runs the application briefly after the release, so the panel's own event handling is done
    // before the caller looks at the result.
    app.mouseDown(window, p);
    app.mouseUp(window, p);
    app.runFor(0.05);
}

// Works the calendar with the mouse alone: arrows, month menu, year stepper, then a day. The
// field's text must stay the same until a day is chosen, which is why it is compared in between.
TEST_F(DataEntryTest, TheCalendarPanelShowsBelowTheFieldAndAClickedDayIsTaken)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    Active()->OnIdle();
    ASSERT_TRUE(Active()->IsPopupWindowOpen());
    // The controller is shared, so the panel pointer is still good after the field has been left
    // and even after the file is closed, which the last check needs.
    TNCalendarController* calendar = TNCalendarController::sharedController();
    ASSERT_NE(calendar, nullptr);
    TNCalendarWindow* panel = calendar->window();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isKeyWindow()) << "the keys stay with the field";
    // March 1961 starts on a Wednesday: the field's 14th is in the third row, third column.
    EXPECT_EQ(calendar->cell(2, 2).title, 14);
    EXPECT_TRUE(calendar->cell(2, 2).on);
    panel->display();

    auto shownMonth = [&] {
        int year = 0, month = 0, day = 0;
        Vireo::DBData::DateParts(calendar->currentMonth(), year, month, day);
        return month;
    };
    // The y axis points up, so this is 5 points below the panel's upper edge, the height of the
    // arrows and of the month title.
    const double arrowY = TNCalendarContentView::kHeight - 5;
    ClickIn(m_app, *panel, CGPointMake(TNCalendarContentView::kWidth - 5, arrowY));
    EXPECT_EQ(shownMonth(), 4) << "the next-month arrow";
    EXPECT_EQ(ActiveText(), "3/14/1961") << "moving the month leaves the field alone";
    ClickIn(m_app, *panel, CGPointMake(5, arrowY));
    EXPECT_EQ(shownMonth(), 3);
    // The month menu runs from five months before the one shown: item 7 is May.
    const CGPoint title { TNCalendarContentView::kWidth / 2, arrowY };
    NSModalAnswers::push({ 7, 0, {} });
    ClickIn(m_app, *panel, title);
    EXPECT_EQ(shownMonth(), 5);
    NSModalAnswers::push({ 12, 0, {} });
    ClickIn(m_app, *panel, title);
    EXPECT_EQ(shownMonth(), 5) << "a dismissed menu changes nothing";
    // Item n moves the month by n - 5: item 7 went from March to May, and item 3 goes from May
    // back to March.
    NSModalAnswers::push({ 3, 0, {} });
    ClickIn(m_app, *panel, title);
    EXPECT_EQ(shownMonth(), 3);
    const CGRect stepper = panel->calendarView()->StepperFrame();
    const double stepperX = stepper.origin.x + stepper.size.width / 2;
    auto shownYear = [&] {
        int year = 0, month = 0, day = 0;
        Vireo::DBData::DateParts(calendar->currentMonth(), year, month, day);
        return year;
    };
    // With the y axis pointing up, the stepper's upper half is near origin plus height and its
    // lower half near origin.
    ClickIn(m_app, *panel, CGPointMake(stepperX, stepper.origin.y + stepper.size.height - 2));
    EXPECT_EQ(shownYear(), 1962) << "the year stepper's upper half";
    ClickIn(m_app, *panel, CGPointMake(stepperX, stepper.origin.y + 2));
    EXPECT_EQ(shownYear(), 1961);
    EXPECT_EQ(ActiveText(), "3/14/1961");
    // Rows and columns count from 0. The 1st is in row 0, column 3, so the 22nd is 21 cells
    // further: 3 + 21 = 24, which is row 3, column 3.
    ClickIn(m_app, *panel, panel->calendarView()->CellCentre(3, 3));
    Active()->OnIdle();
    EXPECT_FALSE(panel->isVisible()) << "a chosen day closes the panel";
    // A click takes the day and goes on to the next field, as Return does; Enter stays in the
    // field.
    EXPECT_NE(Active()->GetObjectKey(), kBirthDate) << "and moves on";
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    EXPECT_EQ(ActiveText(), "3/22/1961");
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"BirthDate"), "3/22/1961");

    // A window closed with its calendar open takes the panel away.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kBirthDate));
    Active()->OnIdle();
    ASSERT_TRUE(panel->isVisible());
    CloseFile();
    EXPECT_FALSE(panel->isVisible());
}

// Turns LastName into a drop-down list and follows its native window: place, height, opening
// animation, reopening after a new window layout, and a click that chooses.
TEST_F(DataEntryTest, TheValueListDropDownShowsItsItemsAndAClickedRowIsTaken)
{
    Field(kLastName).SetDisplayType(FieldLayoutObject::kDropDownList);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    Active()->OnIdle();
    TNValueListPopupWindowMac* list = Active()->GetValueListPopup();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetNativeWindow(), nullptr);
    // Kept past the list, which goes once it is applied.
    NSRef<NSWindow> native(list->GetNativeWindow());
    EXPECT_TRUE(native->isVisible());
    EXPECT_EQ(native->alphaValue(), 1) << "opaque once shown";
    EXPECT_TRUE(list->GetListCtrl().IsItemSelected(0)) << "the field's value Becker is preselected";
    ASSERT_EQ(list->GetListData().GetItemCount(), 4);
    const std::string second = list->GetListData().GetItemText(1, 0).ToUTF8();
    // The list has four items, yet the window is five rows high.
    EXPECT_EQ(native->frame().size.height, 5.0 * list->GetLineHeight()) << "never fewer than five rows";
    const Vireo::CoordRect field = Active()->GetPopupPlacement();
    ASSERT_TRUE(list->OpensBelow());
    // Cocoa measures from the bottom of the screen, so the window's upper edge, origin plus
    // height, is flipped before it is compared with the field's lower edge.
    EXPECT_EQ(FlipScreenY(float(native->frame().origin.y + native->frame().size.height)),
        std::lround(field.top + field.height) + 1 + 2)
        << "two pixels below the field";
    const auto& unroll = list->GetLastAnimationFrames();
    // One more frame than steps, since the start is recorded too. The start has no height and lies
    // on the upper edge, so the list seems to unroll downward from the field.
    ASSERT_EQ(unroll.size(), size_t(TNValueListPopupWindowMac::kAnimationSteps + 1));
    EXPECT_EQ(unroll.front().size.height, 0);
    EXPECT_EQ(unroll.front().origin.y, native->frame().origin.y + native->frame().size.height)
        << "unrolled from the edge next to the field";
    EXPECT_EQ(unroll.back().size.height, native->frame().size.height);
    native->display();

    // Laying the window out again reopens the list where the field now is.
    m_window->ResizeControlsToWindow();
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
    Active()->OnIdle();
    ASSERT_TRUE(Active()->IsPopupWindowOpen());
    // The reopened list is a new object with a new window. The old pointers are replaced here and
    // must not be used any further.
    list = Active()->GetValueListPopup();
    ASSERT_NE(list, nullptr);
    native = NSRef<NSWindow>(list->GetNativeWindow());

    CocoaPopupListControl& rows = *list->GetTable();
    ClickIn(m_app, *native, rows.rowCentre(1));
    Active()->OnIdle();
    EXPECT_FALSE(native->isVisible()) << "the choice closes the list";
    EXPECT_EQ(Active()->GetObjectKey(), kFirstName) << "a click moves on";
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"LastName"), second);
}

}

namespace {

// A drop-down with fixed metrics: 17-pixel rows and every text 50 pixels wide.
class MeasuredList : public TNValueListPopupWindow_Base {
public:
    using TNValueListPopupWindow_Base::TNValueListPopupWindow_Base;
    int textWidth = 50;
    // Remembers how many rows the base class asked to measure. It is mutable because the measuring
    // method is const.
    mutable int measured = -1;

protected:
    // Reports that no window was made, so Open leaves the list closed and the test can call the
    // placement calculation by itself.
    bool CreatePopupWindow(const Vireo::CoordRect&, const TNValueDataListData&, Vireo::CoordSize&, bool&) override
    {
        return false;
    }
    bool CreatePopupListControl(const Vireo::CoordSize&, bool) override { return false; }
    int CalcLineHeight() const override { return 17; }
    int CalcLineMaxDataWidth(const TNValueDataListData&, int count) const override
    {
        measured = count;
        return textWidth;
    }
    void AdjustWindowFrameToList(const Vireo::CoordRect&, const TNValueDataListData&) override {}
    double GetMinLeading() const override { return 2; }
    int GetPopupScrollbarWidth() const override { return 15; }
    void ShowPopupWindow(bool, bool) override {}
};

TEST_F(DataEntryTest, TheListRectangleFollowsTheRowsTheFieldAndTheScreenEdges)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    std::unique_ptr<Vireo::DBValueListIter> iter = std::make_unique<Vireo::DBValueListIter>(std::vector<unistring> { u"a" });
    MeasuredList list(iter, *Active());
    list.Open({ 0, 0, 10, 10 }, false);
    EXPECT_FALSE(list.IsWindowOpen()) << "no platform window: the list stays closed";
    using R = TNValueListPopupWindow_Base::ListRect;
    // These rectangles are top, left, bottom and right, while the expected ones are left, top,
    // width and height: a screen 800 wide and 600 high.
    const Vireo::XRect screen { 0, 0, 600, 800 };
    const struct {
        const char* what;
        int items, textWidth;
        Vireo::XRect field;
        R expected;
        int measured;
    } cases[] = {
        { "two values open five rows high", 2, 50, { 100, 100, 120, 200 }, { 100, 122, 100, 85, false }, 2 },
        { "600 / 60 rows at most, then a scroll bar", 11, 50, { 100, 100, 120, 500 }, { 100, 122, 415, 170, true }, 10 },
        { "short values take the field's width", 10, 50, { 100, 100, 120, 500 }, { 100, 122, 400, 170, false }, 10 },
        { "wide values widen the list", 3, 300, { 100, 100, 120, 200 }, { 100, 122, 312, 85, false }, 3 },
        { "near the bottom it opens above", 3, 50, { 560, 100, 580, 200 }, { 100, 473, 100, 85, false }, 3 },
        { "no room above either: the screen top", 12, 50, { 150, 100, 450, 200 }, { 100, 0, 115, 170, true }, 10 },
        { "near the right edge it moves left", 3, 50, { 100, 750, 120, 850 }, { 700, 122, 100, 85, false }, 3 },
        { "never wider than the screen", 3, 5000, { 100, 100, 120, 200 }, { 0, 122, 800, 85, false }, 3 },
    };
    // The list starts 2 below the field, 120 + 2 = 122, or ends 2 above it, 560 - 85 - 2 = 473.
    // Rows are 17 high: five make 85, ten make 170. A text of 300 needs 312 with its margins, and
    // a scroll bar adds 15, so a field of 400 gives 415.
    for (const auto& c : cases) {
        list.GetListData().SetItemCount(c.items);
        list.textWidth = c.textWidth;
        const R r = list.CalcListRect(screen, c.field, list.GetListData());
        EXPECT_EQ(r, c.expected) << c.what << ": " << r.left << "," << r.top << " " << r.width << "x" << r.height;
        EXPECT_EQ(list.measured, c.measured) << c.what << ": only the rows that show are measured";
    }
}

// A drop-down list over a custom list with a separator, Other and Edit.
class DropDownTest : public DataEntryTest {
protected:
    // Puts the list on LastName, whose value "Becker" is not among the codes. The fields are set
    // up before any entry, so the first Open already shows this list. Other and Edit are turned on
    // by the flags.
    void SetUp() override
    {
        DataEntryTest::SetUp();
        ASSERT_FALSE(m_fu->GetSchema().CreateValueList(u"Codes", { u"Alpha", u"-", u"Beta", u"Gamma" }, m_list));
        FieldLayoutObject& f = Field(kLastName);
        f.SetDisplayType(FieldLayoutObject::kDropDownList);
        f.SetValueList(u"Codes");
        f.SetFieldFlags(FieldLayoutObject::kOtherItem | FieldLayoutObject::kEditItem | FieldLayoutObject::kTabToNext);
    }
    // Enters the field and lets the idle pass open the list. The pointer is borrowed and good
    // until the list has been applied or closed; it is null if no list came up, so callers check
    // it first.
    TNValueListPopupWindowMac* Open()
    {
        EXPECT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        Active()->OnIdle();
        return Active() ? Active()->GetValueListPopup() : nullptr;
    }
    std::vector<std::string> Rows(TNValueListPopupWindowMac& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetListData().GetItemCount(); ++i)
            out.push_back(list.GetListData().IsItemSeparator(i) ? "---" : list.GetListData().GetItemText(i, 0).ToUTF8());
        return out;
    }
    // Starts with -1 to get the first selected row and goes on from each hit until a negative
    // number ends the loop. The result is in row order, whatever the order of selection was.
    std::vector<long> Selected(TNValueListPopupWindowMac& list)
    {
        std::vector<long> out;
        for (long i = list.GetListCtrl().GetNextSelection(-1); i >= 0; i = list.GetListCtrl().GetNextSelection(i))
            out.push_back(i);
        return out;
    }

    // Key of the list "Codes", kept so that a test can read the values back from the schema after
    // the list was edited.
    uint64_t m_list = 0;
};

TEST_F(DropDownTest, RowsAreTheValuesThenOtherAndEditAndOtherMarksValuesNotInTheList)
{
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    // The row numbers used in the drop-down tests come from here: Alpha 0, separator 1, Beta 2,
    // Gamma 3, Other 4, Edit 5.
    EXPECT_EQ(Rows(*list), (std::vector<std::string> { "Alpha", "---", "Beta", "Gamma", "Other\u2026", "Edit\u2026" }));
    EXPECT_EQ(Selected(*list), (std::vector<long> { 4 })) << "Becker is not in the list: Other is selected";
    // This replaces the selection, and since a separator cannot be selected the result is an empty
    // one: row 4 is gone and row 1 has not taken its place.
    list->GetListCtrl().SelectItem(1, true, false, 1);
    EXPECT_EQ(Selected(*list), (std::vector<long> {})) << "a separator is never selected";
    list->GetNativeWindow()->display();

    // Two values, one of them in the list.
    list->GetListCtrl().SelectNone();
    Active()->GetText()->Set(u"Beta\rZeta");
    // SetData matches the list with the field's text. "Beta" is row 2; "Zeta" is not in the list,
    // so Other is marked for it.
    list->SetData();
    EXPECT_EQ(Selected(*list), (std::vector<long> { 2, 4 }));

    // Edit needs a list of its own values; the field's index has none.
    Press(kEscape);
    Active()->OnIdle();
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
    Field(kLastName).SetValueList(u"");
    // The list is exchanged while it is closed, and another field is entered, so that the
    // following Open is a new entry that builds the list again.
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListData().GetEditItem(), -1);
    EXPECT_EQ(list->GetListData().GetOtherItem(), list->GetListData().GetItemCount() - 1);
}

// First the arrow keys and Shift-Return on one list, then a table of the keys that close it. The
// arrows work from an empty selection, so SelectNone comes before them.
TEST_F(DropDownTest, KeysInTheOpenListCommitAbortOrReachTheField)
{
    const Key kUp { "\xEF\x9C\x80", 126 }, kDownKey { "\xEF\x9C\x81", 125 };
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetListCtrl().SelectNone();
    EXPECT_TRUE(Press({ kDownKey.chars, kDownKey.code, NSEventModifierFlagControl }));
    EXPECT_EQ(Selected(*list), (std::vector<long> {})) << "Control-Down does nothing";
    Press(kUp);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 5 })) << "Up starts at the last row";
    list->GetListCtrl().SelectNone();
    // The first Down selects row 0, the second passes over row 1, the separator, and arrives at
    // row 2.
    Press(kDownKey);
    Press(kDownKey);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 2 })) << "Down steps over the separator";
    // Asked for while LastName is still active, as the answer depends on the active field; after
    // the key it would be another one.
    const Vireo::LayoutObject::Key previous = m_window->GetDataEntryModel().NextObject(false);
    ASSERT_NE(previous, Vireo::LayoutObject::kNoObjectKey);
    Press({ "\r", 36, NSEventModifierFlagShift });
    EXPECT_TRUE(Active()->HasFlag(Vireo::ActiveObjectBase::kFlagDeferredPopupClose)) << "applied at idle";
    EXPECT_EQ(ActiveText(), "Becker");
    Active()->OnIdle();
    EXPECT_EQ(Active()->GetObjectKey(), previous) << "Shift-Return went back";
    EXPECT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    EXPECT_EQ(ActiveText(), "Beta");

    // Each row of the table starts with "Beta" in the field and "Gamma" selected in the list, so
    // the resulting text tells whether the choice was taken, dropped, or dropped with the key
    // passed on to the field.
    const struct {
        const char* what;
        Key key;
        std::string text;
        Vireo::LayoutObject::Key after;
    } cases[] = {
        { "Enter takes the row and stays", kEnter, "Gamma", kLastName },
        { "Return takes the row and moves on", kReturn, "Gamma", kFirstName },
        { "Escape drops the choice", kEscape, "Beta", kLastName },
        { "Backspace drops it and reaches the field", kBackspace, "Bet", kLastName },
        { "Tab drops it and moves as the field's Tab does", kTab, "Beta", kFirstName },
    };
    for (const auto& c : cases) {
        Field(kLastName).SetFieldFlags(FieldLayoutObject::kOtherItem | FieldLayoutObject::kTabToNext);
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        // Puts the text back to "Beta", since an earlier row may have left something else in the
        // record.
        ASSERT_FALSE(Active()->DoSelectAll());
        ASSERT_FALSE(Active()->InputText(u"Beta"));
        Active()->OnIdle();
        list = Active()->GetValueListPopup();
        ASSERT_NE(list, nullptr) << c.what;
        list->GetListCtrl().SelectItem(3, true, false, 1);
        EXPECT_TRUE(Press(c.key)) << c.what;
        Active()->OnIdle();
        ASSERT_NE(Active(), nullptr) << c.what;
        EXPECT_FALSE(Active()->HasPopupWindow() && Active()->IsPopupWindowOpen()) << c.what;
        EXPECT_EQ(Active()->GetObjectKey(), c.after) << c.what;
        // If the key stayed in the field, the text is read before leaving it; if it moved on, the
        // field has to be entered again first, which happens further down.
        if (c.after == kLastName) {
            EXPECT_EQ(ActiveText(), c.text) << c.what;
        }
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        if (c.after != kLastName) {
            EXPECT_EQ(ActiveText(), c.text) << c.what;
        }
        // Ends the round in another field, so the GotoObject at the start of the next one is a new
        // entry and opens a new list.
        m_window->GetDataEntryModel().GotoObject(kFirstName);
    }
}

// 150 values from V1000 to V1149 begin with the typed "V", more than the hundred a list of matches
// holds. The numbers have equal length, so their order as text is their order as numbers and the
// last row is V1149.
TEST_F(DropDownTest, ShowAllPastTheHundredMatchesListsEveryValueAndStaysOpen)
{
    std::vector<unistring> many;
    for (int i = 0; i < 150; ++i)
        many.push_back(unistring::FromUTF8("V" + std::to_string(1000 + i)));
    uint64_t key = 0;
    ASSERT_FALSE(m_fu->GetSchema().CreateValueList(u"Many", many, key));
    FieldLayoutObject& f = Field(kFirstName);
    f.SetValueList(u"Many");
    f.SetFieldFlags(FieldLayoutObject::kAutoComplete);
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    // Asks for a list cut down to what matches the typed text; Show All is the way from there to
    // the full list.
    Active()->SetFlag(Vireo::ActiveObjectBase::kFlagValueListSubset, true);
    ASSERT_FALSE(Active()->DoSelectAll());
    Type("V");
    TNValueListPopupWindowMac* list = Active()->GetValueListPopup();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsWindowOpen());
    EXPECT_TRUE(Active()->IsSubsetCut());
    EXPECT_EQ(list->GetListData().GetShowAllItem(), 100) << "the hundred matches, then Show All";
    EXPECT_EQ(list->GetListData().GetItemText(100, 0).ToUTF8(), "Show All");
    list->GetListCtrl().SelectItem(100, true, false, 1);
    // Tries to have the field left after the choice. It comes after the selection, because it is
    // the selected Show All row that turns the request into staying.
    list->SetFieldMovement(PopupWindow::kNextField);
    EXPECT_EQ(list->GetFieldMovement(), PopupWindow::kStayInField) << "Show All stays in the field";
    list->CommitListSelection();
    Active()->OnIdle();
    ASSERT_EQ(Active()->GetValueListPopup(), list) << "the same window, refreshed";
    EXPECT_TRUE(list->IsWindowOpen());
    EXPECT_EQ(list->GetListData().GetItemCount(), 150);
    EXPECT_EQ(list->GetListData().GetShowAllItem(), -1);
    EXPECT_EQ(list->GetListData().GetItemText(149, 0).ToUTF8(), "V1149");
}

// Shift and Command clicks change the selection and keep the list open; other clicks choose and
// close. The click helper runs the application and an idle pass, as a choice is applied there.
TEST_F(DropDownTest, ClicksWithModifiersStayOrOnlyChangeTheSelection)
{
    auto click = [&](TNValueListPopupWindowMac& list, int row, NSUInteger modifiers) {
        NSWindow& native = *list.GetNativeWindow();
        const CGPoint p = list.GetTable()->rowCentre(row);
        m_app.mouseDown(native, p, modifiers);
        m_app.mouseUp(native, p, modifiers);
        m_app.runFor(0.05);
        Active()->OnIdle();
    };
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetListCtrl().SelectNone();
    click(*list, 0, NSEventModifierFlagShift);
    // The range from 0 to 2 passes over the separator in row 1. Command then adds row 3, and a
    // second Command click on row 2 takes that one out again.
    click(*list, 2, NSEventModifierFlagShift);
    click(*list, 3, NSEventModifierFlagCommand);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 0, 2, 3 })) << "Shift and Command only extend";
    EXPECT_TRUE(Active()->IsPopupWindowOpen());
    click(*list, 2, NSEventModifierFlagCommand);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 0, 3 }));

    // Two rows were selected before; the field gets "Gamma" alone, so the click has replaced the
    // selection. After this the list is closed and its pointer is no longer used.
    click(*list, 3, NSEventModifierFlagOption);
    EXPECT_EQ(Active()->GetObjectKey(), kLastName) << "Option-click stays in the field";
    EXPECT_EQ(ActiveText(), "Gamma") << "a click without Shift or Command takes its row alone";
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
}

TEST_F(DropDownTest, ADragMovesTheChoiceWithThePointer)
{
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetListCtrl().SelectNone();
    NSWindow& native = *list->GetNativeWindow();
    CocoaPopupListControl& rows = *list->GetTable();
    // Sends a drag with a time stamp of the test's choosing. The list recognises a drag it has
    // already handled by that time, so each new movement needs a new one.
    auto drag = [&](int row, double time, NSUInteger modifiers = 0) {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged,
            rows.rowCentre(row), modifiers, time, native.windowNumber(), 1));
        m_app.runFor(0.01);
    };
    m_app.mouseDown(native, rows.rowCentre(0), NSEventModifierFlagShift);
    drag(2, 1, NSEventModifierFlagShift);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 0, 2 })) << "Shift extends from the pressed row, past the separator";
    // Released with Shift the list stays open, as it does after a Shift click, so the next drag
    // can start on the same list.
    m_app.mouseUp(native, rows.rowCentre(2), NSEventModifierFlagShift);
    m_app.runFor(0.05);
    EXPECT_TRUE(Active()->IsPopupWindowOpen());

    m_app.mouseDown(native, rows.rowCentre(0));
    drag(2, 2);
    drag(3, 3);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 3 })) << "a plain drag holds the row under the pointer";
    // Same time stamp as the drag before, so the position is ignored although it names another
    // row.
    drag(2, 3);
    EXPECT_EQ(Selected(*list), (std::vector<long> { 3 })) << "a second call for the same drag changes nothing";
    EXPECT_TRUE(Active()->IsPopupWindowOpen()) << "nothing is chosen before the release";
    // The choice is made on release, in the row under the pointer, and applied at the idle pass.
    m_app.mouseUp(native, rows.rowCentre(3));
    m_app.runFor(0.05);
    Active()->OnIdle();
    EXPECT_FALSE(Active()->IsPopupWindowOpen());
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"LastName"), "Gamma") << "the row released on";
}

// The rows a drag leaves selected: the row under the pointer, however the
// drag got there; Shift or Command extend from the pressed row.
TEST_F(DropDownTest, ADragKeepsOneRowUnlessShiftOrCommandExtendTheSelection)
{
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    NSWindow& native = *list->GetNativeWindow();
    CocoaPopupListControl& rows = *list->GetTable();
    struct Drag {
        int row;
        double time;
    };
    struct Case {
        const char* name;
        int press;
        NSUInteger modifiers;
        std::vector<Drag> drags;
        std::vector<long> selected;
    };
    // Pressed row, modifiers, the drags as row and time, then the rows expected to be selected.
    // The separator in row 1 appears in no result; Command from 4 up to 2 gives 2, 3 and 4.
    const Case cases[] = {
        { "down", 0, 0, { { 2, 1 }, { 3, 2 } }, { 3 } },
        { "up", 4, 0, { { 3, 1 }, { 0, 2 } }, { 0 } },
        { "back to the pressed row", 2, 0, { { 4, 1 }, { 2, 2 } }, { 2 } },
        { "one drag event asked twice", 0, 0, { { 3, 1 }, { 2, 1 } }, { 3 } },
        { "Command upward", 4, NSEventModifierFlagCommand, { { 2, 1 } }, { 2, 3, 4 } },
        { "Shift past the separator", 0, NSEventModifierFlagShift, { { 3, 1 } }, { 0, 2, 3 } },
    };
    for (const Case& c : cases) {
        // The cases share one open list, so the selection left by the one before has to go first.
        list->GetListCtrl().SelectNone();
        m_app.mouseDown(native, rows.rowCentre(c.press), c.modifiers);
        for (const Drag& d : c.drags) {
            m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, rows.rowCentre(d.row), c.modifiers, d.time,
                native.windowNumber(), 1));
            m_app.runFor(0.01);
        }
        // Unreleased: nothing is chosen and the next press starts afresh.
        EXPECT_EQ(Selected(*list), c.selected) << c.name;
        ASSERT_TRUE(Active()->IsPopupWindowOpen()) << c.name;
    }
}

// A list of the patients' last names shown with their first names and
// sorted by them: a letter typed into the open list finds the row whose
// first name begins with it.
TEST_F(DropDownTest, TypingIntoAListSortedByItsSecondFieldMatchesTheSecondField)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    uint64_t key = 0;
    // The list is created without values and then given two fields as its source; the change takes
    // effect with Commit. Primary is the value to be entered, secondary the one shown beside it
    // and sorted by.
    ASSERT_FALSE(schema.CreateValueList(u"Names", {}, key));
    const uint64_t alias = schema.FindTableAlias(u"Patients");
    const uint64_t table = schema.GetAliasTable(alias);
    Vireo::DBValueList names(schema, key);
    ASSERT_FALSE(names.Open());
    Vireo::DBValueList::FieldSource source;
    source.primary = { alias, schema.FindField(table, u"LastName") };
    source.secondary = { alias, schema.FindField(table, u"FirstName") };
    source.options = Vireo::DBValueList::kSortBySecond;
    ASSERT_FALSE(names.SetFieldSource(Vireo::DBValueList::kFieldValues, source));
    ASSERT_FALSE(names.Commit());
    Field(kLastName).SetValueList(u"Names");
    // Clears Other and Edit, so the rows are the patients alone and the last row is a patient.
    Field(kLastName).SetFieldFlags(0);

    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetTable()->doTypeAheadInSecondColumn());
    const std::vector<std::string> rows = Rows(*list);
    ASSERT_EQ(rows.size(), 4u) << "the four patients";
    // The rows read "Last First"; the letter of the last row's first name.
    const std::string last = rows.back();
    ASSERT_NE(last.find(' '), std::string::npos);
    // The text after the first space is taken for the first name, which holds as long as the last
    // names have no space in them. Lower case is used because the typed key should match without
    // regard to case.
    const char letter = char(std::tolower(static_cast<unsigned char>(last[last.find(' ') + 1])));
    // Finds the first row in which the chosen part starts with the letter, or -1. It is used for
    // both parts, to work out where each way of matching would lead.
    auto firstRowWhere = [&](auto&& part) {
        for (long r = 0; r < long(rows.size()); ++r)
            if (std::tolower(static_cast<unsigned char>(part(rows[size_t(r)]))) == letter)
                return r;
        return -1L;
    };
    const long bySecond = firstRowWhere([](const std::string& row) { return row[row.find(' ') + 1]; });
    // If both ways led to the same row, the test could not show which field was searched; a letter
    // no last name starts with gives -1 and is fine.
    ASSERT_NE(bySecond, firstRowWhere([](const std::string& row) { return row[0]; }))
        << "the letter must tell the two fields apart";
    list->GetListCtrl().SelectNone();
    const std::string typed(1, letter);
    // Sent straight to the list's table, so the type-ahead is tested without the window deciding
    // first who gets the key.
    list->GetTable()->keyDown(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, typed, typed, false, 0));
    EXPECT_EQ(Selected(*list), (std::vector<long> { bySecond }));
}

TEST_F(DropDownTest, OtherEntersTypedTextAndEditChangesTheListForGood)
{
    // Waits for the dialog, fills its text field and clicks OK with the mouse. It is called before
    // the key that leads to the dialog, because the test is blocked while the dialog runs. The
    // text is captured as a pointer, so pass string literals.
    auto answer = [&](const char* text) {
        m_app.at(0.1, [this, text] {
            NSWindow* window = NSApp->modalWindow();
            ASSERT_NE(window, nullptr);
            auto* edit = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(100));
            ASSERT_NE(edit, nullptr);
            edit->setStringValue(text);
            NSView* ok = window->contentView()->viewWithTag(1);
            const CGPoint p { ok->frame().origin.x + 5, ok->frame().origin.y + 5 };
            m_app.mouseDown(*window, p);
            m_app.mouseUp(*window, p);
        });
    };
    TNValueListPopupWindowMac* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetListCtrl().SelectItem(list->GetListData().GetOtherItem(), true, false, 1);
    answer("Delta");
    Press(kEnter);
    Active()->OnIdle();
    EXPECT_EQ(ActiveText(), "Delta") << "Other enters the typed text";
    EXPECT_FALSE(Active()->IsPopupWindowOpen());

    // Here Escape opens the list at once, so no idle pass is needed before the list is fetched.
    Press(kEscape);
    list = Active()->GetValueListPopup();
    ASSERT_NE(list, nullptr);
    list->GetListCtrl().SelectItem(list->GetListData().GetEditItem(), true, false, 1);
    // Each line is a value, and both line ends count: the result is the three values Alpha, Delta
    // and Epsilon. The separator, Beta and Gamma are gone from the list.
    answer("Alpha\nDelta\rEpsilon");
    Press(kReturn);
    Active()->OnIdle();
    // Return would move on after an ordinary row. The Edit row changes the list and not the field,
    // so the field stays active with its text.
    EXPECT_EQ(Active()->GetObjectKey(), kLastName) << "Edit stays in the field";
    EXPECT_EQ(ActiveText(), "Delta");
    std::vector<unistring> values;
    ASSERT_FALSE(m_fu->GetSchema().GetValueListValues(m_list, values));
    EXPECT_EQ(values, (std::vector<unistring> { u"Alpha", u"Delta", u"Epsilon" }));
    ASSERT_TRUE(Press(kEnter));
    CloseFile();
    OpenFile();
    // m_list is still valid, as the key belongs to the file; m_fu has been set anew by OpenFile.
    ASSERT_FALSE(m_fu->GetSchema().GetValueListValues(m_list, values));
    EXPECT_EQ(values, (std::vector<unistring> { u"Alpha", u"Delta", u"Epsilon" })) << "kept after reopening";
}

}

namespace {

// Undo takes the field's changes back one by one, back to the text it was
// entered with; redo brings them back until the next change; the one
// Undo item redoes only when nothing is left to undo.
TEST_F(DataEntryTest, UndoTakesBackTheChangesOneByOneAndRedoBringsThemBack)
{
    const Key left { "\xEF\x9C\x82", 123 };
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    EXPECT_FALSE(Active()->CanUndo()) << "nothing changed yet";
    // The caret goes behind "Anna". Typing "bel", one step to the left and "x" give "Annabexl",
    // with the caret's move dividing the typing into two steps.
    Active()->GetText()->SetSelection(4, 4);
    Type("bel");
    Press(left);
    Type("x");
    ASSERT_EQ(ActiveText(), "Annabexl");
    EXPECT_EQ(Active()->GetUndoOperation(), ActiveObject::kUndoTyping);
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "Annabel") << "the caret's move ended the first run of typing";
    EXPECT_FALSE(Active()->IsRedo()) << "the first run is left to undo";
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "Anna");
    EXPECT_FALSE(Active()->CanUndo());
    EXPECT_TRUE(Active()->IsRedo());
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "Annabel") << "with nothing left to undo, undo redoes";
    // The undo above has already brought back the first of the two steps, so one redo is enough to
    // reach the last text.
    ASSERT_FALSE(Active()->DoRedo());
    EXPECT_EQ(ActiveText(), "Annabexl");
    EXPECT_FALSE(Active()->CanRedo());

    // A cut, then a paste: undo takes back the paste, then the cut.
    Active()->GetText()->SetSelection(0, 4);
    // Cutting "Anna" leaves "bexl" and fills the clipboard; the paste at position 4 then makes
    // "bexlAnna". The two are separate steps, undone in reverse.
    ASSERT_FALSE(Active()->DoCut());
    ASSERT_EQ(ActiveText(), "bexl");
    Active()->GetText()->SetSelection(4, 4);
    ASSERT_FALSE(Active()->DoPaste(true));
    ASSERT_EQ(ActiveText(), "bexlAnna");
    EXPECT_EQ(Active()->GetUndoOperation(), ActiveObject::kUndoPaste);
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "bexl") << "the paste is taken back";
    ASSERT_FALSE(Active()->DoUndo());
    EXPECT_EQ(ActiveText(), "Annabexl") << "then the cut before it";
    // A change after an undo leaves nothing to redo.
    ASSERT_TRUE(Active()->CanRedo());
    // Puts the caret at the end of the eight characters, so the "a" is a new change at a known
    // place.
    Active()->GetText()->SetSelection(8, 8);
    Type("a");
    EXPECT_FALSE(Active()->CanRedo());
    EXPECT_EQ(ActiveText(), "Annabexla");
    EXPECT_TRUE(Press(kEnter));
    EXPECT_EQ(Stored(u"FirstName"), "Annabexla");
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    EXPECT_FALSE(Active()->CanUndo()) << "a field entered again starts without a step";
    EXPECT_FALSE(Active()->CanRedo());
}

}

namespace {

// Works on the window's controls directly, without a modal run, so the controller can be examined
// after each click. The model is declared before the wrapper that uses it and so outlives it.
TEST_F(DataEntryTest, TheInsertFromIndexWindowListsTheValuesAndTakesAClickedRow)
{
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
    NovaInsertFromIndexModel model(*Active());
    InsertFromIndexUIWrapperMac wrapper(model);
    auto* controller = NSDynamicCast<InsertFromIndexControllerMac>(wrapper.GetController());
    ASSERT_NE(controller, nullptr);
    NSView* content = controller->window()->contentView();
    auto* list = NSDynamicCast<NSTableView>(content->viewWithTag(InsertFromIndexControllerMac::kListTag));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numberOfRows(), NSInteger(model.GetNumberOfIndexes()));
    list->clickRowColumn(2, 0);
    EXPECT_EQ(controller->selectedRow(), 2) << "the clicked row is the choice";
    auto* words = NSDynamicCast<NSButton>(content->viewWithTag(InsertFromIndexControllerMac::kWordsTag));
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isEnabled()) << "a text field has words";
    // The check box changes the model, and the list follows it. Row numbers from the old list mean
    // nothing in the new one, so the choice is dropped.
    words->performClick(nullptr);
    EXPECT_FALSE(model.IsByValue());
    EXPECT_EQ(words->state(), 1);
    EXPECT_EQ(controller->selectedRow(), -1) << "a new list has no choice yet";
    EXPECT_EQ(list->numberOfRows(), NSInteger(model.GetNumberOfIndexes()));
}

// A composition that replaced a selection has changed the field: before
// the script of the next key's keystroke trigger, the field's modify
// trigger runs, once.
TEST_F(DataEntryTest, AKeyAfterAReplacingCompositionRunsTheModifyTriggerBeforeTheKeystrokeTrigger)
{
    // One script serves both triggers and tells them apart by the parameter it logs. The order of
    // the words in the log is thus the order in which the triggers ran.
    const uint32_t script = tn::test::AddLogScript(*m_fu, u"Log");
    ASSERT_NE(script, 0u);
    for (const auto& [event, parameter] : { std::pair { Vireo::ScriptTrigger::kOnObjectModify, u"\"modify\"" },
             std::pair { Vireo::ScriptTrigger::kOnObjectKeystroke, u"\"key\"" } }) {
        Vireo::ScriptTrigger trigger { event };
        trigger.SetScriptNumber(script);
        trigger.SetParamText(parameter);
        Field(kFirstName).SetScriptTrigger(trigger);
    }
    Vireo::ScriptRuntimeBase& runtime = *m_session.GetScriptRuntime();
    // Lets the runtime finish waiting scripts, then returns the log and empties it, so each call
    // reports what happened since the one before.
    const auto log = [&] { return tn::test::TakeGlobalAfterIdle(runtime, u"$$Log"); };
    (void)log();
    ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
    EXPECT_EQ(log(), "(unset)");
    // The composition has to replace something: all of "Anna" is selected, so the text is changed
    // as soon as the composition begins.
    Active()->DoSelectAll();
    ActiveTextInterface* proxy = Active()->GetActiveTextInterface();
    ASSERT_NE(proxy, nullptr);
    proxy->SetMarkedText(u"k", IMEStyleBuffer(), 1, 0, nullptr);
    // The composition is still open at this key. Its change is reported first, then the keystroke
    // itself; the second key has just its own entry, so the change is not reported twice.
    Press({ "x", 7 });
    EXPECT_EQ(log(), "modify key ");
    Press({ "y", 16 });
    EXPECT_EQ(log(), "key ") << "the modify trigger ran already";
}

}

namespace {

// The login's privileges decide whether an edit of the entered field is kept:
// every way of changing the value is refused alike, with the privileges
// message, and the file keeps what it had.
class FieldPrivilegesTest : public DataEntryTest {
public:
    // One login with what it may do and whether an edit is expected to stay.
    struct Login {
        const char* name;
        uint32_t rights;
        // Used here with 1 for no access, 2 for viewing and 3 for changing; layoutRecords uses 2
        // and 3 in the same sense.
        int32_t fieldLevel; // of the edited field
        int32_t layoutRecords; // the level the window's layout shows records at
        bool kept;
    };

protected:
    // Makes a new privilege set for the login and switches the open file to it. The level is set
    // for the one given field, so it has to be the field the test is going to edit.
    void LogIn(const Login& login, const char16_t* field)
    {
        Vireo::HBAbstractKey set;
        ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), unistring::FromUTF8(login.name), login.rights, set));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t table = schema.FindTable(u"Patients");
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table),
            Vireo::HBAbstractKey::Serial(schema.FindField(table, field)), login.fieldLevel));
        ASSERT_FALSE(privileges.SetMemberPrivileges(Vireo::DBPrivileges::kLayouts, m_window->GetLayoutKey(), 3,
            login.layoutRecords));
        // Committed before SetLogin, so the login finds the levels in place.
        ASSERT_FALSE(privileges.Commit(true, nullptr));
        m_fu->SetLogin(u"Desk", set, login.rights);
    }
    // The first patient's value as the file holds it.
    std::string InFile(const char16_t* field)
    {
        // Goes around the engine on purpose: the login's privileges restrict what the engine
        // returns, and a field without access could not be compared through Stored. The newline
        // sqlite3 adds is taken off.
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t patients = schema.FindTable(u"Patients");
        std::string out = tn::test::CommandOutput("sqlite3 '" + m_path.string() + "' \"select f"
            + std::to_string(schema.FindField(patients, field)) + " from r" + std::to_string(patients)
            + " where rid=" + std::to_string(m_window->GetCurrentRecordID()) + "\"");
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

constexpr uint32_t kRecordRights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords
    | Vireo::DBAccess::kCreateRecords | Vireo::DBAccess::kDeleteRecords;

// The first login may do everything; each of the others has a single right taken away from it, so
// a refusal can be traced to that right.
const FieldPrivilegesTest::Login kLogins[] = {
    { "Full", kRecordRights, 3, 3, true },
    { "Field view only", kRecordRights, 2, 3, false },
    { "Field no access", kRecordRights, 1, 3, false },
    { "Records view only", kRecordRights & ~Vireo::DBAccess::kEditRecords, 3, 3, false },
    { "Layout's records view only", kRecordRights, 3, 2, false },
};

// Runs six ways of editing under five logins. Edits that are kept stay in the file for the rounds
// after them, so the comparison values are read again in each round instead of being written down
// here.
TEST_F(FieldPrivilegesTest, EveryEditOfAFieldFollowsTheLoginsPrivileges)
{
    const unistring refusal = Vireo::DBResource::GetResourceString(129, 1196);
    struct Edit {
        const char* name;
        Vireo::LayoutObject::Key key;
        const char16_t* field;
        std::function<void()> run;
    };
    // The actions are stored now and run later, so they ask for Active() when they run and not
    // here.
    const Edit edits[] = {
        { "typing", kLastName, u"LastName", [&] { Type("x"); } },
        { "paste", kLastName, u"LastName",
            [&] {
                const unistring text = u"Pasted";
                Active()->DoSelectAll();
                // The Paste command shows what the paste answers.
                TNError::HandleError(TNError(Active()->DoPaste(true, &text)));
            } },
        { "drop", kLastName, u"LastName", [&] { Active()->DropText(u"Dropped", 0, 0, 0); } },
        { "value-list choice", kLastName, u"LastName",
            [&] {
                // The field is shown as a drop-down list for this edit alone, and its own display
                // type returns at the end because other edits use the same field. Leaving and
                // entering it is what makes the new type count.
                const uint8_t shown = Field(kLastName).GetDisplayType();
                Field(kLastName).SetDisplayType(FieldLayoutObject::kDropDownList);
                ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kFirstName));
                ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
                Active()->OnIdle();
                TNValueListPopupWindowMac* list = Active()->GetValueListPopup();
                ASSERT_NE(list, nullptr);
                list->GetListCtrl().SelectNone();
                // The old selection is cleared first, so row 1 alone is applied and the result
                // differs from the value shown.
                list->GetListCtrl().SelectItem(1, true, false, 1);
                Active()->ApplyPopupList();
                Field(kLastName).SetDisplayType(shown);
            } },
        { "check box", kCarrier, u"InsuranceCarrier",
            [&] {
                Field(kCarrier).SetDisplayType(FieldLayoutObject::kCheckBoxSet);
                ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
                ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kCarrier));
                // The choice needs the iterator over the value list; value 1 is then switched on
                // or off, which changes the text in either case.
                ASSERT_FALSE(Active()->CreateValueListIter(false));
                bool changed = false;
                Active()->DoCtrlSelection(1, changed);
            } },
        { "calendar day", kBirthDate, u"BirthDate",
            [&] {
                Active()->OnIdle();
                ASSERT_TRUE(Active()->IsPopupWindowOpen());
                Press(kRight);
                Press(kEnter);
                Active()->OnIdle();
            } },
    };
    for (const Login& login : kLogins) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(login.name) + ", " + edit.name);
            ASSERT_NO_FATAL_FAILURE(LogIn(login, edit.field));
            const std::string before = InFile(edit.field);
            // Entering must succeed for each login, even one without access to the field: it is
            // the change that is refused.
            ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(edit.key)) << "the field is entered";
            const std::string shown = ActiveText();
            // Forgets the alerts of earlier rounds, so a kept edit can be checked for having
            // caused none.
            sAlert.ClearLastRequest();
            ASSERT_NO_FATAL_FAILURE(edit.run());
            ASSERT_NE(Active(), nullptr);
            const std::string edited = ActiveText();
            if (login.kept) {
                EXPECT_NE(edited, shown);
                EXPECT_FALSE(sAlert.GetLastRequest().has_value());
            } else {
                EXPECT_EQ(edited, shown) << "the field shows no edit";
                ASSERT_TRUE(sAlert.GetLastRequest().has_value()) << "the refusal is shown";
                EXPECT_EQ(sAlert.GetLastRequest()->params[0], refusal);
            }
            // Committing must work after a refusal as well. A refused edit leaves no open record
            // behind, so there is nothing to write and no error to report.
            EXPECT_FALSE(m_window->GetDataEntryModel().CommitRecord());
            EXPECT_EQ(Active(), nullptr);
            EXPECT_FALSE(m_window->GetDataEntryModel().IsRecordOpen());
            if (login.kept) {
                EXPECT_NE(InFile(edit.field), before);
                EXPECT_EQ(Stored(edit.field), edited);
            } else {
                EXPECT_EQ(InFile(edit.field), before) << "the file keeps its value";
            }
        }
    }
}

// A calculation, stored or not, in the record or in a portal's row, is
// entered showing its result; typing into it is refused with the message
// that says the field cannot be changed, and the file keeps its values.
TEST_F(DataEntryTest, TypingIntoACalculationIsRefusedWithItsMessage)
{
    constexpr Vireo::LayoutObject::Key kServiceCode = 17;
    const unistring refusal = Vireo::DBResource::GetResourceString(329, 587);
    ASSERT_FALSE(refusal.empty());
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const struct {
        const char16_t* table;
        const char16_t* name;
        const char16_t* of;
        Vireo::LayoutObject::Key key;
        uint32_t options;
        // The file keeps no result for an unstored calculation, and Stored looks at Patients only,
        // so those rows give their text directly: "A" is the first letter of "Anna".
        const char* shown; // null: as the file keeps it
    } kCalculations[] = {
        { u"Patients", u"Initial", u"FirstName", kFirstName, 0, nullptr },
        { u"Patients", u"InitialUnstored", u"FirstName", kFirstName, Vireo::DBFieldDefinition::kUnstored, "A" },
        { u"Appointments", u"CodeLetter", u"ServiceCode", kServiceCode, Vireo::DBFieldDefinition::kUnstored, "X" },
    };
    const std::string before = Stored(u"FirstName");
    for (const auto& c : kCalculations) {
        SCOPED_TRACE(Vireo::unistring(c.name).ToUTF8());
        const uint64_t table = schema.FindTable(c.table);
        uint64_t made = 0;
        Vireo::DBFieldDefinition calc;
        calc.kind = Vireo::DBFieldDefinition::kCalculation;
        calc.options = c.options;
        ASSERT_FALSE(schema.CreateField(table, c.name, calc, made));
        // The formula takes the first letter of the source field, evaluated from the table's own
        // alias.
        ASSERT_FALSE(schema.SetCalculation(table, made, Vireo::DBFieldDefinition::kFormula,
            u"Left ( " + Vireo::unistring(c.of) + u" ; 1 )", schema.FindTableAlias(c.table)));
        // The layout's field is pointed at the new calculation and gets its name back at the end
        // of the round, since two of the rounds use the same object.
        const Vireo::unistring original = Field(c.key).GetFieldName();
        Field(c.key).SetFieldName(Vireo::unistring(c.table) + u"::" + Vireo::unistring(c.name));
        const bool inPortal = Field(c.key).GetOwningPortal() != nullptr;
        // A field in a portal needs the row as well, the first one here; 0 is passed for a field
        // outside a portal.
        const Vireo::Error entered = m_window->GetDataEntryModel().GotoObject(c.key, 1, inPortal ? 1 : 0);
        ASSERT_FALSE(entered) << "the field is entered: " << entered.Code();
        const std::string shown = ActiveText();
        EXPECT_EQ(shown, c.shown ? std::string(c.shown) : Stored(c.name)) << "the formula's result";
        sAlert.ClearLastRequest();
        Type("x");
        ASSERT_TRUE(sAlert.GetLastRequest().has_value()) << "the refusal is shown";
        EXPECT_EQ(sAlert.GetLastRequest()->params[0], refusal);
        EXPECT_EQ(ActiveText(), shown) << "the field shows no edit";
        EXPECT_FALSE(m_window->GetDataEntryModel().CommitRecord());
        EXPECT_FALSE(m_window->GetDataEntryModel().IsRecordOpen());
        // The field is left before its name is put back, so the object is not changed under an
        // active field.
        ASSERT_FALSE(m_window->GetDataEntryModel().ExitObject(true));
        Field(c.key).SetFieldName(original);
        EXPECT_EQ(Stored(u"FirstName"), before);
    }
}

// Copying the record, or all records, as text gives the no-access text in
// the column of a field the login has no access to; a login that may view it
// copies its values.
TEST_F(FieldPrivilegesTest, CopyingRecordsGivesTheNoAccessTextForAFieldTheLoginHasNoAccessTo)
{
    const std::string noAccess = Vireo::DBResource::GetResourceString(228, 200).ToUTF8();
    ASSERT_EQ(noAccess, "<No Access>");
    for (const Login& login : kLogins) {
        // Leaves the logins that differ in the field's level: full, view only and no access. Those
        // limited by record rights are skipped.
        if (login.fieldLevel == 3 && !login.kept)
            continue; // record rights do not decide what is shown
        SCOPED_TRACE(login.name);
        ASSERT_NO_FATAL_FAILURE(LogIn(login, u"LastName"));
        // Level 1 hides the value and 2 shows it. Both checks below compare with this flag, so a
        // login that may look must get the name and not the no-access text, and the other way
        // round.
        const bool hidden = login.fieldLevel < 2;
        for (const bool all : { false, true }) {
            SCOPED_TRACE(all ? "all records" : "the record");
            unistring copied;
            ASSERT_FALSE(m_window->GetDataEntryModel().CopyRecord(copied, all));
            const std::string text = copied.ToUTF8();
            EXPECT_EQ(text.find("Becker") == std::string::npos, hidden) << text;
            EXPECT_EQ(text.find(noAccess) != std::string::npos, hidden) << text;
            EXPECT_NE(text.find("Anna"), std::string::npos) << "the first name is copied for every login";
        }
    }
}

TEST_F(FieldPrivilegesTest, ReplaceFieldContentsRefusesAFieldTheLoginMayNotChangeBeforeItsDialog)
{
    for (const Login& login : kLogins) {
        // What remains are the logins with full record rights that are limited by the field or by
        // the layout; these can be refused before any record is touched.
        if (login.kept || login.rights != kRecordRights)
            continue; // the dialog's own cases run with full access; record rights go record by record
        SCOPED_TRACE(login.name);
        ASSERT_NO_FATAL_FAILURE(LogIn(login, u"LastName"));
        ASSERT_FALSE(m_window->GetDataEntryModel().GotoObject(kLastName));
        // A probe again: it must still be in the queue after the call, which shows that the
        // refusal came before the dialog.
        NSModalAnswers::push({ NSModalResponseOK, 0, {} });
        const Vireo::Error e = m_window->GetDataEntryModel().ReplaceFieldContents([](int64_t, int64_t) { return true; });
        EXPECT_EQ(e.Code(), Vireo::DBErr::kAccessDenied);
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "no dialog ran";
        NSModalAnswers::clear();
        EXPECT_EQ(InFile(u"LastName"), "Becker");
        // Leaves the field, so the next login starts with an entry of its own.
        ASSERT_FALSE(m_window->GetDataEntryModel().ExitObject(true));
    }
}

}
