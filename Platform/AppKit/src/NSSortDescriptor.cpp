/*
 * Orders two rows, given as dictionaries, by the value each holds under the descriptor's key.
 * Values are first ranked by kind, and only two of the same kind are compared by content. The
 * result is negative, zero or positive, with the sign turned for a descending order.
 */
#include "AppKit/NSSortDescriptor.h"

#include "AppKit/NSDictionary.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <cmath>

NS_DEFINE_CLASS(NSSortDescriptor, NSObject, nullptr)

namespace {

// 0 for no value, 1 for a number, 2 for a text.
int KindOf(const NSObject* value)
{
    if (NSDynamicCast<NSNumber>(const_cast<NSObject*>(value)))
        return 1;
    if (NSDynamicCast<NSString>(const_cast<NSObject*>(value)))
        return 2;
    return 0;
}

template <typename T> int Compare(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

}

int NSSortDescriptor::compareObjectToObject(const NSObject* a, const NSObject* b) const
{
    auto valueOf = [this](const NSObject* row) -> NSObject* {
        auto* d = NSDynamicCast<NSDictionary>(const_cast<NSObject*>(row));
        // A row that is no dictionary counts as one without a value.
        return d ? d->objectForKey(m_key) : nullptr;
    };
    NSObject* x = valueOf(a);
    NSObject* y = valueOf(b);
    const int kx = KindOf(x), ky = KindOf(y);
    int order = 0;
    if (kx != ky) {
        // Without a value comes before a number, and a number before a text, so mixed columns
        // still have a fixed order.
        order = Compare(kx, ky);
    } else if (kx == 1) {
        auto* nx = NSDynamicCast<NSNumber>(x);
        auto* ny = NSDynamicCast<NSNumber>(y);
        // Whole numbers are compared as integers, since doubles can't tell 9007199254740992 from
        // 9007199254740993. A signed and an unsigned one share no integer type here and meet as
        // doubles.
        const bool whole = nx->kind() != NSNumber::Kind::Double && ny->kind() != NSNumber::Kind::Double;
        const bool bothUnsigned = nx->kind() == NSNumber::Kind::UnsignedInteger
            && ny->kind() == NSNumber::Kind::UnsignedInteger;
        if (bothUnsigned)
            order = Compare(nx->unsignedLongLongValue(), ny->unsignedLongLongValue());
        else if (whole && nx->kind() != NSNumber::Kind::UnsignedInteger
            && ny->kind() != NSNumber::Kind::UnsignedInteger)
            order = Compare(nx->longLongValue(), ny->longLongValue());
        else {
            // NaN orders before every other number.
            const double dx = nx->doubleValue(), dy = ny->doubleValue();
            // NaN against 3 compares 0 with 1 and gives -1; two NaNs are equal.
            order = std::isnan(dx) || std::isnan(dy) ? Compare(!std::isnan(dx), !std::isnan(dy)) : Compare(dx, dy);
        }
    } else if (kx == 2) {
        order = Compare(NSDynamicCast<NSString>(x)->UTF8String(), NSDynamicCast<NSString>(y)->UTF8String());
    }
    // The kinds turn round as well: descending puts rows without a value last.
    return m_ascending ? order : -order;
}
