/*
 * Supplies the default answer for row tooltips, which is no tooltip at all.
 */
#include "framework/CMacTooltipDelegate.h"

std::optional<Vireo::unistring> CMacTooltipDelegate::ToolTipForRow(int, int)
{
    return std::nullopt;
}
