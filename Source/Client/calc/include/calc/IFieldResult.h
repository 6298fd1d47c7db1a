/*
 * Gives read-only access to a field row: texts come back by value, the field spec as a const
 * pointer that passes no ownership.
 */
#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

// One row of the dialog's field list.
class IFieldResult {
public:
    virtual ~IFieldResult() = default;
    virtual Vireo::unistring GetName() const = 0;
    virtual int GetFieldType() const = 0;
    virtual int GetDataType() const = 0;
    virtual Vireo::unistring GetTooltip() const = 0;
    virtual const Vireo::DBFieldSpec* GetFieldSpec() const = 0;
    virtual bool IsExternal() const = 0;
};
