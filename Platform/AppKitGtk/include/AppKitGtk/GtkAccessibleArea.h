#pragma once

#include "AppKit/NSObject.h"

typedef struct _GtkWidget GtkWidget;

// The drawing area of a presented window. Its accessible object (ATK) is
// the window's content view, and the elements under it are its children:
// assistive applications read their roles, names, values and states. It
// finds the window by number, so a window that is gone has no children.
GtkWidget* GtkAccessibleArea_New(NSInteger windowNumber);

// Passes the stand-in's accessibility notices (focus moved, value changed)
// on to the ATK objects of the elements they name, as ATK's state-change
// and text-changed signals.
void GtkAccessibleArea_ListenForNotices();
