/*
 * A layout interface whose text arrives as a bare pointer without a length; Clone's caller owns
 * the copy.
 */
#pragma once

#include <cstdint>
#include <memory>

class IGraphicsTextLayout {
public:
    virtual ~IGraphicsTextLayout() = default;
    virtual std::unique_ptr<IGraphicsTextLayout> Clone() const = 0;
    virtual void SetTextPointer(const char16_t* chars) = 0;
    virtual float MeasureText(uint32_t count) = 0;
};
