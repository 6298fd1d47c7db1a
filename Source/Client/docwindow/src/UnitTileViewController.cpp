/*
 * Manages the tile that shows the ruler's unit and steps the window through its units on a click.
 * The click changes the window's setting and invalidates the ruler area; the tile takes on the new
 * unit when Update runs.
 */
#include "docwindow/UnitTileViewController.h"

#include "docwindow/CVUnitTileView.h"
#include "docwindow/RULER.h"
#include "docwindow/RulerViewController.h"
#include "docwindow/TNDocWindow.h"

namespace {

Vireo::CharacterStyle TileStyle()
{
    Vireo::CharacterStyle style;
    style.size = 9;
    style.font = 0;
    style.color = 0x000000FF;
    return style;
}

}

UnitTileViewController::UnitTileViewController(TNDocWindow& window)
    : XViewController(Vireo::MakeRefCounted<CVUnitTileView>().get()), m_window(window)
{
    CVUnitTileView* tile = GetTileView();
    tile->ConnectToUnitTileViewController(this);
    tile->Init(TileStyle());
}

UnitTileViewController::~UnitTileViewController()
{
    if (CVUnitTileView* tile = GetTileView()) {
        // Other references may keep the view alive longer than this controller, so its pointer
        // back is cleared before it leaves its parent.
        tile->ConnectToUnitTileViewController(nullptr);
        tile->RemoveFromParent();
    }
}

CVUnitTileView* UnitTileViewController::GetTileView() const
{
    return dynamic_cast<CVUnitTileView*>(GetView());
}

void UnitTileViewController::Update(bool invalidate)
{
    CVUnitTileView* tile = GetTileView();
    tile->SetRulerUnit(RulerViewController::RulerUnitFromWindowUnits(m_window.GetRulerUnits()));
    if (invalidate)
        tile->NeedsDisplay();
}

void UnitTileViewController::MouseClickedOnTile()
{
    // In the window's units: points (2) to inches (0) to centimetres (1).
    switch (m_window.GetRulerUnits()) {
    case 2: m_window.SetRulerUnits(0); break;
    case 1: m_window.SetRulerUnits(2); break;
    // Takes inches on to centimetres, and brings any unexpected value back into the cycle.
    default: m_window.SetRulerUnits(1); break;
    }
    m_window.InvalRulerArea();
}

void UnitTileViewController::OnRightMouseDown(const Vireo::CoordPoint& screenPoint)
{
    RULER_OnContextMenu(screenPoint);
}
