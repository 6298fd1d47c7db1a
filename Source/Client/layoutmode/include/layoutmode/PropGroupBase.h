#pragma once

#include "layoutmode/Prop.h"

#include <array>
#include <memory>

// The formatting properties of one selection, one object per key.
class PropGroupBase {
public:
    PropGroupBase();
    PropGroupBase(const PropGroupBase&) = delete;
    PropGroupBase& operator=(const PropGroupBase&) = delete;

    // Never null for a key of PropBase.
    Prop* GetProp(PropBase::Key key) const;

private:
    std::array<std::unique_ptr<Prop>, PropBase::kKeyCount> m_props;
};

using PropGroup = PropGroupBase;
