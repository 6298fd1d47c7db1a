/*
 * Treats the find requests of a window as rows counted from 1 and reads or writes their criteria
 * for scripting. Everything goes through the window's request cursor, whose offsets start at 0, so
 * row - 1 is what reaches it. Reading builds on GetCriterion, one repetition at a time. Writing
 * goes through SetCriteria, after which the caller calls Changed once so that the window picks up
 * the new criteria.
 */
#include "OSLRequestRows.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRequestCursor.h"
#include "Trellis/TNWindowModel.h"
#include "scripting/OSLDBCell.h"
#include "OSLDBRows.h"
#include "scripting/UAEDesc.h"

#include <algorithm>

namespace {

// The request cursor takes 0 for the table the rows belong to and the alias key for another
// occurrence. With tableKey 5, a spec of alias 5 gives 0 and one of alias 8 gives 8.
uint64_t Occurrence(uint64_t tableKey, const Vireo::DBFieldSpec& spec)
{
    return spec.alias == tableKey ? 0 : spec.alias;
}

}

Vireo::DBRequestCursor& OSLRequestRows::Of(Vireo::TNWindowModel& window)
{
    return window.GetRequestCursor();
}

int64_t OSLRequestRows::Count(const Vireo::TNWindowModel& window)
{
    return int64_t(window.GetRequestCursor().GetRequestCount());
}

int64_t OSLRequestRows::ForEachRow(const Vireo::TNWindowModel& window, int64_t first, int64_t last,
    const std::function<void(int64_t row)>& visit)
{
    // The end is fixed before the first visit, so requests added by visit are not reached. With 4
    // requests, rows 2 to 9 visit 2, 3 and 4 and return 3.
    const int64_t end = std::min(last, Count(window));
    int64_t visited = 0;
    for (int64_t row = std::max<int64_t>(first, 1); row <= end; ++row, ++visited)
        visit(row);
    return visited;
}

Vireo::unistring OSLRequestRows::GetCriterion(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
    const Vireo::DBFieldSpec& spec, int16_t repetition)
{
    const Vireo::DBRequestCursor& requests = window.GetRequestCursor();
    // Must come before the conversion to size_t, where row 0 would wrap to a huge offset.
    if (row < 1 || size_t(row) > requests.GetRequestCount())
        return {};
    const int at = requests.FindCriterion(size_t(row - 1), spec.field, repetition, Occurrence(tableKey, spec));
    return at < 0 ? Vireo::unistring() : requests.GetRequests()[size_t(row - 1)].criteria[size_t(at)].text;
}

void OSLRequestRows::AddCriteria(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
    const Vireo::DBFieldSpec& spec, short lastRep, AEDesc& out)
{
    AEDesc value;
    for (int16_t rep = std::max<int16_t>(spec.repetition, 1); rep <= lastRep; ++rep)
        OSLDBRows::AddText(value, GetCriterion(window, tableKey, row, spec, rep));
    // Still null when spec.repetition lies beyond lastRep and the loop never ran; nothing is added
    // then.
    if (value.descriptorType != typeNull)
        UAEDesc::AddDesc(&out, 0, value);
}

void OSLRequestRows::AppendCriteria(const Vireo::TNWindowModel& window, uint64_t tableKey, int64_t row,
    const Vireo::DBFieldSpec& spec, short lastRep, Vireo::unistring& text)
{
    const int16_t first = std::max<int16_t>(spec.repetition, 1);
    for (int16_t rep = first; rep <= lastRep; ++rep) {
        if (rep > first)
            text += u'\u001D';
        text += GetCriterion(window, tableKey, row, spec, rep);
    }
}

Vireo::Error OSLRequestRows::SetCriteria(Vireo::TNWindowModel& window, uint64_t layoutKey, uint64_t tableKey,
    int64_t row, const Vireo::DBField& field, const Vireo::DBFieldSpec& spec, const AEDesc& value, short firstRep,
    short lastRep)
{
    Vireo::DBRequestCursor& requests = window.GetRequestCursor();
    return OSLDBCell::SetRepetitions(layoutKey, true, field, value, firstRep, lastRep,
        [&](int16_t repetition, const Vireo::DBData& data) {
            return Vireo::Error(requests
                    .SetCriterion(size_t(row - 1), spec.field, repetition, data.GetAsText(), Occurrence(tableKey, spec))
                    .Code());
        });
}

void OSLRequestRows::Changed(Vireo::TNWindowModel& window)
{
    window.GetDataEntryModel().SetupRequestSet(false, true);
}
