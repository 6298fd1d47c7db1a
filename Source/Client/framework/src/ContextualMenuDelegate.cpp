/*
 * Serves as the target of contextual menu items: a choice stores the item's tag, while enabling is
 * left to the application delegate's rules.
 */
#include "ContextualMenuDelegate.h"

#include "framework/MFAppDelegate.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"

namespace {

void Actions(NSClass& cls)
{
    cls.addMethod<ContextualMenuDelegate>("dispatchContextualMenuCommand:",
        &ContextualMenuDelegate::dispatchContextualMenuCommand);
}

}

NS_DEFINE_CLASS(ContextualMenuDelegate, NSObject, Actions)

void ContextualMenuDelegate::dispatchContextualMenuCommand(NSObject* sender)
{
    // A sender that is no menu item leaves the earlier tag in place.
    if (auto* item = NSDynamicCast<NSMenuItem>(sender))
        m_last = int(item->tag());
}

bool ContextualMenuDelegate::validateMenuItem(NSMenuItem& item) const
{
    // Without an MFAppDelegate the item's own enabled state decides.
    auto* app = NSApp ? NSDynamicCast<MFAppDelegate>(NSApp->delegate()) : nullptr;
    return app ? app->validateMenuItem(item) : item.isEnabled();
}
