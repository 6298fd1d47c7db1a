#include "DesignSurface/NovaExternalLayoutObjectView.h"

#include "DesignSurface/NovaWebViewerView.h"

Vireo::RefCountedObjPtr<ExternalChildView> NovaExternalLayoutObjectView::InitChildView()
{
    if (GetType() == kWebViewer)
        return Vireo::MakeRefCounted<NovaWebViewerView>();
    return Vireo::MakeRefCounted<ExternalChildView>();
}
