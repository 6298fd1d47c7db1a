/*
 * Builds lists of calculation functions from resource strings, a file's custom functions and
 * enabled plug-ins, then filters them by category and typed text. The three build methods fill one
 * process-wide set of rows, and the list methods only read it, so a source that has not been built
 * contributes nothing. GetFunctionsList is the main query: it selects rows by category, matches
 * their search keys against the typed words and converts the survivors to CalcListData. Text that
 * starts with the Get function's name triggers a second pass over the Get parameters.
 */
#include "calc/CalcFunctionCatalog.h"

#include "Plinth/International.h"
#include "Stratum/DBCalcScan.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBNameIterator.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/DBResource.h"

#include <algorithm>
#include <cstdlib>

using Vireo::unistring;

namespace {

// Each row holds name, prototype, category number as text, and description, in that order; sorting
// and matching address these columns by index. Plug-in rows are kept twice, flat for the list by
// name and with a header per plug-in for the grouped list.
struct Rows {
    std::vector<CalcFunctionRow> all;
    std::vector<CalcFunctionRow> custom;
    std::vector<CalcFunctionRow> plugIns;
    std::vector<CalcFunctionRow> plugInsWithHeaders;
};

// The static is created on first use and lives until exit, so references returned by the getters
// stay valid, but a rebuild changes the contents behind them.
Rows& Process()
{
    static Rows rows;
    return rows;
}

unistring Number(int n)
{
    return unistring::FromASCII(std::to_string(n));
}

// Reverses Number. Text that does not start with a number gives 0.
int CategoryNumber(const unistring& category)
{
    return std::atoi(category.ToUTF8().c_str());
}

// The sort is stable, so rows with equal text keep their incoming order. In the list by name,
// built-in functions therefore come before custom ones, and those before plug-in ones, when
// prototypes collate equal.
void SortBy(std::vector<CalcFunctionRow>& rows, size_t column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const CalcFunctionRow& a, const CalcFunctionRow& b) {
        return CalcFunctionCatalog::Collate(a[column], b[column]) < 0;
    });
}

// Search keys are everything before the last bar: "a|b|Text" gives "a|b", and "name|" gives
// "name". A description with no bar has no keys, which keeps its row out of filtered results.
unistring KeysOf(const unistring& description)
{
    const size_t bar = description.rfind(u'|');
    return bar == unistring::npos ? unistring() : description.substr(0, bar);
}

// The rows of a resource table that have a category (column 3).
std::vector<int16_t> TableRows(int16_t table)
{
    std::vector<int16_t> out;
    const int32_t count = Vireo::DBResource::GetStringCount(table);
    for (int32_t row = 0; row < count; ++row)
        if (!Vireo::DBResource::GetResourceString(table, int16_t(row), 3).empty())
            out.push_back(int16_t(row));
    return out;
}

CalcListData ReadRow(int16_t table, int16_t index, int32_t kind)
{
    CalcListData entry;
    entry.name = Vireo::DBResource::GetResourceString(table, index, 1);
    entry.prototype = Vireo::DBResource::GetResourceString(table, index, 2);
    entry.category = Vireo::DBResource::GetResourceString(table, index, 3);
    entry.SetDescription(Vireo::DBResource::GetResourceString(table, index, 4));
    entry.kind = kind;
    return entry;
}

// Unpacks the id from the high byte down, so 0x41424344 becomes "ABCD". The cast to unsigned keeps
// the shift free of sign extension.
std::string FourChars(int32_t id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(char((uint32_t(id) >> shift) & 0xFF));
    return s;
}

}

std::vector<unistring> CalcFunctionCatalog::Tokenize(const unistring& text, const char16_t* delimiters)
{
    std::vector<unistring> out;
    for (auto& [token, start] : TokenizeWithPositions(text, delimiters))
        out.push_back(std::move(token));
    return out;
}

// Runs of delimiters are skipped, so no token is empty. With a space as delimiter, "ab  cd" gives
// ("ab", 0) and ("cd", 4), the positions being offsets into the original text.
std::vector<std::pair<unistring, size_t>> CalcFunctionCatalog::TokenizeWithPositions(const unistring& text,
    const char16_t* delimiters)
{
    std::vector<std::pair<unistring, size_t>> out;
    const std::u16string_view delims(delimiters);
    size_t i = 0;
    while (i < text.size()) {
        if (delims.find(text[i]) != std::u16string_view::npos) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && delims.find(text[j]) == std::u16string_view::npos)
            ++j;
        out.emplace_back(text.substr(i, j - i), i);
        i = j;
    }
    return out;
}

// An empty prefix matches any text. The size check must come first so that the substring has the
// full length of the prefix.
bool CalcFunctionCatalog::BeginsWithIgnoringCase(const unistring& text, const unistring& prefix)
{
    if (prefix.size() > text.size())
        return false;
    return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool CalcFunctionCatalog::EqualsIgnoringCase(const unistring& a, const unistring& b)
{
    return a.size() == b.size() && a.Lowercase() == b.Lowercase();
}

int CalcFunctionCatalog::Collate(const unistring& a, const unistring& b)
{
    static const Vireo::Locale locale;
    return Vireo::International::Compare(locale, a, b);
}

// Typed words must be prefixes of candidate words in the same order, though candidates may be
// skipped. "re na" matches "Get Record Name": "re" takes Record and "na" takes Name, giving two
// hits for two words. "na re" stops after one hit and then passes only if the whole typed text
// begins candidateText. No typed words at all counts as a match.
bool CalcFunctionCatalog::TokenMatch(const std::vector<unistring>& typed, const unistring& typedText,
    const std::vector<unistring>& candidates, const unistring& candidateText)
{
    size_t cursor = 0;
    size_t hits = 0;
    for (const unistring& token : typed) {
        while (cursor < candidates.size() && !BeginsWithIgnoringCase(candidates[cursor], token))
            ++cursor;
        if (cursor >= candidates.size())
            break;
        ++hits;
        // A candidate is used up by its match, so typing the same word twice needs two matching
        // candidates.
        ++cursor;
    }
    return hits == typed.size() || BeginsWithIgnoringCase(candidateText, typedText);
}

void CalcFunctionCatalog::BuildAllFunctionRows()
{
    Rows& rows = Process();
    // Later calls do nothing once rows exist; an empty result is tried again next time.
    if (!rows.all.empty())
        return;
    std::vector<Vireo::DBCalcFunctStrings> strings;
    Vireo::DBResource::GetAllCalcFunctStrings(strings);
    for (const auto& s : strings)
        rows.all.push_back({ s.name, s.prototype, Number(s.category), s.description });
    SortBy(rows.all, 1);
}

// Functions not available to the user are listed only for a user with global access. The rows are
// gathered locally and moved in at the end, so the old list is replaced in one step. They keep the
// iterator's order.
void CalcFunctionCatalog::RebuildCustomFunctionRows(Vireo::DBFileUser& user)
{
    std::vector<CalcFunctionRow> rows;
    Vireo::DBCatalog catalog(user.GetFile(), Vireo::DBCatalogKeys::kCustomFunctions);
    Vireo::DBNameIterator it(catalog);
    Vireo::HBAbstractKey key;
    unistring name;
    while (it.Next(key, name)) {
        Vireo::DBFunction function(user.GetFile(), key);
        if (!function.GetIsAvailableToUser() && !user.HasGlobalAccess())
            continue;
        // The trailing bar turns the function name into its own search key.
        rows.push_back({ name, function.GetPrototype(), Number(kCustomCategory), name + u"|" });
    }
    Process().custom = std::move(rows);
}

void CalcFunctionCatalog::RebuildPlugInFunctionRows()
{
    Rows& rows = Process();
    rows.plugIns.clear();
    rows.plugInsWithHeaders.clear();
    const Vireo::DBCalcScan scan;
    for (const auto& plugIn : Vireo::DBPlugIn::sPlugIns) {
        if (plugIn->GetStatus() != Vireo::DBPlugIn::kOn)
            continue;
        std::vector<std::pair<unistring, unistring>> pairs;
        scan.GetAllExternalPrototypes(FourChars(plugIn->GetID()), 0x8000, pairs);
        // Checked before the header is added, so a plug-in without functions leaves no empty
        // group.
        if (pairs.empty())
            continue;
        rows.plugInsWithHeaders.push_back(HeaderRow(plugIn->GetName()));
        for (const auto& [prototype, description] : pairs) {
            // The name ends at whichever bracket comes first. A missing bracket gives npos, the
            // largest value, so the minimum picks the other one and is npos only when both are
            // absent. "Foo ( x )" yields "Foo" once trailing spaces are trimmed.
            const size_t end = std::min(prototype.find(u'('), prototype.find(u'{'));
            unistring name = end == unistring::npos ? prototype : prototype.substr(0, end);
            while (!name.empty() && name[name.size() - 1] == u' ')
                name = name.substr(0, name.size() - 1);
            unistring text = description;
            // Without a description, the name supplies the keys: "My_Func" becomes "My Func|", so
            // each part can be matched as a separate word.
            if (text.empty()) {
                text = name;
                text.ReplaceAll(u"_", u" ");
                text += u"|";
            }
            CalcFunctionRow row { name, prototype, Number(kPlugInCategory), text };
            rows.plugIns.push_back(row);
            rows.plugInsWithHeaders.push_back(row);
        }
    }
}

const std::vector<CalcFunctionRow>& CalcFunctionCatalog::GetAllFunctionRows()
{
    return Process().all;
}

const std::vector<CalcFunctionRow>& CalcFunctionCatalog::GetCustomFunctionRows()
{
    return Process().custom;
}

const std::vector<CalcFunctionRow>& CalcFunctionCatalog::GetPlugInFunctionRows(bool withHeaders)
{
    return withHeaders ? Process().plugInsWithHeaders : Process().plugIns;
}

// Appends to out without clearing it. In the Get category, the one row that is the Get function
// itself stays an ordinary function and its name is returned; the others are marked as Get
// parameters. getFunctionName is left untouched if that row is not met.
void CalcFunctionCatalog::LoadCalcFunctionsFromTable(int16_t table, std::vector<CalcListData>& out,
    unistring& getFunctionName)
{
    for (int16_t index : TableRows(table)) {
        CalcListData entry = ReadRow(table, index, kCalcFunction);
        if (CategoryNumber(entry.category) == kGetCategory) {
            if (table == 130 && index == Vireo::DBResource::kGetFunctionRow)
                getFunctionName = entry.name;
            else
                entry.kind = kCalcGetFunction;
        }
        out.push_back(std::move(entry));
    }
}

void CalcFunctionCatalog::ConvertStringsListToCalcResults(const std::vector<CalcFunctionRow>& rows,
    std::vector<CalcListData>& out)
{
    for (const CalcFunctionRow& row : rows) {
        CalcListData entry;
        // Header rows carry the folder marker in the category column and pass on only a name and
        // the folder kind.
        if (row[2] == kStringCategoryFolder) {
            entry.name = row[0];
            entry.kind = kCalcCategoryFolder;
            out.push_back(std::move(entry));
            continue;
        }
        entry.name = row[0];
        entry.prototype = row[1];
        entry.category = row[2];
        entry.SetDescription(row[3], row[1]);
        entry.kind = CategoryNumber(row[2]) == kGetCategory ? kCalcGetFunction : kCalcFunction;
        out.push_back(std::move(entry));
    }
}

// Unlike the other loaders, this one replaces the contents of out, then sorts by name.
void CalcFunctionCatalog::LoadCalcGetFunctions(std::vector<CalcListData>& out)
{
    out.clear();
    const int16_t table = Vireo::DBResource::kGetParameterTable;
    for (int16_t index : TableRows(table))
        out.push_back(ReadRow(table, index, kCalcGetFunction));
    std::stable_sort(out.begin(), out.end(),
        [](const CalcListData& a, const CalcListData& b) { return Collate(a.name, b.name) < 0; });
}

CalcFunctionRow CalcFunctionCatalog::HeaderRow(const unistring& name)
{
    return { name, kStringCategoryFolder, kStringCategoryFolder, kStringCategoryFolder };
}

unistring CalcFunctionCatalog::CategoryName(int index)
{
    return Vireo::DBResource::GetCategoryName(Vireo::DBResource::kCalcCategoryList, 1, int16_t(index));
}

// Appends unfiltered rows to out. With getOnly set, only Get category rows are taken, and filter
// merely decides whether a header precedes them.
void CalcFunctionCatalog::GetFunctionListByCategory(int filter, bool getOnly, std::vector<CalcFunctionRow>& out)
{
    const Rows& rows = Process();
    if (getOnly) {
        const unistring get = Number(kGetCategory);
        if (filter != kFunctionsByName)
            out.push_back(HeaderRow(CategoryName(kGetCategory - 1)));
        for (const auto& row : rows.all)
            if (row[2] == get)
                out.push_back(row);
        return;
    }
    switch (filter) {
    case kFunctionsByName: {
        std::vector<CalcFunctionRow> all = rows.all;
        all.insert(all.end(), rows.custom.begin(), rows.custom.end());
        all.insert(all.end(), rows.plugIns.begin(), rows.plugIns.end());
        SortBy(all, 1);
        out.insert(out.end(), all.begin(), all.end());
        return;
    }
    case kFunctionsByCategory:
        // Visits each single-category filter in turn through recursion. kFunctionsByCategory must
        // stay outside this range, or the calls would never end.
        for (int value = 2; value <= kPlugInFunctions; ++value)
            GetFunctionListByCategory(value, false, out);
        return;
    case kCustomFunctions:
        if (rows.custom.empty())
            return;
        out.push_back(HeaderRow(CategoryName(19)));
        out.insert(out.end(), rows.custom.begin(), rows.custom.end());
        return;
    case kPlugInFunctions:
        out.insert(out.end(), rows.plugInsWithHeaders.begin(), rows.plugInsWithHeaders.end());
        return;
    default: {
        // Category numbers are two above the filter value and one above the header index: filter 5
        // selects category "7" under CategoryName(6). The filtered list derives its header the
        // same way, as 7 - 1.
        out.push_back(HeaderRow(CategoryName(filter + 1)));
        const unistring category = Number(filter + 2);
        for (const auto& row : rows.all)
            if (row[2] == category)
                out.push_back(row);
    }
    }
}

void CalcFunctionCatalog::InternalGetFunctionsList(const unistring& filterText, int filter, bool getOnly,
    std::vector<CalcListData>& out)
{
    std::vector<CalcFunctionRow> rows;
    GetFunctionListByCategory(filter, getOnly, rows);
    if (filterText.empty()) {
        ConvertStringsListToCalcResults(rows, out);
        return;
    }
    const auto typed = Tokenize(filterText, kTypedDelimiters);
    std::vector<CalcFunctionRow> matched;
    unistring lastHeaderCategory;
    for (const CalcFunctionRow& row : rows) {
        const unistring keys = KeysOf(row[3]);
        if (keys.empty())
            continue;
        // The whole-text fallback compares Get parameters by name and everything else by
        // prototype.
        const bool isGet = CategoryNumber(row[2]) == kGetCategory;
        if (!TokenMatch(typed, filterText, Tokenize(keys, kCandidateDelimiters), isGet ? row[0] : row[1]))
            continue;
        // Headers are inserted on the first match of each run of one category, so a category with
        // no matches shows no header. This relies on rows arriving grouped by category.
        if (filter == kFunctionsByCategory && row[2] != lastHeaderCategory) {
            matched.push_back(HeaderRow(CategoryName(CategoryNumber(row[2]) - 1)));
            lastHeaderCategory = row[2];
        }
        matched.push_back(row);
    }
    ConvertStringsListToCalcResults(matched, out);
}

std::vector<CalcListData> CalcFunctionCatalog::GetFunctionsList(const unistring& filterText, int filter,
    const unistring& getFunctionName)
{
    std::vector<CalcListData> out;
    const size_t g = getFunctionName.size();
    // The name must be the whole text or be followed by a space or opening parenthesis. With "Get"
    // as the name, "Get(rec" qualifies but "Getter" does not.
    const bool afterGet = (filter == kFunctionsByName || filter == kFunctionsByCategory) && g > 0
        && BeginsWithIgnoringCase(filterText, getFunctionName)
        && (filterText.size() == g || filterText[g] == u' ' || filterText[g] == u'(');
    if (!afterGet) {
        InternalGetFunctionsList(filterText, filter, false, out);
        return out;
    }
    // Ordinary matches come first, and the Get parameters are appended after them.
    InternalGetFunctionsList(filterText, filter, false, out);
    unistring rest = filterText.substr(g);
    // Parentheses become spaces so they cannot stick to a word: "Get(rec)" leaves " rec ". If only
    // the name was typed, the rest is empty and the full Get list is added.
    for (auto& c : rest.str())
        if (c == u'(' || c == u')')
            c = u' ';
    InternalGetFunctionsList(rest, filter, true, out);
    return out;
}
