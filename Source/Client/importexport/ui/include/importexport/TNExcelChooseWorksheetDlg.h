#pragma once

#include "dialogs/CTNDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class XListData;
struct MacNMHDR;

namespace Vireo {
class TNExcelProfile;
class TNWorkbookContents;
}

// Chooses a worksheet or a named range of a workbook. On OK the profile
// gets the choice (a range as its name index with kNamedRange) and its
// name, and the dialog's result is the choice plus 1.
class TNExcelChooseWorksheetDlg : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4100;
    enum Control { kList = 103, kMessage = 104, kWorksheets = 105, kNamedRanges = 106 };

    TNExcelChooseWorksheetDlg(Vireo::TNExcelProfile& profile, const Vireo::TNWorkbookContents& book,
        int16_t storedIndex, bool storedIndexValid, bool okTitle);
    ~TNExcelChooseWorksheetDlg() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    bool IsWPF() const override { return false; }
    // The choice plus 1, once the dialog ended with OK.
    int16_t GetResult() const { return m_result; }

private:
    void OnListSelChanged();
    void OnWorksheetDblClick(MacNMHDR*, int64_t*);
    void OnRadioButton(uint32_t id);
    void UpdateStaticParamText();
    void UpdateWorksheetList();
    void FillOutRangeMap();
    void ToggleListSelection();
    long SelectedRow() const;

    int16_t m_index;
    bool m_indexValid;
    int16_t m_sheetSelection = 0;
    int16_t m_rangeSelection = 0;
    std::unique_ptr<XListData> m_rows;
    uint32_t m_view = kWorksheets;
    std::vector<int16_t> m_rangeMap;
    const Vireo::TNWorkbookContents& m_book;
    Vireo::TNExcelProfile& m_profile;
    bool m_okTitle;
    Vireo::unistring m_messageTemplate;
    int16_t m_result = 0;
    bool m_filling = false;
};
