#pragma once

#include "AppKit/CFPreferences.h"
#include "AppKit/NSObject.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The application's user defaults over the preference store: every write
// goes to the store of the current application at once. Values registered
// with registerDefaults answer for keys the store does not hold.
class NSUserDefaults : public NSObject {
    NS_DECLARE_CLASS(NSUserDefaults)
public:
    static NSUserDefaults& standardUserDefaults();
    explicit NSUserDefaults(std::string applicationID = kCFPreferencesCurrentApplication)
        : m_applicationID(std::move(applicationID)) {}

    std::optional<CFPropertyValue> objectForKey(const std::string& key) const;
    // A missing value, or one of another kind, gives "", 0, false or 0.0.
    std::string stringForKey(const std::string& key) const;
    NSInteger integerForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    // False when the store could not be written (the value stays pending).
    bool setObjectForKey(const CFPropertyValue& value, const std::string& key);
    bool setStringForKey(const std::string& value, const std::string& key) { return setObjectForKey(CFPropertyValue::String(value), key); }
    bool setIntegerForKey(NSInteger value, const std::string& key) { return setObjectForKey(CFPropertyValue::Integer(value), key); }
    bool setBoolForKey(bool value, const std::string& key) { return setObjectForKey(CFPropertyValue::Boolean(value), key); }
    bool setDoubleForKey(double value, const std::string& key) { return setObjectForKey(CFPropertyValue::Real(value), key); }
    bool removeObjectForKey(const std::string& key);
    bool synchronize();

    // The stored keys, sorted (registered defaults not included).
    std::vector<std::string> allKeys() const;
    void registerDefaults(const std::map<std::string, CFPropertyValue>& defaults);

private:
    std::string m_applicationID;
    std::map<std::string, CFPropertyValue> m_registered;
};
