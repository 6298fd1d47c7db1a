#pragma once

#include "DesignSurface/UnsupportedLayoutObjectView.h"

#include <memory>
#include <vector>

class IImage;

// The view of a graphic object: its picture scaled into its frame; a
// graphic without a picture it can decode shows a crossed box in layout
// mode.
class GraphicLayoutObjectView : public UnsupportedLayoutObjectView {
public:
    GraphicLayoutObjectView();

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "GraphicLayoutObjectView"; }

    // The decoded picture, kept while the object's picture stays the same.
    const IImage* GetImage();

protected:
    ~GraphicLayoutObjectView() override;

private:
    std::unique_ptr<IImage> m_image;
    std::vector<uint8_t> m_decoded;
    bool m_failed = false;
};
