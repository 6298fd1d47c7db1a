#include "layoutmode/LayoutGeneration.h"

#include "layoutmode/LAY_NewObject.h"
#include "docwindow/TNDocWindow.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TLayoutObjectAttrs.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int16_t kHeaderHeight = 50, kFooterHeight = 30;
constexpr int16_t kLineHeight = 28, kFieldHeight = 20, kMargin = 10;
constexpr int16_t kLabelLeft = 20, kFieldLeft = 150, kFieldRight = 450;
// Columns of a list: a label in the header above each field of the body.
constexpr int16_t kColumnWidth = 140, kColumnGap = 8;
constexpr uint8_t kFormKind = 0, kColumnsKind = 4;

// The tops of the first header and body parts; false without a body.
bool PartTops(const Vireo::LayoutPartList& parts, int& headerTop, int& headerHeight, int& bodyTop, int& bodyHeight)
{
    int top = 0;
    headerTop = bodyTop = -1;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Vireo::LayoutPart& part = parts.GetPart(i);
        if (part.GetType() == Vireo::LayoutPart::kHeader && headerTop < 0) {
            headerTop = top;
            headerHeight = part.GetHeight();
        }
        if (part.GetType() == Vireo::LayoutPart::kBody && bodyTop < 0) {
            bodyTop = top;
            bodyHeight = part.GetHeight();
        }
        top += part.GetHeight();
    }
    return bodyTop >= 0;
}

// A layout of the occurrence in the classic theme with a header, a body of
// that height and a footer, added to the file's layouts; null when it
// cannot be added.
Vireo::RefCountedObjPtr<Vireo::TNLayout> AddNewLayout(Vireo::TNFileUser& file, const Vireo::unistring& name,
    const Vireo::unistring& occurrence, int bodyHeight)
{
    auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
    layout->SetName(name);
    layout->SetTableAlias(occurrence);
    layout->OnThemeChange(Vireo::TNTheme::kClassicName);
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kHeader, int16_t(kHeaderHeight)));
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBody, int16_t(bodyHeight)));
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kFooter, int16_t(kFooterHeight)));
    if (file.GetLayoutCatalog().AddLayout(layout))
        return nullptr;
    return layout;
}

// Places the fields as the kind lays them out; false when the layout has
// no body or no room for them.
bool PlaceFields(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool adjustWidth, uint64_t table,
    const std::vector<uint64_t>& fields)
{
    Vireo::DBSchema& schema = file.GetSchema();
    Vireo::LayoutPartList& parts = layout.GetPartList();
    int headerTop = -1, headerHeight = 0, bodyTop = -1, bodyHeight = 0;
    if (!PartTops(parts, headerTop, headerHeight, bodyTop, bodyHeight))
        return false;
    Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    const Vireo::unistring prefix = layout.GetTableAliasKey() + u"::";
    auto nameOf = [&](uint64_t field) {
        Vireo::unistring name;
        schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(field), name);
        return name;
    };
    if (kind == kColumnsKind) {
        // One column a field, right of what the body holds; the labels stand
        // at the foot of the header when there is one.
        int left = kLabelLeft;
        for (size_t i = 0; i < store.Count(); ++i) {
            const Vireo::XRect& bounds = store.GetObjectAt(i).GetBounds();
            if (bounds.top >= bodyTop && bounds.top < bodyTop + bodyHeight)
                left = std::max(left, bounds.right + kColumnGap);
        }
        if (left + int(fields.size()) * (kColumnWidth + kColumnGap) > INT16_MAX)
            return false;
        const int fieldTop = bodyTop + kMargin;
        for (uint64_t field : fields) {
            const Vireo::unistring name = nameOf(field);
            if (headerTop >= 0 && headerHeight >= kFieldHeight) {
                auto label = std::make_unique<Vireo::TextLayoutObject>();
                label->SetText(name);
                const int labelTop = headerTop + headerHeight - kFieldHeight - 4;
                label->SetBounds({ int16_t(labelTop), int16_t(left), int16_t(labelTop + kFieldHeight), int16_t(left + kColumnWidth) });
                store.AddObject(std::move(label), 0);
            }
            auto object = std::make_unique<Vireo::FieldLayoutObject>();
            object->SetFieldName(prefix + std::u16string_view(name.str()));
            object->SetBounds({ int16_t(fieldTop), int16_t(left), int16_t(fieldTop + kFieldHeight), int16_t(left + kColumnWidth) });
            store.AddObject(std::move(object), 0);
            left += kColumnWidth + kColumnGap;
        }
        if (adjustWidth && layout.GetLayoutWidth() < left + kLabelLeft)
            layout.SetLayoutWidth(int16_t(left + kLabelLeft));
        return true;
    }
    // The new lines go below what the body holds.
    int next = bodyTop + kMargin;
    for (size_t i = 0; i < store.Count(); ++i) {
        // A popover floats over the layout; a deleted object is gone.
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (object.IsDeleted() || object.GetKind() == Vireo::LayoutObject::kPopover)
            continue;
        const Vireo::XRect& bounds = object.GetBounds();
        if (bounds.top >= bodyTop && bounds.top < bodyTop + bodyHeight)
            next = std::max(next, bounds.bottom + kLineHeight - kFieldHeight);
    }
    // Coordinates are 16-bit.
    if (next + int(fields.size()) * kLineHeight > INT16_MAX)
        return false;
    for (uint64_t field : fields) {
        const Vireo::unistring name = nameOf(field);
        auto label = std::make_unique<Vireo::TextLayoutObject>();
        label->SetText(name);
        label->SetBounds({ int16_t(next), kLabelLeft, int16_t(next + kFieldHeight), int16_t(kFieldLeft - kMargin) });
        store.AddObject(std::move(label), 0);
        auto object = std::make_unique<Vireo::FieldLayoutObject>();
        object->SetFieldName(prefix + std::u16string_view(name.str()));
        object->SetBounds({ int16_t(next), kFieldLeft, int16_t(next + kFieldHeight), kFieldRight });
        store.AddObject(std::move(object), 0);
        next += kLineHeight;
    }
    const int needed = next - bodyTop + kMargin;
    for (size_t i = 0; i < parts.Count(); ++i)
        if (parts.GetPart(i).GetType() == Vireo::LayoutPart::kBody && parts.GetPart(i).GetHeight() < needed) {
            parts.GetPart(i).SetHeight(int16_t(needed));
            break;
        }
    if (adjustWidth && layout.GetLayoutWidth() < kFieldRight + kLabelLeft)
        layout.SetLayoutWidth(kFieldRight + kLabelLeft);
    return true;
}

LAY_EmptyColumnAdder& EmptyColumnAdder()
{
    static LAY_EmptyColumnAdder adder;
    return adder;
}

bool Generate(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool adjustWidth,
    uint64_t afterField, bool inLayoutMode)
{
    if (kind != kFormKind && kind != kColumnsKind)
        return false;
    Vireo::DBSchema& schema = file.GetSchema();
    const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(layout.GetTableAliasKey()));
    if (!table)
        return false;
    // Keys grow with creation: the fields after the given one are the newer ones.
    std::vector<uint64_t> fields;
    for (uint64_t field : schema.GetFields(table))
        if (field > afterField)
            fields.push_back(field);
    const bool placing = !fields.empty();
    // Anchored objects keep still while the layout fills.
    const Vireo::CoordSize viewSize = layout.GetAutoresizeViewSize();
    const double viewScale = layout.GetAutoresizeScale();
    layout.SetAutoresizeViewSize({ 0, 0 }, 1);
    const bool placed = !placing || PlaceFields(file, layout, kind, adjustWidth, table, fields);
    if (placed) {
        Vireo::TLayoutObjectAttrs attrs;
        LAY_InitObjectAttrs(layout, file.GetFile(), attrs);
        if (layout.GetTableHeaderSize() == 0)
            layout.SetTableHeaderSize(int16_t(std::min(attrs.GetTextStyle().size + 5, float(INT16_MAX))));
        if ((placing || !inLayoutMode) && EmptyColumnAdder())
            (void)EmptyColumnAdder()(layout, file.GetFile());
    }
    const bool committed = placed && (!commit || !file.SaveSolution());
    layout.SetAutoresizeViewSize(viewSize, viewScale);
    return placing && committed;
}

}

void LAY_SetEmptyColumnAdder(LAY_EmptyColumnAdder adder) { EmptyColumnAdder() = std::move(adder); }

bool LAY_GenerateLayout(TNDocWindow& window, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool,
    bool adjustWidth, uint64_t afterField)
{
    return Generate(window.GetFileUser(), layout, kind, commit, adjustWidth, afterField,
        window.GetUserMode() == Vireo::DataEntryView::kLayoutMode);
}

bool LAY_GenerateLayout(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool,
    bool adjustWidth, uint64_t afterField)
{
    return Generate(file, layout, kind, commit, adjustWidth, afterField, false);
}

Vireo::TNLayout::Key LAY_CreateTableLayout(TNDocWindow& window, uint64_t alias)
{
    return LAY_CreateTableLayout(window.GetFileUser(), alias);
}

Vireo::TNLayout::Key LAY_CreateTableLayout(Vireo::TNFileUser& file, uint64_t alias)
{
    Vireo::DBSchema& schema = file.GetSchema();
    Vireo::unistring name;
    if (schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), name))
        return 0;
    Vireo::TNLayoutCatalog& layouts = file.GetLayoutCatalog();
    for (int i = 1; i <= int(layouts.Count()); ++i) {
        auto existing = layouts.GetLayout(layouts.GetLayoutKey(i));
        if (existing && schema.GetAliasTable(schema.FindTableAlias(existing->GetTableAliasKey())) == schema.GetAliasTable(alias))
            return 0;
    }
    auto layout = AddNewLayout(file, name, name, kLineHeight + 2 * kMargin);
    if (!layout)
        return 0;
    layout->SetLayoutWidth(int16_t(kFieldRight + kLabelLeft));
    LAY_GenerateLayout(file, *layout, 0, false, true, false, 0);
    if (file.SaveSolution()) {
        layouts.DeleteLayout(layout->GetKey());
        return 0;
    }
    return layout->GetKey();
}

Vireo::TNLayout::Key LAY_CreateListLayout(Vireo::TNFileUser& file, uint64_t alias)
{
    Vireo::DBSchema& schema = file.GetSchema();
    Vireo::unistring occurrence;
    if (schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), occurrence))
        return 0;
    Vireo::TNLayoutCatalog& layouts = file.GetLayoutCatalog();
    const Vireo::unistring base = occurrence + u" List";
    Vireo::unistring name = base;
    for (int n = 2; layouts.FindLayoutByName(name) && n < 1000; ++n)
        name = base + u" " + Vireo::unistring::FromUTF8(std::to_string(n));
    auto layout = AddNewLayout(file, name, occurrence, kFieldHeight + 2 * kMargin);
    if (!layout)
        return 0;
    layout->SetAllowedViews(Vireo::TNLayout::kListView | Vireo::TNLayout::kTableView);
    if (!LAY_GenerateLayout(file, *layout, kColumnsKind, false, true, true, 0) || file.SaveSolution()) {
        layouts.DeleteLayout(layout->GetKey());
        return 0;
    }
    return layout->GetKey();
}
