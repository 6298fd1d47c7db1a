#pragma once

#include "dialogs/CatalogUIModel.h"

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBTableAliasCatalog;
class TNFileUser;
class TNLayout;
class TNWindowModel;
}

// The model of a table-occurrence pop-up: the occurrences in name order,
// or, grouped, the current occurrence, then those related and those not
// related to it (grouped items at depth 1).
class TableAliasPopupModel : public CatalogUIModel {
public:
    struct Item {
        Vireo::unistring name;
        bool separator = false;
        bool enabled = true;
        int depth = 0;
        uint64_t key = 0;
    };

    void SetAliasCatalog(const Vireo::DBTableAliasCatalog* catalog, bool setup, bool buildMenu);
    const Vireo::DBTableAliasCatalog* GetAliasCatalog() const { return m_aliases; }
    void RebuildMenu() override;
    const std::vector<Item>& GetItems() const { return m_items; }

    // The current occurrence and four options (the second groups the
    // occurrences by their relation to it); rebuilds on a change. True
    // when anything changed.
    bool SetCurTableAliasKey(uint64_t key, bool option1, bool group, bool option3, bool option4);
    uint64_t GetCurTableAliasKey() const { return m_current; }
    bool IsGrouped() const { return m_group; }
    virtual void SetSelectByTableKey(uint64_t key);
    void SetSelectByKey(uint64_t key) { SetSelectByTableKey(key); }
    void SetDisplayBaseKey(uint64_t baseTable, int displayKey);
    bool HasDisplayBase() const { return m_hasDisplayBase; }
    uint64_t GetDisplayBaseKey() const { return m_displayBase; }
    // True when the selection is an occurrence.
    bool GetSelectedKey(uint64_t& out) const;
    // False for an index out of range, a separator, a disabled item or an
    // item without an occurrence.
    bool GetKeyFromIndex(int index, uint64_t& out) const;
    int GetIndexFromKey(uint64_t key) const;
    // The selected item's number, counted from 1; 0 for none.
    virtual int GetSelectedItemIndex() const { return m_selected + 1; }
    // The database definition dialog does not exist yet: no item opens it.
    bool HasDefineItem() const { return false; }
    bool LaunchManageDB(Vireo::TNFileUser&, Vireo::TNWindowModel*, uint64_t&, int, int, TableAliasPopupModel*)
    {
        return false;
    }

    virtual bool IsLayoutItemSelected() const { return false; }
    virtual void SelectLayoutItem() {}
    virtual bool HasLayoutItem() const { return false; }
    virtual int GetFieldCount() const { return 0; }
    virtual bool GetFieldSpec(int, Vireo::DBFieldSpec&) const { return false; }
    virtual uint64_t GetLayoutTableKey() const { return 0; }
    virtual void SetLayout(const Vireo::TNLayout*) {}

protected:
    // A new current occurrence, the options kept.
    void SetCurrentKey(uint64_t key);

    std::vector<Item> m_items;
    int m_selected = -1;

private:
    const Vireo::DBTableAliasCatalog* m_aliases = nullptr;
    uint64_t m_current = 0;
    bool m_options[4] {};
    bool m_group = false;
    bool m_hasDisplayBase = false;
    uint64_t m_displayBase = 0;
    uint64_t m_selectedKey = 0;
};
