/*
 * Stands in a line for one tab: it is built with its width and fill character, and it turns
 * resizing down, with CanResize false and SetWidth left empty.
 */
#pragma once

#include "text/XITextUnit.h"

class XTabUnit : public XITextUnit {
public:
    XTabUnit(IGraphics* g, XText& text, uint32_t offset, float width, char16_t fill);
    Vireo::CoordPoint CharOffsetToPosition(IGraphics*, uint32_t) override { return {}; }
    uint32_t ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p) override;
    void Render(IGraphics* g, const Vireo::CoordPoint& origin) override;
    bool SupportsFace(uint16_t face) const override;
    bool CanResize() const override { return false; }
    void SetWidth(float) override {}
    char16_t Fill() const { return m_fill; }

private:
    char16_t m_fill;
};
