#pragma once

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "Lattice/IViewPrintOperation.h"
#include "Plinth/CoordGeometry.h"

class IGraphics;
class TNDocWindow;

// The controller of a window in preview mode: the page numbers and the
// pagination cache of its base, kept across the preview's print jobs, and
// the current page's image.
class NovaDocPreviewControllerBase : public DSDocPreviewControllerBase {
public:
    explicit NovaDocPreviewControllerBase(TNDocWindow& window);

    void Reset(bool all) override;
    // The cache outlives each job; only the all-pages mark is cleared.
    void InitiatePrintJob() override;
    void ExitPrintJob() override {}

    bool HasCachedPicture() const { return bool(m_picture); }
    void ResetCachedPicture() { m_picture.reset(); }
    // Images the current page when no picture is cached; laying out pages
    // up to the render target first.
    bool EnsureCachedPicture();
    // Draws the page, the paper's top left at the rectangle's; false
    // without a picture.
    bool DrawCachedPicture(IGraphics& graphics, const Vireo::CoordRect& rect) const;

private:
    TNDocWindow& m_window;
    IViewPrintOperation::Image m_picture;
};
