// Tab controls' own settings: tab labels as formulas, the tab width kinds,
// and what the layout file keeps of both, older files included.
#include "LayoutTestUtil.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNLayoutXML.h"

#include <gtest/gtest.h>

using namespace Vireo;

// Text that is one quoted constant, with or without spaces around it, becomes the label and leaves
// the label formula empty. Anything else leaves the label empty and comes back unchanged. The case
// "A" & "B" begins and ends with a quote, so looking at the two ends alone would not tell the
// kinds apart.
TEST(PanelLayoutObject, ATextConstantIsTheLiteralLabelAndAnyOtherFormulaIsKept)
{
    const struct {
        const char16_t* formula;
        const char16_t* label;  // null: kept as a formula
    } cases[] = {
        { u"\"Details\"", u"Details" },
        { u"  \"Notes\"  ", u"Notes" },
        { u"\u201CCurly\u201D", u"Curly" },
        { u"\"Say \\\"hi\\\"\"", u"Say \"hi\"" },
        { u"\"Two\u00B6lines\"", u"Two\rlines" },
        { u"\"A\" & \"B\"", nullptr },
        { u"Patients::LastName", nullptr },
        { u"\"open", nullptr },
        { u"\"\"", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(unistring(c.formula).ToUTF8());
        PanelLayoutObject panel;
        panel.SetPanelCalcText(c.formula);
        // The constant with nothing between its quotes has a non-null label, so it is checked here
        // as a literal and not as a formula.
        if (c.label) {
            EXPECT_EQ(panel.GetLabel(), unistring(c.label));
            EXPECT_TRUE(panel.GetLabelCalc().empty());
            // Quoted again it reads back to the same label.
            unistring again;
            // The comparison goes through UnquoteText because the formula need not come back as
            // typed: the spaces around "Notes" or the curly quotes may be gone while the label is
            // the same.
            ASSERT_TRUE(PanelLayoutObject::UnquoteText(panel.GetPanelCalcText(), again));
            EXPECT_EQ(again, unistring(c.label));
        } else {
            EXPECT_TRUE(panel.GetLabel().empty());
            EXPECT_EQ(panel.GetPanelCalcText(), unistring(c.formula));
        }
    }
    PanelLayoutObject panel;
    panel.SetPanelCalcText(u"Get ( CurrentDate )");
    panel.SetLabel(u"Plain");
    EXPECT_EQ(panel.GetPanelCalcText(), unistring(u"\"Plain\"")) << "a literal label replaces the formula";
}

TEST(TabLayoutObject, TheWidthKindDecidesEachTabsWidth)
{
    TabLayoutObject tab;
    tab.SetBounds({ 0, 0, 20, 400 });
    using P = TabLayoutObject::TabPosition;
    // With labels 40 and 60 wide and 5 on either side, the plain tabs are 50 and 70. A margin of 6
    // makes them 56 and 76, the widest label makes both 70, a minimum of 60 lifts only the first,
    // and a fixed 45 ignores the labels. Each pair is start and width, so the second tab starts
    // where the first one ends.
    const struct {
        uint16_t kind;
        int16_t value;
        std::vector<P> tabs;
    } cases[] = {
        { TabLayoutObject::kLabelWidth, 90, { { 0, 50 }, { 50, 70 } } },
        { TabLayoutObject::kLabelPlusMargin, 6, { { 0, 56 }, { 56, 76 } } },
        { TabLayoutObject::kWidestLabel, 90, { { 0, 70 }, { 70, 70 } } },
        { TabLayoutObject::kMinimumWidth, 60, { { 0, 60 }, { 60, 70 } } },
        { TabLayoutObject::kFixedWidth, 45, { { 0, 45 }, { 45, 45 } } },
    };
    for (const auto& c : cases) {
        // The label and widest-label cases carry a value of 90 that must have no effect on the
        // result.
        tab.SetWidthKind(c.kind);
        tab.SetTabWidth(c.value);
        EXPECT_EQ(tab.LayoutPanels({ 40, 60 }, 5), c.tabs) << c.kind;
    }
    // Starting from zero lets the whole options word be compared. Unit 1 gives 0x0004, the fixed
    // kind 0x0040 and the shared style 0x0100; the kind is set last and must leave the other two
    // alone.
    tab.SetTabOptions(0);
    tab.SetWidthUnit(1);
    tab.SetSharesPanelStyle(true);
    tab.SetWidthKind(TabLayoutObject::kFixedWidth);
    EXPECT_EQ(tab.GetTabOptions(), 0x0100 | 0x0040 | 0x0004) << "unit in bits 2-3, kind in 4-7, shared style bit 8";
    EXPECT_EQ(tab.GetWidthUnit(), 1);
    EXPECT_EQ(tab.GetWidthKind(), TabLayoutObject::kFixedWidth);
}

TEST(TabLayoutObject, TheFileKeepsTheSettingsAndOlderMinimumWidthsStayMinimums)
{
    auto layout = tn::test::MakeSampleLayout();
    LayoutObjectStore& store = layout->GetObjectStore();
    TabLayoutObject* tab = nullptr;
    PanelLayoutObject* panel = nullptr;
    for (LayoutObject* o : store.GetAllObjects()) {
        // Only the first tab control and the first panel are changed. The check after reading also
        // looks at the first tab control, so it relies on the store keeping its order through the
        // file.
        if (!tab)
            tab = dynamic_cast<TabLayoutObject*>(o);
        if (!panel)
            panel = dynamic_cast<PanelLayoutObject*>(o);
    }
    ASSERT_TRUE(tab && panel);
    tab->SetWidthKind(TabLayoutObject::kLabelWidth);
    tab->SetTabWidth(40);
    tab->SetWidthUnit(0);
    tab->SetSharesPanelStyle(true);
    panel->SetPanelCalcText(u"\"Visit \" & Patients::LastName");
    const std::string xml = TNLayoutXML::Write(*layout);
    TNLayout back;
    std::string message;
    ASSERT_FALSE(TNLayoutXML::Read(xml, back, &message)) << message;
    EXPECT_TRUE(back.SameAs(*layout));
    bool seen = false;
    for (const LayoutObject* o : back.GetObjectStore().GetAllObjects())
        if (const auto* t = dynamic_cast<const TabLayoutObject*>(o); t && !seen) {
            seen = true;
            EXPECT_EQ(t->GetWidthKind(), TabLayoutObject::kLabelWidth) << "a width with the label kind stays unused";
            EXPECT_EQ(t->GetTabWidth(), 40);
            EXPECT_TRUE(t->SharesPanelStyle());
        }
    EXPECT_TRUE(seen);

    // A file from before the width kinds held a minimum width alone.
    TabLayoutObject older;
    // A minimum of 80 with no kind beside it selects the minimum-width kind, while 0 means there
    // is no minimum and leaves the label kind. 70000 is more than 16 bits can hold (65535) and is
    // refused.
    ASSERT_TRUE(older.SetKindAttribute("minTabWidth", "80"));
    EXPECT_EQ(older.GetWidthKind(), TabLayoutObject::kMinimumWidth);
    TabLayoutObject none;
    ASSERT_TRUE(none.SetKindAttribute("minTabWidth", "0"));
    EXPECT_EQ(none.GetWidthKind(), TabLayoutObject::kLabelWidth);
    EXPECT_FALSE(none.SetKindAttribute("tabOptions", "70000")) << "out of range";
}
