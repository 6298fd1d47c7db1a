#pragma once

// The view system's global permission to animate (window slides, scrolls).
class Animation {
public:
    static bool GetAllowAnimation();
    static void SetAllowAnimation(bool allow);
    // Allowed, and windows are shown on a desktop: headless, changes that
    // would animate happen at once.
    static bool IsAnimationShown();
};
