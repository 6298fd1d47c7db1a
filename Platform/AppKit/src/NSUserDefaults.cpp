/*
 * Reads and writes the application's preferences through CFPreferences, with a map of registered
 * defaults in memory behind them. The typed getters all go through objectForKey(), where a stored
 * value wins over a registered one, and give an empty or zero value for a key that is missing or
 * of a kind they do not convert. Setting and removing synchronize at once and return that result.
 */
#include "AppKit/NSUserDefaults.h"

NS_DEFINE_CLASS(NSUserDefaults, NSObject, nullptr)

NSUserDefaults& NSUserDefaults::standardUserDefaults()
{
    static NSRef<NSUserDefaults> defaults = NSMake<NSUserDefaults>();
    return *defaults;
}

std::optional<CFPropertyValue> NSUserDefaults::objectForKey(const std::string& key) const
{
    if (std::optional<CFPropertyValue> stored = CFPreferencesCopyAppValue(key, m_applicationID))
        return stored;
    auto it = m_registered.find(key);
    if (it == m_registered.end())
        return std::nullopt;
    return it->second;
}

std::string NSUserDefaults::stringForKey(const std::string& key) const
{
    std::optional<CFPropertyValue> value = objectForKey(key);
    return value && value->isString() ? value->stringValue() : std::string();
}

NSInteger NSUserDefaults::integerForKey(const std::string& key) const
{
    std::optional<CFPropertyValue> value = objectForKey(key);
    if (!value)
        return 0;
    switch (value->kind()) {
    case CFPropertyValue::Kind::Integer:
    case CFPropertyValue::Kind::Boolean:
        return NSInteger(value->integerValue());
    case CFPropertyValue::Kind::Real:
        // The fraction is dropped toward zero: 2.9 reads as 2, -2.9 as -2.
        return NSInteger(value->realValue());
    case CFPropertyValue::Kind::String:
    case CFPropertyValue::Kind::Dictionary:
        break;
    }
    return 0;
}

bool NSUserDefaults::boolForKey(const std::string& key) const { return integerForKey(key) != 0; }

double NSUserDefaults::doubleForKey(const std::string& key) const
{
    std::optional<CFPropertyValue> value = objectForKey(key);
    if (!value || value->isString() || value->isDictionary())
        return 0;
    // Only reals, integers and booleans get this far, so what is not a real has an integer value.
    return value->kind() == CFPropertyValue::Kind::Real ? value->realValue() : double(value->integerValue());
}

bool NSUserDefaults::setObjectForKey(const CFPropertyValue& value, const std::string& key)
{
    CFPreferencesSetAppValue(key, value, m_applicationID);
    return synchronize();
}

bool NSUserDefaults::removeObjectForKey(const std::string& key)
{
    // With the stored value gone, a registered default for the key shows through again.
    CFPreferencesSetAppValue(key, std::nullopt, m_applicationID);
    return synchronize();
}

bool NSUserDefaults::synchronize() { return CFPreferencesAppSynchronize(m_applicationID); }

std::vector<std::string> NSUserDefaults::allKeys() const
{
    // A key known only from registerDefaults() is not listed.
    return CFPreferencesCopyKeyList(m_applicationID, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
}

void NSUserDefaults::registerDefaults(const std::map<std::string, CFPropertyValue>& defaults)
{
    // Registering a key again replaces its value and leaves the other keys; nothing is written to
    // the preferences.
    for (const auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, value);
}
