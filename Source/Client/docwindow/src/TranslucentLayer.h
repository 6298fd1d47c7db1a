#pragma once

#include "Lattice/BaseBackedView.h"

class TNDocWindow;

// Dims a document window's content while a card window is shown over it.
class TranslucentLayer : public BaseBackedView {
public:
    explicit TranslucentLayer(TNDocWindow& window) : m_window(&window) {}

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Leaves the tree for good.
    void Close();
    std::string DebugStr() const override { return "TranslucentLayer"; }

private:
    TNDocWindow* m_window;
};
