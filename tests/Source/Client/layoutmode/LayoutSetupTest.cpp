// Layout Setup and Table View Properties over a real window: what each
// page shows and stores in the layout's flag word and definition, what
// the file holds afterwards, one undo step for OK, nothing for Cancel,
// and refused entries.
#include "DialogControls.h"
#include "SurfacePixels.h"
#include "LayoutModeFixture.h"

#include "browse/TableViewCommands.h"
#include "dialogs/CTNAlert.h"
#include "framework/CocoaBridge.h"
#include "layoutmode/CLaySetupPrintPage.h"
#include "layoutmode/CLaySetupViewsPage.h"
#include "layoutmode/CTablePropertiesDlog.h"
#include "layoutmode/MajorColumnHandle.h"
#include "layoutmode/PartManager.h"
#include "layoutmode/PrintColumnView.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/RulerUnits.h"

#include "AppKit/NSAlert.h"
#include "Lattice/IGraphics.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "Stratum/DBResource.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNSolutionStore.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using Layout = Vireo::TNLayout;
using tn::test::DialogControl;

// The three constants are tab identifiers: On finds a control by page and tag, and the
// fixed-margin test passes kPrinting to selectTabViewItemWithIdentifier to change pages.
constexpr const char* kGeneral = "5014";
constexpr const char* kViews = "5032";
constexpr const char* kPrinting = "5015";

NSTabView& Tabs(NSWindow& w) { return tn::test::DialogTabs(w); }
NSView* On(NSWindow& w, const char* page, NSInteger tag) { return tn::test::DialogPageControl(w, page, tag); }

// These helpers use the cast result directly, so the tag passed to On or DialogControl has to name
// a control of the matching class.
bool IsChecked(NSView* v) { return NSDynamicCast<NSButton>(v)->state() != 0; }
bool IsEnabled(NSView* v) { return NSDynamicCast<NSControl>(v)->isEnabled(); }
void Press(NSView* v) { CocoaPerformClick(v); }
std::string Text(NSView* v) { return NSDynamicCast<NSControl>(v)->stringValue(); }
// Puts the text in the field without sending the field's action; a later press or page change is
// what makes the dialog read it.
void SetText(NSView* v, const std::string& text) { NSDynamicCast<NSTextField>(v)->setStringValue(text); }
// Selecting an item from code sends no action in AppKit, so the click follows to make the dialog
// react, for example to convert the row height when the unit changes.
void Choose(NSView* v, NSInteger index)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(v);
    popup->selectItemAtIndex(index);
    popup->performClick(popup);
}
// Needs a selected item: with no selection the index is -1, which names no item.
std::string Title(NSView* v)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(v);
    return popup->itemAtIndex(popup->indexOfSelectedItem())->title;
}
NSInteger Chosen(NSView* v) { return NSDynamicCast<NSPopUpButton>(v)->indexOfSelectedItem(); }

// Expected wording is read from string list 329 rather than written out in the tests, so a changed
// resource text does not break them.
std::string Res(int16_t index) { return Vireo::DBResource::GetResourceString(329, index).ToUTF8(); }

// The next alert is answered with the button; alert 3419 shows its
// go-ahead button second.
void AnswerAlert(NSModalResponse button = NSAlertFirstButtonReturn) { NSModalAnswers::push({ button, 0, {} }); }

// Gives the first parameter of the last alert, or an empty string when there has been none since
// ClearLastRequest. Tests that loop clear it first, otherwise an earlier alert would pass for the
// current one.
std::string LastAlertText()
{
    const auto& last = sAlert.GetLastRequest();
    return last ? last->params[0].ToUTF8() : "";
}

// Runs Layout Setup on the fixture's window and compares the layout in memory, the undo stack and
// the file. In the sheets driven here, control 1 is OK and control 2 is Cancel.
class LayoutSetupTest : public tn::test::LayoutModeTest {
protected:
    // Asks the window at each call, so a check after an undo or a change of mode reads the layout
    // the window has at that moment.
    Layout& L() { return *m_w->GetLayout(); }
    void SetUpWith(std::function<void(NSWindow&)> action)
    {
        // The action has to be queued before the command, because the sheet runs modally inside
        // LAY_SetOptions and is over by the time that call returns. The action must end the sheet
        // itself with OK or Cancel.
        Answer(std::move(action));
        LAY_SetOptions(*m_w);
    }
    // The window's layout as the file holds it after saving.
    Vireo::RefCountedObjPtr<Layout> Saved(bool& hidden)
    {
        // Commits without asking and stays in layout mode, so the test can go on editing. A true
        // result counts as failure here, as it does for Load.
        EXPECT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::Yes));
        Vireo::TNLayoutCatalog layouts;
        Vireo::TNScriptCatalog scripts;
        Vireo::TNCustomMenuCatalog menus;
        Vireo::TNCustomMenuSetCatalog sets;
        // Loads into fresh local catalogs, so the result comes from the file and not from the
        // window's own objects. The counted pointer returned keeps the layout alive once these
        // catalogs are gone.
        EXPECT_FALSE(Vireo::TNSolutionStore::Load(*m_fu, layouts, scripts, menus, sets));
        // The hidden state is asked of the catalog by layout key, which is why it comes back
        // beside the layout and not in it.
        hidden = layouts.IsLayoutHidden(m_w->GetLayoutKey());
        return layouts.GetLayout(m_w->GetLayoutKey());
    }
    // The sheet ends with Cancel; the layout and the undo stack are as before.
    void ExpectCancelChangesNothing(std::function<void(NSWindow&)> action)
    {
        // A copy, not a reference: a reference would follow the layout's changes and the
        // comparison at the end would compare it with itself.
        const Layout before = L();
        const size_t steps = m_w->GetCommandManager().UndoCount();
        // The flag is compared with its earlier value and not with false, so the helper also works
        // on a layout that already has unsaved changes.
        const bool modified = m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged);
        SetUpWith([&](NSWindow& w) {
            action(w);
            // Matters for actions that press OK themselves: a refused entry must leave this sheet
            // as the modal window, so that Cancel can still be pressed in it.
            EXPECT_EQ(NSApp->modalWindow(), &w) << "the sheet stays open";
            Press(DialogControl(w, 2));
        });
        EXPECT_TRUE(L().SameAs(before));
        EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
        EXPECT_EQ(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged), modified);
    }
    // Returns margins in a rectangle: left and top are what they say, while width and height carry
    // the right and bottom margins. The fixed-margin test reads them that way.
    Vireo::CoordRect PrinterMargins() const
    {
        Vireo::CoordRect d;
        m_w->GetDefaultPaperMargins(d);
        return d;
    }
};

TEST_F(LayoutSetupTest, EveryPageStoresIntoTheFlagWordAsOneUndoStepThatTheFileKeeps)
{
    // The expected values further down are worked out from this starting state, so the test stops
    // here if the fixture's layout differs.
    ASSERT_EQ(L().GetName().ToUTF8(), "Patient Form");
    ASSERT_EQ(L().GetLayoutFlags(), 0u) << "the defaults";
    // A field left out of quick find makes Reset Quick Find available.
    auto& lastName = static_cast<Vireo::FieldLayoutObject&>(Object(tn::test::kLastName));
    lastName.SetFieldFlags(lastName.GetFieldFlags() | Vireo::FieldLayoutObject::kNoQuickFind);
    const double printable = m_w->GetPageGeometry().printableWidth;

    // The first function makes the change and the second checks the result. The change is still in
    // place afterwards, since the save below expects to find it in the file.
    OneUndoStep([&] {
        SetUpWith([&](NSWindow& w) {
            EXPECT_EQ(w.title(), Res(1016));
            EXPECT_EQ(Text(On(w, kGeneral, 100)), "Patient Form");
            // A flag word of 0 does not mean everything is off: these five boxes show checked for
            // it, and 131 does not.
            for (NSInteger tag : { 101, 130, 133, 135, 136 })
                EXPECT_TRUE(IsChecked(On(w, kGeneral, tag))) << tag;
            EXPECT_FALSE(IsChecked(On(w, kGeneral, 131)));
            EXPECT_EQ(Title(On(w, kGeneral, 129)), "Patients");
            EXPECT_EQ(Title(On(w, kGeneral, 132)), "[File Default]") << "the file's default menu set";
            // Enabled because of the field left out of quick find above. The alert's answer is
            // queued before the press, since the alert runs inside the click.
            ASSERT_TRUE(IsEnabled(On(w, kGeneral, 134)));
            AnswerAlert();
            Press(On(w, kGeneral, 134));
            EXPECT_FALSE(IsEnabled(On(w, kGeneral, 134))) << "the reset is pending";
            SetText(On(w, kGeneral, 100), "Patient Card");
            Press(On(w, kGeneral, 101));
            Press(On(w, kGeneral, 131));
            Press(On(w, kGeneral, 136));

            // Without form view, form as the default gives way to list.
            EXPECT_TRUE(IsChecked(On(w, kViews, 121)));
            EXPECT_EQ(Chosen(On(w, kViews, 128)), 0);
            // Takes form view away. The pop-up showed index 0, form, so the stored default has to
            // move to 1, list.
            Press(On(w, kViews, 121));

            EXPECT_FALSE(IsChecked(On(w, kPrinting, 104)));
            EXPECT_FALSE(IsEnabled(On(w, kPrinting, 105)));
            EXPECT_FALSE(IsEnabled(On(w, kPrinting, 112))) << "margins without fixed margins";
            // Turning the columns on enables the count field, which has to happen before the 3 is
            // entered. The margin fields depend on a different box, 107.
            Press(On(w, kPrinting, 104));
            EXPECT_TRUE(IsEnabled(On(w, kPrinting, 105)));
            SetText(On(w, kPrinting, 105), "3");
            Press(On(w, kPrinting, 103));
            Press(DialogControl(w, 1));
        });
    }, [&] {
        EXPECT_EQ(L().GetName().ToUTF8(), "Patient Card");
        // Together the terms make 0x10F30F23. That is more bits than there were controls changed,
        // because OK writes out settings left as shown too; the word no longer relies on 0
        // standing for the defaults.
        EXPECT_EQ(L().GetLayoutFlags(), 0xF30800u | 0x1 | 0x20 | 0x10000000 | 0x2 | 0x200 | 0x100 | 0x400);
        EXPECT_EQ(L().GetAllowedViews(), Layout::kListView | Layout::kTableView);
        EXPECT_EQ(L().GetDefaultView(), 1);
        // Leaving the layout out of the menu is kept in the member flags, apart from the flag word
        // checked above.
        EXPECT_EQ(L().GetMemberFlags(), uint32_t(Layout::kNotInLayoutsMenu));
        EXPECT_EQ(L().GetColumnCount(), 3);
        // The printable width is first rounded to whole points and then divided as an integer, so
        // the remainder is dropped: 558.7 becomes 559, and 559 / 3 gives 186.
        EXPECT_EQ(L().GetColumnWidth(), double(int(std::lround(printable)) / 3));
        EXPECT_FALSE(static_cast<Vireo::FieldLayoutObject&>(Object(tn::test::kLastName)).GetFieldFlags()
            & Vireo::FieldLayoutObject::kNoQuickFind);
    });
    EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));

    bool hidden = false;
    const auto saved = Saved(hidden);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->SameAs(L())) << "read back from the file as set";
    EXPECT_TRUE(hidden) << "left out of the layouts menu";
}

// The menu-set pop-up: the standard menus, the file's sets in the order
// they were made, then the file default. OK stores the choice in the
// layout and the file; Cancel keeps the layout's.
TEST_F(LayoutSetupTest, TheMenuSetPopUpStoresTheChosenSet)
{
    // The key is looked up by name because the file assigns it. 0 can serve as "not found" because
    // a layout uses 0 for the file default, not for a set of its own.
    uint32_t reception = 0;
    for (const auto& [key, set] : m_fu->GetMenuSetCatalog().MenuSets())
        if (set.name == u"Reception")
            reception = key;
    ASSERT_NE(reception, 0u);
    ASSERT_EQ(L().GetMenuSetKey(), 0u);
    // The rows depend on their order, as each starts from what the one before stored. Row two
    // cancels, so row three still shows Reception; row three stores the standard menus, which row
    // four then shows first.
    const struct {
        const char* choose;
        NSInteger button;
        uint32_t stored;
        const char* shownFirst;
    } cases[] = {
        { "Reception", 1, reception, "[File Default]" },
        { "[Standard Menus]", 2, reception, "Reception" },
        { "[Standard Menus]", 1, Vireo::KStandardMenuSet, "Reception" },
        { "[File Default]", 1, 0, "[Standard Menus]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choose) + (c.button == 1 ? " OK" : " Cancel"));
        SetUpWith([&](NSWindow& w) {
            auto* popup = NSDynamicCast<NSPopUpButton>(On(w, kGeneral, 132));
            std::vector<std::string> items;
            // Stays -1 if the title is missing, which the assertion below catches before anything
            // is chosen.
            NSInteger index = -1;
            for (NSInteger i = 0; i < popup->numberOfItems(); ++i) {
                const auto* item = popup->itemAtIndex(i);
                // The separator takes up an index of its own, so [File Default] is item 4 and not
                // 3.
                items.push_back(item->separator ? "-" : item->title);
                if (item->title == c.choose)
                    index = i;
            }
            EXPECT_EQ(items, (std::vector<std::string> { "[Standard Menus]", "Practice Menus", "Reception", "-",
                                 "[File Default]" }));
            EXPECT_EQ(Title(popup), c.shownFirst);
            ASSERT_GE(index, 0);
            Choose(popup, index);
            Press(DialogControl(w, c.button));
        });
        EXPECT_EQ(L().GetMenuSetKey(), c.stored);
        bool hidden = false;
        // The layout is saved and read back after Cancel as well, to show that the file keeps the
        // earlier choice.
        const auto saved = Saved(hidden);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->GetMenuSetKey(), c.stored) << "as the file holds it";
    }
}

TEST_F(LayoutSetupTest, CancelOrARefusedEntryLeavesTheLayoutAsItWas)
{
    // Cancel after edits on every page: the snapshot is put back first.
    ExpectCancelChangesNothing([](NSWindow& w) {
        SetText(On(w, kGeneral, 100), "Changed");
        Press(On(w, kViews, 122));
        Press(On(w, kPrinting, 104));
        SetText(On(w, kPrinting, 105), "5");
    });

    // Each row makes an entry that OK must refuse. The alert text is a prefix to compare; where it
    // is empty, any alert will do.
    const struct {
        const char* what;
        std::function<void(NSWindow&)> enter;
        std::string alert;
    } cases[] = {
        { "an empty name", [](NSWindow& w) { SetText(On(w, kGeneral, 100), ""); }, "This name is not valid" },
        { "100 columns",
            [](NSWindow& w) {
                Press(On(w, kPrinting, 104));
                SetText(On(w, kPrinting, 105), "100");
            },
            "" },
        { "margins that leave no page",
            [](NSWindow& w) {
                // Each within the page, together more than it.
                Press(On(w, kPrinting, 107));
                // These are the fields the fixed-margin test fills with the top and bottom
                // margins. 9.00 and 9.00 add up to 18.00, more than the page is high.
                SetText(On(w, kPrinting, 112), "9.00");
                SetText(On(w, kPrinting, 113), "9.00");
            },
            Res(656) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sAlert.ClearLastRequest();
        // The helper does the rest after OK has been refused: it checks that the sheet is still
        // open, cancels it, and compares layout, undo count and changed flag.
        ExpectCancelChangesNothing([&](NSWindow& w) {
            c.enter(w);
            AnswerAlert();
            Press(DialogControl(w, 1));
        });
        EXPECT_NE(LastAlertText(), "");
        // Compares only as many characters as the row gives. For the 100 columns row that is none,
        // so the check before this one is what proves an alert came up.
        EXPECT_EQ(LastAlertText().substr(0, c.alert.size()), c.alert);
    }
}

TEST_F(LayoutSetupTest, TheDefaultViewFollowsTheViewsLeftAvailable)
{
    // A default that is no longer available moves to the nearest lower view that is, and goes up
    // only when there is none below. So 2 with form and list left gives 1, not 0, while 1 with
    // form and table left gives 0.
    const struct {
        int chosen;
        bool form, list, table;
        int stored;
    } cases[] = {
        { 0, true, true, true, 0 },
        { 0, false, true, true, 1 },
        { 0, false, false, true, 2 },
        { 1, true, false, true, 0 },
        { 1, false, false, true, 2 },
        { 2, true, true, false, 1 },
        { 2, true, false, false, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLaySetupViewsPage::CorrectDefaultView(c.chosen, c.form, c.list, c.table), c.stored)
            << c.chosen << c.form << c.list << c.table;

    // Only table view left, form the default: table is stored. The last
    // view cannot be taken away; checking table view opens its properties.
    SetUpWith([](NSWindow& w) {
        Press(On(w, kViews, 121));
        Press(On(w, kViews, 122));
        // Item 0 is form, which can no longer be picked as the default once form view is
        // unchecked.
        EXPECT_FALSE(NSDynamicCast<NSPopUpButton>(On(w, kViews, 128))->itemAtIndex(0)->enabled);
        // Table is now the last view left, so this press must not take effect.
        Press(On(w, kViews, 123));
        EXPECT_TRUE(IsChecked(On(w, kViews, 123))) << "checked again";
        Press(DialogControl(w, 1));
    });
    // The expected bits make 0x4206. The mask also covers 0x8, so the check fails if that bit gets
    // set as well.
    EXPECT_EQ(L().GetLayoutFlags() & 0x420E, 0x4200u | 0x2 | 0x4);
    EXPECT_EQ(L().GetDefaultView(), 2);
}

TEST_F(LayoutSetupTest, FixedMarginsSetTheColumnWidthAndWarnOfMarginsThePrinterCannotPrint)
{
    // Taken before the sheet changes anything; the expected widths below are worked out from the
    // printer's own margins.
    const Vireo::CoordRect d = PrinterMargins();
    const int printable = int(std::lround(m_w->GetPageGeometry().printableWidth));
    const int dLeft = int(std::lround(d.left)), dRight = int(std::lround(d.width));
    ASSERT_EQ(m_w->GetRulerUnits(), 0) << "inches";
    // Exact only for multiples of 72 points: 144 gives "2.00", but 100 would give "1.00". Each
    // value passed here is a whole number of inches.
    const auto inches = [](int points) { return std::to_string(points / 72) + ".00"; };
    // Rounds up to a whole inch: 18 points give 72 * ((18 + 71) / 72) = 72, 73 give 144, and 0
    // stays 0. The result is not below the printer's margin, so it brings no warning, and inches
    // can write it exactly.
    const auto atLeast = [](double points) { return 72 * ((int(std::lround(points)) + 71) / 72); };
    const int left = atLeast(d.left), right = atLeast(d.width), top = atLeast(d.top), bottom = atLeast(d.height);

    SetUpWith([&](NSWindow& w) {
        Press(On(w, kPrinting, 104));
        SetText(On(w, kPrinting, 105), "4");
        Press(On(w, kPrinting, 107));
        EXPECT_TRUE(IsEnabled(On(w, kPrinting, 112)));
        EXPECT_EQ(Text(On(w, kPrinting, 116)), "in");
        Press(On(w, kPrinting, 120));
        EXPECT_EQ(Text(On(w, kPrinting, 110)), Res(145)) << "facing pages name the inside margin";
        SetText(On(w, kPrinting, 112), inches(top));
        SetText(On(w, kPrinting, 113), inches(bottom));
        SetText(On(w, kPrinting, 114), inches(left));
        SetText(On(w, kPrinting, 115), inches(right));
        Press(DialogControl(w, 1));
    });
    EXPECT_EQ(L().GetLayoutFlags() & 0x4C0, 0x4C0u);
    // Printable width plus the printer's left and right margins is the paper width, from which the
    // new margins are taken. With 576 printable and 18 on each side that is 612; less 72 twice
    // leaves 468, and a quarter of it is 117.
    EXPECT_EQ(L().GetColumnWidth(), double((printable + dLeft + dRight - left - right) / 4));
    // The layout holds margins differently from PrinterMargins: the third and fourth values are
    // right minus left and bottom minus top, so equal margins give 0 there.
    EXPECT_EQ(L().GetFixedMargins(), (Vireo::CoordRect { double(left), double(top), double(right - left), double(bottom - top) }));

    // A new left margin with the count unchanged asks before the width changes.
    const int wider = left + 72;
    SetUpWith([&](NSWindow& w) {
        EXPECT_EQ(Text(On(w, kPrinting, 114)), inches(left));
        SetText(On(w, kPrinting, 114), inches(wider));
        // The second button is the go-ahead, so the width is expected to change. In the example of
        // 612 points, a left margin of 144 gives (612 - 144 - 72) / 4 = 99.
        AnswerAlert(NSAlertSecondButtonReturn);
        Press(DialogControl(w, 1));
    });
    EXPECT_EQ(LastAlertText(), Res(1760));
    EXPECT_EQ(L().GetColumnWidth(), double((printable + dLeft + dRight - wider - right) / 4));

    // A margin below the printer's is reported once for two checks in a row.
    if (dLeft > 0) {
        int reports = 0;
        for (int run = 0; run < 2; ++run) {
            // Cleared for each run, so that the count adds up what each run brought up and a
            // report from the first is not counted again in the second.
            sAlert.ClearLastRequest();
            SetUpWith([&](NSWindow& w) {
                SetText(On(w, kPrinting, 114), "0.00");
                if (run == 0)
                    AnswerAlert();
                // Goes to another page and back before OK, so the margins page is left once with
                // the low margin in it and then checked again.
                Press(On(w, kGeneral, 100));
                Tabs(w).selectTabViewItemWithIdentifier(kPrinting);
                Press(DialogControl(w, 1));
            });
            reports += LastAlertText() == Res(655);
        }
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(LayoutSetupTest, TableViewPropertiesShowAndStoreTheGridHeadersAndRowHeight)
{
    const struct {
        int index;
        int16_t units;
    } units[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 0, 2 }, { -1, 2 } };
    // The conversion counts menu items from 1, while Choose counts them from 0. Anything outside 1
    // to 3, such as 0 or no selection at -1, falls back to unit 2.
    for (const auto& c : units)
        EXPECT_EQ(CTablePropertiesDlog::MenuIndexToUnits(c.index), c.units) << c.index;
    // An unknown unit such as 3 falls back to the first item.
    for (const auto& [u, item] : { std::pair { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 1 } })
        EXPECT_EQ(CTablePropertiesDlog::UnitsToMenuIndex(int16_t(u)), item) << u;
    for (const auto& [style, item] : { std::pair { 3, 4 }, { 4, 3 }, { 5, 2 }, { 1, 1 }, { 0, 1 }, { 6, 1 } }) {
        EXPECT_EQ(CTablePropertiesDlog::StyleToMenuIndex(style), item) << style;
        // Styles 0, 1 and 6 share item 1, so only 3 to 5 have an item that leads back to the same
        // style.
        if (style >= 3 && style <= 5) {
            EXPECT_EQ(CTablePropertiesDlog::MenuIndexToStyle(item), style);
        }
    }

    // From the Views page: a 0 word shows five options checked.
    OneUndoStep([&] {
        SetUpWith([&](NSWindow& sheet) {
            // Queued from inside the outer sheet and before control 124 is pressed, because that
            // press opens the table properties on top of it. Both dialogs need their own OK, yet
            // the whole makes one undo step.
            Answer([](NSWindow& w) {
                for (NSInteger tag : { 100, 101, 104, 105, 106 })
                    EXPECT_TRUE(IsChecked(DialogControl(w, tag))) << tag;
                for (NSInteger tag : { 102, 103, 111, 114, 115 })
                    EXPECT_FALSE(IsChecked(DialogControl(w, tag))) << tag;
                EXPECT_FALSE(IsEnabled(DialogControl(w, 112)));
                // Index 3 is the fourth item, which the conversion above maps to style 3; that is
                // the "3" expected in the grid style later.
                Choose(DialogControl(w, 109), 3);
                Press(DialogControl(w, 104));
                EXPECT_FALSE(IsEnabled(DialogControl(w, 105))) << "column options need the headers";
                Press(DialogControl(w, 111));
                EXPECT_TRUE(IsEnabled(DialogControl(w, 112)));
                // The unit is set before the number is entered, so 36 is read as points. Going to
                // index 0, inches, then converts the field: 36 / 72 = 0.500.
                Choose(DialogControl(w, 113), 2);
                SetText(DialogControl(w, 112), "36");
                Choose(DialogControl(w, 113), 0);
                EXPECT_EQ(Text(DialogControl(w, 112)), "0.500") << "36 points in inches";
                auto* well = NSDynamicCast<NSColorWell>(DialogControl(w, 108));
                well->setColor(NSColor::colorWithDeviceRed(1, 0, 0, 1));
                // Setting the colour only changes the well; the press sends its action, which lets
                // the dialog take the colour over.
                Press(well);
                Press(DialogControl(w, 1));
            });
            Press(On(sheet, kViews, 124));
            Press(DialogControl(sheet, 1));
        });
    }, [&] {
        const uint32_t word = L().GetLayoutFlags();
        // The mask limits the comparison to the table options, as the Views page's OK writes other
        // bits of the same word.
        EXPECT_EQ(word & CTablePropertiesDlog::kTableFlags, 0x10000u | 0x20000 | 0x200000 | 0x400000 | 0x1000000);
        // Stored in points, although the field showed 0.500 inches when OK was pressed.
        EXPECT_EQ(L().GetCustomRowHeight(), 36);
        const auto& grid = L().GetTableViewGridStyle().local;
        for (auto p : { Vireo::TNStyle::kBorderTopStyle, Vireo::TNStyle::kBorderRightStyle })
            EXPECT_EQ(std::get<std::string>(*grid.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, p)), "3");
        const auto& red = std::get<Vireo::TNStyle::Color>(
            *grid.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal, Vireo::TNStyle::kBorderRightColor));
        EXPECT_EQ(red.red, 1);
        EXPECT_EQ(red.green, 0);
    });
    EXPECT_EQ(m_w->GetRulerUnits(), 0);

    // The stored style shows again; in browse mode's table view, Cancel
    // gives the changes up and OK saves them.
    ASSERT_FALSE(LAY_Commit(*m_w, Ask::No, StayInLayoutMode::No));
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    ASSERT_FALSE(m_w->SetViewStyle(Vireo::DataEntryView::kTableView));
    Answer([](NSWindow& w) {
        EXPECT_EQ(Chosen(DialogControl(w, 109)), 3);
        // The headers were stored as off, so this press turns them on; Cancel has to drop that,
        // and the same press with OK further down has to keep it.
        Press(DialogControl(w, 104));
        Press(DialogControl(w, 2));
    });
    TABLE_HandleCommand(*m_w, 50294);
    EXPECT_FALSE(L().GetLayoutFlags() & Layout::kTableHeader);
    Answer([](NSWindow& w) {
        Press(DialogControl(w, 104));
        Press(DialogControl(w, 1));
    });
    TABLE_HandleCommand(*m_w, 50294);
    // Reads the layout through the file's catalog by key and not through the window.
    EXPECT_TRUE(m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->GetLayoutFlags() & Layout::kTableHeader);
}

TEST(PrintColumnViewTest, ColumnLinesAndShadingStopAtTheLimit)
{
    // With columns 200 wide, lines fall at 200, 400 and 600. A limit of 500 cuts off the last one;
    // 800 keeps it, and the shading at 700 with it, though three columns end at 600.
    const struct {
        double limit;
        std::vector<int> lines, noLines;
        bool beyondShaded;
    } cases[] = { { 500, { 200, 400 }, { 600 }, false }, { 800, { 200, 400, 600 }, {}, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 10);
        cairo_t* cr = cairo_create(surface);
        auto band = Vireo::MakeRefCounted<PrintColumnView>();
        band->Init(200, 3, c.limit);
        band->SetFrame({ 0, 0, 900, 10 });
        {
            IGraphics g(cr, 900, 10);
            band->DrawView(g, { 0, 0, 900, 10 });
        }
        // In ARGB32 the top eight bits are the alpha. A new cairo image surface is fully
        // transparent, so 0 means nothing was drawn there.
        const auto alpha = [&](int x) { return int(tn::test::Pixel(surface, x, 1) >> 24); };
        EXPECT_EQ(alpha(100), 0) << "the first column is not shaded";
        const int band300 = alpha(300);
        EXPECT_GT(band300, 0);
        // A line on a column edge may fall in the pixel on either side of it, so the stronger of
        // the two is taken. It must exceed the shading, or the shading alone would pass for a
        // line.
        for (int x : c.lines)
            EXPECT_GT(std::max(alpha(x - 1), alpha(x)), band300) << "a line at " << x;
        for (int x : c.noLines)
            EXPECT_LT(std::max(alpha(x - 1), alpha(x)), 200) << "no line at " << x;
        EXPECT_EQ(alpha(700) > 0, c.beyondShaded);
        EXPECT_EQ(alpha(850), 0) << "past the limit or the columns";
        EXPECT_FALSE(band->HitTest({ 300, 5 })) << "never takes the mouse";
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

TEST_F(LayoutSetupTest, PrintColumnsShowInLayoutModeAndTheirHandleDragsTheColumnWidth)
{
    IView* layer = m_w->GetSelectionViewManager()->GetPrintColumnLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetChildren().empty()) << "no columns asked for";

    SetUpWith([](NSWindow& w) {
        Press(On(w, kPrinting, 104));
        SetText(On(w, kPrinting, 105), "3");
        Press(DialogControl(w, 1));
    });
    // Sets a round width directly, so the positions below do not depend on the printer. The
    // columns are then installed again, since the band was built from the width OK had stored.
    L().SetColumnWidth(200);
    m_w->UpdateWindow();
    layer = m_w->GetSelectionViewManager()->GetPrintColumnLayer();
    m_w->GetSelectionViewManager()->GetPartManager().ReInstallPrintColumns(*layer);
    ASSERT_EQ(layer->GetChildren().size(), 1u);
    auto* band = dynamic_cast<PrintColumnView*>(layer->GetChildren()[0].get());
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetColumnCount(), 3);
    const Vireo::CoordRect body = m_w->GetSelectionViewManager()->GetPartManager().CalcMajorColumnRect();
    // The band is as high as the body but has a fixed width of 32000, much wider than the three
    // columns.
    EXPECT_EQ(band->GetFrame(), (Vireo::CoordRect { 0, body.top, 32000, body.height }));
    ASSERT_EQ(band->GetChildren().size(), 1u);
    auto* handle = dynamic_cast<MajorColumnHandle*>(band->GetChildren()[0].get());
    ASSERT_NE(handle, nullptr);
    // Five points wide from 198, so it reaches over the column edge at 200 on both sides.
    EXPECT_EQ(handle->GetFrame(), (Vireo::CoordRect { 198, 0, 5, body.height }));

    // Less than 8 points is no drag; 40 to the right widens the columns by 40.
    const auto drag = [&](double dx) {
        IMouseButtonDownEvent down;
        down.location = { 2, 10 };
        handle->OnMouseDown(&down);
        IMouseDragEvent move;
        move.location = { 2 + dx, 10 };
        handle->OnMouseDrag(&move);
        IMouseButtonUpEvent up;
        up.location = move.location;
        handle->OnMouseUp(&up);
    };
    const size_t steps = m_w->GetCommandManager().UndoCount();
    drag(5);
    EXPECT_EQ(L().GetColumnWidth(), 200);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps);
    // Copied after the short drag, which changed nothing, as the state a single undo has to bring
    // back.
    const Layout before = L();
    drag(40);
    EXPECT_EQ(L().GetColumnWidth(), 240);
    EXPECT_EQ(m_w->GetCommandManager().UndoCount(), steps + 1);
    // The drag replaces the band, so band and handle must not be used from here on; the new band
    // is fetched from the layer.
    ASSERT_EQ(layer->GetChildren().size(), 1u) << "the columns are drawn anew";
    EXPECT_EQ(dynamic_cast<PrintColumnView*>(layer->GetChildren()[0].get())->GetColumnWidth(), 240);
    m_w->GetCommandManager().Undo();
    EXPECT_TRUE(L().SameAs(before));
}

}
