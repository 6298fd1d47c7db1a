#pragma once

#include "dialogs/CTNDialog.h"

// Asks whether criteria set but not inserted go into the statement first:
// Yes 1, No 7, Cancel 2.
class XSaveChangesDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 4108;
    static constexpr int kNo = 7;

    XSaveChangesDialog() : CTNDialog(kTemplate, nullptr, nullptr, true) {}
    bool IsWPF() const override { return false; }

private:
    void OnNo() { EndDialog(kNo); }
};
