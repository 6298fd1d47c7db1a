#pragma once

#include "schema/CatalogTree.h"

#include "Plinth/Error.h"

#include <cstddef>
#include <functional>
#include <vector>

class TNDocWindow;
namespace Vireo {
class TNFileUser;
class TNLayoutCatalog;
}

// The folder tree of a file's layouts, and its edits: new folders and
// separators, moving, duplicating and removing nodes (a folder with what
// it holds), renaming folders and leaving layouts out of the Layouts
// menu. Each edit is stored in the file at once; an edit the file refuses
// leaves the catalogue as it was. Nodes are addressed by row.
class LayoutCatalogTree : public CatalogTree {
public:
    // The file outlives the tree; null gives an empty tree.
    explicit LayoutCatalogTree(Vireo::TNFileUser* file) : m_file(file) {}
    Vireo::TNLayoutCatalog* GetCatalog() const;
    // Layouts the filter refuses are left out of the tree (folders stay).
    void SetMemberFilter(std::function<bool(uint32_t)> filter) { m_filter = std::move(filter); }

    // A new folder or separator after the node of the row (as the first
    // member of a folder), at the end without one. The new node's row, or
    // -1 with the error.
    int CreateNode(int row, const Vireo::unistring& name, bool isFolder, bool leftOutOfMenu, bool isSeparator,
        Vireo::Error& error);
    // The shift count that puts a new layout where CreateNode puts a node.
    int NewItemShift(int row) const;
    // Moves the nodes (a folder with what it holds) before the node of the
    // target row, or into the folder of that row as its last members; a
    // target past the last row moves them to the end. The moved nodes'
    // rows; none when nothing moved (a folder into itself, or the file
    // refused).
    std::vector<size_t> MoveNodes(const std::vector<size_t>& rows, int target, bool into, Vireo::Error& error);
    // Copies the nodes after the last of them; layouts and folders take a
    // copy name, separators stay. The rows of the copies.
    std::vector<size_t> DuplicateNodes(const std::vector<size_t>& rows, Vireo::Error& error);
    // Asks, then deletes the nodes with what folders hold; the last layout
    // of the file stays. Windows on a deleted layout go to the one at its
    // place. False when nothing was deleted.
    bool RemoveNodes(const std::vector<size_t>& rows, Vireo::Error& error);
    Vireo::Error RenameFolder(size_t row, const Vireo::unistring& name);
    // Layouts in the Layouts menu or left out of it.
    Vireo::Error SetInMenu(const std::vector<size_t>& rows, bool inMenu);
    bool IsInMenu(size_t row) const;
    // Folders and separators may always change; a layout while its window,
    // if it is in layout mode, grants full access.
    bool IsModifiable(size_t row) const;

    // The window of the file that shows the layout, in layout mode first;
    // null when none.
    static TNDocWindow* FindWindowShowing(Vireo::TNFileUser& file, uint32_t layoutKey, bool layoutModeOnly);

protected:
    const Vireo::TNCatalogOrder* GetOrder() const override;
    Vireo::unistring GetMemberName(uint32_t key) const override;
    const Vireo::TNFileUser* GetTreeFile() const override { return m_file; }
    bool IsOwnCatalog(const Vireo::HBAbstractKey& catalog) const override;

    Vireo::Error StoreFolderCollapsed(size_t entry, bool collapsed) override;

private:
    // Stores the catalogue; on an error puts the kept one back.
    Vireo::Error Store(const Vireo::TNLayoutCatalog& kept);

    Vireo::TNFileUser* m_file;
    std::function<bool(uint32_t)> m_filter;
};
