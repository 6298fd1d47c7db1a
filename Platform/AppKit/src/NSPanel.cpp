/*
 * Registers NSPanel as a class derived from NSWindow.
 */
#include "AppKit/NSPanel.h"

NS_DEFINE_CLASS_FACTORY(NSPanel, NSWindow, nullptr)
