#pragma once

#include "dialogs/CatalogUIModel.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

// The pop-up of a file's data sources: optionally the current file and a
// separator, then each file reference of the file-reference catalogue in
// creation order, and, where wanted, a separator and "Manage Data
// Sources…" (enabled for an account with full access while the catalogue
// is not being changed). Positions count from 0.
class DataSourceUIModel : public CatalogUIModel {
public:
    struct Item {
        Vireo::unistring text; // empty for a separator
        bool separator = false;
        bool enabled = true;
    };

    void RebuildMenu() override;
    const std::vector<Item>& GetItems() const { return m_items; }

    void SetHasCurrentFile(bool on);
    // The define item; its owner runs the dialog when it is chosen.
    void SetDefineWanted(bool on, bool enabled);
    bool IsDefinePosition(int position) const { return m_definePosition >= 0 && position == m_definePosition; }
    // Selects the previous choice again (after the define item was chosen).
    void SetSelectedIndex(int position) { m_selected = position; }
    // References to other kinds of source (ODBC) are listed but disabled.
    void DisableForeignItems(bool on);
    void SelectCurrentFile() { m_selected = m_hasCurrentFile ? 0 : -1; }
    bool IsCurrentFileSelected() const { return m_hasCurrentFile && m_selected == 0; }
    // 0 selects the current file when it is listed.
    void SetSelectByKey(uint64_t key);
    int GetSelectedIndex() const { return m_selected; }
    // False with the current file or nothing selected.
    bool GetSelectedKey(uint64_t& key) const;
    bool GetKeyFromIndex(int position, uint64_t& key) const;
    int GetIndexFromKey(uint64_t key) const;
    // The user's choice of a position: the position becomes the one now
    // selected. True when the owner must rebuild its menu.
    bool OnSelection(int& position);

private:
    void AddCurrentFileMenuItem();
    void AddDefineMenuItem();
    int BaseIndex() const { return m_hasCurrentFile ? 2 : 0; }

    std::vector<Item> m_items;
    bool m_hasCurrentFile = false;
    bool m_disableForeign = false;
    bool m_defineWanted = false;
    bool m_defineEnabled = false;
    int m_definePosition = -1;
    int m_selected = -1;
};
