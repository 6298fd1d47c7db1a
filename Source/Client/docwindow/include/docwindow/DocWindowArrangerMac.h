#pragma once

#include "docwindow/DocWinControllerMac.h"

#include "Plinth/Geometry.h"

#include <vector>

class NSScreen;
class NSWindow;

// Tiles and cascades the document windows screen by screen, inside each
// screen's visible area, and brings windows that fell off the screens back
// onto the menu-bar screen.
class DocWinControllerMac::DocWindowArrangerMac : public DocWindowController::DocWindowArranger {
public:
    // A screen and its document windows, front to back.
    struct ScreenWindows {
        NSScreen* screen;
        std::vector<NSWindow*> windows;
    };

    void Arrange(WindowArrangement arrangement) const override;
    int16_t GetCascadeDelta(const DocWindowController& controller) const override;

    static std::vector<ScreenWindows> BuildScreenWindowMap();
    void MoveWindowsOnScreen(const std::vector<ScreenWindows>& map) const;
    void TileWindows(WindowArrangement arrangement, const Vireo::XRect& area, const std::vector<NSWindow*>& windows) const;
    void CascadeWindows(const Vireo::XRect& area, const std::vector<NSWindow*>& windows) const;
    Vireo::CoordPoint GetCascadeDeltaForMenuScreen() const;
};
