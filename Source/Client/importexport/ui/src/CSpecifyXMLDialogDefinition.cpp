/*
 * Lets the user define where an XML import gets its data and its optional style sheet: a file, a
 * web address or a calculation. SetItems loads the profile into the controls and into working
 * members, the handlers change those members, and OnOK checks the web addresses before ReadItems
 * writes the result to the profile and the caller's path list. Because the edits stay in the
 * working members until then, cancelling leaves the profile as it was. Radio positions count from
 * 0 and source kinds from 1, so the code converts between them by adding or subtracting 1.
 */
#include "importexport/CSpecifyXMLDialogDefinition.h"

#include "calc/LaunchCalcDialog.h"
#include "dialogs/CTNAlert.h"
#include "framework/XResString.h"
#include "calc/SpecifyCalcModel.h"
#include "framework/CMacMessageMap.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/SCRIPTS.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNRecordsXML.h"
#include "Stratum/DBError.h"

namespace {

using Profile = Vireo::TNXMLImportProfile;
constexpr int kTextResult = 1;
constexpr int16_t kWebAddressNeeded = 1133;

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyXMLDialogDefinition, CTNDialog)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXMLFromFile, OnXMLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXMLFromHttp, OnXMLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXSLFromHttp, OnXSLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXMLFromCalc, OnXMLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXSLFromFile, OnXSLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXSLFromCalc, OnXSLRadio)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kUseStyleSheet, OnUseStyleSheet)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXMLFileButton, OnSpecifyXMLFileButtonHit)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXSLFileButton, OnSpecifyXSLFileButtonHit)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXMLCalcButton, OnSpecifyXMLCalcButtonHit)
    MAC_ON_COMMAND(CSpecifyXMLDialogDefinition::kXSLCalcButton, OnSpecifyXSLCalcButtonHit)
MAC_END_MESSAGE_MAP()

CSpecifyXMLDialogDefinition::CSpecifyXMLDialogDefinition(Vireo::TNXMLImportProfile& profile,
    std::vector<Vireo::UniversalPath>& xmlPaths, Vireo::DBFileUser& file, std::string basePath)
    : CTNDialog(kTemplate), m_profile(profile), m_callerPaths(xmlPaths), m_xmlPaths(xmlPaths),
      m_xslPaths(profile.xslPaths), m_file(file), m_basePath(std::move(basePath))
{
}

long CSpecifyXMLDialogDefinition::CallDoModal(TNError& error)
{
    // Every result other than 1 is reported as a cancel, so the caller can rely on error alone.
    const long result = DoModal();
    if (result != 1)
        error = TNError(Vireo::DBErr::kCancelled);
    return result;
}

bool CSpecifyXMLDialogDefinition::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    // Both names start hidden. SetItems shows one again only if its source is a file and the
    // search finds it.
    ShowCtl(kXMLFileName, false, false);
    ShowCtl(kXSLFileName, false, false);
    SetItems();
    return true;
}

// Looks for the first usable file in a path list, resolved against the folder information of the
// current database file. The prefixes are filled in on a copy, so the list that is later saved
// keeps its lines as the user wrote them.
bool CSpecifyXMLDialogDefinition::FindFile(const std::vector<Vireo::UniversalPath>& paths,
    Vireo::UniversalPath& found) const
{
    // A line without a kind is a file path.
    std::vector<Vireo::UniversalPath> files = paths;
    for (Vireo::UniversalPath& path : files)
        if (path.GetPrefix().empty())
            path.SetPrefix(Vireo::UniversalPath::kType_File);
    return Vireo::FindFile(files, m_file.GetFile().GetPath().string(), found, true, Vireo::UniversalPath::kType_File);
}

// A search that finds nothing gives an empty name, which clears the control's text and also hides
// it.
void CSpecifyXMLDialogDefinition::ShowFileName(short control, const std::vector<Vireo::UniversalPath>& paths)
{
    Vireo::UniversalPath found;
    const std::string name = FindFile(paths, found) ? found.GetFileName() : std::string();
    SCRIPTS_SetQuotedText(this, Vireo::unistring::FromUTF8(name), control);
    ShowCtl(control, !name.empty(), false);
}

void CSpecifyXMLDialogDefinition::SetItems()
{
    // A value that is neither a calculation nor a web request falls back to a file, so the radio
    // group always gets a usable position.
    m_xmlKind = m_profile.xmlIndex == Profile::kCalculation || m_profile.xmlIndex == Profile::kHttpRequest
        ? m_profile.xmlIndex
        : int16_t(Profile::kFile);
    if (m_xmlKind == Profile::kFile)
        ShowFileName(kXMLFileName, m_xmlPaths);
    m_xmlCalc = m_profile.xmlCalculation;
    SetCtlText(kXMLCalcText, m_xmlCalc);
    SetCtlText(kXMLUrl, m_profile.xmlHttp);
    SetCtlText(kXSLUrl, m_profile.xslHttp);
    // Kind 2, for example, selects position 1, and ReadItems turns position 1 back into 2.
    SetCtlRadioGroup(kXMLFromFile, m_xmlKind - 1);

    m_xslKind = m_profile.xslIndex;
    // A file source with an empty path list counts as no style sheet, so the check box starts off.
    if (m_xslKind == Profile::kFile) {
        if (m_xslPaths.empty())
            m_xslKind = Profile::kNone;
        else
            ShowFileName(kXSLFileName, m_xslPaths);
    } else if (m_xslKind == Profile::kCalculation) {
        m_xslCalc = m_profile.xslCalculation;
        SetCtlText(kXSLCalcText, m_xslCalc);
    } else if (m_xslKind != Profile::kHttpRequest) {
        m_xslKind = Profile::kNone;
    }
    // Remembers the style sheet source so that clearing and setting the check box again brings
    // back the same radio. It can be kNone here, which OnUseStyleSheet replaces with a file.
    m_lastXslKind = m_xslKind;
    SetCtlCheck(kUseStyleSheet, m_xslKind != Profile::kNone ? 1 : 0);
    // With no style sheet the first radio is still selected, since kNone has no position of its
    // own.
    SetCtlRadioGroup(kXSLFromFile, m_xslKind == Profile::kNone ? 0 : m_xslKind - 1);
    AbleItems();
}

// Enables the controls that belong to the chosen sources. It reads the radios and the check box
// rather than m_xmlKind and m_xslKind, so those controls must be set before it is called. The
// calculation controls are enabled when neither the file nor the web radio is on.
void CSpecifyXMLDialogDefinition::AbleItems()
{
    const bool xmlFile = GetCtlCheck(kXMLFromFile) != 0;
    const bool xmlWeb = GetCtlCheck(kXMLFromHttp) != 0;
    for (int id : { kXMLFileButton, kXMLFileName })
        SetCtlEnable(id, xmlFile);
    SetCtlEnable(kXMLUrl, xmlWeb);
    for (int id : { kXMLCalcButton, kXMLCalcText })
        SetCtlEnable(id, !xmlFile && !xmlWeb);
    const bool sheet = GetCtlCheck(kUseStyleSheet) != 0;
    const bool xslFile = GetCtlCheck(kXSLFromFile) != 0;
    const bool xslWeb = GetCtlCheck(kXSLFromHttp) != 0;
    for (int id : { kXSLFromFile, kXSLFromHttp, kXSLFromCalc })
        SetCtlEnable(id, sheet);
    for (int id : { kXSLFileButton, kXSLFileName })
        SetCtlEnable(id, sheet && xslFile);
    SetCtlEnable(kXSLUrl, sheet && xslWeb);
    for (int id : { kXSLCalcButton, kXSLCalcText })
        SetCtlEnable(id, sheet && !xslFile && !xslWeb);
}

// Choosing a source leads directly to its input: the file list, the calculation editor or the
// address field. AbleItems runs first so that the address field is enabled before it gets the
// focus.
void CSpecifyXMLDialogDefinition::OnXMLRadio()
{
    m_xmlKind = int16_t(GetCtlRadioGroup(kXMLFromFile) + 1);
    AbleItems();
    if (m_xmlKind == Profile::kFile)
        OnSpecifyXMLFileButtonHit();
    else if (m_xmlKind == Profile::kCalculation)
        OnSpecifyXMLCalcButtonHit();
    else
        SetCtlFocus(kXMLUrl);
}

void CSpecifyXMLDialogDefinition::OnXSLRadio()
{
    // Both members change together, so m_lastXslKind follows each radio choice while m_xslKind may
    // later drop to kNone.
    m_xslKind = m_lastXslKind = int16_t(GetCtlRadioGroup(kXSLFromFile) + 1);
    AbleItems();
    if (m_xslKind == Profile::kFile)
        OnSpecifyXSLFileButtonHit();
    else if (m_xslKind == Profile::kCalculation)
        OnSpecifyXSLCalcButtonHit();
    else
        SetCtlFocus(kXSLUrl);
}

void CSpecifyXMLDialogDefinition::OnUseStyleSheet()
{
    if (!GetCtlCheck(kUseStyleSheet)) {
        m_xslKind = Profile::kNone;
    } else {
        // The first time a sheet is switched on there may be no earlier source, and a file is then
        // taken. Otherwise the last one returns: web request chosen, box cleared, box set gives
        // web request again.
        m_xslKind = m_lastXslKind == Profile::kNone ? int16_t(Profile::kFile) : m_lastXslKind;
        SetCtlRadioGroup(kXSLFromFile, m_xslKind - 1);
    }
    AbleItems();
}

// Returns true only when the file dialog ended with 1. The callers use this to mark the list as
// changed, which decides whether ReadItems saves it.
bool CSpecifyXMLDialogDefinition::EditPaths(std::vector<Vireo::UniversalPath>& paths, short kind, short nameControl)
{
    if (CSpecifyFileDlog(paths, kind, m_basePath).DoModal() != 1)
        return false;
    ShowFileName(nameControl, paths);
    return true;
}

void CSpecifyXMLDialogDefinition::OnSpecifyXMLFileButtonHit()
{
    if (EditPaths(m_xmlPaths, CSpecifyFileDlog::kXMLFiles, kXMLFileName))
        m_xmlChosen = true;
}

void CSpecifyXMLDialogDefinition::OnSpecifyXSLFileButtonHit()
{
    if (EditPaths(m_xslPaths, CSpecifyFileDlog::kXSLFiles, kXSLFileName))
        m_xslChosen = true;
}

bool CSpecifyXMLDialogDefinition::EditCalc(Vireo::unistring& text, short control)
{
    SpecifyCalcModel model(m_file, text, kTextResult, 0, nullptr, false);
    // When the editor reports false the control keeps its text, so it still shows the previous
    // calculation.
    if (!LaunchCalcDialog(text, model))
        return false;
    SetCtlText(control, text);
    return true;
}

void CSpecifyXMLDialogDefinition::OnSpecifyXMLCalcButtonHit() { EditCalc(m_xmlCalc, kXMLCalcText); }

void CSpecifyXMLDialogDefinition::OnSpecifyXSLCalcButtonHit() { EditCalc(m_xslCalc, kXSLCalcText); }

// Writes the controls and working members to the profile. Only the field of the selected source is
// replaced, so a calculation stored earlier survives a switch to a file. OnOK must have checked
// the web addresses already, as they are not tested again here.
void CSpecifyXMLDialogDefinition::ReadItems()
{
    m_profile.xmlIndex = int16_t(GetCtlRadioGroup(kXMLFromFile) + 1);
    if (m_profile.xmlIndex == Profile::kCalculation)
        m_profile.xmlCalculation = m_xmlCalc;
    const bool sheet = GetCtlCheck(kUseStyleSheet) != 0;
    m_profile.xslIndex = sheet ? int16_t(GetCtlRadioGroup(kXSLFromFile) + 1) : int16_t(Profile::kNone);
    if (m_profile.xslIndex == Profile::kCalculation)
        m_profile.xslCalculation = m_xslCalc;
    if (m_profile.xmlIndex == Profile::kHttpRequest)
        m_profile.xmlHttp = Vireo::unistring::FromUTF8(Vireo::TNTypedWebAddress(GetCtlText(kXMLUrl).ToUTF8()));
    if (m_profile.xslIndex == Profile::kHttpRequest)
        m_profile.xslHttp = Vireo::unistring::FromUTF8(Vireo::TNTypedWebAddress(GetCtlText(kXSLUrl).ToUTF8()));

    if (m_profile.xmlIndex == Profile::kFile) {
        Vireo::UniversalPath found;
        const bool has = FindFile(m_xmlPaths, found);
        const std::string name = has ? found.GetFileName() : std::string();
        // Without a new choice, the list and file are replaced only if the found name differs from
        // the stored one. If the profile holds /a/data.xml and the search finds a data.xml, both
        // stay as they are. If nothing is found, the name is empty and the stored file is emptied
        // too.
        if (m_xmlChosen || name != m_profile.xmlFile.filename().string()) {
            m_callerPaths = m_xmlPaths;
            m_profile.xmlFile = has ? std::filesystem::path(found.GetPath()) : std::filesystem::path();
        }
    } else {
        // A path list has no meaning for a web or calculation source, so the caller gets it back
        // empty.
        m_callerPaths.clear();
    }
    if (m_xslChosen)
        m_profile.xslPaths = m_xslPaths;
}

// Refuses to close while a selected web source has an address that TNTypedWebAddress turns into an
// empty string. The pairs are tested in order, XML first, and the first failure shows the alert,
// moves the focus to its field and returns before anything is saved.
void CSpecifyXMLDialogDefinition::OnOK()
{
    const bool sheet = GetCtlCheck(kUseStyleSheet) != 0;
    for (auto [radio, edit] : { std::pair { kXMLFromHttp, kXMLUrl }, std::pair { kXSLFromHttp, kXSLUrl } }) {
        // The style sheet's web radio can stay selected while the check box is off, so the box has
        // to be tested as well.
        if ((radio == kXSLFromHttp && !sheet) || !GetCtlCheck(radio)
            || !Vireo::TNTypedWebAddress(GetCtlText(edit).ToUTF8()).empty())
            continue;
        sAlert.ParamText(XGetResString(329, kWebAddressNeeded), {}, {}, {});
        sAlert.RequestAlert(10000, 0);
        SetCtlFocus(edit);
        return;
    }
    ReadItems();
    CTNDialog::OnOK();
}
