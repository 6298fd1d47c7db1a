#pragma once

#include "importexport/CSpecifyCatalogMembersDialog.h"

// The themes to import from a file.
class CSpecifyThemesDialog : public CSpecifyCatalogMembersDialog {
public:
    static constexpr uint32_t kTemplate = 1513;
    using CSpecifyCatalogMembersDialog::CSpecifyCatalogMembersDialog;
};
