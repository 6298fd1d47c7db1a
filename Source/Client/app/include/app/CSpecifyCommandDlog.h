#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListDataSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
struct MacNMHDR;
namespace Vireo {
class TNCustomMenuCatalog;
}

// The rows of the command map a picker offers: the entry's title and, for
// a command, its home menu's title; sorted by either column.
class CommandItemListData : public XListDataSpec {
public:
    CommandItemListData() = default;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool Sort(int column, signed char ascending, signed char redraw) override;
    virtual Vireo::unistring GetTextFromID(int id, int column) const;

    void InsertItem(int id);
    int GetCommandID(int row) const;
    void SelectItemByID(int id);
    int GetRowOfID(int id) const;

    // The column any command list was last sorted by, for the whole run.
    static int16_t mLastSortOrder;

private:
    std::vector<int> SelectedIDs() const;
    void SelectIDs(const std::vector<int>& ids);

    std::vector<int> m_ids;
};

// Picks one entry of the command map: a menu command (command mode) or a
// standard menu to start a custom menu from (menu mode, where the first
// radio button starts an empty menu). The result goes into the caller's id.
class CSpecifyCommandDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kCommandTemplate = 8248, kMenuTemplate = 8246;
    enum Control : short { kList = 100, kEmptyMenu = 101, kStandardMenu = 102 };

    // id: -1 selects the first row, 0 nothing (in menu mode the empty
    // menu), else that id.
    CSpecifyCommandDlog(int& id, bool commandMode, const Vireo::TNCustomMenuCatalog* catalog);
    ~CSpecifyCommandDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    void SetSortAscending(bool ascending) { m_sortAscending = ascending; }
    bool GetSortAscending() const { return m_sortAscending; }
    CommandItemListData* GetListData() const { return m_listData.get(); }

    // cmd::kUndoOrRedo shares the undo command's entry; its own text tells them apart.
    static void ReplaceCommandNameWithDisambiguation(int id, Vireo::unistring& name);

private:
    void AbleItems();
    void OnListDoubleClick(MacNMHDR*, int64_t*);
    CMacListCtrl* List() const;

    int& m_id;
    std::unique_ptr<CommandItemListData> m_listData;
    bool m_commandMode;
    bool m_sortAscending = true;
    int16_t m_sortOrderAtStart;
    const Vireo::TNCustomMenuCatalog* m_catalog;
};
