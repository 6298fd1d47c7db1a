#pragma once

#include <memory>

class IGraphics;
class XGraphicsTextEmulation;

// A graphics device that draws nowhere, for measuring text and laying out
// views where no window is drawn into. The text emulation attached to the
// device lives exactly as long as the device is in use.
class ReferenceGraphics {
public:
    static ReferenceGraphics* Create();
    static void Destroy(ReferenceGraphics* graphics);

    ReferenceGraphics(const ReferenceGraphics&) = delete;
    ReferenceGraphics& operator=(const ReferenceGraphics&) = delete;
    virtual ~ReferenceGraphics();

    IGraphics* GetGraphics() const { return m_graphics; }
    XGraphicsTextEmulation* GetTextEmulation() const { return m_text.get(); }
    // Not destroyed here; the old text emulation goes with the change.
    void SetGraphics(IGraphics* graphics);

protected:
    ReferenceGraphics();

private:
    IGraphics* m_graphics = nullptr;
    std::unique_ptr<XGraphicsTextEmulation> m_text;
};
