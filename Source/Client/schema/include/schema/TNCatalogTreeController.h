#pragma once

#include "cocoa/TNDialogControllerMac.h"
#include "cocoa/TNOutlineView.h"
#include "schema/NodeAdp.h"
#include "schema/TNTreeAdp.h"

#include "AppKit/NSTableView.h"
#include "AppKit/NSTextFieldDelegate.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>
#include <vector>

class CatalogTree;
class NSControl;

// The window controller of a catalogue's folder tree in a list: one row an
// item of the tree's adapter, folders in bold with what they hold indented
// below them, separators as lines. The list is the window's view tagged
// kOutlineTag. Where it follows folder states the list shows the items of
// open folders, or a search's matches; elsewhere every item, so that list
// rows are tree rows. Where the list is a
// TNOutlineView a slow click on a name the subclass lets rename edits it
// in place; where the subclass allows, rows are dragged into place.
class TNCatalogTreeController : public TNDialogControllerMac, public NSTableViewDataSource,
                                public NSTableViewDelegate, public TNOutlineViewDelegate {
    NS_DECLARE_CLASS(TNCatalogTreeController)
public:
    static constexpr NSInteger kOutlineTag = 100;
    // Where it follows folder states: the search field and the folder pop-up.
    static constexpr NSInteger kSearchTag = 130, kFolderMenuTag = 131;
    static constexpr double kIndentPerLevel = 16;

    // The tree stays its model's; null empties the list.
    void setCatalogTree(CatalogTree* tree);
    CatalogTree* catalogTree() const { return m_tree; }
    // The tree's items; null without tree. A new tree, or none, first ends
    // the old adapter's observation of its tree.
    TNTreeAdp* treeAdapter() const { return m_adapter.get(); }
    NSTableView* outlineView() const;
    // The identifier of the name column.
    virtual std::string nameColumnIDString() const { return "name"; }

    void windowDidLoad() override;
    // The tree selects the members and the list shows it.
    void setSelectedKeys(const std::vector<uint32_t>& keys);
    // Reloads the list and selects the tree's selection in it.
    void refreshUI();
    // The tree's row of a list row, -1 for none; and back.
    int treeRow(NSInteger listRow) const;
    NSInteger listRow(int treeRow) const;
    // The adapter's item a list row shows; null for none.
    NodeAdp* itemAtRow(NSInteger listRow) const;
    // Opens a closed folder, closes an open one; shows the error.
    void toggleFolder(int treeRow);
    // Searches the tree's names (empty ends it); while searching the list
    // has a second column with each row's path.
    void setSearchText(const Vireo::unistring& text);
    static constexpr const char* kPathColumnID = "path";
    // The path column's title.
    virtual std::string pathColumnTitle() const { return {}; }
    // The folder pop-up's first item.
    virtual std::string allFoldersTitle() const { return {}; }
    // The folder pop-up: the whole tree, or one folder with what it holds.
    void onFolderMenu(NSObject* sender);
    virtual void disconnectFromModel();

    NSInteger numberOfRowsInTableView(NSTableView&) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) override;
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance&, NSTableColumn*,
        NSInteger) override;
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject*, NSTableColumn*, NSInteger) override;
    // Dragging rows: the tree rows go with the drag, which carries no data.
    bool tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet&, NSPasteboard&) override;
    NSDragOperation tableViewValidateDropProposedRowProposedDropOperation(NSTableView&, NSDraggingInfo&, NSInteger,
        NSTableViewDropOperation) override;
    bool tableViewAcceptDropRowDropOperation(NSTableView&, NSDraggingInfo&, NSInteger, NSTableViewDropOperation) override;
    bool tableViewShouldSelectRow(NSTableView&, NSInteger row) override;
    bool handlesSlowClicks() const override { return true; }
    void outlineViewSlowClickedMouseAtColumnRow(TNOutlineView&, NSEvent&, NSInteger column, NSInteger row) override;
    void tableViewDidClickDisclosureOfRow(NSTableView&, NSInteger row) override;
    void tableViewSelectionDidChange(NSTableView&) override;

protected:
    // Whether the list shows the tree's open folders and searches only.
    virtual bool followsFolderStates() const { return false; }
    // The search text changed.
    virtual void searchDidChange() {}
    // The list's selection changed (not while the list is being refilled).
    virtual void outlineViewSelectionDidChange() {}
    // While searching, the columns make room for the path column, whose
    // width is at least the one returned and takes what the list has left;
    // then they take it back.
    virtual double shrinkColumnsWhenAddingPathColumn();
    virtual void expandColumnsWhenRemovingPathColumn();
    // Return presses OK (tag 1) or else Cancel (tag 2).
    void setOKIsDefault(bool ok);
    // Whether the node's name may be edited in place, and the renaming
    // (the list shows the tree again after it).
    virtual bool mayRenameRow(int treeRow) const { (void)treeRow; return false; }
    virtual Vireo::Error renameRow(int treeRow, const Vireo::unistring& name)
    {
        (void)treeRow, (void)name;
        return {};
    }
    // What renaming in place did: the error is shown.
    virtual void didRenameRow(int treeRow, const Vireo::Error& error);
    // Drags: the pasteboard type (empty: no drags), whether rows may be
    // dragged now, the move (the nodes' rows afterwards, empty when nothing
    // moved) and what follows it, with the rows to select.
    virtual std::string draggedType() const { return {}; }
    virtual bool mayDragRows() const { return false; }
    virtual std::vector<size_t> moveTreeNodes(const std::vector<size_t>& rows, int target, bool into,
        Vireo::Error& error);
    virtual void didMoveTreeNodes(const std::vector<size_t>& rows, const Vireo::Error& error);

private:
    // Hears the search field.
    class SearchListener : public NSTextFieldDelegate {
    public:
        explicit SearchListener(TNCatalogTreeController& owner) : m_owner(owner) {}
        void controlTextDidChange(NSTextField& field) override;

    private:
        TNCatalogTreeController& m_owner;
    };
    NSControl* taggedControl(NSInteger tag) const;
    bool isNameColumn(NSTableView& table, NSTableColumn* column) const;
    // Fills the folder pop-up from the tree.
    void rebuildFolderMenu();
    void dropTreeAdapter();
    // The items the list shows, in order, with their levels: read again
    // from the adapter once the tree's shown rows or its items changed.
    struct ListItem {
        NSRef<NodeAdp> item;
        int level = 0;
    };
    const std::vector<ListItem>& listItems() const;
    void addListItems(NodeAdp& parent, int level) const;

    SearchListener m_search { *this };
    // The tree rows of the folder pop-up's items after the first.
    std::vector<size_t> m_folderItems;
    // The columns' widths before the path column came.
    std::vector<double> m_savedWidths;
    CatalogTree* m_tree = nullptr;
    NSRef<TNTreeAdp> m_adapter;
    mutable std::vector<ListItem> m_items;
    mutable uint64_t m_itemsGeneration = 0;
    mutable bool m_itemsRead = false;
    bool m_refreshing = false;
    // The tree rows of a drag under way.
    std::vector<size_t> m_dragged;
};
