#pragma once

#include "Trellis/TNStyle.h"

#include <cstdint>

// A run of characters drawn in one colour.
class ITextRun {
public:
    virtual ~ITextRun() = default;
    virtual const Vireo::TNStyle::Color* GetColor() const = 0;
    virtual int32_t GetLength() const = 0;
};
