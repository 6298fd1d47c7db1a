#pragma once

#include "docwindow/XViewController.h"

class CVUnitTileView;
class TNDocWindow;

// The controller of the ruler corner's unit tile.
class UnitTileViewController : public XViewController {
public:
    explicit UnitTileViewController(TNDocWindow& window);
    ~UnitTileViewController() override;

    CVUnitTileView* GetTileView() const;
    // The tile shows the window's ruler units; with invalidate it is redrawn.
    void Update(bool invalidate);
    // Points, inches, centimetres, round.
    void MouseClickedOnTile();
    void OnRightMouseDown(const Vireo::CoordPoint& screenPoint);
    bool IsInstalled() const { return m_installed; }
    void SetInstalled(bool installed) { m_installed = installed; }

private:
    TNDocWindow& m_window;
    bool m_installed = false;
};
