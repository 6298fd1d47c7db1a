/*
 * Tests the layout model from its parts and objects up to the table view built from them. Objects
 * are made loose, handed over to a LayoutObjectStore and from then on reached by the key it gives
 * out, so a container has to be added before its contents. Calls that return an error give true on
 * failure, hence the ASSERT_FALSE around steps that must succeed. Rectangles are written top,
 * left, bottom, right.
 */
#include "LayoutTestUtil.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TableLayoutBuilder.h"
#include "Trellis/TextLayoutObject.h"

#include <gtest/gtest.h>

using namespace Vireo;

// Parts are added out of order on purpose; the list sorts them by kind and derives the tops from
// the heights above.
TEST(LayoutPartList, KeepsCanonicalOrderAndTops)
{
    LayoutPartList parts;
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kFooter, 20)));
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kBody, 100)));
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kBottomNavigation, 10)));
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kTopNavigation, 30)));
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kTrailingSubSummary, 5)));
    ASSERT_FALSE(parts.AddPart(LayoutPart(LayoutPart::kTrailingSubSummary, 6)));
    // A body may occur once, while the two trailing sub-summaries above were both accepted.
    // Refused parts leave no trace, as the count below shows.
    EXPECT_TRUE(parts.AddPart(LayoutPart(LayoutPart::kBody, 10))) << "a second body";
    EXPECT_TRUE(parts.AddPart(LayoutPart(LayoutPart::PartType(9), 10))) << "no such type";
    const int want[] = { 12, 4, 5, 5, 7, 13 };
    ASSERT_EQ(parts.Count(), std::size(want));
    for (size_t i = 0; i < parts.Count(); ++i)
        EXPECT_EQ(parts.GetPart(i).GetType(), want[i]);
    // The top navigation part is 30 high, so the body starts at 30. The footer follows at 30 + 100
    // + 5 + 6 = 141.
    EXPECT_EQ(parts.GetPart(1).GetTop(), 30);
    EXPECT_EQ(parts.GetPart(4).GetTop(), 141);
    EXPECT_EQ(parts.FindPart(LayoutPart::kHeader), -1);
    // A part covers its top but not its bottom: the body spans 30 to 129, and 130 already belongs
    // to the first sub-summary.
    EXPECT_EQ(parts.PartAt(129), 1);
    EXPECT_EQ(parts.PartAt(130), 2);
    // A height of 0 is accepted, and the parts below move up at once.
    parts.SetPartHeight(0, 0);
    EXPECT_EQ(parts.GetPart(1).GetTop(), 0);
    EXPECT_TRUE(parts.GetPart(0).IsFixedPart());
    EXPECT_TRUE(parts.GetPart(0).IsNavigationPart());
    EXPECT_FALSE(parts.GetPart(1).IsFixedPart());
}

TEST(LayoutObjectStore, KeysNamesContainmentAndChangeFlags)
{
    LayoutObjectStore store;
    LayoutObject::Key tab = 0, panel = 0, inner = 0;
    // Container 0 stands for the layout itself, so the tab control becomes a top-level object.
    ASSERT_FALSE(store.AddObject(std::make_unique<TabLayoutObject>(), 0, &tab));
    ASSERT_FALSE(store.AddObject(LayoutObject::Create(LayoutObject::kTabPanel), tab, &panel));
    auto f = std::make_unique<FieldLayoutObject>();
    f->SetName(u"first");
    ASSERT_FALSE(store.AddObject(std::move(f), panel, &inner));
    auto dup = std::make_unique<FieldLayoutObject>();
    dup->SetName(u"first");
    EXPECT_TRUE(store.AddObject(std::move(dup), 0)) << "names are unique";
    EXPECT_TRUE(store.AddObject(std::make_unique<TextLayoutObject>(), 999)) << "unknown container";
    EXPECT_EQ(store.FindObjectByName(u"first")->GetKey(), inner);
    EXPECT_EQ(store.FindObjectByName(u"nobody"), nullptr);
    // The second argument leaves an object out of the search, so that it may keep its own name;
    // without it the name counts as taken.
    EXPECT_TRUE(store.IsObjectNameUnique(u"first", inner));
    EXPECT_FALSE(store.IsObjectNameUnique(u"first"));
    EXPECT_FALSE(store.GetObject(inner)->IsTopLevelObject());
    EXPECT_EQ(store.GetTopLevelObjects(), std::vector<LayoutObject::Key> { tab });

    // Starts from no flags, so what is seen below comes from the two SetBounds calls alone.
    // Neither the repeated call nor the change inside the container may flag anything further.
    store.ClearChangeFlags();
    store.SetBounds(inner, { 1, 2, 3, 4 });
    store.SetBounds(inner, { 1, 2, 3, 4 });
    EXPECT_EQ(store.GetChangeFlags(inner), LayoutObjectStore::kChangedBounds);
    EXPECT_EQ(store.GetChangeFlags(tab), 0u);

    // The active popover is set to an object inside the tab control, so removing the control must
    // also clear this key, or it would name an object that is gone.
    store.SetActivePopover(panel);
    store.RemoveObject(tab);
    EXPECT_EQ(store.Count(), 0u) << "contents go with their container";
    EXPECT_EQ(store.GetActivePopover(), LayoutObject::kNoObjectKey);
    LayoutObject::Key again = 0;
    store.AddObject(std::make_unique<TextLayoutObject>(), 0, &again);
    // The store is empty by now, yet numbering goes on, so a key kept from before can't come to
    // mean a new object.
    EXPECT_GT(again, inner) << "keys are not reused";
}

TEST(LayoutObjectStore, ShownPanelsAndTheOpenPopoverAreWindowStateNotLayoutChanges)
{
    LayoutObjectStore store;
    LayoutObject::Key tab = 0, first = 0, second = 0, text = 0;
    auto control = std::make_unique<TabLayoutObject>();
    // Panels count from zero, so 1 picks the second panel added.
    control->SetDefaultPanel(1);
    ASSERT_FALSE(store.AddObject(std::move(control), 0, &tab));
    ASSERT_FALSE(store.AddObject(LayoutObject::Create(LayoutObject::kTabPanel), tab, &first));
    ASSERT_FALSE(store.AddObject(LayoutObject::Create(LayoutObject::kTabPanel), tab, &second));
    ASSERT_FALSE(store.AddObject(std::make_unique<TextLayoutObject>(), 0, &text));
    // Taken before a panel or popover is shown, so that the comparison below covers just those
    // changes.
    const LayoutObjectStore saved = store;

    EXPECT_EQ(store.GetActivePanel(tab), second) << "the default panel by index";
    // Unlike the calls that return an error, this one gives true on success.
    EXPECT_TRUE(store.SetActivePanel(tab, first));
    EXPECT_EQ(store.GetActivePanel(tab), first);
    // Both refusals must leave the shown panel as it is. The panel has to be a tab panel and has
    // to lie in the control named.
    EXPECT_FALSE(store.SetActivePanel(tab, text)) << "not a panel";
    EXPECT_FALSE(store.SetActivePanel(text, first)) << "not its tab control";
    EXPECT_EQ(store.GetActivePanel(text), LayoutObject::kNoObjectKey);
    store.SetActivePopover(text);
    EXPECT_TRUE(store.SameAs(saved)) << "a window showing another panel or a popover keeps its layout";
    // Removes the panel being shown. Only the second is left, so the control must show that one
    // and not keep the removed key.
    store.RemoveObject(first);
    EXPECT_EQ(store.GetActivePanel(tab), second) << "a removed panel falls back to the default";
}

TEST(LayoutObjectStore, AdoptAllRefusesCyclesAndLeavesStoreAlone)
{
    auto layout = tn::test::MakeSampleLayout();
    LayoutObjectStore& store = layout->GetObjectStore();
    size_t before = store.Count();
    std::vector<LayoutObjectStore::Placed> cyc;
    // An entry holds the object, its key and its container's key. Object 1 lies in 2 and 2 in 1,
    // so neither can be reached from the top level.
    cyc.push_back({ LayoutObject::Create(LayoutObject::kGroup), 1, 2 });
    cyc.push_back({ LayoutObject::Create(LayoutObject::kGroup), 2, 1 });
    EXPECT_TRUE(store.AdoptAll(std::move(cyc)));
    std::vector<LayoutObjectStore::Placed> dup;
    // Both entries are valid alone, but they claim the same key.
    dup.push_back({ LayoutObject::Create(LayoutObject::kGroup), 1, 0 });
    dup.push_back({ LayoutObject::Create(LayoutObject::kGroup), 1, 0 });
    EXPECT_TRUE(store.AdoptAll(std::move(dup)));
    // AdoptAll takes the whole list or nothing: an unchanged count shows that no entry got in
    // before the refusal.
    EXPECT_EQ(store.Count(), before);
}

// A purge removes what is marked deleted, and only that: without contents
// a marked object that still holds unmarked ones stays. A field whose
// label went no longer names it.
TEST(LayoutObjectStore, PurgeDeletedRemovesTheMarkedObjects)
{
    // Indexes into keys, in the order the objects are added below. The panel holds the field, the
    // group holds the text, and the tab control, group and rectangle are top-level.
    enum { kTab, kPanel, kField, kGroup, kText, kRect };
    const struct {
        const char* what;
        std::vector<int> marked;
        bool withContents;
        std::vector<int> left;
    } cases[] = {
        { "nothing marked", {}, true, { kTab, kPanel, kField, kGroup, kText, kRect } },
        { "a top-level object", { kRect }, true, { kTab, kPanel, kField, kGroup, kText } },
        { "an object on a panel", { kField }, false, { kTab, kPanel, kGroup, kText, kRect } },
        { "a group with its contents", { kGroup }, true, { kTab, kPanel, kField, kRect } },
        { "a group holding an unmarked object", { kGroup }, false, { kTab, kPanel, kField, kGroup, kText, kRect } },
        { "a group and all it holds", { kGroup, kText }, false, { kTab, kPanel, kField, kRect } },
        { "a control and its marked panel", { kTab, kPanel }, false, { kTab, kPanel, kField, kGroup, kText, kRect } },
    };
    for (const auto& c : cases) {
        LayoutObjectStore store;
        LayoutObject::Key keys[6] = {};
        ASSERT_FALSE(store.AddObject(std::make_unique<TabLayoutObject>(), 0, &keys[kTab]));
        ASSERT_FALSE(store.AddObject(LayoutObject::Create(LayoutObject::kTabPanel), keys[kTab], &keys[kPanel]));
        ASSERT_FALSE(store.AddObject(std::make_unique<FieldLayoutObject>(), keys[kPanel], &keys[kField]));
        ASSERT_FALSE(store.AddObject(std::make_unique<GroupLayoutObject>(), 0, &keys[kGroup]));
        ASSERT_FALSE(store.AddObject(std::make_unique<TextLayoutObject>(), keys[kGroup], &keys[kText]));
        ASSERT_FALSE(store.AddObject(LayoutObject::Create(LayoutObject::kRectangle), 0, &keys[kRect]));
        // The label link crosses containers, from a field on the panel to a text in the group, so
        // the purge has to find it by key and not by nesting. It can be set only now, as the text
        // had no key before it was added.
        static_cast<FieldLayoutObject*>(store.GetObject(keys[kField]))->SetLabelKey(keys[kText]);
        // Adds the mark to the flags already there instead of replacing them.
        for (int m : c.marked)
            store.SetFlags(keys[m], store.GetObject(keys[m])->GetFlags() | LayoutObject::kDeleted);
        const size_t removed = store.PurgeDeleted(c.withContents);
        std::vector<LayoutObject::Key> expected, left;
        for (int k : c.left)
            expected.push_back(keys[k]);
        for (const LayoutObject* o : store.GetAllObjects())
            left.push_back(o->GetKey());
        // The comparison includes the order: those left must still stand in the order they were
        // added.
        EXPECT_EQ(left, expected) << c.what;
        EXPECT_EQ(removed, 6 - c.left.size()) << c.what;
        // The field itself is gone in one case. In the others its label key must be 0 as soon as
        // the text is gone, and unchanged while the text is there.
        if (const auto* field = static_cast<FieldLayoutObject*>(store.GetObject(keys[kField]))) {
            EXPECT_EQ(field->GetLabelKey(), store.GetObject(keys[kText]) ? keys[kText] : 0u) << c.what;
        }
    }
}

// A position is a start and a width. A tab is as wide as its label plus the padding on both sides,
// so labels of 40 and 60 with padding 5 give 50 and 70.
TEST(TabLayoutObject, LayoutPanelsByJustification)
{
    TabLayoutObject tab;
    // The control is 300 wide and the two tabs take 120, which leaves 180 free. Centred tabs start
    // at half of that, 90, and right-aligned ones at 180.
    tab.SetBounds({ 0, 0, 20, 300 });
    using P = TabLayoutObject::TabPosition;
    tab.SetJustification(TabLayoutObject::kLeft);
    EXPECT_EQ(tab.LayoutPanels({ 40, 60 }, 5), (std::vector<P> { { 0, 50 }, { 50, 70 } }));
    tab.SetJustification(TabLayoutObject::kCenter);
    EXPECT_EQ(tab.LayoutPanels({ 40, 60 }, 5), (std::vector<P> { { 90, 50 }, { 140, 70 } }));
    tab.SetJustification(TabLayoutObject::kRight);
    EXPECT_EQ(tab.LayoutPanels({ 40, 60 }, 5), (std::vector<P> { { 180, 50 }, { 230, 70 } }));
    tab.SetJustification(TabLayoutObject::kFull);
    // Full justification ignores the free space and gives both tabs 300 / 2 = 150.
    EXPECT_EQ(tab.LayoutPanels({ 40, 60 }, 5), (std::vector<P> { { 0, 150 }, { 150, 150 } }));
    tab.SetJustification(TabLayoutObject::kLeft);
    // The label needs only 10 + 2 * 5 = 20, so the minimum of 80 decides.
    tab.SetMinTabWidth(80);
    EXPECT_EQ(tab.LayoutPanels({ 10 }, 5), (std::vector<P> { { 0, 80 } }));
    // Too wide for the control: the width is shared out.
    EXPECT_EQ(tab.LayoutPanels({ 200, 200 }, 0), (std::vector<P> { { 0, 150 }, { 150, 150 } }));
    EXPECT_TRUE(tab.LayoutPanels({}, 5).empty());
}

TEST(TNLayout, ThemeChangeMarksStylesAndRefusesUnknown)
{
    auto l = tn::test::MakeSampleLayout();
    EXPECT_FALSE(l->IsClassicTheme());
    EXPECT_TRUE(l->OnThemeChange("No Such Theme"));
    // The failed change must leave the theme as it was.
    EXPECT_FALSE(l->IsClassicTheme());
    ASSERT_FALSE(l->OnThemeChange(TNTheme::kClassicName));
    EXPECT_TRUE(l->IsClassicTheme());
    auto key = l->GetObjectStore().GetObjectAt(0).GetKey();
    // The theme shows in the objects' look, so a change of it has to flag their style although no
    // object was touched directly.
    EXPECT_TRUE(l->GetObjectStore().GetChangeFlags(key) & LayoutObjectStore::kChangedStyle);
}

TEST(TNLayout, CopyIsDeepAndEqual)
{
    auto l = tn::test::MakeSampleLayout();
    TNLayout copy(*l);
    EXPECT_TRUE(copy.SameAs(*l));
    auto key = copy.GetObjectStore().GetObjectAt(1).GetKey();
    // Only the copy is changed. If the two shared their objects, the original would change along
    // with it and they would still be equal.
    copy.GetObjectStore().SetBounds(key, { 0, 0, 1, 1 });
    EXPECT_FALSE(copy.SameAs(*l));
}

// Nests a field in a button group, that in a plain group and that in a popover, then asks the
// objects for what is around them.
TEST(LayoutObject, OwningGroupPopoverAndRootThroughTheStore)
{
    LayoutObjectStore store;
    LayoutObject::Key popover, group, buttonGroup, field, plain;
    store.AddObject(LayoutObject::Create(LayoutObject::kPopover), 0, &popover);
    store.AddObject(LayoutObject::Create(LayoutObject::kGroup), popover, &group);
    auto bg = std::make_unique<GroupLayoutObject>();
    // The script name is what makes a group a button; the group around it has none.
    bg->SetScriptName(u"Open");
    store.AddObject(std::move(bg), group, &buttonGroup);
    store.AddObject(LayoutObject::Create(LayoutObject::kField), buttonGroup, &field);
    store.AddObject(LayoutObject::Create(LayoutObject::kText), 0, &plain);
    const LayoutObject* f = store.GetObject(field);
    // The search goes outwards and stops at the nearest group, so the plain group further out is
    // not the answer.
    EXPECT_EQ(f->GetOwningGroup()->GetKey(), buttonGroup);
    EXPECT_EQ(f->GetOwningGroupButton()->GetKey(), buttonGroup);
    // An object is not its own owner, so the button group looks only at what is around it.
    EXPECT_EQ(store.GetObject(buttonGroup)->GetOwningGroupButton(), nullptr) << "the plain group is no button";
    EXPECT_EQ(f->GetOwningPopover()->GetKey(), popover);
    EXPECT_EQ(f->GetRoot()->GetKey(), popover);
    // A top-level object is its own root.
    EXPECT_EQ(store.GetObject(plain)->GetRoot(), store.GetObject(plain));
    EXPECT_EQ(store.GetObject(plain)->GetOwningGroup(), nullptr);
    // Copies answer through their own store; a loose clone through none.
    LayoutObjectStore copy(store);
    // Pointers are compared, not keys: the copy's field must find the popover in the copy,
    // although the original has one with the same key.
    EXPECT_EQ(copy.GetObject(field)->GetOwningPopover(), copy.GetObject(popover));
    EXPECT_EQ(f->Clone()->GetContainerObject(), nullptr);
}

// The table view's row: fields side by side keep their places and gaps,
// overlapping ones move right of the column before them, and a form's
// stacked fields become one row as high as the first column and its margins.
TEST(TableLayoutBuilder, TheTableRowPlacesEachVisibleColumn)
{
    struct Field {
        XRect bounds;
        bool hidden = false;
    };
    struct Case {
        const char* what;
        std::vector<Field> fields;
        std::vector<XRect> cells;
        int16_t rowHeight;
    };
    // The header is 0..30, the body 30..130.
    const Case cases[] = {
        { "side by side", { { { 40, 10, 58, 110 } }, { { 40, 120, 58, 200 } } },
            { { 40, 10, 58, 110 }, { 40, 120, 58, 200 } }, 100 },
        { "overlapping in one line", { { { 40, 10, 58, 110 } }, { { 42, 100, 60, 150 } } },
            { { 40, 10, 58, 110 }, { 42, 110, 60, 160 } }, 100 },
        { "stacked on a form", { { { 40, 100, 60, 300 } }, { { 70, 100, 90, 250 } }, { { 80, 400, 120, 450 } } },
            { { 32, 20, 52, 220 }, { 32, 220, 52, 370 }, { 32, 520, 52, 570 } }, 24 },
        { "a hidden column", { { { 40, 10, 58, 110 } }, { { 40, 120, 58, 200 }, true }, { { 40, 210, 58, 260 } } },
            { { 40, 10, 58, 110 }, { 40, 210, 58, 260 } }, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TNLayout layout;
        ASSERT_FALSE(layout.GetPartList().AddPart(LayoutPart(LayoutPart::kHeader, 30)));
        ASSERT_FALSE(layout.GetPartList().AddPart(LayoutPart(LayoutPart::kBody, 100)));
        LayoutObjectStore& store = layout.GetObjectStore();
        // A label in the header does not move the table's start; one in the body does.
        auto header = std::make_unique<TextLayoutObject>();
        header->SetBounds({ 5, 0, 25, 100 });
        ASSERT_FALSE(store.AddObject(std::move(header), 0));
        // Only the stacked case has its first field this far right, so only that one gets the
        // label, which ends before the field begins.
        if (c.fields.front().bounds.left > 20) {
            auto label = std::make_unique<TextLayoutObject>();
            label->SetBounds({ 40, 20, 60, 90 });
            ASSERT_FALSE(store.AddObject(std::move(label), 0));
        }
        std::vector<LayoutObject::Key> keys;
        for (const Field& f : c.fields) {
            auto field = std::make_unique<FieldLayoutObject>();
            field->SetBounds(f.bounds);
            if (f.hidden)
                field->SetFlags(field->GetFlags() | LayoutObject::kHiddenInTable);
            LayoutObject::Key key = 0;
            ASSERT_FALSE(store.AddObject(std::move(field), 0, &key));
            // Hidden fields give no column, so keys holds just the visible ones and lines up with
            // the expected cells.
            if (!f.hidden)
                keys.push_back(key);
        }
        const auto table = TableLayoutBuilder::GetTableLayout(layout);
        EXPECT_EQ(table.rowHeight, c.rowHeight);
        // Stops here on a wrong count, since the loop indexes columns by the expected cells.
        ASSERT_EQ(table.columns.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(table.columns[i].key, keys[i]) << i;
            EXPECT_EQ(table.columns[i].cell, c.cells[i]) << i;
        }
    }
    TNLayout empty;
    EXPECT_TRUE(TableLayoutBuilder::GetTableLayout(empty).columns.empty()) << "no body, no columns";
}

// A group row's break field sits under its body column in the column's
// style, or, without such a column, takes the attributes given; either way
// without a fill.
TEST(TableLayoutBuilder, TheBreakFieldTakesItsColumnsStyleOrTheAttributesGiven)
{
    const TNStyle::Color red { 1, 0, 0, 1 };
    const struct {
        const char* what;
        bool bodyColumn;
        std::string styleName;
    } cases[] = { { "under its column", true, "Column" }, { "without one", false, "Defaults" } };
    // Both cases pass the default attributes, so the first also shows that a matching body column
    // wins over them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNLayout layout;
        ASSERT_FALSE(layout.GetPartList().AddPart(LayoutPart(LayoutPart::kBody, 100)));
        // Comes after a body of 100, so this part starts at 100.
        LayoutPart group(LayoutPart::kTrailingSubSummary, 30);
        group.SetBreakField(u"Visits::Patient");
        ASSERT_FALSE(layout.GetPartList().AddPart(group));
        LayoutObjectStore& store = layout.GetObjectStore();
        auto units = std::make_unique<FieldLayoutObject>();
        // In the second case the body's only field has another name, so no column matches the
        // break field.
        units->SetFieldName(c.bodyColumn ? u"Visits::Patient" : u"Visits::Units");
        units->SetBounds({ 10, 40, 28, 140 });
        units->GetStyle().styleName = "Column";
        // Both possible sources of the style are given a red fill, so the missing fill at the end
        // can't come from a source that had none.
        units->GetStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor, red);
        ASSERT_FALSE(store.AddObject(std::move(units), 0));
        TLayoutObjectAttrs defaults;
        defaults.GetObjectStyle().styleName = "Defaults";
        defaults.GetObjectStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor, red);
        ASSERT_FALSE(TableLayoutBuilder::AddBreakField(layout, LayoutPart::kTrailingSubSummary, u"Visits::Patient", &defaults));
        const FieldLayoutObject* added = nullptr;
        // The body's own field ends at 28, so a field whose top is 100 or more has to be the one
        // just added.
        for (size_t i = 0; i < store.Count(); ++i)
            if (const auto& o = store.GetObjectAt(i); o.GetBounds().top >= 100)
                added = dynamic_cast<const FieldLayoutObject*>(&o);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetFieldName(), u"Visits::Patient");
        EXPECT_EQ(added->GetStyle().styleName, c.styleName);
        const auto fill = added->GetStyle().local.Get(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor);
        // The fill must be present and set to no colour, not merely absent from the field's own
        // style.
        ASSERT_TRUE(fill);
        EXPECT_EQ(*fill, TNStyle::Value(TNStyle::kNoColor)) << "no fill";
    }
}
