/*
 * Gives a block constant answers for position, float, clear and box sizing, and six lengths that
 * its owner sets one by one or together through SetRect.
 */
#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "DesignSurface/RenderValues.h"

// Places a block absolutely by six lengths instead of its style's.
class BasicBlockPositionSource : public IBlockPositionSource {
public:
    int32_t Position() const override { return 3; }
    int32_t FloatValue() const override { return 3; }
    int32_t ClearValue() const override { return 4; }
    int32_t BoxSizing() const override { return 1; }
    // The getters return references to the members, so a kept reference shows later changes and
    // must not outlive this object.
    const RenderLength& Width() const override { return m_width; }
    const RenderLength& Height() const override { return m_height; }
    const RenderLength& Left() const override { return m_left; }
    const RenderLength& Right() const override { return m_right; }
    const RenderLength& Top() const override { return m_top; }
    const RenderLength& Bottom() const override { return m_bottom; }

    void SetWidth(const RenderLength& l) { m_width = l; }
    void SetHeight(const RenderLength& l) { m_height = l; }
    void SetLeft(const RenderLength& l) { m_left = l; }
    void SetRight(const RenderLength& l) { m_right = l; }
    void SetTop(const RenderLength& l) { m_top = l; }
    void SetBottom(const RenderLength& l) { m_bottom = l; }
    // Fixed lengths: the block at rect in its containing block.
    void SetRect(const Vireo::CoordRect& rect);

    // Wraps a plain coordinate for the setters: Fixed(12) is the length 12 with the kind kFixed.
    static RenderLength Fixed(Vireo::Coord value) { return { value, RenderLength::kFixed }; }

private:
    // A length that is not set keeps RenderLength's default value.
    RenderLength m_width, m_height, m_left, m_right, m_top, m_bottom;
};
