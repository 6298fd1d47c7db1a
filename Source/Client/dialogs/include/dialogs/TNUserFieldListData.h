#pragma once

#include "framework/XListDataSpec.h"

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class TNFileUser;
class TNLayout;
}

// Fields the user assembles, in an order of their own. A row's check
// belongs to its field and moves with it.
class TNUserFieldListData : public XListDataSpec {
public:
    // Fields of the context occurrence are named without their occurrence;
    // a field the account cannot see is named by its access error.
    TNUserFieldListData(Vireo::TNFileUser* file, CMacListCtrl* control, uint64_t contextAlias);

    int GetItemImage(int row, int column) const override;
    Vireo::unistring GetItemText(int row, int column) const override;
    bool GetCheck(int row, int column) const override;
    void SetCheck(int row, int column, signed char check, signed char redraw) override;
    bool IsItemEnabled(int row) const override;
    bool MoveItem(int from, int to) override;
    using XListDataSpec::MoveItem;
    bool DeleteAllItems() override;

    virtual bool GetItem(int row, Vireo::DBFieldSpec& spec) const;
    virtual int InsertItemKey(int position, const Vireo::DBFieldSpec& spec);
    virtual void DeleteSelectedItems(CMacListCtrl* control);
    bool GetFirstSelFieldSpec(CMacListCtrl* control, Vireo::DBFieldSpec& spec) const;
    int GetNumElements() const { return int(m_entries.size()); }
    // A list bound to a layout holds the layout's fields, sorted and each
    // once, and its occurrence becomes the context.
    void SetLayout(const Vireo::TNLayout* layout);
    const Vireo::TNLayout* GetLayout() const { return m_layout; }
    uint64_t GetContextAlias() const { return m_context; }
    void RebuildList();
    void BuildList();

    // Rows of this field kind or data type (0: none) are shown disabled,
    // and with the flag set, fields of global storage.
    int32_t mExcludedFieldKind = 0;
    int32_t mExcludedDataType = 0;
    bool mExcludeGlobalStorage = false;
    // Each shown repetition of a layout's field is an entry of its own.
    bool mLayoutAppend = false;
    // Fields of another table than the context occurrence's are shown disabled.
    bool mContextTableOnly = false;

protected:
    Vireo::unistring GetEntryName(const Vireo::DBFieldSpec& spec) const;
    // Erases entries and rows [first, first + count); derived lists erase theirs too.
    virtual void EraseEntries(int first, int count);

    Vireo::TNFileUser* m_file;
    uint64_t m_context;

private:
    struct Entry {
        Vireo::DBFieldSpec spec;
        signed char check = 0;
    };
    std::vector<Entry> m_entries;
    const Vireo::TNLayout* m_layout = nullptr;
};
