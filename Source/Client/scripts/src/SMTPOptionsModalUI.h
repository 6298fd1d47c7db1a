#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class SMTPOptionsModel;

// The SMTP options dialog over its model.
class SMTPOptionsModalUI : public virtual ModalDialogUI {
public:
    ~SMTPOptionsModalUI() override = default;
    static std::unique_ptr<SMTPOptionsModalUI> Create(SMTPOptionsModel* model);
};
