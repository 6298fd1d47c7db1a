#pragma once

#include "DesignSurface/IStackedScrollableViewTypeKey.h"

#include <memory>
#include <string>

// All rows of a portal are alike: every pooled row serves every row.
class PortalRowViewTypeKey : public IStackedScrollableViewTypeKey {
public:
    bool operator<(const IStackedScrollableViewTypeKey&) const override { return false; }
    std::unique_ptr<IStackedScrollableViewTypeKey> Clone() const override { return std::make_unique<PortalRowViewTypeKey>(); }
    std::string DebugStr() const override { return "PortalRowViewTypeKey[]"; }
};
