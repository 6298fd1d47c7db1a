#pragma once

#include "framework/ICatalogChangeListener.h"

#include "Plinth/Error.h"
#include "Plinth/NotificationSubject.h"
#include "Plinth/unistring.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Trellis/TNCatalogOrder.h"

namespace Vireo {
class HBAbstractKey;
class TNFileUser;
}

// The folder tree of one catalogue, read from its custom order: members,
// folders (with what they hold) and separators, one row a node. Folders
// open and close; the list shows the rows of open folders, or, while a
// search or a folder filter is set, what they find. The selection is kept
// as member keys. While it lives it hears the changes of its file's
// catalogues: it rebuilds itself for its own and passes every one on to
// the script workspaces.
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
        // A folder shown closed.
        bool collapsed = false;
        // The folder that holds it by row, -1 at top level.
        int parent = -1;
        // What a folder holds, by row, in order.
        std::vector<size_t> children;
        // Listed in the file's menu (not left out of it).
        bool inMenu = true;
    };
    // Where the folders' open or closed states are kept.
    enum StateStore : uint16_t {
        // With the folder's entry in the catalogue.
        kStatesInCatalog = 0,
        // In the preferences, under the file's unique id and "\ScriptPicker".
        kStatesInPickerPrefs = 2,
    };

    explicit CatalogTree(StateStore store = kStatesInCatalog);
    ~CatalogTree() override;
    CatalogTree(const CatalogTree&) = delete;
    CatalogTree& operator=(const CatalogTree&) = delete;
    // name Copy, name Copy 2, ... as no other is named, cut to 100.
    static Vireo::unistring CopyName(const Vireo::unistring& name,
        const std::function<bool(const Vireo::unistring&)>& taken);
    // What a separator row reads: twelve em dashes.
    static const Vireo::unistring& SeparatorText();

    void RebuildTree();
    const std::vector<Node>& GetNodes() const { return m_nodes; }
    // The row of the member, -1 when the tree does not hold it.
    int GetRow(uint32_t key) const;
    const Node* GetNode(size_t row) const { return row < m_nodes.size() ? &m_nodes[row] : nullptr; }

    // The top-level rows: of the whole tree, or while filtered those the
    // list shows at top level. The two roots are named "Root" and
    // "FilteredRoot".
    const std::vector<size_t>& GetRootChildren() const { return IsFiltered() ? m_filteredTop : m_rootChildren; }
    const Vireo::unistring& GetRootName() const;
    // What the node of the row holds; the root's children for -1.
    const std::vector<size_t>& GetChildren(int row) const;
    // What the list shows of it: while searching only the matches and the
    // folders that hold them; else what GetChildren gives.
    std::vector<size_t> GetShownChildren(int row) const;
    // Every folder by row, outer ones before what they hold.
    const std::vector<size_t>& GetGroups() const { return m_groups; }
    bool IsIncludedInMenu(size_t row) const;
    // The nodes in the order given, without those inside a folder given
    // before them; with subfolders, without any inside any folder given.
    std::vector<size_t> CleanSelection(const std::vector<size_t>& rows, bool withSubfolders) const;
    // The keys of the members given and of those the given folders hold,
    // once each, in tree order.
    std::vector<uint32_t> GetKeys(const std::vector<size_t>& rows) const;

    // A series of the caller's catalogue edits: their changes are not heard
    // until the end, which reads the tree once. Nested calls are ignored.
    void BeginMassUpdate();
    void EndMassUpdate();
    bool IsInMassUpdate() const { return m_inMassUpdate; }
    // Notified after each rebuild: rows read before are gone.
    Vireo::NotificationSubject& TreeChangedSubject() { return m_treeChanged; }
    // Notified just before nodes go; GetRemovedNodes lists them meanwhile.
    Vireo::NotificationSubject& NodesRemovedSubject() { return m_nodesRemoved; }
    const std::vector<size_t>& GetRemovedNodes() const { return m_removedNodes; }

    // "/" and the names of the folders that hold the node, each with "/",
    // then its own name: /A/B/x.
    Vireo::unistring GetPath(size_t row) const;
    bool IsExpanded(size_t row) const;
    // Opens or closes a folder and keeps its state; anything else is left.
    Vireo::Error SetExpanded(size_t row, bool expanded);
    // Opens the folders that hold the selected members.
    void OpenFoldersToShowSelection();

    // The rows the list shows, in order: those of open folders; while
    // filtered, the search's matches or the filter folder with what it
    // shows.
    const std::vector<size_t>& GetShownRows() const { return m_shown; }
    // The indent of the row as the list shows it (0 for flat matches).
    int GetShownDepth(size_t row) const;
    // Changes each time the shown rows are filled again.
    uint64_t GetShownGeneration() const { return m_shownGeneration; }
    // Names holding the text (caseless, as plain text); separators are
    // found by "-". Empty ends the search.
    void SetSearchFilter(const Vireo::unistring& text);
    const Vireo::unistring& GetSearchFilter() const { return m_search; }
    bool IsFiltered() const { return !m_search.empty() || m_groupFilter >= 0; }
    // Restricts the list to the folder of the row (opening it); -1, or a
    // row that is no folder, lifts it. The filter follows rebuilds while
    // the folder's path is there.
    void SetGroupFilter(int row);
    int GetGroupFilter() const { return m_groupFilter; }
    // The search lists matches under the folders that hold them.
    void SetShouldIncludeParent(bool include);
    bool ShouldIncludeParent() const { return m_includeParent; }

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
    // Tells the observers that the nodes of the flagged order entries go.
    void NotifyEntriesRemoved(const std::vector<bool>& dropped);
    // The first time a file's states go to the preferences, its folders
    // open in the catalogue are written open. Call once the catalogue is there.
    void SetUpPreferenceStates();
    // Keeps a folder's closed state with its entry in the catalogue.
    virtual Vireo::Error StoreFolderCollapsed(size_t entry, bool collapsed);
    // The file's unique id as text; empty when it has none (states are then
    // kept for the tree's life). A file without one gets one when asked to.
    Vireo::unistring GetFileIdText(bool create = false) const;
    // The order after moving the nodes (a folder with what it holds) before
    // the node of the target row, or into its folder as the last members;
    // past the last row to the end. False when nothing moves (a folder into
    // itself or what it holds, a target into that is no folder). The block
    // goes in at insertAt, each node at its start in it.
    bool MovedEntries(const std::vector<size_t>& rows, int target, bool into,
        std::vector<Vireo::TNCatalogOrder::Entry>& out, size_t& insertAt, std::vector<size_t>& starts) const;
    // The rows of the nodes of a block placed at an entry, by their starts in it.
    std::vector<size_t> RowsOfBlock(size_t at, const std::vector<size_t>& starts) const;
    // Fills the shown rows again from the nodes and the filters.
    void RefreshShownRows();
    // Whether the name holds the search text.
    bool NameMatches(const Node& node) const;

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
    int FindFolderByPath(const Vireo::unistring& path) const;
    bool IsVisibleUnfiltered(const Node& node) const;

    StateStore m_store;
    std::vector<Node> m_nodes;
    std::vector<size_t> m_shown;
    uint64_t m_shownGeneration = 0;
    std::vector<size_t> m_rootChildren;
    std::vector<size_t> m_filteredTop;
    std::vector<size_t> m_groups;
    std::vector<size_t> m_removedNodes;
    Vireo::NotificationSubject m_treeChanged;
    Vireo::NotificationSubject m_nodesRemoved;
    bool m_inMassUpdate = false;
    Vireo::unistring m_search;
    int m_groupFilter = -1;
    Vireo::unistring m_groupFilterPath;
    bool m_includeParent = false;
    // Folder states of a tree whose file has no id, by path.
    std::vector<std::pair<Vireo::unistring, bool>> m_localStates;
    std::vector<uint32_t> m_selection;
    int m_ignoreChangeDepth = 0;
};
