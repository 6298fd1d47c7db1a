#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class AutoImportModel;

// The automatic-import dialog over its model; DoModal answers 1 for OK.
class AutoImportUI : public virtual ModalDialogUI {
public:
    ~AutoImportUI() override = default;
    static std::unique_ptr<AutoImportUI> Create(AutoImportModel& model);
};
