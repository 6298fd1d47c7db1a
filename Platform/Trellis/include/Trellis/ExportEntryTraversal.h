#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBCalcFormula.h"
#include "Trellis/DataViewTraversal.h"
#include "Trellis/TNExportOptions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Vireo {

struct BaseExtendedAttrs;
class DBData;
class DBRowSet;

// Walks a set's records giving the value of each export entry: a plain
// field as stored (as text in its object's formats when one is given), a
// field of a related occurrence from the first related record, a summary
// in the first record of its group and empty in the others.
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
    static constexpr int kSummary = -1, kRelated = -2;

    DBRowSet& m_rows;
    const std::vector<TNExportOptions::Entry>& m_entries;
    std::vector<const BaseExtendedAttrs*> m_formats;
    DataViewTraversal m_walk;
    // Per entry: its place among the stored values read, or kSummary, or
    // kRelated.
    std::vector<int> m_plain;
    // Per related entry: the formula that reads it from a record of the set.
    std::vector<std::unique_ptr<DBCalcFormula>> m_related;
    std::unique_ptr<DBCalcFormula::Cache> m_cache;
    // Per summary entry: the value by the index of its group's first record.
    std::vector<std::map<int64_t, DBData>> m_summaries;
    std::vector<DBData> m_read;
};

}
