#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <set>

namespace Vireo {
class DBFileUser;
}

// Names and descriptions of finds, made from their requests.
class SavedFindsManager {
public:
    // String list and indexes of the words and the fallback name.
    static constexpr int16_t kStrings = 329;
    static constexpr int16_t kUntitledFind = 2713;
    static constexpr int16_t kCriterionWord = 2731;
    static constexpr int16_t kRequestWord = 2732;
    static constexpr int16_t kOmitWord = 2733;
    static constexpr int32_t kNameLength = 32;

    // The requests' values joined by the resource words, requests
    // separated by semicolons; detailed adds each field's name and brackets
    // and upper-cases the words. A criterion the user may not read shows
    // the access error's text alone. The requests are on fields of the table
    // occurrence alias. max above 0 cuts the text to that many graphemes.
    static void GenerateTextFromRequestSet(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
        Vireo::unistring& text, bool detailed, int32_t max);
    // The brief text cut at 32 graphemes, or the untitled name when empty.
    static void GenerateNameFor(Vireo::DBFileUser& user, uint64_t alias, const Vireo::DBRequestCursor* set,
        Vireo::unistring& name);
    // "Occurrence::Field[repetition]"; a repetition past the field's own
    // shows "[?]". Only the access error's text when the user may not read it.
    static Vireo::unistring GetFieldName(Vireo::DBFileUser& user, const Vireo::DBFieldSpec& spec, bool withTable);
    // The table occurrences the requests refer to (all on alias).
    static void GenerateFilterDescription(uint64_t alias, const Vireo::DBRequestCursor* set,
        std::set<Vireo::HBSerialKey<5>>& filter);
    // A find fits a layout when one of its occurrences is one of the
    // layout's or related to it; an empty set on either side never fits.
    static bool FilterDescriptionMatches(Vireo::DBFileUser& user, const std::set<Vireo::HBSerialKey<5>>& layoutSet,
        const std::set<Vireo::HBSerialKey<5>>& findSet);
    // Why the user may not read the fields (none when they may).
    static Vireo::DBError AccessError(Vireo::DBFileUser& user);
};
