/*
 * Defines the class object of NSValue, with NSObject as its superclass.
 */
#include "AppKit/NSValue.h"

NS_DEFINE_CLASS(NSValue, NSObject, nullptr)
