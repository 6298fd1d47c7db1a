/*
 * Turns find requests and sort specs into SQLite text with numbered parameters, and registers the
 * tn_holds SQL function. A criterion's text is trimmed, classified into a Form that holds its
 * values apart from its kind, then rendered as a condition on the row alias t, or inside nested
 * EXISTS when it is on another occurrence. Criteria of a request are joined by AND, requests by
 * OR, with the omitting ones under a NOT. FindSelect wraps the result in a select and reuses kept
 * text when only the values differ. A parameter's number is its place in the shared params vector,
 * so text and vector belong together until Bind passes the values to the statement.
 */
#include "FindSql.h"

#include "CollatorVersion.h"
#include "Sql.h"
#include "VisibleRows.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"
#include "Plinth/TextBuffer.h"

#include <cmath>

namespace Vireo::findsql {

namespace {

// Returns the placeholder by number, counted from 1: the third value pushed is "?3". Explicit
// numbers let the pieces of SQL be put together in another order than the one in which their
// values were added.
std::string Param(std::vector<SqlParam>& params, SqlParam v)
{
    params.push_back(std::move(v));
    return sql::Cat("?", std::to_string(params.size()));
}

unistring Trim(const unistring& s)
{
    // Only spaces and tabs are cut. A text of nothing else moves b up to e, so the second loop
    // stops at once and the result is empty.
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.substr(b, e - b);
}

// Splits "a..b", "a...b" or "a…b".
bool SplitRange(const unistring& t, unistring& lo, unistring& hi)
{
    // The ellipsis character is tried first and is one unit long. Otherwise the first ".." counts,
    // widened to three when another dot follows: "1...5" is found at 1 with length 3, giving "1"
    // and "5", where a length of 2 would leave ".5" as the upper end.
    size_t p = t.find(u"\u2026");
    size_t len = 1;
    if (p == unistring::npos) {
        p = t.find(u"..");
        len = 2;
        if (p != unistring::npos && p + 2 < t.size() && t[p + 2] == u'.')
            len = 3;
    }
    if (p == unistring::npos)
        return false;
    lo = Trim(t.substr(0, p));
    hi = Trim(t.substr(p + len));
    return true;
}

struct Comparison {
    const char16_t* prefix;
    const char* op;
};

// Tried in order, so the longer prefixes must stay before "<" and ">": with "<" first, "<=5" would
// be read as "<" with the value "=5". Form::op holds an index into this table, and several
// spellings can share one operator.
const Comparison kComparisons[] = {
    { u"<=", "<=" }, { u"\u2264", "<=" }, { u">=", ">=" }, { u"\u2265", ">=" },
    { u"<>", "<>" }, { u"\u2260", "<>" }, { u"<", "<" }, { u">", ">" },
};

// The value of a criterion text for a field of that type, bound as SQL.
// UTF-8 of a criterion's text; most are ASCII, narrowed in one pass.
std::string Utf8(const unistring& text)
{
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Units below 0x80 are the same single byte in UTF-8. The first one at or above it drops
        // the narrowed copy and converts the whole text instead.
        if (text[i] >= 0x80)
            return text.ToUTF8();
        out[i] = char(text[i]);
    }
    return out;
}

// Text is bound as it stands, even when empty. Other types must parse to a value that is not
// empty, or the result is false, which Criterion reports as kBadCriterion.
bool TypedParam(const unistring& text, DBDataType type, SqlParam& out)
{
    if (type == DBDataType::kText) {
        out = Utf8(text);
        return true;
    }
    DBData d;
    unistring t = text;
    // Both spellings mean the current day in local time, taken when the criterion is classified.
    // The value is bound as a parameter, so SQL text kept from an earlier day still searches for
    // the new one.
    if (type == DBDataType::kDate && (t == u"//" || t == u"today")) {
        auto now = std::time(nullptr);
        std::tm tm {};
        localtime_r(&now, &tm);
        out = int64_t(DBData::DayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
        return true;
    }
    if (d.SetAsText(t, type) || d.IsEmpty())
        return false;
    // Dates are bound as integers, as today's day number is above; numbers, times and timestamps
    // are bound as doubles.
    if (type == DBDataType::kDate)
        out = int64_t(d.GetNumber());
    else
        out = d.GetNumber();
    return true;
}

// The text with each backslash dropped and the character after it kept.
unistring Unescaped(unistring t)
{
    if (t.find(u'\\') == unistring::npos)
        return t;
    std::u16string out;
    for (size_t i = 0; i < t.size(); ++i) {
        // A backslash at the very end has nothing to protect and is kept as a character. Otherwise
        // "a\*b" becomes "a*b", and two backslashes become one.
        if (t[i] == u'\\' && i + 1 < t.size())
            ++i;
        out += t[i];
    }
    return unistring(out);
}

// A backslash makes the character after it a plain one.
bool HasWildcard(const unistring& t)
{
    // Needs the text with its backslashes still in: "a\*b" has no wildcard, but after Unescaped it
    // would seem to have one. So callers test or look for backslashes before they unescape.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\\')
            ++i;
        else if (t[i] == u'*' || t[i] == u'@' || t[i] == u'#')
            return true;
    }
    return false;
}

// What a criterion's text asks of a field of its type, its values apart:
// texts of one form make the same SQL.
struct Form {
    enum Kind : uint8_t {
        kEmpty, kAny, kNever, kRelaxed, kDuplicates, kExactGlob, kExact, kCompare, kRange, kEqual, kWordEq, kPhrase,
        kWords
    };
    Kind kind = kWords;
    // kCompare: the index in kComparisons.
    uint8_t op = 0;
    // In the order Render takes them: the lower end before the upper for kRange, and one for each
    // entry of patterns for kWords.
    std::vector<SqlParam> values;
    // kWords: whether each word is a pattern.
    std::vector<bool> patterns;
};

// The form of a trimmed criterion text; false for a value the type does
// not take.
bool Classify(const unistring& t, DBDataType type, Form& f)
{
    // The order of the tests decides the meaning. Whole-text signs such as "=" and "*" come before
    // the prefixes, "==" before the single "=", and comparisons before ranges, so "<1..5" is a
    // comparison with "1..5", which a number field then refuses if that text does not parse. What
    // no test claims ends as words for text, or as equality for other types.
    const bool text = type == DBDataType::kText;
    if (t == u"=" || t == u"==") {
        f.kind = Form::kEmpty;
        return true;
    }
    if (t == u"*") {
        f.kind = Form::kAny;
        return true;
    }
    // The engine keeps only valid dates, times and numbers.
    if (t == u"?" && !text) {
        f.kind = Form::kNever;
        return true;
    }
    // A relaxed match: the whole field, ignoring case and accents.
    if (text && t.size() > 1 && t[0] == u'~') {
        f.kind = Form::kRelaxed;
        f.values.push_back(Utf8(Trim(t.substr(1))));
        return true;
    }
    if (t == u"!") {
        f.kind = Form::kDuplicates;
        return true;
    }
    if (t.starts_with(u"==")) {
        unistring v = t.substr(2);
        // The glob value keeps its backslashes, since tn_glob is given the pattern as typed.
        // Without a live wildcard the text is unescaped and compared by equality, so "==a\*b"
        // looks for "a*b".
        if (text && HasWildcard(v)) {
            f.kind = Form::kExactGlob;
            f.values.push_back(Utf8(v));
            return true;
        }
        f.kind = Form::kExact;
        return TypedParam(text ? Unescaped(std::move(v)) : v, type, f.values.emplace_back());
    }
    for (uint8_t i = 0; i < std::size(kComparisons); ++i) {
        const Comparison& cmp = kComparisons[i];
        if (!t.starts_with(cmp.prefix))
            continue;
        f.kind = Form::kCompare;
        f.op = i;
        return TypedParam(Trim(t.substr(std::u16string_view(cmp.prefix).size())), type, f.values.emplace_back());
    }
    unistring lo, hi;
    if (SplitRange(t, lo, hi)) {
        f.kind = Form::kRange;
        f.values.resize(2);
        return TypedParam(lo, type, f.values[0]) && TypedParam(hi, type, f.values[1]);
    }
    if (!text) {
        f.kind = Form::kEqual;
        return TypedParam(t.starts_with(u"=") ? Trim(t.substr(1)) : t, type, f.values.emplace_back());
    }
    // Text: "=word" matches a whole word; a quoted phrase matches as typed;
    // otherwise every word of the criterion starts a word of the field.
    if (t.starts_with(u"=")) {
        f.kind = Form::kWordEq;
        f.values.push_back(Utf8(Trim(t.substr(1))));
        return true;
    }
    if (t.size() >= 2 && (t[0] == u'"' || t[0] == u'\u201C')) {
        // The closing quote is optional. With it, a five-unit text has end 4 and keeps the three
        // units between the quotes; without it, end is 5 and all but the opening quote is kept.
        size_t end = t.size() - ((t[t.size() - 1] == u'"' || t[t.size() - 1] == u'\u201D') ? 1 : 0);
        f.kind = Form::kPhrase;
        f.values.push_back(Utf8(t.substr(1, end - 1)));
        return true;
    }
    f.kind = Form::kWords;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == u' ')
            ++i;
        size_t start = i;
        while (i < t.size() && t[i] != u' ')
            ++i;
        if (i == start)
            break;
        // Words are split at spaces, and each adds one entry to both patterns and values: "jo*
        // smith" gives the patterns true, false and the values "jo*", "smith". Render relies on
        // the two lists having the same length.
        unistring word = t.substr(start, i - start);
        // A backslash takes the next character literally: such a word is
        // matched as typed, without wildcards.
        const bool literal = word.find(u'\\') != unistring::npos;
        // The decision is made before unescaping, as the backslashes are gone afterwards.
        if (literal)
            word = Unescaped(word);
        f.patterns.push_back(!literal && HasWildcard(word));
        f.values.push_back(Utf8(word));
    }
    return true;
}

// The SQL of a criterion of that form on the field, its values appended
// to params in the order the text names them.
std::string Render(const DBTableProxy& proxy, const DBFindRequest::Criterion& c, bool text, const Form& f,
    const std::string& row, std::vector<SqlParam>& params)
{
    std::string col = row + "." + sql::Ident(DBSchema::ColumnName(c.field, c.repetition));
    if (text)
        col = TextColumn(proxy.GetFileUser().GetHBFile(), col);
    // Put after the right-hand operand, an explicit COLLATE governs the whole comparison in
    // SQLite, whatever collation the column was declared with.
    const std::string coll = text ? " COLLATE tn_icu" : "";
    size_t next = 0;
    // Each call takes the next value and adds it to params, so the number of calls in a case must
    // match what Classify stored for that kind.
    auto value = [&] { return Param(params, f.values[next++]); };
    switch (f.kind) {
    case Form::kEmpty: return text ? "(" + col + " IS NULL OR " + col + " = '')" : col + " IS NULL";
    case Form::kAny: return text ? "(" + col + " IS NOT NULL AND " + col + " <> '')" : col + " IS NOT NULL";
    case Form::kNever: return "0 = 1";
    case Form::kRelaxed: return col + " = " + value() + " COLLATE tn_relaxed";
    case Form::kDuplicates:
        // Groups the visible rows by the field and keeps values found more than once. The
        // collation inside the subquery decides which texts count as the same value. An empty
        // field held as NULL does not match, because NULL IN (...) is not true.
        return col + " IN (SELECT " + sql::Ident(DBSchema::ColumnName(c.field, c.repetition)) + coll + " FROM "
            + sql::Ident(DBSchema::TableName(proxy.GetTable())) + VisibleRows::Where(proxy) + " GROUP BY 1 HAVING count(*) > 1)";
    case Form::kExactGlob: return "tn_glob(" + col + ", " + value() + ", 1)";
    case Form::kExact: return col + " = " + value() + coll;
    case Form::kCompare: return col + " " + kComparisons[f.op].op + " " + value() + coll;
    case Form::kRange: {
        // Taken before the expression below, since C++ does not fix the order in which the
        // operands of + are evaluated: two calls there could swap the lower and upper values.
        const std::string lo = value();
        return "(" + col + " >= " + lo + coll + " AND " + col + " <= " + value() + coll + ")";
    }
    case Form::kEqual: return col + " = " + value();
    case Form::kWordEq: return "tn_wordeq(" + col + ", " + value() + ")";
    case Form::kPhrase: return "tn_words(" + col + ", " + value() + ")";
    case Form::kWords: break;
    }
    std::string out;
    for (bool pattern : f.patterns) {
        std::string term = pattern ? "tn_glob(" + col + ", " + value() + ", 0)" : "tn_words(" + col + ", " + value() + ")";
        out += out.empty() ? term : " AND " + term;
    }
    // The parentheses keep the joined terms together when the caller adds its own AND, OR or NOT.
    return out.empty() ? "1 = 1" : "(" + out + ")";
}

// What a criterion needs of its field's definition.
struct FieldShape {
    DBDataType type = DBDataType::kText;
    bool searchable = false;
};

DBError CriterionField(const DBTableProxy& proxy, const std::map<uint64_t, DBFieldDefinition>& fields,
    const DBFindRequest::Criterion& c, FieldShape& out)
{
    const auto it = fields.find(c.field);
    if (it == fields.end())
        return proxy.FieldError(DBErr::kFieldMissing, c.field, 1);
    const DBFieldDefinition& def = it->second;
    out.type = def.dataType;
    // A field of three repetitions takes 1 to 3. Fields that are not stored are refused, and so
    // are containers.
    out.searchable = c.repetition >= 1 && c.repetition <= def.repetitions && def.IsStored()
        && def.dataType != DBDataType::kContainer;
    if (!out.searchable)
        return proxy.FieldError(DBErr::kBadCriterion, c.field, c.repetition);
    return {};
}

DBError Criterion(const DBTableProxy& proxy, const DBFindRequest::Criterion& c, const std::string& row,
    std::string& sql, std::vector<SqlParam>& params)
{
    FieldShape field;
    if (DBError e = CriterionField(proxy, proxy.Fields(), c, field))
        return e;
    Form f;
    if (!Classify(Trim(c.text), field.type, f))
        return proxy.FieldError(DBErr::kBadCriterion, c.field, c.repetition);
    // Reached only after the text was classified, so a refused criterion adds nothing to params.
    sql = Render(proxy, c, field.type == DBDataType::kText, f, row, params);
    return {};
}

// A criterion on another occurrence: a record matches when a record
// related to it through the shortest chain of relationships meets it.
DBError RelatedCriterion(const DBTableProxy& proxy, const DBFindRequest::Criterion& c, std::string& sql,
    std::vector<SqlParam>& params)
{
    DBFileUser& user = proxy.GetFileUser();
    const DBTableProxy target(user, c.occurrence);
    if (!target.IsValid())
        return DBError(DBErr::kTableMissing);
    DBSchema& schema = user.GetSchema();
    // Relationship ids in order, from this table's occurrence to the criterion's. An empty path
    // means no chain leads there, and the criterion is refused.
    const std::vector<uint64_t> path = schema.RelationshipPath(proxy.GetAlias(), c.occurrence);
    if (path.empty())
        return target.FieldError(DBErr::kBadCriterion, c.field, c.repetition);
    std::string open;
    uint64_t at = proxy.GetAlias();
    std::string row = "t";
    for (size_t k = 0; k < path.size(); ++k) {
        DBRelationship rel;
        if (DBError e = schema.GetRelationship(path[k], rel))
            return e;
        // A relationship can be walked from either side, so the next occurrence is whichever end
        // is not the current one.
        const uint64_t next = rel.leftAlias == at ? rel.rightAlias : rel.leftAlias;
        const DBTableProxy nextProxy(user, next);
        const std::string nextRow = sql::Cat("t", std::to_string(k + 1));
        std::string cond;
        const std::string from = row;
        if (DBError e = RelationCondition(nextProxy, rel, at, nextRow,
                [&](uint64_t field) { return from + "." + sql::Ident(DBSchema::ColumnName(field)); }, cond))
            return e;
        // Each step opens one EXISTS and leaves it open, with its condition tied to the row of the
        // step outside it. Two steps give "EXISTS (... t1 WHERE ... AND EXISTS (... t2 WHERE ...
        // AND criterion))", and the two parentheses are closed at the end. Hidden records are left
        // out at each step, so they cannot link to a match.
        open += "EXISTS (SELECT 1 FROM " + sql::Ident(DBSchema::TableName(nextProxy.GetTable())) + " " + nextRow
            + " WHERE " + cond + VisibleRows::And(nextProxy, nextRow) + " AND ";
        at = next;
        row = nextRow;
    }
    std::string inner;
    if (DBError e = Criterion(target, c, row, inner, params))
        return e;
    sql = open + inner + std::string(path.size(), ')');
    return {};
}

// The field of the first record related to the row through the shortest
// chain of relationships, each step taking its first record by creation:
// a scalar subquery, NULL when a step finds no record.
DBError FirstRelatedColumn(const DBTableProxy& proxy, uint64_t occurrence, uint64_t field, const std::string& row,
    std::string& sql)
{
    DBFileUser& user = proxy.GetFileUser();
    DBSchema& schema = user.GetSchema();
    const std::vector<uint64_t> path = schema.RelationshipPath(proxy.GetAlias(), occurrence);
    if (path.empty())
        return DBError(DBErr::kValidation);
    std::string from, where;
    uint64_t at = proxy.GetAlias();
    std::string prev = row;
    for (size_t k = 0; k < path.size(); ++k) {
        DBRelationship rel;
        if (DBError e = schema.GetRelationship(path[k], rel))
            return e;
        const uint64_t next = rel.leftAlias == at ? rel.rightAlias : rel.leftAlias;
        const DBTableProxy nextProxy(user, next);
        if (!nextProxy.IsValid())
            return DBError(DBErr::kTableMissing);
        const std::string table = sql::Ident(DBSchema::TableName(nextProxy.GetTable()));
        // Two aliases for one table: s1 is the row chosen for the step and x1 ranges over the
        // candidates for it. The next step ties its candidates x2 to s1, so it follows only the
        // chosen record.
        const std::string step = sql::Cat("s", std::to_string(k + 1)), first = sql::Cat("x", std::to_string(k + 1));
        std::string cond;
        const std::string source = prev;
        if (DBError e = RelationCondition(nextProxy, rel, at, first,
                [&](uint64_t f) { return source + "." + sql::Ident(DBSchema::ColumnName(f)); }, cond))
            return e;
        // With no candidate the inner select yields NULL, and rid = NULL is not true. The joined
        // rows are then empty and the whole scalar subquery gives NULL.
        from += (from.empty() ? "" : ", ") + table + " " + step;
        where += sql::Cat(where.empty() ? "" : " AND ", step, ".rid = (SELECT ", first, ".rid FROM ", table, " ",
            first, " WHERE ", cond, VisibleRows::And(nextProxy, first), " ORDER BY ", first, ".rid LIMIT 1)");
        at = next;
        prev = step;
    }
    std::string col = prev + "." + sql::Ident(DBSchema::ColumnName(field));
    DBFieldDefinition def;
    if (!DBTableProxy(user, occurrence).GetFieldDefinition(field, def) && def.dataType == DBDataType::kText)
        col = TextColumn(user.GetHBFile(), col);
    sql = sql::Cat("(SELECT ", col, " FROM ", from, " WHERE ", where, ")");
    return {};
}

}

// Builds the condition that ties a target row to a source whose fields are written by the
// callback, so the caller decides how a source value appears in the SQL. The relationship may be
// given from either side; fromAlias says which side is the source.
DBError RelationCondition(const DBTableProxy& to, const DBRelationship& rel, uint64_t fromAlias,
    const std::string& toRow, const std::function<std::string(uint64_t)>& source, std::string& sql)
{
    static const char* const kOps[] = { "=", "=", "<>", "<", "<=", ">", ">=" };
    static const char* const kReversed[] = { "=", "=", "<>", ">", ">=", "<", "<=" };
    const bool fromLeft = rel.leftAlias == fromAlias;
    // A neutral start, so that predicates can be appended with AND; a relationship with nothing
    // but kAll predicates relates all rows.
    sql = "1 = 1";
    for (const auto& p : rel.predicates) {
        if (p.op == DBRelationPredicate::kAll)
            continue;
        // Guards the index into the operator tables: entry 0 only fills the place below the first
        // valid operator, 1.
        if (p.op < 1 || p.op > 6)
            return DBError(DBErr::kValidation);
        const uint64_t srcField = fromLeft ? p.leftField : p.rightField;
        const uint64_t dstField = fromLeft ? p.rightField : p.leftField;
        DBFieldDefinition def;
        if (DBError e = to.GetFieldDefinition(dstField, def))
            return e;
        const bool text = def.dataType == DBDataType::kText;
        std::string dst = toRow + "." + sql::Ident(DBSchema::ColumnName(dstField));
        if (text)
            dst = TextColumn(to.GetFileUser().GetHBFile(), dst);
        // Source op target, written from the target's side.
        const std::string op = fromLeft ? kReversed[p.op] : kOps[p.op];
        sql += " AND " + dst + " " + op + " " + source(srcField) + (text ? " COLLATE tn_icu" : "");
    }
    return {};
}

DBError RequestCondition(const DBTableProxy& proxy, const DBFindRequest& request, std::string& sql,
    std::vector<SqlParam>& params)
{
    std::string out;
    for (const auto& c : request.criteria) {
        // Blank criteria ask nothing. A request with no others becomes "1 = 1" and matches all
        // rows.
        if (Trim(c.text).empty())
            continue;
        std::string one;
        // Occurrence 0 means the table being searched. The alias "t" must be the one FindSelect
        // gives that table, and the one RelatedCriterion starts its chain from.
        const bool own = !c.occurrence || c.occurrence == proxy.GetAlias();
        if (DBError e = own ? Criterion(proxy, c, "t", one, params) : RelatedCriterion(proxy, c, one, params))
            return e;
        out += out.empty() ? one : " AND " + one;
    }
    sql = out.empty() ? "1 = 1" : "(" + out + ")";
    return {};
}

DBError FindCondition(const DBTableProxy& proxy, const DBRequestCursor& requests, std::string& sql,
    std::vector<SqlParam>& params)
{
    std::string finds, omits;
    for (const auto& r : requests.GetRequests()) {
        std::string one;
        if (DBError e = RequestCondition(proxy, r, one, params))
            return e;
        std::string& target = r.omit ? omits : finds;
        target += target.empty() ? one : " OR " + one;
    }
    // Without finding requests the omits are taken from all rows. Because finds are written first,
    // numbers can appear out of order: an omit on ?1 followed by a find on ?2 gives "(... ?2) AND
    // NOT (... ?1)", which still binds correctly.
    sql = sql::Cat("(", finds.empty() ? std::string("1 = 1") : finds, ")");
    if (!omits.empty())
        sql += " AND NOT (" + omits + ")";
    return {};
}

namespace {

// The criterion's field, repetition and form, as bytes of a shape.
void AppendShape(std::string& shape, const DBFindRequest::Criterion& c, const Form& f)
{
    // Appends the raw bytes of the value in memory order, so a shape is good as a key within the
    // process, not as a stored format.
    const auto bytes = [&](const auto& v) { shape.append(reinterpret_cast<const char*>(&v), sizeof v); };
    bytes(c.field);
    bytes(c.repetition);
    shape.push_back(char(f.kind));
    shape.push_back(char(f.op));
    bytes(uint32_t(f.patterns.size()));
    for (bool pattern : f.patterns)
        shape.push_back(pattern ? 'p' : 'w');
}

}

// Gives the select for the requests and replaces params with their values. The first pass builds a
// shape and gathers values in the order FindCondition would add them, so kept text and fresh
// values fit by number.
DBError FindSelect(const DBTableProxy& proxy, const DBRequestCursor& requests, std::string& select,
    std::vector<SqlParam>& params)
{
    params.clear();
    const std::map<uint64_t, DBFieldDefinition>& defs = proxy.Fields();
    // The address is remembered to notice, at the end, that the definitions were replaced while
    // the SQL was made.
    const void* fields = &defs;
    // A find of the table's own fields under no view limit keeps its text
    // by its shape; its values are the criteria's, bound afresh.
    std::string shape;
    bool keep = !proxy.LimitsViewing();
    if (keep) {
        // The state of the text indexes is part of the key, so text made in one state is not
        // reused in the other.
        shape.push_back(proxy.GetFileUser().GetHBFile().TextIndexesStale() ? 's' : 'f');
        for (const auto& r : requests.GetRequests()) {
            shape.push_back(r.omit ? 'o' : 'r');
            for (const auto& c : r.criteria) {
                const unistring t = Trim(c.text);
                if (t.empty())
                    continue;
                FieldShape field;
                Form f;
                // Another occurrence, an unusable field or a refused value ends the shape. No
                // error is returned here: the full path below meets the same criterion and reports
                // it, or renders the related one.
                if ((c.occurrence && c.occurrence != proxy.GetAlias()) || CriterionField(proxy, defs, c, field)
                    || !Classify(t, field.type, f)) {
                    keep = false;
                    break;
                }
                AppendShape(shape, c, f);
                for (SqlParam& v : f.values)
                    params.push_back(std::move(v));
            }
            if (!keep)
                break;
        }
        if (keep)
            if (const std::string* kept = proxy.KeptFindSelect(shape)) {
                select = *kept;
                return {};
            }
    }
    // The shape pass may have added values already. They must go, because Param numbers by the
    // vector's size: with two left over, the first new placeholder would be ?3.
    params.clear();
    std::string where;
    if (DBError e = FindCondition(proxy, requests, where, params))
        return e;
    select = sql::Cat("SELECT t.rid FROM ", sql::Ident(DBSchema::TableName(proxy.GetTable())), " t WHERE ", where,
        VisibleRows::And(proxy, "t"), " ORDER BY t.rid");
    // Kept only when made of the definitions the shape was read with.
    if (keep && &proxy.Fields() == fields)
        proxy.KeepFindSelect(shape, select);
    return {};
}

// Writes the terms of an ORDER BY, without the keyword. Values for value lists are appended to
// params, so numbering goes on from those already there: after a find with two values, the first
// list value is ?3.
DBError OrderBy(const DBTableProxy& proxy, const DBSortSpec& spec, const std::string& alias, std::string& sql,
    std::vector<SqlParam>& params)
{
    if (DBError e = spec.Validate(proxy))
        return e;
    std::string out;
    for (const auto& e : spec.GetEntries()) {
        const bool related = e.alias && e.alias != proxy.GetAlias();
        DBFieldDefinition def;
        std::string col;
        if (related) {
            DBTableProxy(proxy.GetFileUser(), e.alias).GetFieldDefinition(e.field, def);
            if (DBError err = FirstRelatedColumn(proxy, e.alias, e.field, alias, col))
                return err;
        } else {
            proxy.GetFieldDefinition(e.field, def);
            col = alias + "." + sql::Ident(DBSchema::ColumnName(e.field));
            if (def.dataType == DBDataType::kText)
                col = TextColumn(proxy.GetFileUser().GetHBFile(), col);
        }
        std::string coll = def.dataType == DBDataType::kText ? " COLLATE tn_icu" : "";
        if (e.order == DBSortSpec::kByValueList) {
            // In the list's order, whatever its values come from.
            std::vector<DBValueList::Item> values;
            DBFileUser& user = proxy.GetFileUser();
            DBValueList(user.GetSchema(), e.valueList).ReadItems(user, related ? e.alias : proxy.GetAlias(), 0, values);
            // For the list "Low", "High" the term gives 0 and 1, and 2 for a value outside it. An
            // empty field held as NULL equals no item, so it gets 2 as well. The column follows as
            // a second term to order values that share a rank.
            std::string term = "CASE";
            for (size_t i = 0; i < values.size(); ++i)
                term += " WHEN " + col + " = " + Param(params, values[i].value.ToUTF8()) + coll + " THEN " + std::to_string(i);
            term += " ELSE " + std::to_string(values.size()) + " END";
            out += term + ", " + col + coll + ", ";
            continue;
        }
        // Empty values sort first, as SQLite orders them by default.
        out += col + coll + (e.order == DBSortSpec::kDescending ? " DESC NULLS LAST" : " ASC NULLS FIRST") + ", ";
    }
    // The rid settles ties, so equal records keep a fixed order, and it ends the list after the
    // last comma. With no entries it is the only term.
    sql = out + alias + ".rid";
    return {};
}

// The first argument is the parameter index of params[0], so SQL numbered by Param from an empty
// vector needs 1. An integer stays an integer, as the variant's own type picks the bind call.
void Bind(sql::Stmt& st, const std::vector<SqlParam>& params, int first)
{
    for (size_t i = 0; i < params.size(); ++i) {
        int n = first + int(i);
        if (auto* v = std::get_if<int64_t>(&params[i]))
            st.bind(n, *v);
        else if (auto* d = std::get_if<double>(&params[i]))
            st.bind(n, *d);
        else
            st.bind(n, std::string_view(std::get<std::string>(params[i])));
    }
}

namespace {

// The text of a stored value as the engine reads it into a DBData of the
// field's type.
unistring StoredText(sqlite3_value* v, int64_t type)
{
    // HoldsFunction has ruled out NULL before this is called. A container, or a number that is no
    // known type, yields an empty text.
    switch (DBDataType(type)) {
    case DBDataType::kText: return unistring::FromUTF8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
    case DBDataType::kNumber: return DBData::Number(sqlite3_value_double(v)).GetAsText();
    case DBDataType::kDate: return DBData::Date(sqlite3_value_int64(v)).GetAsText();
    case DBDataType::kTime: return DBData::Time(sqlite3_value_double(v)).GetAsText();
    case DBDataType::kTimestamp: return DBData::Timestamp(sqlite3_value_double(v)).GetAsText();
    case DBDataType::kContainer: break;
    }
    return {};
}

// Takes the stored value, the text to find, a flag handed on to FindLiteral, and the field's type
// as a number. The result is 1 when the text is found and 0 otherwise; a NULL value or search text
// gives 0, not NULL.
void HoldsFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !t) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const unistring what = unistring::FromUTF8(t);
    const TextBuffer value(StoredText(argv[0], sqlite3_value_int64(argv[3])));
    sqlite3_result_int(ctx, value.FindLiteral(what.str(), 0, sqlite3_value_int(argv[2]) != 0) != TextBuffer::kNone);
}

}

// SQLite functions belong to one connection, so this is needed on each connection that runs SQL
// with tn_holds. SQLITE_DIRECTONLY keeps the function out of triggers, views and other schema
// expressions, and four is the exact argument count it accepts.
void RegisterTextSearch(sqlite3* db)
{
    sqlite3_create_function(db, "tn_holds", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
        HoldsFunction, nullptr, nullptr);
}

}
