// The layout-mode commands of the selection over a real window on a copy
// of the primary file: the colour dialog and the colour and line-width
// groups, the formats of the window's attributes and specifying a field
// again, each one undo step that the stored layout shows.
#include "DialogControls.h"
#include "LayoutModeFixture.h"

#include "app/MenuState.h"
#include "dialogs/CSpecifyFieldDialog.h"
#include "framework/CMacCmdUI.h"
#include "framework/CocoaBridge.h"
#include "framework/XDoColorDialog.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/CMacCmdTarget.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_ContextMenu.h"
#include "layoutmode/PropBase.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/SelectionPropMgr.h"

#include "AppKit/NSColorWell.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/IPictFormat.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using tn::test::kFirstName;
using tn::test::kLastName;
using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

// Plain command numbers, handed to Enabled and LAY_HandleCommand as they are, unlike the grouped
// commands that Indexed builds.
constexpr uint32_t kSpecifyField = 51221, kLineColorDialog = 54282, kFillColorDialog = 54283;
// Keys of objects in the layout under test. The tests cast the objects of kLastName, kBirthDate
// and kPhoto to fields without a check, so these keys must go on naming field objects.
constexpr LO::Key kLastNameLabel = 3, kBirthDate = 8, kPhoto = 35;

// Builds the command of one item in a group. The tests use group 0x20 for line widths, 0x21, 0x22
// and 0x23 for fill, line and text swatches, and 0x24 for line styles, so Indexed(0x21, 67) is
// swatch 67 as a fill.
uint32_t Indexed(uint32_t group, int index) { return XIndexedCmd_Make(XIndexedCmd_GroupOf(group), index); }

// Takes components from 0 to 255 and scales them to 0 to 1, so 0xFD becomes 253 / 255, about
// 0.992. The colour is opaque.
S::Color Rgb(int r, int g, int b)
{
    S::Color c;
    c.red = float(r) / 255.0f;
    c.green = float(g) / 255.0f;
    c.blue = float(b) / 255.0f;
    c.alpha = 1;
    return c;
}

// Sends layout-mode commands to the fixture's window and compares the live objects, the undo count
// and often the stored layout with what is expected. A test selects objects by key, then runs the
// command as the first callback of OneUndoStep and checks its effect in the second. Commands that
// open a dialog need their reply queued beforehand, through Answer or NSModalAnswers, because the
// dialog runs inside the command.
class LayoutCommandEntryTest : public tn::test::LayoutModeTest {
protected:
    // A text object with a merge field, and a field of five repetitions.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        auto text = std::make_unique<Vireo::TextLayoutObject>();
        text->SetText(u"Born <<Patients::BirthDate>>");
        text->SetBounds({ 500, 20, 520, 300 });
        // The store takes the object over and reports the key it gave it, by which the tests
        // select this text later.
        ASSERT_FALSE(form.GetObjectStore().AddObject(std::move(text), 0, &kMergeText));
        Vireo::DBSchema& schema = m_fu->GetSchema();
        Vireo::DBFieldDefinition notes;
        // The five repetitions are what the Remarks cases of the specify-field test count against.
        notes.repetitions = 5;
        uint64_t key = 0;
        ASSERT_FALSE(schema.CreateField(schema.FindTable(u"Patients"), u"Remarks", notes, key));
    }
    // Zero until PrepareLayout has run; unlike the constants above, this key is known only once
    // the object has been added.
    LO::Key kMergeText = 0;
    // Looks at the object's own local style in its normal state. The result is null when nothing
    // is set there.
    static const S::Value* Local(const LO& object, S::Property property)
    {
        return object.GetStyle().local.Get(S::kSelf, S::kNormal, property);
    }
    static S::Color LocalColor(const LO& object, S::Property property)
    {
        // A missing value, or one that is no colour, gives a default colour. The type is checked
        // first because std::get throws on another alternative.
        const S::Value* value = Local(object, property);
        return value && std::holds_alternative<S::Color>(*value) ? std::get<S::Color>(*value) : S::Color {};
    }
    // The dialog's next run takes this action.
    static void Answer(std::function<void(NSWindow&)> action, NSModalResponse response = NSModalResponseStop)
    {
        // The action is copied into the queued answer, which outlives this call. What the action
        // itself captured by reference must still exist when the command opens the dialog.
        NSModalAnswers::push({ response, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    static NSView* Control(NSWindow& w, NSInteger tag) { return tn::test::DialogControl(w, tag); }
    static std::vector<std::string> Rows(NSWindow& w, NSInteger tag) { return tn::test::DialogListRows(w, tag); }
    static void Pick(NSWindow& w, const std::string& name) { tn::test::DialogPickRow(w, CSpecifyFieldDialog::kFieldList, name); }
    // Presses a control by its tag. In the field dialog the tests use tag 1 to accept and 2 to
    // cancel.
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(Control(w, tag)); }
};

TEST_F(LayoutCommandEntryTest, ColoursAndLineWidthsReachTheSelectionAsOneUndoStepEach)
{
    const S::Color orange = Rgb(0xFD, 0x9A, 0x00); // palette 67
    const S::Color picked = Rgb(0x12, 0x34, 0x56);
    const struct {
        const char* what;
        uint32_t id;
        bool dialog;
        S::Property property;
        S::Color expected;
        // The dialog's swatch clicked, or -1 for a colour set in its well.
        int swatch = -1;
    } cases[] = {
        { "fill from the dialog", kFillColorDialog, true, S::kBackgroundColor, picked },
        { "line from the dialog", kLineColorDialog, true, S::kBorderColor, picked },
        { "fill from a swatch of the dialog", kFillColorDialog, true, S::kBackgroundColor, orange, 67 },
        { "fill swatch", Indexed(0x21, 67), false, S::kBackgroundColor, orange },
        { "line swatch", Indexed(0x22, 67), false, S::kBorderColor, orange },
        { "text swatch", Indexed(0x23, 67), false, S::kTextColor, orange },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With two objects selected, a command that left one step for each object would fail the
        // check for a single step.
        Select({ kLastName, kFirstName });
        ASSERT_TRUE(Enabled(c.id));
        // Queued before the command is sent. The swatch commands open no dialog, so for them
        // nothing is queued that a later dialog could pick up.
        if (c.dialog)
            Answer([&](NSWindow& w) {
                // A swatch is clicked in place of setting the well, so the expected colour can
                // come only from the click.
                if (c.swatch >= 0) {
                    ASSERT_NE(Control(w, kColorSwatchTagBase + c.swatch), nullptr) << "the dialog shows no swatches";
                    Click(w, kColorSwatchTagBase + c.swatch);
                    return;
                }
                // The same three bytes as in `picked`, so the colour the dialog hands back
                // compares equal to it.
                NSDynamicCast<NSColorWell>(Control(w, kColorWellTag))
                    ->setColor(NSColor::colorWithDeviceRed(0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1));
            }, NSModalResponseOK);
        OneUndoStep([&] { LAY_HandleCommand(*m_w, c.id); }, [&] {
            for (LO::Key key : { kLastName, kFirstName })
                EXPECT_TRUE(IColorPalette::AreColorsEqual(LocalColor(Object(key), c.property), c.expected)) << key;
        });
        // The second of the two selected objects is read from the stored layout, which shows that
        // the save covers more than the first.
        const auto stored = Stored(kFirstName);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(IColorPalette::AreColorsEqual(LocalColor(*stored, c.property), c.expected)) << "saved";
        // Returns to the original colours. Without it the case "fill swatch" would start with the
        // orange that the dialog's swatch case has just set.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }

    // Cancel in the dialog and an index past the palettes change nothing.
    Select({ kLastName });
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Cancel needs no action in the window, so the answer carries an empty one.
    NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
    LAY_HandleCommand(*m_w, kFillColorDialog);
    LAY_HandleCommand(*m_w, Indexed(0x21, 156));
    LAY_HandleCommand(*m_w, Indexed(0x23, 156));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // Line widths by menu index: 2 to 13 are 1 to 12 points, 1 the hairline.
    const struct {
        int index;
        float width;
    } widths[] = { { 4, 3 }, { 13, 12 }, { 1, float(LO::kHairlineWidth) } };
    // Nothing is undone between the widths. Each differs from the one before, 3, 12 and then the
    // hairline, so each is a real change and makes its step.
    for (const auto& w : widths) {
        SCOPED_TRACE(w.index);
        OneUndoStep([&] { LAY_HandleCommand(*m_w, Indexed(0x20, w.index)); }, [&] {
            const S::Value* value = Local(Object(kLastName), S::kBorderWidth);
            ASSERT_TRUE(value);
            EXPECT_FLOAT_EQ(std::get<S::Length>(*value).value, w.width);
        });
    }

    // Line styles by menu index, read back as the selection shows them;
    // one past the seven styles changes nothing.
    const auto shownStyle = [&] {
        SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
        // The properties are a summary gathered from the selection, so it has to be gathered anew
        // before each reading; otherwise the style from before the command could be read.
        manager.AnalyzeSelectedObjects(LO::kNoObjectKey, false);
        return uint32_t(manager.GetPropGroup().GetProp(PropBase::kLineStyle)->GetValueInt());
    };
    // Style 0 comes last on purpose: it leaves the line without a style, which the width check
    // after the loop starts from.
    for (uint32_t style : { 2u, 3u, 0u }) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(Enabled(Indexed(0x24, style)));
        OneUndoStep([&] { LAY_HandleCommand(*m_w, Indexed(0x24, style)); }, [&] { EXPECT_EQ(shownStyle(), style); });
    }
    // A width given to a line of no style makes it solid, so it shows.
    LAY_HandleCommand(*m_w, Indexed(0x20, 4));
    // Index 4 asked for 3 points, and the style went from 0 to 1 along with it.
    EXPECT_EQ(shownStyle(), 1u);
    const size_t styled = m_w->GetCommandManager().UndoCount();
    // The seven styles are 0 to 6, so 7 is the first index outside them.
    LAY_HandleCommand(*m_w, Indexed(0x24, 7));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), styled);
}

// Updates a menu's items as layout mode enables and marks them.
class LayoutUpdateTarget : public CMacCmdTarget {
public:
    explicit LayoutUpdateTarget(TNDocWindow& window) : m_window(window) {}
    bool OnCmdMsg(unsigned int, int code, void* extra, MAC_CMDHANDLERINFO* info) override
    {
        // Handles just the update pass, where the code is -1, `extra` is given and no handler
        // information is asked for. Only then may `extra` be cast to CMacCmdUI; any other call is
        // reported as not handled.
        if (code != -1 || !extra || info)
            return false;
        LAY_UpdateCommand(&m_window, static_cast<CMacCmdUI*>(extra));
        return true;
    }

private:
    // Held by reference, so the window must outlive the target.
    TNDocWindow& m_window;
};

TEST_F(LayoutCommandEntryTest, TheLineWidthMenuShowsAWidthOfNoneOfItsItemsAsAnExtraMarkedItem)
{
    constexpr uint32_t kOtherWidth = 54287;
    constexpr short kWidthMenu = 180;
    // Writes the local style directly and not through a command, because the width menu has no
    // item for a width such as 7.5 points.
    const auto width = [&](LO::Key key, float points) {
        Object(key).GetStyle().local.Set(S::kSelf, S::kNormal, S::kBorderWidth, S::Length { points, S::Length::kPoints });
    };
    // An item's index is its width plus one, so 2 points is marked at index 3, while 7.5 and 14
    // points match no item and need the extra one. Objects of different widths give neither a mark
    // nor an extra item, although 14 alone would.
    const struct {
        const char* what;
        float lastName, firstName;
        bool extra;
        uint32_t marked; // the marked item's command; 0 none
    } cases[] = {
        { "7.5 points", 7.5f, 7.5f, true, kOtherWidth },
        { "2 points", 2, 2, false, Indexed(0x20, 3) },
        { "14 points", 14, 14, true, kOtherWidth },
        { "the hairline", float(LO::kHairlineWidth), float(LO::kHairlineWidth), false, Indexed(0x20, 1) },
        { "mixed widths", 3, 14, false, 0 },
    };
    Select({ kLastName, kFirstName });
    XMenu* menu = LAY_BuildContextMenu(*m_w, kLastName);
    ASSERT_NE(menu, nullptr);
    XMenu* holder = nullptr;
    int position = -1;
    // The search yields the menu that holds the submenu and the position in it; the submenu itself
    // is then fetched from that holder.
    ASSERT_TRUE(menu->FindSubMenu(kWidthMenu, holder, position));
    auto* widths = dynamic_cast<XMenu*>(holder->GetSubMenu(position));
    ASSERT_NE(widths, nullptr);
    // Counted before the first update, while no extra item can be there yet.
    const int items = widths->GetItemCount();
    LayoutUpdateTarget target(*m_w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        width(kLastName, c.lastName);
        width(kFirstName, c.firstName);
        Select({ kLastName, kFirstName });
        widths->DoUpdateMenus(&target);
        // One menu serves the whole loop, so an update must also remove the extra item of the pass
        // before: after 7.5 points, the case of 2 points expects the plain count again.
        ASSERT_EQ(widths->GetItemCount(), items + (c.extra ? 1 : 0));
        // Collects the marks of the whole menu, so a second marked item fails the comparison as
        // surely as a missing one.
        std::vector<uint32_t> marked;
        for (int i = 0; i < widths->GetItemCount(); ++i)
            if (widths->GetMark(short(i)) == kMarkRadio)
                marked.push_back(widths->GetCommand(i));
        EXPECT_EQ(marked, c.marked ? std::vector<uint32_t> { c.marked } : std::vector<uint32_t> {});
        if (c.extra) {
            // The extra item is appended, so its index is the former count, in the native menu
            // too.
            EXPECT_EQ(widths->GetCommand(items), kOtherWidth);
            EXPECT_FALSE(widths->GetNativeMenu()->itemAtIndex(items)->isEnabled()) << "it shows the width, it sets none";
        }
    }
    // The test destroys the menu it had built. `widths` came out of that menu and must not be used
    // after this.
    menu->Destroy();
}

TEST_F(LayoutCommandEntryTest, CommandsAreEnabledByTheSelectionAndDoNothingOtherwise)
{
    // The command needs exactly one field in the selection. Labels do not count: a label with a
    // field enables it, a label alone or two fields do not.
    const struct {
        std::vector<LO::Key> selected;
        bool specifyField;
    } selections[] = {
        { {}, false },
        { { kLastName }, true },
        { { kLastNameLabel }, false },
        { { kLastNameLabel, kLastName }, true },
        { { kLastName, kFirstName }, false },
    };
    for (const auto& s : selections) {
        Select(s.selected);
        EXPECT_EQ(Enabled(kSpecifyField), s.specifyField) << s.selected.size();
    }

    // The dialogs' items are checked while the colour is none a swatch shows.
    Select({ kLastName });
    // Starts at neither 0 nor 1, so the checks below pass only if the update really sets the mark.
    int check = -1;
    LAY_HandleCommand(*m_w, Indexed(0x21, 67));
    Select({ kLastName });
    EXPECT_TRUE(Enabled(kFillColorDialog, &check));
    EXPECT_EQ(check, 0) << "a palette colour";
    // No colour component can be -1, so the value also shows whether the dialog's callback ran at
    // all.
    double startRed = -1;
    Answer([&startRed](NSWindow& w) {
        auto* well = NSDynamicCast<NSColorWell>(Control(w, kColorWellTag));
        // Read before the new colour is set, since it is the dialog's starting colour that is
        // wanted.
        startRed = well->color()->redComponent();
        well->setColor(NSColor::colorWithDeviceRed(0.123, 0.2, 0.3, 1));
    }, NSModalResponseOK);
    LAY_HandleCommand(*m_w, kFillColorDialog);
    Select({ kLastName });
    EXPECT_TRUE(Enabled(kFillColorDialog, &check));
    EXPECT_EQ(check, 1) << "a colour of no swatch";
    // 0xFD is the red of swatch 67, which was given to the field above.
    EXPECT_NEAR(startRed, 0xFD / 255.0, 1e-6) << "the dialog starts on the selection's colour";

    // With a part selected the line colour dialog is off, the fill's on.
    m_w->SetSelectedPartIndex(0);
    EXPECT_FALSE(Enabled(kLineColorDialog));
    EXPECT_TRUE(Enabled(kFillColorDialog));
    EXPECT_FALSE(Enabled(Indexed(0x22, 3)));
    // The part is deselected again before the test goes on to leave layout mode.
    m_w->ClearPartSelection();

    // Outside layout mode nothing is enabled and a command changes nothing.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    for (uint32_t id : { kSpecifyField, kFillColorDialog, Indexed(0x20, 3), Indexed(0x21, 3) })
        EXPECT_FALSE(Enabled(id)) << id;
    const size_t steps = m_w->GetCommandManager().UndoCount();
    LAY_HandleCommand(*m_w, Indexed(0x21, 3));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // With neither a window nor an item the call simply has to return.
    LAY_UpdateCommand(nullptr, nullptr);
}

TEST_F(LayoutCommandEntryTest, TheWindowsFormatsReachFieldsAndMergeTextOnly)
{
    TSelectionAttrs& attrs = m_w->GetSelectionPropMgr().GetSelectionAttrs();
    // A reference into the window's attributes: setting a member here changes what LAY_Apply later
    // takes from the window, and the checks compare against the same object.
    Vireo::BaseExtendedAttrs& formats = attrs.GetExtendedAttrs();
    formats.number.flags = Vireo::TNumericStyle::kDecimal | Vireo::TNumericStyle::kThousandsSeparator;
    formats.number.decimalDigits = 3;
    formats.date.formatType = Vireo::TDateStyle::kLong;
    formats.time.flags = Vireo::TTimeStyle::kHoursMinutes | Vireo::TTimeStyle::k24Hour;
    // One word carries both the scaling mode and the alignment bits, so it is built by combining
    // them.
    const uint16_t pictFormat = uint16_t(Vireo::FieldLayoutObject::kPictureScaleToFit) | Vireo::IPictFormat::kAlignRight
        | Vireo::IPictFormat::kAlignBottom;
    attrs.SetPictFormat(pictFormat);
    // Default attributes, the measure for an object that no format has reached.
    const Vireo::BaseExtendedAttrs plain;
    // The code names the operation: 22 applies the number format, 23 the date format and 24 the
    // time format. Each check looks at its own format alone, so the cases can follow one another
    // without an undo.
    const struct {
        uint8_t code;
        std::function<bool(const Vireo::BaseExtendedAttrs&)> formatted;
    } cases[] = {
        { 22, [&](const auto& a) { return a.number == formats.number; } },
        { 23, [&](const auto& a) { return a.date == formats.date; } },
        { 24, [&](const auto& a) { return a.time == formats.time; } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        Select({ kBirthDate, kLastNameLabel, kMergeText });
        OneUndoStep([&] { EXPECT_TRUE(LAY_Apply(*m_w, c.code, true, nullptr, true)); }, [&] {
            EXPECT_TRUE(c.formatted(Object(kBirthDate).GetBaseExtendedAttrs()));
            EXPECT_TRUE(c.formatted(Object(kMergeText).GetBaseExtendedAttrs())) << "text with a merge field";
            EXPECT_EQ(Object(kLastNameLabel).GetBaseExtendedAttrs(), plain) << "plain text";
            // The operation's code is also its bit in the change mask: after operation 22 just bit
            // 22 is set, 4194304.
            EXPECT_EQ(m_w->GetChangeMask(), uint64_t(1) << c.code);
        });
        const auto stored = Stored(kBirthDate);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(c.formatted(stored->GetBaseExtendedAttrs())) << "saved";
    }

    // The picture format goes to fields; a named object alone is formatted.
    Select({ kPhoto, kBirthDate });
    OneUndoStep([&] { EXPECT_TRUE(LAY_Apply(*m_w, 29, true, &Object(kPhoto), true)); }, [&] {
        EXPECT_EQ(static_cast<Vireo::FieldLayoutObject&>(Object(kPhoto)).GetPictFormat(), pictFormat) << "the whole word";
        // The birth date was selected too, yet it keeps kPictureReduce where the applied format
        // has kPictureScaleToFit, so it was not touched.
        EXPECT_EQ(static_cast<Vireo::FieldLayoutObject&>(Object(kBirthDate)).GetPictureFormat(),
            Vireo::FieldLayoutObject::kPictureReduce);
    });
    // And to placed pictures.
    LO::Key picture = LO::kNoObjectKey;
    // The store chooses the key and writes it to `picture`, which the selection below needs.
    ASSERT_FALSE(m_w->GetLayout()->GetObjectStore().AddObject(std::make_unique<Vireo::GraphicLayoutObject>(),
        LO::kNoObjectKey, &picture));
    Select({ picture });
    // No object is named this time, so the operation works on the selection. The cast to a
    // reference throws if the picture does not offer IPictFormat.
    OneUndoStep([&] { EXPECT_TRUE(LAY_Apply(*m_w, 29, true, nullptr, true)); },
        [&] { EXPECT_EQ(dynamic_cast<Vireo::IPictFormat&>(Object(picture)).GetPictFormat(), pictFormat); });

    // Field settings come from the prototype field; a container field keeps
    // its display type and flags but takes the repetitions.
    auto prototype = std::make_unique<Vireo::FieldLayoutObject>();
    prototype->SetDisplayType(Vireo::FieldLayoutObject::kPopupMenu);
    prototype->SetValueList(u"Carriers");
    prototype->SetFieldFlags(Vireo::FieldLayoutObject::kOtherItem);
    // The attributes take the prototype over, so it is filled in completely before this line and
    // cannot be used after it.
    attrs.SetFieldObject(std::move(prototype));
    // Noted before the operation, so that the check can tell whether the container's display type
    // stayed.
    const uint8_t photoDisplay = static_cast<Vireo::FieldLayoutObject&>(Object(kPhoto)).GetDisplayType();
    Select({ kFirstName, kPhoto });
    // Operation 5 hands on the prototype's settings: the first name becomes a pop-up menu with its
    // value list, and the photo, a container, keeps its display type.
    OneUndoStep([&] { EXPECT_TRUE(LAY_Apply(*m_w, 5, true, nullptr, true)); }, [&] {
        auto& first = static_cast<Vireo::FieldLayoutObject&>(Object(kFirstName));
        EXPECT_EQ(first.GetDisplayType(), Vireo::FieldLayoutObject::kPopupMenu);
        EXPECT_EQ(first.GetValueList(), Vireo::unistring(u"Carriers"));
        EXPECT_TRUE(first.GetFieldFlags() & Vireo::FieldLayoutObject::kOtherItem);
        EXPECT_EQ(static_cast<Vireo::FieldLayoutObject&>(Object(kPhoto)).GetDisplayType(), photoDisplay);
    });

    // Locked objects are skipped (3312, answered), nothing selected changes
    // nothing, and operations 42 to 47 report success without a step.
    Store().SetFlags(kBirthDate, Object(kBirthDate).GetFlags() | LO::kLocked);
    Select({ kBirthDate });
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // The notice about locked objects is answered in advance, as it comes up inside LAY_Apply.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, {} });
    // Differs from the 3 digits given to this object earlier, so a write to the locked object
    // would show.
    formats.number.decimalDigits = 5;
    // Skipping a locked object still counts as success, so the undo count below is what shows that
    // nothing was done.
    EXPECT_TRUE(LAY_Apply(*m_w, 22, true, nullptr, true));
    EXPECT_NE(Object(kBirthDate).GetBaseExtendedAttrs().number.decimalDigits, 5);
    Select({ kFirstName });
    EXPECT_TRUE(LAY_Apply(*m_w, 44, true, nullptr, true));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);

    // With nothing selected the formats become those of new objects, which
    // a new window reads from the file.
    Select({});
    EXPECT_TRUE(LAY_Apply(*m_w, 22, true, nullptr, true));
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    TNDocWindow* other = Open();
    ASSERT_NE(other, nullptr);
    // The new window has the 5 that was set in the first one, so the value must have gone through
    // the file.
    EXPECT_EQ(other->GetSelectionPropMgr().GetSelectionAttrs().GetExtendedAttrs().number.decimalDigits, 5);
    // Closes the extra window that this test opened itself.
    EXPECT_TRUE(m_session.CloseWindow(*other, true));
}

TEST_F(LayoutCommandEntryTest, SpecifyFieldGivesTheSelectedFieldAnotherFieldAndALabel)
{
    // The signed counts follow the rule that first plus shown may not pass the field's last
    // repetition. From 3 of five, 3 to 5 remain, so 4 becomes 3. From 2, the three shown end at 4
    // and fit, so -3 stays, sign included.
    const struct {
        const char* field;
        int16_t first, shown;
        bool label;
        Vireo::unistring name;
        int16_t firstAfter, shownAfter;
    } cases[] = {
        { "FirstName", 1, 1, false, u"Patients::FirstName", 1, 1 },
        // Repetition 3 of five leaves room for three of the four shown.
        { "Remarks", 3, 4, false, u"Patients::Remarks", 3, 3 },
        { "Remarks", 2, -3, false, u"Patients::Remarks", 2, -3 },
        // A field of one repetition shows its first only.
        { "LastName", 3, 4, true, u"Patients::LastName", 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto& last = static_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
        // Set directly on the object and not by a command, so undoing does not bring the old
        // values back; that is why each case sets both.
        last.SetFirstRepetition(c.first);
        last.SetRepetitionCount(c.shown);
        Select({ kLastName });
        ASSERT_TRUE(Enabled(kSpecifyField));
        // Filled by the dialog's callback through references and checked after the command. Both
        // start out failing, so a dialog that never ran is noticed.
        std::vector<std::string> offered;
        bool okWithChoice = false;
        Answer([&](NSWindow& w) {
            offered = Rows(w, CSpecifyFieldDialog::kFieldList);
            Pick(w, c.field);
            // Read after the row has been picked, because it is the button's state with a choice
            // made that matters.
            okWithChoice = NSDynamicCast<NSControl>(Control(w, 1))->isEnabled();
            if (c.label)
                Click(w, CSpecifyFieldDialog::kOption);
            Click(w, 1);
        });
        // Taken before the command, as the label adds one object to the store.
        const size_t objects = Store().Count();
        OneUndoStep([&] { LAY_HandleCommand(*m_w, kSpecifyField); }, [&] {
            auto& field = static_cast<Vireo::FieldLayoutObject&>(Object(kLastName));
            EXPECT_EQ(field.GetFieldName(), c.name);
            EXPECT_EQ(field.GetFirstRepetition(), c.firstAfter);
            EXPECT_EQ(field.GetRepetitionCount(), c.shownAfter);
            ASSERT_EQ(Store().Count(), objects + (c.label ? 1 : 0));
            if (!c.label)
                return;
            // The label stands left of the field, just before it in the order.
            const LO* label = nullptr;
            for (const LO* o : Store().GetAllObjects())
                if (o->GetKind() == LO::kText && static_cast<const Vireo::TextLayoutObject*>(o)->GetText() == u"LastName")
                    label = o;
            ASSERT_NE(label, nullptr);
            // With the field's left at 100 the label ends at 89.
            EXPECT_EQ(label->GetBounds().right, field.GetBounds().left - 11);
            EXPECT_LT(label->GetBounds().top, field.GetBounds().bottom);
            // The new label stays out of the selection.
            EXPECT_FALSE(label->HasFlag(LO::kSelected));
            const auto order = Store().GetChildren(0);
            const auto at = std::find(order.begin(), order.end(), label->GetKey());
            ASSERT_NE(at + 1, order.end());
            EXPECT_EQ(*(at + 1), kLastName);
        });
        EXPECT_TRUE(std::find(offered.begin(), offered.end(), "Photo") != offered.end()) << "the patients' fields";
        EXPECT_TRUE(okWithChoice);
        const auto stored = Stored(kLastName);
        ASSERT_TRUE(stored);
        EXPECT_EQ(static_cast<Vireo::FieldLayoutObject&>(*stored).GetFieldName(), c.name) << "saved";
        // Gives the object its former field again, so the next case starts from the last name.
        while (m_w->GetCommandManager().CanUndo())
            m_w->GetCommandManager().Undo();
    }

    // Cancel, and a choice of the field it has already, leave no step.
    Select({ kFirstName });
    const size_t steps = m_w->GetCommandManager().UndoCount();
    // Cancels without picking a row. The second answer accepts, also without picking, so the
    // dialog returns the field it started with.
    Answer([](NSWindow& w) { Click(w, 2); });
    LAY_HandleCommand(*m_w, kSpecifyField);
    Answer([](NSWindow& w) { Click(w, 1); });
    LAY_HandleCommand(*m_w, kSpecifyField);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    EXPECT_EQ(static_cast<Vireo::FieldLayoutObject&>(Object(kFirstName)).GetFieldName(), Vireo::unistring(u"Patients::FirstName"));
}

// Needs neither a window nor a file, hence no fixture. Alpha counts in the match: white is index 1
// when opaque, index 0 when fully transparent and no swatch at 0.5. The red of 0.999 finds
// nothing, so it is not rounded up to 1.00, which would match white.
TEST(ColorPaletteTest, SwatchesAreFoundByTheirColourInWholeHundredths)
{
    const struct {
        float r, g, b, a;
        int index;
    } cases[] = {
        { 1, 1, 1, 0, 0 },
        { 1, 1, 1, 1, 1 },
        { 0, 0, 0, 1, 11 },
        { 0.5f, 0.5f, 0.5f, 1, 6 },
        { 0.999f, 1, 1, 1, -1 },
        { 1, 1, 1, 0.5f, -1 },
        { 0xFD / 255.0f, 0x9A / 255.0f, 0, 1, 67 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IColorPalette::IndexForColor(c.r, c.g, c.b, c.a), c.index) << c.r << " " << c.a;
    // Each index must find itself again. This also requires that no two swatches share a colour at
    // the precision of the search, since it could return just one of them.
    for (int i = 0; i < IColorPalette::kCount; ++i) {
        const S::Color color = IColorPalette::ColorForIndex(i);
        EXPECT_EQ(IColorPalette::IndexForColor(color.red, color.green, color.blue, color.alpha), i);
    }
    // The packed form has red in the lowest byte and blue in the highest of the three, so 0x12,
    // 0x34, 0x56 reads 0x563412. The next line goes the other way.
    EXPECT_EQ(StyleColorToColorRef(Rgb(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_TRUE(IColorPalette::AreColorsEqual(ColorRefToStyleColor(0x563412), Rgb(0x12, 0x34, 0x56)));
}

}
