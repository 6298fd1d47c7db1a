/*
 * Implements the text unit interface for a stretch of text that cannot be resized.
 */
#pragma once

#include "text/XITextUnit.h"

class IGraphics;
class XText;

class XTextUnit : public XITextUnit {
public:
    XTextUnit(IGraphics* g, XText& text, uint32_t start, uint32_t size, bool whiteSpace);
    Vireo::CoordPoint CharOffsetToPosition(IGraphics* g, uint32_t offset) override;
    uint32_t ScreenPosToCharOffset(IGraphics* g, const Vireo::CoordPoint& p) override;
    void Render(IGraphics* g, const Vireo::CoordPoint& origin) override;
    bool SupportsFace(uint16_t face) const override;
    bool CanResize() const override { return false; }
    /* Ignores the width, in step with CanResize returning false, so code that spreads extra space
       should ask CanResize first. */
    void SetWidth(float) override {}
    bool IsWhiteSpace() const { return m_whiteSpace; }
    void FoldCase(int direction);

private:
    bool m_whiteSpace;
};
