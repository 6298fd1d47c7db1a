#pragma once

#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Vireo {
class TNFileUser;
}

// An x and a y length; only the numbers take part in comparisons.
struct PropCoordinate {
    Vireo::TNStyle::Length x;
    Vireo::TNStyle::Length y;
    friend bool operator==(const PropCoordinate& a, const PropCoordinate& b)
    {
        return a.x.value == b.x.value && a.y.value == b.y.value;
    }
};

// An image and the file whose image store it comes from.
struct PropImageData {
    Vireo::TNStyle::Image image;
    const Vireo::TNFileUser* fileUser = nullptr;
    friend bool operator==(const PropImageData&, const PropImageData&) = default;
};

// How a border image is cut: a kind and its slice lengths.
struct BorderImageInfoValue {
    int32_t kind = 0;
    std::vector<Vireo::TNStyle::Length> slices;
    friend bool operator==(const BorderImageInfoValue&, const BorderImageInfoValue&) = default;
};

// A table occurrence, a field and a repetition.
struct PropFieldSpecValue {
    Vireo::HBAbstractKey table = Vireo::KUnknown;
    Vireo::HBAbstractKey field = Vireo::KUnknown;
    int16_t repetition = 1;
    friend bool operator==(const PropFieldSpecValue&, const PropFieldSpecValue&) = default;
};

// One entry of the named-style list.
struct CustomStylePropModel {
    Vireo::unistring displayName;
    Vireo::unistring styleName;
    uint32_t commandID = 0;
    bool isGroup = false;
    bool isDefault = false;
    bool isSelected = false;
    bool isModified = false;
    int32_t objectType = 0;
    friend bool operator==(const CustomStylePropModel&, const CustomStylePropModel&) = default;
};

// What a calculation entered in the inspector is checked against.
struct CalcValidatorSettings {
    const Vireo::TNFileUser* fileUser = nullptr;
    Vireo::HBAbstractKey tableKey = Vireo::KNull;
    int32_t resultType = 8;
    int32_t options = 0;
};

using PropTabVector = std::vector<Vireo::ParagraphStyle::TabInfo>;
using UnistringVectorValue = std::vector<Vireo::unistring>;
using UnistringKeyVectorValue = std::vector<std::pair<int32_t, Vireo::unistring>>;
using CatalogMemberVectorValue = std::vector<std::pair<Vireo::HBAbstractKey, Vireo::unistring>>;
using CustomStyleVectorValue = std::vector<CustomStylePropModel>;

// The value types of properties: scalars travel by value, the others by
// reference.
#define TN_PROP_SCALAR_TYPES(X) \
    X(Bool, bool) \
    X(Char, int8_t) \
    X(UChar, uint8_t) \
    X(Short, int16_t) \
    X(UShort, uint16_t) \
    X(Int, int32_t) \
    X(UInt, uint32_t) \
    X(Float, float) \
    X(Double, double) \
    X(State, Vireo::TNStyle::State) \
    X(Component, Vireo::TNStyle::Component)

#define TN_PROP_COMPOUND_TYPES(X) \
    X(Unistring, Vireo::unistring) \
    X(Color, Vireo::TNStyle::Color) \
    X(Coord, PropCoordinate) \
    X(Gradient, Vireo::TNStyle::Gradient) \
    X(Image, PropImageData) \
    X(BorderImageInfo, BorderImageInfoValue) \
    X(TabInfo, PropTabVector) \
    X(FieldSpec, PropFieldSpecValue) \
    X(ListKey, Vireo::HBAbstractKey) \
    X(UnistringVector, UnistringVectorValue) \
    X(UnistringKeyVector, UnistringKeyVectorValue) \
    X(CatalogMemberVector, CatalogMemberVectorValue) \
    X(CustomStyleVector, CustomStyleVectorValue) \
    X(CalcValidatorModel, CalcValidatorSettings)

enum class PropValueKind : int32_t {
#define TN_PROP_KIND(Name, Type) k##Name,
    TN_PROP_SCALAR_TYPES(TN_PROP_KIND) TN_PROP_COMPOUND_TYPES(TN_PROP_KIND)
#undef TN_PROP_KIND
};
