#pragma once

#include <memory>
#include <string>
#include <vector>

namespace RapidApp {

struct ODBCStatement;

// The rows of a select, read forwards. Columns count from 1.
class RecordSet {
public:
    explicit RecordSet(std::shared_ptr<ODBCStatement> statement);
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    // True when there is no current row; an empty result is at its end at once.
    // (The framework's EOF: that name is taken by the C library's macro.)
    bool Eof() const { return m_eof; }
    int FieldCount() const { return m_fieldCount; }
    // The column's value as text; empty for NULL or a column out of range.
    std::string IdxField(int column) const;
    void MoveNext();

private:
    std::shared_ptr<ODBCStatement> m_statement;
    std::vector<std::string> m_row;
    int m_fieldCount = 0;
    bool m_eof = true;
};

}
