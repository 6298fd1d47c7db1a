/*
 * Puts items below a non-root parent at level 1, others at 0.
 */
#include "calc/CDOutlineItem.h"

NS_DEFINE_CLASS_FACTORY(CDOutlineItem, SEItem, nullptr)

int CDOutlineItem::level() const
{
    return parent() && parent()->type() != kRoot ? 1 : 0;
}
