/*
 * Registers the list entry class with the runtime, under NSObject.
 */
#include "calc/SETypeAheadEntry.h"

NS_DEFINE_CLASS(SETypeAheadEntry, NSObject, nullptr)
