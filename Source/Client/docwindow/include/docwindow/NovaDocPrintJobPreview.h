#pragma once

#include "docwindow/NovaDocPrintJobCocoa.h"

class IGraphics;
class IPrintInfo;
class NovaDocPreviewControllerBase;

// Paginating for the window's preview and imaging its current page; the
// window keeps its mode.
class NovaDocPrintJobPreview : private NovaDocPrintJobText, public NovaDocPrintJobBase {
public:
    NovaDocPrintJobPreview(TNDocWindow& window, NovaDocPreviewControllerBase& controller,
        NovaLayoutObjectRenderProxyManager& proxies);

    // The controller's current page drawn into graphics the paper's size;
    // false when it cannot be drawn.
    bool ImageCurrentPage(IPrintInfo& info, IGraphics& graphics);

private:
    NovaDocPreviewControllerBase& m_preview;
};
