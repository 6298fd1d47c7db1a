/*
 * Registers the list's window class as a subclass of NSWindow.
 */
#include "SETypeAheadWindow.h"

NS_DEFINE_CLASS(SETypeAheadWindow, NSWindow, nullptr)
