#pragma once

#include "DesignSurface/ExternalLayoutObjectView.h"

// The desktop program's external object view: a web viewer shows its
// content in a NovaWebViewerView, a chart in a plain child view.
class NovaExternalLayoutObjectView : public ExternalLayoutObjectView {
protected:
    ~NovaExternalLayoutObjectView() override = default;
    Vireo::RefCountedObjPtr<ExternalChildView> InitChildView() override;
};
