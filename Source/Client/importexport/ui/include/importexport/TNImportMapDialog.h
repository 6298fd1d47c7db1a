#pragma once

#include "framework/XDialog.h"

class TNImportManagerUI;

// Shows how the source's columns go into the table's fields, the source's
// character set, and what is done with each column; OK imports.
class TNImportMapDialog : public XDialog {
public:
    static constexpr unsigned kTemplate = 5039;

    explicit TNImportMapDialog(TNImportManagerUI& manager);

    bool OnInitDialog() override;

private:
    TNImportManagerUI& m_manager;
};
