#pragma once

#include "dialogs/TNCatalogPopup.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class DBTableAliasCatalog;
}

// A pop-up of the table occurrences by name. Grouped, it lists the current
// occurrence first, then those related to it and those not, each under its
// label. Its choice is the selected table key (0 for none).
class TNTableAliasPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNTableAliasPopup)
public:
    TNTableAliasPopup();

    void SetTableAliasCatalog(const Vireo::DBTableAliasCatalog* aliases);
    const Vireo::DBTableAliasCatalog* GetTableAliasCatalog() const { return m_aliases; }
    // Rebuilds when the key or a flag changed.
    void SetCurTableAliasKey(uint64_t key, bool disableUnrelated, bool grouping, bool currentSelectable);
    uint64_t GetCurTableAliasKey() const { return m_current; }
    // Lists only the occurrences of the base table.
    void SetDisplayBaseKey(uint64_t baseTable, uint64_t dataSource);
    // Lists only these occurrences; every one when empty.
    void SetListedTables(std::vector<uint64_t> aliases);
    void SetSelectByTableKey(uint64_t key);
    uint64_t GetSelectedTableKey() const { return m_selected; }
    // The owning dialog calls this on every change of the selection.
    virtual void OnMenuChanged();
    bool IsTableIncluded(uint64_t alias) const;
    Vireo::unistring MenuTextForCurrentTable(const Vireo::unistring& name) const;

    int16_t ViewOrder() const override { return Vireo::DBCatalog::kByName; }
    void BuildMenu() override;
    bool GetSelectedKey(Vireo::HBAbstractKey& key) override;
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;

protected:
    uint64_t m_selected = 0;
    int32_t m_defaultItem = 0;
    // The occurrence of each menu item; 0 for labels, separators and placeholders.
    std::vector<uint64_t> m_itemKeys;

private:
    void Append(const Vireo::unistring& text, bool enabled, uint64_t key);

    const Vireo::DBTableAliasCatalog* m_aliases = nullptr;
    std::vector<uint64_t> m_listed;
    uint64_t m_displayBase = 0;
    uint64_t m_displaySource = 0;
    bool m_displayBaseMode = false;
    bool m_disableUnrelated = false;
    bool m_grouping = false;
    bool m_currentSelectable = false;
    uint64_t m_current = 0;
    bool m_inChange = false;
};
