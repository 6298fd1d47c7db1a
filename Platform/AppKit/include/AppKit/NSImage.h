#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

// A bundle image: Resources/images/<name>.png, decoded by Cairo.
class NSImage : public NSObject {
    NS_DECLARE_CLASS(NSImage)
public:
    // Null when there is no such image or it cannot be read.
    static NSRef<NSImage> imageNamed(const std::string& name);
    // An image over a Cairo image surface, which it takes over; null for a
    // surface in error.
    static NSRef<NSImage> imageWithSurface(cairo_surface_t* surface);
    ~NSImage() override;

    const std::string& name() const { return m_name; }
    CGSize size() const;
    cairo_surface_t* surface() const { return m_surface; }

private:
    NSImage(std::string name, cairo_surface_t* surface) : m_name(std::move(name)), m_surface(surface) {}
    std::string m_name;
    cairo_surface_t* m_surface;
};
