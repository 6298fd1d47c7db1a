#pragma once

#include "AppKit/NSImage.h"
#include "AppKit/NSObject.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CatalogTree;
class NodeAdp;

// A catalogue tree as an outline sees it: one item object a node, kept
// until the tree is read again, when every item is let go and the root is
// announced changed; a removal lets go the items of the nodes it takes.
// It observes the tree from its making until destroyNotificationObserver,
// which its user calls before the tree goes.
class TNTreeAdp : public NSObject, public Vireo::NotificationObserver {
    NS_DECLARE_CLASS(TNTreeAdp)
public:
    explicit TNTreeAdp(CatalogTree* tree);
    ~TNTreeAdp() override;
    TNTreeAdp(const TNTreeAdp&) = delete;
    TNTreeAdp& operator=(const TNTreeAdp&) = delete;

    // Null once the observation ended.
    CatalogTree* catalogTree() const { return m_tree; }
    void destroyNotificationObserver();
    // Called once the items were let go after the tree was read again.
    void setRootDidChange(std::function<void()> changed) { m_rootDidChange = std::move(changed); }

    // The icons: one of folders, those of other nodes by index (the
    // first given with the folders'). A leaf icon set at an index past the
    // list goes at its end.
    void setImages(NSRef<NSImage> group, NSRef<NSImage> leaf);
    NSImage* groupImage() const { return m_groupImage.get(); }
    NSImage* leafImage(int index) const;
    int getLeaveImageCount() const { return int(m_leafImages.size()); }
    void setLeafImage(NSRef<NSImage> image, int index);

    // The root as the tree's filters give it.
    NSRef<NodeAdp> root();
    // The item of the node of the row, NodeAdp::kRoot for the root.
    NSRef<NodeAdp> nodeFor(int row);
    size_t cachedCount() const { return m_children.size(); }
    void clearCachedData();
    void deleteNodeAdp();

    std::vector<NSRef<NodeAdp>> groupNodes();
    std::vector<std::string> groupNames() const;
    std::vector<NSRef<NodeAdp>> selectedNodes();
    void setSelectedNodes(const std::vector<NSRef<NodeAdp>>& nodes);
    // The filter folder's place in the folder list, -1 for none; a place
    // outside the list lifts the filter.
    int groupFilterIndex() const;
    void setGroupFilterIndex(int index);
    Vireo::unistring searchFilter() const;
    void setSearchFilter(const Vireo::unistring& text);

    void Update(Vireo::NotificationSubject* subject, void* data) override;

private:
    CatalogTree* m_tree;
    std::map<int, NSRef<NodeAdp>> m_children;
    std::function<void()> m_rootDidChange;
    NSRef<NSImage> m_groupImage;
    std::vector<NSRef<NSImage>> m_leafImages;
};
