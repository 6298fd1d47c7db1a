#pragma once

#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <cstdint>
#include <vector>

namespace Vireo {
class FieldLayoutObject;
class TNLayout;
class TNWindowModel;
}

// The fields a layout of a document window shows, counted from 1 in their
// order on the layout (top to bottom, then left to right), portal fields
// included; each with the repetitions it shows.
class OMWindow {
public:
    struct Field {
        Vireo::DBFieldSpec spec;
        short firstRepetition = 1;
        short lastRepetition = 1;
        const Vireo::FieldLayoutObject* object = nullptr;
    };
    struct FieldList {
        Vireo::RefCountedObjPtr<Vireo::TNLayout> layout;
        std::vector<Field> fields;
    };
    // Field objects whose field cannot be found are left out.
    static FieldList GetFields(Vireo::TNWindowModel& window, uint32_t layoutKey);

    static int32_t GetFieldCount(Vireo::TNWindowModel& window, uint32_t layoutKey);
    static bool GetIndexedField(Vireo::TNWindowModel& window, int n, uint32_t layoutKey, Vireo::DBFieldSpec& spec,
        short& firstRepetition, short& lastRepetition);
    // The name is a field of the layout's occurrence, or "occurrence::field".
    static bool GetNamedField(Vireo::TNWindowModel& window, const Vireo::unistring& name, uint32_t layoutKey,
        Vireo::DBFieldSpec& spec, short& firstRepetition, short& lastRepetition);
    // 0 when the layout does not show the field.
    static int32_t GetFieldIndex(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
        short& firstRepetition, short& lastRepetition);
};
