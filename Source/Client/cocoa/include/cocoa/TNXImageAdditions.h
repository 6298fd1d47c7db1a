#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSImage.h"

// A new image of the same size: the image, then the colour laid over its
// drawn pixels only. No colour gives the image itself.
NSRef<NSImage> imageWithTint(NSImage& image, const NSColor* color);
// Tinted in the colour of selected items.
NSRef<NSImage> imageWithHighlightTint(NSImage& image);
// Tinted in the blue of pressed toolbar buttons.
NSRef<NSImage> imageWithToolbarButtonTint(NSImage& image);
