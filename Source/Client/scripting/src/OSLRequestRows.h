#pragma once

#include "Carbon/AppleEvents.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <functional>

namespace Vireo {
class DBField;
class DBRequestCursor;
class TNWindowModel;
}

// The find requests of a document window as rows counted from 1: their
// criteria are the values of their cells. A field of another table
// occurrence than tableKey's is a criterion on that occurrence.
class OSLRequestRows {
public:
    static Vireo::DBRequestCursor& Of(Vireo::TNWindowModel& window);
    static int64_t Count(const Vireo::TNWindowModel& window);
    // Calls visit with each request row from first to last (fewer when
    // the requests end); the number visited.
    static int64_t ForEachRow(const Vireo::TNWindowModel& window, int64_t first, int64_t last,
        const std::function<void(int64_t row)>& visit);
    static Vireo::unistring GetCriterion(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
        const Vireo::DBFieldSpec& spec, int16_t repetition);
    // One "utxt" per repetition from the field's first to lastRep (a list
    // for several) added to out; a repetition without criterion is empty.
    static void AddCriteria(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
        const Vireo::DBFieldSpec& spec, short lastRep, AEDesc& out);
    // The same as text, repetitions apart by a group separator as values
    // of records are.
    static void AppendCriteria(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
        const Vireo::DBFieldSpec& spec, short lastRep, Vireo::unistring& text);
    // Item k of the value becomes the criterion of repetition
    // firstRep + k - 1 of the request at row; 201 for a non-empty one on a
    // field that may not take one.
    static Vireo::Error SetCriteria(Vireo::TNWindowModel& window, uint64_t layoutKey, uint64_t tableKey, int64_t row,
        const Vireo::DBField& field, const Vireo::DBFieldSpec& spec, const AEDesc& value, short firstRep,
        short lastRep);
    // The window shows the requests as they are now.
    static void Changed(Vireo::TNWindowModel& window);
};
