#pragma once

#include "docwindow/TopLevelViewBackEndMac.h"

#include "Lattice/IGraphics.h"

#include <memory>

class NSEvent;
class TNControlTopLevelView;

// The back end of a view tree shown in an ordinary control: it renders
// into a software back buffer, draws the tree when the control draws, and
// translates the control's mouse and key events itself, without an input
// method.
class ControlTopLevelView : public TopLevelViewBackEndMac {
public:
    explicit ControlTopLevelView(TNControlTopLevelView* view);

    void InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size);
    // The graphics over a back buffer of the size, in pixels; the one made
    // before while the size stays; null for an empty size.
    IGraphics* GetBackBufferContext(int32_t width, int32_t height);
    virtual void UpdateBackBufferToSize(const Vireo::CoordSize& size, bool flag);
    IGraphics* GetBackBufferGraphics() const { return m_graphics.get(); }

    // The whole control is drawn again for any rectangle.
    void ScheduleRectForPresentation(const Vireo::CoordRect& rect) override;
    void RegisterViewForDisplayNotification(IView* view, const Vireo::CoordRect& rect) override;

    // Fills the frame with the colour and draws the tree's dirty rectangle
    // into the control's context (origin lower left, y up).
    virtual void DrawTopLevelView(CGContext& context, const Vireo::CoordRect& dirty, const CGRect& frame,
        const igColor& background);
    void DispatchMouseEvent(NSEvent& event, unsigned type);
    // Whether the tree took the key.
    bool DispatchKeyEvent(NSEvent& event, unsigned type);
    static void GetKeyEventValues(uint16_t& keyCode, std::string& text, std::string& unmodified, const NSEvent& event);

    std::string DebugStr() const override { return "ControlTopLevelView"; }

protected:
    ~ControlTopLevelView() override;

private:
    TNControlTopLevelView* m_view;
    // The back buffer's pixels are the buffer context's; the graphics draw into them.
    cairo_t* m_bufferCairo = nullptr;
    std::unique_ptr<IGraphics> m_graphics;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
