/*
 * Typed inspector properties that hold a current value beside the one from before the last update,
 * reached through a kind tag and an untyped pointer. An update calls PrepareForUpdate, which sets
 * the current value aside and resets it; Add calls then merge contributions into it, and
 * ValueChanged compares the outcome with the saved copy. An edit takes the Store path instead,
 * which hands both copies to the base class. The derived classes replace just the steps where
 * their merging, type code or representation differs.
 */
#pragma once

#include "layoutmode/Prop.h"

#include <cmath>
#include <limits>
#include <type_traits>

class TNDocWindow;

// A property holding one value of type T, presented with type code Code.
template <typename T, PropValueKind K, int32_t Code>
class PropValue : public Prop {
public:
    // Both copies start equal, so on a new property only the flags can make ValueChanged report a
    // change.
    PropValue(Key key, const PropFormatter* formatter, double minValue = 0, double maxValue = 0, T initial = T())
        : Prop(key, formatter, minValue, maxValue), mValue(initial), mOldValue(initial)
    {
    }

    // The presented code is separate from the storage kind: PropUnichar reports 25 and
    // PropOldColor 18, yet their values are still fetched as kUShort and kUInt.
    int32_t GetType() const override { return Code; }
    const T& Value() const { return mValue; }
    const T& OldValue() const { return mOldValue; }

    void PrepareForUpdate() override
    {
        // The old value has to be saved before the reset; in the other order ValueChanged would
        // compare with the default rather than with what was shown before.
        mOldValue = mValue;
        mValue = ResetValue();
        Prop::PrepareForUpdate();
    }
    bool ValueChanged() const override { return FlagsChanged() || !Equal(mValue, mOldValue); }
    bool operator!=(const Prop& other) const override
    {
        // Asking the other property by kind K makes the cast valid: a PropValue of another kind
        // answers null, which counts as different.
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Vireo::unistring>) {
            const auto* v = static_cast<const T*>(other.ValueOf(K));
            return other.GetMixed() != RawMixed() || other.GetApplicable() != GetApplicable() || !v
                || !Equal(*v, mValue);
        }
        // Types outside the list above are not compared at all, so true here does not prove that
        // two colours or tab lists differ.
        return true;
    }

    // The pointer leads to the member itself, so it lives as long as the property and its target
    // changes with the next update or edit. A caller must cast it to the type that belongs to the
    // kind asked for.
    const void* ValueOf(PropValueKind kind) const override { return kind == K ? &mValue : nullptr; }
    const void* OldValueOf(PropValueKind kind) const override { return kind == K ? &mOldValue : nullptr; }

    // A floating-point NaN equals nothing, itself included, so a property holding one reports a
    // change.
    static bool Equal(const T& a, const T& b) { return a == b; }

protected:
    // Numeric types restart from the property's default, which must fit T; integers drop its
    // fraction, so 2.7 becomes 2. A list key restarts as KUnknown rather than as a
    // default-constructed key, and other types restart empty or zero.
    T ResetValue() const
    {
        if constexpr (std::is_same_v<T, bool>)
            return GetDefaultValue() != 0;
        else if constexpr (std::is_arithmetic_v<T>)
            return static_cast<T>(GetDefaultValue());
        else if constexpr (std::is_same_v<T, Vireo::HBAbstractKey>)
            return Vireo::KUnknown;
        else
            return T();
    }
    void Store(PropValueKind kind, const void* v, bool notifyOnly) override
    {
        // A value of another kind is dropped silently; casting it to T below would read the wrong
        // type.
        if (kind != K)
            return;
        // States, components and tab stops test the stored flag itself.
        constexpr bool raw = K == PropValueKind::kState || K == PropValueKind::kComponent
            || K == PropValueKind::kTabInfo;
        Edit(mValue, mOldValue, *static_cast<const T*>(v), notifyOnly, raw ? RawMixed() : GetMixed(), &Equal);
    }
    void Add(PropValueKind kind, const void* v) override
    {
        // Only the current value takes the contribution; the old one must stay untouched until the
        // next PrepareForUpdate.
        if (kind == K)
            Contribute(mValue, *static_cast<const T*>(v), &Equal);
    }
    void AddNumber(double number) override
    {
        if constexpr (std::is_floating_point_v<T>) {
            const T v = T(number);
            Add(K, &v);
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Converting NaN to an integer is undefined, so it counts as zero. Other numbers lose
            // their fraction and then wrap to the width of T: for uint8_t, 300.9 becomes 300 and
            // then 44.
            const T v = std::isnan(number) ? T() : T(int64_t(number));
            Add(K, &v);
        }
    }

    T mValue;
    T mOldValue;
};

using PropBool = PropValue<bool, PropValueKind::kBool, 1>;
using PropChar = PropValue<int8_t, PropValueKind::kChar, 3>;
using PropUChar = PropValue<uint8_t, PropValueKind::kUChar, 4>;
using PropShort = PropValue<int16_t, PropValueKind::kShort, 5>;
using PropUShort = PropValue<uint16_t, PropValueKind::kUShort, 6>;
using PropInt = PropValue<int32_t, PropValueKind::kInt, 7>;
using PropUInt = PropValue<uint32_t, PropValueKind::kUInt, 8>;
using PropFloat = PropValue<float, PropValueKind::kFloat, 9>;
using PropDouble = PropValue<double, PropValueKind::kDouble, 10>;
using PropUnistring = PropValue<Vireo::unistring, PropValueKind::kUnistring, 11>;
using PropUnistringVector = PropValue<UnistringVectorValue, PropValueKind::kUnistringVector, 13>;
using PropUnistringKeyVector = PropValue<UnistringKeyVectorValue, PropValueKind::kUnistringKeyVector, 14>;
using PropCatalogMemberVector = PropValue<CatalogMemberVectorValue, PropValueKind::kCatalogMemberVector, 15>;
using PropFieldSpec = PropValue<PropFieldSpecValue, PropValueKind::kFieldSpec, 16>;
using PropValueListKey = PropValue<Vireo::HBAbstractKey, PropValueKind::kListKey, 17>;
using PropColor = PropValue<Vireo::TNStyle::Color, PropValueKind::kColor, 19>;
using PropCoord = PropValue<PropCoordinate, PropValueKind::kCoord, 20>;
using PropGradient = PropValue<Vireo::TNStyle::Gradient, PropValueKind::kGradient, 21>;
using PropState = PropValue<Vireo::TNStyle::State, PropValueKind::kState, 23>;
using PropBorderImageInfo = PropValue<BorderImageInfoValue, PropValueKind::kBorderImageInfo, 24>;
using PropCustomStyleModel = PropValue<CustomStyleVectorValue, PropValueKind::kCustomStyleVector, 27>;
using PropComponent = PropValue<Vireo::TNStyle::Component, PropValueKind::kComponent, 28>;

// An enabling switch: reads false while not applicable.
class PropEnablement : public PropBool {
public:
    using PropBool::PropBool;
    // Only this getter masks the value. Value and ValueOf still give the stored flag, so code
    // reading through them must check applicability itself.
    bool GetValueBool() const override { return GetApplicable() && mValue; }
};

// The largest maximum of repetitions over the selected fields as the
// value, the smallest kept beside it.
class PropFieldRepetitionsMax : public PropShort {
public:
    PropFieldRepetitionsMax(Key key, const PropFormatter* formatter) : PropShort(key, formatter) {}
    void PrepareForUpdate() override;
    void AddValueShort(int16_t value) override;
    int16_t GetSmallestValue() const { return mSmallestValue; }

private:
    // The neutral start for taking a minimum: against 32767 a first maximum of 5 wins. A new
    // property therefore returns 32767 from GetSmallestValue, which is no field's maximum.
    int16_t mSmallestValue = std::numeric_limits<int16_t>::max();
};

// One UTF-16 code unit.
class PropUnichar : public PropUShort {
public:
    PropUnichar(Key key, const PropFormatter* formatter) : PropUShort(key, formatter) {}
    int32_t GetType() const override { return 25; }
};

// A colour as a 32-bit reference: red in the low byte, then green and
// blue; colours given to it are converted.
class PropOldColor : public PropUInt {
public:
    PropOldColor(Key key, const PropFormatter* formatter) : PropUInt(key, formatter) {}
    int32_t GetType() const override { return 18; }
    const Vireo::TNStyle::Color& GetValueColor() const override;
    void SetValueColor(const Vireo::TNStyle::Color& value, bool notifyOnly) override;
    void AddValueColor(const Vireo::TNStyle::Color& value) override;

    static uint32_t ColorRefOf(const Vireo::TNStyle::Color& color);
    static Vireo::TNStyle::Color ColorOf(uint32_t ref);

private:
    // The property stores a number but GetValueColor returns a reference, so the converted colour
    // needs a place to live; mutable lets the const getter fill it.
    mutable Vireo::TNStyle::Color mColor;
};

// An image; a selection of different images shows the empty image.
class PropImage : public PropValue<PropImageData, PropValueKind::kImage, 22> {
public:
    using PropValue::PropValue;
    // Equality of PropImageData includes the file pointer, so equal images from two files are
    // different values.
    void AddValueImage(const PropImageData& value) override;
};

// Tab stops held in the window's ruler units and taken in points.
class PropTabInfo : public PropValue<PropTabVector, PropValueKind::kTabInfo, 12> {
public:
    PropTabInfo(Key key, const PropFormatter* formatter, double minValue, double maxValue, const TNDocWindow& window)
        : PropValue(key, formatter, minValue, maxValue), mWindow(window)
    {
    }
    // Only additions take points. An edit through the inherited Store keeps the tabs as given, so
    // those must already be in ruler units.
    void AddValueTabInfo(const PropTabVector& pointsValue) override;
    // Converts with the window's state at the time of the call, so the held tabs must have been
    // filled under the same ruler units.
    PropTabVector GetUnconvertedValueTabInfo() const { return ConvertUnitsToValue(mValue, mWindow); }
    static PropTabVector ConvertUnitsToValue(const PropTabVector& tabs, const TNDocWindow& window);

private:
    // Held by reference, so the window must outlive the property.
    const TNDocWindow& mWindow;
};

// The calculation validator of the window's file; filled by the program only.
class PropCalcValidatorModel : public Prop {
public:
    PropCalcValidatorModel(Key key, const PropFormatter* formatter);
    int32_t GetType() const override { return 26; }
    const CalcValidatorSettings& GetValueCalcValidatorModel() const override { return mModel; }
    const void* ValueOf(PropValueKind kind) const override
    {
        return kind == PropValueKind::kCalcValidatorModel ? &mModel : nullptr;
    }
    void SetFileUser(const Vireo::TNFileUser* fileUser);

private:
    // CalcValidatorSettings has no equality operator, which PropValue needs, so this class derives
    // from Prop directly and keeps no old copy to compare with.
    CalcValidatorSettings mModel;
};
