#pragma once

#include "layoutmode/ScriptTriggerDialogModel.h"

namespace Vireo {
class TNLayout;
}

// The triggers of one layout: a row for each event of LayoutTriggerSet,
// then one for each other event the layout has a trigger of.
class LayoutTriggerDialogModel : public ScriptTriggerDialogModel {
public:
    explicit LayoutTriggerDialogModel(Vireo::TNLayout& layout);

    // After an edit: sets the triggers that are on, removes those that are
    // off and leaves the mixed ones as the layout has them.
    void ApplyModelToLayout();

private:
    Vireo::TNLayout& m_layout;
};
