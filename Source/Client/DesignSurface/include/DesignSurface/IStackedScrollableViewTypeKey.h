#pragma once

#include <memory>
#include <string>

// Which stacked views are interchangeable: two views whose keys are neither
// less than the other may take each other's place.
class IStackedScrollableViewTypeKey {
public:
    virtual ~IStackedScrollableViewTypeKey() = default;
    virtual bool operator<(const IStackedScrollableViewTypeKey& other) const = 0;
    virtual std::unique_ptr<IStackedScrollableViewTypeKey> Clone() const = 0;
    virtual std::string DebugStr() const = 0;
};
