#pragma once

#include "scripts/CShowCustomDialogRuntimeTwo.h"

// Show Custom Dialog with input field 3 added to its base's.
class CShowCustomDialogRuntimeThree : public CShowCustomDialogRuntimeTwo {
public:
    static constexpr uint32_t kTemplate = 6609;

    CShowCustomDialogRuntimeThree(uint32_t templateID, ScriptRuntime& runtime);

    // 2 without showing anything when an edit field cannot be added.
    long DoModal() override;
    bool OnInitDialog() override;

protected:
    void SetItems() override;
};
