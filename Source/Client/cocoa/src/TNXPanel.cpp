/*
 * Registers TNXPanel as a kind of TNXWindow, adding no behaviour here.
 */
#include "cocoa/TNXPanel.h"

NS_DEFINE_CLASS_FACTORY(TNXPanel, TNXWindow, nullptr)
