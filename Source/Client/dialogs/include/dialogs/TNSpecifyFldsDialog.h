#pragma once

#include "dialogs/CTNDialog.h"

#include <cstdint>
#include <memory>

class CFieldListPicker;
class TNFieldListData;
class TNUserFieldListData;

namespace Vireo {
class TNFileUser;
}

// Picks fields of a table occurrence, in order, for the rows of a portal.
// After OK the chosen list holds them.
class TNSpecifyFldsDialog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 5115;
    enum Control : short { kTablePopup = 100, kSourceList = 101, kChosenList = 102, kMoveClear = 103, kMoveAll = 104,
        kClearAll = 105 };

    TNSpecifyFldsDialog(Vireo::TNFileUser& file, uint64_t contextAlias, uint64_t sourceAlias);
    ~TNSpecifyFldsDialog() override;

    // 2 without showing the dialog when the picker cannot be set up.
    long DoModal() override;
    bool OnInitDialog() override;
    bool IsWPF() const override { return false; }

    // Null before the dialog initialises.
    const TNUserFieldListData* GetChosenFields() const { return m_chosen.get(); }

private:
    Vireo::TNFileUser& m_file;
    const uint64_t m_contextAlias;
    const uint64_t m_sourceAlias;
    std::unique_ptr<TNFieldListData> m_source;
    std::unique_ptr<TNUserFieldListData> m_chosen;
    std::unique_ptr<CFieldListPicker> m_picker;
};
