/*
 * Reads a layout as a table and edits it as one: the columns are top-level field objects whose top
 * edge lies in the body part, while group and grand summaries live in parts of their own. The
 * methods keep no state between calls but work on the layout's object store and part list.
 * GetColumns picks and orders the columns, GetTableLayout turns them into cells, and break and
 * summary fields are lined up with those cells. Objects and parts are held apart, so adding,
 * removing or growing a part goes along with shifting the objects below it.
 */
#include "Trellis/TableLayoutBuilder.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <climits>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

// Moves every top-level object at or below y by dy; their contents follow.
void ShiftObjects(LayoutObjectStore& store, int y, int dy)
{
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& object = store.GetObjectAt(i);
        const LayoutObject* top = &object;
        while (!top->IsTopLevelObject())
            top = store.GetObject(top->GetContainer());
        // The top edge decides: a top-level object that starts above y stays, even if it reaches
        // past it.
        if (top->GetBounds().top < y)
            continue;
        XRect r = object.GetBounds();
        r.top = int16_t(r.top + dy);
        r.bottom = int16_t(r.bottom + dy);
        store.SetBounds(object.GetKey(), r);
    }
}

// The table's visible column of the field; the last one when several show it.
const TableLayoutBuilder::TableColumn* FindColumn(const LayoutObjectStore& store,
    const TableLayoutBuilder::TableLayout& table, const unistring& field)
{
    // The cast holds because GetColumns lets in field objects only. The result points into the
    // given table, so the table must outlive it.
    const TableLayoutBuilder::TableColumn* found = nullptr;
    for (const auto& column : table.columns)
        if (static_cast<const FieldLayoutObject&>(*store.GetObject(column.key)).GetFieldName() == field)
            found = &column;
    return found;
}

}

// Gives the index of the first part with this type and break field, or -1. Without includeAbsent,
// parts hidden in the table view are passed over.
int TableLayoutBuilder::FindPart(const LayoutPartList& parts, LayoutPart::PartType type, const unistring& breakField,
    bool includeAbsent)
{
    for (size_t i = 0; i < parts.Count(); ++i) {
        const LayoutPart& part = parts.GetPart(i);
        if (part.GetType() != type || part.GetBreakField() != breakField)
            continue;
        if (!includeAbsent && (part.GetFlags() & LayoutPart::kHiddenInTableView))
            continue;
        return int(i);
    }
    return -1;
}

Error TableLayoutBuilder::AddPart(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField)
{
    LayoutPartList& parts = layout.GetPartList();
    const bool group = type == LayoutPart::kLeadingSubSummary || type == LayoutPart::kTrailingSubSummary;
    const bool grand = type == LayoutPart::kLeadingGrandSummary || type == LayoutPart::kTrailingGrandSummary;
    // A group part needs a break field and a grand summary must have none, so the request is
    // refused when being a group and having an empty break field are both true or both false.
    if ((!group && !grand) || group == breakField.empty())
        return Error(DBErr::kUnsupported);
    // An existing part is merely shown again. It already has its room, so no object moves.
    if (int at = FindPart(parts, type, breakField); at >= 0) {
        LayoutPart& part = parts.GetPart(size_t(at));
        part.SetFlags(part.GetFlags() & ~uint32_t(LayoutPart::kHiddenInTableView));
        return {};
    }
    LayoutPart part(type, kSummaryPartHeight);
    part.SetBreakField(breakField);
    if (Error e = parts.AddPart(std::move(part)))
        return e;
    // The list decides where the new part goes, so its place is looked up again. Objects from its
    // top downwards then move by its height, to stay with the parts they belonged to.
    const int at = FindPart(parts, type, breakField);
    ShiftObjects(layout.GetObjectStore(), parts.GetPart(size_t(at)).GetTop(), kSummaryPartHeight);
    return {};
}

Error TableLayoutBuilder::RemovePart(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField)
{
    LayoutPartList& parts = layout.GetPartList();
    const int at = FindPart(parts, type, breakField);
    if (at < 0)
        return Error(DBErr::kUnsupported);
    // Both values are read while the part still exists, as they are needed for the objects
    // afterwards. For a part at 100 with height 20, objects with a top from 100 to 119 are removed
    // and those from 120 on move up by 20.
    const int top = parts.GetPart(size_t(at)).GetTop();
    const int height = parts.GetPart(size_t(at)).GetHeight();
    LayoutObjectStore& store = layout.GetObjectStore();
    for (LayoutObject::Key key : store.GetTopLevelObjects()) {
        const int y = store.GetObject(key)->GetBounds().top;
        if (y >= top && y < top + height)
            store.RemoveObject(key);
    }
    ShiftObjects(store, top + height, -height);
    parts.RemovePart(size_t(at));
    return {};
}

// A field belongs to the body by its top edge alone, wherever its bottom lies. The placeholder
// flagged as the new field column is left out even when hidden columns are asked for. Without a
// body part the result is empty.
std::vector<LayoutObject::Key> TableLayoutBuilder::GetColumns(const TNLayout& layout, bool withHidden)
{
    std::vector<LayoutObject::Key> columns;
    const LayoutPartList& parts = layout.GetPartList();
    const int body = parts.FindPart(LayoutPart::kBody);
    if (body < 0)
        return columns;
    const LayoutObjectStore& store = layout.GetObjectStore();
    for (LayoutObject::Key key : store.GetTopLevelObjects()) {
        const LayoutObject* object = store.GetObject(key);
        if (object && object->GetKind() == LayoutObject::kField && parts.PartAt(object->GetBounds().top) == body
            && !object->HasFlag(LayoutObject::kNewFieldColumn)
            && (withHidden || !object->HasFlag(LayoutObject::kHiddenInTable)))
            columns.push_back(key);
    }
    // Left to right, and for equal left edges from top to bottom, so stacked fields get a fixed
    // order too.
    std::stable_sort(columns.begin(), columns.end(), [&](LayoutObject::Key a, LayoutObject::Key b) {
        const XRect& ra = store.GetObject(a)->GetBounds();
        const XRect& rb = store.GetObject(b)->GetBounds();
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    return columns;
}

// Expects the columns from left to right. The moved ones keep their order from that list, not the
// order in which they were passed, and the work is refused unless the visible columns stand in one
// line.
Error TableLayoutBuilder::MoveColumns(TNLayout& layout, const std::vector<LayoutObject::Key>& columns,
    const std::vector<LayoutObject::Key>& moved, LayoutObject::Key target, bool before)
{
    if (std::find(columns.begin(), columns.end(), target) == columns.end())
        return Error(DBErr::kUnsupported);
    if (!GetTableLayout(layout).inOneLine)
        return Error(DBErr::kUnsupported);
    std::vector<LayoutObject::Key> order, taken;
    for (LayoutObject::Key key : columns)
        (std::find(moved.begin(), moved.end(), key) != moved.end() ? taken : order).push_back(key);
    const auto at = std::find(order.begin(), order.end(), target);
    // A target among the moved columns leaves them where they are.
    if (taken.empty() || at == order.end())
        return {};
    order.insert(before ? at : at + 1, taken.begin(), taken.end());
    LayoutObjectStore& store = layout.GetObjectStore();
    // The gaps belong to places, not to columns, and must be read before the first column is
    // moved. Take columns at 0 to 50, 60 to 100 and 100 to 130, with gaps of 10 and 0: moving the
    // third before the first gives 0 to 30, 40 to 90 and 90 to 130, so the total width is
    // unchanged.
    std::vector<int> gaps;
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        gaps.push_back(store.GetObject(columns[i + 1])->GetBounds().left - store.GetObject(columns[i])->GetBounds().right);
    int x = store.GetObject(columns.front())->GetBounds().left;
    for (size_t i = 0; i < order.size(); ++i) {
        XRect r = store.GetObject(order[i])->GetBounds();
        const int width = r.Width();
        r.left = int16_t(x);
        r.right = int16_t(x + width);
        store.SetBounds(order[i], r);
        x = r.right + (i < gaps.size() ? gaps[i] : 0);
    }
    return {};
}

// Shows hidden columns and parts again by clearing that one flag; positions, sizes and the other
// flags stay.
void TableLayoutBuilder::ClearTableLayout(TNLayout& layout)
{
    LayoutObjectStore& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i)
        if (const LayoutObject& object = store.GetObjectAt(i); object.HasFlag(LayoutObject::kHiddenInTable))
            store.SetFlags(object.GetKey(), object.GetFlags() & ~uint32_t(LayoutObject::kHiddenInTable));
    LayoutPartList& parts = layout.GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i)
        parts.GetPart(i).SetFlags(parts.GetPart(i).GetFlags() & ~uint32_t(LayoutPart::kHiddenInTableView));
}

// Works on copies of the bounds, so the layout itself is not changed. Without a body part the
// result is as constructed; without visible columns it holds just the row height.
TableLayoutBuilder::TableLayout TableLayoutBuilder::GetTableLayout(const TNLayout& layout)
{
    TableLayout table;
    const LayoutPartList& parts = layout.GetPartList();
    const int body = parts.FindPart(LayoutPart::kBody);
    if (body < 0)
        return table;
    const LayoutPart& part = parts.GetPart(size_t(body));
    table.rowHeight = int16_t(part.GetHeight());
    const LayoutObjectStore& store = layout.GetObjectStore();
    const std::vector<LayoutObject::Key> columns = GetColumns(layout, false);
    if (columns.empty())
        return table;
    // The table starts at the leftmost top-level object of the body, which need not be a column.
    // With a text object at 5 and the first field at 20, the first cell starts at 5.
    int start = store.GetObject(columns.front())->GetBounds().left;
    for (LayoutObject::Key key : store.GetTopLevelObjects())
        if (const LayoutObject* object = store.GetObject(key); parts.PartAt(object->GetBounds().top) == body)
            start = std::min<int>(start, object->GetBounds().left);
    int maxTop = INT16_MIN, minBottom = INT16_MAX;
    for (LayoutObject::Key key : columns) {
        maxTop = std::max<int>(maxTop, store.GetObject(key)->GetBounds().top);
        minBottom = std::min<int>(minBottom, store.GetObject(key)->GetBounds().bottom);
    }
    // The columns are in one line if some height is common to them. Fields from 10 to 30 and from
    // 14 to 34 are, as 14 is less than 30; fields from 10 to 30 and from 40 to 60 are not.
    const bool oneLine = maxTop < minBottom;
    table.inOneLine = oneLine;
    const int height = store.GetObject(columns.front())->GetBounds().Height();
    // Columns that don't share a line are set out in a single row, as high as the first one plus
    // its margins but no higher than the body.
    if (!oneLine)
        table.rowHeight = int16_t(std::min(height + 2 * kRowMargin, int(part.GetHeight())));
    const XRect* before = nullptr;
    int right = start;
    for (LayoutObject::Key key : columns) {
        const XRect& r = store.GetObject(key)->GetBounds();
        // Gaps are measured between the bounds in the layout, while the running right edge follows
        // the cells. A gap counts only between fields that stand next to each other and overlap in
        // height; otherwise the cells touch.
        const bool sideBySide = before && r.left >= before->right && r.top < before->bottom && before->top < r.bottom;
        const int gap = sideBySide ? r.left - before->right : 0;
        const int left = before ? right + gap : start;
        XRect cell = r;
        // Keeps the right edge within 16 bits: a cell 100 wide starts at 32667 at most.
        cell.left = int16_t(std::min(left, 32767 - r.Width()));
        cell.right = int16_t(cell.left + r.Width());
        if (!oneLine) {
            cell.top = int16_t(part.GetTop() + std::min<int>(kRowMargin, table.rowHeight));
            cell.bottom = int16_t(cell.top + std::max(0, table.rowHeight - 2 * kRowMargin));
        }
        table.columns.push_back({ key, cell });
        right = cell.right;
        before = &r;
    }
    return table;
}

// Hidden columns have no cell, so they give false, and the passed cell is then left as it was.
bool TableLayoutBuilder::GetColumnCell(const TNLayout& layout, LayoutObject::Key key, XRect& cell)
{
    for (const TableColumn& column : GetTableLayout(layout).columns)
        if (column.key == key) {
            cell = column.cell;
            return true;
        }
    return false;
}

// Fields are added one after another. If one fails, those before it stay in the layout and their
// keys are already in the added list.
Error TableLayoutBuilder::AddColumns(TNLayout& layout, const std::vector<unistring>& fields, int16_t width,
    std::vector<LayoutObject::Key>* added, const TLayoutObjectAttrs* attrs)
{
    const LayoutPartList& parts = layout.GetPartList();
    const int body = parts.FindPart(LayoutPart::kBody);
    if (body < 0)
        return Error(DBErr::kUnsupported);
    LayoutObjectStore& store = layout.GetObjectStore();
    // Hidden columns are included so that new ones don't land on top of them.
    const std::vector<LayoutObject::Key> columns = GetColumns(layout, true);
    const LayoutObject* last = nullptr;
    int right = 0, gap = 0;
    for (LayoutObject::Key key : columns) {
        const LayoutObject* object = store.GetObject(key);
        // The value that remains is the distance between the last column and the rightmost one
        // before it, or 0 where they overlap or there is just one column.
        if (last)
            gap = std::max(0, object->GetBounds().left - last->GetBounds().right);
        if (!last || object->GetBounds().right >= right) {
            right = object->GetBounds().right;
            last = object;
        }
    }
    const LayoutPart& part = parts.GetPart(size_t(body));
    // New columns take over the top and bottom of the rightmost one. In an empty body they start 2
    // below its top and are 18 high, or less if the body ends sooner.
    int top = last ? last->GetBounds().top : part.GetTop() + 2;
    int bottom = last ? last->GetBounds().bottom : std::min(part.GetTop() + part.GetHeight(), top + 18);
    int left = last ? right + gap : 0;
    for (const unistring& field : fields) {
        auto object = std::make_unique<FieldLayoutObject>();
        if (attrs)
            attrs->ApplyToObject(*object);
        else if (last)
            object->GetStyle() = last->GetStyle();
        object->SetFieldName(field);
        object->SetFlags(object->GetFlags() | kAddedInTable);
        // If the last column ends at 200 with a gap of 4 and the width is 100, the new ones take
        // 204 to 304, then 308 to 408.
        object->SetBounds(XRect { int16_t(top), int16_t(left), int16_t(bottom), int16_t(left + width) });
        LayoutObject::Key key = LayoutObject::kNoObjectKey;
        if (Error e = store.AddObject(std::move(object), LayoutObject::kNoObjectKey, &key))
            return e;
        if (added)
            added->push_back(key);
        left += width + gap;
    }
    // The left edge for a next column is compared, so the layout also grows by the trailing gap;
    // the cap keeps the width within 16 bits.
    if (!layout.GetLoadTableLayout() && left > layout.GetLayoutWidth())
        layout.SetLayoutWidth(int16_t(std::min(left, 32767)));
    return {};
}


namespace {

// Goes by the index of the part and pays no regard to whether that part is hidden in the table
// view.
std::vector<LayoutObject::Key> FieldObjectsOfPart(const TNLayout& layout, size_t part, const unistring& field)
{
    std::vector<LayoutObject::Key> found;
    const LayoutPartList& parts = layout.GetPartList();
    const LayoutObjectStore& store = layout.GetObjectStore();
    for (LayoutObject::Key key : store.GetTopLevelObjects()) {
        const LayoutObject* object = store.GetObject(key);
        if (object && object->GetKind() == LayoutObject::kField && parts.PartAt(object->GetBounds().top) == int(part)
            && static_cast<const FieldLayoutObject&>(*object).GetFieldName() == field)
            found.push_back(key);
    }
    return found;
}

int FindGroupPart(const TNLayout& layout, LayoutPart::PartType type, const unistring& breakField)
{
    // Grand summaries and empty break fields give -1, which makes the callers refuse them.
    if ((type != LayoutPart::kLeadingSubSummary && type != LayoutPart::kTrailingSubSummary) || breakField.empty())
        return -1;
    return TableLayoutBuilder::FindPart(layout.GetPartList(), type, breakField);
}

}

bool TableLayoutBuilder::DoesPartShowField(const TNLayout& layout, size_t part, const unistring& field)
{
    return !FieldObjectsOfPart(layout, part, field).empty();
}

Error TableLayoutBuilder::AddBreakField(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField,
    const TLayoutObjectAttrs* attrs)
{
    const int at = FindGroupPart(layout, type, breakField);
    if (at < 0)
        return Error(DBErr::kUnsupported);
    LayoutPart& part = layout.GetPartList().GetPart(size_t(at));
    // Cleared before the test for an existing field, so that the mark is gone even when nothing
    // needs to be added.
    part.SetFlags(part.GetFlags() & ~uint32_t(LayoutPart::kBreakFieldLeftOut));
    if (DoesPartShowField(layout, size_t(at), breakField))
        return {};
    LayoutObjectStore& store = layout.GetObjectStore();
    const TableLayout table = GetTableLayout(layout);
    const TableColumn* column = FindColumn(store, table, breakField);
    // The position falls back in steps: the cell of the break field's own column, else the first
    // cell, else 0, which the -1 becomes further down.
    int left = table.columns.empty() ? -1 : table.columns.front().cell.left;
    auto object = std::make_unique<FieldLayoutObject>();
    object->SetFieldName(breakField);
    int width = kNewColumnWidth, height = kSummaryPartHeight - 2;
    if (column)
        object->GetStyle() = store.GetObject(column->key)->GetStyle();
    else if (attrs)
        attrs->ApplyToObject(*object);
    // The style comes from a body column or from the attributes, and its background would cover
    // the fill of the group part.
    if (column || attrs)
        object->GetStyle().local.Set(TNStyle::kSelf, TNStyle::kNormal, TNStyle::kBackgroundColor, TNStyle::kNoColor);
    if (column) {
        left = column->cell.left;
        width = column->cell.Width();
        height = std::min(height, int(column->cell.Height()));
    }
    // One unit is left free above the field and, in a part of the standard height, at least one
    // below.
    const int top = part.GetTop() + 1;
    left = std::max(left, 0);
    object->SetBounds(XRect { int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width) });
    return store.AddObject(std::move(object), LayoutObject::kNoObjectKey, nullptr);
}

Error TableLayoutBuilder::LeaveOutBreakField(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField)
{
    const int at = FindGroupPart(layout, type, breakField);
    if (at < 0)
        return Error(DBErr::kUnsupported);
    LayoutPart& part = layout.GetPartList().GetPart(size_t(at));
    // The mark outlasts the removed objects and is taken away again by AddBreakField.
    part.SetFlags(part.GetFlags() | LayoutPart::kBreakFieldLeftOut);
    for (LayoutObject::Key key : FieldObjectsOfPart(layout, size_t(at), breakField))
        layout.GetObjectStore().RemoveObject(key);
    return {};
}

Error TableLayoutBuilder::AddGrandSummaryPart(TNLayout& layout, LayoutPart::PartType type)
{
    if (type != LayoutPart::kLeadingGrandSummary && type != LayoutPart::kTrailingGrandSummary)
        return Error(DBErr::kUnsupported);
    // The empty break field is what AddPart demands for a grand summary.
    return AddPart(layout, type, {});
}

namespace {

// The field objects of a part of the type, counted as shown.
std::vector<LayoutObject::Key> FieldObjectsIn(const TNLayout& layout, const unistring& field, LayoutPart::PartType type)
{
    std::vector<LayoutObject::Key> found;
    const LayoutPartList& parts = layout.GetPartList();
    const LayoutObjectStore& store = layout.GetObjectStore();
    for (LayoutObject::Key key : store.GetTopLevelObjects()) {
        const LayoutObject* object = store.GetObject(key);
        if (!object || object->GetKind() != LayoutObject::kField
            || static_cast<const FieldLayoutObject&>(*object).GetFieldName() != field)
            continue;
        const int at = parts.PartAt(object->GetBounds().top);
        // The index is checked at both ends because an object may lie outside the parts.
        if (at < 0 || size_t(at) >= parts.Count())
            continue;
        const LayoutPart& part = parts.GetPart(size_t(at));
        if (part.GetType() == type && !(part.GetFlags() & LayoutPart::kHiddenInTableView))
            found.push_back(key);
    }
    return found;
}

LayoutPart::PartType GrandType(bool leading)
{
    return leading ? LayoutPart::kLeadingGrandSummary : LayoutPart::kTrailingGrandSummary;
}

}

Error TableLayoutBuilder::AddSummaryField(TNLayout& layout, const unistring& summaryField,
    const unistring& summarisedField, bool leading)
{
    LayoutPartList& parts = layout.GetPartList();
    // A grand summary part hidden in the table view doesn't count, so it has to be shown through
    // AddPart first.
    const int at = FindPart(parts, GrandType(leading), {}, false);
    if (at < 0)
        return Error(DBErr::kUnsupported);
    // A field that is already there is a success without any change, so repeating the call adds no
    // second one.
    if (IsFieldInPart(layout, summaryField, GrandType(leading)))
        return {};
    LayoutObjectStore& store = layout.GetObjectStore();
    const TableLayout table = GetTableLayout(layout);
    const TableColumn* found = FindColumn(store, table, summarisedField);
    if (!found)
        return Error(DBErr::kUnsupported);
    const XRect cell = found->cell;
    const LayoutPart& part = parts.GetPart(size_t(at));
    const int top = part.GetTop(), height = cell.Height();
    // Below what the part already shows under the column; the part grows
    // to hold it.
    int y = top + 1;
    for (LayoutObject::Key key : store.GetTopLevelObjects()) {
        const XRect r = store.GetObject(key)->GetBounds();
        // Only objects that overlap the column sideways push the new field down; edges that merely
        // touch don't count.
        if (r.top >= top && r.top < top + part.GetHeight() && r.left < cell.right && cell.left < r.right)
            y = std::max(y, r.bottom + 1);
    }
    const int bottom = y + height + 1;
    // Tested before anything is moved, so a refusal leaves the layout unchanged. The limit also
    // keeps the new field's edges within 16 bits.
    if (bottom > 32000)
        return Error(DBErr::kUnsupported);
    if (bottom > top + part.GetHeight()) {
        // Take a part at 100 with height 20, a cell height of 15 and a field from 101 to 116
        // already in it. The new one goes to 117, the part must reach 133, and so it grows by 13.
        // Objects from 120 on are moved before the height is set, as the shift starts from the old
        // lower edge.
        const int grow = bottom - (top + part.GetHeight());
        ShiftObjects(store, top + part.GetHeight(), grow);
        parts.SetPartHeight(size_t(at), int16_t(part.GetHeight() + grow));
    }
    const XRect place { int16_t(y), cell.left, int16_t(y + height), cell.right };
    auto object = std::make_unique<FieldLayoutObject>();
    object->GetStyle() = store.GetObject(found->key)->GetStyle();
    object->SetFieldName(summaryField);
    object->SetBounds(place);
    return store.AddObject(std::move(object), LayoutObject::kNoObjectKey, nullptr);
}

Error TableLayoutBuilder::RemoveSummaryField(TNLayout& layout, const unistring& summaryField, bool leading)
{
    bool blocked = false;
    // One locked object is enough to refuse the call, so either all of the field's objects in the
    // part go or none.
    if (!IsFieldInPart(layout, summaryField, GrandType(leading), &blocked) || blocked)
        return Error(DBErr::kUnsupported);
    for (LayoutObject::Key key : FieldObjectsIn(layout, summaryField, GrandType(leading)))
        layout.GetObjectStore().RemoveObject(key);
    return {};
}

bool TableLayoutBuilder::IsFieldInPart(const TNLayout& layout, const unistring& field, LayoutPart::PartType type,
    bool* blocked)
{
    const std::vector<LayoutObject::Key> found = FieldObjectsIn(layout, field, type);
    // Written whenever the pointer is given, and false if the field isn't found, so the caller
    // needs no starting value.
    if (blocked)
        *blocked = std::any_of(found.begin(), found.end(),
            [&](LayoutObject::Key key) { return layout.GetObjectStore().GetObject(key)->HasFlag(LayoutObject::kLocked); });
    return !found.empty();
}

namespace {

// A fully transparent color counts as no fill.
bool Paints(const TNStyle::Color& c) { return !c.none && c.alpha > 0; }

const LayoutPart* BodyOf(const TNLayout& layout)
{
    const int at = layout.GetPartList().FindPart(LayoutPart::kBody);
    return at < 0 ? nullptr : &layout.GetPartList().GetPart(size_t(at));
}

}

bool TableLayoutBuilder::DoesBodyPartHaveFillColor(const TNLayout& layout)
{
    const LayoutPart* body = BodyOf(layout);
    return body && Paints(LayoutPart::GetFillColor(body->GetStyle()));
}

bool TableLayoutBuilder::DoesBodyPartHaveAlternateBackgroundColor(const TNLayout& layout, TNStyle::Color* color)
{
    const LayoutPart* body = BodyOf(layout);
    // An alternate color that is set but not switched on doesn't count.
    if (!body || !body->GetUseAltStyling())
        return false;
    const TNStyle::Color alternate = LayoutPart::GetFillColor(body->GetAlternateStyle());
    if (!Paints(alternate))
        return false;
    // Written on success only; otherwise the caller's color stays as it was.
    if (color)
        *color = alternate;
    return true;
}

TNStyle::Color TableLayoutBuilder::GetGroupFillColor(const TNLayout& layout, const unistring& breakField, bool leading)
{
    const int at = FindPart(layout.GetPartList(), leading ? LayoutPart::kLeadingSubSummary : LayoutPart::kTrailingSubSummary,
        breakField);
    // A missing group yields a default color instead of an error, unlike SetGroupFillColor, which
    // refuses it.
    return at < 0 ? TNStyle::Color {} : LayoutPart::GetFillColor(layout.GetPartList().GetPart(size_t(at)).GetStyle());
}

Error TableLayoutBuilder::SetGroupFillColor(TNLayout& layout, const unistring& breakField, const TNStyle::Color& color,
    bool leading)
{
    const int at = FindPart(layout.GetPartList(), leading ? LayoutPart::kLeadingSubSummary : LayoutPart::kTrailingSubSummary,
        breakField);
    if (at < 0)
        return Error(DBErr::kUnsupported);
    LayoutPart::SetFillColor(layout.GetPartList().GetPart(size_t(at)).GetStyle(), color);
    return {};
}

}
