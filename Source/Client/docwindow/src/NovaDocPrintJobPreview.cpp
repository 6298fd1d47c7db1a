/*
 * Draws document pages for the preview: ImageCurrentPage asks the controller for its current page
 * at the time of the call and images that one into the given graphics, so the controller decides
 * what is shown.
 */
#include "docwindow/NovaDocPrintJobPreview.h"

#include "docwindow/DocWindowPrinting.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/igColor.h"
#include "text/XGraphicsTextStyle.h"

NovaDocPrintJobPreview::NovaDocPrintJobPreview(TNDocWindow& window, NovaDocPreviewControllerBase& controller,
    NovaLayoutObjectRenderProxyManager& proxies)
    : NovaDocPrintJobBase(window, controller, proxies, &m_text,
          std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false), kPreview)
    , m_preview(controller)
{
    SetUpDocWindowPrintJob(*this, window);
}

bool NovaDocPrintJobPreview::ImageCurrentPage(IPrintInfo& info, IGraphics& graphics)
{
    return PreviewPageInto(info, m_preview.CurrentPage(), graphics);
}
