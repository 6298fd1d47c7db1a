/*
 * Describes summaries and works them out. DBSummaryDef maps the menu's sub-total functions to a
 * summary type with options and back, and says which fields they suit. DBSummaryAccumulator takes
 * values one at a time through Add, keeping running sums and not the values, and Result turns
 * these into the answer.
 */
#include "Stratum/DBSummaryDef.h"

#include <cmath>

namespace Vireo {

namespace {

struct SubTotal {
    uint8_t type, options;
};

// Sub-total functions 0 to 9, in the order the menus list them.
constexpr SubTotal kSubTotals[DBSummaryDef::kSubTotalFunctions] = {
    { DBSummaryDef::kTotal, 0 },
    { DBSummaryDef::kAverage, 0 },
    { DBSummaryDef::kMinimum, 0 },
    { DBSummaryDef::kCount, 0 },
    { DBSummaryDef::kList, 0 },
    { DBSummaryDef::kMaximum, 0 },
    { DBSummaryDef::kStandardDeviation, 0 },
    { DBSummaryDef::kStandardDeviation, DBSummaryDef::kByPopulation },
    { DBSummaryDef::kFractionOfTotal, 0 },
    { DBSummaryDef::kTotal, DBSummaryDef::kRunning },
};

// Positions in kSubTotals, so they have to move with its rows.
constexpr int kCountFunction = 3, kListFunction = 4;

bool IsOrdered(DBDataType t)
{
    return t == DBDataType::kNumber || t == DBDataType::kDate || t == DBDataType::kTime || t == DBDataType::kTimestamp;
}

// Text is compared by its raw characters, not by the order of a language; the other types compare
// as numbers.
bool Before(const DBData& a, const DBData& b, DBDataType type)
{
    if (type == DBDataType::kText)
        return a.GetText().str() < b.GetText().str();
    return a.GetNumber() < b.GetNumber();
}

}

bool DBSummaryDef::IsKnown() const
{
    return (type >= kTotal && type <= kFractionOfTotal) || type == kList;
}

bool DBSummaryDef::GetSummaryInfoFromSubTotalFunction(int function, uint8_t& type, uint8_t& options)
{
    if (function < 0 || function >= kSubTotalFunctions)
        return false;
    type = kSubTotals[function].type;
    options = kSubTotals[function].options;
    return true;
}

// Both type and options have to match a row exactly; any other pair gives -1.
int DBSummaryDef::GetSubTotalFunctionFromSummaryInfo(uint8_t type, uint8_t options)
{
    for (int i = 0; i < kSubTotalFunctions; ++i)
        if (kSubTotals[i].type == type && kSubTotals[i].options == options)
            return i;
    return -1;
}

bool DBSummaryDef::AppliesTo(int function, const DBFieldDefinition& field)
{
    if (function < 0 || function >= kSubTotalFunctions)
        return false;
    if (field.kind != DBFieldDefinition::kNormal && field.kind != DBFieldDefinition::kCalculation)
        return false;
    // Counting and listing suit any type of field, while the other functions need values that have
    // an order and a number.
    if (function == kCountFunction || function == kListFunction)
        return true;
    return IsOrdered(field.dataType);
}

DBDataType DBSummaryDef::ResultType(uint8_t type, DBDataType source)
{
    switch (type) {
    case kMinimum:
    case kMaximum:
        return source;
    case kList:
        return DBDataType::kText;
    default:
        return DBDataType::kNumber;
    }
}

// Empty values are passed over, so they count neither in an average nor in a count.
void DBSummaryAccumulator::Add(const DBData& value, const DBData* weight)
{
    if (value.IsEmpty())
        return;
    if (m_def.type == DBSummaryDef::kList) {
        if (!m_list.empty())
            m_list += u"\r";
        m_list += value.GetAsText();
        ++m_count;
        return;
    }
    if (m_def.type == DBSummaryDef::kMinimum || m_def.type == DBSummaryDef::kMaximum) {
        // The first value sets both ends, since m_low and m_high mean nothing while the count is
        // 0.
        if (!m_count || Before(value, m_low, m_type))
            m_low = value;
        if (!m_count || Before(m_high, value, m_type))
            m_high = value;
        ++m_count;
        return;
    }
    const double n = value.GetNumber();
    // A weighted average sums value times weight: 10 with weight 1 and 20 with weight 3 give 70
    // over 4, or 17.5. An empty weight counts as 0.
    if (weight && m_def.type == DBSummaryDef::kAverage) {
        const double w = weight->IsEmpty() ? 0 : weight->GetNumber();
        m_weighted = true;
        m_weights += w;
        m_total += n * w;
        ++m_count;
        return;
    }
    m_total += n;
    m_squares += n * n;
    ++m_count;
}

DBData DBSummaryAccumulator::Result(const DBData* wholeTotal) const
{
    switch (m_def.type) {
    case DBSummaryDef::kTotal:
        return DBData::Number(m_total);
    case DBSummaryDef::kCount:
        return DBData::Number(double(m_count));
    case DBSummaryDef::kAverage:
        if (m_weighted)
            return m_weights != 0 ? DBData::Number(m_total / m_weights) : DBData();
        return m_count ? DBData::Number(m_total / double(m_count)) : DBData();
    case DBSummaryDef::kMinimum:
        return m_low;
    case DBSummaryDef::kMaximum:
        return m_high;
    case DBSummaryDef::kStandardDeviation: {
        // For 2 and 4 the squares sum to 20 and the mean is 3, so 20 - 2 * 9 = 2 is left. Divided
        // by 1 this gives a deviation of about 1.41, and by population, divided by 2, it gives 1.
        const int64_t n = m_count - ((m_def.options & DBSummaryDef::kByPopulation) ? 0 : 1);
        // A single value has no spread to measure and gives 0; no value at all gives an empty
        // result.
        if (n <= 0)
            return m_count ? DBData::Number(0) : DBData();
        const double mean = m_total / double(m_count);
        // Rounding can leave the difference just below zero, which sqrt would turn into NaN.
        const double variance = std::max(0.0, (m_squares - double(m_count) * mean * mean) / double(n));
        return DBData::Number(std::sqrt(variance));
    }
    case DBSummaryDef::kFractionOfTotal: {
        // Without a total of the whole, the values are measured against their own sum, which gives
        // 1.
        const double whole = wholeTotal ? wholeTotal->GetNumber() : m_total;
        return m_count && whole != 0 ? DBData::Number(m_total / whole) : DBData();
    }
    case DBSummaryDef::kList:
        return m_count ? DBData::Text(m_list) : DBData();
    default:
        return DBData();
    }
}

}
