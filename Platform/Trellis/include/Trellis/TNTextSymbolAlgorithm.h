#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Vireo {

// Merge fields and symbols in the text of layout objects. A merge field is
// written "<<Field>>" or "<<Occurrence::Field>>"; a symbol is "{{PageNumber}}",
// "{{RecordNumber}}", "{{CurrentDate}}", "{{CurrentTime}}" or "{{UserName}}"
// (the account's name, where one is given). Unknown symbols
// and fields that cannot be read stay as written, so nothing is lost.
class TNTextSymbolAlgorithm {
public:
    struct Context {
        int64_t pageNumber = 1;
        int64_t recordNumber = 1;
        unistring date;
        unistring time;
        std::optional<unistring> userName;
        // The field's display text in the current record, or none.
        std::function<std::optional<unistring>(const unistring& field)> fieldText;
    };

    static bool ContainsMergeFieldsOrSymbols(const unistring& text);
    static unistring ProcessMergeFields(const unistring& text, const Context& context);
};

}
