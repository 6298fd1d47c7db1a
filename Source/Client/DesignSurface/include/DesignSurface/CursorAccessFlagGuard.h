#pragma once

#include <cstdint>

// Raises an access flag on a cursor's flags word for one scope and clears
// it on every way out, errors included. A flag that was already raised is
// left raised.
class CursorAccessFlagGuard {
public:
    CursorAccessFlagGuard(uint32_t& flags, uint32_t flag, bool raise = true)
        : m_flags(flags), m_flag(raise && !(flags & flag) ? flag : 0)
    {
        m_flags |= m_flag;
    }
    ~CursorAccessFlagGuard() { m_flags &= ~m_flag; }
    CursorAccessFlagGuard(const CursorAccessFlagGuard&) = delete;
    CursorAccessFlagGuard& operator=(const CursorAccessFlagGuard&) = delete;

private:
    uint32_t& m_flags;
    uint32_t m_flag;
};
