// Text dragged onto fields of the document window through its own window:
// the drag session enters, moves over and drops on the root view; a press
// in the edited field's selection starts one with the mouse.
#include "app/GenPrefsType.h"
#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "browse/FieldTextDrop.h"
#include "browse/NovaDropTargetSupport.h"
#include "cocoa/XInternalDragReference.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "text/TextContentView.h"
#include "text/TextView.h"

#include "BrowseWindowFixture.h"

#include "text/XInteractiveText.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Lattice/EventSystem.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;

// Drags text onto fields of the browse window and checks the reported operation, the drop caret
// and the text that results. A test fills the drag pasteboard, either with foreign text or from a
// field's selection, then lets a dragging session move, exit or perform on the native window.
// Drops into a field that is not being edited are read back from the record, drops into the edited
// field from its text. A derived fixture starts drags with real mouse events instead, and the last
// tests feed the drop target support a hand-made drag. The pasteboard and the source of a running
// drag are shared between tests, so they are cleared after each.
class FieldDragTest : public tn::test::BrowseWindowTest {
protected:
    void TearDown() override
    {
        // Runs even when a test stopped at a failed assertion. The source drag and the pasteboards
        // are not owned by the fixture, so without this a test could meet the drag of the one
        // before; they go first, while the window still exists.
        FieldTextDrop::EndSourceDrag();
        NSPasteboard::releaseAll();
        tn::test::BrowseWindowTest::TearDown();
    }
    NSPasteboard& Pasteboard() { return NSPasteboard::pasteboardWithName(NSDragPboard); }
    // Text from another program: plain text only.
    void OfferForeignText(const std::string& text)
    {
        // Types are declared before data is set, as AppKit requires; declaring also drops what the
        // board held before, so no mark of an earlier drag from a field is left beside the plain
        // text.
        Pasteboard().declareTypes({ NSStringPboardType });
        Pasteboard().setDataForType(text, NSStringPboardType);
    }
    // Window points before the first and after the last character of a field.
    CGPoint Start(Vireo::LayoutObject::Key key) { return PointAt(key, { 1, ViewOf(key)->GetFrame().height / 2 }); }
    // One point inside the right edge at half height. It lies to the right of a short text, so it
    // resolves to the position after the last character: 4 for Anna.
    CGPoint End(Vireo::LayoutObject::Key key)
    {
        const auto frame = ViewOf(key)->GetFrame();
        return PointAt(key, { frame.width - 1, frame.height / 2 });
    }
    Vireo::FieldLayoutObject& Field(Vireo::LayoutObject::Key key)
    {
        // The cast is unchecked, so the key has to name a field object of the current layout.
        return *static_cast<Vireo::FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(key));
    }
    // Gives "-" when no field is being edited, which keeps that apart from an edited field that is
    // empty.
    std::string Edited() { return Active() ? Active()->GetText()->GetString().ToUTF8() : "-"; }
    // Enters the field and drags the characters [start, end) of it.
    void DragFrom(Vireo::LayoutObject::Key key, uint32_t start, uint32_t end)
    {
        Click(key);
        ASSERT_NE(Active(), nullptr);
        // The selection has to be in place before the source drag begins, because that is the text
        // being offered. No mouse is involved: the caller opens its own session on the pasteboard
        // afterwards.
        Active()->GetText()->SetSelection(start, end);
        ASSERT_TRUE(FieldTextDrop::BeginSourceDrag(*m_w, Pasteboard()));
    }
};

TEST_F(FieldDragTest, ForeignTextLandsAtTheDropPointOfAFieldNotBeingEditedAndIsStored)
{
    struct Case {
        const char* dropped;
        bool atStart;
        const char* stored;
    };
    // The cases build on each other: Lena after Anna stores AnnaLena, and "Dr " before that stores
    // "Dr AnnaLena".
    for (const Case& c : { Case { "Lena", false, "AnnaLena" }, Case { "Dr ", true, "Dr AnnaLena" } }) {
        SCOPED_TRACE(c.dropped);
        OfferForeignText(c.dropped);
        NSDraggingSession session(Native(), Pasteboard());
        const CGPoint at = c.atStart ? Start(kFirstName) : End(kFirstName);
        EXPECT_EQ(session.moveTo(at), NSDragOperationCopy) << "foreign text is always copied";
        // Option tells a copy from a move only for text of the window's own drag; here it changes
        // nothing.
        EXPECT_EQ(session.moveTo(at, NSEventModifierFlagOption), NSDragOperationCopy);
        ASSERT_TRUE(session.perform());
        EXPECT_EQ(Active(), nullptr) << "the record was committed at once";
        EXPECT_EQ(Stored(u"FirstName"), c.stored);
    }
}

TEST_F(FieldDragTest, ForeignTextOverAFieldNotBeingEditedShowsACaretThatFollowsThePointerAndLeavesNothing)
{
    OfferForeignText("Lena");
    LayoutObjectView* field = ViewOf(kFirstName);
    ASSERT_NE(field, nullptr);
    // The character under the caret, as the copy of the field's text lays it out.
    auto caretOffset = [&]() -> int {
        XInteractiveText* copy = field->GetInteractiveTextForInactiveObject();
        TextView* view = field->GetTextViewForInactiveObject();
        if (!copy || !view || !view->GetDocumentContentView()->IsCaretShown())
            return -1;
        const Vireo::CoordRect caret = view->GetDocumentContentView()->GetCaretRect();
        uint32_t at = 0;
        copy->GetMousePosition(at, { caret.left, caret.top + caret.height / 2 });
        return int(at);
    };
    {
        NSDraggingSession session(Native(), Pasteboard());
        session.moveTo(End(kFirstName));
        ASSERT_NE(field->GetInteractiveTextForInactiveObject(), nullptr);
        EXPECT_EQ(field->GetInteractiveTextForInactiveObject()->GetString().ToUTF8(), "Anna") << "a copy of the shown text";
        EXPECT_EQ(caretOffset(), 4) << "after the last character of Anna";
        session.moveTo(Start(kFirstName));
        EXPECT_EQ(caretOffset(), 0) << "the caret follows the pointer";
        EXPECT_EQ(Active(), nullptr) << "the field is not entered for the caret";
        // Passing over another field and coming back drops the copy and makes the caret again, so
        // the field must cope with repeated entry within one session.
        session.moveTo(End(kLastName));
        EXPECT_EQ(field->GetInteractiveTextForInactiveObject(), nullptr) << "over another field the caret leaves";
        session.moveTo(End(kFirstName));
        EXPECT_EQ(caretOffset(), 4);
        EXPECT_FALSE(field->GetTextView()->IsVisible()) << "the copy shows in place of the drawn text";
        session.exit();
        EXPECT_EQ(field->GetInteractiveTextForInactiveObject(), nullptr);
        EXPECT_TRUE(field->GetTextView()->IsVisible()) << "the field's own text shows again";
        // After the exit the copy's text view still exists but hangs under no parent, so it no
        // longer shows.
        EXPECT_EQ(field->GetTextViewForInactiveObject()->GetParent(), nullptr);
    }
    m_w->UpdateWindow();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Stored(u"FirstName"), "Anna") << "leaving writes nothing";

    // A second session on the same pasteboard goes from hovering straight to the drop, without an
    // exit in between.
    NSDraggingSession dropped(Native(), Pasteboard());
    dropped.moveTo(Start(kFirstName));
    ASSERT_TRUE(dropped.perform());
    EXPECT_EQ(Stored(u"FirstName"), "LenaAnna") << "the text lands where the caret was";
    EXPECT_EQ(ViewOf(kFirstName)->GetInteractiveTextForInactiveObject(), nullptr) << "the drop ends the caret";
}

// Text dragged from another program on the desktop: while it is over the
// window only its type is known, and its bytes come at the drop.
TEST_F(FieldDragTest, DesktopTextIsKnownByItsTypeAloneUntilTheDropBringsItsBytes)
{
    struct Case {
        const char* type;
        std::string bytes;
        const char* stored;
    };
    // The UTF-16 case hands over the raw code units in the machine's byte order with no byte order
    // mark: 4 characters make 8 bytes.
    const std::u16string utf16 = u"Lena";
    const Case cases[] = {
        { NSStringPboardType, "Lena", "AnnaLena" },
        { "public.utf8-plain-text", "Lena", "AnnaLena" },
        { "public.utf8-plain-text", "Jörg", "AnnaJörg" },
        { "public.utf16-plain-text", std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2),
            "AnnaLena" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.stored);
        // Only the type is declared here; the data follows after the pointer has moved over the
        // field. Hovering therefore has to accept the drag and show the caret without reading any
        // text.
        Pasteboard().declareTypes({ c.type });
        NSDraggingSession session(Native(), Pasteboard());
        EXPECT_EQ(session.moveTo(End(kFirstName)), NSDragOperationCopy);
        LayoutObjectView* field = ViewOf(kFirstName);
        ASSERT_NE(field->GetInteractiveTextForInactiveObject(), nullptr) << "the drop caret shows";
        EXPECT_TRUE(field->GetTextViewForInactiveObject()->GetDocumentContentView()->IsCaretShown());
        // The bytes arrive between the last move and the drop, so the drop must read the
        // pasteboard anew.
        Pasteboard().setDataForType(std::string(c.bytes), c.type);
        ASSERT_TRUE(session.perform());
        EXPECT_EQ(Stored(u"FirstName"), c.stored);
        EXPECT_EQ(field->GetInteractiveTextForInactiveObject(), nullptr);
        Vireo::DBSchema& schema = m_fu->GetSchema();
        // The field is looked up in the base table behind the alias, while the record is written
        // through the alias itself.
        const uint64_t alias = schema.FindTableAlias(u"Patients");
        Vireo::DBTableProxy proxy(*m_fu, alias);
        // Puts Anna back into the record, since every case expects to add to that name.
        ASSERT_FALSE(proxy.SetField(m_w->GetCurrentRecordID(), schema.FindField(schema.GetAliasTable(alias), u"FirstName"), 1,
            Vireo::DBData::Text(u"Anna")));
        m_w->UpdateWindow();
    }
}

TEST_F(FieldDragTest, OnlyAStoredTextFieldShowsTheCaretWhileNotBeingEdited)
{
    struct Case {
        const char16_t* field;
        bool caret;
    };
    for (const Case& c : { Case { u"Patients::FirstName", true }, Case { u"Patients::Id", false } }) {
        SCOPED_TRACE(Vireo::unistring(c.field).ToUTF8());
        // The same layout object is bound to another field, so the position and the drag stay the
        // same and only the kind of field differs.
        Field(kFirstName).SetFieldName(c.field);
        OfferForeignText("7");
        NSDraggingSession session(Native(), Pasteboard());
        // Both fields accept the drag; a missing caret does not mean a refused drop.
        EXPECT_EQ(session.moveTo(End(kFirstName)), NSDragOperationCopy);
        EXPECT_EQ(ViewOf(kFirstName)->GetInteractiveTextForInactiveObject() != nullptr, c.caret);
        session.exit();
    }
}

TEST_F(FieldDragTest, AFieldThatMayNotBeEnteredRefusesTheDropAndNothingChanges)
{
    // The flag is set before the session starts, so the first move already meets a field closed to
    // entry.
    Field(kLastName).SetFieldFlags(Vireo::FieldLayoutObject::kNoEntryInBrowse);
    OfferForeignText("x");
    NSDraggingSession session(Native(), Pasteboard());
    EXPECT_EQ(session.moveTo(End(kLastName)), NSDragOperationNone);
    // The drop is attempted in spite of the refusal, to show that it fails by itself and does not
    // rely on the caller heeding the operation.
    EXPECT_FALSE(session.perform());
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Stored(u"LastName"), "Becker");

    // Nothing to drop: a drag without text is refused too.
    Pasteboard().declareTypes({ NSPNGPboardType });
    // A new session is opened after the types were declared again, so that it works from the
    // picture-only offer.
    NSDraggingSession empty(Native(), Pasteboard());
    EXPECT_EQ(empty.moveTo(End(kFirstName)), NSDragOperationNone);
    EXPECT_FALSE(empty.perform());
    EXPECT_EQ(Stored(u"FirstName"), "Anna");
}

TEST_F(FieldDragTest, SelectedTextMovesWithinItsFieldAndCopiesWithOption)
{
    struct Case {
        NSUInteger modifiers;
        NSDragOperation operation;
        const char* edited;
    };
    // Taking "An" out of Anna leaves "na", and the move appends it there: naAn. With Option the
    // original stays: AnnaAn.
    for (const Case& c : { Case { 0, NSDragOperationMove, "naAn" }, Case { NSEventModifierFlagOption, NSDragOperationCopy, "AnnaAn" } }) {
        SCOPED_TRACE(c.edited);
        DragFrom(kFirstName, 0, 2);
        NSDraggingSession session(Native(), Pasteboard());
        EXPECT_EQ(session.moveTo(End(kFirstName), c.modifiers), c.operation);
        ASSERT_TRUE(session.perform());
        // Performing the drop leaves the source drag to be ended by the caller, as the mouse path
        // would do once its drag is over.
        FieldTextDrop::EndSourceDrag();
        EXPECT_EQ(Edited(), c.edited) << "the field stays in editing";
        // Selects everything and types over it, so the next case starts from Anna again.
        Active()->GetText()->SetSelection(0, Active()->GetText()->GetLength());
        Type("Anna");
    }

    // Dropped onto its own range the text stays where it is.
    DragFrom(kFirstName, 0, 2);
    NSDraggingSession onto(Native(), Pasteboard());
    // The start of the field is offset 0, the very edge of the dragged range 0 to 2, and still
    // counts as the range itself. Moving over it reports a move; only the drop is turned down.
    EXPECT_EQ(onto.moveTo(Start(kFirstName)), NSDragOperationMove);
    EXPECT_FALSE(onto.perform());
    EXPECT_EQ(Edited(), "Anna");
}

TEST_F(FieldDragTest, SelectedTextCopiesIntoAnotherFieldAndAnEndedSourceIsPlainText)
{
    // Characters 0 to 4 of Becker are "Beck", which is what arrives behind Anna.
    DragFrom(kLastName, 0, 4);
    NSDraggingSession session(Native(), Pasteboard());
    EXPECT_EQ(session.moveTo(End(kFirstName)), NSDragOperationCopy) << "only a drop into its own field moves";
    ASSERT_TRUE(session.perform());
    EXPECT_EQ(Stored(u"FirstName"), "AnnaBeck");
    EXPECT_EQ(Stored(u"LastName"), "Becker");

    DragFrom(kFirstName, 0, 2);
    // The pasteboard keeps its contents, but the drag they came from is over. Had it still counted
    // as the source, the drop would move and give naBeckAn; as foreign text it copies and gives
    // AnnaBeckAn.
    FieldTextDrop::EndSourceDrag();
    NSDraggingSession stale(Native(), Pasteboard());
    EXPECT_EQ(stale.moveTo(End(kFirstName)), NSDragOperationCopy) << "the token of an ended drag names no source";
    ASSERT_TRUE(stale.perform());
    // The field was already being edited, so the result is read from the edit and not from the
    // record.
    EXPECT_EQ(Edited(), "AnnaBeckAn");
}

// The cursors the window asked for, in order.
struct CursorHost : TNTopLevelViewHost {
    // Requests are only appended, so the last entry is the cursor now showing.
    std::vector<int32_t> cursors;
    void ForceChangeCursor(int32_t cursor, int32_t) override { cursors.push_back(cursor); }
};

// Starts drags from real mouse presses in a selection. It turns on the preference for dragging
// text and puts a recording host in place of the usual one, both of them global, and takes both
// back afterwards.
class MouseTextDragTest : public FieldDragTest {
protected:
    void SetUp() override
    {
        FieldDragTest::SetUp();
        // The options are saved before the bit is added, so that all of them can be restored as
        // they were, whichever bits a test changes.
        m_options = gGenPrefs.options;
        gGenPrefs.options |= GenPrefsType::kDragText;
        TNTopLevelViewHost::Install(&m_host);
    }
    void TearDown() override
    {
        // The host is taken out before the fixture is destroyed, because it is a member and the
        // installed pointer would outlive it. The base class comes last, in reverse of the set-up.
        TNTopLevelViewHost::Install(nullptr);
        gGenPrefs.options = m_options;
        FieldDragTest::TearDown();
    }
    // Needs a field in editing: the results of the cast and of the calls after it are used without
    // a check.
    TextContentView& Content()
    {
        auto* editing = dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView());
        return *editing->GetActiveTextView()->GetTextView()->GetDocumentContentView();
    }
    // Enters the field with a click and selects [start, end) of it.
    void Select(Vireo::LayoutObject::Key key, uint32_t start, uint32_t end)
    {
        Click(key);
        ASSERT_NE(Active(), nullptr);
        Active()->GetText()->SetSelection(start, end);
        // Updates the window so that the selection is on display before its rectangle is measured
        // or pressed on.
        m_w->UpdateWindow();
    }
    // The window point over the middle of the edited field's selection.
    CGPoint OverSelection()
    {
        const Vireo::CoordRect r = Selected();
        // The rectangle is in the text's coordinates and is mapped through the content view to the
        // window. For characters 0 to 2 the middle falls between the two letters, so a plain click
        // there puts the caret at offset 1.
        return PointIn(Content(), { r.left + r.width / 2, r.top + r.height / 2 });
    }
    // The selected text's rectangle on its first line, in the text's coordinates.
    Vireo::CoordRect Selected()
    {
        // A selection can span a first line, whole middle lines and a last line. These short names
        // fit on one line, so the first rectangle covers the whole selection.
        Vireo::CoordRect first, middle, last;
        EXPECT_TRUE(Active()->GetText()->GetAbsoluteSelectionRects(first, middle, last));
        return first;
    }
    // Start and end are equal when there is only a caret.
    std::pair<uint32_t, uint32_t> Selection()
    {
        return { Active()->GetText()->GetSelectionStart(), Active()->GetText()->GetSelectionEnd() };
    }
    void Drag(const CGPoint& to, NSUInteger modifiers = 0)
    {
        const CGPoint from = OverSelection();
        DragFromTo(from, to, modifiers);
    }

    CursorHost m_host;
    uint16_t m_options = 0;
};

TEST_F(MouseTextDragTest, TheSelectionMovesWithinItsFieldOrCopiesWithOptionAndUndoTakesTheDropBackAtOnce)
{
    struct Case {
        NSUInteger modifiers;
        const char* edited;
        std::pair<uint32_t, uint32_t> selected;
    };
    // The expected range is where the text landed: the move puts it at 2 to 4 of naAn, the copy at
    // 4 to 6 of AnnaAn.
    for (const Case& c : { Case { 0, "naAn", { 2, 4 } }, Case { NSEventModifierFlagOption, "AnnaAn", { 4, 6 } } }) {
        SCOPED_TRACE(c.edited);
        Select(kFirstName, 0, 2);
        Drag(End(kFirstName), c.modifiers);
        EXPECT_EQ(Edited(), c.edited);
        EXPECT_EQ(Selection(), c.selected) << "the dropped text is selected";
        EXPECT_FALSE(EventSystem::Get().AnyMouseButtonDown()) << "the drag took the release";
        EXPECT_EQ(Active()->GetUndoOperation(), ActiveObject::kUndoDrop);
        ASSERT_FALSE(Active()->DoUndo());
        EXPECT_EQ(Edited(), "Anna") << "one step undoes the whole drop";
        ASSERT_FALSE(Active()->DoRedo());
        EXPECT_EQ(Edited(), c.edited) << "and redo brings it back";
        // After redo the dropped text is selected again, so typing replaces it: naAn becomes nax
        // and AnnaAn becomes Annax.
        Type("x");
        EXPECT_EQ(Edited(), std::string(c.edited).substr(0, c.selected.first) + "x") << "typing goes on after a drag";
        Active()->GetText()->SetSelection(0, Active()->GetText()->GetLength());
        Type("Anna");
    }
}

TEST_F(MouseTextDragTest, TheSelectionCopiesIntoAFieldNotBeingEditedWhichStoresIt)
{
    Select(kFirstName, 0, 2);
    // No modifier is held, yet Anna stays whole: leaving the source field makes it a copy.
    Drag(End(kLastName));
    EXPECT_EQ(Stored(u"LastName"), "BeckerAn");
    EXPECT_EQ(Stored(u"FirstName"), "Anna");
    EXPECT_FALSE(EventSystem::Get().AnyMouseButtonDown());
}

TEST_F(MouseTextDragTest, APressInTheSelectionThatDoesNotDragIsAPlainClick)
{
    // A release before the threshold, or any drag without the preference,
    // places the caret where the press went down and drops nothing.
    struct Case {
        bool preference;
        bool toOtherField;
    };
    // The case with the preference on comes first, because the other one clears the bit and it
    // stays cleared until the test is torn down.
    for (const Case& c : { Case { true, false }, Case { false, true } }) {
        SCOPED_TRACE(c.preference);
        if (!c.preference)
            gGenPrefs.options &= uint16_t(~GenPrefsType::kDragText);
        Select(kFirstName, 0, 2);
        const CGPoint from = OverSelection();
        // One point is too short a way to start a drag; the longer drag to the other field is
        // stopped by the preference alone.
        DragFromTo(from, c.toOtherField ? End(kLastName) : CGPoint { from.x + 1, from.y });
        EXPECT_EQ(Stored(u"LastName"), "Becker");
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Edited(), "Anna");
        // The selection has collapsed to a caret strictly between 0 and 2, which leaves only
        // offset 1.
        EXPECT_EQ(Selection().first, Selection().second);
        EXPECT_GT(Selection().first, 0u) << "inside the selection, where the press went down";
        EXPECT_LT(Selection().first, 2u);
    }
}

TEST_F(MouseTextDragTest, WhileDraggingTheEditedFieldShowsTheDropCaretAndTheCursorTellsAMoveFromACopy)
{
    Select(kFirstName, 0, 2);
    // All points and the selection's rectangle are taken before the press, while the selection is
    // still as it was set.
    const CGPoint from = OverSelection(), end = End(kFirstName), other = End(kLastName);
    const Vireo::CoordRect selected = Selected();
    // Only queues the event; it is handled when the event loop gets to it, so its effect can be
    // checked no sooner than in a later timer.
    auto dragTo = [&](const CGPoint& p, NSUInteger modifiers = 0) {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, p, modifiers, 0, Native().windowNumber(), 1));
    };
    m_app.mouseDown(Native(), from);
    // Five points are enough to turn the press into a drag; the next event then takes it to the
    // end of the field.
    dragTo({ from.x + 5, from.y });
    dragTo(end);
    // Set by the innermost timer alone, so the test fails if any of the three steps never ran.
    bool checked = false;
    // The drag runs its own loop; the checks run from a timer inside it.
    m_app.at(0.1, [&] {
        XInteractiveText& text = *Active()->GetText();
        EXPECT_TRUE(text.IsDropCaretShown());
        // The selection ends after the second letter and the drop caret stands after the fourth,
        // so it cannot lie left of the selection's right edge.
        EXPECT_GE(text.GetAbsoluteCaretRect().left, selected.Right()) << "the caret is at the text's end";
        ASSERT_FALSE(m_host.cursors.empty());
        EXPECT_EQ(m_host.cursors.back(), 0) << "a move within the field keeps the plain cursor";
        dragTo(end, NSEventModifierFlagOption);
        // Each step queues an event and leaves its checks to a new timer, which gives the drag's
        // loop time to handle the event.
        m_app.at(0.1, [&] {
            EXPECT_EQ(m_host.cursors.back(), 26) << "Option shows the copy cursor";
            dragTo(other);
            m_app.at(0.1, [&] {
                EXPECT_FALSE(Active()->GetText()->IsDropCaretShown()) << "over another field the caret leaves";
                EXPECT_EQ(m_host.cursors.back(), 26);
                // Escape is queued ahead of the release. In the other order the release over the
                // other field would drop the text there; it is still sent so that no button
                // remains down.
                m_app.keyDown("\x1b");
                m_app.mouseUp(Native(), other);
                checked = true;
            });
        });
    });
    // One second leaves ample room for the three steps of 0.1 seconds. The callbacks refer to
    // locals of the test, which is still running all that time.
    m_app.runFor(1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Stored(u"LastName"), "Becker") << "Escape ends the drag without a drop";
    EXPECT_EQ(Edited(), "Anna");
    EXPECT_FALSE(Active()->GetText()->IsDropCaretShown());
    EXPECT_FALSE(EventSystem::Get().AnyMouseButtonDown());
}

// A drag of several items, each with its flavours; an item may be one the
// drag cannot name.
class ItemsDrag : public XInternalDragReference {
public:
    // One set of flavours for each item. Items are numbered from 1, so item n is found at n - 1.
    std::vector<std::set<Vireo::QuadChar>> items;
    // The number of the item to refuse. Since numbering starts at 1, the default 0 refuses none.
    int broken = 0;
    uint16_t modifiers = 0;
    bool modifiersFail = false;

    int16_t CountDragItems(uint16_t* count) override { *count = uint16_t(items.size()); return Result(kXDragNoErr); }
    int16_t GetDragItemReferenceNumber(uint16_t index, unsigned long* item) override
    {
        *item = index;
        // The reference number is simply the index, and it is written even when the call fails, so
        // a caller has to go by the result.
        return Result(index == broken || index > items.size() ? kXDragBadDragItemErr : kXDragNoErr);
    }
    int16_t GetFlavorFlags(unsigned long item, Vireo::QuadChar type, uint32_t* flags) override
    {
        *flags = 0;
        // The result alone tells whether the item carries the flavour; the flags are 0 either way.
        // An item number out of range throws from at().
        return Result(items.at(item - 1).count(type) ? kXDragNoErr : kXDragBadDragFlavorErr);
    }
    int16_t GetDragModifiers(uint16_t* current, uint16_t*, uint16_t*) override
    {
        *current = modifiers;
        // The modifiers are filled in even on failure, so a caller that ignores the result would
        // act on them. The other two outputs are left untouched.
        return Result(modifiersFail ? kXDragBadDragRefErr : kXDragNoErr);
    }
    int16_t Finalise() override { return 0; }
    int16_t AddDragItemFlavor(unsigned long, Vireo::QuadChar, const void*, long, uint32_t) override { return 0; }
    int16_t SetDragItemFlavorData(unsigned long, Vireo::QuadChar, const void*, long, uint32_t) override { return 0; }
    int16_t TrackDragWithNSEvent(NSEvent*, Vireo::CoordPoint, Vireo::CoordPoint) override { return 0; }
    int16_t SetDragSendProc(XDragSendProc, void*) override { return 0; }
    bool HasFilePromise() override { return false; }
    bool GetUseFilePromise() override { return false; }
    void SetUseFilePromise(bool) override {}
    std::filesystem::path GetFilePromisePath() override { return {}; }
    void SetFilePromisePath(const std::filesystem::path&) override {}
    // Sizes and data are always refused, so the tests pass only if the kinds are worked out from
    // the flavours alone.
    int16_t GetFlavorDataSize(unsigned long, Vireo::QuadChar, long*) override { return kXDragBadDragFlavorErr; }
    int16_t GetFlavorData(unsigned long, Vireo::QuadChar, void*, long*, unsigned long) override { return kXDragBadDragFlavorErr; }
    int16_t GetDragItemBounds(unsigned long, Vireo::CoordRect&) override { return 0; }
    int16_t SetDragItemBounds(unsigned long, const Vireo::CoordRect&) override { return 0; }
    int16_t GetDragItemDropBounds(unsigned long, Vireo::CoordRect&) override { return 0; }
    int16_t SetDragItemDropBounds(unsigned long, const Vireo::CoordRect&) override { return 0; }
    int16_t GetDragAttributes(uint32_t*) override { return 0; }
    int16_t GetDragMouse(Vireo::CoordPoint*, Vireo::CoordPoint*) override { return 0; }
    int16_t SetDragMouse(const Vireo::CoordPoint&) override { return 0; }
    bool IsToolbarDrag() override { return false; }
    bool DragTargetIsTrash() override { return false; }
    int16_t GetDragDropAction(unsigned long*) override { return 0; }
    int16_t SetDragDropAction(unsigned long) override { return 0; }
};

TEST(DropTargetSupportTest, TheMaskHasABitForEachKindAnyNamedItemCarries)
{
    const Vireo::QuadChar utxt { 'u', 't', 'x', 't' }, text { 'T', 'E', 'X', 'T' }, wtxt { 'W', 'T', 'X', 'T' },
        xmld { 'X', 'M', 'L', 'D' }, source { 'T', 'N', 'd', 's' };
    struct Case {
        const char* what;
        std::vector<std::set<Vireo::QuadChar>> items;
        int broken;
        uint32_t mask;
        bool text;
    };
    // The mask is the union over all items: a picture in the first and two kinds of text in the
    // second give bits 27, 19 and 1, or 0x08080002. In the last case item 1 is refused, so its
    // text sets no bit and only the second item's 24 remains.
    const Case cases[] = {
        { "nothing", {}, 0, 0, false },
        { "layout XML lives in bit 0", { { xmld } }, 0, 1u << 0, false },
        { "text of the second item alone", { { Vireo::QuadChar::kType_PNG }, { utxt, text } }, 0,
            (1u << 27) | (1u << 19) | (1u << 1), true },
        { "styled text and the source record", { { wtxt, source } }, 0, (1u << 2) | (1u << 31), true },
        { "an item the drag cannot name is skipped", { { text }, { Vireo::QuadChar::kType_PDF } }, 1, 1u << 24, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemsDrag drag;
        drag.items = c.items;
        drag.broken = c.broken;
        // A new object for each case keeps the bits of one drag out of the next.
        NovaDropTargetSupport support;
        support.GetTargetTypesAvail(&drag);
        EXPECT_EQ(support.GetTypesAvail(), c.mask);
        EXPECT_EQ(NovaDropTargetSupport::HasTextTypes(&drag), c.text);
    }
    NovaDropTargetSupport none;
    // A null drag counts as one that offers nothing.
    none.GetTargetTypesAvail(nullptr);
    EXPECT_EQ(none.GetTypesAvail(), 0u);
    EXPECT_FALSE(NovaDropTargetSupport::HasTextTypes(nullptr));
}

TEST(DropTargetSupportTest, ControlAsksForALinkUnlessTheModifiersCannotBeRead)
{
    ItemsDrag drag;
    EXPECT_FALSE(NovaDropTargetSupport::IsLinkAction(&drag));
    drag.modifiers = kXDragOptionKey;
    EXPECT_FALSE(NovaDropTargetSupport::IsLinkAction(&drag));
    // Shift is held as well, so the link key must be tested as a bit and not by comparing the
    // whole value.
    drag.modifiers = NovaDropTargetSupport::kLinkModifier | kXDragShiftKey;
    EXPECT_TRUE(NovaDropTargetSupport::IsLinkAction(&drag));
    // The link bit is still set in the modifiers here; the failed result alone turns the answer to
    // no.
    drag.modifiersFail = true;
    EXPECT_FALSE(NovaDropTargetSupport::IsLinkAction(&drag));
    EXPECT_FALSE(NovaDropTargetSupport::IsLinkAction(nullptr));
}

}
