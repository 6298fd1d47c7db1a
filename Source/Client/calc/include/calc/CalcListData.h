#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// Kinds of list entries.
enum CalcEntryKind : int32_t {
    kCalcContextField = 0,
    kCalcField = 1,
    kCalcTableOccurrence = 2,
    kCalcFunction = 3,
    kCalcGetFunction = 4,
    kCalcCategoryFolder = 5,
};

// The marker of a category header row.
inline constexpr char16_t kStringCategoryFolder[] = u"--";

// One entry of the calculation model's lists.
struct CalcListData {
    Vireo::unistring name;
    Vireo::unistring prototype;
    Vireo::unistring category;
    int32_t kind = kCalcContextField;
    int32_t fieldType = 0;
    int32_t dataType = 0;
    Vireo::unistring description;
    Vireo::unistring searchKeys;

    // Splits source at its last "|": keys before it, description after;
    // a prefix goes in front of the description with two line feeds.
    void SetDescription(const Vireo::unistring& source, const Vireo::unistring& prefix = {});
};
