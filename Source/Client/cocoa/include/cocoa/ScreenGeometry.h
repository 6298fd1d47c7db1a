#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "Plinth/Geometry.h"

class NSScreen;
class NSWindow;

// Screen questions in the program's coordinates: y runs down from the top
// of the screen that carries the menu bar.
CGRect GetBoundsForScreenWithMenuBar();
bool Get_ScreenDepthBoundsAndWinBounds(const NSScreen& screen, Vireo::XRect& screenBounds, Vireo::XRect& usableBounds,
    short& depth);
bool Get_GDeviceInfo(const Vireo::XRect& rect, Vireo::XRect& screenBounds, Vireo::XRect& usableBounds, short& depth,
    bool& isMain);
void Get_UseableDesktopBounds(Vireo::XRect& usableBounds, bool includeDockArea);
// Moves (or shrinks) the window wholly onto the screen that holds most of it.
void RepositionWholeWindowToScreen(NSWindow& window);
