#pragma once

#include "layoutmode/TNXIViewColorWell.h"

// The colour panel runs until it is closed.
class TNXIViewColorWellSpecialColorPanelLoop : public TNXIViewColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellSpecialColorPanelLoop)
public:
    TNXIViewColorWellSpecialColorPanelLoop();
};
