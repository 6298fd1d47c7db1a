/*
 * Creates layouts for a table occurrence and fills them with fields. The creating functions look
 * up the occurrence's name, put an empty layout into the file's catalog through AddNewLayout, and
 * have LayoutBuilder fill it by way of Generate, which both forms of LAY_GenerateLayout share.
 * They return the new layout's key, or 0 on failure. A layout joins the catalog before it is
 * filled, so a failed save has to delete it again.
 */
#include "layoutmode/LayoutGeneration.h"

#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LayoutBuilder.h"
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

constexpr uint32_t kClassicLayoutFlags = 0xF30820;
// 0x20 is in both masks, so clearing and then setting leaves it on whatever it was, while 0x1 and
// 0x8000000 end up off: flags of 0x21 become 0x20.
constexpr uint32_t kClassicClearedFlags = 0x1 | 0x20 | 0x8000000, kClassicSetFlags = 0x20;

// A new layout of the occurrence, added to the file's layouts; null when
// it cannot be added.
Vireo::RefCountedObjPtr<Vireo::TNLayout> AddNewLayout(Vireo::TNFileUser& file, const Vireo::unistring& name,
    const Vireo::unistring& occurrence, bool classic)
{
    auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>();
    layout->SetName(name);
    layout->SetTableAlias(occurrence);
    if (classic)
        layout->OnThemeChange(Vireo::TNTheme::kClassicName);
    if (file.GetLayoutCatalog().AddLayout(layout))
        return nullptr;
    return layout;
}

LAY_EmptyColumnAdder& EmptyColumnAdder()
{
    static LAY_EmptyColumnAdder adder;
    return adder;
}

// The fields come from the model, or else from the layout's own table, where only keys above
// afterField count: with keys 3, 5 and 8 and afterField 5, just 8 is placed. True means that there
// was something to place, that it was built, and that the save, if asked for, succeeded; a table
// with no newer fields gives false.
bool Generate(Vireo::TNFileUser& file, TNDocWindow* window, Vireo::TNLayout& layout, uint8_t kind, bool commit,
    bool adjustWidth, uint64_t afterField, const CNewLayoutModel* model)
{
    std::vector<LayoutBuilder::FieldEntry> order;
    if (model) {
        order = model->Fields();
    } else {
        Vireo::DBSchema& schema = file.GetSchema();
        const uint64_t alias = schema.FindTableAlias(layout.GetTableAliasKey());
        // Keys grow with creation: the fields after the given one are the newer ones.
        if (const uint64_t table = schema.GetAliasTable(alias))
            for (uint64_t field : schema.GetFields(table))
                if (field > afterField)
                    order.push_back({ alias, field });
    }
    // A model counts as something to place even when its field list is empty.
    const bool placing = model || !order.empty();
    // Anchored objects keep still while the layout fills.
    const Vireo::CoordSize viewSize = layout.GetAutoresizeViewSize();
    const double viewScale = layout.GetAutoresizeScale();
    layout.SetAutoresizeViewSize({ 0, 0 }, 1);
    bool built = true;
    if (placing) {
        LayoutBuilder builder(file, window, layout, std::move(order), model, adjustWidth);
        built = builder.BuildLayout(kind);
    }
    Vireo::TLayoutObjectAttrs attrs;
    LAY_InitObjectAttrs(layout, file.GetFile(), attrs);
    // Only a header without a size gets one: text of size 12 gives 17. The limit is applied while
    // the value is still a float, because converting one beyond the int16_t range is undefined.
    if (layout.GetTableHeaderSize() == 0)
        layout.SetTableHeaderSize(int16_t(std::min(attrs.GetTextStyle().size + 5, float(INT16_MAX))));
    const bool inLayoutMode = window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    // With nothing placed, the adder still runs unless the window is in layout mode, and having no
    // window counts as not being in it. An adder that was not set is skipped.
    if ((placing || !inLayoutMode) && EmptyColumnAdder())
        (void)EmptyColumnAdder()(layout, file.GetFile());
    // SaveSolution gives nonzero on failure. Without commit the save is left to the caller and
    // counts as done.
    const bool committed = !commit || !file.SaveSolution();
    layout.SetAutoresizeViewSize(viewSize, viewScale);
    return placing && built && committed;
}

}

void LAY_SetEmptyColumnAdder(LAY_EmptyColumnAdder adder) { EmptyColumnAdder() = std::move(adder); }

bool LAY_GenerateLayout(TNDocWindow& window, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool,
    bool adjustWidth, uint64_t afterField, const CNewLayoutModel* model)
{
    return Generate(window.GetFileUser(), &window, layout, kind, commit, adjustWidth, afterField, model);
}

bool LAY_GenerateLayout(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool,
    bool adjustWidth, uint64_t afterField)
{
    return Generate(file, nullptr, layout, kind, commit, adjustWidth, afterField, nullptr);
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
    // Catalog positions start at 1. The base tables are compared, not the occurrences, so a layout
    // on another occurrence of the same table also stops the creation.
    for (int i = 1; i <= int(layouts.Count()); ++i) {
        auto existing = layouts.GetLayout(layouts.GetLayoutKey(i));
        if (existing && schema.GetAliasTable(schema.FindTableAlias(existing->GetTableAliasKey())) == schema.GetAliasTable(alias))
            return 0;
    }
    auto layout = AddNewLayout(file, name, name, true);
    if (!layout)
        return 0;
    // The default parts at the file's least field height, then every field.
    LayoutBuilder(file, nullptr, *layout, {}, nullptr, false).BuildLayout(LayoutBuilder::kBlank);
    // The result is not used: a table without fields gives false here, and its layout with the
    // default parts is still kept. The save follows below, so commit is false.
    LAY_GenerateLayout(file, *layout, LayoutBuilder::kIntoBody, false, true, false, 0);
    if (layout->IsClassicTheme()) {
        const uint32_t flags = layout->GetLayoutFlags();
        layout->SetLayoutFlags(flags ? (flags & ~kClassicClearedFlags) | kClassicSetFlags : kClassicLayoutFlags, true);
    }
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
    // Contacts List is followed by Contacts List 2, then Contacts List 3; the bound on n ends the
    // search at 999.
    for (int n = 2; layouts.FindLayoutByName(name) && n < 1000; ++n)
        name = base + u" " + Vireo::unistring::FromUTF8(std::to_string(n));
    auto layout = AddNewLayout(file, name, occurrence, true);
    if (!layout)
        return 0;
    layout->SetAllowedViews(Vireo::TNLayout::kListView | Vireo::TNLayout::kTableView);
    // Unlike in LAY_CreateTableLayout, having no field to place is a failure here and removes the
    // layout. The save is reached only after a successful generation.
    if (!LAY_GenerateLayout(file, *layout, LayoutBuilder::kTable, false, true, true, 0) || file.SaveSolution()) {
        layouts.DeleteLayout(layout->GetKey());
        return 0;
    }
    return layout->GetKey();
}

Vireo::TNLayout::Key CNewLayoutModel::CreateLayout(TNDocWindow& window, const Vireo::unistring& name, uint64_t alias,
    uint8_t kind)
{
    Vireo::TNFileUser& file = window.GetFileUser();
    Vireo::unistring occurrence;
    if (file.GetSchema().GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(alias), occurrence))
        return 0;
    auto layout = AddNewLayout(file, name, occurrence, false);
    if (!layout)
        return 0;
    if (!LAY_GenerateLayout(window, *layout, kind, true, false, true, 0, this)) {
        file.GetLayoutCatalog().DeleteLayout(layout->GetKey());
        return 0;
    }
    return layout->GetKey();
}
