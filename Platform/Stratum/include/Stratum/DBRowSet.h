#pragma once

#include "Plinth/RefCountedObj.h"
#include "Stratum/DBData.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableProxy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <string>
#include <vector>

namespace Vireo {

class TaskHandler;
class DBRowSet;
using SqlParam = std::variant<int64_t, double, std::string>;
using DBRowSetPtr = RefCountedObjPtr<DBRowSet>;

// An ordered set of records of one occurrence: all records, a found set,
// or the records related to one record. The record ids of a found or
// sorted set are a run of rows of the connection's temporary table
// tn_rows (positions are row ids from m_base; a large sorted set of a
// hosted file has a temporary table of its own), never all in memory; the
// set of all records reads the table itself. A set of a hosted file also keeps
// how it was made (finds, sorts, omitted and added records), so that it can
// be found again when the host's session, and its tn_rows, is lost.
class DBRowSet : public RefCountedObj {
public:
    static DBError All(DBTableProxy& proxy, DBRowSetPtr& out);
    // Error 401 when no record matches, 402 for a criterion that cannot be
    // read for its field's type.
    static DBError Find(DBTableProxy& proxy, const DBRequestCursor& requests, DBRowSetPtr& out);
    // Records of the relationship's other occurrence that match the record
    // rid of `from` (an occurrence of the relationship).
    // The records of `base` that also match the requests (constrain), or
    // those of `base` and every record that matches them (extend), in id
    // order. Error 401 when the result is empty.
    static DBError Refine(DBRowSet& base, const DBRequestCursor& requests, bool extend, DBRowSetPtr& out);
    // The records of the set's table that are not in the set, in id order
    // (an empty set when it holds them all).
    static DBError Omitted(DBRowSet& found, DBRowSetPtr& out);
    // The given records of the occurrence's table in the given order (each
    // once; records that do not exist are left out). May be empty.
    static DBError FromRecords(DBTableProxy& proxy, const std::vector<uint64_t>& rids, DBRowSetPtr& out);
    static DBError Related(DBTableProxy& from, uint64_t rid, uint64_t relationship, DBRowSetPtr& out,
        uint64_t* relatedAlias = nullptr);
    // As Related, but more records than one step reads are read a step at a
    // time on a task (RunTaskSteps): the set is empty and in setup until the
    // task's last step, whose report gives 100 percent.
    static DBError RelatedInSteps(DBTableProxy& from, uint64_t rid, uint64_t relationship, DBRowSetPtr& out);
    static constexpr int64_t kStepRows = 500;
    // A hosted set of at least this many records is sorted into a table of
    // its own.
    static constexpr int64_t kOwnRowsFrom = 2048;
    ~DBRowSet() override;

    DBTableProxy& GetProxy() { return m_proxy; }
    int64_t GetRowCount() const;
    // Rows from index 0; false past the end.
    bool GetRowAt(int64_t index, DBRowKey& rid) const;
    DBError GetRows(int64_t from, int64_t count, std::vector<uint64_t>& out) const;
    // Index of a record in the set, or -1.
    int64_t IndexOf(uint64_t rid) const;
    // Changes whenever records move to other positions (a sort, an omission,
    // new contents): a cursor's page read before then is stale.
    uint64_t GetOrderStamp() const { return m_orderStamp; }

    // Every record of the table in id order, read from the table itself.
    bool IsAllRecords() const { return !m_materialized && !m_isInMemory && !m_pendingSort; }
    DBError Sort(const DBSortSpec& spec);
    bool IsSorted() const { return m_sorted; }
    // The order of the last sort (empty when unsorted).
    const DBSortSpec& GetSortSpec() const { return m_sortSpec; }
    DBError Omit(uint64_t rid);
    // Makes a record of the occurrence's table and adds it to the end of the
    // set; when it cannot be added, the record is deleted again.
    DBError NewRecord(DBRowKey& rid);
    // Adds an existing record after the set's own (nothing when it is in
    // the set, or when the set is every record of the table).
    DBError AddRecord(uint64_t rid);
    // Summary of a summary field (or a normal field with op) over the set.
    DBError GetSummary(uint64_t field, DBData& out) const;
    DBError GetSummary(uint64_t field, int16_t op, DBData& out) const;
    // The value a summary field shows on one record of the set: the set's
    // summary, but a running total or count up to the record (from the
    // start of its by-field group when it restarts there) and an average
    // weighted by the by-field.
    DBError GetSummaryAt(uint64_t field, uint64_t rid, DBData& out) const;
    bool IsInSetup() const { return m_setup != nullptr; }
    // The handler of the setup's task while it runs, else none.
    std::shared_ptr<TaskHandler> GetTaskHandler() const;
    // Ends a running setup: cancelled, the set stays empty and its task's
    // end is no completion; otherwise the rest is read at once.
    void StopDeferredSetupIfNeeded(bool cancel);
    // After its file reconnected: makes the set again as it was made (its
    // finds run again, so they see what others changed meanwhile; a find
    // that now matches nothing leaves the set empty). Nothing for a set
    // whose rows were not lost.
    DBError FindAgain();
    bool NeedsFindingAgain() const { return m_lost; }

private:
    friend class DBFile;
    struct Recipe;
    // How the set was made, or none (a local file's sets); the hosted file
    // that keeps the set in its list.
    std::shared_ptr<Recipe> m_recipe;
    RefCountedObjPtr<DBFile> m_hostedFile;
    // A copy of the recipe for a set made from this one.
    std::shared_ptr<const Recipe> RecipeCopy() const;
    static DBError Make(DBTableProxy& proxy, const Recipe& recipe, DBRowSetPtr& out);
    void KeepRelatedRecipe(uint64_t fromAlias, uint64_t rid, uint64_t relationship);
    // The rows in tn_rows are gone with the host's session.
    void ForgetRows();
    bool m_lost = false;
    explicit DBRowSet(DBTableProxy& proxy);
    // The records that match the requests, within or added to base's.
    static DBError Matching(DBTableProxy& proxy, const DBRequestCursor& requests, DBRowSet* base, bool extend,
        DBRowSetPtr& out);
    // Replaces the set's rows by those of a query answering rids in order.
    DBError Fill(const std::string& selectRids, const std::vector<SqlParam>& params);
    // The same in one pass, keeping a small result in memory. With readAt,
    // nothing is read and moved is set when the query's read of the file
    // has another stamp.
    DBError FillSmall(const std::string& selectRids, const std::vector<SqlParam>& params, const int64_t* readAt = nullptr,
        bool* moved = nullptr);
    // The table and condition of the records related to the record ?1.
    static DBError RelatedQuery(DBTableProxy& from, uint64_t relationship, uint64_t& target,
        std::string& table, std::string& condition);
    // Reads the next step of a setup; false once it has ended.
    bool ContinueDeferredSetup();
    void EndDeferredSetup();
    // Moves a set kept in memory into tn_rows.
    DBError Materialize();
    DBError InsertRows(const std::vector<uint64_t>& rids, int64_t& first);
    std::string RidSource() const;
    // The set of all records: the rid at every kMarkStride-th position, read
    // again after a write, so that a deep position or a record's index costs
    // a short run of the table instead of a walk from its start.
    bool RefreshMarks() const;

    void FreeRows();
    // A large sorted set of a hosted file keeps its rows in a temporary
    // table of its own (rowid from 1, rid), filled by one parallel query;
    // empty: its rows are in tn_rows. The table is written in row order,
    // m_ownPageRows rows to a page, so a run of rows is looked for on its
    // pages first (0: nowhere in particular).
    std::string m_ownRows;
    int64_t m_ownPageRows = 0;
    std::string RowsName() const { return m_ownRows.empty() ? "tn_rows" : m_ownRows; }
    DBError SortIntoOwnRows(const std::string& order, const std::vector<SqlParam>& params);
    // A sort of such a set first reads only its first page (the host's
    // ORDER BY ... LIMIT); the whole order is made once a row past it is
    // asked for, the set changes, or before the file is first written.
    struct PendingSort {
        std::string order;
        std::vector<SqlParam> params;
        std::vector<uint64_t> first;
    };
    static constexpr int64_t kFirstPage = 100;
    mutable std::unique_ptr<PendingSort> m_pendingSort;
    DBError SettleSort() const;
    DBError SortFirstPage(const std::string& order, const std::vector<SqlParam>& params);
    // The rows of the set in some order: a sort at once, into a table of
    // its own when own.
    DBError SortAll(const std::string& order, const std::vector<SqlParam>& params, bool own);
    // What the own table's sort reads: the table, or the set's rows joined to it.
    std::string OwnRowsSource() const;
    // Rows of the own table read from their pages; false when not all are there.
    bool ReadOwnPages(int64_t from, int64_t count, std::vector<uint64_t>& out) const;
    struct DeferredSetup;
    std::shared_ptr<DeferredSetup> m_setup;
    DBTableProxy m_proxy;
    static constexpr size_t kInMemory = 256;
    bool m_materialized = false; // false: the lazy set of all records, or m_inMemory
    bool m_isInMemory = false;
    std::vector<uint64_t> m_inMemory;
    int64_t m_base = 0;
    int64_t m_size = 0;
    bool m_sorted = false;
    DBSortSpec m_sortSpec;
    mutable std::optional<int64_t> m_count;
    mutable int64_t m_lastIndex = -1;
    mutable uint64_t m_lastRid = 0;
    // The rows stamp the last row of the lazy set was read at, and the rows
    // read ahead from it (from m_aheadFrom on).
    mutable int64_t m_lastStamp = -1;
    mutable std::vector<uint64_t> m_ahead;
    mutable int64_t m_aheadFrom = -1;
    static constexpr int64_t kReadAhead = 64;
    uint64_t m_orderStamp = 0;
    static constexpr int64_t kMarkStride = 1024;
    mutable std::vector<uint64_t> m_marks;
    mutable int64_t m_marksStamp = -1;
};

}
