#include "schema/CatalogTree.h"

#include "schema/CatalogChangeBroadcaster.h"
#include "scripts/ScriptingManager.h"

#include "Trellis/TNCatalogOrder.h"

#include <algorithm>
#include <utility>

namespace {

// Twelve em dashes, as a separator row reads.
const Vireo::unistring kSeparatorText(u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014");

}

const Vireo::unistring& CatalogTree::SeparatorText() { return kSeparatorText; }

CatalogTree::CatalogTree() { CatalogChangeBroadcaster::GetBroadcaster().AddListener(this); }

CatalogTree::~CatalogTree() { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }

void CatalogTree::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey& member)
{
    const Vireo::TNFileUser* own = GetTreeFile();
    if (!own || own != &file || m_ignoreChangeDepth > 0)
        return;
    if (IsOwnCatalog(catalog))
        RebuildTree();
    ScriptingManager::TheManager().OnCatalogChange(file, catalog, member);
}

void CatalogTree::RebuildTree()
{
    m_nodes.clear();
    const Vireo::TNCatalogOrder* order = GetOrder();
    if (!order)
        return;
    std::vector<size_t> open;
    for (size_t index = 0; index < order->Entries().size(); ++index) {
        const Vireo::TNCatalogOrder::Entry& entry = order->Entries()[index];
        Node node;
        node.entry = index;
        node.depth = int(open.size());
        node.parents = open;
        switch (entry.kind) {
        case Vireo::TNCatalogOrder::kMember:
            node.name = GetMemberName(entry.key);
            if (node.name.empty())
                continue;
            node.key = entry.key;
            break;
        case Vireo::TNCatalogOrder::kFolder:
            node.type = kFolder;
            node.name = entry.name;
            open.push_back(m_nodes.size());
            break;
        case Vireo::TNCatalogOrder::kEndFolder:
            // An end without its folder closes nothing.
            if (!open.empty())
                open.pop_back();
            continue;
        case Vireo::TNCatalogOrder::kSeparator:
            node.type = kSeparator;
            node.name = kSeparatorText;
            break;
        }
        m_nodes.push_back(std::move(node));
    }
    SetSelectedKeys(std::vector<uint32_t>(m_selection));
}

std::pair<size_t, size_t> CatalogTree::EntryRange(size_t row) const
{
    const Node* node = GetNode(row);
    if (!node)
        return { 0, 0 };
    const std::vector<Vireo::TNCatalogOrder::Entry>& entries = GetOrder()->Entries();
    if (node->type != kFolder)
        return { node->entry, node->entry + 1 };
    int depth = 0;
    for (size_t i = node->entry; i < entries.size(); ++i) {
        if (entries[i].kind == Vireo::TNCatalogOrder::kFolder)
            ++depth;
        else if (entries[i].kind == Vireo::TNCatalogOrder::kEndFolder && --depth == 0)
            return { node->entry, i + 1 };
    }
    return { node->entry, entries.size() };
}

std::vector<size_t> CatalogTree::Outermost(const std::vector<size_t>& rows) const
{
    std::vector<size_t> sorted(rows);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<size_t> kept;
    for (size_t row : sorted) {
        const Node* node = GetNode(row);
        if (!node)
            continue;
        const bool inside = std::any_of(node->parents.begin(), node->parents.end(),
            [&sorted](size_t parent) { return std::binary_search(sorted.begin(), sorted.end(), parent); });
        if (!inside)
            kept.push_back(row);
    }
    return kept;
}

size_t CatalogTree::InsertionEntry(int row) const
{
    const Vireo::TNCatalogOrder* order = GetOrder();
    const Node* node = row >= 0 ? GetNode(size_t(row)) : nullptr;
    if (!order || !node)
        return order ? order->Count() : 0;
    return node->type == kFolder ? node->entry + 1 : EntryRange(size_t(row)).second;
}

int CatalogTree::RowOfEntry(size_t entry) const
{
    for (size_t row = 0; row < GetNodes().size(); ++row)
        if (GetNodes()[row].entry == entry)
            return int(row);
    return -1;
}

int CatalogTree::GetRow(uint32_t key) const
{
    if (!key)
        return -1;
    for (size_t row = 0; row < m_nodes.size(); ++row)
        if (m_nodes[row].type == kItem && m_nodes[row].key == key)
            return int(row);
    return -1;
}

void CatalogTree::SetSelectedKeys(const std::vector<uint32_t>& keys)
{
    m_selection.clear();
    for (uint32_t key : keys)
        if (GetRow(key) >= 0 && std::find(m_selection.begin(), m_selection.end(), key) == m_selection.end())
            m_selection.push_back(key);
}

void CatalogTree::SetSelectedRows(const std::vector<size_t>& rows)
{
    std::vector<uint32_t> keys;
    for (size_t row : rows)
        if (const Node* node = GetNode(row); node && node->type == kItem)
            keys.push_back(node->key);
    SetSelectedKeys(keys);
}
