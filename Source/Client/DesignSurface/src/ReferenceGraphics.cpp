/*
 * Ties a text implementation to the graphics device in use. The platform subclass made by Create
 * calls SetGraphics with its device, and with null before that device goes away.
 */
#include "DesignSurface/ReferenceGraphics.h"

#include "ReferenceGraphicsMac.h"
#include "Lattice/IGraphics.h"
#include "text/XGraphicsTextEmulation.h"

ReferenceGraphics* ReferenceGraphics::Create() { return new ReferenceGraphicsMac; }

void ReferenceGraphics::Destroy(ReferenceGraphics* graphics) { delete graphics; }

ReferenceGraphics::ReferenceGraphics() = default;
ReferenceGraphics::~ReferenceGraphics() = default;

void ReferenceGraphics::SetGraphics(IGraphics* graphics)
{
    if (graphics == m_graphics)
        return;
    // The device holds a plain pointer to the text object, so it is detached before the object is
    // destroyed.
    if (m_graphics)
        m_graphics->SetTextImplementation(nullptr);
    m_text.reset();
    m_graphics = graphics;
    if (!graphics)
        return;
    m_text = std::make_unique<XGraphicsTextEmulation>();
    graphics->SetTextImplementation(m_text.get());
}
