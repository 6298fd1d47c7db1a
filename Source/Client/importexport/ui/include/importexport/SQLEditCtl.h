#pragma once

#include "dialogs/CTNEditCtl.h"

#include "Trellis/ODBCXSqlString.h"

class ODBCOrderbySelListData;

// The statement field of the query builder's pages. Every operation takes
// the field's text first (hand edits included), works on it and writes
// the result back.
class SQLEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(SQLEditCtl)
public:
    SQLEditCtl() = default;

    void SetQuoteChar(char16_t q);
    char16_t GetQuoteChar() const { return m_quote; }
    Vireo::ODBCXSqlString& GetSql() { return m_sql; }
    void SetSqlText(const Vireo::unistring& text) { m_sql.SetText(text.str()); }

    void SyncString();
    void SyncField();
    Vireo::unistring GetString() const;

    void AddColumn(const Vireo::unistring& table, const Vireo::unistring& column);
    bool IsColumnSelected(const Vireo::unistring& table, const Vireo::unistring& column);
    bool GetSelectedTable(int n, Vireo::unistring& out);
    bool GetSelectedColumn(int n, const Vireo::unistring& table, Vireo::unistring& out);
    // The chosen rows go to the end of the ORDER BY clause with their
    // orders; a column already there moves.
    void AddOrderByColumns(const ODBCOrderbySelListData& list);

private:
    Vireo::ODBCXSqlString m_sql;
    char16_t m_quote = u'"';
};
