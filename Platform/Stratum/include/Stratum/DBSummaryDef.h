#pragma once

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// What a summary field computes. Its definition word (a field
// definition's summaryOp) holds the summary type in the low byte and the
// type's options in the high byte; older files hold options 0.
struct DBSummaryDef {
    enum Type : uint8_t {
        kTotal = 1, kAverage = 2, kCount = 3, kMinimum = 4, kMaximum = 5, kStandardDeviation = 6,
        kFractionOfTotal = 7, kList = 9
    };
    // kByField: the by-field weights an average, groups a fraction of the
    // total and restarts (with kRestart) a running total or count.
    enum Option : uint8_t {
        kByPopulation = 0x01, kByField = 0x01, kRepetitionsApart = 0x02, kRunning = 0x04, kRestart = 0x10
    };
    // The sub-totals a table view offers for a field, by number.
    static constexpr int kSubTotalFunctions = 10;

    uint8_t type = kTotal;
    uint8_t options = 0;

    static DBSummaryDef FromWord(int16_t word) { return { uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF) }; }
    int16_t ToWord() const { return int16_t(uint16_t(type) | uint16_t(options) << 8); }
    bool IsKnown() const;
    bool operator==(const DBSummaryDef&) const = default;

    // The type and options of a sub-total function; false beyond them.
    static bool GetSummaryInfoFromSubTotalFunction(int function, uint8_t& type, uint8_t& options);
    // The sub-total function of a type and options, or -1.
    static int GetSubTotalFunctionFromSummaryInfo(uint8_t type, uint8_t options);
    // The data type of a summary's result over a field of that type.
    static DBDataType ResultType(uint8_t type, DBDataType source);
    // Whether the function applies to a field of that kind and data type.
    static bool AppliesTo(int function, const DBFieldDefinition& field);
};

// Gathers the values a summary reads, in found-set order, and gives the
// summary's result over them.
class DBSummaryAccumulator {
public:
    explicit DBSummaryAccumulator(DBSummaryDef def, DBDataType type) : m_def(def), m_type(type) {}
    // A weight (the by-field's value) counts the value that often in an
    // average.
    void Add(const DBData& value, const DBData* weight = nullptr);
    // The result; the whole set's total for a fraction of it (the set the
    // values are a part of; without it the fraction is of their own total).
    DBData Result(const DBData* wholeTotal = nullptr) const;

private:
    DBSummaryDef m_def;
    DBDataType m_type;
    int64_t m_count = 0;
    double m_total = 0, m_squares = 0, m_weights = 0;
    bool m_weighted = false;
    DBData m_low, m_high;
    unistring m_list;
};

}
