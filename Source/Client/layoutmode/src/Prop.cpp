#include "layoutmode/Prop.h"

#include <cmath>
#include <limits>

namespace {

template <typename T>
T Clamped(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(value);
}

bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}

int16_t Prop::GetValueShort() const
{
    // Font ids are unsigned 16-bit values read back as shorts.
    if (m_key == PropBase::kTextFont && m_number >= 0 && m_number <= 0xFFFF)
        return int16_t(uint16_t(m_number));
    return Clamped<int16_t>(m_number);
}

int32_t Prop::GetValueInt() const { return Clamped<int32_t>(m_number); }

void Prop::SetValueDouble(double value)
{
    m_number = value;
    m_mixed = false;
    Apply();
}

void Prop::SetValueColor(const Vireo::TNStyle::Color& value)
{
    m_color = value;
    m_mixed = false;
    Apply();
}

void Prop::Read(double number, bool applicable, bool mixed)
{
    if (SameNumber(number, m_number) && applicable == m_applicable && mixed == m_mixed)
        return;
    m_number = number;
    m_applicable = applicable;
    m_mixed = mixed;
    Notify();
}

void Prop::ReadColor(const Vireo::TNStyle::Color& color, bool applicable, bool mixed)
{
    if (color == m_color && applicable == m_applicable && mixed == m_mixed)
        return;
    m_color = color;
    m_applicable = applicable;
    m_mixed = mixed;
    Notify();
}

void Prop::Apply()
{
    if (m_applicable && m_applier)
        m_applier(*this);
    Notify();
}
