#pragma once

#include "framework/XListDataSpec.h"
#include "framework/ICatalogChangeListener.h"

#include "Stratum/HBAbstractKey.h"

#include <string>
#include <vector>

namespace Vireo {
class DBCatalog;
}

// The rows of a privilege-set access list: one per member of a catalogue,
// in the order the catalogue hands them out, then the default row that
// stands for members without a setting of their own. Only the members' keys
// are kept; the texts come from the subclass. Sorting keeps the selection
// by key, and a change of the catalogue rebuilds the rows.
class CatalogItemListData : public XListDataSpec, public ICatalogChangeListener {
public:
    using KeyList = std::vector<Vireo::HBAbstractKey>;

    // Subclasses fill the rows at the end of their constructor (RebuildList).
    // Rows sort by the collation of the locale of that name.
    explicit CatalogItemListData(CMacListCtrl* control = nullptr, std::string locale = "en");
    ~CatalogItemListData() override;

    Vireo::unistring GetItemText(int row, int column) const override;
    bool Sort(int column, signed char ascending, signed char notify) override;
    void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) override;

    void RebuildList();
    int GetMemberCount() const { return int(m_keys.size()); }
    bool IsDefaultRow(int row) const { return row == GetMemberCount(); }
    // The key of a member row (never the default row).
    const Vireo::HBAbstractKey& GetItemKey(int row) const;
    // The rows selected in the first attached control, first to last.
    std::vector<int> GetSelectedRows() const;
    bool IsRowSelected(int row) const;

    struct Less {
        const CatalogItemListData& list;
        int column;
        bool operator()(const Vireo::HBAbstractKey& a, const Vireo::HBAbstractKey& b) const;
    };

protected:
    // The members to list, in the catalogue's order.
    virtual KeyList MakeIterator() const = 0;
    // Whether a reported catalogue key names the catalogue shown.
    virtual bool IsCatalog(const Vireo::HBAbstractKey& catalog) const = 0;
    virtual Vireo::unistring GetTextWithKey(const Vireo::HBAbstractKey& key, int column) const = 0;
    virtual Vireo::unistring GetDefaultText(int column) const = 0;

    // The members of an engine catalogue in its stored view ordering.
    static KeyList KeysOf(const Vireo::DBCatalog& catalog);

private:
    KeyList SaveSelection() const;
    void RestoreSelection(const KeyList& keys);

    KeyList m_keys;
    std::string m_locale;
};
