#pragma once

#include <cstdint>

// The command ids of the scripts menu's items. A script at catalogue
// position p (0-based) has the id of group 0 with index p for p below
// 0x7FFF, and of group 7 with index p - 0x7FFF from there on, so the
// positions 0 to 0xFFFD can be encoded and every id decodes to the
// position it was made from.
inline constexpr uint32_t kScriptGroupLow = 0x80000000u;
inline constexpr uint32_t kScriptGroupHigh = 0x80070000u;
inline constexpr int kScriptGroupSplit = 0x7FFF;
inline constexpr int kMaxScriptMenuPosition = kScriptGroupSplit + 0x7FFE;

// False for a position that cannot be encoded.
bool SMC_EncodeScriptCommand(int position, uint32_t& id);
// False for an id of neither script group.
bool SMC_DecodeScriptCommand(uint32_t id, int& position);
