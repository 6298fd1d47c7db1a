/*
 * Lets the user pick the XML source and an optional style sheet, each from a file or a web
 * address. The chosen files are held in m_xmlFile and m_xslFile, and the addresses stay in their
 * edit controls until OnOK has validated them and writes everything to the profile. In both radio
 * groups position 0 is the file and 1 the web address. EnableStyleSheet derives the enabled state
 * of the controls from the radios and the check box, so each handler for those calls it after a
 * change.
 */
#include "importexport/CSpecifyXMLDialogExecution.h"

#include "dialogs/CTNAlert.h"
#include "framework/CocoaAssists.h"
#include "framework/XResString.h"

#include "Trellis/TNRecordsXML.h"
#include "Stratum/DBError.h"

namespace {

using Profile = Vireo::TNXMLImportProfile;
constexpr int16_t kWebAddressNeeded = 1133;

// Gives no value both when the panel returns nothing and when it returns an empty list, so callers
// need a single test. Only the first chosen file is used.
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
    MAC_ON_COMMAND(kXMLFromHttp, OnXMLHttpRadio)
    MAC_ON_COMMAND(kXSLFromHttp, OnXSLHttpRadio)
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
    // Anything but 1 counts as a cancel.
    if (result != 1)
        error = TNError(Vireo::DBErr::kCancelled);
    return result;
}

bool CSpecifyXMLDialogExecution::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    // Any stored kind except a web request, including a calculation, is shown as the file choice.
    SetCtlRadioGroup(kXMLFromFile, m_profile.xmlIndex == Profile::kHttpRequest ? 1 : 0);
    ShowFileName(kXMLFileName, m_xmlFile);
    SetCtlText(kXMLUrl, m_profile.xmlHttp);
    SetCtlRadioGroup(kXSLFromFile, m_profile.xslIndex == Profile::kHttpRequest ? 1 : 0);
    // The check box starts on only if the stored source has content. A file source with an empty
    // path, or a web source with an empty address, opens with the style sheet off.
    const bool sheet = (m_profile.xslIndex == Profile::kFile && !m_xslFile.empty())
        || (m_profile.xslIndex == Profile::kHttpRequest && !m_profile.xslHttp.empty());
    SetCtlCheck(kUseStyleSheet, sheet ? 1 : 0);
    ShowFileName(kXSLFileName, m_xslFile);
    SetCtlText(kXSLUrl, m_profile.xslHttp);
    // Comes after the radios and the check box are set, because it reads its state from them.
    EnableStyleSheet();
    return true;
}

// An empty path has an empty file name, so the control is hidden instead of showing a bare pair of
// quotation marks.
void CSpecifyXMLDialogExecution::ShowFileName(int control, const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    SetCtlText(control, Vireo::unistring::FromUTF8(name.empty() ? "" : "“" + name + "”"));
    ShowCtl(control, !name.empty(), false);
}

void CSpecifyXMLDialogExecution::EnableStyleSheet()
{
    const bool web = GetCtlRadioGroup(kXMLFromFile) == 1;
    SetCtlEnable(kXMLFileButton, !web);
    SetCtlEnable(kXMLFileName, !web);
    SetCtlEnable(kXMLUrl, web);
    const bool on = GetCtlCheck(kUseStyleSheet) != 0;
    const bool webSheet = GetCtlRadioGroup(kXSLFromFile) == 1;
    for (int id : { kXSLFromFile, kXSLFromHttp })
        SetCtlEnable(id, on);
    for (int id : { kXSLFileButton, kXSLFileName })
        SetCtlEnable(id, on && !webSheet);
    // The address field needs both conditions: with the box off it stays disabled even if the web
    // radio is selected.
    SetCtlEnable(kXSLUrl, on && webSheet);
}

// Returns the address in the form that is stored. An empty result makes OnOK refuse to close if
// that source is in use.
std::string CSpecifyXMLDialogExecution::WebAddress(int edit) const
{
    return Vireo::TNTypedWebAddress(GetCtlText(edit).ToUTF8());
}

void CSpecifyXMLDialogExecution::OnXMLRadio()
{
    EnableStyleSheet();
    OnXMLFileButton();
}

void CSpecifyXMLDialogExecution::OnXMLHttpRadio()
{
    // The address field must be enabled before it can usefully take the focus.
    EnableStyleSheet();
    SetCtlFocus(kXMLUrl);
}

void CSpecifyXMLDialogExecution::OnXSLHttpRadio()
{
    EnableStyleSheet();
    SetCtlFocus(kXSLUrl);
}

void CSpecifyXMLDialogExecution::OnXMLFileButton()
{
    // If the panel is cancelled, the file chosen before and its displayed name remain.
    if (auto file = ChooseFile({ "xml" })) {
        m_xmlFile = *file;
        ShowFileName(kXMLFileName, m_xmlFile);
    }
}

void CSpecifyXMLDialogExecution::OnXSLRadio()
{
    EnableStyleSheet();
    OnXSLFileButton();
}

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
    const bool web = GetCtlRadioGroup(kXMLFromFile) == 1;
    const bool sheet = GetCtlCheck(kUseStyleSheet) != 0;
    // Includes the check box, so a missing style sheet address cannot block OK while no sheet is
    // wanted.
    const bool webSheet = sheet && GetCtlRadioGroup(kXSLFromFile) == 1;
    const std::string xmlAddress = web ? WebAddress(kXMLUrl) : std::string();
    const std::string xslAddress = webSheet ? WebAddress(kXSLUrl) : std::string();
    if ((web && xmlAddress.empty()) || (webSheet && xslAddress.empty())) {
        sAlert.ParamText(XGetResString(329, kWebAddressNeeded), {}, {}, {});
        sAlert.RequestAlert(10000, 0);
        // If both addresses are missing, the focus goes to the XML field first.
        SetCtlFocus(web && xmlAddress.empty() ? kXMLUrl : kXSLUrl);
        return;
    }
    // The profile is first touched here, after both checks, so a refused OK changes nothing in it.
    // The field of a source that was not chosen keeps its old value.
    m_profile.xmlIndex = web ? Profile::kHttpRequest : Profile::kFile;
    if (web)
        m_profile.xmlHttp = Vireo::unistring::FromUTF8(xmlAddress);
    else
        m_profile.xmlFile = m_xmlFile;
    m_profile.xslIndex = !sheet ? Profile::kNone : webSheet ? Profile::kHttpRequest : Profile::kFile;
    if (webSheet)
        m_profile.xslHttp = Vireo::unistring::FromUTF8(xslAddress);
    else if (sheet)
        m_profile.xslFile = m_xslFile;
    CTNDialog::OnOK();
}
