#pragma once

#include "Lattice/igColor.h"

#include <cstdint>
#include <memory>

// The text interfaces of the view library's graphics device. The text
// engine implements them; the device only passes them to its text
// implementation.
class IGraphicsTextStyle {
public:
    virtual ~IGraphicsTextStyle() = default;
    virtual std::unique_ptr<IGraphicsTextStyle> Clone() const = 0;
    virtual uint32_t GetFontID() const = 0;
    virtual float GetPointSize() const = 0;
    virtual bool IsVertical() const = 0;
    virtual igColor GetColor() const = 0;
    virtual void SetColor(const igColor&) = 0;
    virtual uint16_t GetSelectedFace() const = 0;
};
