#pragma once

#include "Stratum/DBCursor.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNRowSet.h"

#include <memory>

namespace Vireo {

// A window's found set over the engine's row set of one occurrence.
class TNEngineRowSet : public TNRowSet {
public:
    // All records of the occurrence; error 106 when it does not exist.
    static Error All(DBFileUser& user, uint64_t alias, RefCountedObjPtr<TNEngineRowSet>& out);
    // Narrows `base` to the records that match, or adds them to it.
    static Error Refine(const TNEngineRowSet& base, const DBRequestCursor& requests, bool extend,
        RefCountedObjPtr<TNEngineRowSet>& out);
    // The records of the table that are not in `found`.
    static Error Omitted(const TNEngineRowSet& found, RefCountedObjPtr<TNEngineRowSet>& out);
    // A found set of exactly the records of rows.
    static Error FromRows(DBRowSetPtr rows, RefCountedObjPtr<TNEngineRowSet>& out);
    // The records of a find.
    static Error Find(DBFileUser& user, uint64_t alias, const DBRequestCursor& requests, RefCountedObjPtr<TNEngineRowSet>& out);

    int64_t GetRowCount() const override;
    uint64_t GetRowAt(int64_t index) const override;
    int64_t IndexOf(uint64_t rid) const override;
    Error CreateRow(uint64_t& rid) override;
    Error DeleteRow(uint64_t rid) override;
    Error BeginEdit(uint64_t rid) override;
    Error CommitEdit(uint64_t rid) override;
    void AbortEdit(uint64_t rid) override;

    // Takes a record out of the set (not out of the file).
    Error Omit(uint64_t rid);
    // Sorts the set; records made in it later come after its own.
    Error Sort(const DBSortSpec& spec);

    DBRowSet& GetDBRowSet() const { return *m_rows; }
    const DBRowSetPtr& GetDBRowSetPtr() const { return m_rows; }
    DBTableProxy& GetProxy() const { return m_rows->GetProxy(); }
    // The record being edited, or null.
    DBRecordCursor* GetEditCursor() const { return m_edit.get(); }

private:
    TNEngineRowSet(DBRowSetPtr rows, bool all) : m_rows(std::move(rows)), m_all(all) {}
    DBRowSetPtr m_rows;
    // Still the set of every record, read from the table.
    bool m_all;
    std::unique_ptr<DBRecordCursor> m_edit;
};

}
