#include "AppKit/NSToolbar.h"

NS_DEFINE_CLASS(NSToolbar, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSToolbarItem, NSObject, nullptr)
