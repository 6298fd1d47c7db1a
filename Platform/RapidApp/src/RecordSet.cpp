/*
 * Walks an ODBC result forward, holding one row at a time as text. The constructor already fetches
 * the first row, so a caller tests for the end before calling MoveNext and reads fields by an
 * index that starts at 1.
 */
#include "RapidApp/RecordSet.h"

#include "ODBCHandles.h"

namespace RapidApp {

namespace {

// Collects a column of any length in pieces, as each SQLGetData call goes on where the last one
// stopped: 2500 bytes arrive as 1023, 1023 and 454. NULL ends the loop at once and comes back as
// an empty string.
std::string ReadColumn(SQLHSTMT stmt, int column)
{
    std::string value;
    char buffer[1024];
    for (;;) {
        SQLLEN length = 0;
        SQLRETURN rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer,
                                  sizeof buffer, &length);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc) || length == SQL_NULL_DATA)
            break;
        // Truncated: the buffer is full but for its terminating zero.
        size_t got = (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof buffer))
                         ? sizeof buffer - 1 : static_cast<size_t>(length);
        value.append(buffer, got);
        if (rc == SQL_SUCCESS)
            break;
    }
    return value;
}

}

RecordSet::RecordSet(std::shared_ptr<ODBCStatement> statement) : m_statement(std::move(statement))
{
    SQLSMALLINT columns = 0;
    if (SQL_SUCCEEDED(SQLNumResultCols(m_statement->stmt, &columns)))
        m_fieldCount = columns;
    MoveNext();
}

RecordSet::~RecordSet() = default;

void RecordSet::MoveNext()
{
    if (!m_statement || m_statement->stmt == SQL_NULL_HSTMT) {
        m_eof = true;
        return;
    }
    m_row.clear();
    // A fetch error ends the set just as the end of the data does.
    m_eof = !SQL_SUCCEEDED(SQLFetch(m_statement->stmt));
    if (m_eof)
        return;
    // Read in column order: some drivers hand each column out only once.
    for (int column = 1; column <= m_fieldCount; ++column)
        m_row.push_back(ReadColumn(m_statement->stmt, column));
}

std::string RecordSet::IdxField(int column) const
{
    if (m_eof || column < 1 || column > static_cast<int>(m_row.size()))
        return {};
    return m_row[static_cast<size_t>(column - 1)];
}

}
