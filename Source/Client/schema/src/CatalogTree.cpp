/*
 * Turns a catalog's flat order list, in which separate entries open and close folders, into nodes
 * addressed by row. RebuildTree fills the nodes after a change and may give them new row numbers,
 * so what has to survive is kept as keys (the selection) or as paths (the folder filter and the
 * folder states held in preferences). RefreshShownRows then derives the visible rows from the
 * folder states, the group filter and the search text. The later methods translate between rows
 * and entry indexes and compute a reordered list without storing it.
 */
#include "schema/CatalogTree.h"

#include "framework/CatalogChangeBroadcaster.h"
#include "scripts/ScriptingManager.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include "Stratum/DBAuthFileCatalog.h"
#include "Trellis/TNCatalogOrder.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// Twelve em dashes, as a separator row reads.
const Vireo::unistring kSeparatorText(u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014");
constexpr size_t kMaxName = 100;
const Vireo::unistring kMarker(u"Marker");
const Vireo::unistring kPickerSuffix(u"\\ScriptPicker");

// Stores 1 for an open folder and 0 for a closed one. The marker is written along with it, so a
// file with any stored state is not set up again by SetUpPreferenceStates.
void WriteExpanded(const Vireo::unistring& fileId, const Vireo::unistring& folder, bool expanded)
{
    (void)XAppRegistryOrStandIn().Write(fileId, kMarker, kMarker);
    (void)XAppRegistryOrStandIn().Write(Vireo::unistring(fileId.str() + kPickerSuffix.str()), folder, int32_t(expanded ? 1 : 0));
}

}

const Vireo::unistring& CatalogTree::SeparatorText() { return kSeparatorText; }

CatalogTree::CatalogTree(StateStore store) : m_store(store)
{
    CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
}

// Gives the file's id as hexadecimal text, two digits per byte, so 0xA7 becomes A7. The result is
// empty without a file or an id, and callers must test for that before using it as a registry key.
Vireo::unistring CatalogTree::GetFileIdText(bool create) const
{
    const Vireo::TNFileUser* file = GetTreeFile();
    if (!file)
        return {};
    Vireo::DBAuthFileCatalog auth(const_cast<Vireo::TNFileUser*>(file)->GetFile().GetHBFile());
    Vireo::DBAuthFileCatalog::UUID id {};
    // A file made without its id gets one, as converted files have.
    if (!auth.GetUUID(id) && (!create || auth.Create() || !auth.GetUUID(id)))
        return {};
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string text;
    for (uint8_t b : id) {
        text.push_back(char16_t(kHex[b >> 4]));
        text.push_back(char16_t(kHex[b & 0xF]));
    }
    return Vireo::unistring(text);
}

void CatalogTree::SetUpPreferenceStates()
{
    if (m_store != kStatesInPickerPrefs)
        return;
    const Vireo::unistring id = GetFileIdText(true);
    const Vireo::TNCatalogOrder* order = GetOrder();
    if (id.empty() || !order || XAppRegistryOrStandIn().Exists(id, kMarker))
        return;
    // Folders open as the catalogue keeps them, once per file.
    RebuildTree();
    // The entry's own flag is read, not the node's: in this mode RebuildTree has already replaced
    // the node's flag with the preference, which is closed where nothing is stored. Just the open
    // folders need writing for the same reason. The marker after the loop covers a file with no
    // open folder.
    for (size_t row = 0; row < m_nodes.size(); ++row)
        if (m_nodes[row].type == kFolder && !order->Entries()[m_nodes[row].entry].collapsed)
            WriteExpanded(id, GetPath(row), true);
    (void)XAppRegistryOrStandIn().Write(id, kMarker, kMarker);
}

// Stores nothing and reports success. With it, SetExpanded changes just the node's flag, which the
// next RebuildTree reads anew from the entry.
Vireo::Error CatalogTree::StoreFolderCollapsed(size_t, bool) { return {}; }

// Joins the names of the enclosing folders, outermost first, and the node's own, as in
// /Outer/Inner/Name. An unknown row gives an empty path.
Vireo::unistring CatalogTree::GetPath(size_t row) const
{
    const Node* node = GetNode(row);
    if (!node)
        return {};
    std::u16string path;
    for (size_t parent : node->parents)
        path += u"/" + m_nodes[parent].name.str();
    return Vireo::unistring(path + u"/" + node->name.str());
}

bool CatalogTree::IsExpanded(size_t row) const
{
    const Node* node = GetNode(row);
    return node && node->type == kFolder && !node->collapsed;
}

// Opens or closes a folder, stores the state where m_store says, and refreshes the shown rows.
// Rows that are not folders, and folders already in the wanted state, are left alone without an
// error.
Vireo::Error CatalogTree::SetExpanded(size_t row, bool expanded)
{
    Node* node = row < m_nodes.size() ? &m_nodes[row] : nullptr;
    if (!node || node->type != kFolder || node->collapsed == !expanded)
        return {};
    if (m_store == kStatesInPickerPrefs) {
        const Vireo::unistring path = GetPath(row);
        if (const Vireo::unistring id = GetFileIdText(); !id.empty())
            WriteExpanded(id, path, expanded);
        // Erasing first keeps one entry per path. The pair holds the collapsed flag, the reverse
        // of the argument. RebuildTree prefers it to the registry, so the state also holds for a
        // file without an id.
        std::erase_if(m_localStates, [&path](const auto& state) { return state.first == path; });
        m_localStates.emplace_back(path, !expanded);
    } else {
        IgnoreChanges ignore(*this);
        // The store may read the tree again.
        if (Vireo::Error e = StoreFolderCollapsed(node->entry, !expanded))
            return e;
    }
    // The row is checked and indexed again because a rebuild during the store call would leave the
    // node pointer dangling.
    if (row < m_nodes.size())
        m_nodes[row].collapsed = !expanded;
    RefreshShownRows();
    return {};
}

void CatalogTree::OpenFoldersToShowSelection()
{
    // Folders are gathered before the first one is opened, since SetExpanded may rebuild the nodes
    // being walked. A folder listed twice does no harm, as the second call finds it open.
    std::vector<size_t> folders;
    for (uint32_t key : m_selection)
        if (const int row = GetRow(key); row >= 0)
            for (size_t parent : m_nodes[size_t(row)].parents)
                if (m_nodes[parent].collapsed)
                    folders.push_back(parent);
    for (size_t folder : folders)
        (void)SetExpanded(folder, true);
}

// A separator is matched as a plain hyphen, so typing one finds it although its row shows em
// dashes. m_search is already in lower case.
bool CatalogTree::NameMatches(const Node& node) const
{
    const Vireo::unistring name = node.type == kSeparator ? Vireo::unistring(u"-") : node.name;
    return m_search.empty() || name.Lowercase().str().find(m_search.str()) != std::u16string::npos;
}

// Just the enclosing folders count, so a closed folder is itself visible while its contents are
// not.
bool CatalogTree::IsVisibleUnfiltered(const Node& node) const
{
    return std::none_of(node.parents.begin(), node.parents.end(),
        [this](size_t parent) { return m_nodes[parent].collapsed; });
}

void CatalogTree::RefreshShownRows()
{
    ++m_shownGeneration;
    m_shown.clear();
    // True for rows below the filter folder at whatever depth, but not for the folder itself,
    // which is why the branch without a search tests for that row separately.
    const auto inFilter = [this](const Node& node) {
        return m_groupFilter < 0
            || std::find(node.parents.begin(), node.parents.end(), size_t(m_groupFilter)) != node.parents.end();
    };
    for (size_t row = 0; row < m_nodes.size(); ++row) {
        const Node& node = m_nodes[row];
        if (m_search.empty()) {
            // The filter folder with what its open folders show.
            if (IsVisibleUnfiltered(node) && (m_groupFilter < 0 || int(row) == m_groupFilter || inFilter(node)))
                m_shown.push_back(row);
            continue;
        }
        // Matching folders are not listed themselves; what they hold is searched.
        if (node.type == kFolder || !inFilter(node) || !NameMatches(node))
            continue;
        // Parents go in ahead of the match, outermost first, and once even if several matches
        // share them, so the shown rows stay in tree order. Folder states are not consulted, so
        // matches in closed folders appear too.
        if (m_includeParent)
            for (size_t parent : node.parents)
                if (std::find(m_shown.begin(), m_shown.end(), parent) == m_shown.end())
                    m_shown.push_back(parent);
        m_shown.push_back(row);
    }
    m_filteredTop.clear();
    for (size_t row : m_shown)
        if (GetShownDepth(row) == 0)
            m_filteredTop.push_back(row);
}

// Gives the indentation of a row under the current filters. A search without parents is a flat
// list, so the depth is 0. With a filter folder at depth 2, its direct child at depth 3 is shown
// at 1.
int CatalogTree::GetShownDepth(size_t row) const
{
    const Node* node = GetNode(row);
    if (!node)
        return 0;
    if (!m_search.empty() && !m_includeParent)
        return 0;
    if (m_search.empty() && m_groupFilter >= 0)
        return node->depth - m_nodes[size_t(m_groupFilter)].depth;
    return node->depth;
}

void CatalogTree::SetSearchFilter(const Vireo::unistring& text)
{
    m_search = text.Lowercase();
    RefreshShownRows();
}

// A folder row sets the filter, a negative or unknown row lifts it, and a row of another kind
// leaves it as it was.
void CatalogTree::SetGroupFilter(int row)
{
    const Node* node = row >= 0 ? GetNode(size_t(row)) : nullptr;
    if (node && node->type != kFolder) {
        RefreshShownRows();
        return;
    }
    m_groupFilter = node ? row : -1;
    // The path is remembered because the row number may change in RebuildTree, which finds the
    // folder again by this path. It is set before SetExpanded below, which may lead to a rebuild.
    m_groupFilterPath = node ? GetPath(size_t(row)) : Vireo::unistring();
    if (node && node->collapsed)
        (void)SetExpanded(size_t(row), true);
    RefreshShownRows();
}

void CatalogTree::SetShouldIncludeParent(bool include)
{
    m_includeParent = include;
    RefreshShownRows();
}

int CatalogTree::FindFolderByPath(const Vireo::unistring& path) const
{
    for (size_t row = 0; row < m_nodes.size(); ++row)
        if (m_nodes[row].type == kFolder && GetPath(row) == path)
            return int(row);
    return -1;
}

CatalogTree::~CatalogTree() { CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this); }

void CatalogTree::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey& member)
{
    const Vireo::TNFileUser* own = GetTreeFile();
    // Skips changes to other files and changes that arrive while m_ignoreChangeDepth is above
    // zero, as during a mass update.
    if (!own || own != &file || m_ignoreChangeDepth > 0)
        return;
    if (IsOwnCatalog(catalog))
        RebuildTree();
    // Reached for other catalogs of this file too, and after the tree has been rebuilt when the
    // change was to its own.
    ScriptingManager::TheManager().OnCatalogChange(file, catalog, member);
}

// Walks the order list once, with a stack of the folders open at that point. The entries folder A,
// member x, end, member y give rows 0, 1 and 2 with entry indexes 0, 1 and 3; x has depth 1 and
// parent 0, y has depth 0. Pointers and references to nodes taken before the call are invalid
// afterwards.
void CatalogTree::RebuildTree()
{
    m_nodes.clear();
    m_rootChildren.clear();
    m_filteredTop.clear();
    m_groups.clear();
    m_removedNodes.clear();
    const Vireo::TNCatalogOrder* order = GetOrder();
    if (!order) {
        m_shown.clear();
        m_treeChanged.Notify();
        return;
    }
    std::vector<size_t> open;
    for (size_t index = 0; index < order->Entries().size(); ++index) {
        const Vireo::TNCatalogOrder::Entry& entry = order->Entries()[index];
        Node node;
        node.entry = index;
        node.depth = int(open.size());
        node.parents = open;
        node.parent = open.empty() ? -1 : int(open.back());
        node.inMenu = !entry.hidden;
        switch (entry.kind) {
        case Vireo::TNCatalogOrder::kMember:
            // A member without a name gets no row. The entry index still advances, so rows and
            // entries can differ and must be converted.
            node.name = GetMemberName(entry.key);
            if (node.name.empty())
                continue;
            node.key = entry.key;
            break;
        case Vireo::TNCatalogOrder::kFolder:
            node.type = kFolder;
            node.name = entry.name;
            node.collapsed = entry.collapsed;
            // The size is the row this folder is about to get. Its own parents were copied from
            // the stack earlier, so it does not count as its own parent.
            open.push_back(m_nodes.size());
            m_groups.push_back(m_nodes.size());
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
        (node.parent < 0 ? m_rootChildren : m_nodes[size_t(node.parent)].children).push_back(m_nodes.size());
        m_nodes.push_back(std::move(node));
    }
    // Replaces the catalog's folder states. A state set in this tree comes first, then the
    // registry, where just a stored 1 means open. Without either a local state or a file id, the
    // entry's flag stands.
    if (m_store == kStatesInPickerPrefs) {
        const Vireo::unistring id = GetFileIdText();
        for (size_t row = 0; row < m_nodes.size(); ++row) {
            if (m_nodes[row].type != kFolder)
                continue;
            const Vireo::unistring path = GetPath(row);
            const auto local = std::find_if(m_localStates.begin(), m_localStates.end(),
                [&path](const auto& state) { return state.first == path; });
            int32_t expanded = 0;
            if (local != m_localStates.end())
                m_nodes[row].collapsed = local->second;
            else if (!id.empty())
                // A folder with no value stored reads closed.
                m_nodes[row].collapsed = !XAppRegistryOrStandIn().Read(Vireo::unistring(id.str() + kPickerSuffix.str()), path,
                                             expanded, 0)
                    || expanded != 1;
        }
    }
    // A filter folder that is gone lifts the filter.
    m_groupFilter = m_groupFilterPath.empty() ? -1 : FindFolderByPath(m_groupFilterPath);
    if (m_groupFilter < 0)
        m_groupFilterPath = {};
    // Drops keys whose items are gone. The copy is needed because SetSelectedKeys empties
    // m_selection before it reads its argument.
    SetSelectedKeys(std::vector<uint32_t>(m_selection));
    RefreshShownRows();
    // Comes last so that listeners see the new rows, filter and selection together.
    m_treeChanged.Notify();
}

const Vireo::unistring& CatalogTree::GetRootName() const
{
    static const Vireo::unistring root(u"Root"), filtered(u"FilteredRoot");
    return IsFiltered() ? filtered : root;
}

// A negative row means the root. The empty list is static because a reference is returned, and an
// unknown row must not yield one to a local.
const std::vector<size_t>& CatalogTree::GetChildren(int row) const
{
    static const std::vector<size_t> none;
    if (row < 0)
        return GetRootChildren();
    const Node* node = GetNode(size_t(row));
    return node ? node->children : none;
}

// Only a search narrows the children of a row. Otherwise, and for the root, the list from
// GetChildren is returned, whether or not the folder is open.
std::vector<size_t> CatalogTree::GetShownChildren(int row) const
{
    const std::vector<size_t>& children = GetChildren(row);
    if (m_search.empty() || row < 0)
        return children;
    std::vector<size_t> shown;
    for (size_t child : children)
        if (std::find(m_shown.begin(), m_shown.end(), child) != m_shown.end())
            shown.push_back(child);
    return shown;
}

bool CatalogTree::IsIncludedInMenu(size_t row) const
{
    const Node* node = GetNode(row);
    return node && node->inMenu;
}

// Drops rows that lie inside a chosen folder. With withSubfolders, folders are marked before
// filtering, so order does not matter: item 2 inside folder 1, given as {2, 1}, leaves {1}.
// Without it, a folder covers just the rows listed after it, so {2, 1} stays whole while {1, 2}
// leaves {1}.
std::vector<size_t> CatalogTree::CleanSelection(const std::vector<size_t>& rows, bool withSubfolders) const
{
    std::vector<bool> held(m_nodes.size(), false);
    if (withSubfolders)
        for (size_t row : rows)
            if (const Node* node = GetNode(row); node && node->type == kFolder)
                held[row] = true;
    std::vector<size_t> kept;
    for (size_t row : rows) {
        const Node* node = GetNode(row);
        if (!node
            || std::any_of(node->parents.begin(), node->parents.end(), [&held](size_t parent) { return held[parent]; }))
            continue;
        kept.push_back(row);
        if (!withSubfolders && node->type == kFolder)
            held[row] = true;
    }
    return kept;
}

// Collects the items that were given or lie in a given folder. Walking the nodes yields each row's
// key once, in tree order rather than in the order given; folders and separators add none.
std::vector<uint32_t> CatalogTree::GetKeys(const std::vector<size_t>& rows) const
{
    std::vector<bool> given(m_nodes.size(), false);
    for (size_t row : CleanSelection(rows, true))
        given[row] = true;
    std::vector<uint32_t> keys;
    for (size_t row = 0; row < m_nodes.size(); ++row) {
        const Node& node = m_nodes[row];
        const bool counted = given[row]
            || std::any_of(node.parents.begin(), node.parents.end(), [&given](size_t parent) { return given[parent]; });
        if (counted && node.type == kItem)
            keys.push_back(node.key);
    }
    return keys;
}

// Holds off rebuilding until EndMassUpdate, which rebuilds once. Calls do not nest: a second begin
// is ignored, and the first end finishes the update.
void CatalogTree::BeginMassUpdate()
{
    if (m_inMassUpdate)
        return;
    ++m_ignoreChangeDepth;
    m_inMassUpdate = true;
}

void CatalogTree::EndMassUpdate()
{
    if (!m_inMassUpdate)
        return;
    m_inMassUpdate = false;
    // Lowered once per successful begin, thanks to the flag test above, so a stray end cannot
    // upset the depth.
    --m_ignoreChangeDepth;
    RebuildTree();
}

// Tells listeners which rows are going away. The flags are indexed by entry, so this must run
// while the nodes still match the order from before the removal. m_removedNodes holds the rows
// just during the notification.
void CatalogTree::NotifyEntriesRemoved(const std::vector<bool>& dropped)
{
    m_removedNodes.clear();
    for (size_t row = 0; row < m_nodes.size(); ++row)
        if (m_nodes[row].entry < dropped.size() && dropped[m_nodes[row].entry])
            m_removedNodes.push_back(row);
    if (m_removedNodes.empty())
        return;
    m_nodesRemoved.Notify();
    m_removedNodes.clear();
}

// Gives the entries a row covers as first and one past last. A folder at entry 4 with a member at
// 5 and its end at 6 gives 4 and 7. An unknown row gives an empty range.
std::pair<size_t, size_t> CatalogTree::EntryRange(size_t row) const
{
    const Node* node = GetNode(row);
    if (!node)
        return { 0, 0 };
    const std::vector<Vireo::TNCatalogOrder::Entry>& entries = GetOrder()->Entries();
    if (node->type != kFolder)
        return { node->entry, node->entry + 1 };
    // Counts nested folders so that an inner end does not close the outer one. A folder without an
    // end entry runs to the end of the list.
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
    // Sorting serves both std::unique and the binary search below, and returns the rows in tree
    // order without duplicates.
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

// Finds where a new entry goes: first inside a folder, right behind another row, or at the end of
// the list when the row is negative or unknown. For a node at entry 5 the answer is 6 in both
// cases, inside the folder or after the item.
size_t CatalogTree::InsertionEntry(int row) const
{
    const Vireo::TNCatalogOrder* order = GetOrder();
    const Node* node = row >= 0 ? GetNode(size_t(row)) : nullptr;
    if (!order || !node)
        return order ? order->Count() : 0;
    return node->type == kFolder ? node->entry + 1 : EntryRange(size_t(row)).second;
}

// Entries without a row, such as folder ends and members without a name, give -1.
int CatalogTree::RowOfEntry(size_t entry) const
{
    for (size_t row = 0; row < GetNodes().size(); ++row)
        if (GetNodes()[row].entry == entry)
            return int(row);
    return -1;
}

int CatalogTree::GetRow(uint32_t key) const
{
    // Key 0 means no item, so folders and separators are not found through it.
    if (!key)
        return -1;
    for (size_t row = 0; row < m_nodes.size(); ++row)
        if (m_nodes[row].type == kItem && m_nodes[row].key == key)
            return int(row);
    return -1;
}

// Keeps the keys that have a row, in the given order and without duplicates. The argument must not
// be m_selection itself.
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

// Finds the rows of a block after it was inserted at entry at, using the offsets from
// MovedEntries. The tree must already be rebuilt from the new order. With at 3 and starts {0, 4},
// it looks for entries 3 and 7.
std::vector<size_t> CatalogTree::RowsOfBlock(size_t at, const std::vector<size_t>& starts) const
{
    std::vector<size_t> rows;
    for (size_t start : starts)
        if (const int row = RowOfEntry(at + start); row >= 0)
            rows.push_back(size_t(row));
    return rows;
}

// Works out the order list after moving the rows in front of target, or to the end of the target
// folder when into is set. A target outside the tree means the end of the list. False means that
// the move is not possible or changes nothing. The tree and its order are not touched.
bool CatalogTree::MovedEntries(const std::vector<size_t>& rows, int target, bool into,
    std::vector<Vireo::TNCatalogOrder::Entry>& out, size_t& insertAt, std::vector<size_t>& starts) const
{
    using Vireo::TNCatalogOrder;
    const std::vector<size_t> moved = Outermost(rows);
    const TNCatalogOrder* order = GetOrder();
    if (!order || moved.empty())
        return false;
    const std::vector<TNCatalogOrder::Entry>& entries = order->Entries();
    size_t at = entries.size();
    if (target >= 0 && size_t(target) < GetNodes().size()) {
        const Node& node = GetNodes()[size_t(target)];
        if (into && node.type != kFolder)
            return false;
        // A folder moves neither into itself nor into what it holds.
        for (size_t row : moved)
            if (row == size_t(target)
                || std::find(node.parents.begin(), node.parents.end(), row) != node.parents.end())
                return false;
        // For a move into a folder this is the place of its end entry, so the block lands last
        // inside it.
        at = into ? EntryRange(size_t(target)).second - 1 : node.entry;
        // Where the range does not close with an end entry, at names the last entry of the folder,
        // and the block has to go behind that.
        if (into && entries[at].kind != TNCatalogOrder::kEndFolder)
            ++at;
    }
    std::vector<TNCatalogOrder::Entry> block, rest;
    starts.clear();
    std::vector<bool> taken(entries.size(), false);
    for (size_t row : moved) {
        // Records where each moved row begins within the block. An item followed by a folder of
        // three entries gives starts 0 and 1.
        starts.push_back(block.size());
        const auto [first, last] = EntryRange(row);
        for (size_t i = first; i < last; ++i) {
            block.push_back(entries[i]);
            taken[i] = true;
        }
    }
    // The position has to be counted in rest, as entries taken from before it shift the others.
    // Moving A in front of D in A B C D has at 3, but rest is B C D and insertAt is 2, which gives
    // B C A D.
    insertAt = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == at)
            insertAt = rest.size();
        if (!taken[i])
            rest.push_back(entries[i]);
    }
    // The loop does not reach an index equal to the size, so a move to the end is settled here.
    if (at >= entries.size())
        insertAt = rest.size();
    rest.insert(rest.begin() + ptrdiff_t(insertAt), block.begin(), block.end());
    // Dropping rows where they already stand returns false. By then insertAt and starts are
    // overwritten, while out is untouched.
    if (rest == entries)
        return false;
    out = std::move(rest);
    return true;
}

// Tries the name with Copy added, then Copy 2, Copy 3 and so on, until taken says no; the loop
// relies on taken doing so at some point.
Vireo::unistring CatalogTree::CopyName(const Vireo::unistring& name,
    const std::function<bool(const Vireo::unistring&)>& taken)
{
    const auto fitted = [&name](const std::u16string& suffix) {
        // Shortens the name, not the suffix, so the result fits in kMaxName UTF-16 units: the 5
        // units of the first suffix leave 95 for the name, and Copy 2 with its leading space
        // leaves 93. std::min keeps the unsigned subtraction from wrapping.
        return Vireo::unistring(name.str().substr(0, kMaxName - std::min(kMaxName, suffix.size())) + suffix);
    };
    Vireo::unistring candidate = fitted(u" Copy");
    for (int n = 2; taken(candidate); ++n) {
        const std::string number = std::to_string(n);
        candidate = fitted(u" Copy " + std::u16string(number.begin(), number.end()));
    }
    return candidate;
}
