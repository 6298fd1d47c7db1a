#pragma once

#include "AppKit/NSObject.h"

#include <map>
#include <string>

// Objects under string keys (a notification's user information).
class NSDictionary : public NSObject {
    NS_DECLARE_CLASS(NSDictionary)
public:
    static NSRef<NSDictionary> dictionaryWithObjectForKey(NSRef<NSObject> object, std::string key);

    // Null when the key is absent.
    NSObject* objectForKey(const std::string& key) const;
    void setObjectForKey(NSRef<NSObject> object, std::string key) { m_objects[std::move(key)] = std::move(object); }
    size_t count() const { return m_objects.size(); }

private:
    std::map<std::string, NSRef<NSObject>> m_objects;
};
