#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

// Places a button's icon and label inside its content box for one layout
// pass: beside each other or stacked, shrunk to the text where the
// alignment would otherwise leave the pair apart, and aligned as a group.
class ButtonIconPositioner {
public:
    enum Position : int32_t { kStart = 0, kCentre = 1, kEnd = 2 };
    // Horizontal alignment codes: 1 left, 2 centre, 3 right, 4 justified;
    // vertical: 0 top, 1 centre, 2 bottom.
    struct Input {
        Vireo::CoordRect content; // the host bounds inset by the content offsets
        Vireo::CoordPoint padding; // the self component's left and top padding
        double iconSize = 0;
        double gap = 0;
        int32_t textAlign = 2;
        int32_t verticalAlign = 1;
        uint8_t iconPosition = 0;
        Vireo::CoordSize textSize; // the label's text, measured
        bool editing = false; // the label is being edited: it keeps its room
    };

    explicit ButtonIconPositioner(const Input& input) : m_in(input) {}
    void DoLayout(Vireo::CoordRect& icon, Vireo::CoordRect& label) const;

    // Start of the first and second of two items of lengths a and b with
    // gap g along an available length.
    static void PositionItemsAlongAxis(double a, double b, double gap, double length, Position position,
        double& first, double& second);
    Position GetAlignmentAsPosition(bool vertical) const;

private:
    void AdjustTextRectIfNeeded(Vireo::CoordRect& label) const;

    Input m_in;
};
