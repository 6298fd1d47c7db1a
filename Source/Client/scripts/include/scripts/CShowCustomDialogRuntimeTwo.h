#pragma once

#include "scripts/CShowCustomDialogRuntimeOne.h"

// Show Custom Dialog with input field 2 added to its base's.
class CShowCustomDialogRuntimeTwo : public CShowCustomDialogRuntimeOne {
public:
    static constexpr uint32_t kTemplate = 6608;

    CShowCustomDialogRuntimeTwo(uint32_t templateID, ScriptRuntime& runtime);

    // 2 without showing anything when an edit field cannot be added.
    long DoModal() override;
    bool OnInitDialog() override;

protected:
    void SetItems() override;
};
