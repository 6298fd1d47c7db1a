#pragma once

#include "Plinth/unistring.h"

#include <cstddef>
#include <string>

namespace Vireo {

// Keyword texts of the statements the query builder writes.
inline constexpr char16_t kSqlStrSelect[] = u"SELECT";
inline constexpr char16_t kSqlStrFrom[] = u"FROM";
inline constexpr char16_t kSqlStrWhere[] = u"WHERE";
inline constexpr char16_t kSqlStrOrderBy[] = u"ORDER BY";
inline constexpr char16_t kSqlStrDistinct[] = u"DISTINCT";
inline constexpr char16_t kSqlStrDescending[] = u"DESC";
// Lines of a statement end as a text field's do.
inline constexpr char16_t kSqlStrNewLine[] = u"\r";
// The operand placeholders of the comparison templates.
inline constexpr char16_t kSqlOperandQuoteStr[] = u"^1";
inline constexpr char16_t kSqlOperandQuoteStr2[] = u"^2";
inline constexpr char16_t sString_CommaSpace[] = u", ";

// Text of an SQL statement with the searches the query builder makes in it.
class ODBCXString {
public:
    static constexpr size_t npos = std::u16string::npos;

    ODBCXString() = default;
    explicit ODBCXString(std::u16string text) : m_text(std::move(text)) {}

    const std::u16string& Text() const { return m_text; }
    void SetText(std::u16string text) { m_text = std::move(text); }
    size_t Length() const { return m_text.size(); }

    // The position after the keyword (a whole word, any case) at or after
    // from, or npos.
    size_t ScanAfter(std::u16string_view keyword, size_t from = 0) const;
    // The position of the text at or after from, or npos.
    size_t Search(std::u16string_view what, size_t from = 0) const { return m_text.find(what, from); }
    size_t ScanReverse(char16_t c) const { return m_text.rfind(c); }
    void Insert(size_t at, std::u16string_view what) { m_text.insert(at, what); }
    // Replaces the first occurrence of what at or after from; false when there is none.
    bool Replace(std::u16string_view what, std::u16string_view with, size_t from = 0);
    static std::u16string Strip(std::u16string_view text, char16_t c);
    static std::u16string TruncateAt(std::u16string_view text, char16_t c);
    static bool CompareNoCase(std::u16string_view a, std::u16string_view b);

protected:
    std::u16string m_text;
};

// The statement with its clauses: tokens, keywords and the insertions the
// query builder makes. Identifiers are written between the source's quote
// character; values become literals with their quotes doubled.
class ODBCXSqlString : public ODBCXString {
public:
    using ODBCXString::ODBCXString;

    void SetQuoteChar(char16_t q) { m_quote = q; }
    char16_t GetQuoteChar() const { return m_quote; }

    // The next token at or after pos (blanks and commas between tokens are
    // skipped): a name, qualified or quoted, a literal, or one other
    // character. pos moves past it; false at the end.
    bool ParseNextToken(size_t& pos, std::u16string& token) const;
    // The start of the next clause keyword at or after pos, or the end.
    size_t ScanToNextKeyword(size_t pos, bool clausesOnly) const;
    static bool IsSqlKeyword(std::u16string_view token, bool clausesOnly);
    static bool IsSqlOtherKeyWord(std::u16string_view token);
    static bool IsOrderToken(std::u16string_view token);
    static bool IsWhiteSpace(char16_t c);
    static bool IsTokenChar(char16_t c);

    // The name between quote characters, each quote character in it
    // doubled: a name the source reports cannot end its quotes.
    static std::u16string QuoteIdentifier(std::u16string_view name, char16_t q);
    // Q name Q for every part of a dotted name.
    std::u16string AddBracketQuotes(std::u16string_view name) const;
    // The column of a select item naming the table (table.column), or false.
    bool TableMatch(std::u16string_view token, std::u16string_view table, std::u16string& column) const;

    // The column of the table joins the select list (a new statement when
    // there is none); the table joins the FROM clause.
    void AddColumn(std::u16string_view table, std::u16string_view column);
    void AddTable(std::u16string_view table);
    // The expression joins the WHERE clause, after the connective when
    // the clause holds criteria already.
    void AddWhereExpression(std::u16string_view expression, std::u16string_view connective);
    bool IsWhereClauseEmpty() const;
    void RemoveTrailingWhiteSpace();

    // The template with its placeholder replaced by the value as a literal:
    // for a character column (or a value that is not a number) between
    // single quotes, inner quotes doubled, N in front when needN.
    static std::u16string ReplaceOp(std::u16string_view templ, std::u16string_view value, bool isChar, bool needN);
    static std::u16string ReplaceOps(std::u16string_view templ, std::u16string_view value1, std::u16string_view value2,
        bool isChar, bool needN);
    static std::u16string Literal(std::u16string_view value, bool isChar, bool needN);

private:
    // The end of the clause that starts after keyword, and its start; false without the keyword.
    bool Clause(std::u16string_view keyword, size_t& start, size_t& end) const;
    size_t LastNonBlankBefore(size_t end, size_t start) const;

    char16_t m_quote = u'"';
};

}
