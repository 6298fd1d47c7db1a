#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class SendMailModelEx;

// The Send Mail dialog over its model.
class SendMailModalUI : public virtual ModalDialogUI {
public:
    ~SendMailModalUI() override = default;
    static std::unique_ptr<SendMailModalUI> Create(SendMailModelEx* model);
};
