#pragma once

#include <cstdint>

// An error value handed back to the caller of a calculation or workspace
// operation; the caller owns it.
class IError {
public:
    virtual ~IError() = default;
    virtual bool OK() const = 0;
    virtual int16_t GetErrorCode() const = 0;
};
