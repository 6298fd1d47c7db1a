/*
 * Maps a script menu position to a command id and back through two id groups. Positions from
 * kScriptGroupSplit on use the high group with the index starting again at 0, so split + 2 becomes
 * high index 2. A refusal leaves the output argument unchanged.
 */
#include "app/ScriptMenuCommand.h"

#include "framework/XIndexedCmd.h"

bool SMC_EncodeScriptCommand(int position, uint32_t& id)
{
    if (position < 0 || position > kMaxScriptMenuPosition)
        return false;
    if (position < kScriptGroupSplit)
        id = kScriptGroupLow | uint32_t(position);
    else
        id = kScriptGroupHigh | uint32_t(position - kScriptGroupSplit);
    return true;
}

bool SMC_DecodeScriptCommand(uint32_t id, int& position)
{
    uint32_t group = XIndexedCmd_GroupID(id);
    int index = int(XIndexedCmd_Index(id));
    if (group == kScriptGroupLow && index < kScriptGroupSplit) {
        position = index;
        return true;
    }
    if (group == kScriptGroupHigh && index <= kMaxScriptMenuPosition - kScriptGroupSplit) {
        position = index + kScriptGroupSplit;
        return true;
    }
    return false;
}
