#pragma once

#include "AppKit/NSNotification.h"

// What a window tells the default notification center of itself (the
// window is the notification's object): becoming and ceasing to be the key
// or main window, and closing.
inline const NSNotificationName NSWindowDidBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
inline const NSNotificationName NSWindowDidResignKeyNotification = "NSWindowDidResignKeyNotification";
inline const NSNotificationName NSWindowDidBecomeMainNotification = "NSWindowDidBecomeMainNotification";
inline const NSNotificationName NSWindowDidResignMainNotification = "NSWindowDidResignMainNotification";
inline const NSNotificationName NSWindowWillCloseNotification = "NSWindowWillCloseNotification";
