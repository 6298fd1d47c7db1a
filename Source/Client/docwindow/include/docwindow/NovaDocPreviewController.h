#pragma once

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class IGraphics;
class IPrintInfo;
class NovaDocPrintJobPreview;
class TNDocWindow;

// The controller of a window in preview mode: the page numbers and the
// pagination cache of its base, kept across the preview's print jobs, and
// the current page's picture, recorded once as PDF data.
class NovaDocPreviewControllerBase : public DSDocPreviewControllerBase {
public:
    explicit NovaDocPreviewControllerBase(TNDocWindow& window);

    void Reset(bool all) override;
    // The cache outlives each job; only the all-pages mark is cleared.
    void InitiatePrintJob() override;
    void ExitPrintJob() override {}

    bool HasCachedPicture() const { return !m_picture.empty(); }
    void ResetCachedPicture() { m_picture.clear(); }
    const std::vector<uint8_t>& GetCachedPicture() const { return m_picture; }
    // The graphics a page of that size is recorded into; null when no
    // recording can be made.
    virtual IGraphics* CachePictureBegin(const Vireo::CoordSize&) { return nullptr; }
    virtual void CachePictureEnd() {}
    // Draws the picture scaled into the rectangle; false without one.
    virtual bool DrawCachedPicture(IGraphics&, const Vireo::CoordRect&) const { return false; }
    virtual bool PutCachedPictureOnScrap() { return false; }
    // Images the current page when no picture is cached; laying out pages
    // up to the render target first.
    bool EnsureCachedPicture();
    // Records the current page at 100 %; false when it cannot be drawn,
    // and then no picture is kept.
    bool ImageIntoCachedPicture();
    uint32_t CurrentPage() const { return uint32_t(std::max(1, GetCurrentPageNumber())); }

protected:
    TNDocWindow& GetWindow() const { return m_window; }
    std::vector<uint8_t>& Picture() { return m_picture; }
    void RetainScaleFactor(float scale);

private:
    // Runs the print job of the window's layout over the file's page
    // format; false when the window cannot print.
    bool RunPrintJob(const std::function<void(NovaDocPrintJobPreview&, IPrintInfo&)>& run);

    TNDocWindow& m_window;
    std::vector<uint8_t> m_picture;
};
