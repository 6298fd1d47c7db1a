#pragma once

#include "schema/TableAliasPopupModel.h"

#include <vector>

// The table pop-up of a calculation worked out in a layout's context: the
// layout leads the occurrences ("Current Layout") and, while it is chosen,
// the fields shown are those the layout holds, in the collation order of
// their names.
class TableAliasLayoutPopupModel : public TableAliasPopupModel {
public:
    void RebuildMenu() override;
    // The layout is chosen; its occurrence becomes the current one.
    void SetLayout(const Vireo::TNLayout* layout) override;
    const Vireo::TNLayout* GetLayout() const { return m_layout; }
    bool HasLayoutItem() const override { return m_layout != nullptr; }
    bool IsLayoutItemSelected() const override { return m_layout && m_layoutChosen; }
    void SelectLayoutItem() override;
    // 0 chooses the layout item.
    void SetSelectByTableKey(uint64_t key) override;
    int GetSelectedItemIndex() const override;
    int GetFieldCount() const override { return int(m_fields.size()); }
    // False, the out value left as it was, for an index outside the list.
    bool GetFieldSpec(int index, Vireo::DBFieldSpec& spec) const override;
    uint64_t GetLayoutTableKey() const override;
    // The layout's fields again, each once.
    void RebuildList();

private:
    const Vireo::TNLayout* m_layout = nullptr;
    bool m_layoutChosen = false;
    std::vector<Vireo::DBFieldSpec> m_fields;
};
