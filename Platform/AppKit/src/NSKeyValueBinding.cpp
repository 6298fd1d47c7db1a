#include "AppKit/NSKeyValueBinding.h"

NSObject* NSMultipleValuesMarker()
{
    static NSRef<NSObject> marker = NSMake<NSObject>();
    return marker.get();
}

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
