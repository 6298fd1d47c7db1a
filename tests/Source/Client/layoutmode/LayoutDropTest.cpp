// Drops on the layout in layout mode: text and layout objects from
// elsewhere land where they are dropped, and the window's own selection
// dragged onto its layout is copied there; each drop is one undo step.
#include "LayoutModeFixture.h"
#include "SurfacePixels.h"
#include "ViewImage.h"

#include "CommandOutput.h"
#include "TempDir.h"

#include "cocoa/MacDD.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XDrag.h"
#include "text/XScrap.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "framework/XResString.h"
#include "layoutmode/SelectionLayer.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/SelectionViewManager.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IImage.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TextLayoutObject.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using tn::test::kLastName;
using LO = Vireo::LayoutObject;

class LayoutDropTest : public tn::test::LayoutModeTest {
protected:
    // The drag loop is static and may hold a lambda that refers to a finished test's local
    // variables, so it is dropped before the fixture takes the window down. The pasteboards are
    // found by name, and releasing them keeps one test's data out of the next.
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
        // The session reads the named drag pasteboard. Tests that add flavours through XDrag call
        // this too, without filling the pasteboard themselves, because those flavours arrive on
        // the same one. The hover comes first, as in a real drag: a refusal there returns false
        // and perform is never reached, so false covers both a refused hover and a failed drop.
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
    // The added objects are looked up inside the check, against the keys taken before the drop,
    // since the new object's key is not known in advance.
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
    // The name is taken from a field already on the target layout, which forces a clash; the
    // landed rectangle must come out with a different one.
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
        // XRect runs top, left, bottom, right. The source { 10, 10, 40, 70 } is 30 high and 60
        // wide, so dropped at x 480, y 140 it becomes { 140, 480, 170, 540 }; its old position
        // plays no part.
        EXPECT_EQ(added.front()->GetBounds(), (Vireo::XRect { 140, 480, 170, 540 }));
        EXPECT_NE(added.front()->GetName(), Object(kLastName).GetName());
        EXPECT_TRUE(added.front()->HasFlag(LO::kSelected));
    });
    XDrag::DisposeDrag(drag.get());

    // Nothing the layout takes: the drop is refused and nothing changes.
    Pasteboard().declareTypes({ std::string("org.example.unknown") });
    // Both counts are taken after the unknown type is declared and before the drop, so the
    // comparison shows that a refusal leaves neither an object nor an empty undo step.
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
    // Both strings must read as the same name. C3 BC is the UTF-8 form of the u with umlaut; a
    // lone 9F is a continuation byte, which is not valid UTF-8, and in Mac Roman it stands for
    // that same letter. The hex escapes end where they do because l is not a hex digit; a letter
    // from a to f there would be taken into the escape.
    for (const std::string& bytes : { std::string("M\xC3\xBCller"), std::string("M\x9Fller") }) {
        for (const bool throughDrag : { false, true }) {
            SCOPED_TRACE(bytes + (throughDrag ? " through a drag" : " as raw 8-bit text"));
            // Stays null on the raw route, which writes to the pasteboard directly; that is how
            // the end of the loop knows whether there is a drag to dispose of.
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
            // Comparing as UTF-8 gives one expected value for both encodings and both routes.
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
    // Set after the click, which would otherwise decide the selection; the drag must then carry
    // the label as well as the field under the pointer.
    m_w->GetSelectionViewManager()->SetSelection({ kLabel, kLastName });
    const Vireo::XRect source = Object(kLastName).GetBounds(), label = Object(kLabel).GetBounds();
    const CGPoint from = PointOver(kLastName);
    const std::set<LO::Key> before = Keys();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    bool dropped = false;
    // The loop has to be installed before the mouse gesture, because it runs from inside
    // DragFromTo and stands in for the system's tracking of the drag. It hovers and drops on the
    // same window, and hands the result out through dropped.
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& d, bool) {
        NSDraggingSession session(Native(), *d.Pasteboard(), &TopLevel());
        // Window points have y growing upwards and layout points downwards, so 200 less here is
        // 200 further down the layout. That is why moved below adds 200 to top and bottom, and 30
        // to left and right.
        const CGPoint to { from.x + 30, from.y - 200 };
        if (session.moveTo(to, NSEventModifierFlagOption) != NSDragOperationNone)
            dropped = session.perform();
    });
    // These 10 points only need to start the drag; where it ends is set by the loop above. Option
    // is held here and in the loop's hover.
    DragFromTo(from, { from.x + 10, from.y - 10 }, NSEventModifierFlagOption);
    ASSERT_TRUE(dropped);
    const auto moved = [](const Vireo::XRect& r) {
        return Vireo::XRect { int16_t(r.top + 200), int16_t(r.left + 30), int16_t(r.bottom + 200), int16_t(r.right + 30) };
    };
    std::vector<Vireo::XRect> copies;
    for (const LO* copy : Added(before))
        copies.push_back(copy->GetBounds());
    // The size is fixed first, then each expected frame is looked for, so the order in which the
    // copies were added does not matter.
    ASSERT_EQ(copies.size(), 2u);
    for (const Vireo::XRect& r : { moved(source), moved(label) })
        EXPECT_NE(std::find(copies.begin(), copies.end(), r), copies.end());
    EXPECT_EQ(Object(kLastName).GetBounds(), source) << "the originals stay";
    EXPECT_EQ(Object(kLabel).GetBounds(), label);
    // Two objects arrive but the count rises by one, and a single undo must take both away again.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    m_w->GetCommandManager().Undo();
    EXPECT_EQ(Keys(), before);
}

// A selection dragged onto another window's layout is copied there, one
// undo step there and none in the source; the drag's data, asked for as
// the drop reads it, passes the formats' own tools.
TEST_F(LayoutDropTest, ASelectionDraggedOntoAnotherWindowsLayoutArrivesThereAsACopy)
{
    constexpr LO::Key kLabel = 3;
    TNDocWindow* other = Open(u"Patient List");
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    other->UpdateWindow();
    NSWindow& target = *other->GetWindowController()->GetNativeWindowPtr();
    TNDocWindowTopLevelView& targetTop = *other->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    LayoutView& targetLayout = *other->GetDocViewController()->GetLayoutView();
    Vireo::LayoutObjectStore& targetStore = other->GetLayout()->GetObjectStore();
    // The fixture's key helpers look at the first window's store, so the second window's keys are
    // gathered by hand.
    std::set<LO::Key> targetBefore;
    for (const LO* o : targetStore.GetAllObjects())
        targetBefore.insert(o->GetKey());

    // The gesture starts in the source window, so it is brought to the front again after the
    // second one was opened.
    Native().makeKeyAndOrderFront(nullptr);
    Click(kLastName);
    m_w->GetSelectionViewManager()->SetSelection({ kLabel, kLastName });
    // Taken before the drag, as the PDF's page size and the size flavour are compared with it
    // afterwards.
    const Vireo::CoordRect selected = m_w->GetSelectionViewManager()->GetSelectionBoundingRect(false);
    const std::set<LO::Key> before = Keys();
    const size_t steps = m_w->GetCommandManager().UndoCount(), targetSteps = other->GetCommandManager().UndoCount();
    std::map<std::string, std::string> answered;
    bool dropped = false;
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& d, bool) {
        // The flavours are fetched while the drag is still running, because the source view no
        // longer answers once it is over, as the end of this test checks. The size is asked for
        // first to allocate the buffer, and the string is then cut to the size the second call
        // reports. A flavour that fails is left out of the map, so the counts checked below name
        // the one that is lacking.
        for (const auto& [name, type] : std::map<std::string, uint32_t> {
                 { "xml", kScrapTypeLayoutXML }, { "pdf", 0x50444620 }, { "jpeg", 0x4A504547 }, { "size", XScrap::kType_XMLD } }) {
            long size = 0;
            if (XDrag::GetFlavorDataSize(&d, 1, Vireo::QuadChar(type), &size) || size <= 0)
                continue;
            std::string bytes(size_t(size), '\0');
            if (!XDrag::GetFlavorData(&d, 1, Vireo::QuadChar(type), bytes.data(), &size, 0))
                answered[name] = bytes.substr(0, size_t(size));
        }
        // The session runs over the other window, while the source view stays that of the first.
        NSDraggingSession session(target, *d.Pasteboard(), &TopLevel());
        // The layout point 300, 100 is turned into the top-level view's coordinates, whose y runs
        // down from the top, and then flipped to the window's, whose y runs up. In a view 600 high
        // with its origin at 0, an inRoot.y of 150 gives 450.
        const Vireo::CoordPoint inRoot = targetLayout.ConvertPointToView({ 300, 100 }, targetTop.backEnd());
        const CGPoint to { inRoot.x + targetTop.frame().origin.x,
            targetTop.bounds().size.height - inRoot.y + targetTop.frame().origin.y };
        if (session.moveTo(to) != NSDragOperationNone)
            dropped = session.perform();
    });
    const CGPoint from = PointOver(kLastName);
    DragFromTo(from, { from.x + 10, from.y - 10 }, NSEventModifierFlagOption);
    ASSERT_TRUE(dropped);

    std::vector<const LO*> copies;
    for (const LO* o : targetStore.GetAllObjects())
        if (!targetBefore.count(o->GetKey()))
            copies.push_back(o);
    ASSERT_EQ(copies.size(), 2u);
    Vireo::CoordRect landed;
    for (const LO* copy : copies) {
        const Vireo::XRect& b = copy->GetBounds();
        // The first copy starts the rectangle; a union with the empty one would risk stretching it
        // to the origin. The fields are left, top, width and height, unlike XRect's four edges.
        landed = landed.IsEmpty() ? Vireo::CoordRect { double(b.left), double(b.top), double(b.Width()), double(b.Height()) }
                                  : landed.Union({ double(b.left), double(b.top), double(b.Width()), double(b.Height()) });
    }
    EXPECT_EQ(other->GetCommandManager().UndoCount(), targetSteps + 1);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps) << "the source keeps its objects and its undo list";
    EXPECT_EQ(Keys(), before);

    // The flavours the drag promised, checked by their own tools.
    tn::test::TempDir dir;
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = (dir.path() / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a tool opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    ASSERT_EQ(answered.count("xml"), 1u);
    ASSERT_EQ(answered.count("pdf"), 1u);
    ASSERT_EQ(answered.count("jpeg"), 1u);
    ASSERT_EQ(answered.count("size"), 1u);
    const std::string xml = write("selection.xml", answered["xml"]);
    // Error output is joined in and ok is printed only on a zero exit status, so an exact match
    // also rules out warnings.
    EXPECT_EQ(tn::test::CommandOutput("xmllint --noout '" + xml + "' 2>&1 && echo ok"), "ok\n");
    Vireo::TNLayout readBack;
    ASSERT_FALSE(Vireo::TNLayoutXML::Read(answered["xml"], readBack));
    std::set<std::string> names;
    // Each object is reduced to its name and top left corner, such as Name@120,80. As sets, the
    // two sides compare without regard to the order in which the XML lists them.
    for (const LO* o : readBack.GetObjectStore().GetAllObjects())
        names.insert(o->GetName().ToUTF8() + "@" + std::to_string(o->GetBounds().left) + "," + std::to_string(o->GetBounds().top));
    std::set<std::string> originals;
    for (LO::Key key : { kLabel, kLastName })
        originals.insert(Object(key).GetName().ToUTF8() + "@" + std::to_string(Object(key).GetBounds().left) + ","
            + std::to_string(Object(key).GetBounds().top));
    EXPECT_EQ(names, originals);
    const std::string pdf = write("selection.pdf", answered["pdf"]);
    const std::string info = tn::test::CommandOutput("pdfinfo '" + pdf + "' | grep '^Page size:'");
    // The cast to int is for the text: to_string on a double would write six decimals, which would
    // not match a whole page size as pdfinfo prints it.
    EXPECT_NE(info.find(std::to_string(int(selected.width)) + " x " + std::to_string(int(selected.height)) + " pts"),
        std::string::npos) << info;
    EXPECT_EQ(tn::test::CommandOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1 && echo ok"), "ok\n");
    const std::string jpeg = write("selection.jpg", answered["jpeg"]);
    // djpeg writes a colour image as PPM, which begins with P6; a greyscale one would begin with
    // P5.
    EXPECT_EQ(tn::test::CommandOutput("djpeg -pnm '" + jpeg + "' | head -c 2"), "P6");
    // Four floats of four bytes: width, height, and how far right of and below the selection's
    // corner the pointer holds it. They are copied out with memcpy because the string's bytes are
    // not float objects.
    ASSERT_EQ(answered["size"].size(), 16u);
    float size[4];
    std::memcpy(size, answered["size"].data(), sizeof size);
    EXPECT_EQ(size[0], float(selected.width));
    EXPECT_EQ(size[1], float(selected.height));
    // The pointer was released at 300, 100, so the corner lies back by the rounded offset: held
    // 12.4 from the left edge, the copies start at 300 - 12 = 288.
    EXPECT_EQ(landed.left, 300 - std::round(size[2])) << "the objects stay where the pointer holds them";
    EXPECT_EQ(landed.top, 100 - std::round(size[3]));

    // After the drag the source view answers nothing.
    std::shared_ptr<XInternalDragReference> late = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(ViewOf(kLastName)->OnDragSourceDataRequest(kScrapTypeLayoutXML, late.get()));
    XDrag::DisposeDrag(late.get());
    EXPECT_TRUE(m_session.CloseWindow(*other, false));
}

// The size a layout-object drag describes is used only when it is sound;
// otherwise the drop goes by the pointer alone.
TEST_F(LayoutDropTest, TheDraggedSizeIsReadOnlyWhenItHoldsTwoFiniteSizesInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::vector<float> floats;
        size_t bytes;
        bool usable;
        // Left and top carry the pointer's offset inside the frame, and are 0 when only two floats
        // came. In the third case the offset 100 lies outside the width of 60, so both offsets
        // fall back to 0, even the usable 5, while the size is kept.
        Vireo::CoordRect size;
    } cases[] = {
        { { 60, 20 }, 8, true, { 0, 0, 60, 20 } },
        { { 60, 20, 10, 5 }, 16, true, { 10, 5, 60, 20 } },
        { { 60, 20, 100, 5 }, 16, true, { 0, 0, 60, 20 } },
        { { 32000, 1 }, 8, true, { 0, 0, 32000, 1 } },
        { { 60 }, 4, false, {} },
        { { nan, 20 }, 8, false, {} },
        { { 60, std::numeric_limits<float>::infinity() }, 8, false, {} },
        { { 40000, 10 }, 8, false, {} },
        { { 0, 10 }, 8, false, {} },
        { { -5, 10 }, 8, false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.floats));
        std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
        ASSERT_NE(drag, nullptr);
        ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(XScrap::kType_XMLD), c.floats.data(),
                      long(c.bytes), 0),
            0);
        Vireo::CoordRect size;
        EXPECT_EQ(NovaLayoutViewController::ReadDragSize(drag.get(), size), c.usable);
        // After a refusal only the return value counts; what is left in size is not checked.
        if (c.usable)
            EXPECT_EQ(size, c.size);
        XDrag::DisposeDrag(drag.get());
        // Clears the pasteboard between rows, so a flavour from one row cannot answer for the
        // next.
        NSPasteboard::releaseAll();
    }
}

// Dragged layout objects show their frame as the marquee: it snaps to the
// grid unless Command is held, Shift keeps it on the axis it first took,
// and the drop lands in it as one Insert step; dropped text is a Drop step.
TEST_F(LayoutDropTest, TheDroppedFrameSnapsUnlessCommandIsHeldAndShiftKeepsOneAxis)
{
    // With the guide flags off, the grid is what is left to move the frame in the steps below.
    for (uint32_t f : { 1u, 2u, 4u })
        m_w->SetGuideFlag(f, false);
    m_w->SetGrid(20, 1, 1);
    m_w->SetGridFlag(2, true);
    Vireo::TNLayout other;
    auto shape = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    shape->SetBounds({ 10, 10, 30, 70 });
    ASSERT_FALSE(other.GetObjectStore().AddObject(std::move(shape), LO::kNoObjectKey));
    const std::string xml = Vireo::TNLayoutXML::Write(other);
    // Width, then height, matching the rectangle of 60 by 20 set above. No offset follows, so the
    // frame's top left corner is at the pointer itself.
    const float size[2] = { 60, 20 };
    std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutXML), xml.data(), long(xml.size()), 0), 0);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(XScrap::kType_XMLD), size, long(sizeof size), 0), 0);
    auto* controller = dynamic_cast<NovaLayoutViewController*>(Layout().GetController());
    ASSERT_NE(controller, nullptr);
    SelectionLayer& marquee = *m_w->GetSelectionViewManager()->GetSelectionLayer();

    // One session serves the whole table, because the Shift rows depend on the hovers before them;
    // a new session per row would start the drag afresh.
    NSDraggingSession session(Native(), Pasteboard());
    constexpr NSUInteger kCommand = NSEventModifierFlagCommand, kShift = NSEventModifierFlagShift;
    const struct {
        double x, y;
        NSUInteger modifiers;
        Vireo::CoordRect frame;
        const char* what;
    } steps[] = {
        { 500, 200, 0, { 500, 200, 60, 20 }, "entered on the grid" },
        { 502, 201, 0, { 500, 200, 60, 20 }, "snapped back to the grid" },
        { 502, 201, kCommand, { 502, 201, 60, 20 }, "Command: where the pointer is" },
        { 541, 203, kCommand | kShift, { 541, 200, 60, 20 }, "Shift: along the first axis" },
        { 559, 262, kCommand | kShift, { 559, 200, 60, 20 }, "Shift: still along it" },
        { 559, 262, kCommand, { 559, 262, 60, 20 }, "free again" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_NE(session.moveTo(Over(step.x, step.y), step.modifiers), NSDragOperationNone);
        const Vireo::CoordRect r = controller->GetDropRect();
        EXPECT_EQ(r, step.frame) << r.left << "," << r.top << " " << r.width << "x" << r.height;
        // The marquee on screen must show the same frame that the controller will drop into.
        EXPECT_EQ(marquee.GetMarquee(), step.frame);
    }
    const std::set<LO::Key> before = Keys();
    ASSERT_TRUE(session.perform());
    const std::vector<LO*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    // No move comes between the last row and the drop, so the rectangle lands in that row's frame:
    // top 262, left 559, bottom 262 + 20 = 282, right 559 + 60 = 619.
    EXPECT_EQ(added.front()->GetBounds(), (Vireo::XRect { 262, 559, 282, 619 }));
    EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoInsert);
    // The menu text is found by adding the operation's code to a base index, so a changed code
    // would pick another string.
    EXPECT_EQ(XGetResString(329, int16_t(2227 + Vireo::kUndoInsert)), Vireo::unistring(u"Insert"));
    EXPECT_TRUE(marquee.GetMarquee().IsEmpty()) << "the frame goes with the drop";
    XDrag::DisposeDrag(drag.get());

    // Declaring types replaces what the pasteboard held, so the layout objects of the first drag
    // cannot be taken in place of the text.
    Pasteboard().declareTypes({ NSStringPboardType });
    Pasteboard().setDataForType(std::string("Dropped"), NSStringPboardType);
    ASSERT_TRUE(DropAt(500, 300));
    EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoDrop);
    // The operation is kUndoDrop, but the word shown for it is Drag.
    EXPECT_EQ(XGetResString(329, int16_t(2227 + Vireo::kUndoDrop)), Vireo::unistring(u"Drag"));
}

// Layout objects dragged from a window behind the front document window
// are refused, and nothing lands.
TEST_F(LayoutDropTest, ObjectsDraggedFromAWindowBehindAreRefused)
{
    TNDocWindow* behind = Open(u"Patient List");
    ASSERT_NE(behind, nullptr);
    // This hook is static and its lambda holds this test, so it is set back to null once both
    // drops have been tried.
    NovaLayoutViewController::sFrontDocumentWindow = [this] { return m_w; };
    Vireo::TNLayout other;
    auto shape = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    shape->SetBounds({ 10, 10, 30, 70 });
    ASSERT_FALSE(other.GetObjectStore().AddObject(std::move(shape), LO::kNoObjectKey));
    const std::string xml = Vireo::TNLayoutXML::Write(other);
    const float size[2] = { 60, 20 };
    // Empties the drag pasteboard before the flavours are added, leaving just those two on it.
    Pasteboard().declareTypes({});
    std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutXML), xml.data(), long(xml.size()), 0), 0);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(XScrap::kType_XMLD), size, long(sizeof size), 0), 0);
    TNDocWindowTopLevelView& behindTop = *behind->GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    {
        // The two sessions differ only in their source view: same data, same target, same point.
        // That pins the refusal on the window the drag comes from. The braces end this session
        // before the second one opens on the same pasteboard.
        NSDraggingSession fromBehind(Native(), Pasteboard(), &behindTop);
        EXPECT_EQ(fromBehind.moveTo(Over(500, 200)), NSDragOperationNone);
        // Performing after a refused hover must fail too, so the refusal does not rest on the
        // hover's answer alone.
        EXPECT_FALSE(fromBehind.perform());
    }
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // From the front window itself the same drag lands.
    NSDraggingSession fromFront(Native(), Pasteboard(), &TopLevel());
    ASSERT_NE(fromFront.moveTo(Over(500, 200)), NSDragOperationNone);
    EXPECT_TRUE(fromFront.perform());
    EXPECT_EQ(Store().Count(), objects + 1);
    XDrag::DisposeDrag(drag.get());
    NovaLayoutViewController::sFrontDocumentWindow = nullptr;
    EXPECT_TRUE(m_session.CloseWindow(*behind, false));
}

// A picture file dragged in from the desktop (its file URL on the drag)
// becomes a picture object of its size where it is dropped, one Drop
// step, and shows its pixels; a file that is no picture, or no file of
// this machine, is refused and changes nothing.
TEST_F(LayoutDropTest, APictureFileDraggedInBecomesAPictureObjectWhereItIsDropped)
{
    tn::test::TempDir dir;
    const std::filesystem::path folder = dir.path();
    // A solid blue picture, as PNG or (through its bitmap) as JPEG.
    auto blue = [&](const std::string& name, int width, int height, bool jpeg) {
        const std::string path = (folder / name).string();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        // The PNG just written is read back, decoded, encoded as JPEG at quality 95 and written
        // over the same path, so the file's name and content agree.
        if (jpeg) {
            std::ifstream in(path, std::ios::binary);
            // The extra parentheses round the first iterator matter: without them the line would
            // declare a function instead of a string.
            const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::unique_ptr<IImage> image = IImage::CreateFromEncodedRawBits(reinterpret_cast<const uint8_t*>(png.data()), png.size());
            std::vector<uint8_t> encoded;
            EXPECT_TRUE(image && image->GetJPEGEncoding(encoded, 95));
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
        }
        return path;
    };
    blue("blue.png", 40, 24, false);
    blue("blue.jpg", 30, 20, true);
    blue("with space.png", 16, 12, false);
    // A .png name on plain text, and next a folder with such a name, show that the ending alone
    // does not make a file a picture.
    std::ofstream(folder / "notes.png") << "not a picture";
    std::filesystem::create_directories(folder / "folder.png");
    const std::string base = "file://" + folder.string() + "/";
    const struct {
        std::string url;
        // A width of 0 marks a row whose drop must be refused; the loop branches on it.
        int width, height;
        // The stream the object has to hold: the PNG and the JPEG are each expected in their own
        // format.
        Vireo::QuadChar stream;
        const char* what;
    } cases[] = {
        { base + "blue.png", 40, 24, Vireo::QuadChar('P', 'N', 'G', 'f'), "a PNG file" },
        { base + "blue.jpg", 30, 20, Vireo::QuadChar::kType_JPEG, "a JPEG file" },
        { base + "with%20space.png", 16, 12, Vireo::QuadChar('P', 'N', 'G', 'f'), "an escaped name" },
        { base + "notes.png", 0, 0, {}, "a text named as a picture" },
        { base + "folder.png", 0, 0, {}, "a folder" },
        { base + "missing.png", 0, 0, {}, "a file that is not there" },
        { "http://example.com/blue.png", 0, 0, {}, "no file of this machine" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pasteboard().declareTypes({ std::string("public.file-url") });
        Pasteboard().setDataForType(c.url, std::string("public.file-url"));
        const std::set<LO::Key> before = Keys();
        if (c.width == 0) {
            const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
            EXPECT_FALSE(DropAt(480, 150));
            EXPECT_EQ(Store().Count(), objects);
            EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
            continue;
        }
        OneUndoStep([&] { ASSERT_TRUE(DropAt(480, 150)); }, [&] {
            EXPECT_EQ(m_w->GetCommandManager().GetUndoOperation(), Vireo::kUndoDrop);
            const std::vector<LO*> added = Added(before);
            ASSERT_EQ(added.size(), 1u);
            const auto* graphic = dynamic_cast<const Vireo::GraphicLayoutObject*>(added.front());
            ASSERT_NE(graphic, nullptr);
            // The picture's pixel size becomes its size on the layout: 40 by 24 dropped at x 480,
            // y 150 gives { 150, 480, 174, 520 }.
            EXPECT_EQ(graphic->GetBounds(), (Vireo::XRect { 150, 480, int16_t(150 + c.height), int16_t(480 + c.width) }));
            EXPECT_TRUE(graphic->GetPicture().HasStream(Vireo::DBBinaryData::Type(c.stream)));
            // What the user sees: the picture's blue inside its frame.
            m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
            m_w->UpdateWindow();
            const Vireo::CoordRect rect { 480, 150, double(c.width), double(c.height) };
            // Drawn over white, a picture that failed to show would leave red and green at 255 and
            // fail the limits below.
            const std::unique_ptr<IImage> image = tn::test::DrawOverWhite(Layout(), rect);
            const uint32_t px = tn::test::Pixel(*image, c.width / 2, c.height / 2);
            // The pixel is read as red, green and blue from the high byte down; the shift binds
            // tighter than the mask, so no parentheses are needed. The limits leave some room
            // because JPEG does not keep colours exactly.
            EXPECT_LT(int(px >> 16 & 0xFF), 16) << std::hex << px;
            EXPECT_LT(int(px >> 8 & 0xFF), 16) << std::hex << px;
            EXPECT_GT(int(px & 0xFF), 235) << std::hex << px;
        });
    }
}

TEST_F(LayoutDropTest, LabelsDraggedFromAnotherLayoutFitTheirText)
{
    // Two labels far wider than their text; the second is right-justified.
    Vireo::TNLayout other;
    for (const char* align : { "left", "right" }) {
        auto label = std::make_unique<Vireo::TextLayoutObject>();
        label->SetText(u"Family name");
        // Both labels span 10 to 310, which makes them 300 wide at the same place, so only the
        // justification can set their results apart.
        label->SetBounds({ 10, 10, 30, 310 });
        label->GetStyle().local.Set(Vireo::TNStyle::kText, Vireo::TNStyle::kNormal, Vireo::TNStyle::kTextAlign,
            std::string(align));
        ASSERT_FALSE(other.GetObjectStore().AddObject(std::move(label), LO::kNoObjectKey));
    }
    Vireo::TextLayoutObject measured;
    measured.SetText(u"Family name");
    double width = 0;
    // Measured directly first, to have the width the dropped labels must get. The result is a
    // whole number of points, so the comparison with int(width) below loses nothing.
    ASSERT_TRUE(CalculateTextLabelWidth(*m_w, measured, width));
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GT(width, 5);
    EXPECT_LT(width, 300);
    measured.SetText({});
    // Empty text has no width to fit, and the function reports that by returning false.
    EXPECT_FALSE(CalculateTextLabelWidth(*m_w, measured, width));

    const std::string xml = Vireo::TNLayoutXML::Write(other);
    std::shared_ptr<XInternalDragReference> drag = XDrag::NewDragForNSView(&TopLevel());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutXML), xml.data(), long(xml.size()), 0), 0);
    // This flavour has no bytes, so its presence is all it can tell the drop.
    ASSERT_EQ(XDrag::AddDragItemFlavor(drag.get(), 1, Vireo::QuadChar(kScrapTypeLayoutDrag), "", 0, 0), 0);
    const std::set<LO::Key> before = Keys();
    ASSERT_TRUE(DropAt(400, 140));
    std::vector<LO*> added = Added(before);
    ASSERT_EQ(added.size(), 2u);
    // Sorted by key to tell the two apart, with the lower key taken for the left-justified label,
    // which was added first to the source layout.
    std::sort(added.begin(), added.end(), [](const LO* a, const LO* b) { return a->GetKey() < b->GetKey(); });
    const int16_t left = added[0]->GetBounds().left, right = added[1]->GetBounds().right;
    EXPECT_EQ(added[0]->GetBounds().Width(), int(width));
    EXPECT_EQ(added[1]->GetBounds().Width(), int(width));
    // With a text width of 70 and a left edge of 400, the first label covers 400 to 470 and the
    // second 630 to 700, so the outer edges stay 300 apart. Had both shrunk from the right, the
    // difference would be 70.
    EXPECT_EQ(right - left, 300) << "the left label keeps its left edge, the right-justified one its right edge";
    XDrag::DisposeDrag(drag.get());
}

}
