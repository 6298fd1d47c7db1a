#pragma once

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "Lattice/IViewPrintOperation.h"
#include "Plinth/CoordGeometry.h"

#include <algorithm>
#include <functional>

class IGraphics;
class IPrintInfo;
class NovaDocPrintJobPreview;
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
    // Puts the current page on the clipboard as a one-page PDF; false when
    // the page cannot be imaged or printed.
    bool PutCachedPictureOnScrap();
    uint32_t CurrentPage() const { return uint32_t(std::max(1, GetCurrentPageNumber())); }

private:
    // Runs the print job of the window's layout over the file's page
    // format; false when the window cannot print.
    bool RunPrintJob(const std::function<void(NovaDocPrintJobPreview&, IPrintInfo&)>& run);

    TNDocWindow& m_window;
    IViewPrintOperation::Image m_picture;
};
