#pragma once

#include "DesignSurface/ExternalLayoutObjectView.h"

// The desktop program's external object view: a web viewer or web
// container shows its content in a NovaWebViewerView, a chart in a
// NovaChartView. Tooltips come from the content under the pointer, and a
// web container of a list whose rows alternate reloads when its row's
// parity changes.
class NovaExternalLayoutObjectView : public ExternalLayoutObjectView {
public:
    void HandleMessage(int32_t message) override;
    void OnMouseMove(const IMouseMoveEvent* event) override;
    // The content's tooltip at the last pointer position, else the object's.
    Vireo::unistring GetToolTipUnistring() const override;
    // Reloads the web container's content when its row's parity changed (or always, forced).
    void RefreshVisibility(bool force);

protected:
    ~NovaExternalLayoutObjectView() override = default;
    Vireo::RefCountedObjPtr<ExternalChildView> InitChildView() override;

private:
    Vireo::CoordPoint m_lastMouse { -1, -1 };
    bool m_oddRow = false;
};
