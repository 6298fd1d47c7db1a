/*
 * Keeps one shared workspace object, made at first use.
 */
#include "AppKit/NSWorkspace.h"

NS_DEFINE_CLASS(NSWorkspace, NSObject, nullptr)

NSWorkspace& NSWorkspace::sharedWorkspace()
{
    static NSRef<NSWorkspace> workspace(new NSWorkspace());
    return *workspace;
}
