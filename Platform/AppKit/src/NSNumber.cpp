#include "AppKit/NSNumber.h"

NS_DEFINE_CLASS(NSNumber, NSObject, nullptr)
