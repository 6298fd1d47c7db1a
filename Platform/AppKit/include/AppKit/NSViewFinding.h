#pragma once

#include "AppKit/NSObject.h"

#include <string_view>

class NSView;

// The first view, depth first from root, with the tag whose class or a
// superclass has the name; null when none.
NSView* NSViewWithTagOfClass(NSView* root, NSInteger tag, std::string_view className);
// Whether the object's class or one of its superclasses has the name.
bool NSIsKindOfClassNamed(const NSObject* object, std::string_view className);
