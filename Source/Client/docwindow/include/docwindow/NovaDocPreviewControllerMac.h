#pragma once

#include "docwindow/NovaDocPreviewController.h"

#include <memory>

class XMacPDFRecorder;
class XPDFRecordingRaster;

// The preview controller that records its page as PDF and draws and copies
// that recording; the raster of the last drawing is kept for redraws.
class NovaDocPreviewControllerMac : public NovaDocPreviewControllerBase {
public:
    explicit NovaDocPreviewControllerMac(TNDocWindow& window);
    ~NovaDocPreviewControllerMac() override;

    IGraphics* CachePictureBegin(const Vireo::CoordSize& size) override;
    void CachePictureEnd() override;
    bool DrawCachedPicture(IGraphics& graphics, const Vireo::CoordRect& rect) const override;
    // Puts the recording on the clipboard as a one-page PDF.
    bool PutCachedPictureOnScrap() override;
    // The number of times the recording was rendered for drawing.
    unsigned GetRasterRenderCount() const;

private:
    std::unique_ptr<XMacPDFRecorder> m_recorder;
    std::unique_ptr<XPDFRecordingRaster> m_raster;
};
