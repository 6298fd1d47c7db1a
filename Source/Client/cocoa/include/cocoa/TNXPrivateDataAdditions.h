#pragma once

#include <cstdint>

class NSWindow;

// The program's private data of a window: its window kind (10 a document
// window) and its reference value. Reading creates nothing; a window
// without data reads null and 0.
void* tnxGetWRefCon(const NSWindow* window);
void tnxSetWRefCon(NSWindow* window, void* refCon);
int16_t tnxGetWindowKind(const NSWindow* window);
void tnxSetWindowKind(NSWindow* window, int32_t kind);
// Whether the window has private data (for tests).
bool tnxHasPrivateData(const NSWindow* window);
