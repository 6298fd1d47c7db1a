#pragma once

#include "AppKit/NSButton.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSImage.h"

// A new image of the same size: the image, then the colour laid over its
// drawn pixels only. No colour gives the image itself.
NSRef<NSImage> imageWithTint(NSImage& image, const NSColor* color);
// Tinted in the colour of selected items.
NSRef<NSImage> imageWithHighlightTint(NSImage& image);
// Tinted in the blue of pressed toolbar buttons.
NSRef<NSImage> imageWithToolbarButtonTint(NSImage& image);
// The button's alternate image becomes its image in the colour of selected
// items; a button without an image keeps its alternate image.
void makeTintedAltImageFromPrimary(NSButton& button);
