#pragma once

#include "dialogs/CTNAlertDialog.h"
#include "Plinth/Error.h"

// The alert after a find that found nothing: modify the find (1), cancel
// (2) or, in a script, go on (3).
class CFindAlertDialog : public CTNAlertDialog {
public:
    explicit CFindAlertDialog(const Vireo::Error& error);
    bool OnInitDialog() override;
};
