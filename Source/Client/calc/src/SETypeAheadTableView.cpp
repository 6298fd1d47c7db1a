/*
 * Registers the list's table class as a subclass of NSTableView.
 */
#include "SETypeAheadTableView.h"

NS_DEFINE_CLASS(SETypeAheadTableView, NSTableView, nullptr)
