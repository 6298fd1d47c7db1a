#pragma once

#include "framework/XListPicker.h"

#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class TNFieldListData;
class TNFieldListLayoutMediator;
class TNTableAliasLayoutPopup;
class TNUserFieldListData;

namespace Vireo {
class DBTableAliasCatalog;
class TNFileUser;
class TNLayout;
}

// Two lists of fields: the source list shows the fields of the table
// occurrence the pop-up chooses, or the layout's fields when its layout
// item is chosen; Move appends them to the destination list.
class CFieldListPicker : public XStdListPicker {
public:
    static constexpr int kMaxItems = 32767;
    CFieldListPicker(int popupId, int sourceId, int destinationId, int moveClearId, int moveAllId, int clearAllId);
    ~CFieldListPicker() override;

    // Attaches the pop-up as a TNTableAliasLayoutPopup; false when it or a list cannot be attached.
    bool Initialize(XWndView* view);
    // The pop-up offers these occurrences (every one of the file when none
    // are given).
    void SetOfferedAliases(std::vector<uint64_t> aliases) { m_offered = std::move(aliases); }
    // The grouped pop-up lists the occurrences unrelated to the current one
    // disabled.
    void SetDisableUnrelated(bool disable) { m_disableUnrelated = disable; }
    // With markCurrent the pop-up groups its occurrences under the current
    // one. With a layout and its field list, the layout item comes first and
    // is chosen, so the source list opens on the layout's fields.
    void OnInitDialog(Vireo::TNFileUser* file, uint64_t currentAlias, uint64_t selectedAlias, TNFieldListData* source,
        TNUserFieldListData* destination, TNUserFieldListData* layoutFields, const Vireo::TNLayout* layout,
        bool markCurrent);

    void NotifySelChanged(int id) override;
    void OnMove() override;
    void OnMoveAll() override;
    void OnClear() override;
    void OnClearAll() override;

    // The field a source row shows; false for none.
    bool GetSourceField(int row, Vireo::DBFieldSpec& spec) const;
    bool IsSourceEnabled(int row) const;
    int GetSourceCount() const;
    TNUserFieldListData* GetDestinationModel() const { return m_destination; }
    TNTableAliasLayoutPopup* GetPopup() const;
    TNFieldListLayoutMediator* GetMediator() const { return m_mediator.get(); }
    // Chooses the pop-up's item (1: the first) as the user would.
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
    bool LayoutShown() const;
    void SourceChanged();

    int m_popup;
    std::vector<uint64_t> m_offered;
    bool m_disableUnrelated = false;
    TNFieldListData* m_source = nullptr;
    TNUserFieldListData* m_destination = nullptr;
    TNUserFieldListData* m_layoutFields = nullptr;
    std::unique_ptr<Vireo::DBTableAliasCatalog> m_aliases;
    std::unique_ptr<TNFieldListLayoutMediator> m_mediator;
    std::unique_ptr<XListPickerWndObserver> m_popupObserver;
};
