#pragma once

#include "layoutmode/PropBase.h"

#include <map>
#include <memory>
#include <string>

// Properties by key, ordered by key text, with typed access by key. An
// absent key reads as the neutral value and takes no writes.
class PropGroupBase {
public:
    PropGroupBase() = default;
    PropGroupBase(const PropGroupBase&) = delete;
    PropGroupBase& operator=(const PropGroupBase&) = delete;
    virtual ~PropGroupBase() = default;

    PropBase* GetPropBase(const std::string& key) const;
    size_t Count() const { return mProps.size(); }

    bool GetMixed(const std::string& key) const;
    void SetMixed(const std::string& key, bool mixed);
    bool GetApplicable(const std::string& key) const;
    void SetApplicable(const std::string& key, bool applicable);

#define TN_PROP_GROUP_SCALAR(Name, Type) \
    Type GetValue##Name(const std::string& key) const; \
    void SetValue##Name(const std::string& key, Type value);
    TN_PROP_GROUP_SCALAR(Bool, bool)
    TN_PROP_GROUP_SCALAR(Char, int8_t)
    TN_PROP_GROUP_SCALAR(Short, int16_t)
    TN_PROP_GROUP_SCALAR(UShort, uint16_t)
    TN_PROP_GROUP_SCALAR(Int, int32_t)
    TN_PROP_GROUP_SCALAR(UInt, uint32_t)
    TN_PROP_GROUP_SCALAR(Float, float)
    TN_PROP_GROUP_SCALAR(Double, double)
#undef TN_PROP_GROUP_SCALAR
    Vireo::unistring GetValueUnistring(const std::string& key) const;
    void SetValueUnistring(const std::string& key, const Vireo::unistring& value);

    // Registers (with the flag true) or removes the observer on every property.
    void ObserveAllChanges(Vireo::NotificationObserver* observer);
    void StopObservingAllChanges(Vireo::NotificationObserver* observer);

    template <typename F>
    void ForEach(F&& f) const
    {
        for (const auto& [key, prop] : mProps)
            f(key, *prop);
    }

protected:
    std::map<std::string, std::unique_ptr<PropBase>> mProps;
};
