/*
 * Makes tinted copies of images by painting a colour over their pixels, with fixed tints for
 * highlights and toolbar buttons.
 */
#include "cocoa/TNXImageAdditions.h"

#include <cairo.h>

NSRef<NSImage> imageWithTint(NSImage& image, const NSColor* color)
{
    // Without a colour the caller gets the same image object, not a copy.
    if (!color)
        return NSRef<NSImage>(&image);
    const CGSize size = image.size();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_paint(cr);
    // ATOP keeps the alpha already drawn, so transparent areas stay transparent. A colour with
    // alpha 1 hides the original colours and leaves only the shape.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, color->redComponent(), color->greenComponent(), color->blueComponent(), color->alphaComponent());
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return NSImage::imageWithSurface(surface);
}

NSRef<NSImage> imageWithHighlightTint(NSImage& image)
{
    return imageWithTint(image, NSColor::alternateSelectedControlColor().get());
}

NSRef<NSImage> imageWithToolbarButtonTint(NSImage& image)
{
    return imageWithTint(image, NSColor::colorWithDeviceRed(0.03, 0.32, 0.92, 1).get());
}

void makeTintedAltImageFromPrimary(NSButton& button)
{
    // A button without an image keeps its current alternate image.
    if (NSImage* image = button.image())
        button.setAlternateImage(imageWithHighlightTint(*image));
}
