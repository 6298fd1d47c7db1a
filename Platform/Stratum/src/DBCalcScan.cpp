/*
 * Splits the text of a formula into tokens and holds the rules for which names may stand bare in
 * it. Tokenize walks the text once, left to right, and stops at the first thing it can't read,
 * handing back that range as an error; a full run ends with a kEnd token. The name checks and
 * QuoteName rest on the same character tests as Tokenize, so a name written by one is read back by
 * the other. The locale's decimal separator decides what a comma or a point means. Plug-in
 * function lists sit apart from this, in one static table shared by every scanner.
 */
#include "Stratum/DBCalcScan.h"

#include "CalcFunctions.h"

#include <unicode/uchar.h>

#include <cmath>
#include <map>

namespace Vireo {

namespace {

bool NameStart(char16_t c) { return c == u'_' || u_isalpha(c); }
bool NamePart(char16_t c) { return c == u'_' || u_isalnum(c); }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The range is half open and counts char16_t units of the formula: end is the unit after the last
// one at fault.
DBError ScanError(int32_t start, int32_t end)
{
    return DBScanError::Make(DBErr::kSyntax, DBScanError { start, end });
}

}

DBCalcScan::DBCalcScan(const DBLocale& locale, const DBSchema* catalog) : m_locale(locale), m_catalog(catalog) {}

// The four word operators and "get" are compared in lower case, so "AND" is as reserved as "and".
// Function and constant lookups receive the name as it was given.
bool DBCalcScan::IsReservedWord(const unistring& name)
{
    unistring l = name.Lowercase();
    return l == u"and" || l == u"or" || l == u"xor" || l == u"not" || calc::FindFunction(name) != nullptr
        || l == u"get" || calc::IsConstantName(name);
}

// Token ranges are half open, like error ranges. After an error, out still holds the tokens read
// before it but no kEnd, so use the list only on success.
DBError DBCalcScan::Tokenize(const unistring& f, std::vector<DBCalcToken>& out) const
{
    out.clear();
    const char16_t decimal = m_locale.DecimalSeparator();
    const int32_t n = int32_t(f.size());
    int32_t i = 0;
    // Reads as a null character past the end, so the tests below can look one or two units ahead
    // without checking the length first.
    auto at = [&](int32_t k) -> char16_t { return k < n ? f[size_t(k)] : u'\0'; };
    while (true) {
        while (i < n && (f[size_t(i)] == u' ' || f[size_t(i)] == u'\t' || f[size_t(i)] == u'\r' || f[size_t(i)] == u'\n'
                   || f[size_t(i)] == u'\u00A0'))
            ++i;
        // Comments must be tried before the operators, or "//" would come out as two divisions.
        // The line break itself is left for the blank skipping on the next turn.
        if (at(i) == u'/' && at(i + 1) == u'/') {
            while (i < n && f[size_t(i)] != u'\r' && f[size_t(i)] != u'\n')
                ++i;
            continue;
        }
        if (at(i) == u'/' && at(i + 1) == u'*') {
            int32_t start = i;
            i += 2;
            while (i < n && !(f[size_t(i)] == u'*' && at(i + 1) == u'/'))
                ++i;
            if (i >= n)
                return ScanError(start, n);
            i += 2;
            continue;
        }
        DBCalcToken t;
        t.start = i;
        if (i >= n) {
            t.kind = DBCalcToken::kEnd;
            t.end = n;
            out.push_back(t);
            return {};
        }
        char16_t c = f[size_t(i)];
        // Straight and curly quotes are interchangeable, so a text opened with a curly quote may
        // close with a straight one.
        if (c == u'"' || c == u'\u201C' || c == u'\u201D') {
            ++i;
            bool closed = false;
            while (i < n) {
                char16_t d = f[size_t(i)];
                if (d == u'\\' && i + 1 < n) {
                    char16_t e = f[size_t(i + 1)];
                    // A backslash keeps the next character as it is. An escaped pilcrow therefore
                    // stays a pilcrow, while a bare one becomes a carriage return further down.
                    t.text.push_back(e == u'\u00B6' ? u'\u00B6' : e);
                    i += 2;
                    continue;
                }
                if (d == u'"' || d == u'\u201D' || d == u'\u201C') {
                    ++i;
                    closed = true;
                    break;
                }
                t.text.push_back(d == u'\u00B6' ? u'\r' : d);
                ++i;
            }
            if (!closed)
                return ScanError(t.start, n);
            t.kind = DBCalcToken::kText;
        } else if (Digit(c) || (c == decimal && Digit(at(i + 1)))) {
            // The digits are copied with '.' as the point whatever the locale uses: with a decimal
            // comma, "1,5" is collected as "1.5". Digit accepts ASCII digits only, so narrowing
            // each unit to char loses nothing.
            std::string ascii;
            while (Digit(at(i)))
                ascii.push_back(char(f[size_t(i++)]));
            if (at(i) == decimal && Digit(at(i + 1))) {
                ascii.push_back('.');
                ++i;
                while (Digit(at(i)))
                    ascii.push_back(char(f[size_t(i++)]));
            }
            // An exponent is taken only when a digit follows, after a sign or not: "1e5" gives
            // 100000. In "1e" the letter is left over and the next test rejects it.
            if ((at(i) == u'e' || at(i) == u'E')
                && (Digit(at(i + 1)) || ((at(i + 1) == u'-' || at(i + 1) == u'+') && Digit(at(i + 2))))) {
                ascii.push_back('e');
                ++i;
                if (at(i) == u'-' || at(i) == u'+')
                    ascii.push_back(char(f[size_t(i++)]));
                while (Digit(at(i)))
                    ascii.push_back(char(f[size_t(i++)]));
            }
            // A number may not run straight into a name. "12abc" fails with the range 0 to 3,
            // which covers the number and the first letter.
            if (NameStart(at(i)))
                return ScanError(t.start, i + 1);
            t.kind = DBCalcToken::kNumber;
            t.number = std::strtod(ascii.c_str(), nullptr);
            // A literal beyond the largest number has no text to store.
            if (!std::isfinite(t.number))
                return ScanError(t.start, i);
        } else if (c == u'$' && at(i + 1) == u'{') {
            i += 2;
            bool closed = false;
            while (i < n) {
                char16_t d = f[size_t(i)];
                if (d == u'\\' && i + 1 < n) {
                    t.text.push_back(f[size_t(i + 1)]);
                    i += 2;
                    continue;
                }
                if (d == u'}') {
                    ++i;
                    closed = true;
                    break;
                }
                t.text.push_back(d);
                ++i;
            }
            // An empty "${}" is refused as well as an unclosed one, so a kQuotedName token has at
            // least one character of text.
            if (!closed || t.text.empty())
                return ScanError(t.start, i);
            t.kind = DBCalcToken::kQuotedName;
        } else if (c == u'$' && (NameStart(at(i + 1)) || (at(i + 1) == u'$' && NameStart(at(i + 2))))) {
            // A script variable: "$name" local, "$$name" global.
            i += at(i + 1) == u'$' ? 2 : 1;
            while (NamePart(at(i)))
                ++i;
            // The dollar signs stay in the text, which is how a later reader tells "$total" from
            // "$$total" and from a plain name.
            t.text = f.substr(size_t(t.start), size_t(i - t.start));
            t.kind = DBCalcToken::kName;
        } else if (NameStart(c)) {
            while (NamePart(at(i)))
                ++i;
            t.text = f.substr(size_t(t.start), size_t(i - t.start));
            unistring l = t.text.Lowercase();
            // Word operators are stored in lower case, so "Not" and "NOT" give the same token
            // text. Function names and "get" stay kName here.
            if (l == u"and" || l == u"or" || l == u"xor" || l == u"not") {
                t.kind = DBCalcToken::kOperator;
                t.text = l;
            } else {
                t.kind = DBCalcToken::kName;
            }
        } else {
            ++i;
            // Different spellings end in one text: "<>" and the single sign for not equal yield
            // the same token.
            auto op = [&](const char16_t* canonical) {
                t.kind = DBCalcToken::kOperator;
                t.text = canonical;
            };
            switch (c) {
            case u':':
                if (at(i) != u':')
                    return ScanError(t.start, i);
                ++i;
                t.kind = DBCalcToken::kScope;
                break;
            case u'(': t.kind = DBCalcToken::kLParen; break;
            case u')': t.kind = DBCalcToken::kRParen; break;
            case u'[': t.kind = DBCalcToken::kLBracket; break;
            case u']': t.kind = DBCalcToken::kRBracket; break;
            case u';': t.kind = DBCalcToken::kSeparator; break;
            case u',':
                // With a decimal comma, ",5" was already read as a number above, so a comma that
                // gets here has no digit after it and can't serve as a separator either. Such
                // locales separate with ';'.
                if (decimal == u',')
                    return ScanError(t.start, i);
                t.kind = DBCalcToken::kSeparator;
                break;
            case u'\u00B6': t.kind = DBCalcToken::kPilcrow; break;
            case u'&': op(u"&"); break;
            case u'+': op(u"+"); break;
            case u'-': op(u"-"); break;
            case u'*': op(u"*"); break;
            case u'/': op(u"/"); break;
            case u'^': op(u"^"); break;
            case u'=': op(u"="); break;
            case u'\u2260': op(u"\u2260"); break;
            case u'\u2264': op(u"\u2264"); break;
            case u'\u2265': op(u"\u2265"); break;
            case u'<':
                if (at(i) == u'>') { ++i; op(u"\u2260"); }
                else if (at(i) == u'=') { ++i; op(u"\u2264"); }
                else op(u"<");
                break;
            case u'>':
                if (at(i) == u'=') { ++i; op(u"\u2265"); }
                else op(u">");
                break;
            default:
                return ScanError(t.start, i);
            }
        }
        t.end = i;
        out.push_back(std::move(t));
    }
}

// A name passing here is read by Tokenize as one kName token with the same text. "total" passes,
// "2nd" fails on its first character, and "or" passes the character tests but fails as reserved.
bool DBCalcScan::ValidFieldName(const unistring& name) const
{
    if (name.empty() || !NameStart(name[0]))
        return false;
    for (char16_t c : name)
        if (!NamePart(c))
            return false;
    return !IsReservedWord(name);
}

bool DBCalcScan::ValidTableName(const unistring& name) const { return ValidFieldName(name); }

bool DBCalcScan::IsValidName(const unistring& name, bool quoted) const
{
    return quoted ? !name.empty() : ValidFieldName(name);
}

// Narrower than ValidFieldName: only a clash with a built-in function counts, regardless of case,
// and the characters are not looked at.
DBError DBCalcScan::ValidateName(const unistring& name, bool) const
{
    for (const unistring& function : GetBuiltInFunctionNames())
        if (StringCaseCompare(function, name) == 0)
            return DBError(DBErr::kNameInvalid);
    return {};
}

unistring DBCalcScan::QuoteName(const unistring& name) const
{
    if (ValidFieldName(name))
        return name;
    unistring out = u"${";
    for (char16_t c : name) {
        // Only these two would upset Tokenize inside "${...}": a brace would end the name early
        // and a backslash would swallow the next character. The name a}b becomes ${a\}b}, which
        // reads back as a}b.
        if (c == u'}' || c == u'\\')
            out.push_back(u'\\');
        out.push_back(c);
    }
    out.push_back(u'}');
    return out;
}

std::vector<unistring> DBCalcScan::GetBuiltInFunctionNames()
{
    std::vector<unistring> out;
    for (const auto& f : calc::AllFunctions())
        out.push_back(f.name);
    // Get is added by hand, just as IsReservedWord tests for it apart from the function lookup.
    out.push_back(u"Get");
    return out;
}

std::vector<unistring> DBCalcScan::GetGetParameters()
{
    std::vector<unistring> out;
    for (const char16_t* p : calc::GetParameters())
        out.push_back(p);
    return out;
}

namespace {
std::map<std::string, std::vector<std::pair<unistring, unistring>>>& ExternalFunctions()
{
    // Built on the first call and kept from then on; both functions below work on this one map.
    static std::map<std::string, std::vector<std::pair<unistring, unistring>>> functions;
    return functions;
}
}

void DBCalcScan::GetAllExternalPrototypes(const std::string& plugInID, uint32_t,
    std::vector<std::pair<unistring, unistring>>& out) const
{
    // Cleared first, so a plug-in with no entry gives an empty list rather than what the caller
    // had in out.
    out.clear();
    auto it = ExternalFunctions().find(plugInID);
    if (it != ExternalFunctions().end())
        out = it->second;
}

void DBCalcScan::RegisterExternalFunctions(const std::string& plugInID,
    std::vector<std::pair<unistring, unistring>> functions)
{
    // A registration replaces the plug-in's whole earlier list instead of adding to it, and an
    // empty list removes the entry.
    if (functions.empty())
        ExternalFunctions().erase(plugInID);
    else
        ExternalFunctions()[plugInID] = std::move(functions);
}

}
