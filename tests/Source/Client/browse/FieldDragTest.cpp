// Text dragged onto fields of the document window through its own window:
// the drag session enters, moves over and drops on the root view.
#include "browse/ActiveObject.h"
#include "browse/FieldTextDrop.h"

#include "BrowseWindowFixture.h"

#include "text/XInteractiveText.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <gtest/gtest.h>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;

class FieldDragTest : public tn::test::BrowseWindowTest {
protected:
    void TearDown() override
    {
        FieldTextDrop::EndSourceDrag();
        NSPasteboard::releaseAll();
        tn::test::BrowseWindowTest::TearDown();
    }
    NSPasteboard& Pasteboard() { return NSPasteboard::pasteboardWithName(NSDragPboard); }
    // Text from another program: plain text only.
    void OfferForeignText(const std::string& text)
    {
        Pasteboard().declareTypes({ NSStringPboardType });
        Pasteboard().setDataForType(text, NSStringPboardType);
    }
    // Window points before the first and after the last character of a field.
    CGPoint Start(Vireo::LayoutObject::Key key) { return PointAt(key, { 1, ViewOf(key)->GetFrame().height / 2 }); }
    CGPoint End(Vireo::LayoutObject::Key key)
    {
        const auto frame = ViewOf(key)->GetFrame();
        return PointAt(key, { frame.width - 1, frame.height / 2 });
    }
    Vireo::FieldLayoutObject& Field(Vireo::LayoutObject::Key key)
    {
        return *static_cast<Vireo::FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(key));
    }
    std::string Edited() { return Active() ? Active()->GetText()->GetString().ToUTF8() : "-"; }
    // Enters the field and drags the characters [start, end) of it.
    void DragFrom(Vireo::LayoutObject::Key key, uint32_t start, uint32_t end)
    {
        Click(key);
        ASSERT_NE(Active(), nullptr);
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
    for (const Case& c : { Case { "Lena", false, "AnnaLena" }, Case { "Dr ", true, "Dr AnnaLena" } }) {
        SCOPED_TRACE(c.dropped);
        OfferForeignText(c.dropped);
        NSDraggingSession session(Native(), Pasteboard());
        const CGPoint at = c.atStart ? Start(kFirstName) : End(kFirstName);
        EXPECT_EQ(session.moveTo(at), NSDragOperationCopy) << "foreign text is always copied";
        EXPECT_EQ(session.moveTo(at, NSEventModifierFlagOption), NSDragOperationCopy);
        ASSERT_TRUE(session.perform());
        EXPECT_EQ(Active(), nullptr) << "the record was committed at once";
        EXPECT_EQ(Stored(u"FirstName"), c.stored);
    }
}

TEST_F(FieldDragTest, AFieldThatMayNotBeEnteredRefusesTheDropAndNothingChanges)
{
    Field(kLastName).SetFieldFlags(Vireo::FieldLayoutObject::kNoEntryInBrowse);
    OfferForeignText("x");
    NSDraggingSession session(Native(), Pasteboard());
    EXPECT_EQ(session.moveTo(End(kLastName)), NSDragOperationNone);
    EXPECT_FALSE(session.perform());
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Stored(u"LastName"), "Becker");

    // Nothing to drop: a drag without text is refused too.
    Pasteboard().declareTypes({ NSPNGPboardType });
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
    for (const Case& c : { Case { 0, NSDragOperationMove, "naAn" }, Case { NSEventModifierFlagOption, NSDragOperationCopy, "AnnaAn" } }) {
        SCOPED_TRACE(c.edited);
        DragFrom(kFirstName, 0, 2);
        NSDraggingSession session(Native(), Pasteboard());
        EXPECT_EQ(session.moveTo(End(kFirstName), c.modifiers), c.operation);
        ASSERT_TRUE(session.perform());
        FieldTextDrop::EndSourceDrag();
        EXPECT_EQ(Edited(), c.edited) << "the field stays in editing";
        Active()->GetText()->SetSelection(0, Active()->GetText()->GetLength());
        Type("Anna");
    }

    // Dropped onto its own range the text stays where it is.
    DragFrom(kFirstName, 0, 2);
    NSDraggingSession onto(Native(), Pasteboard());
    EXPECT_EQ(onto.moveTo(Start(kFirstName)), NSDragOperationMove);
    EXPECT_FALSE(onto.perform());
    EXPECT_EQ(Edited(), "Anna");
}

TEST_F(FieldDragTest, SelectedTextCopiesIntoAnotherFieldAndAnEndedSourceIsPlainText)
{
    DragFrom(kLastName, 0, 4);
    NSDraggingSession session(Native(), Pasteboard());
    EXPECT_EQ(session.moveTo(End(kFirstName)), NSDragOperationCopy) << "only a drop into its own field moves";
    ASSERT_TRUE(session.perform());
    EXPECT_EQ(Stored(u"FirstName"), "AnnaBeck");
    EXPECT_EQ(Stored(u"LastName"), "Becker");

    DragFrom(kFirstName, 0, 2);
    FieldTextDrop::EndSourceDrag();
    NSDraggingSession stale(Native(), Pasteboard());
    EXPECT_EQ(stale.moveTo(End(kFirstName)), NSDragOperationCopy) << "the token of an ended drag names no source";
    ASSERT_TRUE(stale.perform());
    EXPECT_EQ(Edited(), "AnnaBeckAn");
}

}
