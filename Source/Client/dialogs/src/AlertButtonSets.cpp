/*
 * Holds a constant table of button sets keyed by template ID and turns a button's position into
 * the answer the caller gets. A caller finds the row first, then passes it with the position to
 * the mapping function. The title index is chosen apart from the table, so it needs no row.
 */
#include "dialogs/AlertButtonSets.h"

#include <iterator>

namespace {

using M = AlertButtonSet::Mapping;

// Leaves all three flags false; a row that needs one true, such as 2514 or 24116, is written out
// in full.
#define SET(t, b1, b2, b3, m) { t, { b1, b2, b3 }, { false, false, false }, m }

const AlertButtonSet kSets[] = {
    SET(1011, 94, 96, 0, M::kSwapped),
    SET(1012, 114, 94, 115, M::kDirect),
    SET(1013, 114, 94, 116, M::kDirect),
    SET(1014, 125, 94, 0, M::kDirect),
    SET(1019, 94, 99, 0, M::kSwapped),
    SET(2502, 101, 100, 94, M::kExchange2And3),
    // Below the body (1), above it (3), cancel (2).
    SET(2516, 1741, 1740, 94, M::kExchange2And3),
    SET(2507, 111, 112, 97, M::kDirect),
    SET(2508, 111, 112, 98, M::kDirect),
    SET(2509, 93, 0, 97, M::kDirect),
    SET(2510, 93, 0, 98, M::kDirect),
    SET(2512, 93, 0, 0, M::kAlways2),
    { 2514, { 102, 94, 0 }, { true, false, false }, M::kDirect },
    SET(2586, 107, 94, 0, M::kDirect),
    SET(2600, 94, 105, 0, M::kSwapped),
    SET(2602, 94, 130, 0, M::kSwapped),
    SET(6002, 94, 93, 0, M::kSwapped),
    SET(6003, 94, 93, 0, M::kSwapped),
    SET(6004, 94, 93, 0, M::kSwapped),
    SET(6005, 94, 105, 0, M::kSwapped),
    SET(8309, 93, 0, 119, M::kDirect),
    SET(10000, 93, 0, 0, M::kAlways1),
    SET(10001, 93, 0, 0, M::kAlways1),
    SET(10002, 93, 0, 0, M::kAlways1),
    SET(10003, 93, 94, 0, M::kDirect),
    SET(10004, 94, 95, 0, M::kSwapped),
    SET(10005, 111, 112, 0, M::kDirect),
    SET(10006, 112, 111, 0, M::kSwapped),
    SET(10007, 110, 94, 0, M::kDirect),
    SET(10008, 111, 112, 0, M::kDirect),
    // Confirmation 4805: its own answer set (go ahead or cancel), so that it
    // never answers a third button nobody was offered.
    SET(10009, 93, 94, 0, M::kDirect),
    SET(10010, 111, 112, 0, M::kDirect),
    SET(14159, 127, 126, 0, M::kDirect),
    SET(24104, 93, 0, 0, M::kAlways1),
    SET(24106, 111, 94, 112, M::kDirect),
    SET(24115, 113, 94, 115, M::kDirect),
    { 24116, { 123, 117, 122 }, { true, true, true }, M::kDirect },
};

#undef SET

}

// Returns a pointer into the static table, so it stays valid and is not the caller's to free. Null
// means no row has the ID.
const AlertButtonSet* ALERT_FindButtonSet(uint32_t templateID)
{
    for (const auto& s : kSets)
        if (s.templateID == templateID)
            return &s;
    return nullptr;
}

int ALERT_MapButton(const AlertButtonSet& set, int position)
{
    switch (set.mapping) {
    case M::kDirect:
        return position;
    case M::kSwapped:
        // Only 1 and 2 trade places; another position passes through unchanged.
        return position == 1 ? 2 : position == 2 ? 1 : position;
    case M::kAlways1:
        return 1;
    case M::kAlways2:
        return 2;
    case M::kExchange2And3:
        // For set 2516, position 2 answers 3 and position 3, holding 94, answers 2.
        return position == 2 ? 3 : position == 3 ? 2 : position;
    }
    // Reached only by a mapping value without a case above; it then acts like kDirect.
    return position;
}

int16_t ALERT_TitleIndex(uint32_t templateID)
{
    return templateID == 14159 ? 1680 : 1001;
}
