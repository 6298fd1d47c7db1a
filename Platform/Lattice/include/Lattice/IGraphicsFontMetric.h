/*
 * A read-only interface to a font's vertical measures; an implementer must supply every one, since
 * none has a default.
 */
#pragma once

class IGraphicsFontMetric {
public:
    virtual ~IGraphicsFontMetric() = default;
    virtual float GetHeight() const = 0;
    virtual float GetAscentForLine(bool) const = 0;
    virtual float GetDescentForLine(bool) const = 0;
    virtual float GetLeadingForLine(bool) const = 0;
    virtual float GetHeightForLine(bool) const = 0;
    virtual float GetAscent() const = 0;
};
