#pragma once

#include <cstdint>

// Indexed command ids: bit 31 set, the group in bits 16 to 30, the item's
// index (at most 0x7FFF) in the low 16 bits.
inline constexpr uint32_t kXIndexedMaxIndex = 0x7FFF;

constexpr bool XIndexedCmd_IsIndexed(uint32_t id) { return (id & 0x80000000u) != 0; }
constexpr uint32_t XIndexedCmd_GroupID(uint32_t id) { return id & 0xFFFF0000u; }
constexpr uint32_t XIndexedCmd_Group(uint32_t id) { return (id >> 16) & 0x7FFFu; }
constexpr uint32_t XIndexedCmd_Index(uint32_t id) { return id & 0xFFFFu; }
// The id of an item; the index is capped at 0x7FFF.
constexpr uint32_t XIndexedCmd_Make(uint32_t groupID, int index)
{
    uint32_t i = index < 0 ? 0u : (uint32_t(index) > kXIndexedMaxIndex ? kXIndexedMaxIndex : uint32_t(index));
    return (groupID & 0xFFFF0000u) + i;
}
constexpr uint32_t XIndexedCmd_GroupOf(uint32_t group) { return 0x80000000u | (group << 16); }
