#pragma once

#include "Plinth/Error.h"
#include "Trellis/DataViewTraversal.h"
#include "Trellis/TNExportOptions.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {

struct BaseExtendedAttrs;
class DBData;
class DBRowSet;

// Walks a set's records giving the value of each export entry: a plain
// field as stored (as text in its object's formats when one is given), a
// summary in the first record of its group and empty in the others.
class ExportEntryTraversal {
public:
    // formats: per entry, the attributes whose data formats apply, or null.
    ExportEntryTraversal(DBRowSet& rows, const std::vector<TNExportOptions::Entry>& entries,
        std::vector<const BaseExtendedAttrs*> formats = {});
    ~ExportEntryTraversal();
    ExportEntryTraversal(const ExportEntryTraversal&) = delete;
    ExportEntryTraversal& operator=(const ExportEntryTraversal&) = delete;

    // Computes the summaries; before the first Next.
    Error Prepare();
    int64_t GetRecordCount() const { return m_walk.GetRecordCount(); }
    bool Next(std::vector<DBData>& values, Error& error);
    void Seek(int64_t index) { m_walk.Seek(index); }
    uint64_t GetRecordID() const { return m_walk.GetRecordID(); }

private:
    Error SummarizeGroups(size_t entry);

    DBRowSet& m_rows;
    const std::vector<TNExportOptions::Entry>& m_entries;
    std::vector<const BaseExtendedAttrs*> m_formats;
    DataViewTraversal m_walk;
    // Per entry: its place among the stored values read, or -1 for a summary.
    std::vector<int> m_plain;
    // Per summary entry: the value by the index of its group's first record.
    std::vector<std::map<int64_t, DBData>> m_summaries;
    std::vector<DBData> m_read;
};

}
