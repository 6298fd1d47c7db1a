/*
 * Searches for views by tag and class, matching class names along the superclass chain, so an
 * instance of a subclass counts too.
 */
#include "AppKit/NSViewFinding.h"

#include "AppKit/NSView.h"

bool NSIsKindOfClassNamed(const NSObject* object, std::string_view className)
{
    if (!object)
        return false;
    for (const NSClass* cls = &object->objcClass(); cls; cls = cls->superclass()) {
        if (cls->name() == className)
            return true;
    }
    return false;
}

NSView* NSViewWithTagOfClass(NSView* root, NSInteger tag, std::string_view className)
{
    if (!root)
        return nullptr;
    // A view with the right tag but another class does not end the search, as it would in
    // viewWithTag().
    if (root->tag() == tag && NSIsKindOfClassNamed(root, className))
        return root;
    for (const NSRef<NSView>& v : root->subviews()) {
        if (NSView* found = NSViewWithTagOfClass(v.get(), tag, className))
            return found;
    }
    return nullptr;
}
