#pragma once

#include "text/XGraphicsTextEmulation.h"

#include <memory>

class IGraphics;

// A 1x1 device on which text is measured where nothing is drawn.
class ReferenceGraphicsContextForXText {
public:
    ReferenceGraphicsContextForXText();
    ~ReferenceGraphicsContextForXText();
    IGraphics* GetGraphicsContext() const { return m_graphics.get(); }

private:
    std::unique_ptr<XGraphicsTextEmulation> m_emulation;
    std::unique_ptr<IGraphics> m_graphics;
    unsigned char m_pixels[4] = {};
};
