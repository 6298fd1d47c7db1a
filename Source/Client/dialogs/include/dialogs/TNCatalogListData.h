#pragma once

#include "dialogs/TNCatalogMemberListData.h"

#include "Stratum/DBCatalog.h"

#include <memory>
#include <optional>
#include <vector>

namespace Vireo {
class DBMemberNames;
class Task;
}

// The members of one catalogue in one of its orderings (sort column 1 to
// 5, 4 the user's own order), ascending or descending. Dragging rows moves
// the members in the catalogue's custom order.
class TNCatalogListData : public TNCatalogMemberListData {
public:
    using KeyList = std::vector<Vireo::HBSerialKey<7>>;
    using Iterator = Vireo::DBCatalog::DBMemberIterator;

    // The list stays empty until SetCatalog.
    TNCatalogListData(Vireo::DBCatalog* catalog, CMacListCtrl* control);
    ~TNCatalogListData() override;

    using TNCatalogMemberListData::OnCatalogChange;
    Vireo::DBCatalogMember* GetCatalogMember() override { return nullptr; }
    void OnCatalogChange(const Vireo::HBAbstractKey& member) override;

    int GetItemImage(int row, int column) const override;
    Vireo::unistring GetItemText(int row, int column) const override;
    bool MoveItem(int from, int to) override;
    using XListDataSpec::MoveItem;
    bool MoveSelectedItems(signed char after, int destRow, int* destInfo) override;
    bool Sort(int column, signed char ascending, signed char notify) override;

    virtual void SetCatalog(Vireo::DBCatalog* catalog);
    virtual bool GetItemKey(int row, Vireo::HBAbstractKey& key) const;
    virtual void GetCheckedItemKeys(KeyList& keys) const;
    // The two flags are for lists with containers; a task is stepped once a key.
    virtual void GetSelectedItemKeys(KeyList& keys, bool, bool, Vireo::Task* task = nullptr) const;
    virtual bool GetReorderDestInfo(bool after, int row, int level, Vireo::HBAbstractKey* key, int* indent) const;
    virtual bool MoveKeys(const KeyList& keys, const KeyList& selected, bool after, int destRow, const int* destInfo);
    virtual bool MoveKeys(const KeyList& keys, bool after, const Vireo::HBAbstractKey& dropKey, bool reselect);
    virtual bool RebuildList();
    virtual void ResetIterator();
    virtual std::unique_ptr<Iterator> MakeIterator() const;
    virtual Vireo::unistring GetNameText(const Vireo::HBAbstractKey& member) const;
    virtual Vireo::unistring GetTypeText(const Vireo::HBAbstractKey&) const { return {}; }
    virtual Vireo::unistring GetOptionsText(const Vireo::HBAbstractKey&) const { return {}; }
    virtual Vireo::unistring GetPropertyText(const Vireo::HBAbstractKey&, int) const { return {}; }

    int GetItemIndex(const Vireo::HBAbstractKey& key) const;
    int AddItem(const Vireo::HBAbstractKey& key, bool reposition);
    void SelectItemKeys(const KeyList& keys);
    void SaveViewOrder();
    std::optional<uint32_t> GetModificationStamp() const { return m_modStamp; }

protected:
    Iterator* GrabIterator() const;
    int RowToIndex(int row) const;
    int IndexToRow(int index) const;

private:
    Vireo::DBError OpenForChanges();
    // Rebuilds the custom order from the order shown and shows it ascending.
    Vireo::DBError SwitchToCustomOrder();
    Vireo::DBError StoreViewOrder(uint8_t value);
    // Commits in direct mode (drops the change on an error there) and
    // reports the error; true when there was none.
    bool FinishChange(Vireo::DBError e);
    // Brings the kept names up to the catalogue; false when none are kept.
    bool UpdateNames() const;

    std::optional<uint32_t> m_modStamp;
    mutable std::unique_ptr<Iterator> m_iterator;
    // The members' names read in one query, of a local file's catalogue.
    mutable std::unique_ptr<Vireo::DBMemberNames> m_names;
};
