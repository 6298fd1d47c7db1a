#include "AppKit/NSToolbar.h"

NS_DEFINE_CLASS(NSToolbar, NSObject, nullptr)
