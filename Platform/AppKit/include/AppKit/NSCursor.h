#pragma once

#include "AppKit/NSImage.h"

#include <string>

// A mouse cursor: the system's own by name, or an image with a hot spot.
// Headless, setting a cursor records it as the current one.
class NSCursor : public NSObject {
    NS_DECLARE_CLASS(NSCursor)
public:
    NSCursor(NSRef<NSImage> image, CGPoint hotSpot) : m_image(std::move(image)), m_hotSpot(hotSpot) {}

    static NSCursor* arrowCursor();
    static NSCursor* IBeamCursor();
    static NSCursor* crosshairCursor();
    static NSCursor* openHandCursor();
    static NSCursor* closedHandCursor();
    static NSCursor* pointingHandCursor();
    static NSCursor* resizeLeftRightCursor();
    static NSCursor* resizeUpDownCursor();
    static NSCursor* dragCopyCursor();

    // The system cursor's name; empty for an image cursor.
    const std::string& systemName() const { return m_systemName; }
    NSImage* image() const { return m_image.get(); }
    CGPoint hotSpot() const { return m_hotSpot; }

    void set();
    // The arrow until another cursor is set.
    static NSCursor* currentCursor();
    // Hides are counted: the pointer shows again after as many unhides.
    static void hide();
    static void unhide();
    static bool isHidden();

private:
    explicit NSCursor(std::string systemName) : m_systemName(std::move(systemName)) {}
    static NSCursor* System(const char* name);

    std::string m_systemName;
    NSRef<NSImage> m_image;
    CGPoint m_hotSpot {};
};
