/*
 * Pairs a colour with a character count; GetColor points into the run itself, so the pointer dies
 * with it.
 */
#pragma once

#include "calc/ITextRun.h"

class NativeTextRun : public ITextRun {
public:
    NativeTextRun(const Vireo::TNStyle::Color& color, int32_t length) : m_color(color), m_length(length) {}
    const Vireo::TNStyle::Color* GetColor() const override { return &m_color; }
    int32_t GetLength() const override { return m_length; }

private:
    Vireo::TNStyle::Color m_color;
    int32_t m_length;
};
