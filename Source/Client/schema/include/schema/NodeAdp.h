#pragma once

#include "AppKit/NSObject.h"
#include "Plinth/Error.h"

#include <cstddef>
#include <string>

class NSImage;
class TNTreeAdp;

// One node of a catalogue tree as an outline's item: its tree adapter hands
// out the same object for the same node until the tree is read again. Once
// let go it answers as an item without node.
class NodeAdp : public NSObject {
    NS_DECLARE_CLASS(NodeAdp)
public:
    static constexpr int kRoot = -1, kNone = -2;
    NodeAdp(TNTreeAdp* tree, int row) : m_tree(tree), m_row(row) {}

    // The node's row in the tree, kRoot for the root, kNone once let go.
    int row() const { return m_tree ? m_row : kNone; }
    bool hasNode() const { return row() != kNone; }
    void clearNode() { m_row = kNone; }
    void clearTree() { m_tree = nullptr; }

    std::string title() const;
    // The adapter's folder icon for a folder, else its leaf icon at the
    // item's index; null without node or icon.
    NSImage* image() const;
    int imageIndex() const { return m_imageIndex; }
    // An index past the adapter's leaf icons gives 0.
    void setImageIndex(int index);
    std::string path() const;
    bool isGroup() const;
    bool isSeparator() const;
    bool isExpanded() const;
    // Listed in the file's menu.
    bool isEnabled() const;
    Vireo::Error setIsExpanded(bool expanded);
    // -1 without node and for what is no folder. While the tree searches,
    // a folder's children are the matches and the folders holding them.
    int numberOfChildren() const;
    // Null for a position past the children.
    NSRef<NodeAdp> childAtIndex(size_t index) const;
    // Null for the root and without node.
    NSRef<NodeAdp> parent() const;

private:
    TNTreeAdp* m_tree;
    int m_row;
    int m_imageIndex = 0;
};
