/*
 * Lets code order and copy places through the base class alone; the caller owns each copy.
 */
#pragma once

#include <memory>

// One place in a stacked document.
class IStackedScrollableViewInstanceInfo {
public:
    virtual ~IStackedScrollableViewInstanceInfo() = default;
    virtual bool operator<(const IStackedScrollableViewInstanceInfo& other) const = 0;
    virtual std::unique_ptr<IStackedScrollableViewInstanceInfo> Clone() const = 0;
};
