#pragma once

#include "dialogs/CTNCalculationEditCtl.h"

// The address formula of a web viewer: when the check rewrites the
// formula, the dialog hears of the changed text.
class WebViewerMacDialogCalculationEditCtl : public CTNCalculationEditCtl {
    MAC_DECLARE_DYNCREATE(WebViewerMacDialogCalculationEditCtl)
public:
    WebViewerMacDialogCalculationEditCtl() = default;
    bool Validate() override;
};
