/*
 * Carries a name, a sender and optional user information, with no setters; the private constructor
 * leaves creation to notificationWithName.
 */
#pragma once

#include "AppKit/NSObject.h"

#include <string>

using NSNotificationName = std::string;

class NSNotification : public NSObject {
    NS_DECLARE_CLASS(NSNotification)
public:
    static NSRef<NSNotification> notificationWithName(NSNotificationName name, NSObject* object = nullptr,
        NSRef<NSObject> userInfo = nullptr);

    const NSNotificationName& name() const { return m_name; }
    NSObject* object() const { return m_object.get(); }
    NSObject* userInfo() const { return m_userInfo.get(); }

private:
    NSNotification() = default;
    NSNotificationName m_name;
    /* Held through NSRef, so a notification waiting in a queue keeps its sender. */
    NSRef<NSObject> m_object;
    NSRef<NSObject> m_userInfo;
};
