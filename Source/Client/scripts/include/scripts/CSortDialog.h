#pragma once

#include "dialogs/CTNDialog.h"
#include "docwindow/DocWindowShell.h"

#include "Stratum/DBSortSpec.h"

#include <cstdint>
#include <memory>

class TNDocWindow;
class TNFieldListData;
class TNSortFieldListData;
class TNSortFieldListPicker;
class TNUserFieldListData;

namespace Vireo {
class TNFileUser;
}

// Edits a sort order: the fields to sort by, each ascending, descending or
// in a value list's order, and whether the records stay sorted. Sort mode
// ends with Sort, Unsort or Cancel (its `SortAnswer`); OK mode with OK or
// Cancel, which puts the order back as it was.
class CSortDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5022;
    enum Result : long {
        kOK = long(SortAnswer::kOK), kCancel = long(SortAnswer::kCancel), kSort = long(SortAnswer::kSort),
        kUnsort = long(SortAnswer::kUnsort)
    };
    enum Control {
        kMoveClear = 102, kClearAll = 104, kSourceList = 105, kSortList = 106, kAscending = 107, kDescending = 108,
        kCustomOrder = 109, kTablePopup = 110, kValueListPopup = 114, kLanguageCheck = 115, kLanguagePopup = 116,
        kReorderCheck = 120, kSpecifySummary = 121, kSummaryName = 123, kKeepSorted = 124
    };
    enum Option : uint16_t { kHideTablePopup = 0x02, kOKMode = 0x08, kOfferLayoutFields = 0x40, kHideKeepSorted = 0x80 };

    // The order's fields belong to the occurrence's table; with
    // kOfferLayoutFields the fields of the window's layout come first.
    CSortDialog(Vireo::TNFileUser& file, uint64_t alias, Vireo::DBSortSpec& spec, uint16_t options,
        TNDocWindow* layoutWindow);
    ~CSortDialog() override;

    // A Sort or Unsort Records step without dialog answers at once, as does
    // any other step without dialog (cancel).
    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    TNSortFieldListPicker& GetPicker() { return *m_picker; }
    TNSortFieldListData& GetSortList() { return *m_sortList; }

private:
    void OnSort();
    void OnUnSort();
    void OnMaintainCheckbox();
    void AllowItems();
    // The order's error, shown; true when there is none.
    bool ValidateSpec();

    Vireo::TNFileUser& m_file;
    uint64_t m_alias;
    uint16_t m_options;
    Vireo::DBSortSpec& m_spec;
    const Vireo::DBSortSpec m_saved;
    TNDocWindow* m_layoutWindow;
    std::unique_ptr<TNFieldListData> m_source;
    std::unique_ptr<TNUserFieldListData> m_layoutFields;
    std::unique_ptr<TNSortFieldListData> m_sortList;
    std::unique_ptr<TNSortFieldListPicker> m_picker;
};
