/*
 * Orders part instances by record key and then part index, ignoring band index and row offset, so
 * a record that moves keeps its identity.
 */
#include "MultiRowViewPartViewInstanceInfo.h"

#include <tuple>

bool MultiRowViewPartViewInstanceInfo::operator<(const IStackedScrollableViewInstanceInfo& other) const
{
    const auto& o = static_cast<const MultiRowViewPartViewInstanceInfo&>(other);
    return std::tie(m_rowKey, m_partIndex) < std::tie(o.m_rowKey, o.m_partIndex);
}

std::unique_ptr<IStackedScrollableViewInstanceInfo> MultiRowViewPartViewInstanceInfo::Clone() const
{
    return std::make_unique<MultiRowViewPartViewInstanceInfo>(*this);
}
