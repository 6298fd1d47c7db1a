/*
 * Edits a SELECT statement that exists twice: as the text of the dialog control and as m_sql, on
 * which the parsing works. SyncString copies the control into m_sql and SyncField copies m_sql
 * back. The methods that add columns pull first, change m_sql and then push, so typed text
 * survives. The lookup methods read m_sql as it stands, so a caller must sync beforehand if the
 * user may have typed.
 */
#include "importexport/SQLEditCtl.h"

#include "importexport/ODBCOrderbySelListData.h"

#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(SQLEditCtl, CTNEditCtl)

using Vireo::ODBCXSqlString;

void SQLEditCtl::SetQuoteChar(char16_t q)
{
    // Kept here too because the lookups strip quotes from tokens themselves.
    m_quote = q;
    m_sql.SetQuoteChar(q);
}

Vireo::unistring SQLEditCtl::GetString() const
{
    // Without a view there is no control to read, and the result is an empty string.
    return GetView() ? GetView()->GetCtlText(int(GetDlgCtrlID())) : Vireo::unistring();
}

void SQLEditCtl::SyncString() { m_sql.SetText(GetString().str()); }

void SQLEditCtl::SyncField()
{
    if (GetView())
        GetView()->SetCtlText(int(GetDlgCtrlID()), Vireo::unistring(m_sql.Text()));
}

void SQLEditCtl::AddColumn(const Vireo::unistring& table, const Vireo::unistring& column)
{
    SyncString();
    // A column that is already selected leaves the control's text untouched.
    if (IsColumnSelected(table, column))
        return;
    m_sql.AddColumn(table.str(), column.str());
    SyncField();
}

bool SQLEditCtl::IsColumnSelected(const Vireo::unistring& table, const Vireo::unistring& column)
{
    const std::u16string cut = ODBCXSqlString::TruncateAt(table.str(), u'.');
    size_t pos = m_sql.ScanAfter(Vireo::kSqlStrSelect);
    if (pos == ODBCXSqlString::npos)
        return false;
    const size_t end = m_sql.ScanToNextKeyword(pos, true);
    std::u16string token;
    while (pos < end && m_sql.ParseNextToken(pos, token) && !ODBCXSqlString::IsSqlKeyword(token, true)) {
        // A token that strips to Orders.Total is split at its last dot: Orders must equal the cut
        // table name exactly, while Total goes through CompareNoCase. A token without a dot is
        // passed over, so an unqualified column doesn't count as selected.
        const std::u16string plain = ODBCXSqlString::Strip(token, m_quote);
        const size_t dot = plain.rfind(u'.');
        if (dot == std::u16string::npos)
            continue;
        if (plain.compare(0, dot, cut) == 0 && dot == cut.size()
            && ODBCXSqlString::CompareNoCase(std::u16string_view(plain).substr(dot + 1), column.str()))
            return true;
    }
    return false;
}

bool SQLEditCtl::GetSelectedTable(int n, Vireo::unistring& out)
{
    // n counts from zero, so n = 1 needs two tokens after FROM. The call fails if the tokens run
    // out, if reading went past the next keyword or if the last token is itself a keyword; out is
    // then left unchanged.
    size_t pos = m_sql.ScanAfter(Vireo::kSqlStrFrom);
    if (pos == ODBCXSqlString::npos)
        return false;
    const size_t end = m_sql.ScanToNextKeyword(pos, true);
    std::u16string token;
    int read = 0;
    for (int j = 0; j <= n; ++j) {
        if (!m_sql.ParseNextToken(pos, token))
            break;
        ++read;
    }
    if (read < n + 1 || pos > end || ODBCXSqlString::IsSqlKeyword(token, true))
        return false;
    out = Vireo::unistring(ODBCXSqlString::Strip(token, m_quote));
    return true;
}

bool SQLEditCtl::GetSelectedColumn(int n, const Vireo::unistring& table, Vireo::unistring& out)
{
    const size_t from = m_sql.ScanAfter(Vireo::kSqlStrFrom);
    const std::u16string& text = m_sql.Text();
    size_t hit = std::u16string::npos, at = 0;
    // Finds occurrence n + 1 of the table name by a case-sensitive text search. A hit at or after
    // the FROM position ends the search, so only the select list counts.
    for (int j = 0; j <= n; ++j) {
        hit = text.find(table.str(), at);
        if (hit == std::u16string::npos || (from != ODBCXSqlString::npos && hit >= from))
            return false;
        at = hit + table.size();
    }
    // From the start of the name: the whole select item.
    size_t pos = hit;
    // Stopping at a blank or comma takes in what stands directly before the name, such as an
    // opening quote, so the parser gets the item from its beginning.
    while (pos > 0 && !ODBCXSqlString::IsWhiteSpace(text[pos - 1]) && text[pos - 1] != u',')
        --pos;
    std::u16string token;
    if (!m_sql.ParseNextToken(pos, token))
        return false;
    const std::u16string plain = ODBCXSqlString::Strip(token, m_quote);
    const size_t dot = plain.find(u'.');
    if (dot == std::u16string::npos)
        return false;
    out = Vireo::unistring(plain.substr(dot + 1));
    return true;
}

void SQLEditCtl::AddOrderByColumns(const ODBCOrderbySelListData& list)
{
    SyncString();
    // start and end enclose the existing sort list. If there is no ORDER BY, the clause is
    // appended and both mark the end of the text, an empty list.
    size_t start = m_sql.ScanAfter(Vireo::kSqlStrOrderBy), end = 0;
    if (start != ODBCXSqlString::npos) {
        end = m_sql.ScanToNextKeyword(start, true);
    } else {
        m_sql.RemoveTrailingWhiteSpace();
        const std::u16string clause = std::u16string(Vireo::kSqlStrNewLine) + Vireo::kSqlStrOrderBy + u" ";
        m_sql.Insert(m_sql.Length(), clause);
        start = end = m_sql.Length();
    }
    // The copy is taken after a possible insert, so start and end are valid offsets in it. From
    // here on, each erase or insert before the end of the list must move end by the same amount.
    std::u16string text = m_sql.Text();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::u16string item = m_sql.AddBracketQuotes(list.GetItemText(row, 0).str());
        bool separate = end != start;
        // An item already in the list is removed and added again at the end, so writing the same
        // columns twice changes their order and direction but doesn't repeat them.
        const size_t found = start < end ? text.find(item, start) : std::u16string::npos;
        if (found != std::u16string::npos && found < end) {
            // The item goes with its blanks, its order and its comma.
            size_t stop = found + item.size();
            auto blanks = [&] {
                while (stop < end && ODBCXSqlString::IsWhiteSpace(text[stop]))
                    ++stop;
            };
            blanks();
            size_t word = stop;
            while (word < end && ODBCXSqlString::IsTokenChar(text[word]))
                ++word;
            if (ODBCXSqlString::IsOrderToken(std::u16string_view(text).substr(stop, word - stop))) {
                stop = word;
                blanks();
            }
            bool comma = false;
            if (stop < end && text[stop] == u',') {
                comma = true;
                ++stop;
                blanks();
            }
            text.erase(found, stop - found);
            end -= stop - found;
            // Whether a separator is needed depends on the comma that was removed. Taking A from
            // "A, B" leaves "B", which needs one before A returns; taking B leaves "A, ", which
            // already has it.
            separate = comma;
        }
        // Ascending needs no word, being the SQL default.
        if (list.GetOrder(row) == ODBCOrderbySelListData::kDescending)
            item += std::u16string(u" ") + Vireo::kSqlStrDescending;
        if (separate) {
            text.insert(end, Vireo::sString_CommaSpace);
            end += std::u16string_view(Vireo::sString_CommaSpace).size();
        }
        text.insert(end, item);
        end += item.size();
    }
    m_sql.SetText(text);
    m_sql.RemoveTrailingWhiteSpace();
    SyncField();
}
