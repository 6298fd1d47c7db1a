#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class EAROpenModel;

// The dialog asking for the password of an encrypted file, over its model.
class EAROpenUI : public virtual ModalDialogUI {
public:
    ~EAROpenUI() override = default;
    static std::unique_ptr<EAROpenUI> Create(EAROpenModel& model);
};
