/*
 * Draws a white box with an optional gray frame while a picture buffer is attached, and nothing
 * otherwise. The control borrows the buffer: its owner must keep it alive until
 * SetDynamicPictureData is called with show false or with another buffer.
 */
#include "app/RCSD_DynPictureCtl.h"

#include "CoreGraphics/CGContext.h"

MAC_IMPLEMENT_DYNCREATE(RCSD_DynPictureCtl, XSampleControl)

void RCSD_DynPictureCtl::SetDynamicPictureData(const std::vector<uint8_t>* buffer, Vireo::QuadChar type, bool show)
{
    if (show) {
        m_imageBuffer = buffer;
        m_imageType = type;
    } else {
        m_imageBuffer = nullptr;
    }
}

void RCSD_DynPictureCtl::SetPictFormat(int16_t format)
{
    if (format == m_pictFormat)
        return;
    m_pictFormat = format;
    MarkForRedraw();
}

void RCSD_DynPictureCtl::MarkForRedraw()
{
    Vireo::XRect bounds;
    GetClientBounds(bounds);
    InvalRect(bounds);
}

void RCSD_DynPictureCtl::OnDraw()
{
    CGContext* context = sContextRef;
    if (!m_imageBuffer || !context)
        return;
    const Vireo::XRect& r = sContextRect;
    CGRect rect = CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    context->SaveGState();
    context->SetRGBFillColor(1, 1, 1);
    context->FillRect(rect);
    if (m_drawFrame) {
        context->SetRGBStrokeColor(0.5, 0.5, 0.5);
        context->SetLineWidth(1);
        // The half-unit inset keeps the line inside the box: for a width of 10 it runs along 0.5
        // and 9.5, covering 0 to 1 and 9 to 10.
        context->StrokeRect(CGRectMake(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1,
            rect.size.height - 1));
    }
    context->RestoreGState();
}
