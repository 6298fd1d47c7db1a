#pragma once

#include "dialogs/CTNEditCtl.h"

// The name of a variable: checked by the formula name rules before the
// focus may leave, and shown with its leading dollar sign.
class CTNVariableNameEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(CTNVariableNameEditCtl)
public:
    CTNVariableNameEditCtl() = default;

    bool Validate() override;
};
