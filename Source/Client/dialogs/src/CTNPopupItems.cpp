/*
 * Gives the CTNPopupItems menu class its runtime class records, based on XMenu.
 */
#include "dialogs/CTNPopupItems.h"

MAC_IMPLEMENT_DYNCREATE(CTNPopupItems, XMenu)
X_IMPLEMENT_RTCLASSINFO(CTNPopupItems)
