#pragma once

#include "framework/XListDataSpec.h"

#include "Stratum/DBData.h"

#include <memory>

namespace Vireo {
class DBValueListIter;
}

// The rows of a value-list drop-down: the iterator's values (fetched when
// a row is asked for, never copied), then the Show All, Other and Edit items.
class TNValueDataListData : public XListDataSpec {
public:
    explicit TNValueDataListData(std::unique_ptr<Vireo::DBValueListIter>* iter);

    void AddOtherItem();
    // Only for a list whose values can be edited.
    void AddEditItem();
    void AddShowAllItem();
    void ResetShowAllItem() { m_showAllItem = -1; }
    int GetOtherItem() const { return m_otherItem; }
    int GetEditItem() const { return m_editItem; }
    int GetShowAllItem() const { return m_showAllItem; }
    bool IsBusy() const { return m_busy > 0; }
    Vireo::DBValueListIter* GetIter() const { return m_iter ? m_iter->get() : nullptr; }

    Vireo::unistring GetItemText(int row, int column) const override;
    bool IsItemSeparator(int row) const override;
    int FindItem(const Vireo::unistring&, int, bool, bool) override { return 0; }

private:
    int AppendItem();

    std::unique_ptr<Vireo::DBValueListIter>* m_iter;
    int m_otherItem = -1;
    int m_editItem = -1;
    int m_showAllItem = -1;
    mutable Vireo::DBData m_value;
    mutable int m_busy = 0;
};
