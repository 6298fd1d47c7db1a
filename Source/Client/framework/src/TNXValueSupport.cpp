/*
 * Reads integers, doubles or text from an object that may be a number or a string. Other objects
 * give 0, or nullopt for text.
 */
#include "framework/TNXValueSupport.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

long TNXIntegerValue(NSObject* value)
{
    if (auto* n = NSDynamicCast<NSNumber>(value))
        return n->intValue();
    // Leading digits are enough: "12 pt" gives 12, and text without a number gives 0.
    if (auto* s = NSDynamicCast<NSString>(value))
        return std::strtol(s->UTF8String().c_str(), nullptr, 10);
    return 0;
}

double TNXDoubleValue(NSObject* value)
{
    if (auto* n = NSDynamicCast<NSNumber>(value))
        return n->doubleValue();
    if (auto* s = NSDynamicCast<NSString>(value))
        return std::strtod(s->UTF8String().c_str(), nullptr);
    return 0;
}

std::optional<std::string> TNXStringValue(NSObject* value)
{
    if (auto* s = NSDynamicCast<NSString>(value))
        return s->UTF8String();
    auto* n = NSDynamicCast<NSNumber>(value);
    if (!n)
        return std::nullopt;
    double v = n->doubleValue();
    char buf[64];
    // Whole values below 1e15 are written in full: 1500000 stays "1500000", where %g would give
    // "1.5e+06". A value of 2.5 takes the other branch and gives "2.5".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
}
