#pragma once

#include "layoutmode/Prop.h"

// Forwards to the property it is bound to and passes on its notifications;
// unbound it reads neutral values and ignores writes.
class PropProxy : public PropBase, public Vireo::NotificationObserver {
public:
    PropProxy() = default;
    ~PropProxy() override;

    // Notifies unless both are null or the two agree in value and flags.
    void SetProp(Prop* prop);
    Prop* GetBoundProp() const { return mProp; }

    void Update(Vireo::NotificationSubject* subject, void* data) override;

    int32_t GetType() const override { return mProp ? mProp->GetType() : 0; }
    const std::string& GetName() const override;
    double GetMinValue() const override { return mProp ? mProp->GetMinValue() : 0; }
    void SetMinValue(double value) override;
    double GetMaxValue() const override { return mProp ? mProp->GetMaxValue() : 0; }
    void SetMaxValue(double value) override;
    bool GetMixed() const override { return mProp && mProp->GetMixed(); }
    bool GetApplicable() const override { return mProp && mProp->GetApplicable(); }
    void SetMixed(bool mixed) override;
    void SetApplicable(bool applicable) override;

#define TN_PROXY_SCALAR(Name, Type) \
    Type GetValue##Name() const override { return mProp ? mProp->GetValue##Name() : Type(); } \
    void SetValue##Name(Type value) override \
    { \
        if (mProp) \
            mProp->SetValue##Name(value); \
    }
#define TN_PROXY_COMPOUND(Name, Type) \
    const Type& GetValue##Name() const override; \
    void SetValue##Name(const Type& value) override \
    { \
        if (mProp) \
            mProp->SetValue##Name(value); \
    }
    TN_PROP_SCALAR_TYPES(TN_PROXY_SCALAR)
    TN_PROP_COMPOUND_TYPES(TN_PROXY_COMPOUND)
#undef TN_PROXY_SCALAR
#undef TN_PROXY_COMPOUND

private:
    Prop* mProp = nullptr;
};
