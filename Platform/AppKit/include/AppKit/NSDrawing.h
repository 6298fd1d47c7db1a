#pragma once

class NSImage;

#include "CoreGraphics/CGGeometry.h"

#include <string>

class CGContext;

// Simple drawing shared by the controls, so a window snapshot shows them.
// Texts are UTF-8, drawn in DejaVu Sans; rectangles are in the context's
// user space (origin lower left).
void NSDrawText(CGContext& context, const std::string& text, CGRect rect, double size = 12, bool centred = false,
    double grey = 0);
// The advance width and line height of a text as NSDrawText draws it.
CGSize NSSizeOfText(const std::string& text, double size = 12);
// Text in a weight and slant of the one family: the table cells' fonts.
void NSDrawStyledText(CGContext& context, const std::string& text, CGRect rect, double size, bool bold, bool italic,
    double grey = 0);
// A bundle image drawn upright with its lower left corner at the point.
void NSDrawImage(CGContext& context, const NSImage& image, CGPoint origin);
void NSDrawBezel(CGContext& context, CGRect rect, double fill = 0.97, double edge = 0.45);
