/*
 * Backs the choice of one layout: builds a folder tree of a file's layouts, narrowed to one table
 * when a filter is given, and answers lookups by layout key. The tree's filter callback leads back
 * into this model, which owns the tree and replaces it whole on each NewTree call.
 */
#include "LayoutPickerModel.h"

#include "schema/LayoutCatalogTree.h"

#include "DesignSurface/DSFileUser.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNLayoutCatalog.h"

LayoutPickerModel::LayoutPickerModel(const DSFileUser& file, const Vireo::DBTableProxy* filter, uint32_t& layoutKey)
    : m_file(file), m_filter(filter), m_layoutKey(layoutKey)
{
}

LayoutPickerModel::~LayoutPickerModel() = default;

LayoutCatalogTree* LayoutPickerModel::NewTree()
{
    // The picker only reads the catalogue.
    auto tree = std::make_unique<LayoutCatalogTree>(const_cast<DSFileUser*>(&m_file));
    // With no filter the callback is left out altogether, because IsLayoutInTableFilter answers
    // false for every key then and the tree would lose all its layouts.
    if (m_filter)
        tree->SetMemberFilter([this](uint32_t key) { return IsLayoutInTableFilter(key); });
    tree->RebuildTree();
    // Destroys the tree that an earlier call returned, so callers must not keep that pointer.
    m_tree = std::move(tree);
    return m_tree.get();
}

bool LayoutPickerModel::IsLayoutInTableFilter(uint32_t key) const
{
    auto& file = const_cast<DSFileUser&>(m_file);
    auto layout = file.GetLayoutCatalog().GetLayout(key);
    if (!layout || !m_filter)
        return false;
    Vireo::DBSchema& schema = file.GetSchema();
    // Compares the tables behind the aliases, so a layout on a second alias of the filter's table
    // passes too.
    return schema.GetAliasTable(schema.FindTableAlias(layout->GetTableAliasKey())) == m_filter->GetTable();
}

Vireo::unistring LayoutPickerModel::GetAssociatedTableName(uint32_t key) const
{
    auto layout = const_cast<DSFileUser&>(m_file).GetLayoutCatalog().GetLayout(key);
    return layout ? layout->GetTableAliasKey() : Vireo::unistring();
}

bool LayoutPickerModel::IsSeparator(const Vireo::unistring& text) { return text == CatalogTree::SeparatorText(); }
