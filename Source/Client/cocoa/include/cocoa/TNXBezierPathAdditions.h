#pragma once

#include "AppKit/NSBezierPath.h"

// A closed triangle in the unit square, pointing up.
NSRef<NSBezierPath> trianglePath();
// The triangle stretched over the rectangle.
NSRef<NSBezierPath> trianglePathInRect(CGRect rect);
NSRef<NSBezierPath> pathByTranslatingToPoint(const NSBezierPath& path, CGPoint point);
// Scaled so that its bounds take the size (an axis without extent is kept).
NSRef<NSBezierPath> pathByStretchingToSize(const NSBezierPath& path, CGSize size);
NSRef<NSBezierPath> pathByRotatingAboutPoint(const NSBezierPath& path, float degrees, CGPoint point);
