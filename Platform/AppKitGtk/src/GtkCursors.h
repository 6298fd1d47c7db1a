#pragma once

#include <gdk/gdk.h>

#include <string>

class NSCursor;

// The desktop's cursor name of a system cursor of the stand-in ("IBeam"
// is "text"); the default arrow for a name it does not know.
const char* GTKCURSOR_DesktopName(const std::string& systemName);

// A new cursor showing the stand-in's cursor: a system one by its desktop
// name, an image one from its image and hot spot, none at all while hidden.
// Null lets the window show its parent's (the desktop's default).
GdkCursor* GTKCURSOR_Make(GdkDisplay* display, const NSCursor& cursor, bool hidden);
