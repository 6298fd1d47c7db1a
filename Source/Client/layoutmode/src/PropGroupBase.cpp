/*
 * Gives access by key to a map of properties, so that callers can read and write flags and typed
 * values without holding the property itself. The keyed accessors go through GetPropBase, and an
 * unknown key is no error: reads give false, zero or an empty string, and writes do nothing.
 */
#include "layoutmode/PropGroupBase.h"

PropBase* PropGroupBase::GetPropBase(const std::string& key) const
{
    auto it = mProps.find(key);
    // The map keeps ownership; the pointer is good only as long as the entry stays in the map.
    return it == mProps.end() ? nullptr : it->second.get();
}

bool PropGroupBase::GetMixed(const std::string& key) const
{
    const PropBase* p = GetPropBase(key);
    return p && p->GetMixed();
}

void PropGroupBase::SetMixed(const std::string& key, bool mixed)
{
    if (PropBase* p = GetPropBase(key))
        p->SetMixed(mixed);
}

bool PropGroupBase::GetApplicable(const std::string& key) const
{
    const PropBase* p = GetPropBase(key);
    return p && p->GetApplicable();
}

void PropGroupBase::SetApplicable(const std::string& key, bool applicable)
{
    if (PropBase* p = GetPropBase(key))
        p->SetApplicable(applicable);
}

// Defines a getter and a setter for one scalar type: Short with int16_t gives GetValueShort and
// SetValueShort. For a missing key the getter returns Type(), which a caller cannot tell from a
// stored false or 0.
#define TN_PROP_GROUP_SCALAR(Name, Type) \
    Type PropGroupBase::GetValue##Name(const std::string& key) const \
    { \
        const PropBase* p = GetPropBase(key); \
        return p ? p->GetValue##Name() : Type(); \
    } \
    void PropGroupBase::SetValue##Name(const std::string& key, Type value) \
    { \
        if (PropBase* p = GetPropBase(key)) \
            p->SetValue##Name(value); \
    }
TN_PROP_GROUP_SCALAR(Bool, bool)
TN_PROP_GROUP_SCALAR(Char, int8_t)
TN_PROP_GROUP_SCALAR(Short, int16_t)
TN_PROP_GROUP_SCALAR(UShort, uint16_t)
TN_PROP_GROUP_SCALAR(Int, int32_t)
TN_PROP_GROUP_SCALAR(UInt, uint32_t)
TN_PROP_GROUP_SCALAR(Float, float)
TN_PROP_GROUP_SCALAR(Double, double)
#undef TN_PROP_GROUP_SCALAR

Vireo::unistring PropGroupBase::GetValueUnistring(const std::string& key) const
{
    const PropBase* p = GetPropBase(key);
    return p ? p->GetValueUnistring() : Vireo::unistring();
}

void PropGroupBase::SetValueUnistring(const std::string& key, const Vireo::unistring& value)
{
    if (PropBase* p = GetPropBase(key))
        p->SetValueUnistring(value);
}

void PropGroupBase::ObserveAllChanges(Vireo::NotificationObserver* observer)
{
    // Covers the properties that are in the map at the time of the call; one added later has to be
    // registered separately.
    for (auto& [key, prop] : mProps)
        prop->Register(observer, true, nullptr);
}

void PropGroupBase::StopObservingAllChanges(Vireo::NotificationObserver* observer)
{
    for (auto& [key, prop] : mProps)
        prop->UnRegister(observer);
}
