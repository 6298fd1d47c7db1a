#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <vector>

class GradientAngleKnobView;
class IGradientAngleKnobViewDelegate;
class ISelectionKnobViewDelegate;
class ISelectionLayerSource;
class SelectionKnobView;

// The transparent layer in front of the layout that holds the eight resize
// knobs of the selection and the two handles of a gradient being edited,
// and draws the marquee of a selection drag, the feedback frames of parts,
// print columns and new parts being dragged, and the line between the
// gradient handles. It never takes the mouse itself.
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

    // Makes the knobs with hit codes 0 to 7 and the gradient handles (the
    // round one for the start point, the square one for the end point).
    void Init(ISelectionLayerSource* source, ISelectionKnobViewDelegate* knobDelegate,
        IGradientAngleKnobViewDelegate* gradientDelegate);
    // The knobs and handles show where the source says while it has a
    // selection (the handles only with a gradient to edit); otherwise they
    // leave the layer.
    void UpdateKnobs();
    // The knob of the code is highlighted, every other one not.
    void SetHitKnob(int32_t code);
    SelectionKnobView* GetKnobView(int32_t code) const;
    GradientAngleKnobView* GetGradientKnob(bool round) const;
    static Vireo::RefCountedObjPtr<SelectionKnobView> CreateSelectionKnobViewWithHitCode(int32_t code,
        ISelectionKnobViewDelegate* delegate);
    static Vireo::RefCountedObjPtr<GradientAngleKnobView> CreateGradientAngleKnobView(bool round,
        IGradientAngleKnobViewDelegate* delegate);

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "SelectionLayer"; }

    SelectionLayer();

protected:
    ~SelectionLayer() override;

private:
    void ReleaseKnobViews();

    std::vector<Vireo::RefCountedObjPtr<SelectionKnobView>> m_knobs;
    Vireo::CoordRect m_marquee;
    uint64_t m_marqueeFlags = 0;
    Vireo::CoordRect m_first;
    Vireo::CoordRect m_second;
    uint32_t m_edges = 0;
    ISelectionLayerSource* m_source = nullptr;
    Vireo::RefCountedObjPtr<GradientAngleKnobView> m_roundKnob, m_squareKnob;
};
