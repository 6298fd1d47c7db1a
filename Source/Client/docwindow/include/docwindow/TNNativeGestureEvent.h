#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>
#include <vector>

// The trackpad values of a native gesture or scroll event that the
// application's NSEvent does not carry: deltas, magnification, phases and
// the touches of the gesture.
struct TNNativeGestureEvent {
    static constexpr unsigned kBeginGesture = 19;
    static constexpr unsigned kEndGesture = 20;
    static constexpr unsigned kScrollWheel = 22;
    static constexpr unsigned kMagnify = 30;
    static constexpr unsigned kSwipe = 31;

    struct Touch {
        std::string identity;
        CGPoint normalizedPosition;
    };

    unsigned type = 0;
    CGPoint locationInWindow;
    NSUInteger modifierFlags = 0;
    double timestamp = 0;
    double deltaX = 0, deltaY = 0, deltaZ = 0;
    double scrollingDeltaX = 0, scrollingDeltaY = 0;
    double magnification = 0;
    NSUInteger phase = 0; // native phase mask; 0: not a trackpad gesture
    NSUInteger momentumPhase = 0;
    std::vector<Touch> touches;
};
