/*
 * Draws a small tile with the name of the ruler unit and reports clicks on it to its controller.
 * Init supplies the text style and SetRulerUnit the name; until both are present only the box is
 * drawn. A press with button 0 starts tracking, during which the pressed look follows the mouse,
 * and the click counts only if the release is inside.
 */
#include "docwindow/CVUnitTileView.h"

#include "docwindow/RulerViewController.h"
#include "docwindow/UnitTileViewController.h"
#include "framework/XResString.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "Lattice/ViewSystem.h"
#include "text/XColor.h"
#include "text/XGraphicsTextStyle.h"

const igColor CVUnitTileView::kFillColor { 0.796f, 0.796f, 0.796f, 1 };
const igColor CVUnitTileView::kPressedColor { 0, 0, 0, 0.5f };
const igColor CVUnitTileView::kFrameColor { 0.6235f, 0.6235f, 0.6235f, 1 };

namespace {

constexpr int16_t kStrings = 129;
constexpr int16_t kInchesName = 1256;
constexpr int16_t kCentimetresName = 1257;
constexpr int16_t kPointsName = 1258;

bool Inside(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    return p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

}

void CVUnitTileView::Init(const Vireo::CharacterStyle& style)
{
    m_style = std::make_unique<XGraphicsTextStyle>(style.font, style.size, style.face, IgColorFromStyleColor(style.color),
        false);
}

// Values other than points and centimetres are named as inches.
void CVUnitTileView::SetRulerUnit(int32_t unit)
{
    m_unit = unit;
    switch (unit) {
    case RulerViewController::kPoints: m_name = XGetResString(kStrings, kPointsName); break;
    case RulerViewController::kCentimeters: m_name = XGetResString(kStrings, kCentimetresName); break;
    default: m_name = XGetResString(kStrings, kInchesName); break;
    }
}

void CVUnitTileView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    Vireo::CoordRect b = GetBounds();
    graphics.SetFillColor(kFrameColor);
    graphics.FillRect(b);
    // The frame colour already fills the whole tile, so drawing the inside 1 smaller on each side
    // leaves a border of that width.
    b.Inset(1, 1);
    // The pressed colour is half transparent and darkens the frame colour beneath it, so that fill
    // has to come first.
    graphics.SetFillColor(m_pressed ? kPressedColor : kFillColor);
    graphics.FillRect(b);
    IGraphicsTextImplementation* text = graphics.GetTextImplementation();
    if (!text || !m_style || m_name.empty())
        return;
    const auto count = uint32_t(m_name.size());
    const double width = text->GraphemeWidth_ig(*m_style, m_name.c_str(), 0, count);
    float ascent = 0, descent = 0, leading = 0;
    text->GetFontMetrics_ig(*m_style, ascent, descent, leading);
    const Vireo::CoordRect all = GetBounds();
    // Text is placed by its baseline, hence the added ascent. In a tile 20 high with ascent 9 and
    // descent 3, the baseline is (20 - 12) / 2 + 9 = 13 below the top.
    const Vireo::CoordPoint at { all.left + (all.width - width) / 2,
        all.top + (all.height - (ascent + descent)) / 2 + ascent };
    text->RenderText_ig(*m_style, at, m_name.c_str(), 0, count);
}

void CVUnitTileView::SetPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    NeedsDisplay();
}

void CVUnitTileView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Set for all buttons, so the tile also looks pressed while the controller handles button 1;
    // that case clears it again below.
    SetPressed(true);
    if (event->button == 0) {
        m_tracking = true;
        return;
    }
    if (event->button == 1 && m_controller)
        m_controller->OnRightMouseDown(GetScreenCoordinatesFromLocal(event->location));
    SetPressed(false);
}

void CVUnitTileView::OnMouseDrag(const IMouseDragEvent* event)
{
    // Leaving the tile removes the pressed look but not the tracking, so returning before the
    // release makes it a click again.
    if (event && m_tracking)
        SetPressed(Inside(GetBounds(), event->location));
}

void CVUnitTileView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || !m_tracking)
        return;
    const bool inside = Inside(GetBounds(), event->location);
    // Tracking and the pressed look are reset before the controller is called, so the tile is
    // already back at rest when the click is handled.
    m_tracking = false;
    SetPressed(false);
    if (inside && m_controller)
        m_controller->MouseClickedOnTile();
}

// An interrupted press is dropped without telling the controller.
void CVUnitTileView::OnEndMouseTracking()
{
    m_tracking = false;
    SetPressed(false);
}

std::string CVUnitTileView::Automation_GetTitle() const
{
    return (XGetResString(129, 1320) + u" - " + m_name).ToUTF8();
}

// Takes the same controller call as a mouse click, but without tracking or the pressed look. The
// notification is posted even when there is no controller.
void CVUnitTileView::Automation_Invoke()
{
    if (m_controller)
        m_controller->MouseClickedOnTile();
    ViewSystem::PostAutomationNotification(*this, 3);
}
