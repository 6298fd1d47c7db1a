#pragma once

#include "docwindow/TNStatusViewBaseCocoa.h"

// The status area in browse mode.
class TNBrowseModeStatusViewCocoa : public TNStatusViewBaseCocoa {
    NS_DECLARE_CLASS(TNBrowseModeStatusViewCocoa)
public:
    void awakeFromNib() override;
};
