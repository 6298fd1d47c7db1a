// New objects by command, copying and painting an object's style, and
// pasting text and layout objects, over a real window in layout mode: each
// change is one undo step that the stored layout shows.
#include "DialogControls.h"
#include "LayoutModeFixture.h"
#include "SqliteCli.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"
#include "dialogs/CSpecifyFieldDialog.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/ScrollView.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_LAY_TrackNewFieldCommand.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/TextObjectUpdater.h"
#include "text/XInteractiveText.h"
#include "text/XScrap.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSEvent.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ContainmentStyle.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TextLayoutObject.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

// Copy, cut and paste are sent through LayoutCommands in these tests, while the two style commands
// go through LAY_HandleCommand, as the commands for new objects do.
constexpr uint32_t kCopyStyle = 51407, kPasteStyle = 51408, kPaste = 57637, kCopy = 57634, kCut = 57635;
// The object that the format painter test locks. It has to differ from the first and last name
// fields, which that test has already restyled.
constexpr LO::Key kBirthDate = 8;

// Base of the tests below. It adds two fields to the schema that the tests pick by name, and turns
// layout coordinates into window points so that a test can state its drags in layout units.
class LayoutNewObjectTest : public tn::test::LayoutModeTest {
protected:
    void PrepareLayout(Vireo::TNLayout&) override
    {
        // The layout passed in stays as it is; the schema alone gets new fields. CreateField gives
        // back something that is true on failure, hence the ASSERT_FALSE around it.
        Vireo::DBSchema& schema = m_fu->GetSchema();
        // CreateField needs somewhere to put the new field's key. Nothing reads it afterwards,
        // since the tests name the fields as "Remarks" or "Appointments::Scan".
        uint64_t key = 0;
        ASSERT_FALSE(schema.CreateField(schema.FindTable(u"Patients"), u"Remarks", {}, key));
        // Scan has to be a container field: the containment test gives it to a field in a portal
        // and expects the style for containers there.
        Vireo::DBFieldDefinition scan;
        scan.dataType = Vireo::DBDataType::kContainer;
        ASSERT_FALSE(schema.CreateField(schema.FindTable(u"Appointments"), u"Scan", scan, key));
    }
    // Records the point without sending an event. Commands for new objects and pasted text centre
    // on this point, so a test can place them without clicking and changing the selection.
    void PressAt(double x, double y) { m_w->GetSelectionViewManager()->SetLastMouseDown({ x, y }); }
    // The window point of a layout point, found from an object's place.
    CGPoint LayoutPoint(double x, double y)
    {
        // PointAt takes an offset from an object's corner, so the object's own place is subtracted
        // first. With the last name at left 100, for instance, layout x 450 becomes the offset
        // 350. The last name must therefore still be in the layout whenever this is used.
        const Vireo::XRect& b = Object(kLastName).GetBounds();
        return PointAt(kLastName, { x - b.left, y - b.top });
    }
    // Which object comes of the drag depends on the tool that was set before. The corners may be
    // given in any order.
    void Draw(double x0, double y0, double x1, double y1) { DragFromTo(LayoutPoint(x0, y0), LayoutPoint(x1, y1)); }
};

// Runs each command from the same press at 300,200 and undoes it before the next, so every row can
// expect the same left edge.
TEST_F(LayoutNewObjectTest, ShapesAndButtonsByCommandAreCentredOnTheLastPressAndSelected)
{
    // A new button is one text line high, so its expected height is taken from the layout's own
    // line height instead of a fixed number.
    const int16_t line = LAY_DefaultLineHeight(*m_w);
    ASSERT_GT(line, 0);
    const struct {
        uint32_t id;
        uint8_t kind;
        int16_t width, height;
    } cases[] = {
        { 51264, LO::kLine, 100, 0 },
        { 51265, LO::kRectangle, 100, 50 },
        { 51266, LO::kRoundedRectangle, 100, 50 },
        { 51267, LO::kOval, 100, 50 },
        { 51268, LO::kButton, 100, line },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Something is selected beforehand so that the check can show the new object replacing the
        // selection rather than joining it.
        Select({ kLastName });
        PressAt(300, 200);
        ASSERT_TRUE(Enabled(c.id));
        // New objects are found by comparing keys: whatever Added returns later was not in this
        // set.
        const std::set<LO::Key> before = Keys();
        LO::Key key = 0;
        // The first function makes the change and the second checks its result. The key is handed
        // out through the outer variable because the stored layout is looked at after both.
        OneUndoStep([&] { LAY_HandleCommand(*m_w, c.id); }, [&] {
            const std::vector<LO*> added = Added(before);
            ASSERT_EQ(added.size(), 1u);
            key = added.front()->GetKey();
            EXPECT_EQ(added.front()->GetKind(), c.kind);
            const Vireo::XRect& b = added.front()->GetBounds();
            // Every row is 100 wide, so the left edge is 300 - 100 / 2 = 250.
            EXPECT_EQ(b.left, 250);
            // For a height of 50 this gives 200 - 25 = 175, and for the line with height 0 it
            // stays 200. An odd line height is halved with integer division, which rounds the half
            // down.
            EXPECT_EQ(b.top, 200 - c.height / 2);
            EXPECT_EQ(b.right - b.left, c.width);
            EXPECT_EQ(b.bottom - b.top, c.height);
            EXPECT_EQ(m_w->GetSelectionViewManager()->GetSelectedKeys(), std::set<LO::Key> { key });
            EXPECT_FALSE(Object(kLastName).HasFlag(LO::kSelected));
        });
        // Looks at the object as stored, not at the one in the open layout, so a kind lost in
        // saving would show here.
        const auto stored = Stored(key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetKind(), c.kind) << "saved";
        // Empties the undo stack so that the next row starts without this row's object.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }

    // Near the far edge a new object stays inside the layout.
    PressAt(31990, 100);
    const std::set<LO::Key> before = Keys();
    LAY_HandleCommand(*m_w, 51265);
    const std::vector<LO*> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    // Centred on 31990 the rectangle would reach from 31940 to 32040. It has to be moved 40 to the
    // left, keeping its width, to end at 32000.
    EXPECT_EQ(added.front()->GetBounds().right, 32000);
}

// Builds a size menu of its own, lets MENU read it, then adds a field under each theme and looks
// at the size set locally on its label.
TEST_F(LayoutNewObjectTest, UnderAClassicThemeAFieldsLabelTakesTheNextSmallerMenuSize)
{
    // The classic theme's texts are of 12 points; the menu's next smaller
    // size than 12 is 10, and the one before it 9.
    const struct {
        const char* theme;
        // No value means that the label must carry no font size of its own, so that the size comes
        // from elsewhere in its style.
        std::optional<float> size;
    } cases[] = { { Vireo::TNTheme::kClassicName, 9.f }, { Vireo::TNTheme::kModernName, std::nullopt } };
    // The sizes are read from the size menu of the bar in use.
    auto* bar = static_cast<CMacMenuBar*>(MAC_RUNTIME_CLASS(XMenuBar)->CreateObject());
    XMenu* sizes = XMenu::Create(20, u"Size");
    // The rows are in order of size, not of command number: 16, 20 and the sizes above 18 have
    // commands out of sequence. The order matters because the sizes are later asked for by their
    // position.
    const struct {
        const char16_t* title;
        uint32_t command;
    } items[] = { { u"9 Point", 49184 }, { u"10 Point", 49185 }, { u"12 Point", 49186 }, { u"14 Point", 49187 },
        { u"16 Point", 49225 }, { u"18 Point", 49188 }, { u"20 Point", 49226 }, { u"24 Point", 49189 },
        { u"36 Point", 49190 }, { u"48 Point", 49191 }, { u"60 Point", 49192 }, { u"64 Point", 49193 },
        { u"72 Point", 49194 } };
    // The index is passed as the place in the menu, so the items keep the order of the table.
    for (short i = 0; i < short(std::size(items)); ++i)
        sizes->InsertCommand(items[i].title, items[i].command, i);
    bar->InstallMenu(sizes, 0, nullptr);
    // The bar is made current just for the length of MENU::Init, which reads the sizes from it.
    // The earlier bar is put back before this one is destroyed, so no destroyed bar is left as the
    // current one.
    CMacMenuBar* previous = CMacMenuBar::SetCurrentMenuBar(bar);
    MENU::Init();
    CMacMenuBar::SetCurrentMenuBar(previous);
    bar->Destroy();
    // Confirms that the sizes were taken over and outlast the bar, with the first position holding
    // 9. Without this, a wrong label size below could come from an empty menu.
    ASSERT_EQ(MENU::GetPointSize(1), 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // The layout is opened for each theme because the theme is changed on the open layout
        // itself, not through a command that could be undone.
        ASSERT_FALSE(m_w->OpenLayout(true));
        ASSERT_FALSE(m_w->GetLayout()->OnThemeChange(c.theme));
        PressAt(400, 300);
        // The answer is set up before the command, since the field dialog runs inside
        // LAY_HandleCommand and does not return until it is closed.
        Answer([](NSWindow& w) {
            tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
            CocoaPerformClick(tn::test::DialogControl(w, 1));
        });
        const std::set<LO::Key> before = Keys();
        LAY_HandleCommand(*m_w, 51236);
        const LO* label = nullptr;
        // The command adds a field and its label together, so the label is told apart by its kind.
        for (const LO* o : Added(before))
            if (o->GetKind() == LO::kText)
                label = o;
        ASSERT_NE(label, nullptr);
        // Reads the label's local style alone. A null result is the expected outcome for the
        // modern theme, not an error.
        const S::Value* size = label->GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize);
        // Asserted rather than expected because the next step reads through the pointer whenever a
        // size is expected.
        ASSERT_EQ(size != nullptr, c.size.has_value());
        if (c.size) {
            EXPECT_EQ(std::get<S::Length>(*size).value, *c.size);
        }
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }
}

// The three commands differ in the display type of the field they make. The same choice in the
// dialog must give the same name, width and label for all of them.
TEST_F(LayoutNewObjectTest, ANewFieldTakesTheChosenFieldAndIsRemovedWhenCancelled)
{
    const struct {
        uint32_t id;
        uint8_t display;
    } cases[] = {
        { 51236, Vireo::FieldLayoutObject::kEditBox },
        { 51354, Vireo::FieldLayoutObject::kPopupMenu },
        { 51357, Vireo::FieldLayoutObject::kCalendar },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PressAt(400, 300);
        ASSERT_TRUE(Enabled(c.id));
        // Picks the field added to the schema by PrepareLayout and presses the control that closes
        // the dialog with that choice.
        Answer([](NSWindow& w) {
            tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
            CocoaPerformClick(tn::test::DialogControl(w, 1));
        });
        const std::set<LO::Key> before = Keys();
        OneUndoStep([&] { LAY_HandleCommand(*m_w, c.id); }, [&] {
            const Vireo::FieldLayoutObject* field = nullptr;
            const Vireo::TextLayoutObject* label = nullptr;
            // The field and its label arrive in one step, in an order the test does not rely on.
            // Both are sorted out by kind before anything is checked.
            for (const LO* o : Added(before)) {
                if (o->GetKind() == LO::kField)
                    field = static_cast<const Vireo::FieldLayoutObject*>(o);
                if (o->GetKind() == LO::kText)
                    label = static_cast<const Vireo::TextLayoutObject*>(o);
            }
            ASSERT_NE(field, nullptr);
            // The field's name carries its table, whereas the label below holds the bare
            // "Remarks".
            EXPECT_EQ(field->GetFieldName(), Vireo::unistring(u"Patients::Remarks"));
            EXPECT_EQ(field->GetDisplayType(), c.display);
            // The width is the same for an edit box, a popup menu and a calendar, so it does not
            // depend on the display type.
            EXPECT_EQ(field->GetBounds().right - field->GetBounds().left, 253);
            ASSERT_NE(label, nullptr) << "the label is asked for at first";
            EXPECT_EQ(label->GetText(), Vireo::unistring(u"Remarks"));
        });
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }

    // Cancel leaves neither an object nor an undo step.
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    // The cancel has to be waiting before the command runs, because the dialog takes its answer
    // from this queue.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    LAY_HandleCommand(*m_w, 51236);
    EXPECT_EQ(Store().Count(), objects);
    // Both counts are needed: an object that was added and then removed by a further undo step
    // would leave the object count right and this one wrong.
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

// The style is set by hand on the last name, copied once, and then painted onto the first name
// with the tool unlocked and locked. The copied style stays available for the second round and for
// the paste command at the end.
TEST_F(LayoutNewObjectTest, TheFormatPainterGivesTheClickedObjectTheCopiedStyle)
{
    S::Color fill;
    fill.red = 1;
    fill.alpha = 1;
    // A local colour and a style name are both set, so comparing the whole styles later fails if
    // the painter carries over one without the other. They are written straight into the object
    // and leave no undo step.
    Object(kLastName).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, fill);
    Object(kLastName).GetStyle().styleName = "Accent";
    Select({ kLastName, kFirstName });
    EXPECT_FALSE(Enabled(kCopyStyle)) << "two objects have no one style";
    Select({ kLastName });
    ASSERT_TRUE(Enabled(kCopyStyle));
    LAY_HandleCommand(*m_w, kCopyStyle);
    ASSERT_TRUE(Enabled(kPasteStyle));

    ControlMgr& controls = m_w->GetControlMgr();
    // An unlocked painter works once and gives way to the pointer; a locked one stays in hand for
    // the next click.
    const struct {
        bool locked;
        int toolAfter;
    } tools[] = { { false, ControlMgr::kPointerTool }, { true, ControlMgr::kFormatPainterTool } };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.locked);
        controls.SetCurrentTool(ControlMgr::kFormatPainterTool, t.locked);
        // The click goes to the object that is to receive the style. The source need not be
        // selected any more, because its style was taken by the copy command.
        OneUndoStep([&] { Click(kFirstName); }, [&] {
            EXPECT_EQ(Object(kFirstName).GetStyle(), Object(kLastName).GetStyle());
            EXPECT_EQ(controls.GetCurrentTool(), t.toolAfter);
        });
        const auto stored = Stored(kFirstName);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetStyle().styleName, "Accent") << "saved";
        // Takes the painted style off the first name again. Otherwise the second round would paint
        // a style that is already there and would change nothing.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }

    // A locked object keeps its style (3312, answered) and leaves no step.
    controls.SetCurrentTool(ControlMgr::kPointerTool, false);
    // SetFlags is given the whole set of flags, so the lock is added to the present ones to keep
    // the others.
    Store().SetFlags(kBirthDate, Object(kBirthDate).GetFlags() | LO::kLocked);
    Select({ kBirthDate });
    // A copy, not a reference: it has to keep the old style even if the paste were to change the
    // object.
    const Vireo::ObjectStyle kept = Object(kBirthDate).GetStyle();
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Pasting onto a locked object raises an alert, which needs its answer in the queue before the
    // command is handled.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    LAY_HandleCommand(*m_w, kPasteStyle);
    EXPECT_EQ(Object(kBirthDate).GetStyle(), kept);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
}

// The object has no given size: its height must follow the number of lines, its width the text,
// and its centre the last press.
TEST_F(LayoutNewObjectTest, PastedTextBecomesATextObjectAsLargeAsItsText)
{
    // The line break is put on the clipboard as CR LF and must arrive in the object as a single
    // CR. Two characters kept there could count as two breaks and make the object three lines
    // high.
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"First line\r\nSecond")));
    ASSERT_TRUE(LayoutCommands::IsEditCommandEnabled(*m_w, kPaste));
    PressAt(500, 300);
    const std::set<LO::Key> before = Keys();
    OneUndoStep([&] { LayoutCommands::Handle(*m_w, kPaste); }, [&] {
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        ASSERT_EQ(added.front()->GetKind(), LO::kText);
        const auto& text = static_cast<const Vireo::TextLayoutObject&>(*added.front());
        EXPECT_EQ(text.GetText(), Vireo::unistring(u"First line\rSecond"));
        const Vireo::XRect& b = text.GetBounds();
        const int height = b.bottom - b.top, width = b.right - b.left;
        // Each line may fall short of the default height by 2. With a default of 20, for example,
        // two lines may be from 36 up to, but not including, 60 high, which leaves no room for a
        // third.
        EXPECT_GE(height, 2 * (LAY_DefaultLineHeight(*m_w) - 2)) << "two lines";
        EXPECT_LT(height, 3 * LAY_DefaultLineHeight(*m_w));
        EXPECT_GT(width, 40);
        // Divided by 2.0 so that an odd width keeps its half. The tolerance of 1 covers bounds
        // that can hold whole units alone.
        EXPECT_NEAR(b.left + width / 2.0, 500, 1) << "centred on the press";
        EXPECT_NEAR(b.top + height / 2.0, 300, 1);
        EXPECT_TRUE(text.HasFlag(LO::kSelected));
    });
}

// Puts one rectangle on the clipboard as layout XML and pastes it three times. The clipboard is
// left alone in between, so the shift comes from repeating the paste.
TEST_F(LayoutNewObjectTest, PastedObjectsCascadeWhenPastedAgain)
{
    // A layout apart from the window's, needed just to write XML of the form that the paste reads.
    Vireo::TNLayout clip;
    auto box = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
    // XRect is given as top, left, bottom, right, so this box stands at left 30, top 40 and is 100
    // wide and 50 high.
    box->SetBounds({ 40, 30, 90, 130 });
    box->SetName(u"Box");
    // Locked on purpose, so that the check below can show the lock being dropped in the paste.
    box->SetFlags(LO::kLocked);
    ASSERT_FALSE(clip.GetObjectStore().AddObject(std::move(box), 0));
    const std::string xml = Vireo::TNLayoutXML::Write(clip);
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypeLayoutXML, xml.data(), int64_t(xml.size())));
    ASSERT_TRUE(LayoutCommands::IsEditCommandEnabled(*m_w, kPaste));

    // The first paste lands where the original stood, and each further one 9 to the right: 30, 39,
    // 48. The top moves equally and so stays at left + 10.
    const int lefts[] = { 30, 39, 48 };
    for (int left : lefts) {
        SCOPED_TRACE(left);
        const std::set<LO::Key> before = Keys();
        LayoutCommands::Handle(*m_w, kPaste);
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front()->GetBounds().left, left);
        EXPECT_EQ(added.front()->GetBounds().top, left + 10);
        EXPECT_FALSE(added.front()->HasFlag(LO::kLocked)) << "pasted objects are unlocked";
        EXPECT_TRUE(added.front()->HasFlag(LO::kSelected));
        // All three come from a box named "Box". The object's own key is passed so that it is not
        // taken for its own duplicate.
        EXPECT_TRUE(Store().IsObjectNameUnique(added.front()->GetName(), added.front()->GetKey()));
    }
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 3u);

    // Something else than layout XML or text is not taken.
    ASSERT_TRUE(XScrap::Clear());
    EXPECT_FALSE(LayoutCommands::IsEditCommandEnabled(*m_w, kPaste));
    // The type is right but the content cannot be parsed. The paste must then leave both the
    // objects and the undo stack as they were.
    const std::string broken = "<layout";
    ASSERT_TRUE(XScrap::PutScrap(kScrapTypeLayoutXML, broken.data(), int64_t(broken.size())));
    const size_t objects = Store().Count();
    LayoutCommands::Handle(*m_w, kPaste);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 3u);
}

// Goes through the real mouse path: a tool is set, a drag is made, and the object must fill the
// dragged rectangle. Later parts cover the layout's lower end and the field tool with its dialog.
TEST_F(LayoutNewObjectTest, AToolDrawsItsObjectOverTheDraggedRectangleAsOneUndoStep)
{
    ControlMgr& controls = m_w->GetControlMgr();
    const struct {
        // A menu command number, turned into a tool by ToolOfCommand. One number serves three
        // shapes, which the shape mode tells apart.
        uint32_t tool;
        // As the rows show, mode 0 draws a rectangle, 1 a rounded rectangle and 2 an oval. It
        // makes no difference to the line and button rows.
        int shapeMode;
        double x0, y0, x1, y1;
        bool grid;
        uint8_t kind;
        // The order is top, left, bottom, right, unlike the drag, which is given as x and y. The
        // drag from 450,90 to 551,151 is thus expected as 90, 450, 151, 551.
        Vireo::XRect bounds;
        // For lines alone. Bounds cannot tell the two diagonals apart, so a line also keeps its
        // slope in a flag: the drag from 550,90 down to 450,150 rises to the right, and a level
        // line does not count as rising.
        bool rising;
    } cases[] = {
        { 51243, 0, 450, 90, 551, 151, false, LO::kRectangle, { 90, 450, 151, 551 }, false },
        // Dragged up to the left: the rectangle is the same.
        { 51243, 2, 551, 151, 450, 90, false, LO::kOval, { 90, 450, 151, 551 }, false },
        { 51243, 1, 453, 93, 548, 147, true, LO::kRoundedRectangle, { 90, 450, 150, 550 }, false },
        { 51242, 0, 550, 90, 450, 150, false, LO::kLine, { 90, 450, 150, 550 }, true },
        { 51242, 0, 450, 120, 550, 120, false, LO::kLine, { 120, 450, 120, 550 }, false },
        // A drag straight down still gives the object a unit across.
        { 51246, 0, 470, 100, 470, 130, false, LO::kButton, { 100, 470, 130, 471 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.x0 << "," << c.y0);
        // With the grid on, both corners go to the nearest multiple of 10: 453 and 93 become 450
        // and 90, while 548 and 147 become 550 and 150. The other rows need it off to keep bounds
        // such as 551.
        m_w->SetGrid(10, 1, c.grid ? 2 : 0);
        controls.SetCurrentShapeToolMode(c.shapeMode);
        // Set anew in every round, since the tool falls back to the pointer after one drawing.
        controls.SetCurrentTool(ControlMgr::ToolOfCommand(c.tool));
        const std::set<LO::Key> before = Keys();
        OneUndoStep([&] { Draw(c.x0, c.y0, c.x1, c.y1); }, [&] {
            const std::vector<LO*> added = Added(before);
            ASSERT_EQ(added.size(), 1u);
            const LO& drawn = *added.front();
            EXPECT_EQ(drawn.GetKind(), c.kind);
            EXPECT_EQ(drawn.GetBounds(), c.bounds);
            EXPECT_TRUE(drawn.HasFlag(LO::kSelected));
            if (c.kind == LO::kLine) {
                EXPECT_EQ(LO::IsLineSlopePositive(drawn.GetFlags()), c.rising);
            }
        });
        EXPECT_EQ(controls.GetCurrentTool(), ControlMgr::kPointerTool) << "the tool was not locked";
        // One undo is enough here, as the drawing has just been shown to be a single step.
        m_w->GetCommandManager().Undo();
    }

    // With the layout ending at 150, a drawn object ends there too, and a
    // drag that starts below it draws nothing.
    m_w->SetGrid(10, 1, 0);
    // Shortens one part so that the whole layout is 150 high, which the assertion below confirms.
    // Without a known end, the clipped rectangle could not be foretold.
    m_w->GetLayout()->GetPartList().SetPartHeight(1, 60);
    m_w->UpdateWindow(true, true);
    ASSERT_EQ(m_w->GetLayout()->GetPartList().GetTotalHeight(), 150);
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(51243));
    std::set<LO::Key> before = Keys();
    // The drag reaches 175, which is 25 past the end of the layout. The object's bottom is
    // expected at 150, with the other three sides as drawn.
    Draw(600, 120, 650, 175);
    ASSERT_EQ(Added(before).size(), 1u);
    EXPECT_EQ(Added(before).front()->GetBounds(), (Vireo::XRect { 120, 600, 150, 650 }));
    m_w->GetCommandManager().Undo();
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(51243));
    // Taken after the undo, as the base for the drag that draws nothing and for both rounds with
    // the field tool.
    const size_t objects = Store().Count(), steps = m_w->GetCommandManager().UndoCount();
    // The press at 155 lies below the layout's end at 150, so no object is begun even though the
    // tool is set.
    Draw(450, 155, 500, 175);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // A field takes the field chosen for it; cancelled, nothing stays.
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(51247));
    // The dialog comes up once the rectangle is drawn, so its answer has to be queued before the
    // drag.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    Draw(450, 90, 600, 110);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // The tool is chosen again for the second try, so that this drag does not depend on what the
    // cancelled one left in hand.
    controls.SetCurrentTool(ControlMgr::ToolOfCommand(51247));
    Answer([](NSWindow& w) {
        tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
        CocoaPerformClick(tn::test::DialogControl(w, 1));
    });
    // Taken afresh because the earlier set dates from before the rectangle drawn at the layout's
    // end.
    before = Keys();
    Draw(450, 90, 600, 110);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    const Vireo::FieldLayoutObject* field = nullptr;
    for (const LO* o : Added(before))
        if (o->GetKind() == LO::kField)
            field = static_cast<const Vireo::FieldLayoutObject*>(o);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetFieldName(), Vireo::unistring(u"Patients::Remarks"));
    // The field keeps the drawn width of 150 rather than the 253 that the menu command gives.
    EXPECT_EQ(field->GetBounds(), (Vireo::XRect { 90, 450, 110, 600 }));
}

// The saved layout's XML as sqlite3 reads it from a copy of the file,
// leaving out the snapshots kept for undo.
std::string StoredLayoutXML(const std::filesystem::path& file, const char* name)
{
    // The process number in the name keeps test runs going on at the same time from using each
    // other's copy.
    const std::filesystem::path copy
        = std::filesystem::temp_directory_path() / ("newobjects-" + std::to_string(getpid()) + ".tnp12");
    // VACUUM INTO refuses a target that already has content, so a copy left by an earlier run is
    // removed first. It is no error if there is none.
    std::filesystem::remove(copy);
    // Any output is taken as a failure. The caller then gets an empty string, in which no element
    // will be found.
    if (!tn::test::Cli(file, "VACUUM INTO '" + copy.string() + "'", true).empty())
        return {};
    // Rows whose key begins with the byte 3E are left out, as those hold the snapshots. The rest
    // are narrowed to layout XML with the given name in it. The name goes into the SQL as it is,
    // so it must be free of quotes.
    const std::string xml = tn::test::Cli(copy,
        std::string("SELECT CAST(v AS TEXT) FROM store WHERE hex(substr(k, 1, 1)) <> '3E'"
                    " AND instr(CAST(v AS TEXT), '<layout ') > 0 AND instr(CAST(v AS TEXT), 'name=\"")
            + name + "\"') > 0",
        true);
    std::filesystem::remove(copy);
    return xml;
}

// The element of the object with the key in the layout's XML; empty when none.
std::string StoredElement(const std::string& xml, LO::Key key)
{
    // The closing quote and the space are part of the search, so key 1 does not match key 13. The
    // key must be the element's first attribute for this to work.
    const size_t at = xml.find("<object key=\"" + std::to_string(key) + "\" ");
    if (at == std::string::npos)
        return {};
    // Takes the opening tag alone, up to and including its first '>'. With the tag at 100 and the
    // bracket at 150, this is 51 characters. What lies inside the element is not returned.
    return xml.substr(at, xml.find('>', at) - at + 1);
}

// Counts matches that do not overlap. The part must not be empty, since the search would then
// never move on.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search goes on behind the match just found: in "aaaa", the part "aa" is counted twice,
    // not three times.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// One drag makes several objects at once. Each round checks them in the open layout, then commits
// and looks for the same links between them in the saved file.
TEST_F(LayoutNewObjectTest, ThePopoverButtonAndButtonBarToolsDrawTheirObjectsAsOneUndoStep)
{
    ControlMgr& controls = m_w->GetControlMgr();
    constexpr int kButtonTool = 5, kSegmentedBarTool = 12;
    const struct {
        int tool, buttonMode;
        uint8_t kind;
        // What comes with it: one popover, or three segments.
        size_t added;
    } cases[] = {
        { kButtonTool, 1, LO::kPopoverButton, 2 },
        { kSegmentedBarTool, 0, LO::kSegmentedBar, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        m_w->SetGrid(10, 1, 0);
        controls.SetCurrentButtonToolMode(c.buttonMode);
        controls.SetCurrentTool(c.tool);
        const std::set<LO::Key> before = Keys();
        // These are filled in by the check and used once more against the saved XML, after the
        // undo test has finished.
        LO::Key key = LO::kNoObjectKey, popover = LO::kNoObjectKey;
        std::vector<LO::Key> segments;
        OneUndoStep([&] { Draw(450, 90, 630, 120); }, [&] {
            const std::vector<LO*> added = Added(before);
            ASSERT_EQ(added.size(), c.added);
            // Which of the new objects was drawn is told by its kind, since the order of the added
            // ones is not relied on.
            for (const LO* o : added)
                if (o->GetKind() == c.kind)
                    key = o->GetKey();
            ASSERT_NE(key, LO::kNoObjectKey);
            const Vireo::XRect bounds = Object(key).GetBounds();
            EXPECT_EQ(bounds, (Vireo::XRect { 90, 450, 120, 630 }));
            if (c.kind == LO::kPopoverButton) {
                popover = static_cast<const Vireo::ButtonLayoutObject&>(Object(key)).GetPopoverKey();
                // Gives null both when the button's key leads to no object and when it leads to
                // one of another kind, so one assertion covers both.
                const auto* made = dynamic_cast<const Vireo::PopoverLayoutObject*>(Store().GetObject(popover));
                ASSERT_NE(made, nullptr);
                // The popover belongs to the layout itself and is tied to its button by key alone,
                // not by being contained in it.
                EXPECT_TRUE(made->IsTopLevelObject());
                const Vireo::XRect& p = made->GetBounds();
                EXPECT_EQ(p.right - p.left, Vireo::PopoverLayoutObject::kInitialPopoverWidth);
                EXPECT_EQ(p.bottom - p.top, Vireo::PopoverLayoutObject::kInitialPopoverHeight);
                EXPECT_EQ(p.left, bounds.left) << "just below its button";
                // The button ends at 120, so the popover has to begin at 121.
                EXPECT_EQ(p.top, bounds.bottom + 1);
                EXPECT_EQ(made->GetTitleCalc(), Vireo::unistring(u"\"Popover\""));
                EXPECT_EQ(Store().GetActivePopover(), popover) << "opened for its contents";
            } else {
                segments = Store().GetChildren(key);
                ASSERT_EQ(segments.size(), 3u);
                EXPECT_EQ(static_cast<const Vireo::SegmentedBarLayoutObject&>(Object(key)).GetActiveSegment(), 0);
                // The bar is 180 wide, which gives three segments of 60 with their left edges at
                // 450, 510 and 570. The order of GetChildren must be the order from left to right.
                int16_t left = bounds.left;
                for (LO::Key k : segments) {
                    const auto& segment = static_cast<const Vireo::ButtonLayoutObject&>(Object(k));
                    EXPECT_TRUE(segment.IsSegment());
                    EXPECT_GT(segment.GetIconSize(), 0);
                    // The cast is needed because the sum is an int, which may not be narrowed
                    // silently inside braces.
                    EXPECT_EQ(segment.GetBounds(), (Vireo::XRect { 90, left, 120, int16_t(left + 60) }))
                        << "a third of the drawn bar";
                    left = int16_t(left + 60);
                }
            }
        });
        // The saved file holds them.
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        // Read from the file after the commit above, so it shows what was written and not what the
        // window holds.
        const std::string xml = StoredLayoutXML(m_fu->GetHBFile().GetPath(), "Patient Form");
        const std::string element = StoredElement(xml, key);
        EXPECT_NE(element.find(" kind=\"" + std::to_string(c.kind) + "\""), std::string::npos) << element;
        if (c.kind == LO::kPopoverButton) {
            EXPECT_NE(element.find(" popover=\"" + std::to_string(popover) + "\""), std::string::npos) << element;
            EXPECT_NE(StoredElement(xml, popover).find(" kind=\"15\""), std::string::npos);
            // Counting shows that the button got a popover of its own and that the one already in
            // the form was neither reused nor lost.
            EXPECT_EQ(Occurrences(xml, " kind=\"15\""), 2u) << "the form's popover and the new one";
        } else {
            // In the file the segments point back to the bar by its key, so three such references
            // stand for three children.
            EXPECT_EQ(Occurrences(xml, " container=\"" + std::to_string(key) + "\""), 3u);
            for (LO::Key k : segments)
                EXPECT_NE(StoredElement(xml, k).find(" segment=\"1\""), std::string::npos);
        }
        // The commit stayed in layout mode, so the steps are still there to be undone and the next
        // tool starts without these objects.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }
    controls.SetCurrentButtonToolMode(0);
}

// Calls LAY_InitObject directly on objects that never enter the layout, so nothing is left to
// undo. Just the prototype field is changed, and it is put back at the end.
TEST_F(LayoutNewObjectTest, EachKindStartsWithItsOwnDefaults)
{
    // The prototype field's flags, some of which a text does not take.
    Vireo::FieldLayoutObject& prototype = m_w->GetSelectionPropMgr().GetSelectionAttrs().GetFieldObject();
    // The prototype belongs to the window's selection attributes and not to this test, so its
    // flags are kept to be restored.
    const uint32_t flags = prototype.GetFlags();
    // Six flags are set, of which a text must take three. Being hidden in table view, selected or
    // locked must not pass from the prototype to a new text.
    prototype.SetFlags(LO::kAnchorLeft | LO::kAnchorTop | LO::kSlideUp | LO::kHiddenInTable | LO::kSelected | LO::kLocked);
    using P = Vireo::ParagraphStyle;
    const struct {
        uint8_t kind;
        // No value means that the row makes no claim about the alignment, not that there must be
        // none.
        std::optional<P::Justification> justification;
    } cases[] = {
        { LO::kText, std::nullopt },
        { LO::kTabControl, P::kLeft },
        { LO::kTabPanel, P::kCenter },
        { LO::kExternal, std::nullopt },
        { LO::kRectangle, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        std::unique_ptr<LO> object = LO::Create(c.kind);
        ASSERT_TRUE(object);
        // New for each kind, so that the alignment set for a tab control cannot show up in the
        // rows after it.
        TSelectionAttrs attrs;
        LAY_InitObject(*m_w, c.kind, { 10, 20, 30, 40 }, *object, attrs);
        // The rectangle passed in is left, top, width, height, while XRect is top, left, bottom,
        // right. So 10, 20, 30, 40 becomes top 20, left 10, bottom 20 + 40 = 60 and right 10 + 30
        // = 40.
        EXPECT_EQ(object->GetBounds(), (Vireo::XRect { 20, 10, 60, 40 }));
        // Every kind gets the line height of its text.
        Vireo::TLayoutObjectAttrs measured = attrs;
        // Cleared first, so that the height compared below is really measured anew from the text
        // attributes and not carried over with the copy.
        measured.SetLineHeight(0);
        LAY_SetLineHeightOfText(m_fu->GetFile(), measured);
        EXPECT_GT(attrs.GetLineHeight(), 0);
        EXPECT_EQ(attrs.GetLineHeight(), measured.GetLineHeight());
        if (c.justification) {
            EXPECT_EQ(attrs.GetParaStyle().justification, *c.justification);
            // The value by itself is not enough: the mask must also say that the alignment is set,
            // as left could otherwise be a mere starting value.
            EXPECT_TRUE(attrs.GetParaStyle().mask & P::kMaskAlignment);
        }
        if (c.kind == LO::kText) {
            // These are the three flags left of the six given to the prototype above.
            EXPECT_EQ(object->GetFlags(), uint32_t(LO::kAnchorLeft | LO::kAnchorTop | LO::kSlideUp));
        }
        if (c.kind == LO::kTabControl) {
            EXPECT_EQ(static_cast<const Vireo::TabLayoutObject&>(*object).GetWidthUnit(), 2) << "points";
        }
        if (c.kind == LO::kExternal) {
            EXPECT_EQ(static_cast<const Vireo::ExternalLayoutObject&>(*object).GetExternalFlags(), 0x1u | 0x4u | 0x8u);
        }
    }
    prototype.SetFlags(flags);
}

// Each row adds one object at a given place and compares its container and style name. Theme,
// local styles and active panel are set up on the open layout and thrown away with it at the end
// of the row.
TEST_F(LayoutNewObjectTest, NewFieldsAndTextsTakeTheStyleOfThePortalOrPartTheyLandIn)
{
    namespace C = Vireo::ContainmentStyle;
    // Keys of objects in the "Patient Form" layout. The panel has to be made active on the tab
    // control before a field can land in it.
    constexpr LO::Key kTabs = 13, kInvoicesPanel = 22, kAppointmentsPortal = 15;
    using Part = Vireo::LayoutPart;
    // Separate bits, so that a row can ask for both styles to be deleted with 1 | 2 = 3.
    constexpr int kPartStyle = 1, kSummaryStyle = 2;
    const struct {
        const char16_t* layout;
        const char* theme; // null: the layout's own
        bool pasteText;
        // Left, top, width and height. Rows that paste text use the first two alone and leave the
        // size at 0.
        Vireo::CoordRect at; // a field's rectangle, or where the text is pasted
        bool onInvoices;
        int deleted; // the styles deleted from the layout's theme
        LO::Key container;
        // An empty name means that the place gives no style and the object keeps none by name.
        std::string style;
    } cases[] = {
        // The portal's first row: the edit-box style of portals.
        { u"Patient Form", nullptr, false, { 600, 272, 60, 18 }, false, 0, kAppointmentsPortal,
            C::GetStyleNameString(C::kPortalEditBox) },
        // On a panel, outside its portal: no style of its own.
        { u"Patient Form", nullptr, false, { 21, 300, 8, 20 }, true, 0, kInvoicesPanel, "" },
        { u"Patient Form", nullptr, false, { 450, 45, 100, 12 }, false, 0, LO::kNoObjectKey,
            C::GetTextObjectStyleNameForPart(*Vireo::TNTheme::Modern(), Part::kHeader, true) },
        // In the body the kind's own style stays.
        { u"Patient Form", nullptr, false, { 450, 100, 100, 18 }, false, 0, LO::kNoObjectKey, "" },
        { u"Appointments by Patient", Vireo::TNTheme::kModernName, true, { 450, 102, 0, 0 }, false, 0,
            LO::kNoObjectKey, C::GetTextObjectStyleNameForPart(*Vireo::TNTheme::Modern(), Part::kLeadingSubSummary, false) },
        // The theme lacks the part's style: the leading summaries' one,
        // unless it lacks that too.
        { u"Appointments by Patient", Vireo::TNTheme::kModernName, true, { 450, 102, 0, 0 }, false, kPartStyle,
            LO::kNoObjectKey, C::GetStyleNameString(C::kLeadingSummary) },
        { u"Appointments by Patient", Vireo::TNTheme::kModernName, true, { 450, 102, 0, 0 }, false,
            kPartStyle | kSummaryStyle, LO::kNoObjectKey, "" },
        // The classic theme has no part styles.
        { u"Appointments by Patient", nullptr, true, { 450, 102, 0, 0 }, false, 0, LO::kNoObjectKey,
            C::GetStyleNameString(C::kLeadingSummary) },
        { u"Patient Form", Vireo::TNTheme::kClassicName, false, { 450, 45, 100, 12 }, false, 0, LO::kNoObjectKey, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Vireo::unistring(c.layout).ToUTF8() << " " << c.at.left << "," << c.at.top << " "
                                        << (c.theme ? c.theme : "") << " deleted " << c.deleted);
        ASSERT_FALSE(m_w->GotoLayout(LayoutKey(c.layout)));
        m_w->UpdateWindow(true, true);
        // Needed in every row, because the previous one ended by reverting its layout.
        ASSERT_FALSE(m_w->OpenLayout(true));
        Vireo::TNLayout& layout = *m_w->GetLayout();
        if (c.theme)
            ASSERT_FALSE(layout.OnThemeChange(c.theme));
        if (c.deleted) {
            // The local styles are taken out as a copy, so the deletions have no effect until
            // SetLocalStyles hands them back.
            Vireo::ThemeDef local = layout.GetLocalStyles();
            if (c.deleted & kPartStyle)
                local.DeleteStyle(C::GetTextObjectStyleNameForPart(layout.GetTheme(), Part::kLeadingSubSummary, false), LO::kText);
            if (c.deleted & kSummaryStyle)
                local.DeleteStyle(C::GetStyleNameString(C::kLeadingSummary), LO::kText);
            layout.SetLocalStyles(local);
        }
        if (c.onInvoices)
            ASSERT_TRUE(Store().SetActivePanel(kTabs, kInvoicesPanel));
        // Brings the window up to date with the new theme, styles and panel before an object is
        // placed, so that it lands in what is then showing.
        m_w->UpdateWindow(true, true);
        const std::set<LO::Key> before = Keys();
        if (c.pasteText) {
            // Cleared so that the text is all there is to paste and no layout objects from before
            // can be taken instead.
            ASSERT_TRUE(XScrap::Clear());
            ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"Visits")));
            PressAt(c.at.left, c.at.top);
            LayoutCommands::Handle(*m_w, kPaste);
        } else {
            // Adds the field as if drawn, but without the mouse or the dialog. The missing key
            // stands for failure.
            ASSERT_NE(LAY_AddDrawnObject(*m_w, LO::kField, c.at, false), LO::kNoObjectKey);
        }
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front()->GetContainer(), c.container);
        EXPECT_EQ(added.front()->GetStyle().styleName, c.style);
        if (!c.style.empty()) {
            // The expected style must also be one that the layout can apply to this kind of
            // object. The fields here are edit boxes, so they are checked as such.
            EXPECT_TRUE(C::CanApplyStyle(layout, c.style, added.front()->GetKind() == LO::kText ? uint8_t(LO::kText) : uint8_t(S::kFieldEditBox)));
        }
        // The selection is dropped before the layout is reverted, since it names the object that
        // is about to go.
        m_w->GetSelectionViewManager()->ClearSelection();
        (void)m_w->RevertLayout();
    }

    // In a portal, a field given a container field takes the portal's
    // container style, and loses it for a field of another kind.
    ASSERT_FALSE(m_w->GotoLayout(LayoutKey(u"Patient Form")));
    m_w->UpdateWindow(true, true);
    // The same place as in the table's first row, so the field lands in the appointments portal
    // and starts as an edit box there.
    const LO::Key drawn = LAY_AddDrawnObject(*m_w, LO::kField, { 600, 272, 60, 18 }, false);
    ASSERT_NE(drawn, LO::kNoObjectKey);
    auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(drawn));
    ASSERT_EQ(field.GetContainer(), kAppointmentsPortal);
    // The rows build on each other, as they change one and the same field. Date follows Scan to
    // show the container style being replaced, and the popup menu follows the edit box to show a
    // style being taken away.
    const struct {
        const char16_t* name;
        uint8_t display;
        std::string style;
    } fields[] = {
        { u"Appointments::Scan", Vireo::FieldLayoutObject::kEditBox, C::GetStyleNameString(C::kPortalContainer) },
        { u"Appointments::Date", Vireo::FieldLayoutObject::kEditBox, C::GetStyleNameString(C::kPortalEditBox) },
        { u"Appointments::Date", Vireo::FieldLayoutObject::kPopupMenu, "" },
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(Vireo::unistring(f.name).ToUTF8() + " " + std::to_string(f.display));
        field.SetFieldName(f.name);
        field.SetDisplayType(f.display);
        // Comes after both setters, because the style depends on the field and on its display
        // type. Setting them does not choose the style by itself.
        LAY_ApplyContainmentStyle(*m_w->GetLayout(), field, false, false, &m_w->GetFileUser());
        EXPECT_EQ(field.GetStyle().styleName, f.style);
    }
}

// Pastes the same two fields after a copy and after a cut. The distance from the originals tells
// the two apart: 9 after copying and 0 after cutting.
TEST_F(LayoutNewObjectTest, CopiedObjectsPasteBesideThemAndCutObjectsWhereTheyWere)
{
    // Put there first so that the later check can show the copy replacing the whole clipboard, not
    // just adding layout objects next to the old text.
    ASSERT_TRUE(XScrap::PutText(Vireo::unistring(u"old text")));
    EXPECT_FALSE(LayoutCommands::IsEditCommandEnabled(*m_w, kCopy)) << "nothing selected";
    SelectionViewManager& selection = *m_w->GetSelectionViewManager();
    selection.SetSelection({ kLastName, kFirstName });
    ASSERT_TRUE(LayoutCommands::IsEditCommandEnabled(*m_w, kCopy));
    ASSERT_TRUE(LayoutCommands::IsEditCommandEnabled(*m_w, kCut));
    // A full copy of the layout, used to show that copying changes nothing. It also still holds
    // both originals once the cut has removed them from the window's layout.
    const Vireo::TNLayout original = *m_w->GetLayout();
    LayoutCommands::Handle(*m_w, kCopy);
    EXPECT_TRUE(m_w->GetLayout()->SameAs(original));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), 0u) << "copying is no layout change";
    ASSERT_TRUE(XScrap::TestScrap(kScrapTypeLayoutXML));
    EXPECT_FALSE(XScrap::TestScrap(XScrap::kType_utxt)) << "the old clipboard is replaced";

    // Each pasted object is its original 9 points right and down, with
    // the same field, size and style.
    const auto pasteAndCheck = [&](int offset) {
        const std::set<LO::Key> before = Keys();
        LayoutCommands::Handle(*m_w, kPaste);
        const std::vector<LO*> added = Added(before);
        ASSERT_EQ(added.size(), 2u);
        for (const LO* copy : added) {
            // The cast to a reference throws if something other than a field was pasted, so a
            // wrong kind cannot go unnoticed.
            const auto& field = dynamic_cast<const Vireo::FieldLayoutObject&>(*copy);
            const auto& last = static_cast<const Vireo::FieldLayoutObject&>(*original.GetObjectStore().GetObject(kLastName));
            // Pasted objects have new keys, so the original is recognised by its field name:
            // whatever is not the last name must be the first name.
            const LO::Key source = field.GetFieldName() == last.GetFieldName() ? kLastName : kFirstName;
            const Vireo::XRect& from = original.GetObjectStore().GetObject(source)->GetBounds();
            const Vireo::XRect& b = copy->GetBounds();
            EXPECT_EQ(b.left, from.left + offset);
            EXPECT_EQ(b.top, from.top + offset);
            EXPECT_EQ(b.Width(), from.Width());
            EXPECT_EQ(b.Height(), from.Height());
            EXPECT_EQ(copy->GetStyle(), original.GetObjectStore().GetObject(source)->GetStyle());
            EXPECT_TRUE(copy->HasFlag(LO::kSelected));
        }
    };
    pasteAndCheck(9);

    // Cut takes the originals away in one step; they paste back in place.
    selection.SetSelection({ kLastName, kFirstName });
    // Counted after the first paste, so it includes the two copies. The cut must take away exactly
    // the two originals.
    const size_t objects = Store().Count();
    OneUndoStep([&] { LayoutCommands::Handle(*m_w, kCut); }, [&] {
        EXPECT_EQ(Store().Count(), objects - 2);
        EXPECT_EQ(Store().GetObject(kLastName), nullptr);
        EXPECT_EQ(Store().GetObject(kFirstName), nullptr);
    });
    // Compared with the places from before the cut. The copies from the first paste are still 9
    // away and play no part in this.
    pasteAndCheck(0);
}

// Pure geometry, so it needs no window. A turned text that has grown keeps the edge where its text
// begins or ends, and is then kept between 0 and the layout's limits.
TEST(TextObjectUpdaterTest, TurnedTextKeepsItsAnchorAndStaysInsideTheLayout)
{
    // Start 100,100 60 x 20; the grown text is 80 x 30 before turning.
    const Vireo::CoordRect start { 100, 100, 60, 20 };
    const struct {
        // In tenths of a degree: 900, 1800 and 2700 are the quarter, half and three-quarter turns.
        int16_t rotation;
        int justification;
        // The first row keeps left 100 and bottom 120, so its top is 120 - 30 = 90. The second
        // keeps right 160, so its left is 160 - 80 = 80. In the fourth the middle stays at 110 and
        // the height is 80, so its top is 110 - 40 = 70.
        double left, top;
    } cases[] = {
        { 1800, 3, 100, 90 },   // right-justified: left and bottom stay
        { 1800, 1, 80, 90 },    // left-justified: right and bottom stay
        { 900, 1, 100, 40 },    // bottom stays
        { 900, 2, 100, 70 },    // middle stays
        { 2700, 1, 130, 100 },  // right and top stay
        { 2700, 3, 130, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation * 10 + c.justification);
        // At a quarter or three-quarter turn the text runs vertically, so its 80 x 30 take up 30
        // across and 80 down. A half turn leaves the size as it is.
        const bool upright = c.rotation != 1800;
        Vireo::CoordRect r { 0, 0, upright ? 30.0 : 80.0, upright ? 80.0 : 30.0 };
        // The rectangle comes in with its size alone and is given its place here. The last value
        // is the height of the layout, large enough not to matter in these rows.
        TextObjectUpdater::PlaceRotated(r, start, c.rotation, c.justification, 1000);
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.top, c.top);
    }

    // Past the bottom or the far edge a turned text moves in; one larger
    // than the layout keeps its size at 0.
    Vireo::CoordRect low { 0, 0, 30, 80 };
    // With its top kept at 950 the text would end at 1030. It has to move up by 30, to 920, to end
    // at the limit of 1000.
    TextObjectUpdater::PlaceRotated(low, { 100, 950, 20, 40 }, 2700, 1, 1000);
    EXPECT_DOUBLE_EQ(low.top, 920);
    Vireo::CoordRect wide { 0, 0, 80, 30 };
    // With its left kept at 31990 the text would end at 32070, so it moves 70 to the left.
    TextObjectUpdater::PlaceRotated(wide, { 31990, 10, 20, 30 }, 1800, 3, 1000);
    EXPECT_DOUBLE_EQ(wide.Right(), 32000);
    Vireo::CoordRect tall { 0, 0, 30, 2000 };
    // Keeping the bottom at 40 would put the top at -1960. The top goes to 0 and the height of
    // 2000 is kept, although it runs past the layout's 1000.
    TextObjectUpdater::PlaceRotated(tall, { 10, 10, 20, 30 }, 900, 3, 1000);
    EXPECT_DOUBLE_EQ(tall.top, 0);
    EXPECT_DOUBLE_EQ(tall.height, 2000);

    Vireo::CoordRect fractional { 10.2, 10.7, 5.1, 4 };
    // Each edge moves outward to a whole unit. Across, 10.2 to 15.3 becomes 10 to 16, a width of
    // 6; down, 10.7 to 14.7 becomes 10 to 15, a height of 5. Rounding the size by itself would
    // give 4 for the height and cut the text.
    TextObjectUpdater::SnapOutward(fractional);
    EXPECT_EQ(fractional, (Vireo::CoordRect { 10, 10, 6, 5 }));
}

}

namespace {

// Adds what is needed to type into a text object in place: the Escape key, a true double click,
// and a way to find a label to work on.
class LayoutTextTest : public LayoutNewObjectTest {
protected:
    void Escape()
    {
        m_app.keyDown("\x1b", 53);
        // The key is handled while the application runs, so it is given a moment before the window
        // is brought up to date and the caller looks at the result.
        m_app.runFor(0.05);
        m_w->UpdateWindow();
    }
    void DoubleClickAt(const CGPoint& p)
    {
        // A double click is a complete single click followed by a second press that carries a
        // click count of 2. The press alone would lack the first click.
        ClickAt(p);
        // Built by hand because the count of 2 has to be part of the event itself.
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDown, p, 0, 0, Native().windowNumber(), 2));
        m_app.mouseUp(Native(), p);
        m_app.runFor(0.05);
        m_w->UpdateWindow();
    }
    bool Editing() { return LAY_IsEditingLayoutText(*m_w); }
    // A field's label beside it.
    LO* FirstText()
    {
        // Takes the first ungrouped text that has a view and lies below 60, in the store's order.
        // Callers must be ready for null.
        for (LO* o : Store().GetAllObjects())
            if (o->GetKind() == LO::kText && !o->GetOwningGroup() && ViewOf(o->GetKey()) && o->GetBounds().top > 60)
                return o;
        return nullptr;
    }
    // The cast is not checked, so the object passed in must be a text object.
    static std::string TextOf(const LO& o) { return static_cast<const Vireo::TextLayoutObject&>(o).GetText().ToUTF8(); }
};

}

// Runs the same typing twice, ended by Escape and by a click elsewhere. Creating the object,
// typing and ending the edit must together make one step.
TEST_F(LayoutTextTest, TheTextToolMakesATextObjectAndItsTypedTextIsOneUndoStep)
{
    ControlMgr& controls = m_w->GetControlMgr();
    // Escape and a click outside both end the edit and keep the text.
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape ? "Escape" : "click outside");
        // The tool is set in both rounds, since it drops back to the pointer after the first.
        controls.SetCurrentTool(ControlMgr::ToolOfCommand(51241));
        const std::set<LO::Key> before = Keys();
        OneUndoStep(
            [&] {
                ClickAt(LayoutPoint(450, 100));
                ASSERT_TRUE(Editing());
                Type("Hello");
                // The text is typed into a copy of the object's view, in its place.
                auto* host = dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView());
                // The host keeps both views during the edit: the hidden original and a clone that
                // holds the text view. The checks below depend on all of these being there.
                ASSERT_TRUE(host && host->GetClone() && host->GetActiveTextView());
                EXPECT_EQ(host->GetActiveTextView()->GetParent(), host->GetClone());
                ASSERT_TRUE(host->GetOriginalView() && host->GetOriginalView()->GetLayoutObject());
                // Ties the hidden view to the object being edited, so that it cannot be the view
                // of some other text.
                EXPECT_EQ(host->GetOriginalView()->GetLayoutObject()->GetKey(), Active()->GetObjectKey());
                EXPECT_FALSE(host->GetOriginalView()->IsVisible()) << "the copy stands in for it";
                // The copy widens with the typing instead of wrapping it.
                ASSERT_TRUE(Active()->GetText());
                EXPECT_FALSE(Active()->GetText()->IsMultiLine());
                EXPECT_GT(host->GetFrame().width, 25);
                // Either way the edit must be over before the function returns, as the typed text
                // is checked right after it.
                if (escape)
                    Escape();
                else
                    ClickAt(LayoutPoint(600, 20));
                EXPECT_FALSE(Editing());
            },
            [&] {
                const std::vector<LO*> added = Added(before);
                ASSERT_EQ(added.size(), 1u);
                EXPECT_EQ(added.front()->GetKind(), LO::kText);
                EXPECT_EQ(TextOf(*added.front()), "Hello");
                const Vireo::XRect& b = added.front()->GetBounds();
                // The new object begins at the click instead of being centred on it, as pasted
                // text is.
                EXPECT_NEAR(b.left, 450, 2);
                EXPECT_GT(b.right - b.left, 25) << "a new object grows to its text";
                EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
            });
        EXPECT_EQ(controls.GetCurrentTool(), ControlMgr::kPointerTool) << "the tool was not locked";
        // Removes the object again, so that the second round clicks on the same empty spot.
        m_w->GetCommandManager().Undo();
    }
}

// An object does exist while the edit is open. If nothing is typed, it must vanish with no trace
// in the layout, the undo stack or the changed state.
TEST_F(LayoutTextTest, ANewTextObjectLeftEmptyGoesAgainWithoutAnUndoStep)
{
    ControlMgr& controls = m_w->GetControlMgr();
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    // A full copy, since equal counts alone would not show a small change left behind in some
    // other object.
    const Vireo::TNLayout before = *m_w->GetLayout();
    const std::set<LO::Key> keys = Keys();
    // By the text tool and by Insert > Text.
    for (const bool tool : { true, false }) {
        SCOPED_TRACE(tool ? "tool" : "command");
        if (tool) {
            controls.SetCurrentTool(ControlMgr::ToolOfCommand(51241));
            ClickAt(LayoutPoint(450, 100));
        } else {
            // The command has no click of its own and starts the edit at the recorded press, at
            // the same place as the tool.
            PressAt(450, 100);
            EXPECT_TRUE(Enabled(51263));
            LAY_HandleCommand(*m_w, 51263);
            m_w->UpdateWindow();
        }
        ASSERT_TRUE(Editing());
        // Shows that the object was really made, so that its absence after Escape means that it
        // was removed.
        EXPECT_EQ(Added(keys).size(), 1u);
        Escape();
        EXPECT_FALSE(Editing());
        EXPECT_TRUE(Added(keys).empty());
        EXPECT_EQ(undo.UndoCount(), 0u);
        EXPECT_TRUE(m_w->GetLayout()->SameAs(before));
        EXPECT_FALSE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
    }
}

// Opens the same label three times: left unchanged, with a character added, and locked.
TEST_F(LayoutTextTest, ADoubleClickEditsATextObjectInPlace)
{
    LO* text = FirstText();
    ASSERT_TRUE(text);
    // Later checks look the object up by its key instead of going through the pointer found above.
    const LO::Key key = text->GetKey();
    const std::string old = TextOf(*text);
    // An unfilled object takes clicks on its edge, here away from its knobs.
    const CGPoint over = PointAt(key, { double(text->GetBounds().Width()) / 4, 1 });
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();

    // Left unchanged: no undo step.
    DoubleClickAt(over);
    ASSERT_TRUE(Editing());
    EXPECT_TRUE(Active()->IsLayoutText());
    Escape();
    EXPECT_FALSE(Editing());
    // Opening and closing an edit is not a change in itself, so the stack must still be empty.
    EXPECT_EQ(undo.UndoCount(), 0u);
    EXPECT_EQ(TextOf(Object(key)), old);

    OneUndoStep(
        [&] {
            // The same point serves again, as the first edit left the text and its place
            // unchanged.
            DoubleClickAt(over);
            ASSERT_TRUE(Editing());
            Type("!");
            Escape();
        },
        [&] { EXPECT_EQ(TextOf(Object(key)), old + "!"); });
    EXPECT_EQ(TextOf(*Stored(key)), old + "!") << "saving the layout keeps the text";

    // A locked object is not edited.
    Store().SetFlags(key, Object(key).GetFlags() | LO::kLocked);
    // Brings the window up to date with the lock, which was set straight in the store and not by a
    // command.
    m_w->UpdateWindow(true, true);
    DoubleClickAt(over);
    EXPECT_FALSE(Editing());
}

namespace {

// The field tool dragged from the status area onto the layout: the field
// follows the pointer, snapped unless Command is held, and the window
// scrolls at the bottom edge; let go over the layout it is specified as one
// undo step, let go outside it nothing stays.
TEST_F(LayoutNewObjectTest, AFieldDraggedFromTheFieldToolStaysOnlyWhenLetGoOverTheLayout)
{
    // All three guide flags are turned off, so that the grid is the one thing the field can snap
    // to and the checks on multiples of 20 hold.
    for (uint32_t f : { 1u, 2u, 4u })
        m_w->SetGuideFlag(f, false);
    m_w->SetGrid(20, 1, 1);
    m_w->SetGridFlag(2, true);
    LayoutView& lv = *m_w->GetDocViewController()->GetLayoutView();
    // Converts through the layout view itself and not from an object's place. It also gives points
    // outside the layout, such as x -200.
    const auto over = [&](double x, double y) { return PointIn(lv, { x, y }); };
    // The events just wait in the queue. The tracking call reads them itself, so a whole drag has
    // to be queued before the call is made.
    const auto queue = [&](NSEventType type, const CGPoint& p, NSUInteger modifiers = 0) {
        m_app.inject(NSEvent::mouseEvent(type, p, modifiers, 0, Native().windowNumber(), 1));
    };
    Vireo::CommandManagerBase& undo = m_w->GetCommandManager();
    const size_t objects = Store().Count(), steps = undo.UndoCount();

    // Dragged to the bottom edge the window scrolls; let go left of the
    // layout nothing stays and no step is left.
    ScrollView& scroll = *m_w->GetScrollerViewController()->GetScrollView();
    IView& content = *scroll.GetDocumentView();
    const Vireo::CoordRect visible = content.GetVisibleBounds();
    // A point 3 above the lower edge of what is visible, close enough to start the scrolling. It
    // is turned into the layout view's coordinates because that is what the helper above takes.
    const Vireo::CoordPoint bottom = content.ConvertPointToView({ visible.left + 300, visible.Bottom() - 3 }, &lv);
    const double scrolledBefore = scroll.GetScrollPosition().y;
    queue(NSEventTypeLeftMouseDragged, over(300, 100));
    queue(NSEventTypeLeftMouseDragged, over(bottom.x, bottom.y));
    queue(NSEventTypeLeftMouseUp, over(-200, 100));
    // What comes back is true when no field was made and false on success, as the cases below
    // show.
    EXPECT_TRUE(bool(LMU_LAY_TrackNewFieldCommand::LAY_TrackNewField(*m_w, {}))) << "refused";
    EXPECT_GT(scroll.GetScrollPosition().y, scrolledBefore);
    EXPECT_EQ(Store().Count(), objects);
    EXPECT_EQ(undo.UndoCount(), steps);
    // Undoes the scrolling so that the points used below are in view again. Scrolling is no undo
    // step, so the counts are unaffected.
    scroll.ScrollTo({ 0, 0 }, true);
    m_w->UpdateWindow();

    const struct {
        // Command held down turns the snapping off for that drag; with no key held the field goes
        // to the grid.
        NSUInteger modifiers;
        bool snapped;
    } cases[] = { { NSEventModifierFlagCommand, false }, { 0, true } };
    size_t step = steps;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snapped);
        Answer([](NSWindow& w) {
            tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
            CocoaPerformClick(tn::test::DialogControl(w, 1));
        });
        const std::set<LO::Key> before = Keys();
        // The tool's press is the event being handled.
        queue(NSEventTypeMouseMoved, over(300, 100));
        // Lets the application take the mouse event before the drags are queued. Were they queued
        // already, they would be used up here and not reach the tracking.
        m_app.runFor(0.05);
        queue(NSEventTypeLeftMouseDragged, over(300, 100));
        queue(NSEventTypeLeftMouseDragged, over(345, 133), c.modifiers);
        // The release lies 2 further than the last drag, which shows that the field ends where the
        // button was let go: at 347,135, not 345,133.
        queue(NSEventTypeLeftMouseUp, over(347, 135), c.modifiers);
        EXPECT_FALSE(bool(LMU_LAY_TrackNewFieldCommand::LAY_TrackNewField(*m_w, {})));
        const LO* field = nullptr;
        for (const LO* o : Added(before))
            if (o->GetKind() == LO::kField)
                field = o;
        ASSERT_NE(field, nullptr);
        const Vireo::XRect b = field->GetBounds();
        EXPECT_EQ(b.Width(), 79);
        if (c.snapped) {
            // Either edge may be the one that was drawn to the grid. With a width of 79, not both
            // can be on a multiple of 20.
            EXPECT_TRUE(b.left % 20 == 0 || b.right % 20 == 0) << b.left << "-" << b.right;
            EXPECT_TRUE(b.top % 20 == 0 || b.bottom % 20 == 0) << b.top << "-" << b.bottom;
        } else {
            EXPECT_EQ(b.left, 347);
            EXPECT_EQ(b.top, 135);
        }
        // Counts on from round to round, as the steps are not undone here: each field adds exactly
        // one.
        EXPECT_EQ(undo.UndoCount(), ++step);
    }
}


// Let go near the line of another field, the guide that showed the line
// goes with the drag: none stays drawn over the layout.
TEST_F(LayoutNewObjectTest, NoDynamicGuideStaysOnceTheToolsFieldIsLetGo)
{
    // Leaves the dynamic guides as the one kind switched on, so that whatever the field is drawn
    // to comes from them.
    for (uint32_t f : { 1u, 2u })
        m_w->SetGuideFlag(f, false);
    m_w->SetGuideFlag(4, true);
    LayoutView& lv = *m_w->GetDocViewController()->GetLayoutView();
    const auto over = [&](double x, double y) { return PointIn(lv, { x, y }); };
    const auto queue = [&](NSEventType type, const CGPoint& p) {
        m_app.inject(NSEvent::mouseEvent(type, p, 0, 0, Native().windowNumber(), 1));
    };
    Answer([](NSWindow& w) {
        tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, "Remarks");
        CocoaPerformClick(tn::test::DialogControl(w, 1));
    });
    // Taken as a copy before the drag, as the line that the new field is brought close to.
    const Vireo::XRect lastName = Object(kLastName).GetBounds();
    const std::set<LO::Key> before = Keys();
    queue(NSEventTypeMouseMoved, over(500, lastName.top + 40));
    m_app.runFor(0.05);
    queue(NSEventTypeLeftMouseDragged, over(500, lastName.top + 40));
    // Within 2 of the last name's top, near enough for its guide to show, and the release comes 1
    // nearer still.
    queue(NSEventTypeLeftMouseDragged, over(502, lastName.top + 2));
    queue(NSEventTypeLeftMouseUp, over(502, lastName.top + 1));
    EXPECT_FALSE(bool(LMU_LAY_TrackNewFieldCommand::LAY_TrackNewField(*m_w, {})));
    const LO* field = nullptr;
    for (const LO* o : Added(before))
        if (o->GetKind() == LO::kField)
            field = o;
    ASSERT_NE(field, nullptr);
    // Confirms that the field did end up by that line. Without it, an empty list of guides could
    // simply mean that none was ever shown.
    EXPECT_LE(std::abs(field->GetBounds().top - lastName.top), 4) << "near the last name's line";
    EXPECT_TRUE(m_w->GetSelectionViewManager()->GetDynamicGuides().empty());
}

}
