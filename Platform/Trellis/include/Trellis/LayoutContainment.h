#pragma once

#include "Trellis/LayoutObject.h"

namespace Vireo {

// Which objects a portal, a panel or a popover may hold. A portal repeats
// its objects per row, so it holds no portal, panel control, popover or
// popover button, nor a group with one inside; a panel or a popover holds
// anything but panels and popovers. Other kinds hold nothing dropped on
// them.
bool ContainerAcceptsObject(const LayoutObject& container, const LayoutObject& object);

// Whether the object lies on a panel its control does not show or on a
// popover that is not open.
bool IsHiddenByNonActivePanelOrPopover(const LayoutObject& object);

}
