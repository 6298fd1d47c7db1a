#pragma once

#include "framework/XListPicker.h"

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class TNFieldListData;
class TNUserFieldListData;

namespace Vireo {
class DBFieldCatalog;
class TNFileUser;
}

// Two lists of fields: the source list shows the fields of the table
// occurrence the pop-up chooses, or the layout's fields when its first
// item is chosen; Move appends them to the destination list.
class CFieldListPicker : public XStdListPicker {
public:
    static constexpr int kMaxItems = 32767;

    CFieldListPicker(int popupId, int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId);
    ~CFieldListPicker() override;

    bool Initialize(XWndView* view);
    // The pop-up offers these occurrences (every one of the file when none
    // are given) and, with layout fields, the layout's fields first, which
    // it then shows.
    void SetOfferedAliases(std::vector<uint64_t> aliases) { m_offered = std::move(aliases); }
    void OnInitDialog(Vireo::TNFileUser* file, uint64_t currentAlias, uint64_t selectedAlias, TNFieldListData* source,
        TNUserFieldListData* destination, TNUserFieldListData* layoutFields, const Vireo::unistring& layoutName,
        bool markCurrent);

    void NotifySelChanged(int id) override;
    void OnMove() override;
    void OnMoveAll() override;
    void OnClear() override;
    void OnClearAll() override;

    // The field a source row shows; false for none.
    bool GetSourceField(int row, Vireo::DBFieldSpec& spec) const;
    int GetSourceCount() const;
    TNUserFieldListData* GetDestinationModel() const { return m_destination; }
    // The pop-up's item (1: the first); the layout's fields are item 1 when offered.
    void ChooseSource(int item);

protected:
    // The fields of the selected source rows, in row order.
    std::vector<Vireo::DBFieldSpec> SelectedSourceFields() const;
    // Appends the field unless the destination is full (3402, reported);
    // the new row or -1.
    int AppendField(const Vireo::DBFieldSpec& spec);
    // Clears the source selection, selects destination rows [first, end)
    // and lets the standard picker finish.
    void FinishMove(int first);

private:
    int m_popup;
    Vireo::TNFileUser* m_file = nullptr;
    TNFieldListData* m_source = nullptr;
    TNUserFieldListData* m_destination = nullptr;
    TNUserFieldListData* m_layoutFields = nullptr;
    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    std::vector<uint64_t> m_offered;
    // The occurrence of each pop-up item; 0 for the layout's fields.
    std::vector<uint64_t> m_items;
    uint64_t m_shown = 0;
    std::unique_ptr<XListPickerWndObserver> m_popupObserver;
};
