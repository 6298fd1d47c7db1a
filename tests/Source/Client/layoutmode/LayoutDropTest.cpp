// Drops on the layout in layout mode: text and layout objects from
// elsewhere land where they are dropped, and the window's own selection
// dragged onto its layout is copied there; each drop is one undo step.
#include "LayoutModeFixture.h"

#include "cocoa/MacDD.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XDrag.h"
#include "docwindow/DocViewController.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "DesignSurface/LayoutView.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;

class LayoutDropTest : public tn::test::LayoutModeTest {
protected:
    void TearDown() override
    {
        XCocoaDragReference::SetDragLoop(nullptr);
        NSPasteboard::releaseAll();
        tn::test::LayoutModeTest::TearDown();
    }
    NSPasteboard& Pasteboard() { return NSPasteboard::pasteboardWithName(NSDragPboard); }
    LayoutView& Layout() { return *m_w->GetDocViewController()->GetLayoutView(); }
    // The window point over a point of the layout.
    CGPoint Over(double x, double y) { return PointIn(Layout(), { x, y }); }
    // Drops the drag pasteboard's content at a layout point.
    bool DropAt(double x, double y)
    {
        NSDraggingSession session(Native(), Pasteboard());
        if (session.moveTo(Over(x, y)) == NSDragOperationNone)
            return false;
        return session.perform();
    }
};

TEST_F(LayoutDropTest, DroppedTextAndObjectsLandWithTheirTopLeftWhereTheyAreDropped)
{
    // Text from another program grows from the drop point to its size.
    Pasteboard().declareTypes({ NSStringPboardType });
    Pasteboard().setDataForType(std::string("Dropped here"), NSStringPboardType);
    std::set<LO::Key> before = Keys();
    OneUndoStep([&] { ASSERT_TRUE(DropAt(500, 130)); }, [&] {
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(added.front()->GetKind(), LO::kText);
        EXPECT_EQ(static_cast<const Vireo::TextLayoutObject&>(*added.front()).GetText(), Vireo::unistring(u"Dropped here"));
        EXPECT_EQ(added.front()->GetBounds().left, 500);
        EXPECT_EQ(added.front()->GetBounds().top, 130);
        EXPECT_GT(added.front()->GetBounds().Width(), 1) << "as wide as its text";
    });

    // Layout objects of another layout: a rectangle, its name kept free.
    Vireo::TNLayout other;
    auto shape = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    shape->SetBounds({ 10, 10, 40, 70 });
    shape->SetName(Object(kLastName).GetName());
    ASSERT_FALSE(other.GetObjectStore().AddObject(std::move(shape), LO::kNoObjectKey));
    const std::string xml = Vireo::TNLayoutXML::Write(other);
    std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutXML), xml.data(), long(xml.size()), 0), 0);
    before = Keys();
    OneUndoStep([&] { ASSERT_TRUE(DropAt(480, 140)); }, [&] {
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front()->GetKind(), LO::kRectangle);
        EXPECT_EQ(added.front()->GetBounds(), (Vireo::XRect { 140, 480, 170, 540 }));
        EXPECT_NE(added.front()->GetName(), Object(kLastName).GetName());
        EXPECT_TRUE(added.front()->HasFlag(LO::kSelected));
    });
    XDrag::DisposeDrag(drag.get());

    // Nothing the layout takes: the drop is refused and nothing changes.
    Pasteboard().declareTypes({ std::string("org.example.unknown") });
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    EXPECT_FALSE(DropAt(500, 130));
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

// Dropped 8-bit text reads as the clipboard reads it: UTF-8 when it is
// valid UTF-8, else Mac Roman; raw, or through the string a drag gives it.
TEST_F(LayoutDropTest, DroppedEightBitTextReadsAsTheClipboardReadsIt)
{
    const std::string raw = MacDD_GetRawPasteboardType(Vireo::QuadChar('T', 'E', 'X', 'T'));
    for (const std::string& bytes : { std::string("M\xC3\xBCller"), std::string("M\x9Fller") }) {
        for (const bool throughDrag : { false, true }) {
            SCOPED_TRACE(bytes + (throughDrag ? " through a drag" : " as raw 8-bit text"));
            std::shared_ptr<XInternalDragReference> drag;
            if (throughDrag) {
                drag = XDrag::NewDragForNSView(&TopLevel());
                ASSERT_NE(drag, nullptr);
                ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar('T', 'E', 'X', 'T'), bytes.data(),
                              long(bytes.size()), 0),
                    0);
            } else {
                // Beside a type every root hears and the layout does not take.
                Pasteboard().declareTypes({ NSVCardPboardType, raw });
                Pasteboard().setDataForType(std::string("BEGIN:VCARD"), NSVCardPboardType);
                Pasteboard().setDataForType(bytes, raw);
            }
            std::set<LO::Key> before = Keys();
            ASSERT_TRUE(DropAt(500, 130));
            const std::vector<LO*> added = Added(before);
            ASSERT_EQ(added.size(), 1u);
            ASSERT_EQ(added.front()->GetKind(), LO::kText);
            EXPECT_EQ(static_cast<const Vireo::TextLayoutObject&>(*added.front()).GetText().ToUTF8(), "M\xC3\xBCller");
            if (drag)
                XDrag::DisposeDrag(drag.get());
        }
    }
}

TEST_F(LayoutDropTest, TheSelectionDraggedOntoItsOwnLayoutIsCopiedWhereItIsDropped)
{
    // The field with its label: a single field would be specified again.
    constexpr LO::Key kLabel = 3;
    Click(kLastName);
    m_w->GetSelectionViewManager()->SetSelection({ kLabel, kLastName });
    const Vireo::XRect source = Object(kLastName).GetBounds(), label = Object(kLabel).GetBounds();
    const CGPoint from = PointOver(kLastName);
    const std::set<LO::Key> before = Keys();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    bool dropped = false;
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& d, bool) {
        NSDraggingSession session(Native(), *d.Pasteboard(), &TopLevel());
        const CGPoint to { from.x + 30, from.y - 200 };
        if (session.moveTo(to, NSEventModifierFlagOption) != NSDragOperationNone)
            dropped = session.perform();
    });
    DragFromTo(from, { from.x + 10, from.y - 10 }, NSEventModifierFlagOption);
    ASSERT_TRUE(dropped);
    const auto moved = [](const Vireo::XRect& r) {
        return Vireo::XRect { int16_t(r.top + 200), int16_t(r.left + 30), int16_t(r.bottom + 200), int16_t(r.right + 30) };
    };
    std::vector<Vireo::XRect> copies;
    for (const LO* copy : Added(before))
        copies.push_back(copy->GetBounds());
    ASSERT_EQ(copies.size(), 2u);
    for (const Vireo::XRect& r : { moved(source), moved(label) })
        EXPECT_NE(std::find(copies.begin(), copies.end(), r), copies.end());
    EXPECT_EQ(Object(kLastName).GetBounds(), source) << "the originals stay";
    EXPECT_EQ(Object(kLabel).GetBounds(), label);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(Keys(), before);
}

TEST_F(LayoutDropTest, LabelsDraggedFromAnotherLayoutFitTheirText)
{
    // Two labels far wider than their text; the second is right-justified.
    Vireo::TNLayout other;
    for (const char* align : { "left", "right" }) {
        auto label = std::make_unique<Vireo::TextLayoutObject>();
        label->SetText(u"Family name");
        label->SetBounds({ 10, 10, 30, 310 });
        label->GetStyle().local.Set(Vireo::TNStyle::kText, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextAlign,
            std::string(align));
        ASSERT_FALSE(other.GetObjectStore().AddObject(std::move(label), LO::kNoObjectKey));
    }
    Vireo::TextLayoutObject measured;
    measured.SetText(u"Family name");
    double width = 0;
    ASSERT_TRUE(CalculateTextLabelWidth(*m_w, measured, width));
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GT(width, 5);
    EXPECT_LT(width, 300);
    measured.SetText({});
    EXPECT_FALSE(CalculateTextLabelWidth(*m_w, measured, width));

    const std::string xml = Vireo::TNLayoutXML::Write(other);
    std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutXML), xml.data(), long(xml.size()), 0), 0);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutDrag), "", 0, 0), 0);
    const std::set<LO::Key> before = Keys();
    ASSERT_TRUE(DropAt(400, 140));
    std::vector<LO*> added = Added(before);
    ASSERT_EQ(added.size(), 2u);
    std::sort(added.begin(), added.end(), [](const LO* a, const LO* b) { return a->GetKey() < b->GetKey(); });
    const int16_t left = added[0]->GetBounds().left, right = added[1]->GetBounds().right;
    EXPECT_EQ(added[0]->GetBounds().Width(), int(width));
    EXPECT_EQ(added[1]->GetBounds().Width(), int(width));
    EXPECT_EQ(right - left, 300) << "the left label keeps its left edge, the right-justified one its right edge";
    XDrag::DisposeDrag(drag.get());
}

}
