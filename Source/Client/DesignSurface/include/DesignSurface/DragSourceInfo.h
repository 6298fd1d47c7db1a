#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The record a drag started inside the program carries about its source,
// six 8-byte slots, all zero unless set; meaningful only in this process.
class DragSourceInfo {
public:
    static constexpr size_t kSize = 48;
    using Bytes = std::array<uint8_t, kSize>;

    // The first byte of the last slot: the layout-mode selection started the drag.
    void SetLayoutDrag(bool on) { m_bytes[kLayoutDragOffset] = on ? 1 : 0; }
    bool IsLayoutDrag() const { return m_bytes[kLayoutDragOffset] == 1; }
    const Bytes& GetBytes() const { return m_bytes; }

private:
    static constexpr size_t kLayoutDragOffset = 40;
    Bytes m_bytes {};
};
