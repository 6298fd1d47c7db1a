/*
 * Orders, copies and prints the keys that tell reusable row views apart; all three fields take
 * part in the order, so keys that differ in the empty-row or alternate flag are not equivalent.
 */
#include "MultiRowViewPartViewTypeKey.h"

#include <tuple>

bool MultiRowViewPartViewTypeKey::operator<(const IStackedScrollableViewTypeKey& other) const
{
    const auto& o = static_cast<const MultiRowViewPartViewTypeKey&>(other);
    return std::tie(m_emptyRow, m_altRow, m_partIndex) < std::tie(o.m_emptyRow, o.m_altRow, o.m_partIndex);
}

std::unique_ptr<IStackedScrollableViewTypeKey> MultiRowViewPartViewTypeKey::Clone() const
{
    return std::make_unique<MultiRowViewPartViewTypeKey>(*this);
}

std::string MultiRowViewPartViewTypeKey::DebugStr() const
{
    return "MultiRowViewPartViewTypeKey[index: " + std::to_string(m_partIndex) + " emptyRow: "
        + std::to_string(int(m_emptyRow)) + " altRow: " + std::to_string(int(m_altRow)) + "]";
}
