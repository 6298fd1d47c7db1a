#pragma once

#include "dialogs/CFieldListPicker.h"

#include "Plinth/QuadChar.h"

class TNFieldListDataBySummary;
class TNUserFieldListData;

namespace Vireo {
class TNFileUser;
}

// The export's field picker: containers go only into database files (or
// anywhere with allow all), and a summary field brings an item per
// grouping field.
class CExpFieldListPicker : public CFieldListPicker {
public:
    CExpFieldListPicker(Vireo::TNFileUser& file, int popupId, int sourceId, int exportId, int moveClearId,
        int moveAllId, int clearAllId, Vireo::QuadChar type, TNUserFieldListData& groupBy, bool allowAll);

    void SetAllowAll(bool allow) { m_allowAll = allow; }
    bool GetAllowAll() const { return m_allowAll; }
    void SetExportList(TNFieldListDataBySummary* list) { m_export = list; }

    // Whether the field may go out; with report, a refusal is told once a move.
    bool IsValidExportField(const Vireo::DBFieldSpec& spec, bool report);
    bool InExportList(const Vireo::DBFieldSpec& spec, const Vireo::DBFieldSpec& summaryBy) const;
    // Adds the summary's item for each grouping field it lacks; how many.
    int InsertSummaryByItem(const Vireo::DBFieldSpec& spec);
    // Inserts at the end: a summary with its items, else the plain field; how many.
    int InsertField(const Vireo::DBFieldSpec& spec, bool summary);
    // Steps through the source selection; false at its end.
    bool GetNextSelectionFromSourceList(Vireo::DBFieldSpec& spec);
    bool IsSummaryField(const Vireo::DBFieldSpec& spec) const;

    void NotifyListClicked(int id, signed char doubleClick) override;
    void OnMove() override;
    void OnMoveAll() override;
    void OnClear() override;

private:
    void MoveField(const Vireo::DBFieldSpec& spec);

    Vireo::TNFileUser& m_file;
    Vireo::QuadChar m_type;
    TNUserFieldListData& m_groupBy;
    TNFieldListDataBySummary* m_export = nullptr;
    Vireo::DBFieldSpec m_lastClicked;
    bool m_allowAll;
    long m_walk = -1;
    bool m_containerAlertShown = false;
};
