#pragma once

#include "Stratum/DBField.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSortSpec.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {

namespace sql {
class Stmt;
}

// A position in a row set. Rows are read a page at a time (kPrefetch
// record ids), never the whole set.
class DBCursor {
public:
    static constexpr int64_t kPrefetch = 50;

    explicit DBCursor(DBRowSetPtr rows);
    virtual ~DBCursor() = default;

    const DBRowSetPtr& GetRowSet() const { return m_rows; }
    DBTableProxy& GetProxy() const { return m_rows->GetProxy(); }
    // Offset of the current row from 1; 0 when on no row.
    int64_t GetRowOffset() const { return m_index + 1; }
    bool SetRowOffset(int64_t offset);
    // Moves to a record of the set; false when it is not in it.
    bool Set(const DBRowKey& rid);
    bool Next();
    bool Prev();
    // Moves on only within the current group of a sorted set: the next row
    // must hold the current row's values of the sort's entries but the
    // last `depth` (depth = entry count: any next row). False, and no move,
    // otherwise.
    bool NextInGroup(const DBSortSpec& spec, size_t depth);
    bool IsValid() const { return m_index >= 0 && m_rid != 0; }
    DBRowKey GetRow() const { return DBRowKey(m_rid); }
    uint64_t GetRowID() const { return m_rid; }
    DBError GetField(uint64_t field, int16_t repetition, DBData& out) const;
    // Forgets prefetched rows (after the set changed).
    void Refresh() { m_page.clear(); }

protected:
    // The next read of a value reads the page again (another connection's
    // commit shows only in a new read of this one).
    void ForgetValues() const { m_stamp = -1; }

private:
    bool Load(int64_t index);
    // Stored values of the page's records, read in one query and kept while
    // the file is unchanged. Text stays UTF-8 until a field is asked for.
    bool CachedValue(uint64_t field, int16_t repetition, DBData& out) const;
    void ReadPage() const;
    bool ReadTablePage(int64_t index);
    // The stored columns (setting m_columns) as a select list after rid.
    std::string ColumnList() const;
    void ReadCells(sql::Stmt& st) const;
    struct Cell {
        bool null = true;
        double number = 0;
        std::string utf8;
    };
    struct Column {
        uint64_t field;
        int16_t repetition;
        DBDataType type;
    };
    DBRowSetPtr m_rows;
    mutable std::vector<Column> m_columns;
    // Record ids of the page in ascending order, with their cells row by row.
    mutable std::vector<uint64_t> m_cachedRids;
    mutable std::vector<Cell> m_cells;
    // Where the last value asked for was found: the next is most often of
    // the same record, in the next column.
    mutable size_t m_lastRow = 0;
    mutable size_t m_lastColumn = 0;
    mutable int64_t m_stamp = -1;
    int64_t m_index = -1;
    uint64_t m_rid = 0;
    int64_t m_pageStart = 0;
    std::vector<uint64_t> m_page;
    // The set's order the page was read in.
    uint64_t m_pageOrder = 0;
};

// A cursor that edits its record: Open locks it against other users,
// changes are kept until Commit writes them in one savepoint (or Abort
// drops them); either releases the lock.
class DBRecordCursor : public DBCursor {
public:
    using DBCursor::DBCursor;
    ~DBRecordCursor() override;

    DBError Open();
    bool IsOpen() const { return m_open; }
    DBError SetField(uint64_t field, int16_t repetition, const DBData& value);
    // Reads the pending value when the record is being edited.
    DBError GetField(uint64_t field, int16_t repetition, DBData& out) const;
    DBError Commit();
    void Abort();

private:
    bool m_open = false;
    uint64_t m_openRid = 0;
    std::map<std::pair<uint64_t, int16_t>, DBData> m_pending;
};

}
