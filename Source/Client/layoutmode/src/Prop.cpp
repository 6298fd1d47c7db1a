/*
 * Keeps a property's value together with its limits and its mixed and applicable flags, and
 * notifies on changes. A refresh runs PrepareForUpdate, then the adds and flag setters, then
 * FinalizeAfterUpdate. While mUpdating is set the flag setters stay silent, and the closing step
 * notifies if ValueChanged() reports a difference. The typed accessors at the end share one set of
 * untyped storage calls.
 */
#include "layoutmode/Prop.h"

Prop::Prop(Key key, const PropFormatter* formatter, double minValue, double maxValue)
    : mFormatter(formatter), mMinValue(minValue), mMaxValue(maxValue), mName(key)
{
}

void Prop::SetMinValue(double value)
{
    // Only records that a limit moved: nothing is notified here, and setting an equal value leaves
    // an earlier change flagged.
    if (value != mMinValue)
        mLimitsChanged = true;
    mMinValue = value;
}

void Prop::SetMaxValue(double value)
{
    if (value != mMaxValue)
        mLimitsChanged = true;
    mMaxValue = value;
}

// The flag is stored before the observers hear of it, so that they read
// the new state.
void Prop::SetMixed(bool mixed)
{
    const bool changed = mixed != mMixed;
    mMixed = mixed;
    if (changed && !mUpdating)
        Notify();
}

void Prop::SetApplicable(bool applicable)
{
    const bool changed = applicable != mApplicable;
    mApplicable = applicable;
    if (changed && !mUpdating)
        Notify();
}

void Prop::PrepareForUpdate()
{
    // The old flags must be saved before they are reset below, or the previous state would be
    // lost.
    mOldMixed = mMixed;
    mFirstAdd = true;
    mHasValue = false;
    mOldApplicable = mApplicable;
    mMixed = false;
    mApplicable = false;
    mUpdating = true;
}

void Prop::FinalizeAfterUpdate()
{
    if (ValueChanged()) {
        mNotifyOnly = true;
        Notify();
    }
    // Cleared only after Notify(), so an observer that calls SetMixed or SetApplicable meanwhile
    // does not start another round.
    mUpdating = false;
    mLimitsChanged = false;
}

bool Prop::operator!=(const Prop&) const { return true; }

void Prop::Read(double number, bool applicable, bool mixed)
{
    PrepareForUpdate();
    if (applicable)
        AddNumber(number);
    // Has to follow PrepareForUpdate(), which clears the mixed flag.
    if (mixed)
        SetMixed(true);
    FinalizeAfterUpdate();
}

void Prop::ReadColor(const Vireo::TNStyle::Color& color, bool applicable, bool mixed)
{
    PrepareForUpdate();
    if (applicable)
        AddValueColor(color);
    if (mixed)
        SetMixed(true);
    FinalizeAfterUpdate();
}

namespace {

template <typename T>
const T& Neutral()
{
    // Static, because the compound getters return a reference that must outlive the call.
    static const T value {};
    return value;
}

template <typename T>
T ScalarOf(const void* p)
{
    return p ? *static_cast<const T*>(p) : T();
}

}

// The kind and Type must match, since the untyped pointer is cast back unchecked; a null pointer
// reads as T(), such as 0 or false.
#define TN_PROP_SCALAR_IMPL(Name, Type) \
    Type Prop::GetValue##Name() const { return ScalarOf<Type>(ValueOf(PropValueKind::k##Name)); } \
    void Prop::SetValue##Name(Type value, bool notifyOnly) { Store(PropValueKind::k##Name, &value, notifyOnly); } \
    void Prop::AddValue##Name(Type value) { Add(PropValueKind::k##Name, &value); } \
    Type Prop::GetOldValue##Name() const { return ScalarOf<Type>(OldValueOf(PropValueKind::k##Name)); }
#define TN_PROP_COMPOUND_IMPL(Name, Type) \
    const Type& Prop::GetValue##Name() const \
    { \
        const void* p = ValueOf(PropValueKind::k##Name); \
        return p ? *static_cast<const Type*>(p) : Neutral<Type>(); \
    } \
    void Prop::SetValue##Name(const Type& value, bool notifyOnly) \
    { \
        Store(PropValueKind::k##Name, &value, notifyOnly); \
    } \
    void Prop::AddValue##Name(const Type& value) { Add(PropValueKind::k##Name, &value); } \
    const Type& Prop::GetOldValue##Name() const \
    { \
        const void* p = OldValueOf(PropValueKind::k##Name); \
        return p ? *static_cast<const Type*>(p) : Neutral<Type>(); \
    }
TN_PROP_SCALAR_TYPES(TN_PROP_SCALAR_IMPL)
TN_PROP_COMPOUND_TYPES(TN_PROP_COMPOUND_IMPL)
