/*
 * Moves fields from a source list into an export list, giving a summary field one extra row per
 * grouping field. Both move commands feed MoveField, which chooses between a plain row and summary
 * rows, while InExportList keeps duplicates out. The grouping list is held by reference and read
 * at each move, so its ticks at that moment decide which rows are added.
 */
#include "importexport/CExpFieldListPicker.h"

#include "dialogs/TNError.h"
#include "dialogs/TNFieldListDataBySummary.h"
#include "framework/CMacListCtrl.h"

#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNTranslationData.h"

namespace {

constexpr int16_t kContainerNotExportable = 3900;

}

CExpFieldListPicker::CExpFieldListPicker(Vireo::TNFileUser& file, int popupId, int sourceId, int exportId,
    int moveClearId, int moveAllId, int clearAllId, Vireo::QuadChar type, TNUserFieldListData& groupBy, bool allowAll)
    : CFieldListPicker(popupId, sourceId, exportId, moveClearId, moveAllId, clearAllId), m_file(file), m_type(type),
      m_groupBy(groupBy), m_allowAll(allowAll)
{
}

bool CExpFieldListPicker::IsSummaryField(const Vireo::DBFieldSpec& spec) const
{
    Vireo::DBSchema& schema = m_file.GetSchema();
    Vireo::DBFieldDefinition def;
    // GetFieldDefinition returns an error value, so the negation means the lookup worked; def is
    // read only in that case.
    return !schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, def)
        && def.kind == Vireo::DBFieldDefinition::kSummary;
}

bool CExpFieldListPicker::IsValidExportField(const Vireo::DBFieldSpec& spec, bool report)
{
    Vireo::DBSchema& schema = m_file.GetSchema();
    Vireo::DBFieldDefinition def;
    if (schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, def))
        return false;
    // Containers are refused unless the type is FTTNNova or m_allowAll is set.
    // m_containerAlertShown keeps a batch to one alert, and OnMove and OnMoveAll clear it when
    // their batch ends.
    if (def.dataType == Vireo::DBDataType::kContainer && m_type != Vireo::TNTranslationData::FTTNNova && !m_allowAll) {
        if (report && !m_containerAlertShown)
            TNError::HandleError(TNError(Vireo::Error(kContainerNotExportable)));
        m_containerAlertShown = true;
        return false;
    }
    return true;
}

bool CExpFieldListPicker::InExportList(const Vireo::DBFieldSpec& spec, const Vireo::DBFieldSpec& summaryBy) const
{
    if (!m_export)
        return false;
    for (int row = 0; row < m_export->GetNumElements(); ++row) {
        Vireo::DBFieldSpec item;
        // Field and grouping together identify a row, so one summary field may appear once plain,
        // with an empty summaryBy, and once for each grouping field.
        if (m_export->GetItem(row, item) && item == spec && m_export->GetSumByFieldSpec(row) == summaryBy)
            return true;
    }
    return false;
}

int CExpFieldListPicker::InsertSummaryByItem(const Vireo::DBFieldSpec& spec)
{
    int added = 0;
    for (int row = 0; row < m_groupBy.GetNumElements(); ++row) {
        Vireo::DBFieldSpec by;
        if (!m_groupBy.GetItem(row, by) || (!m_allowAll && !m_groupBy.GetCheck(row, 0)) || InExportList(spec, by))
            continue;
        if (m_export->InsertSumItemKey(m_export->GetNumElements(), spec, by) >= 0)
            ++added;
    }
    return added;
}

int CExpFieldListPicker::InsertField(const Vireo::DBFieldSpec& spec, bool summary)
{
    // With two ticked grouping fields, a new summary field gets three rows: itself plus one per
    // group. Moving it again adds none, and moving it after a third group is ticked adds just that
    // row.
    int added = 0;
    if (!InExportList(spec, {}) && AppendField(spec) >= 0)
        ++added;
    if (summary)
        added += InsertSummaryByItem(spec);
    return added;
}

void CExpFieldListPicker::MoveField(const Vireo::DBFieldSpec& spec)
{
    if (IsSummaryField(spec)) {
        InsertField(spec, true);
        return;
    }
    if (!InExportList(spec, {}) && IsValidExportField(spec, true))
        AppendField(spec);
}

void CExpFieldListPicker::OnMove()
{
    if (!m_export)
        return;
    const int first = m_export->GetNumElements();
    for (const Vireo::DBFieldSpec& spec : SelectedSourceFields())
        MoveField(spec);
    m_containerAlertShown = false;
    FinishMove(first);
}

void CExpFieldListPicker::OnMoveAll()
{
    if (!m_export)
        return;
    for (int row = 0, n = GetSourceCount(); row < n; ++row) {
        Vireo::DBFieldSpec spec;
        if (GetSourceField(row, spec))
            MoveField(spec);
    }
    m_containerAlertShown = false;
    FinishMove(0);
}

void CExpFieldListPicker::OnClear()
{
    CMacListCtrl* dst = GetDstList();
    const long first = dst ? dst->GetNextSelection(-1) : -1;
    CFieldListPicker::OnClear();
    if (!dst || !m_export || m_export->GetNumElements() == 0 || dst->GetSelectedCount() > 0 || first < 0)
        return;
    // The place was noted before the base class removed the rows. Clearing row 4 of five leaves
    // four, so min(4, 3) selects row 3; clearing row 1 selects the row that moved up into its
    // place.
    dst->SelectItem(std::min<long>(first, m_export->GetNumElements() - 1), true, false, 1);
    EnableButtons();
}

void CExpFieldListPicker::NotifyListClicked(int id, signed char doubleClick)
{
    CFieldListPicker::NotifyListClicked(id, doubleClick);
    CMacListCtrl* src = GetSrcList();
    if (id != SourceId() || !src)
        return;
    Vireo::DBFieldSpec spec;
    if (long row = src->GetNextSelection(-1); row >= 0 && GetSourceField(int(row), spec))
        m_lastClicked = spec;
}

bool CExpFieldListPicker::GetNextSelectionFromSourceList(Vireo::DBFieldSpec& spec)
{
    CMacListCtrl* src = GetSrcList();
    if (!src)
        return false;
    // m_walk keeps the place between calls, so a caller should loop until false; that leaves it
    // negative, ready for the next walk to start at the top. A selected row that yields no field
    // is skipped by the recursive call.
    m_walk = src->GetNextSelection(m_walk);
    if (m_walk < 0)
        return false;
    return GetSourceField(int(m_walk), spec) || GetNextSelectionFromSourceList(spec);
}
