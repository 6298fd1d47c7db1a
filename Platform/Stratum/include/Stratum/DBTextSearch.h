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

    // A record of a set that has records related to it.
    struct Related {
        int64_t place = 0;   // in the set, from 0
        int64_t count = 0;   // of its related records
        bool holding = false; // one of them may hold the text
    };
    // The records of the set (ascending by place) that have records
    // related through the relationship, from the set's occurrence: how many
    // (as DBRowSet::Related counts them) and whether the stored value of one
    // of them in one of the fields of the related occurrence holds the text,
    // matched as PlacesHolding matches it. Records left out have none.
    static DBError RelatedHolding(DBRowSet& rows, uint64_t relationship, const std::vector<uint64_t>& fields,
        const unistring& text, bool foldCase, std::vector<Related>& out);
};

}
