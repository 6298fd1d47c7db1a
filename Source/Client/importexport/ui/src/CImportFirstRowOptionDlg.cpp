/*
 * Asks a question with two radio choices about an import's first row. The answer starts from and
 * returns to m_firstRowIsData, where the second choice means data; OK alone updates it.
 */
#include "importexport/CImportFirstRowOptionDlg.h"

namespace {

constexpr int kQuestion = 103;
constexpr int kChoice = 104;

}

CImportFirstRowOptionDlg::CImportFirstRowOptionDlg(Vireo::unistring question, bool firstRowIsData)
    : XDialog(kTemplate, nullptr, nullptr), m_question(std::move(question)), m_firstRowIsData(firstRowIsData)
{
}

bool CImportFirstRowOptionDlg::OnInitDialog()
{
    XDialog::OnInitDialog();
    SetCtlText(kQuestion, m_question);
    SetCtlRadioGroup(kChoice, m_firstRowIsData ? 1 : 0);
    return true;
}

void CImportFirstRowOptionDlg::OnOK()
{
    m_firstRowIsData = GetCtlRadioGroup(kChoice) != 0;
    XDialog::OnOK();
}
