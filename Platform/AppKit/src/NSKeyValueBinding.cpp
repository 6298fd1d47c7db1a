/*
 * Ties named bindings to keys of other objects. NSBindings only records the object and key path,
 * while NSObservedBindings also observes the key, passes new values to m_show and writes edits
 * back through commit. It holds observed objects weakly through their lifetime pointer, so each
 * use locks that pointer first and copes with an object that is gone. m_storing names the binding
 * being written, which keeps its own change from being shown back to it.
 */
#include "AppKit/NSKeyValueBinding.h"

// Returns the same object on each call, so callers can recognise it by address.
NSObject* NSMultipleValuesMarker()
{
    static NSRef<NSObject> marker = NSMake<NSObject>();
    return marker.get();
}

// Gives null when there is no object or it does not support key-value coding; dynamic_cast turns a
// null pointer into null as well.
NSRef<NSObject> NSBindingInfo::value() const
{
    const auto* coding = dynamic_cast<const NSKeyValueCoding*>(observedObject);
    return coding ? coding->valueForKeyPath(keyPath) : NSRef<NSObject>();
}

void NSBindings::bind(const std::string& binding, NSObject* observedObject, std::string keyPath)
{
    m_bindings[binding] = NSBindingInfo { observedObject, std::move(keyPath) };
}

std::optional<NSBindingInfo> NSBindings::infoForBinding(const std::string& binding) const
{
    auto it = m_bindings.find(binding);
    if (it == m_bindings.end())
        return std::nullopt;
    return it->second;
}

// The observer callbacks capture this, so they have to be removed before the table goes.
NSObservedBindings::~NSObservedBindings()
{
    while (!m_bindings.empty())
        unbind(m_bindings.begin()->first);
}

void NSObservedBindings::bind(const std::string& binding, NSKeyValueObservable& object, std::string key,
    NSBindingOptions options)
{
    // Without this, a second bind would overwrite the old token and its observer could no longer
    // be removed.
    unbind(binding);
    Binding& b = m_bindings[binding];
    b.object = object.lifetime();
    b.key = std::move(key);
    b.options = options;
    // The callback keeps the name and looks the entry up on each change, so an erased binding is
    // skipped.
    b.token = object.addObserverForKeyPath(b.key, [this, binding](const std::string&) {
        auto it = m_bindings.find(binding);
        if (it != m_bindings.end() && m_storing != binding)
            show(binding, it->second);
    });
    show(binding, b);
}

void NSObservedBindings::unbind(const std::string& binding)
{
    auto it = m_bindings.find(binding);
    if (it == m_bindings.end())
        return;
    if (std::shared_ptr<NSKeyValueObservable*> object = it->second.object.lock())
        (*object)->removeObserver(it->second.token);
    m_bindings.erase(it);
}

NSKeyValueObservable* NSObservedBindings::observedObject(const std::string& binding) const
{
    auto it = m_bindings.find(binding);
    if (it == m_bindings.end())
        return nullptr;
    std::shared_ptr<NSKeyValueObservable*> object = it->second.object.lock();
    return object ? *object : nullptr;
}

std::string NSObservedBindings::keyPath(const std::string& binding) const
{
    auto it = m_bindings.find(binding);
    return it == m_bindings.end() ? std::string() : it->second.key;
}

void NSObservedBindings::show(const std::string& binding, const Binding& b)
{
    std::shared_ptr<NSKeyValueObservable*> object = b.object.lock();
    if (!object)
        return;
    NSRef<NSObject> value = (*object)->valueForKey(b.key);
    m_show(binding, value.get());
}

bool NSObservedBindings::commit(const std::string& binding, NSRef<NSObject> value, std::string* error)
{
    auto it = m_bindings.find(binding);
    // A name that is not bound counts as success, since there is nothing to write.
    if (it == m_bindings.end())
        return true;
    // A copy, because validating, showing or storing can run code that unbinds this name and would
    // leave the iterator dangling.
    const Binding b = it->second;
    std::shared_ptr<NSKeyValueObservable*> object = b.object.lock();
    if (!object)
        return false;
    NSKeyValueObservable& observed = **object;
    if (b.options.validatesImmediately) {
        NSRef<NSObject> proposed = value;
        if (!observed.validateValueForKey(value, b.key, error)) {
            show(binding, b);
            return false;
        }
        // Validation may put another object in value; the corrected one is shown before it is
        // stored.
        if (value.get() != proposed.get())
            m_show(binding, value.get());
    }
    m_storing = binding;
    const bool stored = observed.setValueForKey(value, b.key);
    m_storing.clear();
    // After a refused store the object's current value is shown again in place of the rejected
    // edit.
    if (!stored)
        show(binding, b);
    return stored;
}
