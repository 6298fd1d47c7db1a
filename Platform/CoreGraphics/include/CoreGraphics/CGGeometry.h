#pragma once

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

// Origin at the lower left; y runs up, as in every Core Graphics context.
struct CGRect {
    CGPoint origin;
    CGSize size;

    CGFloat minX() const { return origin.x; }
    CGFloat minY() const { return origin.y; }
    CGFloat maxX() const { return origin.x + size.width; }
    CGFloat maxY() const { return origin.y + size.height; }
    bool contains(CGPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return { x, y }; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return { w, h }; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return { { x, y }, { w, h } }; }

// The common part of two rectangles; empty (all zero) when they do not overlap.
inline CGRect CGRectIntersection(CGRect a, CGRect b)
{
    const CGFloat l = a.minX() > b.minX() ? a.minX() : b.minX(), r = a.maxX() < b.maxX() ? a.maxX() : b.maxX();
    const CGFloat t = a.minY() > b.minY() ? a.minY() : b.minY(), u = a.maxY() < b.maxY() ? a.maxY() : b.maxY();
    if (r <= l || u <= t)
        return {};
    return CGRectMake(l, t, r - l, u - t);
}

// The smallest rectangle holding both; an empty one counts for nothing.
inline CGRect CGRectUnion(CGRect a, CGRect b)
{
    if (a.size.width <= 0 || a.size.height <= 0)
        return b;
    if (b.size.width <= 0 || b.size.height <= 0)
        return a;
    const CGFloat l = a.minX() < b.minX() ? a.minX() : b.minX(), r = a.maxX() > b.maxX() ? a.maxX() : b.maxX();
    const CGFloat t = a.minY() < b.minY() ? a.minY() : b.minY(), u = a.maxY() > b.maxY() ? a.maxY() : b.maxY();
    return CGRectMake(l, t, r - l, u - t);
}
