#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <string>

class NSEvent;
class NSView;

// Where a click falls in a cell (bits).
enum NSCellHitResult : NSUInteger {
    NSCellHitNone = 0,
    NSCellHitContentArea = 1,
    NSCellHitEditableTextArea = 2,
    NSCellHitTrackableArea = 4,
};

// The object a table column shows its values with. A click tracks (a
// check box toggles) only where the hit test answers the trackable area.
class NSCell : public NSObject {
    NS_DECLARE_CLASS(NSCell)
public:
    ~NSCell() override = default;
    // The event's location lies in the cell's frame of the view.
    virtual NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view);
};

enum NSCellImagePosition : NSInteger { NSNoImage = 0, NSImageOnly = 1, NSImageLeft = 2 };

// A cell that works as a button: its whole frame tracks. Images are bundle
// images by name.
class NSButtonCell : public NSCell {
    NS_DECLARE_CLASS(NSButtonCell)
public:
    NSButtonCell() = default;
    explicit NSButtonCell(std::string title) : m_title(std::move(title)) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& image() const { return m_image; }
    virtual void setImage(std::string image) { m_image = std::move(image); }
    virtual std::string alternateImage() const { return m_alternateImage; }
    void setAlternateImage(std::string image) { m_alternateImage = std::move(image); }
    NSCellImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(NSCellImagePosition position) { m_imagePosition = position; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    NSInteger state() const { return m_state; }
    virtual void setState(NSInteger state) { m_state = state; }
    // The view that shows the cell (not retained), asked to redraw it.
    NSView* controlView() const { return m_controlView; }
    void setControlView(NSView* view) { m_controlView = view; }
    virtual void mouseEntered(NSEvent&) {}
    virtual void mouseExited(NSEvent&) {}

    NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view) override;

private:
    std::string m_title;
    std::string m_image;
    std::string m_alternateImage;
    NSCellImagePosition m_imagePosition = NSNoImage;
    bool m_enabled = true;
    NSInteger m_state = 0;
    NSView* m_controlView = nullptr;
};
