#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class ReauthenticateModel;

// The re-login dialog over its model.
class ReauthenticateUI : public virtual ModalDialogUI {
public:
    ~ReauthenticateUI() override = default;
    static std::unique_ptr<ReauthenticateUI> Create(ReauthenticateModel& model);
};
