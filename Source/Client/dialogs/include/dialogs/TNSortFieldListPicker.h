#pragma once

#include "dialogs/CFieldListPicker.h"

#include <array>
#include <cstdint>
#include <memory>

class TNSortFieldListData;

namespace Vireo {
struct DBFieldDefinition;
class TNLayout;
}

// The field lists of a sort dialog: fields move from the source list (the
// pop-up's occurrence, grouped into the current one and those related to
// it, or the layout's fields) to the end of the sort order,
// and the radio group shows and sets the selected level's order:
// ascending, descending or custom order by the value list of the pop-up.
// Summary fields and containers cannot be sorted on and are not added.
class CMacImageList;

class TNSortFieldListPicker : public CFieldListPicker {
public:
    // One list for every reorderable list: the drag grip, then the six
    // order and part icons.
    static CMacImageList* ReorderImages();
    struct Controls {
        int tablePopup, source, destination, moveClear, clearAll;
        // The order radios are firstOrder, +1 and +2.
        int firstOrder, valueListPopup;
        // Reordering by a summary field and a language of the level's own
        // are not offered by the engine's sort: their controls stay disabled.
        int reorderCheck, specifyButton, languageCheck, languagePopup, summaryName;
    };
    static constexpr int kErrAlreadySorted = 4052;

    explicit TNSortFieldListPicker(const Controls& controls);
    ~TNSortFieldListPicker() override;

    bool Initialize(XWndView* view);
    void OnInitDialog(Vireo::TNFileUser* file, uint64_t alias, TNFieldListData* source, TNSortFieldListData* sortList,
        TNUserFieldListData* layoutFields, const Vireo::TNLayout* layout);

    void NotifyButtonClicked(int id) override;
    // Checks set by the dialog itself (showing a level's order) change nothing.
    void NotifyButtonSelected(int) override {}
    void NotifySelChanged(int id) override;
    void OnMove() override;
    void OnMoveAll() override { OnMove(); }
    void OnClear() override;
    void OnClearAll() override;

    // The order controls follow the selected row's field: custom order is
    // not offered for a summary, the value list only with custom order.
    void AbleItems(bool enable, int16_t kind);
    void OnSortOrderChange(int radioId);

private:
    void SrcListItemChange(int row);
    void DstListItemChange(int row);
    void OnValueListSelect();
    bool SourceDefinition(int row, Vireo::DBFieldSpec& spec, Vireo::DBFieldDefinition& definition) const;
    int SelectedRow(CMacListCtrl* list) const;

    Controls m_ids;
    Vireo::TNFileUser* m_file = nullptr;
    TNSortFieldListData* m_sortList = nullptr;
    uint64_t m_valueList = 0;
    std::array<std::unique_ptr<XListPickerWndObserver>, 4> m_observers;
};
