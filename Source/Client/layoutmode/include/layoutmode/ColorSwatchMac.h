#pragma once

#include "AppKit/NSView.h"
#include "Trellis/TNStyle.h"

class ColorSwatchMac;

// What a swatch asks and tells the view that holds it.
class ColorSwatchMacDelegate {
public:
    virtual void leftMouseClickedForColorSwatch(ColorSwatchMac& swatch) = 0;
    virtual bool canDragColorForColorSwatch(ColorSwatchMac& swatch) = 0;
    virtual void beginDragSessionForColorSwatchWithEvent(ColorSwatchMac& swatch, NSEvent& event) = 0;
    virtual bool canReceiveColorDropForColorSwatch(ColorSwatchMac& swatch) = 0;
    virtual void colorSwatchReceivedColorDrop(ColorSwatchMac& swatch, const Vireo::TNStyle::Color& color) = 0;

protected:
    ~ColorSwatchMacDelegate() = default;
};

// One colour, or none (white crossed by a grey line). Its colour can be
// clicked, dragged away, or replaced by a colour dropped on it.
class ColorSwatchMac : public NSView {
    NS_DECLARE_CLASS(ColorSwatchMac)
public:
    ColorSwatchMac(CGRect frame, ColorSwatchMacDelegate* delegate);

    static constexpr NSInteger kNoTrackingRect = -1;

    static Vireo::TNStyle::Color noColor() { return Vireo::TNStyle::kNoColor; }

    bool isFlipped() const override { return true; }
    const Vireo::TNStyle::Color& color() const { return m_color; }
    // Redraws and renews the tooltip when the colour differs.
    void setColor(const Vireo::TNStyle::Color& color);
    bool hasColor() const { return !m_color.none; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    NSInteger trackingRectTag() const { return m_trackingRectTag; }
    void setTrackingRectTag(NSInteger tag) { m_trackingRectTag = tag; }
    CGPoint dragStartPoint() const { return m_dragStartPoint; }
    void setDragStartPoint(CGPoint point) { m_dragStartPoint = point; }
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging) { m_dragging = dragging; }
    ColorSwatchMacDelegate* swatchDelegate() const { return m_delegate; }
    void setSwatchDelegate(ColorSwatchMacDelegate* delegate) { m_delegate = delegate; }

    void drawRect(CGContext& context, CGRect dirtyRect) override;
    void mouseDown(NSEvent& event) override;
    void mouseDragged(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void mouseEntered(NSEvent& event) override;
    void mouseExited(NSEvent& event) override;
    void updateTrackingAreas();

    NSDragOperation draggingEntered(NSDraggingInfo& info) override;
    void draggingExited(NSDraggingInfo* info) override;
    bool performDragOperation(NSDraggingInfo& info) override;

private:
    CGPoint localPoint(const NSEvent& event) const;

    Vireo::TNStyle::Color m_color = Vireo::TNStyle::kNoColor;
    bool m_highlighted = false;
    NSInteger m_trackingRectTag = kNoTrackingRect;
    CGPoint m_dragStartPoint {};
    bool m_dragging = false;
    ColorSwatchMacDelegate* m_delegate = nullptr;
};

// The colour a drag carries on its pasteboard: its four components as text.
bool WriteColorToPasteboard(NSPasteboard& pasteboard, const Vireo::TNStyle::Color& color);
// False when the pasteboard holds no colour.
bool ReadColorFromPasteboard(const NSPasteboard& pasteboard, Vireo::TNStyle::Color& color);
