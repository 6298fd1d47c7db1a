#pragma once

#include "Plinth/unistring.h"

#include <vector>

class ITextRun;

// One row of a completion or function list, as the dialog reads it.
class ICalcCompletionResult {
public:
    virtual ~ICalcCompletionResult() = default;
    virtual Vireo::unistring GetName() const = 0;
    // Valid until the next call on the same entry.
    virtual std::vector<ITextRun*> GetTextRuns(bool ofPrototype) = 0;
    virtual bool IsGetFunction() const = 0;
    virtual bool IsCustomFunction() const = 0;
    virtual bool IsExternalFunction() const = 0;
    virtual Vireo::unistring GetDescription() const = 0;
    virtual Vireo::unistring GetPrototype() const = 0;
    virtual int GetType() const = 0;
    virtual int GetFieldType() const = 0;
    virtual int GetDataType() const = 0;
    virtual Vireo::unistring GetTooltip() const = 0;
    virtual Vireo::unistring GetFilteredName() const = 0;
};
