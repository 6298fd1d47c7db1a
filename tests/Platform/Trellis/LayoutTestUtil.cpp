/*
 * Builds one layout by hand with parts, nested containers, fields, buttons, shapes and styles for
 * other tests to work on. Each object is set up first and then moved into the object store, after
 * which the local pointer is empty. The store can hand back the new object's key, which is the
 * parent for whatever goes inside, so a container has to be added before its contents; a parent of
 * 0 means the top level.
 */
#include "LayoutTestUtil.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/SlideLayoutObject.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

using namespace Vireo;

namespace tn::test {

RefCountedObjPtr<TNLayout> MakeSampleLayout()
{
    auto l = MakeRefCounted<TNLayout>();
    l->SetKey(7);
    // The escape is a U with umlaut, which gives the name a character outside ASCII whatever the
    // encoding of the source.
    l->SetName(u"Patient Form \u00dc");
    l->SetTableAlias(u"Patients");
    l->SetLayoutWidth(720);
    LayoutPart header(LayoutPart::kHeader, 60);
    header.GetStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor,
        TNStyle::Color { 0.2f, 0.4f, 0.6f, 1, false });
    // The body goes in before the header and the top navigation last, so the order of these calls
    // is not the order down the page.
    l->GetPartList().AddPart(LayoutPart(LayoutPart::kBody, 300));
    l->GetPartList().AddPart(header);
    l->SetPrintFlags(TNLayout::kColumns | TNLayout::kDownFirst);
    l->SetColumnCount(3);
    l->SetTableHeaderSize(23);
    LayoutPart summary(LayoutPart::kTrailingSubSummary, 20, LayoutPart::kPageBreakAfter);
    // This part's page break has a count of 4; the footer below has the same flag without a count.
    summary.SetPageBreakEvery(4);
    summary.SetBreakField(u"Patients::LastName");
    l->GetPartList().AddPart(summary);
    l->GetPartList().AddPart(LayoutPart(LayoutPart::kFooter, 40, LayoutPart::kPageBreakAfter));
    l->GetPartList().AddPart(LayoutPart(LayoutPart::kTopNavigation, 30));
    auto& store = l->GetObjectStore();

    auto title = std::make_unique<TextLayoutObject>();
    // Holds a carriage return, double quotes, the characters XML reserves and a tab, all of which
    // a text form has to escape to keep.
    title->SetText(u"Patient\r\"record\" <&>\tline");
    title->SetBounds({ 35, 10, 55, 300 });
    title->GetStyle().styleName = "Title";
    store.AddObject(std::move(title), 0);

    auto field = std::make_unique<FieldLayoutObject>();
    field->SetFieldName(u"Patients::LastName");
    field->SetName(u"lastName");
    field->SetBounds({ 100, 120, 120, 320 });
    field->SetFlags(LayoutObject::kAnchorLeft | LayoutObject::kAnchorTop | LayoutObject::kAnchorRight);
    field->SetPlaceholder(u"Last name");
    field->SetTooltip(u"The patient's surname");
    // The second stop is kNoColor instead of a real colour, a case that plain fills do not cover.
    TNStyle::Gradient g { 45, { { 0, TNStyle::Color { 1, 1, 1, 1, false } }, { 1, TNStyle::kNoColor } } };
    field->GetStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundGradient, g);
    // A value for the focus state only, beside the gradient of the normal state, so the field
    // differs by state and by kind of value.
    field->GetStyle().local.Set(TNStyle::kSelf, TNStyle::kFocus, TNStyle::kBorderWidth, TNStyle::Length { 2, TNStyle::Length::kPoints });
    store.AddObject(std::move(field), 0);

    auto insurer = std::make_unique<FieldLayoutObject>();
    insurer->SetFieldName(u"Patients::Carrier");
    insurer->SetDisplayType(FieldLayoutObject::kPopupMenu);
    insurer->SetValueList(u"Carriers");
    insurer->SetBounds({ 130, 120, 150, 320 });
    store.AddObject(std::move(insurer), 0);

    // AddObject fills these in. Used as a parent too early, a key would still be 0 and the object
    // would land at the top level.
    LayoutObject::Key tab = 0, panel1 = 0, panel2 = 0, portal = 0, bar = 0, popover = 0, slide = 0;
    auto tabObj = std::make_unique<TabLayoutObject>();
    tabObj->SetBounds({ 160, 10, 340, 700 });
    tabObj->SetJustification(TabLayoutObject::kCenter);
    store.AddObject(std::move(tabObj), 0, &tab);
    auto p1 = std::make_unique<PanelLayoutObject>();
    p1->SetLabel(u"Appointments");
    p1->SetBounds({ 180, 10, 340, 700 });
    store.AddObject(std::move(p1), tab, &panel1);
    auto p2 = std::make_unique<PanelLayoutObject>();
    p2->SetLabel(u"Invoices");
    // The same bounds as the first panel: the panels lie on top of each other and start 20 below
    // the tab control's top, 180 against 160.
    p2->SetBounds({ 180, 10, 340, 700 });
    store.AddObject(std::move(p2), tab, &panel2);

    auto portalObj = std::make_unique<PortalLayoutObject>();
    portalObj->SetRelatedTable(u"Appointments");
    portalObj->SetRowCount(6);
    portalObj->SetPortalFlags(PortalLayoutObject::kShowScrollBar | PortalLayoutObject::kAlternateRows);
    portalObj->SetBounds({ 190, 20, 330, 680 });
    store.AddObject(std::move(portalObj), panel1, &portal);
    auto inPortal = std::make_unique<FieldLayoutObject>();
    inPortal->SetFieldName(u"Appointments::Date");
    inPortal->SetBounds({ 190, 20, 210, 120 });
    // The deepest nesting here: tab control, panel, portal, field. Its bounds are still those of
    // the layout, with the same top and left as the portal, not 0 and 0.
    store.AddObject(std::move(inPortal), portal);

    auto web = std::make_unique<ExternalLayoutObject>();
    // A formula and not a plain address: the escaped quotes enclose a text literal to which the
    // field's value is joined.
    web->SetURLFormula(u"\"https://example.org/\" & Patients::Id");
    web->SetBounds({ 190, 20, 330, 680 });
    store.AddObject(std::move(web), panel2);

    store.AddObject(std::make_unique<SegmentedBarLayoutObject>(), 0, &bar);
    for (const char16_t* label : { u"Form", u"List" }) {
        auto seg = std::make_unique<ButtonLayoutObject>();
        seg->SetLabel(label);
        seg->SetSegment(true);
        seg->SetScriptName(u"Show Layout");
        // Both segments name the same script and differ by this parameter, which is their own
        // label.
        seg->SetScriptParameter(label);
        store.AddObject(std::move(seg), bar);
    }
    // The popover comes before its button, because the button needs its key. The button is no
    // child of it: both stand at the top level, and the key is the link.
    store.AddObject(std::make_unique<PopoverLayoutObject>(), 0, &popover);
    auto pb = std::make_unique<ButtonLayoutObject>(LayoutObject::kPopoverButton);
    pb->SetPopoverKey(popover);
    pb->SetLabel(u"More");
    pb->GetStyle().local.Set(TNStyle::kIcon, TNStyle::kNormal, TNStyle::kIconImage,
        TNStyle::Image { "IDB_MORE", TNStyle::Image::kFit });
    store.AddObject(std::move(pb), 0);
    store.AddObject(std::make_unique<SlideLayoutObject>(), 0, &slide);
    store.AddObject(std::make_unique<PanelLayoutObject>(LayoutObject::kSlidePanel), slide);
    auto line = std::make_unique<ShapeLayoutObject>(LayoutObject::kLine);
    // Bounds run top, left, bottom, right, so this line has equal top and bottom, no height, and
    // spans the layout's width of 720. Empty bounds are valid here.
    line->SetBounds({ 58, 0, 58, 720 });
    line->SetRotation(450);
    store.AddObject(std::move(line), 0);
    auto rr = std::make_unique<ShapeLayoutObject>(LayoutObject::kRoundedRectangle);
    rr->SetCornerRadius(6);
    rr->SetFlags(LayoutObject::kNonPrinting);
    rr->SetHideCondition(u"IsEmpty ( Patients::Id )");
    store.AddObject(std::move(rr), 0);
    // Drawing order that does not follow containment.
    store.BringToFront(tab);
    // Has to stay last, since a change made after it could leave its mark on the finished layout.
    store.ClearChangeFlags();
    return l;
}

}
