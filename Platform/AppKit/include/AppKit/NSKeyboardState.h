#pragma once

class NSEvent;

// The keys held now, as the key and modifier events that reached the
// application tell them. The program asks it where it would read the
// hardware's key map.
class NSKeyboardState {
public:
    static bool isKeyDown(unsigned short keyCode);
    static void noteEvent(const NSEvent& event);
    static void reset();
};
