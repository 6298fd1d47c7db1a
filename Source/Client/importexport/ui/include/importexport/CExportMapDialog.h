#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Trellis/TNExportOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class CExpFieldListPicker;
class TNDocWindow;
class TNFieldListData;
class TNFieldListDataBySummary;
class TNUserFieldListData;
class XListData;
class XMenu;
class CMacListCtrl;
struct MacNMHDR;

namespace Vireo {
class DBFieldCatalog;
struct DBFieldSpec;
class TNLayout;
}

// The fields an export writes, in order, and what groups them: the source
// fields of the layout or of its occurrence move to the export order; a
// summary field brings an item per grouping field (the found set's sort
// fields, each ticked to group, or the fields chosen by hand in manual
// mode); the layout's data formats and the file's character set. OK needs
// a field and writes the options back.
class CExportMapDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5040;
    enum Control {
        kLayoutFormat = 100, kSourceList = 101, kExportList = 102, kMoveClear = 103, kTablePopup = 105,
        kMoveAll = 106, kClearAll = 108, kCharacterSet = 109, kCharacterSetLabel = 110, kGroupByList = 112,
        kAddGroupBy = 113, kRemoveGroupBy = 114, kSortedNote = 115, kManualNote = 116
    };
    static constexpr short kCharsetMenu = 245;
    static constexpr unsigned kCharsetGroup = 0x80280000;

    CExportMapDialog(TNDocWindow& window, Vireo::TNExportOptions& options, Vireo::QuadChar type, bool manualGroupBy,
        const Vireo::TNLayout* layout, bool markCurrent);
    ~CExportMapDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;

    // The character-set entries a type offers, in order.
    static std::vector<int> EntriesOf(Vireo::QuadChar type);
    // The entry that shows a stored set, and the set an entry stores.
    static int EntryOfCode(Vireo::QuadChar type, int16_t code);
    static int16_t CodeOfEntry(int entry);

    TNFieldListDataBySummary& GetExportList() { return *m_export; }
    TNUserFieldListData& GetGroupByList() { return *m_groupBy; }
    CExpFieldListPicker& GetPicker() { return *m_picker; }

private:
    void OnGroupByClick();
    void OnClearGroupByClick();
    void OnLayoutFormatHit();
    void OnGroupByCheckClick();
    void OnGroupListSelection();
    void OnGroupListClick(MacNMHDR* header, int64_t* result);
    void OnGroupListDClick(MacNMHDR* header, int64_t* result);
    void OnGroupListKeydown(MacNMHDR* header, int64_t* result);
    void OnSrcListSelection();
    void EnableDisableGroupByButton();
    void InitGroupByList();
    void SetCharacterSet();
    void ReadCharacterSet();
    void RemoveSummariesBy(const Vireo::DBFieldSpec& field);
    void SaveDataExportSpec();
    CMacListCtrl* ListOf(int id) const;

    TNDocWindow& m_window;
    Vireo::TNExportOptions& m_options;
    Vireo::TNExportOptions m_working;
    uint64_t m_alias;
    std::unique_ptr<Vireo::DBFieldCatalog> m_catalog;
    std::unique_ptr<TNFieldListData> m_source;
    std::unique_ptr<TNUserFieldListData> m_layoutFields;
    std::unique_ptr<TNFieldListDataBySummary> m_export;
    std::unique_ptr<TNUserFieldListData> m_groupBy;
    std::unique_ptr<XListData> m_notSorted;
    XMenu* m_charsetMenu = nullptr;
    Vireo::QuadChar m_type;
    const Vireo::TNLayout* m_layout;
    std::unique_ptr<CExpFieldListPicker> m_picker;
    bool m_manual;
    bool m_markCurrent;
    bool m_sorted = false;
};
