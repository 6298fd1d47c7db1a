#pragma once

#include "layoutmode/PropBase.h"

#include <cstdint>
#include <string>

class PropFormatter;

// The common part of every inspector property: its name, formatter,
// limits and flags, and the analysis pass. A pass resets the property
// (PrepareForUpdate), takes each selected object's value through the
// adders (the first sets the value, a differing later one marks it mixed)
// and notifies once if anything changed (FinalizeAfterUpdate), marked
// notify-only. An edit through a setter stores the value, clears mixed and
// notifies with the notify-only mark it is given (none from PropBase).
class Prop : public PropBase {
public:
    Prop(Key key, const PropFormatter* formatter, double minValue = 0, double maxValue = 0);

    const std::string& GetName() const override { return mName; }
    const PropFormatter* GetFormatter() const { return mFormatter; }
    double GetMinValue() const override { return mMinValue; }
    void SetMinValue(double value) override;
    double GetMaxValue() const override { return mMaxValue; }
    void SetMaxValue(double value) override;
    bool GetMixed() const override { return mMixed && !mForceNeverMixed; }
    bool GetApplicable() const override { return mApplicable; }
    void SetMixed(bool mixed) override;
    void SetApplicable(bool applicable) override;

    virtual void PrepareForUpdate();
    virtual void FinalizeAfterUpdate();
    virtual bool ValueChanged() const { return mLimitsChanged; }
    bool GetOldMixed() const { return mOldMixed && !mForceNeverMixed; }
    bool GetForceNeverMixed() const { return mForceNeverMixed; }
    void SetForceNeverMixed(bool never) { mForceNeverMixed = never; }
    int32_t GetDefaultValue() const { return mDefaultValue; }
    void SetDefaultValue(int32_t value) { mDefaultValue = value; }
    bool GetFirstAdd() const { return mFirstAdd; }
    // Whether the last pass added a value or one was set since.
    bool HasValue() const { return mHasValue; }
    bool GetOldApplicable() const { return mOldApplicable; }
    bool GetNotifyOnly() const { return mNotifyOnly; }
    bool IsUpdating() const { return mUpdating; }
    // True unless the other property agrees in value and flags.
    virtual bool operator!=(const Prop& other) const;

    // A pass of one value: the value when applicable, then the mixed flag.
    void Read(double number, bool applicable, bool mixed);
    void ReadColor(const Vireo::TNStyle::Color& color, bool applicable, bool mixed);

#define TN_PROP_SCALAR_OPS(Name, Type) \
    Type GetValue##Name() const override; \
    void SetValue##Name(Type value) override { SetValue##Name(value, false); } \
    virtual void SetValue##Name(Type value, bool notifyOnly); \
    virtual void AddValue##Name(Type value); \
    virtual Type GetOldValue##Name() const;
#define TN_PROP_COMPOUND_OPS(Name, Type) \
    const Type& GetValue##Name() const override; \
    void SetValue##Name(const Type& value) override { SetValue##Name(value, false); } \
    virtual void SetValue##Name(const Type& value, bool notifyOnly); \
    virtual void AddValue##Name(const Type& value); \
    virtual const Type& GetOldValue##Name() const;
    TN_PROP_SCALAR_TYPES(TN_PROP_SCALAR_OPS)
    TN_PROP_COMPOUND_TYPES(TN_PROP_COMPOUND_OPS)
#undef TN_PROP_SCALAR_OPS
#undef TN_PROP_COMPOUND_OPS

    // The typed value of the class, or null for another kind.
    virtual const void* ValueOf(PropValueKind) const { return nullptr; }
    virtual const void* OldValueOf(PropValueKind) const { return nullptr; }

protected:
    virtual void Store(PropValueKind, const void*, bool) {}
    virtual void Add(PropValueKind, const void*) {}
    // A number given to a numeric property in its own type.
    virtual void AddNumber(double) {}

    // The edit: nothing when equal and not mixed, else store and notify.
    template <typename T, typename Eq>
    void Edit(T& value, T& oldValue, const T& v, bool notifyOnly, bool mixed, Eq equal)
    {
        mHasValue = true;
        if (equal(v, value) && !mixed)
            return;
        oldValue = value;
        value = v;
        mOldMixed = mMixed;
        mMixed = false;
        mNotifyOnly = notifyOnly;
        Notify();
    }
    // The adder: the first value is taken, a different later one mixes.
    template <typename T, typename Eq>
    void Contribute(T& value, const T& v, Eq equal)
    {
        mHasValue = true;
        if (mFirstAdd) {
            value = v;
            mMixed = false;
            mFirstAdd = false;
            mApplicable = true;
            return;
        }
        if (!mMixed && !equal(v, value))
            mMixed = true;
    }
    bool FlagsChanged() const
    {
        return mLimitsChanged || mMixed != mOldMixed || mApplicable != mOldApplicable;
    }
    bool RawMixed() const { return mMixed; }
    void MarkMixed() { mMixed = true; }

private:
    const PropFormatter* mFormatter;
    double mMinValue;
    double mMaxValue;
    bool mLimitsChanged = false;
    bool mMixed = false;
    bool mFirstAdd = true;
    bool mHasValue = false;
    bool mApplicable = false;
    bool mOldMixed = false;
    bool mOldApplicable = false;
    bool mNotifyOnly = true;
    bool mUpdating = false;
    bool mForceNeverMixed = false;
    int32_t mDefaultValue = 0;
    std::string mName;
};
