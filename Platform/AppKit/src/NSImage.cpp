/*
 * Makes images either from a PNG in the resource directory, found by bare name, or from a cairo
 * surface that exists already. Both ways return null for a surface in an error state, so an image
 * holds a usable surface until its destructor destroys it.
 */
#include "AppKit/NSImage.h"

#include "AppKit/NSNib.h"

#include <cairo.h>

NS_DEFINE_CLASS(NSImage, NSObject, nullptr)

NSRef<NSImage> NSImage::imageNamed(const std::string& name)
{
    // Both "a/b" and "a..b" give null, since a name is a single file name without its extension.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    std::string path = NSNib::resourceDirectory() + "/images/" + name + ".png";
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // cairo reports a missing or broken file through the status of a non-null surface, which still
    // has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return NSRef<NSImage>(new NSImage(name, surface));
}

NSRef<NSImage> NSImage::imageWithSurface(cairo_surface_t* surface)
{
    if (!surface)
        return nullptr;
    // The surface is taken over even when it is refused, so the caller must not destroy it again.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return NSRef<NSImage>(new NSImage(std::string(), surface));
}

NSImage::~NSImage()
{
    cairo_surface_destroy(m_surface);
}

CGSize NSImage::size() const
{
    return CGSizeMake(cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface));
}
