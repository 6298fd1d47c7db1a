#pragma once

#include "CoreGraphics/CGGeometry.h"

class NSWindow;

// Full keyboard access: bit 1 of the user default "AppleKeyboardUIMode".
bool isFullKeyboardAccessEnabled();
// The window has the full-screen style (bit 14 of its style mask).
bool isFullScreen(const NSWindow& window);
// Places the window, its size kept, 20 points right of the screen
// rectangle with its top at the rectangle's bottom; when that leaves part
// of it off its screen's visible frame, 20 points left of the rectangle
// instead. The window is then moved wholly onto a screen.
void positionFrameToRightOfScreenRect(NSWindow& window, CGRect rect);
// The window's content rectangle in screen coordinates (the zero rectangle
// for no window); the content fills the frame.
CGRect contentRect(const NSWindow* window);
void setContentRect(NSWindow& window, CGRect rect);
