/*
 * Answers what can complete the formula text before the caret, and writes the chosen entry back
 * into the text. GetCompletionResults picks one of three sources: the parameters of the function
 * named by m_getName, the fields of the table before "::", or the general list m_calcList. It
 * leaves the request text, the caret and the typed part in m_requestText, m_selStart and
 * m_partial. CommitCalcCompletion relies on those three and on m_completionResults, so it must
 * follow the request whose rows it is given.
 */
#include "calc/CalcModel.h"

#include "calc/CalcCharacters.h"
#include "calc/NativeCalcCompletionResult.h"

#include "Stratum/DBCalcScan.h"

#include <algorithm>

using Vireo::unistring;

namespace {

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\u201C' || c == u'\u201D';
}

// Inside a comment or a text constant at the end of the prefix.
bool InsideCommentOrText(const unistring& prefix)
{
    // A small scanner over pairs of characters. A line comment ends at a carriage return, a block
    // comment at its closing pair.
    enum { kNone, kLine, kBlock } state = kNone;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char16_t c = prefix[i];
        const bool hasNext = i + 1 < prefix.size();
        if (state == kLine) {
            if (c == u'\r')
                state = kNone;
            continue;
        }
        // A single last character can neither open nor close a comment, so the state reached so
        // far is the answer.
        if (!hasNext)
            break;
        const char16_t n = prefix[i + 1];
        if (state == kNone && c == u'/' && n == u'/') {
            state = kLine;
            ++i;
        } else if (state == kNone && c == u'/' && n == u'*') {
            state = kBlock;
            ++i;
        } else if (state == kBlock && c == u'*' && n == u'/') {
            state = kNone;
            ++i;
        }
    }
    // Straight and curly quotes count alike. The prefix "a" & "b has three of them, an odd number,
    // so the caret stands inside the last constant.
    const size_t quotes = size_t(std::count_if(prefix.begin(), prefix.end(), IsQuote));
    return state != kNone || quotes % 2 != 0;
}

}

void CalcModel::DestroyCompletionResults()
{
    m_completionResults.clear();
}

// The returned pointers belong to m_completionResults and die with the next
// DestroyCompletionResults, so a caller must not keep them past the next request. notGetRequest
// turns false just for the parameter list of m_getName, and defaultRow stays -1 when nothing
// matches.
std::vector<ICalcCompletionResult*> CalcModel::GetCompletionResults(const unistring& text, int32_t caret,
    int32_t& defaultRow, unistring& partial, bool& notGetRequest)
{
    defaultRow = -1;
    notGetRequest = true;
    DestroyCompletionResults();
    auto answer = [&] {
        partial = m_partial;
        std::vector<ICalcCompletionResult*> out;
        for (const auto& r : m_completionResults)
            out.push_back(r.get());
        return out;
    };
    if (text.empty())
        return answer();
    // A caret outside the text is pulled to its nearest end, which keeps the substr calls and
    // index loops below in range.
    const int32_t c = std::clamp<int32_t>(caret, 0, int32_t(text.size()));
    m_requestText = text;
    m_selStart = c;
    const unistring prefix = text.substr(0, size_t(c));
    if (InsideCommentOrText(prefix))
        return answer();

    // Ends on the last separator before the caret, or on -1 when there is none, so s + 1 is where
    // the current word begins.
    int32_t s = c - 1;
    while (s >= 0 && !CALC_IsSeparatorSpace(prefix[size_t(s)]))
        --s;

    bool getRequest = false;
    const int32_t g = int32_t(m_getName.size());
    if (g > 0 && g < c) {
        const size_t open = prefix.rfind(u'(');
        const size_t close = prefix.rfind(u')');
        int32_t k = s;
        // An open parenthesis with no closing one after it means the caret is in an argument list.
        // The name must then end right before that parenthesis, blanks skipped. With a
        // three-letter m_getName and the prefix "Xyz ( ab", open is 4, k goes from 3 to 2, and
        // from becomes 0.
        if (open != unistring::npos && (close == unistring::npos || close < open)) {
            k = int32_t(open) - 1;
            while (k >= 0 && CALC_IsSeparatorSpace(prefix[size_t(k)]))
                --k;
        }
        if (k >= g - 1) {
            const int32_t from = k - g + 1;
            // The name must begin the text or follow a separator, or a longer name that merely
            // ends the same way would match.
            const bool atStart = from == 0 || CALC_IsSeparatorSpace(prefix[size_t(from - 1)]);
            getRequest = atStart && CalcFunctionCatalog::EqualsIgnoringCase(prefix.substr(size_t(from), size_t(g)), m_getName);
        }
    }

    if (getRequest) {
        const size_t open = prefix.rfind(u'(');
        // What is typed so far begins after the parenthesis and its blanks. It may be empty, and
        // then all parameters are listed.
        size_t from = open == unistring::npos ? 0 : open + 1;
        while (from < size_t(c) && CALC_IsWhiteSpace(prefix[from]))
            ++from;
        m_partial = prefix.substr(from);
        Log(m_partial);
        GetCalcGetCompletionResults(defaultRow);
        notGetRequest = false;
        return answer();
    }

    const size_t scope = prefix.str().rfind(u"::");
    // A separator after the "::" means the caret has left the qualified name, so the general list
    // applies. Two words are tried first, to find names with a separator inside them, and the last
    // word alone is the fallback.
    if (scope == unistring::npos || (s != -1 && int32_t(scope) <= s)) {
        CompleteForPosition(text, c, 2, defaultRow);
        if (m_completionResults.empty())
            CompleteForPosition(text, c, 1, defaultRow);
        return answer();
    }

    const unistring before = prefix.substr(0, scope);
    unistring found;
    auto it = GetCatalog().MakeTableIterator(2);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        const unistring name = GetCatalog().GetName(key.GetSerialKeyValue());
        // The longest table name that ends right at the "::" wins. With tables "Orders" and "Old
        // Orders", the text "Old Orders::" takes the second, whichever the iterator gives first. A
        // search back to the last separator would find just "Orders".
        if (name.size() > before.size() || name.size() <= found.size())
            continue;
        const size_t at = before.size() - name.size();
        if (!CalcFunctionCatalog::EqualsIgnoringCase(before.substr(at), name))
            continue;
        if (at == 0 || CALC_IsSeparatorSpace(before[at - 1]))
            found = name;
    }
    // No table matched, so the word before the "::" is used as typed, without its opening bracket
    // and closing brace if it has them.
    if (found.empty()) {
        unistring word = prefix.substr(size_t(s + 1), scope - size_t(s + 1));
        if (word.empty())
            return answer();
        if (word.starts_with(Vireo::fieldOpenBracket)) {
            word = word.substr(2);
            if (word.ends_with(u"}"))
                word = word.substr(0, word.size() - 1);
        }
        found = word;
    }
    m_partial = prefix.substr(scope + 2);
    DestroyCompletionResults();
    LoadFieldsList(found);
    // With isCalcList false, nothing typed after the "::" does not end the search early as it
    // would for the general list.
    ProcessCalcCompletion(m_fieldEntries, false, false, defaultRow);
    return answer();
}

// Takes the last given number of words before the caret as m_partial and matches them against
// m_calcList. With blanks as separators, "a b cd" and the caret at 6 give "b cd" for two words and
// "cd" for one.
void CalcModel::CompleteForPosition(const unistring& text, int32_t caret, int words, int32_t& defaultRow)
{
    int found = 0;
    int32_t begin = -1;
    for (int32_t i = caret - 1; i >= 0; --i) {
        if (CALC_IsSeparatorSpace(text[size_t(i)]) && ++found == words) {
            begin = i + 1;
            break;
        }
    }
    // The start of the text counts as one more separator. A text of one word therefore answers a
    // request for one word, but yields nothing for two.
    if (begin < 0 && caret > 0 && ++found == words)
        begin = 0;
    if (begin < 0 || caret == 0) {
        DestroyCompletionResults();
        return;
    }
    m_partial = text.substr(size_t(begin), size_t(caret - begin));
    // A word that opens with a quote or a number is a constant, not a name to complete.
    if (m_partial.empty() || m_partial[0] == u'"' || CALC_IsNumberClass(m_partial[0]))
        return;
    DestroyCompletionResults();
    ProcessCalcCompletion(m_calcList, words == 2, true, defaultRow);
}

void CalcModel::ProcessCalcCompletion(const std::vector<CalcListData>& list, bool asOneToken, bool isCalcList,
    int32_t& defaultRow)
{
    // A phrase of two words is kept whole as one token, since splitting it would let its words
    // match separately.
    std::vector<unistring> typed = asOneToken ? std::vector<unistring> { m_partial }
                                              : CalcFunctionCatalog::Tokenize(m_partial, CalcFunctionCatalog::kTypedDelimiters);
    if (asOneToken && m_partial.empty())
        typed.clear();
    if (isCalcList && typed.empty())
        return;
    int tables = 0;
    int contextFields = 0;
    defaultRow = -1;
    // The first function whose name begins with the typed text becomes the default row. Tables and
    // context fields are counted for the choice made after the loop.
    auto consider = [&](int kind, const unistring& name, int index) {
        if (defaultRow == -1 && kind == kCalcFunction && CalcFunctionCatalog::BeginsWithIgnoringCase(name, m_partial))
            defaultRow = index;
        else if (kind == kCalcTableOccurrence)
            ++tables;
        else if (kind == kCalcContextField)
            ++contextFields;
    };
    for (const CalcListData& entry : list) {
        const auto candidates = CalcFunctionCatalog::Tokenize(entry.name, CalcFunctionCatalog::kCandidateDelimiters);
        if (!CalcFunctionCatalog::TokenMatch(typed, m_partial, candidates, entry.name))
            continue;
        m_completionResults.push_back(std::make_unique<NativeCalcCompletionResult>(entry, unistring()));
        consider(entry.kind, entry.name, int(m_completionResults.size()) - 1);
    }
    // Without such a function, any matching table moves the default past the context fields. Three
    // context fields and two tables give row 3, the first table if the list puts context fields
    // first. The row stays in range because at least one table is among the results.
    if (defaultRow == -1 && !m_completionResults.empty())
        defaultRow = tables > 0 ? contextFields : 0;
}

void CalcModel::GetCalcGetCompletionResults(int32_t& defaultRow)
{
    DestroyCompletionResults();
    const auto typed = CalcFunctionCatalog::Tokenize(m_partial, CalcFunctionCatalog::kTypedDelimiters);
    defaultRow = -1;
    for (const CalcListData& entry : m_getParameters) {
        const bool match = m_partial.empty()
            || CalcFunctionCatalog::TokenMatch(typed, m_partial,
                CalcFunctionCatalog::Tokenize(entry.searchKeys, CalcFunctionCatalog::kCandidateDelimiters), entry.name);
        if (!match)
            continue;
        m_completionResults.push_back(std::make_unique<NativeCalcCompletionResult>(entry, m_partial));
        if (defaultRow == -1 && CalcFunctionCatalog::BeginsWithIgnoringCase(entry.name, m_partial))
            defaultRow = int32_t(m_completionResults.size()) - 1;
    }
    if (defaultRow == -1 && !m_completionResults.empty())
        defaultRow = 0;
}

bool CalcModel::ReplaceCompletion(const unistring& text)
{
    // Adding before subtracting keeps the unsigned sum from wrapping. On false m_editText is
    // untouched.
    if (m_editText.size() + text.size() - m_partial.size() > kMaxFormulaLength)
        return false;
    // The typed part lies right before m_selStart, so the characters from begin to end are the
    // ones to replace.
    const size_t end = std::min(size_t(std::max(m_selStart, 0)), m_editText.size());
    const size_t begin = end >= m_partial.size() ? end - m_partial.size() : 0;
    m_editText.str().replace(begin, end - begin, text.str());
    return true;
}

// Works on a fresh copy of the request text. A row out of range changes none of the outputs. When
// a replacement would be too long, text comes back as it was requested.
void CalcModel::CommitCalcCompletion(int32_t row, unistring& text, int32_t& start, int32_t& length, bool& askAgain)
{
    if (row < 0 || size_t(row) >= m_completionResults.size())
        return;
    const ICalcCompletionResult& entry = *m_completionResults[size_t(row)];
    m_editText = m_requestText;
    const int32_t p = m_selStart - int32_t(m_partial.size());
    const unistring name = entry.GetName();
    switch (entry.GetType()) {
    case kCalcTableOccurrence: {
        unistring inserted = GetScanner().ValidTableName(name) ? name : GetScanner().QuoteName(name);
        inserted += u"::";
        if (ReplaceCompletion(inserted)) {
            start = p + int32_t(inserted.size());
            // The table name with its "::" is just the first half of a field reference, so the
            // caller is told to ask for completions again.
            askAgain = true;
        }
        break;
    }
    case kCalcGetFunction: {
        if (!ReplaceCompletion(name))
            break;
        start = p + int32_t(name.size());
        length = 0;
        size_t at = size_t(start);
        while (at < m_editText.size() && CALC_IsWhiteSpace(m_editText[at]))
            ++at;
        // A closing parenthesis already there is stepped over, not doubled.
        if (at < m_editText.size() && m_editText[at] == u')') {
            start = int32_t(at) + 1;
            break;
        }
        // A blank before the parameter is mirrored after it. Completing "Xyz ( ab" with "abcd" has
        // p at 6 and start at 10, and after the blank and the parenthesis the caret is at 12.
        if (p > 0 && m_editText[size_t(p - 1)] == u' ') {
            m_editText.str().insert(size_t(start), 1, u' ');
            ++start;
        }
        m_editText.str().insert(size_t(start), 1, u')');
        ++start;
        break;
    }
    case kCalcContextField:
    case kCalcField: {
        unistring inserted = GetScanner().ValidFieldName(name) ? name : GetScanner().QuoteName(name);
        if (entry.GetType() == kCalcContextField)
            InsertTableName(inserted);
        if (ReplaceCompletion(inserted)) {
            start = p + int32_t(inserted.size());
            length = 0;
        }
        break;
    }
    case kCalcFunction: {
        start = p;
        if (CalcFunctionCatalog::EqualsIgnoringCase(name, m_getName)) {
            // Two blanks between the parentheses leave room for a parameter, and askAgain brings
            // up its list. The length is set to zero afterwards, so nothing is selected.
            const unistring inserted = name + u" (  )";
            if (ReplaceCompletion(inserted)) {
                ComputeHighlightInFunction(inserted, start, length);
                length = 0;
                askAgain = true;
            }
            break;
        }
        const unistring prototype = entry.GetPrototype();
        if (ReplaceCompletion(prototype) && !m_editText.empty()) {
            // A prototype longer than the name carries more than the name, and
            // ComputeHighlightInFunction sets the selection within it. Otherwise the caret goes
            // right behind the name.
            if (name.size() < prototype.size()) {
                ComputeHighlightInFunction(prototype, start, length);
            } else {
                start = p + int32_t(name.size());
                length = 0;
            }
        }
        break;
    }
    default:
        break;
    }
    text = m_editText;
}
