#pragma once

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"

#include <functional>
#include <map>
#include <memory>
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

struct NSBindingOptions {
    // A value the user sets is validated by the object before it is stored.
    bool validatesImmediately = false;
};

// Live bindings of one control to keys of observable objects by binding
// name ("value", "enabled", "hidden", "maxValue"): each shows the key's value
// on the control now and after every change of the key, and the value
// binding stores what the user sets back through the key.
class NSObservedBindings {
public:
    // Shows a key's value under a binding name.
    using Show = std::function<void(const std::string& binding, NSObject* value)>;

    explicit NSObservedBindings(Show show) : m_show(std::move(show)) {}
    ~NSObservedBindings();
    NSObservedBindings(const NSObservedBindings&) = delete;
    NSObservedBindings& operator=(const NSObservedBindings&) = delete;

    void bind(const std::string& binding, NSKeyValueObservable& object, std::string key, NSBindingOptions options);
    void unbind(const std::string& binding);
    bool isBound(const std::string& binding) const { return m_bindings.count(binding) != 0; }
    // The object and key of a binding, null when it is not bound or the object has gone.
    NSKeyValueObservable* observedObject(const std::string& binding) const;
    std::string keyPath(const std::string& binding) const;
    // Stores the value through the binding's key, validated first when the
    // binding asks for it. A refused value is not stored and the control
    // shows the object's value again; a value validation replaced is shown.
    // True when there is no such binding.
    bool commit(const std::string& binding, NSRef<NSObject> value, std::string* error = nullptr);

private:
    struct Binding {
        std::weak_ptr<NSKeyValueObservable*> object;
        std::string key;
        NSBindingOptions options;
        int token = 0;
    };
    void show(const std::string& binding, const Binding& b);

    Show m_show;
    std::map<std::string, Binding> m_bindings;
    // The binding whose own store is under way: its notice comes back to it.
    std::string m_storing;
};
