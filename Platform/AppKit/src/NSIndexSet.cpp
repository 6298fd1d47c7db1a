/*
 * Registers the index set class as a subclass of NSObject.
 */
#include "AppKit/NSIndexSet.h"

NS_DEFINE_CLASS(NSIndexSet, NSObject, nullptr)
