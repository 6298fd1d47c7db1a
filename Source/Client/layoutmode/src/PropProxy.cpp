/*
 * Stands in for a Prop that can be swapped at run time: calls are forwarded to the attached one,
 * and its notifications are passed on to the proxy's own observers. With nothing attached, setters
 * do nothing and getters return a shared default.
 */
#include "layoutmode/PropProxy.h"

namespace {

template <typename T>
const T& NoValue()
{
    // Static, so the returned reference outlives the call.
    static const T value {};
    return value;
}

}

PropProxy::~PropProxy() { SetProp(nullptr); }

void PropProxy::SetProp(Prop* prop)
{
    if (mProp)
        mProp->UnRegister(this);
    if (prop)
        prop->Register(this, true, nullptr);
    Prop* previous = mProp;
    mProp = prop;
    // Silent when both props exist and compare equal, as observers would see no difference.
    if ((previous == nullptr) != (prop == nullptr) || (previous && prop && *previous != *prop))
        Notify();
}

void PropProxy::Update(Vireo::NotificationSubject*, void*) { Notify(); }

const std::string& PropProxy::GetName() const { return mProp ? mProp->GetName() : NoValue<std::string>(); }

void PropProxy::SetMinValue(double value)
{
    if (mProp)
        mProp->SetMinValue(value);
}

void PropProxy::SetMaxValue(double value)
{
    if (mProp)
        mProp->SetMaxValue(value);
}

void PropProxy::SetMixed(bool mixed)
{
    if (mProp)
        mProp->SetMixed(mixed);
}

void PropProxy::SetApplicable(bool applicable)
{
    if (mProp)
        mProp->SetApplicable(applicable);
}

#define TN_PROXY_COMPOUND_GET(Name, Type) \
    const Type& PropProxy::GetValue##Name() const { return mProp ? mProp->GetValue##Name() : NoValue<Type>(); }
TN_PROP_COMPOUND_TYPES(TN_PROXY_COMPOUND_GET)
#undef TN_PROXY_COMPOUND_GET
