#pragma once

// The view system's global permission to animate (window slides, scrolls).
class Animation {
public:
    static bool GetAllowAnimation();
    static void SetAllowAnimation(bool allow);
};
