#pragma once

#include "Plinth/Geometry.h"

#include <cstdint>

class TSelectionAttrs;
namespace Vireo {
class FieldLayoutObject;
class LayoutObject;
class LayoutObjectStore;
class TNFileUser;
}

// Applies one formatting command to one object, by what the object is;
// every object's bounds end on whole units.
class LayoutObjectFormatter {
public:
    enum Code : uint8_t {
        kFieldSettings = 5, kNumberFormat = 22, kDateFormat = 23, kTimeFormat = 24, kRotate = 25,
        kGraphicFormat = 29, kRefresh = 30
    };

    // The field settings and formats come from the window's attributes
    // (its prototype field among them); the file tells how many
    // repetitions a field has.
    LayoutObjectFormatter(Vireo::LayoutObjectStore& store, uint8_t code, const TSelectionAttrs* attrs = nullptr,
        Vireo::TNFileUser* file = nullptr);
    static bool IsCode(uint8_t code);
    void Apply(Vireo::LayoutObject& object);
    // A field's settings or formats from the attributes, by the code.
    void Apply_FieldAttrs(Vireo::FieldLayoutObject& field);
    // A quarter turn more, the bounds turned with it.
    void Apply_Rotation(Vireo::LayoutObject& object);
    // The object's bounds turned about their middle by degrees (a quarter
    // turn exchanges width and height), kept inside its container unless
    // that is a group, and off the layout's negative side; what the object
    // holds moves along.
    void RotateBoundsRect(Vireo::LayoutObject& object, int degrees);
    // A line's direction bits take their next quarter turn.
    void RotateLineStartFlags(Vireo::LayoutObject& object);
    void RotateGroup(Vireo::LayoutObject& group);

private:
    void SetBounds(Vireo::LayoutObject& object, const Vireo::XRect& bounds);

    // The data formats of an object that shows values: a field, or text
    // with merge fields.
    void ApplyDataFormats(Vireo::LayoutObject& object);
    // The most repetitions the field named by the object has; 0 when it
    // names none.
    int16_t MaxRepetitions(const Vireo::FieldLayoutObject& field) const;

    Vireo::LayoutObjectStore& m_store;
    uint8_t m_code;
    const TSelectionAttrs* m_attrs;
    Vireo::TNFileUser* m_file;
};
