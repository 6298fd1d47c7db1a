#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class DSText;
namespace Vireo {
class LayoutObject;
}

// How much width and height an object's laid-out text leaves free in its
// content rectangle, for sliding when printing. A rotated object is
// measured unrotated; its rotation and flags are the same afterwards.
class DSTextShrinkCalculator {
public:
    DSTextShrinkCalculator(Vireo::LayoutObject& object, DSText& text, const Vireo::CoordRect& content);

    // Only left-justified text gives up width.
    static bool IsLeftJustified(const Vireo::LayoutObject& object);

    void CalcTextShrinkage(bool slideLeft, bool slideUp);
    void CalcTextSizes(double* width, double* height);
    double GetHorizontalShrink() const { return m_horizontalShrink; }
    double GetVerticalShrink() const { return m_verticalShrink; }

private:
    void AlterSlidingEntry(bool& slideLeft, bool& slideUp);
    void AlterSlidingExit();
    bool IsQuarterTurned() const { return m_savedRotation == 900 || m_savedRotation == 2700; }

    Vireo::LayoutObject& m_object;
    DSText& m_text;
    double m_left, m_top, m_width, m_height;
    double m_verticalShrink = 0;
    double m_horizontalShrink = 0;
    int16_t m_savedRotation = 0;
    uint32_t m_savedFlags = 0;
};
