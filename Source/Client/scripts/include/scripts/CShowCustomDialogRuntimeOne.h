#pragma once

#include "scripts/CShowCustomDialogRuntimeBase.h"

// Show Custom Dialog with input field 1 added to its base's.
class CShowCustomDialogRuntimeOne : public CShowCustomDialogRuntimeBase {
public:
    static constexpr uint32_t kTemplate = 6607;

    CShowCustomDialogRuntimeOne(uint32_t templateID, ScriptRuntime& runtime);

    // 2 without showing anything when an edit field cannot be added.
    long DoModal() override;
    bool OnInitDialog() override;

protected:
    void SetItems() override;
};
