#pragma once

#include "text/XITextUnit.h"

class XWordBreakUnit : public XITextUnit {
public:
    XWordBreakUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size);
    Vireo::CoordPoint CharOffsetToPosition(IGraphics*, uint32_t) override { return {}; }
    uint32_t ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p) override;
    void Render(IGraphics* g, const Vireo::CoordPoint& origin) override { RenderDecorationsAfter(g, origin); }
    bool SupportsFace(uint16_t face) const override { return face != 0x0040; }
    bool CanResize() const override { return true; }
};
