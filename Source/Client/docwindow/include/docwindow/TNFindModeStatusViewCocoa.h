#pragma once

#include "docwindow/TNStatusViewBaseCocoa.h"

// The status area in find mode.
class TNFindModeStatusViewCocoa : public TNStatusViewBaseCocoa {
    NS_DECLARE_CLASS(TNFindModeStatusViewCocoa)
public:
    void awakeFromNib() override;
};
