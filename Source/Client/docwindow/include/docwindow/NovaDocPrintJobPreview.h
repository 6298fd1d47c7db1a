#pragma once

#include "docwindow/NovaDocPrintJobCocoa.h"
#include "Lattice/IViewPrintOperation.h"

class NovaDocPreviewControllerBase;

// Paginating for the window's preview and imaging its current page; the
// window keeps its mode.
class NovaDocPrintJobPreview : private NovaDocPrintJobText, public NovaDocPrintJobBase {
public:
    NovaDocPrintJobPreview(TNDocWindow& window, NovaDocPreviewControllerBase& controller,
        NovaLayoutObjectRenderProxyManager& proxies);

    // The controller's current page at a pixel a point; null when it
    // cannot be drawn.
    IViewPrintOperation::Image ImageCurrentPage(IPrintInfo& info);

private:
    NovaDocPreviewControllerBase& m_preview;
};
