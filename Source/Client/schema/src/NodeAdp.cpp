/*
 * Answers questions about one row of a catalogue tree, looking the row up again through NodeOf on
 * each query instead of keeping a node. When no node is found the answer is empty, null or false.
 * The root is not a node but the special row kRoot, which isGroup lets through so that the child
 * queries work on it too.
 */
#include "schema/NodeAdp.h"

#include "schema/CatalogTree.h"
#include "schema/TNTreeAdp.h"

NS_DEFINE_CLASS(NodeAdp, NSObject, nullptr)

namespace {

const CatalogTree::Node* NodeOf(TNTreeAdp* tree, int row)
{
    CatalogTree* catalog = tree ? tree->catalogTree() : nullptr;
    return catalog && row >= 0 ? catalog->GetNode(size_t(row)) : nullptr;
}

}

std::string NodeAdp::title() const
{
    const CatalogTree::Node* node = NodeOf(m_tree, row());
    return node ? node->name.ToUTF8() : std::string();
}

NSImage* NodeAdp::image() const
{
    if (!NodeOf(m_tree, row()))
        return nullptr;
    return isGroup() ? m_tree->groupImage() : m_tree->leafImage(m_imageIndex);
}

void NodeAdp::setImageIndex(int index)
{
    // An index outside the tree's leaf images falls back to 0: with 4 images, 3 is kept and 4
    // becomes 0.
    m_imageIndex = m_tree && index >= 0 && index < m_tree->getLeaveImageCount() ? index : 0;
}

std::string NodeAdp::path() const
{
    return NodeOf(m_tree, row()) ? m_tree->catalogTree()->GetPath(size_t(m_row)).ToUTF8() : std::string();
}

bool NodeAdp::isGroup() const
{
    const CatalogTree::Node* node = NodeOf(m_tree, row());
    return (row() == kRoot && m_tree->catalogTree()) || (node && node->type == CatalogTree::kFolder);
}

bool NodeAdp::isSeparator() const
{
    const CatalogTree::Node* node = NodeOf(m_tree, row());
    return node && node->type == CatalogTree::kSeparator;
}

bool NodeAdp::isExpanded() const { return NodeOf(m_tree, row()) && m_tree->catalogTree()->IsExpanded(size_t(m_row)); }

bool NodeAdp::isEnabled() const
{
    return NodeOf(m_tree, row()) && m_tree->catalogTree()->IsIncludedInMenu(size_t(m_row));
}

Vireo::Error NodeAdp::setIsExpanded(bool expanded)
{
    if (!NodeOf(m_tree, row()))
        return {};
    return m_tree->catalogTree()->SetExpanded(size_t(m_row), expanded);
}

int NodeAdp::numberOfChildren() const
{
    // -1 tells a leaf from a group that shows no children, which gives 0.
    if (!isGroup())
        return -1;
    return int(m_tree->catalogTree()->GetShownChildren(m_row).size());
}

NSRef<NodeAdp> NodeAdp::childAtIndex(size_t index) const
{
    if (!isGroup())
        return {};
    // The index counts shown children, while the result is addressed by row: with shown children 4
    // and 9, index 1 gives row 9.
    const std::vector<size_t> children = m_tree->catalogTree()->GetShownChildren(m_row);
    return index < children.size() ? m_tree->nodeFor(int(children[index])) : NSRef<NodeAdp>();
}

NSRef<NodeAdp> NodeAdp::parent() const
{
    const CatalogTree::Node* node = NodeOf(m_tree, row());
    if (!node)
        return {};
    // A top-level node has a negative parent, which stands for the root.
    return m_tree->nodeFor(node->parent < 0 ? kRoot : node->parent);
}
