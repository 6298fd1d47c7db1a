#pragma once

#include "docwindow/TNStatusViewBaseCocoa.h"

// The status area in layout mode.
class TNLayoutModeStatusViewCocoa : public TNStatusViewBaseCocoa {
    NS_DECLARE_CLASS(TNLayoutModeStatusViewCocoa)
};
