#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class InsertFromIndexModel;

// The Insert from Index dialog over its model.
class InsertFromIndexUI : public virtual ModalDialogUI {
public:
    ~InsertFromIndexUI() override = default;
    static std::unique_ptr<InsertFromIndexUI> Create(InsertFromIndexModel& model);
};
