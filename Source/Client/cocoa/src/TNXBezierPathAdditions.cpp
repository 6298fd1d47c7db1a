/*
 * Builds a triangle in the unit square and makes moved, stretched or rotated copies of paths,
 * leaving the source path unchanged.
 */
#include "cocoa/TNXBezierPathAdditions.h"

namespace {

// The two heights add up to 1, which centres the triangle vertically in the unit square.
constexpr float kLow = 0.08166998624801636f;
constexpr float kHigh = 0.9183300137519836f;

// A flat path, such as a horizontal line, has an extent of 0 and keeps it with factor 1 instead of
// dividing by zero. Going from 10 to 25 gives 2.5.
CGFloat Ratio(CGFloat to, CGFloat from) { return from == 0 ? 1 : to / from; }

}

NSRef<NSBezierPath> trianglePath()
{
    auto path = NSBezierPath::bezierPath();
    path->moveToPoint(CGPointMake(0, kLow));
    path->lineToPoint(CGPointMake(0.5, kHigh));
    path->lineToPoint(CGPointMake(1, kLow));
    path->lineToPoint(CGPointMake(0, kLow));
    path->closePath();
    return path;
}

NSRef<NSBezierPath> trianglePathInRect(CGRect rect)
{
    auto unit = trianglePath();
    // The scale applies first, then the move: in a rectangle at (10, 20) sized 100 by 50, the tip
    // lands near (60, 65.9).
    return unit->copyTransformed(NSAffineTransformStruct::translation(rect.origin.x, rect.origin.y)
                                     .after(NSAffineTransformStruct::scale(rect.size.width, rect.size.height)));
}

NSRef<NSBezierPath> pathByTranslatingToPoint(const NSBezierPath& path, CGPoint point)
{
    return path.copyTransformed(NSAffineTransformStruct::translation(point.x, point.y));
}

NSRef<NSBezierPath> pathByStretchingToSize(const NSBezierPath& path, CGSize size)
{
    const CGRect bounds = path.bounds();
    // Scaling is about the origin, so a path that starts at x = 4 starts at 8 after doubling.
    return path.copyTransformed(
        NSAffineTransformStruct::scale(Ratio(size.width, bounds.size.width), Ratio(size.height, bounds.size.height)));
}

NSRef<NSBezierPath> pathByRotatingAboutPoint(const NSBezierPath& path, float degrees, CGPoint point)
{
    // Read from the last step up: move the point to the origin, rotate, move back.
    const auto transform = NSAffineTransformStruct::translation(point.x, point.y)
                               .after(NSAffineTransformStruct::rotation(degrees))
                               .after(NSAffineTransformStruct::translation(-point.x, -point.y));
    return path.copyTransformed(transform);
}
