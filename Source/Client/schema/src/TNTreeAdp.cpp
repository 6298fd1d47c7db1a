/*
 * Presents a CatalogTree as NodeAdp objects, made on demand and cached by row in m_children. Two
 * tree notifications keep the cache in step: a tree change empties it, while a node removal drops
 * just the removed rows. After destroyNotificationObserver has run, m_tree is null and the methods
 * that read the tree fall back to empty results, -1 or a detached node.
 */
#include "schema/TNTreeAdp.h"

#include "schema/CatalogTree.h"
#include "schema/NodeAdp.h"

#include <algorithm>

NS_DEFINE_CLASS(TNTreeAdp, NSObject, nullptr)

TNTreeAdp::TNTreeAdp(CatalogTree* tree) : m_tree(tree)
{
    if (!m_tree)
        return;
    m_tree->TreeChangedSubject().Register(this, true, nullptr);
    m_tree->NodesRemovedSubject().Register(this, true, nullptr);
}

TNTreeAdp::~TNTreeAdp()
{
    destroyNotificationObserver();
    for (auto& [row, node] : m_children)
        node->clearTree();
}

void TNTreeAdp::destroyNotificationObserver()
{
    if (!m_tree)
        return;
    // Unregistering needs the tree, so the pointer is cleared only afterwards. The null pointer
    // then makes a second call, such as the destructor's, return at once.
    m_tree->TreeChangedSubject().UnRegister(this);
    m_tree->NodesRemovedSubject().UnRegister(this);
    m_tree = nullptr;
    // Others may still hold references to these nodes, so each gets clearNode before the cache
    // lets go of it.
    for (auto& [row, node] : m_children)
        node->clearNode();
    m_children.clear();
}

void TNTreeAdp::setImages(NSRef<NSImage> group, NSRef<NSImage> leaf)
{
    m_groupImage = std::move(group);
    m_leafImages.clear();
    m_leafImages.push_back(std::move(leaf));
}

NSImage* TNTreeAdp::leafImage(int index) const
{
    return index >= 0 && size_t(index) < m_leafImages.size() ? m_leafImages[size_t(index)].get() : nullptr;
}

void TNTreeAdp::setLeafImage(NSRef<NSImage> image, int index)
{
    // An index outside the stored range appends instead of replacing: with one image held, index 4
    // puts the new one at position 1.
    if (index >= 0 && size_t(index) < m_leafImages.size())
        m_leafImages[size_t(index)] = std::move(image);
    else
        m_leafImages.push_back(std::move(image));
}

NSRef<NodeAdp> TNTreeAdp::root() { return nodeFor(NodeAdp::kRoot); }

NSRef<NodeAdp> TNTreeAdp::nodeFor(int row)
{
    // No tree gives a new uncached node with row kNone, whereas a bad row in a live tree gives a
    // null reference, so callers must be ready for both.
    if (!m_tree)
        return NSMake<NodeAdp>(nullptr, NodeAdp::kNone);
    if (row != NodeAdp::kRoot && (row < 0 || !m_tree->GetNode(size_t(row))))
        return {};
    // The subscript inserts an empty reference for a new row, filled just below. Bad rows have to
    // be turned away before this point, or the loops that call clearNode would meet null entries.
    NSRef<NodeAdp>& node = m_children[row];
    if (!node)
        node = NSMake<NodeAdp>(this, row);
    return node;
}

void TNTreeAdp::clearCachedData()
{
    for (auto& [row, node] : m_children)
        node->clearNode();
    m_children.clear();
    // The callback comes after the cache is emptied, so a root() call made from it gets a fresh
    // node.
    if (m_rootDidChange)
        m_rootDidChange();
}

void TNTreeAdp::deleteNodeAdp()
{
    if (!m_tree)
        return;
    // Rows that were never asked for have no cached node and are passed over.
    for (size_t row : m_tree->GetRemovedNodes())
        if (auto it = m_children.find(int(row)); it != m_children.end()) {
            it->second->clearNode();
            m_children.erase(it);
        }
}

void TNTreeAdp::Update(Vireo::NotificationSubject* subject, void*)
{
    if (!m_tree)
        return;
    if (subject == &m_tree->TreeChangedSubject())
        clearCachedData();
    else if (subject == &m_tree->NodesRemovedSubject())
        deleteNodeAdp();
}

std::vector<NSRef<NodeAdp>> TNTreeAdp::groupNodes()
{
    std::vector<NSRef<NodeAdp>> nodes;
    if (m_tree)
        for (size_t row : m_tree->GetGroups())
            nodes.push_back(nodeFor(int(row)));
    return nodes;
}

std::vector<std::string> TNTreeAdp::groupNames() const
{
    std::vector<std::string> names;
    if (m_tree)
        for (size_t row : m_tree->GetGroups())
            names.push_back(m_tree->GetNodes()[row].name.ToUTF8());
    return names;
}

std::vector<NSRef<NodeAdp>> TNTreeAdp::selectedNodes()
{
    std::vector<NSRef<NodeAdp>> nodes;
    // Selected keys without a row in the tree are left out, so the result can be shorter than the
    // selection.
    if (m_tree)
        for (uint32_t key : m_tree->GetSelectedKeys())
            if (const int row = m_tree->GetRow(key); row >= 0)
                nodes.push_back(nodeFor(row));
    return nodes;
}

void TNTreeAdp::setSelectedNodes(const std::vector<NSRef<NodeAdp>>& nodes)
{
    if (!m_tree)
        return;
    std::vector<size_t> rows;
    // Null nodes and negative rows are dropped, as a negative row would become a huge number when
    // cast to size_t.
    for (const NSRef<NodeAdp>& node : nodes)
        if (node && node->row() >= 0)
            rows.push_back(size_t(node->row()));
    m_tree->SetSelectedRows(rows);
}

int TNTreeAdp::groupFilterIndex() const
{
    if (!m_tree || m_tree->GetGroupFilter() < 0)
        return -1;
    const std::vector<size_t>& groups = m_tree->GetGroups();
    // The tree holds its filter as a row, while callers use a position in the group list. With
    // groups at rows 0, 4 and 9, filter row 4 gives index 1.
    const auto it = std::find(groups.begin(), groups.end(), size_t(m_tree->GetGroupFilter()));
    return it == groups.end() ? -1 : int(it - groups.begin());
}

void TNTreeAdp::setGroupFilterIndex(int index)
{
    if (!m_tree)
        return;
    const std::vector<size_t>& groups = m_tree->GetGroups();
    // The reverse mapping: with those same groups, index 2 sets row 9, and an index out of range
    // sets -1, which removes the filter.
    m_tree->SetGroupFilter(index >= 0 && size_t(index) < groups.size() ? int(groups[size_t(index)]) : -1);
}

Vireo::unistring TNTreeAdp::searchFilter() const { return m_tree ? m_tree->GetSearchFilter() : Vireo::unistring(); }

void TNTreeAdp::setSearchFilter(const Vireo::unistring& text)
{
    if (m_tree)
        m_tree->SetSearchFilter(text);
}
