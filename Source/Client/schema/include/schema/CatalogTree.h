#pragma once

#include "schema/ICatalogChangeListener.h"

#include "Plinth/unistring.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {
class HBAbstractKey;
class TNCatalogOrder;
class TNFileUser;
}

// The folder tree of one catalogue, read from its custom order: members,
// folders (with what they hold) and separators, shown row by row with
// every folder open. The selection is kept as member keys. While it
// lives it hears the changes of its file's catalogues: it rebuilds itself
// for its own and passes every one on to the script workspaces.
class CatalogTree : public ICatalogChangeListener {
public:
    enum NodeType : int { kItem = 0, kFolder = 1, kSeparator = 2 };
    struct Node {
        NodeType type = kItem;
        // The member's key; 0 for folders and separators.
        uint32_t key = 0;
        Vireo::unistring name;
        int depth = 0;
        // The folders that hold it, outermost first (by row).
        std::vector<size_t> parents;
        // Its entry in the catalogue's order.
        size_t entry = 0;
    };

    CatalogTree();
    ~CatalogTree() override;
    CatalogTree(const CatalogTree&) = delete;
    CatalogTree& operator=(const CatalogTree&) = delete;
    // What a separator row reads: twelve em dashes.
    static const Vireo::unistring& SeparatorText();

    void RebuildTree();
    const std::vector<Node>& GetNodes() const { return m_nodes; }
    // The row of the member, -1 when the tree does not hold it.
    int GetRow(uint32_t key) const;
    const Node* GetNode(size_t row) const { return row < m_nodes.size() ? &m_nodes[row] : nullptr; }

    // Keys the tree does not hold are left out.
    void SetSelectedKeys(const std::vector<uint32_t>& keys);
    void SetSelectedRows(const std::vector<size_t>& rows);
    const std::vector<uint32_t>& GetSelectedKeys() const { return m_selection; }

    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override;

    // Changes the tree makes itself are not heard while one lives.
    class IgnoreChanges {
    public:
        explicit IgnoreChanges(CatalogTree& tree) : m_tree(tree) { ++m_tree.m_ignoreChangeDepth; }
        ~IgnoreChanges() { --m_tree.m_ignoreChangeDepth; }
        IgnoreChanges(const IgnoreChanges&) = delete;
        IgnoreChanges& operator=(const IgnoreChanges&) = delete;

    private:
        CatalogTree& m_tree;
    };

protected:
    // The order's entries of the node: a folder up to its end.
    std::pair<size_t, size_t> EntryRange(size_t row) const;
    // The nodes without those inside another of them, by row.
    std::vector<size_t> Outermost(const std::vector<size_t>& rows) const;
    int RowOfEntry(size_t entry) const;
    // Where a new entry goes for the node of the row: first in a folder,
    // after anything else, at the end without a node.
    size_t InsertionEntry(int row) const;

    // Null when the catalogue is gone.
    virtual const Vireo::TNCatalogOrder* GetOrder() const = 0;
    // Empty for a member the catalogue does not hold (it is left out).
    virtual Vireo::unistring GetMemberName(uint32_t key) const = 0;
    // The file whose changes the tree hears; null hears none.
    virtual const Vireo::TNFileUser* GetTreeFile() const { return nullptr; }
    virtual bool IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const = 0;

private:
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_selection;
    int m_ignoreChangeDepth = 0;
};
