/*
 * Passes tooltip text on as UTF-8, with its point narrowed to float, and forwards hiding to
 * DynamicToolTipMacImpl.
 */
#include "DynamicToolTipMac.h"

#include "docwindow/DynamicToolTipMacImpl.h"

void DynamicToolTipMac::SetString(const Vireo::unistring& text, const Vireo::CoordPoint& point)
{
    const CGPoint native { float(point.x), float(point.y) };
    DynamicToolTipMacImpl::setStringAtPosition(text.ToUTF8(), &native);
}

void DynamicToolTipMac::Hide() { DynamicToolTipMacImpl::discardToolTip(); }
