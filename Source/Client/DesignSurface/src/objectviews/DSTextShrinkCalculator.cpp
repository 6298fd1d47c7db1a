#include "DesignSurface/DSTextShrinkCalculator.h"

#include "Plinth/DSText.h"
#include "Trellis/LayoutObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

// Left-justified text (the default) can give up width; other justifications keep it.
bool DSTextShrinkCalculator::IsLeftJustified(const Vireo::LayoutObject& object)
{
    const auto* value = object.GetStyle().local.Get(Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal,
        Vireo::TNStyle::kTextAlign);
    if (!value)
        return true;
    const auto* text = std::get_if<std::string>(value);
    return !text || *text == "left" || *text == "start" || text->empty();
}

DSTextShrinkCalculator::DSTextShrinkCalculator(Vireo::LayoutObject& object, DSText& text,
    const Vireo::CoordRect& content)
    : m_object(object), m_text(text), m_left(std::floor(content.left)), m_top(std::floor(content.top)),
      m_width(std::ceil(content.left + content.width) - std::floor(content.left)),
      m_height(std::ceil(content.top + content.height) - std::floor(content.top))
{
}

void DSTextShrinkCalculator::AlterSlidingEntry(bool& slideLeft, bool& slideUp)
{
    m_savedFlags = m_object.GetFlags();
    m_savedRotation = m_object.GetRotation();
    if (IsQuarterTurned()) {
        uint32_t flags = m_savedFlags & ~uint32_t(Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp);
        if (m_savedFlags & Vireo::LayoutObject::kSlideLeft)
            flags |= Vireo::LayoutObject::kSlideUp;
        if (m_savedFlags & Vireo::LayoutObject::kSlideUp)
            flags |= Vireo::LayoutObject::kSlideLeft;
        m_object.SetFlags(flags);
        std::swap(slideLeft, slideUp);
    }
    m_object.SetRotation(0);
}

void DSTextShrinkCalculator::AlterSlidingExit()
{
    m_object.SetFlags(m_savedFlags);
    m_object.SetRotation(m_savedRotation);
    if (IsQuarterTurned())
        std::swap(m_horizontalShrink, m_verticalShrink);
}

void DSTextShrinkCalculator::CalcTextSizes(double* width, double* height)
{
    bool recalculated = false;
    if (width) {
        if (IsLeftJustified(m_object)) {
            m_text.SetDrawingEnabled(true);
            m_text.Recalculate();
            *width = m_text.GetShrinkWidth(true, true);
            m_text.SetDrawingEnabled(false);
            recalculated = true;
        } else {
            *width = m_width;
        }
    }
    if (height) {
        // Only top-aligned text gives up height.
        if (m_text.GetVerticalJustification() != DSText::kTop) {
            *height = m_height;
        } else if (m_text.GetLength() == 0) {
            *height = 0;
        } else {
            if (!recalculated) {
                m_text.SetDrawingEnabled(true);
                m_text.Recalculate();
                m_text.SetDrawingEnabled(false);
            }
            *height = m_text.GetTextHeight();
        }
    }
}

void DSTextShrinkCalculator::CalcTextShrinkage(bool slideLeft, bool slideUp)
{
    m_horizontalShrink = m_verticalShrink = 0;
    if (!slideLeft && !slideUp)
        return;
    AlterSlidingEntry(slideLeft, slideUp);
    double w = 0, h = 0;
    CalcTextSizes(&w, &h);
    m_horizontalShrink = slideLeft ? std::max(0.0, m_width - w) : 0;
    m_verticalShrink = slideUp ? std::max(0.0, m_height - h) : 0;
    AlterSlidingExit();
}
