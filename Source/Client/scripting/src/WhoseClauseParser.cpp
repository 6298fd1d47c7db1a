/*
 * Narrows a row set by walking the test as a tree and working on plain lists of row IDs.
 * ParseWhoseDescriptor reads the IDs out of the caller's rows and hands them to Parser::Evaluate,
 * which recurses through logical groups. Comparisons become criteria through CreateQuery, and
 * Constrain runs the gathered requests against the incoming rows. Groups that cannot share a
 * request are evaluated on their own and merged as sets. The final IDs become a row set again only
 * after the whole test has succeeded.
 */
#include "WhoseClauseParser.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "scripting/AE.h"
#include "OMTable.h"
#include "scripting/OSLDBCell.h"
#include "scripting/OSLDirector.h"
#include "scripting/StAEDescriptor.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace {

// These codes are compared as four whole characters, so the padding spaces count: two after OR,
// one after AND and NOT.
constexpr DescType kOperatorAnd = FourCharCode("AND ");
constexpr DescType kOperatorOr = FourCharCode("OR  ");
constexpr DescType kOperatorNot = FourCharCode("NOT ");
constexpr DescType kObjectBeingExamined = FourCharCode("exmn");
constexpr AEKeyword kTest = FourCharCode("ktst");
// Bounds the recursion through nested groups. The outermost test has depth 0, so depth 64 is still
// evaluated and 65 throws.
constexpr int kMaxDepth = 64;

using RowIDs = std::vector<uint64_t>;

// Being noreturn lets functions with a result, such as ExaminedField and Evaluate, end in a call
// to it without a return statement.
[[noreturn]] void Fail()
{
    throw WhoseClauseParser::ParserErr {};
}

DescType ReadCode(const AEDesc& record, AEKeyword key)
{
    DescType code = 0;
    if (AEGetKeyPtr(&record, key, typeEnumerated, nullptr, &code, sizeof code, nullptr) != noErr)
        Fail();
    return code;
}

// The cell's field when a comparison names the cell of a field of the
// record being examined (by name, ID or position), without resolving.
bool ExaminedField(const AEDesc& object, Vireo::DBFileUser& file, uint64_t table, Vireo::DBFieldSpec& spec)
{
    AEDesc from;
    // False tells CreateQuery to resolve the object itself. Past this point the object does belong
    // to the examined record, so a class or key form that cannot be used throws instead of
    // returning false.
    if (AEGetKeyDesc(&object, keyAEContainer, typeWildCard, &from) != noErr
        || from.descriptorType != kObjectBeingExamined)
        return false;
    // Both start at 0 because the read results are not checked: a missing key then matches none of
    // the accepted codes and ends in Fail.
    DescType want = 0, form = 0;
    AEGetKeyPtr(&object, keyAEDesiredClass, typeType, nullptr, &want, sizeof want, nullptr);
    AEGetKeyPtr(&object, keyAEKeyForm, typeEnumerated, nullptr, &form, sizeof form, nullptr);
    if (want != FourCharCode("ccel") && want != FourCharCode("ccol"))
        Fail();
    AEDesc key;
    if (AEGetKeyDesc(&object, keyAEKeyData, typeWildCard, &key) != noErr)
        Fail();
    short repetitions = 0;
    if (form == formName) {
        Vireo::unistring name;
        ExtractUniStringFromAEDesc(key, name);
        if (!OMTable::GetNamedField(file, table, name, spec, repetitions))
            Fail();
        return true;
    }
    if (form == formUniqueID) {
        GetDBFieldSpecFromAE(key, table, spec);
        if (!OMTable::VerifyFieldKey(file, table, spec, repetitions))
            Fail();
        return true;
    }
    if (form == formAbsolutePosition) {
        int32_t n = 0;
        // Size and type are checked before the copy, so n is filled completely and holds a signed
        // integer.
        if (AEGetDescDataSize(&key) != sizeof n || key.descriptorType != typeSInt32)
            Fail();
        AEGetDescData(&key, &n, sizeof n);
        // Positions count from 1. The range is tested before the cast to short, which could
        // otherwise turn 65537 into position 1.
        if (n < 1 || n > INT16_MAX || !OMTable::GetIndexedField(file, table, short(n), spec, repetitions))
            Fail();
        return true;
    }
    Fail();
}

class Parser {
public:
    Parser(Vireo::DBFileUser& file, uint64_t table) : mFile(file), mTable(table), mProxy(file, table)
    {
        if (!mProxy.IsValid())
            Fail();
    }

    // Each level gets the rows to test and returns those that meet its part. A lone comparison
    // needs one request; a descriptor that is neither a comparison nor a logical group throws.
    RowIDs Evaluate(const AEDesc& test, const RowIDs& incoming, int depth)
    {
        if (depth > kMaxDepth)
            Fail();
        if (test.descriptorType == typeCompDescriptor) {
            Vireo::DBRequestCursor requests;
            WhoseClauseParser::CreateQuery(test, mFile, mTable, requests.AddRequest());
            return Constrain(incoming, requests);
        }
        if (test.descriptorType == typeLogicalDescriptor)
            return Logical(test, incoming, depth);
        Fail();
    }

private:
    RowIDs Logical(const AEDesc& logical, const RowIDs& incoming, int depth)
    {
        const DescType op = ReadCode(logical, keyAELogicalOperator);
        AEDesc terms;
        if (AEGetKeyDesc(&logical, keyAELogicalTerms, typeAEList, &terms) != noErr)
            Fail();
        long count = 0;
        AECountItems(&terms, &count);
        if (op == kOperatorNot) {
            AEDesc term;
            if (count < 1 || AEGetNthDesc(&terms, 1, typeWildCard, nullptr, &term) != noErr)
                Fail();
            // A single comparison can be negated by the engine as an omitting request. A group
            // cannot be put into one request, so its matches are subtracted: incoming 1, 2, 3 with
            // group matches 2 leaves 1, 3.
            if (term.descriptorType == typeCompDescriptor) {
                Vireo::DBRequestCursor requests;
                WhoseClauseParser::CreateQuery(term, mFile, mTable, requests.AddRequest(true));
                return Constrain(incoming, requests);
            }
            return Difference(incoming, Evaluate(term, incoming, depth + 1));
        }
        if (op != kOperatorAnd && op != kOperatorOr)
            Fail();
        const bool isAnd = op == kOperatorAnd;
        // The starting value must not affect the merge: all incoming rows for an intersection,
        // none for a union. An empty term list therefore returns every incoming row for AND and no
        // rows for OR.
        RowIDs result = isAnd ? incoming : RowIDs();
        Vireo::DBRequestCursor requests;
        // Runs the comparisons gathered so far and merges their matches into result. The cursor is
        // then replaced, or the next comparison under AND would join a request that has already
        // run.
        const auto perform = [&] {
            if (!requests.GetRequestCount())
                return;
            result = Combine(isAnd, result, Constrain(incoming, requests));
            requests = Vireo::DBRequestCursor();
        };
        // For an AND of x, y, a group and z, x and y share one request, the group is evaluated
        // separately, and z starts a new request. Under OR each comparison gets its own request.
        for (long i = 1; i <= count; ++i) {
            AEDesc term;
            if (AEGetNthDesc(&terms, i, typeWildCard, nullptr, &term) != noErr)
                Fail();
            if (term.descriptorType == typeCompDescriptor) {
                // Criteria of one request must all hold; separate requests
                // are alternatives.
                Vireo::DBFindRequest& request = isAnd && requests.GetRequestCount()
                    ? *requests.GetRequest(requests.GetRequestCount() - 1)
                    : requests.AddRequest();
                WhoseClauseParser::CreateQuery(term, mFile, mTable, request);
                continue;
            }
            perform();
            result = Combine(isAnd, result, Evaluate(term, incoming, depth + 1));
        }
        // Comparisons after the last group are still pending here, as are all of them when there
        // is no group; without this call they would be dropped.
        perform();
        return result;
    }

    RowIDs Constrain(const RowIDs& rows, const Vireo::DBRequestCursor& requests)
    {
        Vireo::DBRowSetPtr base, found;
        if (Vireo::DBRowSet::FromRecords(mProxy, rows, base))
            Fail();
        const Vireo::Error e = Vireo::DBRowSet::Refine(*base, requests, false, found);
        // No match is an ordinary answer and must be caught before the general error test, which
        // would throw.
        if (e.Code() == Vireo::DBErr::kNoRecordsMatch)
            return {};
        // A criterion the engine cannot read is not an empty result.
        if (e)
            Fail();
        RowIDs out;
        if (found->GetRows(0, found->GetRowCount(), out))
            Fail();
        return out;
    }

    // Intersection keeps the order of a, while union returns ascending IDs without duplicates.
    // With a = 7, 3 and b = 5, 3 the results are 3 and 3, 5, 7.
    static RowIDs Combine(bool intersect, const RowIDs& a, const RowIDs& b)
    {
        const std::set<uint64_t> in(b.begin(), b.end());
        RowIDs out;
        if (intersect) {
            std::copy_if(a.begin(), a.end(), std::back_inserter(out), [&](uint64_t r) { return in.count(r); });
            return out;
        }
        std::set<uint64_t> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        return RowIDs(all.begin(), all.end());
    }

    static RowIDs Difference(const RowIDs& a, const RowIDs& b)
    {
        const std::set<uint64_t> out(b.begin(), b.end());
        RowIDs kept;
        std::copy_if(a.begin(), a.end(), std::back_inserter(kept), [&](uint64_t r) { return !out.count(r); });
        return kept;
    }

    Vireo::DBFileUser& mFile;
    uint64_t mTable;
    Vireo::DBTableProxy mProxy;
};

}

void WhoseClauseParser::ParseWhoseDescriptor(const AEDesc& whose, Vireo::DBFileUser& file, uint64_t table,
    Vireo::DBRowSetPtr& rows)
{
    AEDesc test;
    // The test may be wrapped in a record under kTest; otherwise the descriptor itself is taken as
    // the test.
    if (!AECheckIsRecord(&whose) || AEGetKeyDesc(&whose, kTest, typeWildCard, &test) != noErr)
        test = whose;
    Parser parser(file, table);
    RowIDs incoming;
    if (rows->GetRows(0, rows->GetRowCount(), incoming))
        Fail();
    const RowIDs found = parser.Evaluate(test, incoming, 0);
    Vireo::DBRowSetPtr narrowed;
    if (Vireo::DBRowSet::FromRecords(rows->GetProxy(), found, narrowed))
        Fail();
    // Assigned last, so a test that throws leaves the caller's row set in place.
    rows = narrowed;
}

void WhoseClauseParser::CreateQuery(const AEDesc& comparison, Vireo::DBFileUser& file, uint64_t table,
    Vireo::DBFindRequest& request)
{
    if (comparison.descriptorType != typeCompDescriptor)
        Fail();
    AEDesc object, value;
    if (AEGetKeyDesc(&comparison, keyAEObject1, typeWildCard, &object) != noErr
        || AEGetKeyDesc(&comparison, keyAEObject2, typeWildCard, &value) != noErr)
        Fail();
    Vireo::DBFieldSpec spec;
    if (object.descriptorType != typeObjectSpecifier)
        Fail();
    if (!ExaminedField(object, file, table, spec)) {
        // An object outside the examined record is resolved to a real one, and only its field
        // specification is used, not its contents.
        StAEDescriptor token;
        if (OSLDirector::Resolve(object, token.mDesc) != noErr)
            Fail();
        const OSLDBCell* cell = nullptr;
        // Whatever the lookup throws becomes ParserErr, and the cast yields null for a model
        // object of another kind, which is refused below.
        try {
            cell = dynamic_cast<const OSLDBCell*>(OSLModelObject::GetModelFromToken(token));
        } catch (...) {
            Fail();
        }
        if (!cell || (cell->GetClass() != FourCharCode("ccel") && cell->GetClass() != FourCharCode("cREP")))
            Fail();
        spec = cell->GetFieldSpec();
    }
    const DescType op = ReadCode(comparison, keyAECompOperator);
    Vireo::unistring text;
    ExtractUniStringFromAEDesc(value, text);

    // The table's own occurrence is written as 0, in the lookup below as well as in the new
    // criterion, so both must use this value.
    const uint64_t occurrence = spec.alias == table ? 0 : spec.alias;
    // A field already in the request, with the same repetition and occurrence, has its text
    // extended. The iterator is used again at the end, so nothing may be added to criteria before
    // then.
    const auto at = std::find_if(request.criteria.begin(), request.criteria.end(), [&](const auto& c) {
        return c.field == spec.field && c.repetition == spec.repetition && c.occurrence == occurrence;
    });
    Vireo::unistring criterion = at != request.criteria.end() ? at->text : Vireo::unistring();
    // The value is matched as it stands: its wildcard characters are
    // escaped where a criterion would read them as wildcards.
    const std::u16string plain = text.str();
    std::u16string literal;
    // The text a*b becomes a\*b. The backslash is escaped too, so one in the value is not read as
    // an escape.
    for (char16_t c : plain) {
        if (c == u'\\' || c == u'*' || c == u'@' || c == u'#')
            literal += u'\\';
        literal += c;
    }
    std::u16string added;
    // Wildcards are added around the escaped text, so only these act as wildcards: for ab, begins
    // with gives ==ab*, contains ==*ab* and ends with ==*ab.
    switch (op) {
    case FourCharCode("<   "):
        added = u"<" + plain;
        break;
    case FourCharCode("<=  "):
        added = u"\u2264" + plain;
        break;
    case FourCharCode("=   "):
        added = u"==" + literal;
        break;
    case FourCharCode(">   "):
        added = u">" + plain;
        break;
    case FourCharCode(">=  "):
        added = u"\u2265" + plain;
        break;
    case FourCharCode("bgwt"):
        added = u"==" + literal + u"*";
        break;
    case FourCharCode("cont"):
        added = u"==*" + literal + u"*";
        break;
    case FourCharCode("ends"):
        added = u"==*" + literal;
        break;
    default:
        added = plain;
    }
    criterion += added;
    if (at != request.criteria.end())
        at->text = criterion;
    else
        request.Add(spec.field, criterion, spec.repetition, occurrence);
}
