#pragma once

#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <vector>

// x' = m11 x + m21 y + tX, y' = m12 x + m22 y + tY.
struct NSAffineTransformStruct {
    CGFloat m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;
    CGPoint apply(CGPoint p) const { return CGPointMake(m11 * p.x + m21 * p.y + tX, m12 * p.x + m22 * p.y + tY); }
    // This transform after another one.
    NSAffineTransformStruct after(const NSAffineTransformStruct& first) const;
    static NSAffineTransformStruct translation(CGFloat x, CGFloat y);
    static NSAffineTransformStruct scale(CGFloat x, CGFloat y);
    static NSAffineTransformStruct rotation(CGFloat degrees);
};

// A path of straight segments.
class NSBezierPath : public NSObject {
    NS_DECLARE_CLASS(NSBezierPath)
public:
    enum ElementType { NSMoveToBezierPathElement, NSLineToBezierPathElement, NSClosePathBezierPathElement };
    struct Element {
        ElementType type;
        CGPoint point;
    };

    static NSRef<NSBezierPath> bezierPath();
    void moveToPoint(CGPoint point) { m_elements.push_back({ NSMoveToBezierPathElement, point }); }
    void lineToPoint(CGPoint point) { m_elements.push_back({ NSLineToBezierPathElement, point }); }
    void closePath() { m_elements.push_back({ NSClosePathBezierPathElement, {} }); }
    const std::vector<Element>& elements() const { return m_elements; }
    // The smallest rectangle holding every point (zero for an empty path).
    CGRect bounds() const;
    NSRef<NSBezierPath> copyTransformed(const NSAffineTransformStruct& transform) const;

private:
    std::vector<Element> m_elements;
};
