#include "AppKit/NSArray.h"

NS_DEFINE_CLASS(NSArray, NSObject, nullptr)
