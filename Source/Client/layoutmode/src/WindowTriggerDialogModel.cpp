#include "WindowTriggerDialogModel.h"

#include <algorithm>

WindowTriggerDialogModel::WindowTriggerDialogModel()
{
    for (uint16_t id : WindowTriggerSet)
        AddEntry(id);
}

bool WindowTriggerDialogModel::TriggerIDinKnownSet(uint16_t id)
{
    return std::find(WindowTriggerSet.begin(), WindowTriggerSet.end(), id) != WindowTriggerSet.end();
}
