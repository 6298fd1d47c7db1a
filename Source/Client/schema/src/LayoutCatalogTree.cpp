/*
 * Shows a file's layouts, folders and separators as a tree and carries out the edits made there.
 * The order is a flat run of entries in which a folder is closed by its own end entry, so an edit
 * of the tree is an edit of a range of entries. The editing methods copy the catalog, set a
 * changed order and pass the copy to Store, which saves the file or puts the copy back. Tree rows
 * and entry indexes are different numbers, and Store rebuilds the tree, so rows taken before it
 * don't hold afterwards.
 */
#include "schema/LayoutCatalogTree.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Entry = Vireo::TNCatalogOrder::Entry;
using Vireo::TNCatalogOrder;

constexpr int16_t kDeleteConfirm = 3250, kDeleteLayouts = 599, kDeleteWithFolders = 600;
constexpr int16_t kNoAccess = 9;
}

Vireo::TNLayoutCatalog* LayoutCatalogTree::GetCatalog() const { return m_file ? &m_file->GetLayoutCatalog() : nullptr; }

const Vireo::TNCatalogOrder* LayoutCatalogTree::GetOrder() const
{
    return m_file ? &m_file->GetLayoutCatalog().GetOrder() : nullptr;
}

// The name is empty without a file, for an unknown key and for a layout the filter turns down.
Vireo::unistring LayoutCatalogTree::GetMemberName(uint32_t key) const
{
    auto layout = m_file ? m_file->GetLayoutCatalog().GetLayout(key) : nullptr;
    return layout && (!m_filter || m_filter(key)) ? layout->GetName() : Vireo::unistring();
}

bool LayoutCatalogTree::IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const
{
    return catalog.StartsWith(Vireo::KLayoutDefs);
}

// A window in layout mode wins over an earlier one in another mode, as it may hold edits of the
// layout. Otherwise the first match is returned, or null if layoutModeOnly is set.
TNDocWindow* LayoutCatalogTree::FindWindowShowing(Vireo::TNFileUser& file, uint32_t layoutKey, bool layoutModeOnly)
{
    TNDocWindow* found = nullptr;
    for (Vireo::TNWindowModel* model : file.GetWindows()) {
        auto* window = dynamic_cast<TNDocWindow*>(model);
        if (!window || window->GetLayoutKey() != layoutKey)
            continue;
        if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
            return window;
        if (!found)
            found = window;
    }
    return layoutModeOnly ? nullptr : found;
}

// The caller must have a file and must take kept before its first change to the catalog, since
// kept is all there is to go back to when the save fails.
Vireo::Error LayoutCatalogTree::Store(const Vireo::TNLayoutCatalog& kept)
{
    Vireo::Error e;
    {
        // The edit rebuilds the tree once it is stored.
        IgnoreChanges ignore(*this);
        e = m_file->SaveSolution();
    }
    if (e)
        m_file->GetLayoutCatalog() = kept;
    else
        for (Vireo::TNWindowModel* window : m_file->GetWindows())
            window->NotifyLayoutListChange();
    // Done after a failure too, so that the rows match the catalog that was put back.
    RebuildTree();
    return e;
}

int LayoutCatalogTree::CreateNode(int row, const Vireo::unistring& name, bool isFolder, bool leftOutOfMenu,
    bool isSeparator, Vireo::Error& error)
{
    if (!m_file)
        return -1;
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    // The shift is counted from the end. With 10 entries and an insertion at 4 it is -6; as size_t
    // that wraps, and adding 10 wraps it back to 4.
    const size_t at = layouts.GetOrder().Count() + size_t(NewItemShift(row));
    const Vireo::TNLayoutCatalog kept = layouts;
    std::vector<Entry> entries = layouts.GetOrder().Entries();
    std::vector<Entry> added;
    // A folder goes in as a pair, start and end, so the order stays balanced. The end entry
    // carries neither name nor flags.
    if (isFolder)
        added = { { TNCatalogOrder::kFolder, 0, name, leftOutOfMenu, false }, { TNCatalogOrder::kEndFolder, 0, {}, false, false } };
    else if (isSeparator)
        added = { { TNCatalogOrder::kSeparator, 0, {}, leftOutOfMenu, false } };
    else
        return -1;
    entries.insert(entries.begin() + ptrdiff_t(at), added.begin(), added.end());
    layouts.GetOrder().SetEntries(std::move(entries));
    if ((error = Store(kept)))
        return -1;
    // The row is looked up only now, in the tree that Store has rebuilt.
    return RowOfEntry(at);
}

int LayoutCatalogTree::NewItemShift(int row) const
{
    const TNCatalogOrder* order = GetOrder();
    return order ? int(InsertionEntry(row)) - int(order->Count()) : 0;
}

std::vector<size_t> LayoutCatalogTree::MoveNodes(const std::vector<size_t>& rows, int target, bool into,
    Vireo::Error& error)
{
    if (!m_file)
        return {};
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    std::vector<Entry> moved;
    size_t insertAt = 0;
    std::vector<size_t> starts;
    // MovedEntries builds the complete new order. When it refuses the move, nothing is stored and
    // error is left alone.
    if (!MovedEntries(rows, target, into, moved, insertAt, starts))
        return {};
    const Vireo::TNLayoutCatalog kept = layouts;
    layouts.GetOrder().SetEntries(std::move(moved));
    if ((error = Store(kept)))
        return {};
    return RowsOfBlock(insertAt, starts);
}

// Takes an index into the order and not a row. An index past the end is passed over without an
// error.
Vireo::Error LayoutCatalogTree::StoreFolderCollapsed(size_t entry, bool collapsed)
{
    if (!m_file || entry >= GetOrder()->Count())
        return {};
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    const Vireo::TNLayoutCatalog kept = layouts;
    std::vector<Entry> entries = layouts.GetOrder().Entries();
    entries[entry].collapsed = collapsed;
    layouts.GetOrder().SetEntries(std::move(entries));
    return Store(kept);
}

std::vector<size_t> LayoutCatalogTree::DuplicateNodes(const std::vector<size_t>& rows, Vireo::Error& error)
{
    const std::vector<size_t> sources = Outermost(rows);
    if (!m_file || sources.empty())
        return {};
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    const Vireo::TNLayoutCatalog kept = layouts;
    // A copy, because AddLayout below works on the catalog while the ranges are still being read.
    const std::vector<Entry> entries = layouts.GetOrder().Entries();
    // The layouts' edits in layout mode are stored first, so the copies take them.
    for (size_t row : sources) {
        const auto [first, last] = EntryRange(row);
        // This pass is finished before any copy is made, so a commit that fails or is refused
        // leaves the catalog without half a duplicate.
        for (size_t i = first; i < last; ++i)
            if (entries[i].kind == TNCatalogOrder::kMember)
                if (TNDocWindow* window = FindWindowShowing(*m_file, entries[i].key, true))
                    if ((error = LAY_Commit(*window, Ask::Yes, StayInLayoutMode::Yes)))
                        return {};
    }
    const auto folderNamed = [&entries](const Vireo::unistring& name) {
        return std::any_of(entries.begin(), entries.end(),
            [&name](const Entry& e) { return e.kind == TNCatalogOrder::kFolder && e.name == name; });
    };
    std::vector<Entry> block;
    std::vector<size_t> starts;
    for (size_t row : sources) {
        // Each source's offset in the block is kept to find its copy later. For a layout followed
        // by a folder the offsets are 0 and 1.
        starts.push_back(block.size());
        const auto [first, last] = EntryRange(row);
        for (size_t i = first; i < last && !error; ++i) {
            Entry copy = entries[i];
            // Only the folder that was itself selected gets a new name; folders inside it keep
            // theirs.
            if (copy.kind == TNCatalogOrder::kFolder && i == first)
                copy.name = CatalogTree::CopyName(copy.name, folderNamed);
            if (copy.kind == TNCatalogOrder::kMember) {
                auto source = layouts.GetLayout(copy.key);
                // An entry whose layout can't be found is left out of the copy.
                if (!source)
                    continue;
                auto layout = Vireo::MakeRefCounted<Vireo::TNLayout>(*source);
                layout->SetKey(0);
                // Layout names are unique in a file, inside copied folders too.
                layout->SetName(
                    CatalogTree::CopyName(source->GetName(), [&layouts](const Vireo::unistring& n) { return bool(layouts.FindLayoutByName(n)); }));
                // Each copy is added before the next one is named, so FindLayoutByName also sees
                // the names given in this run.
                if ((error = layouts.AddLayout(layout, copy.hidden)))
                    break;
                copy.key = layout->GetKey();
            }
            block.push_back(copy);
        }
    }
    if (error) {
        // Takes back the copies already added. Nothing has been saved yet, so Store isn't needed.
        layouts = kept;
        return {};
    }
    // The whole block goes in behind the last source, even when the sources lie apart.
    const size_t at = EntryRange(sources.back()).second;
    std::vector<Entry> result = entries;
    result.insert(result.begin() + ptrdiff_t(at), block.begin(), block.end());
    layouts.GetOrder().SetEntries(std::move(result));
    if ((error = Store(kept)))
        return {};
    return RowsOfBlock(at, starts);
}

bool LayoutCatalogTree::RemoveNodes(const std::vector<size_t>& rows, Vireo::Error& error)
{
    const std::vector<size_t> removed = Outermost(rows);
    if (!m_file)
        return false;
    size_t count = 0;
    bool folders = false;
    for (size_t row : removed) {
        const auto [first, last] = EntryRange(row);
        for (size_t i = first; i < last; ++i) {
            const auto kind = GetOrder()->Entries()[i].kind;
            folders = folders || kind == TNCatalogOrder::kFolder;
            // Folders and separators count one each, their end entries none, and layouts only if
            // they have a row. A folder with two shown layouts gives 3.
            count += kind != TNCatalogOrder::kEndFolder && (kind != TNCatalogOrder::kMember || RowOfEntry(i) >= 0);
        }
    }
    const Vireo::Error ask
        = Vireo::ErrorCount::Make(kDeleteConfirm, { folders ? kDeleteWithFolders : kDeleteLayouts, int32_t(count) });
    if (TNError::ConfirmAlert(TNError(ask)) != 1)
        return false;
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    const Vireo::TNLayoutCatalog kept = layouts;
    const std::vector<Entry>& entries = layouts.GetOrder().Entries();
    std::vector<bool> drop(entries.size(), false);
    std::vector<uint32_t> deleted;
    size_t left = layouts.Count();
    for (size_t row : removed) {
        const auto [first, last] = EntryRange(row);
        // A layout in layout mode goes only with full access to it.
        bool allowed = true;
        for (size_t i = first; i < last && allowed; ++i)
            if (entries[i].kind == TNCatalogOrder::kMember && FindWindowShowing(*m_file, entries[i].key, true))
                if (auto layout = layouts.GetLayout(entries[i].key);
                    layout && layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
                    allowed = false;
        if (!allowed) {
            // Only this selected row is passed over, with everything in it. The others are still
            // deleted, so the result can be true with error set.
            error = Vireo::Error(kNoAccess);
            continue;
        }
        for (size_t i = first; i < last; ++i) {
            if (entries[i].kind != TNCatalogOrder::kMember) {
                drop[i] = true;
                continue;
            }
            // The last layout of the file stays.
            if (left > 1 && layouts.GetLayout(entries[i].key)) {
                drop[i] = true;
                deleted.push_back(entries[i].key);
                --left;
            }
        }
    }
    if (std::none_of(drop.begin(), drop.end(), [](bool d) { return d; }))
        return false;
    // Told before the order changes, since drop is indexed by the old entries.
    NotifyEntriesRemoved(drop);
    // Where each deleted layout stood, for the windows that showed it.
    std::vector<std::pair<uint32_t, int>> places;
    for (uint32_t key : deleted)
        places.emplace_back(key, layouts.GetLayoutIndex(key));
    std::vector<Entry> rest;
    // entries refers to the live order, so what remains is copied out before DeleteLayout and
    // SetEntries touch it.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!drop[i])
            rest.push_back(entries[i]);
    for (uint32_t key : deleted)
        layouts.DeleteLayout(key);
    layouts.GetOrder().SetEntries(std::move(rest));
    if (Vireo::Error e = Store(kept)) {
        error = e;
        return false;
    }
    for (const auto& [key, index] : places) {
        // Repeats until no window shows the deleted layout. A failed GotoLayout must break out, or
        // the same window would be found again without end.
        while (TNDocWindow* window = FindWindowShowing(*m_file, key, false)) {
            // Read before LAY_Revert, so that layout mode can be opened again on the next layout.
            const bool layoutMode = window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
            LAY_Revert(*window, false, true);
            // The layout now at the old place is shown. If the last of 5 is deleted, 5 is clamped
            // to 4. One layout always remains, so the range is never empty.
            const uint32_t next = layouts.GetLayoutKey(std::clamp(index, 1, int(layouts.Count())));
            if (Vireo::Error e = window->GotoLayout(next)) {
                error = e;
                break;
            }
            if (layoutMode)
                window->OpenLayout(true);
            window->MarkLayoutViewForRebuild();
        }
    }
    return true;
}

Vireo::Error LayoutCatalogTree::RenameFolder(size_t row, const Vireo::unistring& name)
{
    const Node* node = GetNode(row);
    // A row that is no folder gives kCancelled, not a silent success.
    if (!m_file || !node || node->type != kFolder)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    const Vireo::TNLayoutCatalog kept = layouts;
    std::vector<Entry> entries = layouts.GetOrder().Entries();
    entries[node->entry].name = name;
    layouts.GetOrder().SetEntries(std::move(entries));
    return Store(kept);
}

// Reads the row's own flag; the folders around it aren't looked at.
bool LayoutCatalogTree::IsInMenu(size_t row) const
{
    const Node* node = GetNode(row);
    return node && !GetOrder()->Entries()[node->entry].hidden;
}

bool LayoutCatalogTree::IsModifiable(size_t row) const
{
    const Node* node = GetNode(row);
    if (!node || !m_file)
        return false;
    if (node->type != kItem)
        return true;
    // Access matters only while some window has the layout in layout mode, the same rule
    // RemoveNodes applies. Folders and separators have been let through above.
    TNDocWindow* window = FindWindowShowing(*m_file, node->key, true);
    auto layout = m_file->GetLayoutCatalog().GetLayout(node->key);
    return !window || (layout && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess);
}

Vireo::Error LayoutCatalogTree::SetInMenu(const std::vector<size_t>& rows, bool inMenu)
{
    if (!m_file)
        return {};
    Vireo::TNLayoutCatalog& layouts = m_file->GetLayoutCatalog();
    const Vireo::TNLayoutCatalog kept = layouts;
    std::vector<Entry> entries = layouts.GetOrder().Entries();
    // Only the selected rows' own entries change, so a folder's contents keep their flags. Rows
    // without a node are passed over.
    for (size_t row : rows)
        if (const Node* node = GetNode(row))
            entries[node->entry].hidden = !inMenu;
    // If all rows had the wanted state already, the file isn't saved and the windows aren't
    // notified.
    if (entries == layouts.GetOrder().Entries())
        return {};
    layouts.GetOrder().SetEntries(std::move(entries));
    return Store(kept);
}
