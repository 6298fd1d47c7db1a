#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class TNCatalogOrder;
}

// The folder tree of one catalogue, read from its custom order: members,
// folders (with what they hold) and separators, shown row by row with
// every folder open. The selection is kept as member keys.
class CatalogTree {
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

    virtual ~CatalogTree() = default;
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

protected:
    // Null when the catalogue is gone.
    virtual const Vireo::TNCatalogOrder* GetOrder() const = 0;
    // Empty for a member the catalogue does not hold (it is left out).
    virtual Vireo::unistring GetMemberName(uint32_t key) const = 0;

private:
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_selection;
};
