#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class LayoutPickerModel;

// The layout picker over its model (which outlives it).
class LayoutPickerUI : public virtual ModalDialogUI {
public:
    ~LayoutPickerUI() override = default;
    static std::unique_ptr<LayoutPickerUI> Create(LayoutPickerModel& model);
};
