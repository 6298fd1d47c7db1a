#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// The symbols of text objects as files before the current layouts wrote
// them: "{#" and one digit 1 to 9 naming the symbol's type, then "}".
// Types 1 to 5 are the page number, the date, the time, the user name and
// the record number; the others had no current symbol.
class TNTextSymbolScanner {
public:
    enum Type : uint8_t { kPageNumber = 1, kDate = 2, kTime = 3, kUserName = 4, kRecordNumber = 5 };
    struct Symbol {
        size_t start;
        size_t length;
        uint8_t type;
    };

    // The text's older symbols, in order.
    static std::vector<Symbol> Scan(const unistring& text);
    // The text with each older symbol of a type 1 to 5 written in its
    // current form ("{{PageNumber}}"…); symbols of other types stay.
    static unistring ToCurrentSymbols(const unistring& text);
};

}
