/*
 * Finds numbered symbols such as {#1} and rewrites those of a known type as named ones in double
 * braces. Scan lists them in order without overlap, and ToCurrentSymbols relies on that order to
 * copy the text between them.
 */
#include "Trellis/TNTextSymbolScanner.h"

namespace Vireo {

namespace {

constexpr size_t kSymbolLength = 4; // "{#", the digit, "}"

const char16_t* CurrentSymbol(uint8_t type)
{
    switch (type) {
    case TNTextSymbolScanner::kPageNumber:
        return u"{{PageNumber}}";
    case TNTextSymbolScanner::kDate:
        return u"{{CurrentDate}}";
    case TNTextSymbolScanner::kTime:
        return u"{{CurrentTime}}";
    case TNTextSymbolScanner::kUserName:
        return u"{{UserName}}";
    case TNTextSymbolScanner::kRecordNumber:
        return u"{{RecordNumber}}";
    default:
        return nullptr;
    }
}

}

std::vector<TNTextSymbolScanner::Symbol> TNTextSymbolScanner::Scan(const unistring& text)
{
    std::vector<Symbol> out;
    const std::u16string& s = text.str();
    // The bound keeps s[i + 3] inside the text; a text shorter than a symbol gives an empty list.
    for (size_t i = 0; i + kSymbolLength <= s.size();) {
        if (s[i] == u'{' && s[i + 1] == u'#' && s[i + 2] >= u'1' && s[i + 2] <= u'9' && s[i + 3] == u'}') {
            out.push_back({ i, kSymbolLength, uint8_t(s[i + 2] - u'0') });
            i += kSymbolLength;
        } else {
            ++i;
        }
    }
    return out;
}

unistring TNTextSymbolScanner::ToCurrentSymbols(const unistring& text)
{
    const std::u16string& s = text.str();
    std::u16string out;
    size_t from = 0;
    for (const Symbol& symbol : Scan(text)) {
        const char16_t* current = CurrentSymbol(symbol.type);
        // from stays put, so a symbol of unknown type is copied unchanged with the next stretch of
        // text.
        if (!current)
            continue;
        out.append(s, from, symbol.start - from);
        out += current;
        from = symbol.start + symbol.length;
    }
    out.append(s, from, std::u16string::npos);
    return unistring(out);
}

}
