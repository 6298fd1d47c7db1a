#pragma once

#include "Lattice/IView.h"

class TNDocWindow;

// The record gutter at the left of list and table rows.
class CVGutterView : public IView {
public:
    explicit CVGutterView(TNDocWindow& window);

    // Redraws the gutter when the rows changed.
    void UpdateGutterIfNeeded();
    int GetUpdateCount() const { return m_updates; }
    TNDocWindow& GetWindow() const { return m_window; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CVGutterView"; }

private:
    TNDocWindow& m_window;
    int m_updates = 0;
};
