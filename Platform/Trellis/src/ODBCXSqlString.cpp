/*
 * Edits an SQL text in place and builds the quoted names and literals that go into it. There is no
 * parse tree: Clause finds a keyword with ScanAfter and the clause's end with ScanToNextKeyword,
 * and the Add methods insert at the last non-blank character between them. Offsets from Clause
 * hold only until the next insertion, so each edit looks its clause up again. ReplaceOp and
 * ReplaceOps work apart from that text, filling operand placeholders in a template with literals.
 */
#include "Trellis/ODBCXSqlString.h"

#include "Plinth/unistring.h"

#include <array>

namespace Vireo {

namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Everything from 0x80 up counts as part of a word, so names in other scripts are not split and a
// keyword is not found inside them.
bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c >= 0x80;
}

// These words end a clause. The second list counts only when the caller of IsSqlKeyword does not
// ask for clauses alone.
constexpr std::array<std::u16string_view, 8> kClauseKeywords { u"SELECT", u"FROM", u"WHERE", u"GROUP", u"HAVING",
    u"ORDER", u"UNION", u"LIMIT" };
constexpr std::array<std::u16string_view, 14> kOtherKeywords { u"AND", u"OR", u"NOT", u"AS", u"ON", u"JOIN", u"INNER",
    u"LEFT", u"RIGHT", u"OUTER", u"BY", u"DISTINCT", u"ALL", u"TOP" };

bool OneOf(std::u16string_view token, auto const& words)
{
    for (std::u16string_view w : words)
        if (ODBCXString::CompareNoCase(token, w))
            return true;
    return false;
}

// The whole value must be a number: "-1.5e3", ".5" and "5." pass, while an empty text, "-", "1e"
// and " 1" do not.
bool IsNumber(std::u16string_view v)
{
    size_t i = 0;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9')
        ++i, digits = true;
    if (i < v.size() && v[i] == u'.') {
        ++i;
        while (i < v.size() && v[i] >= u'0' && v[i] <= u'9')
            ++i, digits = true;
    }
    if (digits && i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
        ++i;
        if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
            ++i;
        bool exponent = false;
        while (i < v.size() && v[i] >= u'0' && v[i] <= u'9')
            ++i, exponent = true;
        // Once an e has been read, digits must follow it, whatever came before.
        digits = exponent;
    }
    return digits && i == v.size();
}

std::u16string ReplaceAll(std::u16string text, std::u16string_view what, std::u16string_view with)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}

// Returns the offset just behind the first whole-word match outside quotes, or npos. Case is
// ignored, and a space in the keyword matches any run of white space. The scan starts as unquoted,
// so from must not lie inside a quoted part.
size_t ODBCXString::ScanAfter(std::u16string_view keyword, size_t from) const
{
    char16_t quote = 0;
    for (size_t i = from; i < m_text.size(); ++i) {
        const char16_t c = m_text[i];
        if (quote) {
            // A doubled quote closes and reopens at once, so 'it''s' needs no case of its own.
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            quote = c == u'[' ? u']' : c;
            continue;
        }
        // Together with the test after the match, this keeps FROM from being found in XFROM or
        // FROMAGE.
        if (i > 0 && IsWordChar(m_text[i - 1]))
            continue;
        size_t j = i, k = 0;
        while (k < keyword.size() && j < m_text.size()) {
            if (keyword[k] == u' ') {
                if (!ODBCXSqlString::IsWhiteSpace(m_text[j]))
                    break;
                while (j < m_text.size() && ODBCXSqlString::IsWhiteSpace(m_text[j]))
                    ++j;
                ++k;
            } else if (Upper(m_text[j]) == Upper(keyword[k])) {
                ++j, ++k;
            } else {
                break;
            }
        }
        if (k == keyword.size() && (j == m_text.size() || !IsWordChar(m_text[j])))
            return j;
    }
    return npos;
}

bool ODBCXString::Replace(std::u16string_view what, std::u16string_view with, size_t from)
{
    const size_t at = m_text.find(what, from);
    if (at == npos)
        return false;
    m_text.replace(at, what.size(), with);
    return true;
}

std::u16string ODBCXString::Strip(std::u16string_view text, char16_t c)
{
    std::u16string out;
    for (char16_t x : text)
        if (x != c)
            out += x;
    return out;
}

// Without the character, find gives npos and the whole text is returned.
std::u16string ODBCXString::TruncateAt(std::u16string_view text, char16_t c)
{
    return std::u16string(text.substr(0, text.find(c)));
}

bool ODBCXString::CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    return StringCaseCompare(a, b) == 0;
}

bool ODBCXSqlString::IsWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool ODBCXSqlString::IsTokenChar(char16_t c)
{
    return IsWordChar(c) || c == u'.' || c == u'$' || c == u'#' || c == u'@';
}

// Reads one token from pos and leaves pos behind it. Blanks and commas are skipped and never
// returned, quotes stay in the token, and any other sign is a token by itself. With a double quote
// as m_quote, "My Table".id is a single token. At the end of the text it returns false and leaves
// token as it was.
bool ODBCXSqlString::ParseNextToken(size_t& pos, std::u16string& token) const
{
    while (pos < m_text.size() && (IsWhiteSpace(m_text[pos]) || m_text[pos] == u','))
        ++pos;
    if (pos >= m_text.size())
        return false;
    const size_t start = pos;
    // A doubled closing quote belongs to the content. Without a closing quote the token runs to
    // the end of the text.
    auto quoted = [&](char16_t close) {
        ++pos;
        while (pos < m_text.size()) {
            if (m_text[pos] == close) {
                if (pos + 1 < m_text.size() && m_text[pos + 1] == close) {
                    pos += 2;
                    continue;
                }
                ++pos;
                return;
            }
            ++pos;
        }
    };
    if (m_text[pos] == u'\'') {
        quoted(u'\'');
    } else if (m_text[pos] == m_quote || IsTokenChar(m_text[pos])) {
        // A name: quoted and plain parts joined by full stops.
        while (pos < m_text.size()) {
            if (m_text[pos] == m_quote)
                quoted(m_quote);
            else if (IsTokenChar(m_text[pos]))
                while (pos < m_text.size() && IsTokenChar(m_text[pos]))
                    ++pos;
            else
                break;
            if (pos < m_text.size() && m_text[pos] != m_quote && !IsTokenChar(m_text[pos]))
                break;
        }
    } else {
        ++pos;
    }
    token = m_text.substr(start, pos - start);
    return true;
}

// Returns where the next keyword begins, or the text's length if there is none. A name quoted with
// m_quote is not taken for a keyword, since its token still has the quotes.
size_t ODBCXSqlString::ScanToNextKeyword(size_t pos, bool clausesOnly) const
{
    std::u16string token;
    for (size_t at = pos;;) {
        // ParseNextToken moves past the token, so its start is worked out first by the same
        // skipping.
        size_t before = at;
        while (before < m_text.size() && (IsWhiteSpace(m_text[before]) || m_text[before] == u','))
            ++before;
        if (!ParseNextToken(at, token))
            return m_text.size();
        if (IsSqlKeyword(token, clausesOnly))
            return before;
    }
}

bool ODBCXSqlString::IsSqlKeyword(std::u16string_view token, bool clausesOnly)
{
    return OneOf(token, kClauseKeywords) || (!clausesOnly && OneOf(token, kOtherKeywords));
}

bool ODBCXSqlString::IsSqlOtherKeyWord(std::u16string_view token)
{
    return CompareNoCase(token, u"DISTINCT") || CompareNoCase(token, u"ALL") || CompareNoCase(token, u"TOP");
}

bool ODBCXSqlString::IsOrderToken(std::u16string_view token)
{
    return CompareNoCase(token, u"ASC") || CompareNoCase(token, u"DESC");
}

// A quote character within the name is doubled: a"b becomes "a""b".
std::u16string ODBCXSqlString::QuoteIdentifier(std::u16string_view name, char16_t q)
{
    std::u16string out(1, q);
    for (char16_t c : name) {
        out += c;
        if (c == q)
            out += c;
    }
    return out + q;
}

// Quotes the pieces between full stops one by one, so dbo.orders becomes "dbo"."orders" when
// m_quote is a double quote.
std::u16string ODBCXSqlString::AddBracketQuotes(std::u16string_view name) const
{
    std::u16string out;
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find(u'.', start);
        out += QuoteIdentifier(name.substr(start, dot == npos ? npos : dot - start), m_quote);
        if (dot == npos)
            return out;
        out += u'.';
        start = dot + 1;
    }
}

// Splits the token at its last full stop and compares the left side, without quotes or case, with
// the table name up to its first full stop. The token "Orders"."id" matches the table orders and
// gives the column id. An empty column is no match.
bool ODBCXSqlString::TableMatch(std::u16string_view token, std::u16string_view table, std::u16string& column) const
{
    const std::u16string plain = Strip(token, m_quote);
    const size_t dot = plain.rfind(u'.');
    if (dot == npos || !CompareNoCase(std::u16string_view(plain).substr(0, dot), TruncateAt(table, u'.')))
        return false;
    column = plain.substr(dot + 1);
    return !column.empty();
}

// The range starts right behind the keyword and ends at the next clause keyword: in "SELECT a FROM
// t" the select list is 6 to 9.
bool ODBCXSqlString::Clause(std::u16string_view keyword, size_t& start, size_t& end) const
{
    start = ScanAfter(keyword);
    if (start == npos)
        return false;
    end = ScanToNextKeyword(start, true);
    return true;
}

// Inserting here keeps the blanks or line break before the next clause. It never goes below start,
// so a result equal to start means an empty clause.
size_t ODBCXSqlString::LastNonBlankBefore(size_t end, size_t start) const
{
    while (end > start && IsWhiteSpace(m_text[end - 1]))
        --end;
    return end;
}

// Adds the column to the select list and then makes sure its table is listed. In "SELECT a FROM
// t", adding b of t gives SELECT a, "t"."b" FROM t. A column that is already there is added again.
void ODBCXSqlString::AddColumn(std::u16string_view table, std::u16string_view column)
{
    std::u16string item = AddBracketQuotes(TruncateAt(table, u'.'));
    item += u'.';
    item += QuoteIdentifier(column, m_quote);
    size_t start = 0, end = 0;
    if (!Clause(kSqlStrSelect, start, end)) {
        // A hand-written text of another kind is left as it is.
        for (char16_t c : m_text)
            if (!IsWhiteSpace(c))
                return;
        m_text = std::u16string(kSqlStrSelect) + u" " + item;
    } else {
        const size_t at = LastNonBlankBefore(end, start);
        Insert(at, (at == start ? u" " : u", ") + item);
    }
    AddTable(table);
}

void ODBCXSqlString::AddTable(std::u16string_view table)
{
    const std::u16string name = TruncateAt(table, u'.');
    const std::u16string quoted = AddBracketQuotes(name);
    size_t start = 0, end = 0;
    if (Clause(kSqlStrFrom, start, end)) {
        std::u16string token;
        for (size_t pos = start; pos < end && ParseNextToken(pos, token);)
            if (pos <= end && CompareNoCase(Strip(token, m_quote), name))
                return;
        const size_t at = LastNonBlankBefore(end, start);
        Insert(at, (at == start ? u" " : u", ") + quoted);
        return;
    }
    // A new FROM clause goes right after the select list, and without one nothing is added.
    if (!Clause(kSqlStrSelect, start, end))
        return;
    Insert(LastNonBlankBefore(end, start), std::u16string(kSqlStrNewLine) + kSqlStrFrom + u" " + quoted);
}

// The connective is used only when the WHERE clause already has content: "x=1" with AND and "y=2"
// becomes "x=1 AND y=2".
void ODBCXSqlString::AddWhereExpression(std::u16string_view expression, std::u16string_view connective)
{
    size_t first = 0, last = expression.size();
    while (first < last && IsWhiteSpace(expression[first]))
        ++first;
    while (last > first && IsWhiteSpace(expression[last - 1]))
        --last;
    const std::u16string expr(expression.substr(first, last - first));
    size_t start = 0, end = 0;
    if (Clause(kSqlStrWhere, start, end)) {
        const size_t at = LastNonBlankBefore(end, start);
        Insert(at, at == start ? u" " + expr : u" " + std::u16string(connective) + u" " + expr);
        return;
    }
    size_t at = LastNonBlankBefore(m_text.size(), 0);
    // A new WHERE must stand before any GROUP or ORDER, so it follows the FROM clause. The end of
    // the text serves only when there is no FROM.
    if (Clause(kSqlStrFrom, start, end))
        at = LastNonBlankBefore(end, start);
    Insert(at, std::u16string(kSqlStrNewLine) + kSqlStrWhere + u" " + expr);
}

// True both without a WHERE and with one that is followed only by blanks.
bool ODBCXSqlString::IsWhereClauseEmpty() const
{
    size_t start = 0, end = 0;
    return !Clause(kSqlStrWhere, start, end) || LastNonBlankBefore(end, start) == start;
}

void ODBCXSqlString::RemoveTrailingWhiteSpace() { m_text.resize(LastNonBlankBefore(m_text.size(), 0)); }

// Only a non-character value that reads as a number goes in bare. Anything else is quoted with its
// apostrophes doubled, so O'Neil becomes 'O''Neil', with an N in front if asked for.
std::u16string ODBCXSqlString::Literal(std::u16string_view value, bool isChar, bool needN)
{
    if (!isChar && IsNumber(value))
        return std::u16string(value);
    std::u16string out = needN ? u"N'" : u"'";
    for (char16_t c : value) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    return out + u"'";
}

std::u16string ODBCXSqlString::ReplaceOp(std::u16string_view templ, std::u16string_view value, bool isChar, bool needN)
{
    return ReplaceAll(std::u16string(templ), kSqlOperandQuoteStr, Literal(value, isChar, needN));
}

std::u16string ODBCXSqlString::ReplaceOps(std::u16string_view templ, std::u16string_view value1,
    std::u16string_view value2, bool isChar, bool needN)
{
    // Both literals are made before either is put in, so that a value
    // holding a placeholder stays text.
    const std::u16string first = Literal(value1, isChar, needN), second = Literal(value2, isChar, needN);
    std::u16string out;
    const std::u16string t(templ);
    // One pass over the template, in which inserted text is not looked at again. The steps of 2
    // depend on both placeholders being two characters long.
    for (size_t i = 0; i < t.size();) {
        if (t.compare(i, 2, kSqlOperandQuoteStr) == 0) {
            out += first;
            i += 2;
        } else if (t.compare(i, 2, kSqlOperandQuoteStr2) == 0) {
            out += second;
            i += 2;
        } else {
            out += t[i++];
        }
    }
    return out;
}

}
