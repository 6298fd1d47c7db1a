#include "Trellis/TableLayoutBuilder.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>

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
        if (top->GetBounds().top < y)
            continue;
        XRect r = object.GetBounds();
        r.top = int16_t(r.top + dy);
        r.bottom = int16_t(r.bottom + dy);
        store.SetBounds(object.GetKey(), r);
    }
}

}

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
    if ((!group && !grand) || group == breakField.empty())
        return Error(3);
    if (int at = FindPart(parts, type, breakField); at >= 0) {
        LayoutPart& part = parts.GetPart(size_t(at));
        part.SetFlags(part.GetFlags() & ~uint32_t(LayoutPart::kHiddenInTableView));
        return {};
    }
    LayoutPart part(type, kSummaryPartHeight);
    part.SetBreakField(breakField);
    if (Error e = parts.AddPart(std::move(part)))
        return e;
    const int at = FindPart(parts, type, breakField);
    ShiftObjects(layout.GetObjectStore(), parts.GetPart(size_t(at)).GetTop(), kSummaryPartHeight);
    return {};
}

Error TableLayoutBuilder::RemovePart(TNLayout& layout, LayoutPart::PartType type, const unistring& breakField)
{
    LayoutPartList& parts = layout.GetPartList();
    const int at = FindPart(parts, type, breakField);
    if (at < 0)
        return Error(3);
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
            && (withHidden || !object->HasFlag(LayoutObject::kHiddenInTable)))
            columns.push_back(key);
    }
    std::stable_sort(columns.begin(), columns.end(), [&](LayoutObject::Key a, LayoutObject::Key b) {
        return store.GetObject(a)->GetBounds().left < store.GetObject(b)->GetBounds().left;
    });
    return columns;
}

Error TableLayoutBuilder::AddColumns(TNLayout& layout, const std::vector<unistring>& fields, int16_t width,
    std::vector<LayoutObject::Key>* added)
{
    const LayoutPartList& parts = layout.GetPartList();
    const int body = parts.FindPart(LayoutPart::kBody);
    if (body < 0)
        return Error(3);
    LayoutObjectStore& store = layout.GetObjectStore();
    const std::vector<LayoutObject::Key> columns = GetColumns(layout, true);
    const LayoutObject* last = nullptr;
    int right = 0, gap = 0;
    for (LayoutObject::Key key : columns) {
        const LayoutObject* object = store.GetObject(key);
        if (last)
            gap = std::max(0, object->GetBounds().left - last->GetBounds().right);
        if (!last || object->GetBounds().right >= right) {
            right = object->GetBounds().right;
            last = object;
        }
    }
    const LayoutPart& part = parts.GetPart(size_t(body));
    int top = last ? last->GetBounds().top : part.GetTop() + 2;
    int bottom = last ? last->GetBounds().bottom : std::min(part.GetTop() + part.GetHeight(), top + 18);
    int left = last ? right + gap : 0;
    for (const unistring& field : fields) {
        auto object = std::make_unique<FieldLayoutObject>();
        if (last)
            object->GetStyle() = last->GetStyle();
        object->SetFieldName(field);
        object->SetBounds(XRect { int16_t(top), int16_t(left), int16_t(bottom), int16_t(left + width) });
        LayoutObject::Key key = LayoutObject::kNoObjectKey;
        if (Error e = store.AddObject(std::move(object), LayoutObject::kNoObjectKey, &key))
            return e;
        if (added)
            added->push_back(key);
        left += width + gap;
    }
    if (left > layout.GetLayoutWidth())
        layout.SetLayoutWidth(int16_t(std::min(left, 32767)));
    return {};
}

}
