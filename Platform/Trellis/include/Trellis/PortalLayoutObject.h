#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/LayoutObject.h"

namespace Vireo {

class TNWindowModel;

// Rows of related records; its child objects are drawn once per row.
class PortalLayoutObject : public LayoutObject {
public:
    // kAlternateRows is the older files' alternate-row mark; the portal's
    // style holds it now.
    enum PortalFlags : uint32_t {
        kShowScrollBar = 0x1, kAlternateRows = 0x2, kAllowDelete = 0x4, kSortRecords = 0x8, kScrollBarOption = 0x10,
        kFilterRecords = 0x80, kOverlayScrollBar = 0x100
    };

    PortalLayoutObject() : LayoutObject(kPortal) {}
    const unistring& GetRelatedTable() const { return m_table; }
    void SetRelatedTable(unistring t) { m_table = std::move(t); }
    int16_t GetRowCount() const { return m_rows; }
    void SetRowCount(int16_t n) { m_rows = n; }
    void SetRawRowCount(int16_t n) { m_rows = n; }
    // Sets the row count keeping the row height: the portal grows or
    // shrinks from its top (at least one row, within the layout's limit).
    void ApplyRowCount(int16_t n);
    // Sets the height of every row, keeping the row count.
    void ApplyRowHeight(double height);
    // The frame of a row (from 1) in the portal's coordinates times scale.
    CoordRect CalcPortalFrame(int row, double scale) const;
    int16_t GetFirstRow() const { return m_firstRow; }
    void SetFirstRow(int16_t n) { m_firstRow = n; }
    uint32_t GetPortalFlags() const { return m_portalFlags; }
    void SetPortalFlags(uint32_t f) { m_portalFlags = f; }
    // The portal's own style flags (kPortalAltBackground,
    // kUsePortalCurrentRowStyle); alternate rows also by the older mark.
    bool GetStyleFlag(TNStyle::Property p) const;
    void SetStyleFlag(TNStyle::Property p, bool on);
    const DBSortSpec& GetSortSpec() const { return m_sort; }
    void SetSortSpec(DBSortSpec s) { m_sort = std::move(s); }
    const unistring& GetFilterCalcText() const { return m_filter; }
    void SetFilterCalcText(unistring t) { m_filter = std::move(t); }
    // The height of one row: the portal's height shared by its rows, in whole units.
    double GetRowHeight() const;
    // The occurrence of the related records (0 when the layout names none).
    uint64_t GetRelatedAlias(const TNWindowModel& window) const;
    // The relationship its rows come through from the window's layout
    // occurrence (0 for none).
    uint64_t GetRelationship(const TNWindowModel& window) const;
    // The records related to the record rid of the window's layout
    // occurrence, in the relationship's order; error 3 without a
    // relationship between the two occurrences. Deferred, a large set is
    // read in steps on a task (DBRowSet::RelatedInSteps).
    Error SetupRelatedSet(const TNWindowModel& window, uint64_t rid, DBRowSetPtr& out, bool deferred = false) const;
    // The related record shown in a row (1-based, from the first record on), or 0.
    uint64_t GetRelatedRecord(const TNWindowModel& window, uint64_t rid, int64_t row) const;
    // Whether the relationship lets a related record be made by typing into
    // the row after the last related one (only relationships of equal
    // matches can give the new record its match values).
    bool CanCreateRelated(const TNWindowModel& window) const;
    // The row a new related record is typed into (1-based), or 0 when none.
    int64_t GetCreationRow(const TNWindowModel& window, uint64_t rid) const;
    // A new record of the portal's occurrence whose match fields take the
    // values of the record rid.
    Error CreateRelatedRecord(const TNWindowModel& window, uint64_t rid, uint64_t& created) const;

    // Where the portal was scrolled for one record: the first visible
    // row's offset (zero or negative) and number (from 1), the vertical
    // scroll position and the record. Kept while the layout is shown,
    // never stored with it.
    struct ScrollSettings {
        Coord offset = 0;
        int64_t firstRow = 1;
        Coord position = 0;
        uint64_t mainRecord = 0;
    };
    const ScrollSettings& GetScrollSettings() const { return m_scrollSettings; }
    void SetScrollSettings(const ScrollSettings& s) const { m_scrollSettings = s; }
    void ResetScrollSettings() const { m_scrollSettings = {}; }
    bool HasScrollSettingsForRow(uint64_t mainRecord) const
    {
        return mainRecord && m_scrollSettings.mainRecord == mainRecord;
    }

    std::unique_ptr<LayoutObject> Clone() const override { return std::make_unique<PortalLayoutObject>(*this); }
    void GetKindAttributes(Attributes& a) const override;
    bool SetKindAttribute(std::string_view name, std::string_view value) override;

private:
    unistring m_table;
    int16_t m_rows = 1;
    int16_t m_firstRow = 1;
    uint32_t m_portalFlags = 0;
    DBSortSpec m_sort;
    unistring m_filter;
    mutable ScrollSettings m_scrollSettings;
};

}
