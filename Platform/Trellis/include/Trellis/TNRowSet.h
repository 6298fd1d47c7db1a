#pragma once

#include "Plinth/Error.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>

namespace Vireo {

// The ordered records a window shows: a found set of one table occurrence.
// Record ids are the engine's; 0 is no record.
class TNRowSet : public RefCountedObj {
public:
    virtual int64_t GetRowCount() const = 0;
    // The record at index from 0; 0 past the end.
    virtual uint64_t GetRowAt(int64_t index) const = 0;
    // Index of the record, or -1.
    virtual int64_t IndexOf(uint64_t rid) const = 0;
    // A new record, appended to the set.
    virtual Error CreateRow(uint64_t& rid) = 0;
    // Deletes the record from the file and the set.
    virtual Error DeleteRow(uint64_t rid) = 0;
    // Editing of one record: Begin locks it, Commit writes what was
    // changed since, Abort drops it.
    virtual Error BeginEdit(uint64_t) { return {}; }
    virtual Error CommitEdit(uint64_t) { return {}; }
    virtual void AbortEdit(uint64_t) {}

    // A record of the set changed since its summaries were last shown.
    bool SummariesChanged() const { return m_summariesChanged; }
    void SetSummariesChanged(bool changed) { m_summariesChanged = changed; }

private:
    bool m_summariesChanged = false;
};

}
