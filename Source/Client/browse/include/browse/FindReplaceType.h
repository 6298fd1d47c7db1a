#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

// The settings of find and replace, kept by the application for every
// window from one find to the next.
struct FindReplaceType {
    enum Direction : int32_t { kForward = 0, kBackward = 1, kAll = 2 };
    enum Operation : int32_t { kFind = 0, kReplaceAndFind = 1, kReplace = 2, kReplaceAll = 3 };

    int32_t direction = kForward;
    int32_t scope = 0;  // 0 all records, 1 the current one
    int32_t within = 0; // 0 all fields, 1 the current one
    int32_t operation = kFind;
    Vireo::unistring findText;
    Vireo::unistring replaceText;
    bool wholeWord = false;
    bool matchCase = false;
    bool continueWithNextRecord = false;
};

// The counts of one operation.
struct FindReplaceSummary {
    int64_t found = 0;
    int64_t replaced = 0;
    int64_t recordsSearched = 0;
    int64_t fieldsSearched = 0;
};
