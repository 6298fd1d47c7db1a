/*
 * Records a page as PDF between CachePictureBegin and CachePictureEnd, then draws the finished
 * picture through a raster or puts its bytes on the scrap. Drawing and copying both return false
 * while no picture is cached.
 */
#include "docwindow/NovaDocPreviewControllerMac.h"

#include "Lattice/XMacPDFRecorder.h"
#include "Lattice/XPDFRecordingRaster.h"
#include "text/XScrap.h"

NovaDocPreviewControllerMac::NovaDocPreviewControllerMac(TNDocWindow& window)
    : NovaDocPreviewControllerBase(window), m_raster(std::make_unique<XPDFRecordingRaster>())
{
}

NovaDocPreviewControllerMac::~NovaDocPreviewControllerMac() = default;

IGraphics* NovaDocPreviewControllerMac::CachePictureBegin(const Vireo::CoordSize& size)
{
    // A recorder left from an unfinished page is dropped before the picture is reset, so it is
    // gone when the new one starts on Picture().
    m_recorder.reset();
    m_raster->Reset();
    ResetCachedPicture();
    m_recorder = std::make_unique<XMacPDFRecorder>(Picture(), size);
    return m_recorder->BeginPage();
}

void NovaDocPreviewControllerMac::CachePictureEnd()
{
    // An end without a begin, or a second end, does nothing.
    if (!m_recorder)
        return;
    m_recorder->EndPage();
    m_recorder.reset();
}

bool NovaDocPreviewControllerMac::DrawCachedPicture(IGraphics& graphics, const Vireo::CoordRect& rect) const
{
    return HasCachedPicture() && m_raster->Draw(graphics, GetCachedPicture(), rect);
}

bool NovaDocPreviewControllerMac::PutCachedPictureOnScrap()
{
    if (!HasCachedPicture())
        return false;
    const std::vector<uint8_t>& pdf = GetCachedPicture();
    return XScrap::Clear() && XScrap::PutScrap(XScrap::kType_PDF, pdf.data(), int64_t(pdf.size()));
}

unsigned NovaDocPreviewControllerMac::GetRasterRenderCount() const { return m_raster->GetRenderCount(); }
