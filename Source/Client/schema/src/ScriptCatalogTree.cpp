/*
 * Presents a file's script catalogue as a tree and carries out the edits made there. The
 * catalogue's order is a flat list of entries, in which a folder, its contents and an end entry
 * form one block; tree rows are translated into positions in that list. An edit keeps a copy of
 * the catalogue, changes the live one and calls Store, which saves the file or puts the copy back
 * and then rebuilds the tree. Rows from before an edit may therefore be out of date after it, so
 * callers get new rows or a key.
 */
#include "schema/ScriptCatalogTree.h"

#include "dialogs/TNError.h"

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"

#include <algorithm>
#include <string>

namespace {

using Vireo::TNCatalogOrder;

constexpr int16_t kDeleteConfirm = 3250, kDeleteScripts = 596, kDeleteWithFolders = 597;
constexpr int16_t kNoSuchFile = 1;

}

ScriptCatalogTree::ScriptCatalogTree(Vireo::TNFileUser& file)
    : CatalogTree(kStatesInPickerPrefs), m_catalog(&file.GetScriptCatalog()), m_file(&file)
{
    SetShouldIncludeParent(true);
    SetUpPreferenceStates();
}

Vireo::Error ScriptCatalogTree::StoreFolderCollapsed(size_t entry, bool collapsed)
{
    if (!m_file || entry >= GetOrder()->Count())
        return {};
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    // A full copy, taken before the first change, as Store needs the old state in case saving
    // fails.
    const Vireo::TNScriptCatalog kept = scripts;
    std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    entries[entry].collapsed = collapsed;
    scripts.GetOrder().SetEntries(std::move(entries));
    return Store(kept);
}

std::vector<size_t> ScriptCatalogTree::MoveNodes(const std::vector<size_t>& rows, int target, bool into,
    Vireo::Error& error)
{
    if (!m_file)
        return {};
    std::vector<TNCatalogOrder::Entry> moved;
    size_t insertAt = 0;
    std::vector<size_t> starts;
    // Works out the complete new order, the position of the moved block in it and the offset of
    // each moved item within the block. False leaves the catalogue unchanged.
    if (!MovedEntries(rows, target, into, moved, insertAt, starts))
        return {};
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    const Vireo::TNScriptCatalog kept = scripts;
    scripts.GetOrder().SetEntries(std::move(moved));
    if ((error = Store(kept)))
        return {};
    // The tree has been rebuilt by now, so the rows are found again from the entry positions.
    return RowsOfBlock(insertAt, starts);
}

std::vector<size_t> ScriptCatalogTree::DuplicateNodes(const std::vector<size_t>& rows, Vireo::Error& error)
{
    // An item inside another selected folder is left out, since it is copied with that folder.
    const std::vector<size_t> sources = Outermost(rows);
    if (!m_file || sources.empty())
        return {};
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    const Vireo::TNScriptCatalog kept = scripts;
    // Copied by value because AddScript appends to the live order, while the ranges below refer to
    // the order as it was.
    const std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    const auto folderNamed = [&entries](const Vireo::unistring& name) {
        return std::any_of(entries.begin(), entries.end(),
            [&name](const TNCatalogOrder::Entry& e) { return e.kind == TNCatalogOrder::kFolder && e.name == name; });
    };
    const auto scriptNamed = [&scripts](const Vireo::unistring& name) { return bool(scripts.FindScriptByName(name)); };
    std::vector<TNCatalogOrder::Entry> block;
    std::vector<size_t> starts;
    for (size_t row : sources) {
        // Records where each source begins in the block. A script followed by a folder with two
        // scripts gives 0 and 1; the folder takes four entries, so a third source would begin at
        // 5.
        starts.push_back(block.size());
        const std::pair<size_t, size_t> range = EntryRange(row);
        for (size_t i = range.first; i < range.second && !error; ++i) {
            TNCatalogOrder::Entry copy = entries[i];
            // Only the folder that was selected is renamed; folders within it keep their names.
            // Scripts are renamed at any depth, because their names are unique in the file.
            if (copy.kind == TNCatalogOrder::kFolder && i == range.first)
                copy.name = CopyName(copy.name, folderNamed);
            if (copy.kind == TNCatalogOrder::kMember) {
                auto source = scripts.GetScript(copy.key);
                if (!source)
                    continue;
                auto script = Vireo::MakeRefCounted<Vireo::TNScript>(*source);
                // With key 0 the copy does not claim the key of its source. The key it has after
                // AddScript goes into the entry.
                script->SetKey(0);
                script->SetName(CopyName(source->GetName(), scriptNamed));
                if ((error = scripts.AddScript(script, copy.hidden)))
                    break;
                copy.key = script->GetKey();
            }
            block.push_back(copy);
        }
    }
    // Putting the catalogue back removes the copies added so far. Nothing has been saved yet, so
    // Store is not needed.
    if (error) {
        scripts = kept;
        return {};
    }
    // AddScript appended the copies; they belong after the sources.
    std::vector<TNCatalogOrder::Entry> result = entries;
    // The result starts from the order before the loop, so the entries that AddScript appended are
    // replaced by the block and do not appear twice.
    const size_t at = EntryRange(sources.back()).second;
    result.insert(result.begin() + ptrdiff_t(at), block.begin(), block.end());
    scripts.GetOrder().SetEntries(std::move(result));
    if ((error = Store(kept)))
        return {};
    return RowsOfBlock(at, starts);
}

const Vireo::TNCatalogOrder* ScriptCatalogTree::GetOrder() const
{
    return m_catalog ? &m_catalog->GetOrder() : nullptr;
}

Vireo::unistring ScriptCatalogTree::GetMemberName(uint32_t key) const
{
    auto script = m_catalog ? m_catalog->GetScript(key) : nullptr;
    return script ? script->GetName() : Vireo::unistring();
}

bool ScriptCatalogTree::IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const
{
    return catalog.StartsWith(Vireo::KScriptDefs);
}

Vireo::Error ScriptCatalogTree::Store(const Vireo::TNScriptCatalog& kept)
{
    Vireo::Error e;
    {
        // Covers just the save, so that the tree does not react to its own change; the one rebuild
        // follows below.
        IgnoreChanges ignore(*this);
        e = m_file->SaveSolution();
    }
    if (e)
        m_file->GetScriptCatalog() = kept;
    // Done after a failure too, since the tree must match the catalogue that was put back.
    RebuildTree();
    return e;
}

// Returns the key of the new script, or 0 with the error set.
uint32_t ScriptCatalogTree::CreateScript(int row, const Vireo::unistring& name, Vireo::Error& error)
{
    if (!m_file) {
        error = Vireo::Error(kNoSuchFile);
        return 0;
    }
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    const Vireo::TNScriptCatalog kept = scripts;
    const size_t at = InsertionEntry(row);
    // Script names are unique in a file: "New Script", "New Script 2", ...
    Vireo::unistring unique = name;
    for (int n = 2; scripts.FindScriptByName(unique); ++n) {
        // The number is plain ASCII, so each character widens to exactly one UTF-16 unit.
        const std::string number = " " + std::to_string(n);
        unique = Vireo::unistring(name.str() + std::u16string(number.begin(), number.end()));
    }
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(unique);
    if ((error = scripts.AddScript(script)))
        return 0;
    // AddScript appends the member; it belongs at the place asked for.
    scripts.GetOrder().MoveMember(script->GetKey(), at);
    if ((error = Store(kept)))
        return 0;
    return script->GetKey();
}

Vireo::Error ScriptCatalogTree::RenameFolder(size_t row, const Vireo::unistring& name)
{
    const Node* node = GetNode(row);
    if (!m_file || !node || node->type != kFolder)
        return Vireo::Error(kNoSuchFile);
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    const Vireo::TNScriptCatalog kept = scripts;
    std::vector<TNCatalogOrder::Entry> entries = scripts.GetOrder().Entries();
    // The node's entry is its position in the flat order, which differs from its row: end entries
    // take a position there too.
    entries[node->entry].name = name;
    scripts.GetOrder().SetEntries(std::move(entries));
    return Store(kept);
}

// Returns whether a folder is among the items, which decides the wording of the question in
// RemoveNodes, and sets count to the number it mentions.
bool ScriptCatalogTree::PrepareDelete(const std::vector<size_t>& rows, size_t& count) const
{
    count = 0;
    const TNCatalogOrder* order = GetOrder();
    if (!order)
        return false;
    bool folders = false;
    for (size_t row : Outermost(rows)) {
        const auto [first, last] = EntryRange(row);
        for (size_t i = first; i < last; ++i) {
            const TNCatalogOrder::EntryKind kind = order->Entries()[i].kind;
            folders = folders || kind == TNCatalogOrder::kFolder;
            // End entries are not counted, nor are scripts without a row in the tree. A folder
            // with two visible scripts has four entries but counts as 3.
            count += kind != TNCatalogOrder::kEndFolder && (kind != TNCatalogOrder::kMember || RowOfEntry(i) >= 0);
        }
    }
    return folders;
}

bool ScriptCatalogTree::RemoveNodes(const std::vector<size_t>& rows, Vireo::Error& error)
{
    const std::vector<size_t> removed = Outermost(rows);
    if (!m_file)
        return false;
    size_t count = 0;
    const bool folders = PrepareDelete(removed, count);
    const Vireo::Error ask
        = Vireo::ErrorCount::Make(kDeleteConfirm, { folders ? kDeleteWithFolders : kDeleteScripts, int32_t(count) });
    // Any answer but 1 leaves the catalogue as it is and the error untouched.
    if (TNError::ConfirmAlert(TNError(ask)) != 1 || removed.empty())
        return false;
    Vireo::TNScriptCatalog& scripts = m_file->GetScriptCatalog();
    const Vireo::TNScriptCatalog kept = scripts;
    // A reference to the live order, so it must not be read after SetEntries below; the keys to
    // delete are collected before that.
    const std::vector<TNCatalogOrder::Entry>& entries = scripts.GetOrder().Entries();
    // Entries are marked first and not erased one by one, which keeps the positions from
    // EntryRange valid for the remaining rows.
    std::vector<bool> drop(entries.size(), false);
    for (size_t row : removed) {
        const auto [first, last] = EntryRange(row);
        std::fill(drop.begin() + ptrdiff_t(first), drop.begin() + ptrdiff_t(last), true);
    }
    std::vector<TNCatalogOrder::Entry> rest;
    std::vector<uint32_t> deleted;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!drop[i])
            rest.push_back(entries[i]);
        else if (entries[i].kind == TNCatalogOrder::kMember)
            deleted.push_back(entries[i].key);
    }
    // Has to come before the order is replaced, while the positions in drop still match it.
    NotifyEntriesRemoved(drop);
    scripts.GetOrder().SetEntries(std::move(rest));
    for (uint32_t key : deleted)
        (void)scripts.DeleteScript(key);
    if ((error = Store(kept)))
        return false;
    return true;
}
