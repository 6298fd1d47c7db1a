#pragma once

#include "browse/FindReplaceType.h"

class TNDocWindow;

// The application's one set of find and replace settings.
class CFindReplaceData : public FindReplaceType {
public:
    // The one set every window's engine, menu command and script step use.
    static CFindReplaceData& Application();
    // Copies the settings, not the continue-with-next-record flag.
    void Set(const FindReplaceType& type);
    // The active text's selection becomes the find text.
    void GetSelectedText(TNDocWindow& window);
    // Backward becomes forward; forward and all become backward.
    void ReverseDirection() { direction = direction == kBackward ? kForward : kBackward; }
};
