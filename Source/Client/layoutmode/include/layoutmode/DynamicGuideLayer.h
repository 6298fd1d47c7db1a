#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "layoutmode/DynamicGuide.h"

class IDynamicGuideLayerSource;

// The layer over the layout that draws the dynamic guides of a drag and
// clears them a second after the last update that asked for it.
class DynamicGuideLayer : public BaseBackedView {
public:
    static const igColor kDynamicGuideColor;
    static constexpr double kAutoClearSeconds = 1.0;

    void Init(IDynamicGuideLayerSource* source);
    void RefreshDynamicGuides() { NeedsDisplay(); }
    void StartAutoClearTimer();
    uint64_t GetAutoClearTimer() const { return m_timer; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnTimer(uint64_t timerID) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "DynamicGuideLayer"; }

    static void DrawDynamicGuide(IGraphics& graphics, const DynamicGuide& guide);

protected:
    ~DynamicGuideLayer() override;

private:
    IDynamicGuideLayerSource* m_source = nullptr;
    uint64_t m_timer = 0;
};
