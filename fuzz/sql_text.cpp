// The query builder's reading of statement text the user typed: tokens,
// clauses and the insertions into them. A value put into a comparison
// stays one literal token, and a quoted name one name, whatever they hold.
#include "FuzzSupport.h"

#include "Trellis/ODBCXSqlString.h"
#include "Trellis/TNSimpleODBC.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::u16string text = unistring::FromUTF8(std::string(reinterpret_cast<const char*>(data), size)).str();

    ODBCXSqlString sql(text);
    std::u16string token;
    size_t tokens = 0;
    for (size_t pos = 0; sql.ParseNextToken(pos, token); ++tokens)
        TN_FUZZ_CHECK(!token.empty() && pos <= text.size());
    for (const char16_t* keyword : { kSqlStrSelect, kSqlStrFrom, kSqlStrWhere, kSqlStrOrderBy }) {
        const size_t after = sql.ScanAfter(keyword);
        if (after != ODBCXString::npos)
            TN_FUZZ_CHECK(sql.ScanToNextKeyword(after, true) <= text.size());
    }
    ProhibitedSQL(unistring(text));
    sql.AddColumn(u"Referrals", u"Name");
    sql.AddTable(u"Towns");
    sql.AddWhereExpression(u"\"Referrals\".\"Visits\" > 2", u"AND");
    sql.IsWhereClauseEmpty();
    sql.RemoveTrailingWhiteSpace();

    for (bool isChar : { true, false }) {
        const std::u16string literal = ODBCXSqlString::ReplaceOp(u"^1", text, isChar, false);
        ODBCXSqlString one(literal);
        size_t pos = 0;
        if (literal != text) {
            TN_FUZZ_CHECK(one.ParseNextToken(pos, token) && token == literal && pos == literal.size());
        }
    }
    // A name stays one quoted token.
    const std::u16string quoted = ODBCXSqlString::QuoteIdentifier(text, u'"');
    ODBCXSqlString name(quoted);
    size_t at = 0;
    TN_FUZZ_CHECK(name.ParseNextToken(at, token) && token == quoted && at == quoted.size());
    return 0;
}
