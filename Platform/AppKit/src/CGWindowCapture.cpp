/*
 * Produces a picture of a screen rectangle. The current presenter is asked first; without one, or
 * when it returns nothing, the visible windows are painted over black into a new image. Windows
 * that need it are drawn afresh on the way, so a capture may run view drawing code.
 */
#include "AppKit/CGWindowCapture.h"

#include "AppKit/NSPresenter.h"
#include "AppKit/NSWindow.h"

#include <cairo.h>

#include <cmath>

CGContextRef CGWindowListCreateImage(CGRect screenRect)
{
    const int width = int(std::lround(screenRect.size.width));
    const int height = int(std::lround(screenRect.size.height));
    if (width <= 0 || height <= 0)
        return nullptr;
    if (NSPresenter* presenter = NSPresenter::current())
        if (CGContextRef shown = presenter->captureScreen(screenRect))
            return shown;
    CGContextRef image = CGContext::CreateImage(width, height);
    if (!image)
        return nullptr;
    cairo_t* cr = image->cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const std::vector<NSWindow*> windows = NSWindow::allWindows();
    // Painted from the list's end, so its first window ends up on top.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        NSWindow& w = **it;
        if (!w.isVisible() || w.alphaValue() <= 0)
            continue;
        const CGRect f = w.frame();
        if (f.maxX() <= screenRect.minX() || f.minX() >= screenRect.maxX() || f.maxY() <= screenRect.minY()
            || f.minY() >= screenRect.maxY())
            continue;
        CGContext& shown = (!w.image() || w.viewsNeedDisplay()) ? w.display() : *w.image();
        const double scale = w.backingScaleFactor() > 0 ? w.backingScaleFactor() : 1;
        cairo_save(cr);
        // Device rows run down from the rectangle's top.
        cairo_translate(cr, f.minX() - screenRect.minX(), screenRect.maxY() - f.maxY());
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_set_source_surface(cr, shown.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, std::min(1.0, w.alphaValue()));
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Finishes pending drawing before the caller reads pixels.
    cairo_surface_flush(image->surface());
    return image;
}
