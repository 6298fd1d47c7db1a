#pragma once

#include "docwindow/NovaDocPreviewController.h"

#include <memory>

class XMacPDFRecorder;

// The preview controller that records its page as PDF and draws and copies
// that recording.
class NovaDocPreviewControllerMac : public NovaDocPreviewControllerBase {
public:
    explicit NovaDocPreviewControllerMac(TNDocWindow& window);
    ~NovaDocPreviewControllerMac() override;

    IGraphics* CachePictureBegin(const Vireo::CoordSize& size) override;
    void CachePictureEnd() override;
    bool DrawCachedPicture(IGraphics& graphics, const Vireo::CoordRect& rect) const override;
    // Puts the recording on the clipboard as a one-page PDF.
    bool PutCachedPictureOnScrap() override;

private:
    std::unique_ptr<XMacPDFRecorder> m_recorder;
};
