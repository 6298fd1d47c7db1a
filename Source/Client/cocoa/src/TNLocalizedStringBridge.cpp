/*
 * Fetches an indexed resource string as an NSString, with cleanup choosing mode 1 over mode 2.
 */
#include "cocoa/TNLocalizedStringBridge.h"

#include "framework/XResString.h"

NSRef<NSString> TNLocalizedStringBridge::GetResStringIndexCleanupString(int16_t list, int16_t index, bool cleanup)
{
    return NSString::stringWithUTF8String(XGetResString(list, index, cleanup ? 1 : 2).ToUTF8());
}
