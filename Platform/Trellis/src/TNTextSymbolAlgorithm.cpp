/*
 * Replaces markers in double angle brackets or double braces with values from a context.
 * ProcessMergeFields walks the text once: field names go to the context's callback, symbol names
 * to Symbol, and a marker without a value stays as written. ContainsMergeFieldsOrSymbols is a
 * quick test beforehand and promises no replacement.
 */
#include "Trellis/TNTextSymbolAlgorithm.h"

namespace Vireo {

namespace {

// A field name or symbol is short and on one line.
constexpr size_t kMaxNameLength = 256;

std::optional<unistring> Symbol(const unistring& written, const TNTextSymbolAlgorithm::Context& c)
{
    // Other Symbol pastes "{{  Symbol}}"; the spaces before the name typed over it stay.
    const size_t first = written.str().find_first_not_of(u' ');
    const size_t last = written.str().find_last_not_of(u' ');
    const unistring name = first == std::u16string::npos ? unistring() : unistring(written.str().substr(first, last - first + 1));
    if (name == u"PageNumber")
        return unistring::FromUTF8(std::to_string(c.pageNumber));
    if (name == u"RecordNumber")
        return unistring::FromUTF8(std::to_string(c.recordNumber));
    if (name == u"CurrentDate")
        return c.date;
    if (name == u"CurrentTime")
        return c.time;
    if (name == u"UserName")
        return c.userName;
    return std::nullopt;
}

}

bool TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(const unistring& text)
{
    // Only the first opener of each kind is tried; a closer anywhere after it is enough, however
    // long or unknown the name between them.
    for (const char16_t* open : { u"<<", u"{{" }) {
        const size_t at = text.find(open);
        if (at != unistring::npos && text.find(open[0] == u'<' ? u">>" : u"}}", at + 2) != unistring::npos)
            return true;
    }
    return false;
}

unistring TNTextSymbolAlgorithm::ProcessMergeFields(const unistring& text, const Context& context)
{
    unistring out;
    size_t i = 0;
    while (i < text.size()) {
        const bool merge = i + 1 < text.size() && text[i] == u'<' && text[i + 1] == u'<';
        const bool symbol = i + 1 < text.size() && text[i] == u'{' && text[i + 1] == u'{';
        if (!merge && !symbol) {
            out += text[i++];
            continue;
        }
        const size_t end = text.find(merge ? u">>" : u"}}", i + 2);
        // Copying one character, not the whole opener, lets the scan find another marker that
        // starts right after it.
        if (end == unistring::npos || end - i - 2 > kMaxNameLength) {
            out += text[i++];
            continue;
        }
        const unistring name = text.substr(i + 2, end - i - 2);
        std::optional<unistring> value;
        if (merge && context.fieldText)
            value = context.fieldText(name);
        else if (symbol)
            value = Symbol(name, context);
        if (!value) {
            out += text.substr(i, end + 2 - i);
        } else {
            out += *value;
        }
        // Inserted values are not scanned again, so a field whose content looks like a marker
        // shows it literally.
        i = end + 2;
    }
    return out;
}

}
