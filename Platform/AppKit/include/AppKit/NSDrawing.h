#pragma once

class NSImage;

#include "CoreGraphics/CGGeometry.h"

#include <string>
#include <vector>

class CGContext;

// Simple drawing shared by the controls, so a window snapshot shows them.
// Texts are UTF-8, drawn in DejaVu Sans; rectangles are in the context's
// user space (origin lower left).
void NSDrawText(CGContext& context, const std::string& text, CGRect rect, double size = 12, bool centred = false,
    double grey = 0);
// The advance width and line height of a text as NSDrawText draws it.
CGSize NSSizeOfText(const std::string& text, double size = 12);
// The lines of a text in a width: its own line breaks, and the words that
// fit on each line (a word wider than the width stands alone).
std::vector<std::string> NSWrapText(const std::string& text, double width, double size = 12);
// Text in a weight and slant of the one family: the table cells' fonts.
void NSDrawStyledText(CGContext& context, const std::string& text, CGRect rect, double size, bool bold, bool italic,
    double grey = 0);
// A bundle image drawn upright with its lower left corner at the point.
void NSDrawImage(CGContext& context, const NSImage& image, CGPoint origin, double alpha = 1);
void NSDrawBezel(CGContext& context, CGRect rect, double fill = 0.97, double edge = 0.45);
// A secret in a field: the bezel and one bullet a character.
void NSDrawConcealedText(CGContext& context, CGRect rect, size_t characters, bool enabled);

class NSMenu;

// How a menu is drawn: its items' height, the background, and the
// highlighted item's background and text colours (RGB 0 to 1).
struct NSMenuLook {
    double itemHeight = 18;
    double fill[3] = { 1, 1, 1 };
    double highlight[3] = { 0.2, 0.4, 0.85 };
    double highlightText[3] = { 1, 1, 1 };
};
// Draws the menu's items top down from the top-left point, width wide:
// check marks for items that are on, titles in their own faces (a styled
// title's family, size, weight, slant, underline and strikethrough), the
// highlighted item in the highlight colours.
void NSDrawMenu(CGContext& context, const NSMenu& menu, CGPoint topLeft, double width, const NSMenuLook& look,
    long highlighted = -1);
