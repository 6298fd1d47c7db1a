/*
 * Turns a ruler marker kind into an image created from a named resource, which the caller then
 * owns.
 */
#include "docwindow/tagRulerMarker.h"

#include "DesignSurface/DSResources.h"
#include "Lattice/IImage.h"

std::unique_ptr<IImage> tagRulerMarker::LoadMarkerImage(MarkerImage image)
{
    switch (image) {
    case kFirstLineImage: return DSCreateResourceImageFromName("FirstLine");
    // Both indents share one image.
    case kLeftIndentImage:
    case kRightIndentImage: return DSCreateResourceImageFromName("Margin");
    case kLeftTabImage: return DSCreateResourceImageFromName("LeftTab");
    case kCenterTabImage: return DSCreateResourceImageFromName("CenterTab");
    case kRightTabImage: return DSCreateResourceImageFromName("RightTab");
    case kDecimalTabImage: return DSCreateResourceImageFromName("DecimalTab");
    }
    // A value without a case ends here, so callers must handle null.
    return nullptr;
}
