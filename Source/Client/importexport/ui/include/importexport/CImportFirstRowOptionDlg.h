#pragma once

#include "framework/XDialog.h"
#include "Plinth/unistring.h"

// Asks whether a source's first row holds field names (choice 0) or data
// (choice 1).
class CImportFirstRowOptionDlg : public XDialog {
public:
    static constexpr unsigned kTemplate = 4101;

    CImportFirstRowOptionDlg(Vireo::unistring question, bool firstRowIsData);

    bool OnInitDialog() override;
    void OnOK() override;
    bool IsFirstRowData() const { return m_firstRowIsData; }

private:
    Vireo::unistring m_question;
    bool m_firstRowIsData;
};
