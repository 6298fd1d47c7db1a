#include "importexport/CSpecifyXMLDialogExecution.h"

#include "framework/CocoaAssists.h"

namespace {

std::optional<std::filesystem::path> ChooseFile(std::vector<std::string> types)
{
    auto chosen = CocoaDevToolSelectFileDialogRunModal(std::nullopt, std::nullopt, std::nullopt, std::move(types), false);
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen->front();
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyXMLDialogExecution, CTNDialog)
    MAC_ON_COMMAND(kXMLFromFile, OnXMLRadio)
    MAC_ON_COMMAND(kXMLFileButton, OnXMLFileButton)
    MAC_ON_COMMAND(kXSLFromFile, OnXSLRadio)
    MAC_ON_COMMAND(kXSLFileButton, OnXSLFileButton)
    MAC_ON_COMMAND(kUseStyleSheet, OnUseStyleSheet)
MAC_END_MESSAGE_MAP()

CSpecifyXMLDialogExecution::CSpecifyXMLDialogExecution(Vireo::TNXMLImportProfile& profile)
    : CTNDialog(kTemplate), m_profile(profile), m_xmlFile(profile.xmlFile), m_xslFile(profile.xslFile)
{
}

long CSpecifyXMLDialogExecution::CallDoModal(TNError& error)
{
    const long result = DoModal();
    if (result != 1)
        error = TNError(1);
    return result;
}

bool CSpecifyXMLDialogExecution::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    // Only files are read: the request choices stay off.
    for (int id : { kXMLFromHttp, kXMLUrl, kXSLFromHttp, kXSLUrl })
        SetCtlEnable(id, false);
    SetCtlRadioGroup(kXMLFromFile, 0);
    ShowFileName(kXMLFileName, m_xmlFile);
    SetCtlRadioGroup(kXSLFromFile, 0);
    const bool sheet = m_profile.xslIndex == Vireo::TNXMLImportProfile::kFile && !m_xslFile.empty();
    SetCtlCheck(kUseStyleSheet, sheet ? 1 : 0);
    ShowFileName(kXSLFileName, m_xslFile);
    EnableStyleSheet();
    return true;
}

void CSpecifyXMLDialogExecution::ShowFileName(int control, const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    SetCtlText(control, Vireo::unistring::FromUTF8(name.empty() ? "" : "“" + name + "”"));
    ShowCtl(control, !name.empty(), false);
}

void CSpecifyXMLDialogExecution::EnableStyleSheet()
{
    const bool on = GetCtlCheck(kUseStyleSheet) != 0;
    for (int id : { kXSLFromFile, kXSLFileButton, kXSLFileName })
        SetCtlEnable(id, on);
}

void CSpecifyXMLDialogExecution::OnXMLRadio() { OnXMLFileButton(); }

void CSpecifyXMLDialogExecution::OnXMLFileButton()
{
    if (auto file = ChooseFile({ "xml" })) {
        m_xmlFile = *file;
        ShowFileName(kXMLFileName, m_xmlFile);
    }
}

void CSpecifyXMLDialogExecution::OnXSLRadio() { OnXSLFileButton(); }

void CSpecifyXMLDialogExecution::OnXSLFileButton()
{
    if (auto file = ChooseFile({ "xsl", "xslt", "txt" })) {
        m_xslFile = *file;
        ShowFileName(kXSLFileName, m_xslFile);
    }
}

void CSpecifyXMLDialogExecution::OnUseStyleSheet() { EnableStyleSheet(); }

void CSpecifyXMLDialogExecution::OnOK()
{
    m_profile.xmlIndex = Vireo::TNXMLImportProfile::kFile;
    m_profile.xmlFile = m_xmlFile;
    const bool sheet = GetCtlCheck(kUseStyleSheet) != 0;
    m_profile.xslIndex = sheet ? Vireo::TNXMLImportProfile::kFile : Vireo::TNXMLImportProfile::kNone;
    if (sheet)
        m_profile.xslFile = m_xslFile;
    CTNDialog::OnOK();
}
