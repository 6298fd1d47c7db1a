#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBRowSet.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// A search of text in the stored values of fields, run by the file itself:
// the records of a set that may hold the text, so that a walk over the
// set's records can pass the others by.
class DBTextSearch {
public:
    // The places (from 0, ascending) in the set of the records whose
    // stored value in one of the fields (any repetition), in its text form,
    // holds the text, matched as TextBuffer::FindLiteral matches it: every
    // record whose values a search of those fields could match.
    // kUnsupported for a hosted file and for fields not stored or of
    // containers.
    static DBError PlacesHolding(DBRowSet& rows, const std::vector<uint64_t>& fields, const unistring& text,
        bool foldCase, std::vector<int64_t>& out);
};

}
