/*
 * Places a button's icon and label inside its content box. DoLayout gives both a size, trims the
 * label to its text where the alignment calls for it, then spreads the two along one axis and
 * shifts them by the padding. Positions other than 2 to 5 give both the whole box.
 */
#include "DesignSurface/ButtonIconPositioner.h"

#include <algorithm>

namespace {

bool Stacked(uint8_t p) { return p == 2 || p == 3; }
bool Beside(uint8_t p) { return p == 4 || p == 5; }

}

void ButtonIconPositioner::PositionItemsAlongAxis(double a, double b, double gap, double length, Position position,
    double& first, double& second)
{
    // With sizes 16 and 40, gap 4 and length 100 the slack is 40, so kCentre puts the items at 20
    // and 40, and kEnd at 40 and 60. Items too big for the length have no slack and start at 0.
    const double slack = std::max(0.0, length - (a + b + gap));
    switch (position) {
    case kStart: first = 0; break;
    case kCentre: first = slack / 2; break;
    case kEnd: first = slack; break;
    default: first = 0; break;
    }
    second = first + a + gap;
}

ButtonIconPositioner::Position ButtonIconPositioner::GetAlignmentAsPosition(bool vertical) const
{
    if (vertical)
        return m_in.verticalAlign >= 0 && m_in.verticalAlign < 3 ? Position(m_in.verticalAlign) : kCentre;
    switch (m_in.textAlign) {
    case 1: return kStart;
    case 2: return kCentre;
    case 3: return kEnd;
    case 4: return kStart;
    default: return kCentre;
    }
}

void ButtonIconPositioner::AdjustTextRectIfNeeded(Vireo::CoordRect& label) const
{
    // An untrimmed label fills what the icon leaves, so there is no slack and the icon stays at
    // its edge. Trimming creates the slack that lets the pair move together.
    const uint8_t p = m_in.iconPosition;
    if (Beside(p)) {
        if (m_in.textAlign == 2 || (m_in.textAlign == 4 && p == 4))
            label.width = std::min(label.width, m_in.textSize.width);
        return;
    }
    const int32_t v = m_in.verticalAlign;
    if ((v == 0 && p == 3) || v == 1 || (v == 2 && p == 2))
        label.height = std::min(label.height, m_in.textSize.height);
}

void ButtonIconPositioner::DoLayout(Vireo::CoordRect& icon, Vireo::CoordRect& label) const
{
    const uint8_t p = m_in.iconPosition;
    const Vireo::CoordRect& c = m_in.content;
    // A stacked icon gets a band 2 units higher than the icon.
    const double size = m_in.iconSize + (Stacked(p) ? 2 : 0);
    const double gap = m_in.gap;
    if (Beside(p)) {
        icon = { 0, 0, size, c.height };
        label = { 0, 0, std::max(0.0, c.width - size - gap), c.height };
    } else if (Stacked(p)) {
        icon = { 0, 0, c.width, size };
        label = { 0, 0, c.width, std::max(0.0, c.height - size - gap) };
    } else {
        icon = { 0, 0, c.width, c.height };
        label = icon;
    }
    if (Beside(p) || Stacked(p)) {
        if (!m_in.editing)
            AdjustTextRectIfNeeded(label);
        const bool vertical = Stacked(p);
        // Positions 2 and 4 put the icon first, 3 and 5 the label.
        const bool iconFirst = p == 2 || p == 4;
        Vireo::CoordRect& a = iconFirst ? icon : label;
        Vireo::CoordRect& b = iconFirst ? label : icon;
        double first = 0, second = 0;
        if (vertical) {
            PositionItemsAlongAxis(a.height, b.height, gap, c.height, GetAlignmentAsPosition(true), first, second);
            a.top = first;
            b.top = second;
        } else {
            PositionItemsAlongAxis(a.width, b.width, gap, c.width, GetAlignmentAsPosition(false), first, second);
            a.left = first;
            b.left = second;
        }
    }
    for (Vireo::CoordRect* r : { &icon, &label }) {
        r->left += m_in.padding.x;
        r->top += m_in.padding.y;
    }
}
