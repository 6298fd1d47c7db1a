#pragma once

#include "Plinth/CoordGeometry.h"

#include "AppKit/NSObject.h"

class NSWindowController;
class TNDocWindow;

// The Set Tab Order window while the mode is on, and the mode's flag that
// the window's mouse handling reads; both empty outside the mode.
extern NSRef<NSWindowController> TabWindowDlg;
extern bool NeedFloatFilter;

// The rulers' highlight of the rectangle tracked in layout mode (marquee,
// move, knob drag), in the layout view's coordinates. Only while the
// application is in front and the window shows its graphic rulers.
void PAGE_TrackRulerHilite(TNDocWindow& window, const Vireo::CoordRect& rect);
void PAGE_HideRulerHilite(TNDocWindow& window);
// Nothing: no operation shows hair lines on the rulers.
void PAGE_HideRulerHairs(TNDocWindow& window);
// At start-up: the tab-order mode is off.
void PAGE_Init();
