#pragma once

#include "schema/CatalogTree.h"

#include "Plinth/Error.h"

#include <cstddef>
#include <vector>

namespace Vireo {
class TNFileUser;
class TNScriptCatalog;
}

// The folder tree of a file's scripts. Over the catalogue of an open file
// it also edits: new scripts, folders renamed, nodes deleted (a folder with
// what it holds). Each edit is stored in the file at once; an edit the
// file refuses leaves the catalogue as it was.
class ScriptCatalogTree : public CatalogTree {
public:
    // The catalogue outlives the tree; null gives an empty tree.
    explicit ScriptCatalogTree(const Vireo::TNScriptCatalog* catalog) : m_catalog(catalog) {}
    // The tree of the file's own catalogue, with its edits. Its folders'
    // states are the file's in the script pickers, kept in the preferences;
    // searches list matches under their folders.
    explicit ScriptCatalogTree(Vireo::TNFileUser& file);
    const Vireo::TNScriptCatalog* GetCatalog() const { return m_catalog; }

    // A new empty script named from the name (made unique) after the node of
    // the row (first in a folder), at the end without one. Its key, or 0
    // with the error.
    uint32_t CreateScript(int row, const Vireo::unistring& name, Vireo::Error& error);
    Vireo::Error RenameFolder(size_t row, const Vireo::unistring& name);
    // Counts the nodes deleting the rows deletes (what folders hold too);
    // true when a folder is among them.
    bool PrepareDelete(const std::vector<size_t>& rows, size_t& count) const;
    // Asks, then deletes the nodes with what folders hold. False when
    // nothing was deleted.
    bool RemoveNodes(const std::vector<size_t>& rows, Vireo::Error& error);
    // Moves the nodes as CatalogTree::MovedEntries tells. The moved nodes'
    // rows; none when nothing moved (a folder into itself, or the file refused).
    std::vector<size_t> MoveNodes(const std::vector<size_t>& rows, int target, bool into, Vireo::Error& error);
    // Copies the nodes, with what folders hold, right after the last of
    // them. Script names stay unique: every copy takes a copy name, folders
    // too; separators stay. The rows of the copies; none on an error.
    std::vector<size_t> DuplicateNodes(const std::vector<size_t>& rows, Vireo::Error& error);
    // Stores the file's catalogue as it is now, or puts the kept one back.
    Vireo::Error Store(const Vireo::TNScriptCatalog& kept);

protected:
    const Vireo::TNCatalogOrder* GetOrder() const override;
    Vireo::unistring GetMemberName(uint32_t key) const override;
    const Vireo::TNFileUser* GetTreeFile() const override { return m_file; }
    bool IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const override;
    Vireo::Error StoreFolderCollapsed(size_t entry, bool collapsed) override;

private:
    const Vireo::TNScriptCatalog* m_catalog;
    Vireo::TNFileUser* m_file = nullptr;
};
