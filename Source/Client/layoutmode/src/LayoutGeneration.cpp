#include "layoutmode/LayoutGeneration.h"

#include "docwindow/TNDocWindow.h"

#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kHeaderHeight = 50, kFooterHeight = 30;
constexpr int16_t kLineHeight = 28, kFieldHeight = 20, kMargin = 10;
constexpr int16_t kLabelLeft = 20, kFieldLeft = 150, kFieldRight = 450;

}

bool LAY_GenerateLayout(TNDocWindow& window, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool fileFieldOrder,
    bool adjustWidth, uint64_t afterField)
{
    return LAY_GenerateLayout(window.GetFileUser(), layout, kind, commit, fileFieldOrder, adjustWidth, afterField);
}

bool LAY_GenerateLayout(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool,
    bool adjustWidth, uint64_t afterField)
{
    if (kind != 0)
        return false;
    Vireo::DBSchema& schema = file.GetSchema();
    const uint64_t alias = schema.FindTableAlias(layout.GetTableAliasKey());
    const uint64_t table = schema.GetAliasTable(alias);
    if (!table)
        return false;
    // Keys grow with creation: the fields after the given one are the newer ones.
    std::vector<uint64_t> fields;
    for (uint64_t field : schema.GetFields(table))
        if (field > afterField)
            fields.push_back(field);
    if (fields.empty())
        return false;

    // The new lines go below what the body holds.
    Vireo::LayoutPartList& parts = layout.GetPartList();
    int top = 0, bodyTop = -1, bodyHeight = 0;
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Vireo::LayoutPart& part = parts.GetPart(i);
        if (part.GetType() == Vireo::LayoutPart::kBody && bodyTop < 0) {
            bodyTop = top;
            bodyHeight = part.GetHeight();
        }
        top += part.GetHeight();
    }
    if (bodyTop < 0)
        return false;
    Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    int next = bodyTop + kMargin;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::XRect& bounds = store.GetObjectAt(i).GetBounds();
        if (bounds.top >= bodyTop && bounds.top < bodyTop + bodyHeight)
            next = std::max(next, bounds.bottom + kLineHeight - kFieldHeight);
    }
    // Coordinates are 16-bit.
    if (next + int(fields.size()) * kLineHeight > INT16_MAX)
        return false;
    const Vireo::unistring prefix = layout.GetTableAliasKey() + u"::";
    for (uint64_t field : fields) {
        Vireo::unistring name;
        schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(field), name);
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
    return !commit || !file.SaveSolution();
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
    auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
    layout->SetName(name);
    layout->SetTableAlias(name);
    layout->OnThemeChange(Vireo::TNTheme::kClassicName);
    layout->SetLayoutWidth(int16_t(kFieldRight + kLabelLeft));
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kHeader, int16_t(kHeaderHeight)));
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kBody, int16_t(kLineHeight + 2 * kMargin)));
    layout->GetPartList().AddPart(Vireo::LayoutPart(Vireo::LayoutPart::kFooter, int16_t(kFooterHeight)));
    if (layouts.AddLayout(layout))
        return 0;
    LAY_GenerateLayout(file, *layout, 0, false, true, false, 0);
    if (file.SaveSolution()) {
        layouts.DeleteLayout(layout->GetKey());
        return 0;
    }
    return layout->GetKey();
}
