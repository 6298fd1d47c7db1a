#include "AppKit/NSBezierPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

NS_DEFINE_CLASS(NSBezierPath, NSObject, nullptr)

NSAffineTransformStruct NSAffineTransformStruct::after(const NSAffineTransformStruct& f) const
{
    return { m11 * f.m11 + m21 * f.m12, m12 * f.m11 + m22 * f.m12, m11 * f.m21 + m21 * f.m22, m12 * f.m21 + m22 * f.m22,
        m11 * f.tX + m21 * f.tY + tX, m12 * f.tX + m22 * f.tY + tY };
}

NSAffineTransformStruct NSAffineTransformStruct::translation(CGFloat x, CGFloat y) { return { 1, 0, 0, 1, x, y }; }

NSAffineTransformStruct NSAffineTransformStruct::scale(CGFloat x, CGFloat y) { return { x, 0, 0, y, 0, 0 }; }

NSAffineTransformStruct NSAffineTransformStruct::rotation(CGFloat degrees)
{
    const CGFloat r = degrees * std::numbers::pi / 180;
    return { std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0 };
}

NSRef<NSBezierPath> NSBezierPath::bezierPath() { return NSMake<NSBezierPath>(); }

CGRect NSBezierPath::bounds() const
{
    bool any = false;
    CGFloat minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Element& e : m_elements) {
        if (e.type == NSClosePathBezierPathElement)
            continue;
        minX = any ? std::min(minX, e.point.x) : e.point.x;
        minY = any ? std::min(minY, e.point.y) : e.point.y;
        maxX = any ? std::max(maxX, e.point.x) : e.point.x;
        maxY = any ? std::max(maxY, e.point.y) : e.point.y;
        any = true;
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

NSRef<NSBezierPath> NSBezierPath::copyTransformed(const NSAffineTransformStruct& transform) const
{
    auto copy = bezierPath();
    for (const Element& e : m_elements)
        copy->m_elements.push_back({ e.type, e.type == NSClosePathBezierPathElement ? e.point : transform.apply(e.point) });
    return copy;
}
