#pragma once

#include "DesignSurface/CSSBlockView.h"

#include <string>

class LayoutPartBlockViewController;
class PartsView;

// The block view of one part of a parts view, in the part's style.
class LayoutPartBlockView : public CSSBlockView {
public:
    LayoutPartBlockView(int16_t partIndex, PartsView& partsView);

    int16_t GetPartIndex() const { return m_partIndex; }
    PartsView& GetPartsView() const { return m_partsView; }
    LayoutPartBlockViewController* GetController() const;
    // The key of the part's cached image; empty when it is not cached.
    std::string GetImageCacheKey() const;

    bool DoesDrawContent() const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;

protected:
    ~LayoutPartBlockView() override = default;

private:
    int16_t m_partIndex;
    PartsView& m_partsView;
};
