#pragma once

#include "importexport/CSpecifyCatalogMembersDialog.h"

// The tables to import from a file.
class CSpecifyTablesDialog : public CSpecifyCatalogMembersDialog {
public:
    static constexpr uint32_t kTemplate = 1512;
    using CSpecifyCatalogMembersDialog::CSpecifyCatalogMembersDialog;
};
