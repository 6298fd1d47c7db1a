#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>

class GradientAngleKnobView;
class IGradientAngleKnobViewDelegate;
class ISelectionLayerSource;

// The transparent layer in front of the layout that draws the marquee of
// a selection drag, the feedback frames of parts, print columns and new
// parts being dragged, and the two handles of a gradient being edited
// with the line between them. It never takes the mouse.
class SelectionLayer : public BaseBackedView {
public:
    static const igColor kSelectionKnobColorFill;
    static const igColor kSelectionKnobColorLocked;
    // Edges of the first feedback frame that are drawn.
    enum FrameEdges : uint32_t { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };
    // Marquee flag: drawn with the darker fill.
    static constexpr uint64_t kMarqueeDark = 0x10;

    // A zero rectangle ends the marquee.
    void SetDrawMarqueeSelection(const Vireo::CoordRect& rect, uint64_t flags);
    const Vireo::CoordRect& GetMarquee() const { return m_marquee; }
    // Both rectangles are kept with whole-number edges; zero rectangles
    // clear the frames.
    void SetDrawFrames(const Vireo::CoordRect& first, const Vireo::CoordRect& second, uint32_t edges);
    const Vireo::CoordRect& GetFirstFrame() const { return m_first; }
    const Vireo::CoordRect& GetSecondFrame() const { return m_second; }
    uint32_t GetFrameEdges() const { return m_edges; }

    // The gradient handles: the round one for the start point, the square
    // one for the end point.
    void InitGradientKnobs(ISelectionLayerSource* source, IGradientAngleKnobViewDelegate* delegate);
    // The handles show where the source says while show is set and the
    // source has a gradient to edit; otherwise they leave the layer.
    void UpdateGradientKnobs(bool show);
    GradientAngleKnobView* GetGradientKnob(bool round) const;

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "SelectionLayer"; }

    SelectionLayer();

protected:
    ~SelectionLayer() override;

private:
    Vireo::CoordRect m_marquee;
    uint64_t m_marqueeFlags = 0;
    Vireo::CoordRect m_first;
    Vireo::CoordRect m_second;
    uint32_t m_edges = 0;
    ISelectionLayerSource* m_source = nullptr;
    Vireo::RefCountedObjPtr<GradientAngleKnobView> m_roundKnob, m_squareKnob;
};
