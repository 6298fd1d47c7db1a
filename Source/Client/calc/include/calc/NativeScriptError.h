#pragma once

#include "calc/IError.h"

#include "Plinth/Error.h"

// Made from an engine or program error value (TNError is one).
class NativeScriptError : public IError {
public:
    explicit NativeScriptError(const Vireo::Error& error) : m_error(error) {}

    bool OK() const override { return m_error.Code() == 0; }
    int16_t GetErrorCode() const override { return m_error.Code(); }

private:
    Vireo::Error m_error;
};
