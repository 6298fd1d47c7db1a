#pragma once

#include "AppKit/NSObject.h"

#include <map>
#include <optional>
#include <string>

// An object whose values bound controls read by key path.
class NSKeyValueCoding {
public:
    // Null when the object has no value there.
    virtual NSRef<NSObject> valueForKeyPath(const std::string& keyPath) const = 0;

protected:
    ~NSKeyValueCoding() = default;
};

// The value a binding yields when the objects behind it disagree.
NSObject* NSMultipleValuesMarker();

// Which object and key path a binding of a control reads. The observed
// object is not retained (the controller owns it and the control).
struct NSBindingInfo {
    NSObject* observedObject = nullptr;
    std::string keyPath;

    // The observed object's value, or null when it does not code keys.
    NSRef<NSObject> value() const;
};

// The bindings of one object by binding name ("value", "selectedIndex").
class NSBindings {
public:
    void bind(const std::string& binding, NSObject* observedObject, std::string keyPath);
    void unbind(const std::string& binding) { m_bindings.erase(binding); }
    std::optional<NSBindingInfo> infoForBinding(const std::string& binding) const;

private:
    std::map<std::string, NSBindingInfo> m_bindings;
};
