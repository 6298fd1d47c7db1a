/*
 * Asks for the format and optional style sheet of an XML export, with one shared base and two
 * variants. The base moves values between the profile and the controls, while the definition
 * variant edits a calculation and the execution variant solves it and offers the result as
 * location text. SetItems calls the virtual-style hooks SetCalculation and AbleItems, and
 * m_currentRadio carries the chosen source between them. That member holds a control id, so
 * kFromFile is subtracted to get a position in the radio group.
 */
#include "importexport/CXMLExportDefinition.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "files/OpenMgr.h"
#include "importexport/IMPEXP.h"
#include "scripts/CSpecifyFileDlog.h"
#include "scripts/SCRIPTS.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/ScriptRuntimeBase.h"

namespace {

using Profile = Vireo::TNXMLExportProfile;
constexpr int kTextResult = 1;

}

MAC_BEGIN_MESSAGE_MAP(CXMLExportBase, CTNDialog)
    MAC_ON_COMMAND_RANGE(CXMLExportBase::kFromFile, CXMLExportBase::kFromCalc, OnXSLRadioSelected)
    MAC_ON_COMMAND(CXMLExportBase::kSpecifyFile, OnSpecifyFileClicked)
    MAC_ON_COMMAND(CXMLExportBase::kSpecifyCalc, OnSpecifyCalcClicked)
    MAC_ON_COMMAND(CXMLExportBase::kUseXSL, OnSpecifyUseXSLClicked)
MAC_END_MESSAGE_MAP()

CXMLExportBase::CXMLExportBase(unsigned templateID, Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file)
    : CTNDialog(templateID), m_profile(profile), m_file(file)
{
}

// The menu is created in SetItems and owned by this object. It is null if the dialog never got
// that far.
CXMLExportBase::~CXMLExportBase()
{
    if (m_formatMenu)
        m_formatMenu->Destroy();
}

// The location field and format popup are added before the dialog runs, because OnInitDialog fills
// them. If either cannot be added, the dialog is not shown and the result is 2.
long CXMLExportBase::DoModal()
{
    if (!AddCtlDynamic(kLocation, MAC_RUNTIME_CLASS(CTNEditCtl)) || !AddCtlDynamic(kFormat, MAC_RUNTIME_CLASS(CTNPopupCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CXMLExportBase::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kLocation, kLocationLimit);
    SetItems();
    return true;
}

// Shows the full path of the first style sheet found, or hides the control. Prefixes are set on a
// copy so that m_files, which ReadItems saves, keeps its original lines.
void CXMLExportBase::ShowFoundFile()
{
    // A line without a kind is a file path.
    std::vector<Vireo::UniversalPath> files = m_files;
    for (Vireo::UniversalPath& path : files)
        if (path.GetPrefix().empty())
            path.SetPrefix(Vireo::UniversalPath::kType_File);
    Vireo::UniversalPath found;
    // A match without a file name, such as a folder, is treated as nothing found.
    const bool has = Vireo::FindFile(files, m_file.GetFile().GetPath().string(), found, false,
                         Vireo::UniversalPath::kType_File)
        && found.HasFileName();
    SCRIPTS_SetQuotedText(this, has ? Vireo::unistring::FromUTF8(found.GetPath()) : Vireo::unistring(), kFileName);
    ShowCtl(kFileName, has, false);
}

void CXMLExportBase::SetItems()
{
    // Created once and reused if SetItems runs again, so the destructor has a single menu to
    // destroy.
    if (!m_formatMenu)
        m_formatMenu = XMenu::Create(kFormatMenu);
    CTNPopupCtl* popup = m_formatMenu ? DLOG_InstallPopUp(kFormat, kFormatMenu, 1, m_formatMenu, 0, 0, 1, 0) : nullptr;
    // Menu items count from 1. With 3 items, a stored format of 0 or 4 is not applied to the
    // popup.
    if (popup && m_profile.format >= 1 && m_profile.format <= m_formatMenu->GetItemCount())
        popup->SetMenuSelection(m_profile.format);
    // Cleared before the switch, so the location is blank unless the stored source fills it.
    SetCtlText(kLocation, Vireo::unistring());
    ShowCtl(kFileName, false, false);
    switch (m_profile.styleSheetSource) {
    case Profile::kFile:
        m_files = m_profile.styleSheetFiles;
        ShowFoundFile();
        m_currentRadio = kFromFile;
        break;
    case Profile::kLocation:
        SetCtlText(kLocation, m_profile.locationText);
        m_currentRadio = kFromLocation;
        break;
    case Profile::kCalculation:
        // The two variants differ here: one selects the calculation radio, the other the location
        // radio. Each sets m_currentRadio, which the radio group below depends on.
        SetCalculation();
        break;
    default:
        break;
    }
    // Relies on the style sheet sources being consecutive values from kFile to kCalculation.
    // Anything outside that range leaves the box off.
    const bool sheet = m_profile.styleSheetSource >= Profile::kFile && m_profile.styleSheetSource <= Profile::kCalculation;
    SetCtlCheck(kUseXSL, sheet ? 1 : 0);
    SetCtlRadioGroup(kFromFile, m_currentRadio - kFromFile);
    // Must come last, since it reads the check box and the radio group set just above.
    AbleItems();
}

void CXMLExportBase::ReadItems()
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(unsigned(kFormat))))
        m_profile.format = popup->GetMenuSelection();
    // Position 0 becomes source 1, position 1 becomes 2, and so on. With the box off the source is
    // kNone, and the stored texts and files are left alone.
    m_profile.styleSheetSource = GetCtlCheck(kUseXSL) ? int16_t(GetCtlRadioGroup(kFromFile) + 1) : int16_t(Profile::kNone);
    if (m_profile.styleSheetSource == Profile::kCalculation)
        m_profile.calculation = m_calculation;
    else if (m_profile.styleSheetSource == Profile::kLocation)
        m_profile.locationText = GetCtlText(kLocation);
    else if (m_profile.styleSheetSource == Profile::kFile)
        m_profile.styleSheetFiles = m_files;
}

void CXMLExportBase::OnOK()
{
    ReadItems();
    CTNDialog::OnOK();
}

void CXMLExportBase::OnXSLRadioSelected(uint32_t id)
{
    // Stored even if no dialog follows, so that OnSpecifyUseXSLClicked can restore this radio when
    // the box is set again.
    m_currentRadio = short(id);
    AbleItems();
    if (!GetCtlCheck(int(id)))
        return;
    if (id == kFromCalc)
        OnSpecifyCalcClicked();
    else if (id == kFromFile)
        OnSpecifyFileClicked();
    else {
        SetCtlFocus(kLocation);
        DLOG_AbleEdit(kLocation, 1);
    }
}

void CXMLExportBase::OnSpecifyUseXSLClicked()
{
    if (GetCtlCheck(kUseXSL)) {
        SetCtlRadioGroup(kFromFile, m_currentRadio - kFromFile);
        AbleItems();
        if (m_currentRadio == kFromLocation) {
            SetCtlFocus(kLocation);
            DLOG_AbleEdit(kLocation, 1);
        }
        return;
    }
    AbleItems();
}

// Edits a local copy, so m_calculation changes only after the editor reports success. ReadItems
// takes the text from that member and not from the control.
void CXMLExportBase::OnSpecifyCalcClicked()
{
    Vireo::unistring text = m_calculation;
    SpecifyCalcModel model(m_file, text, kTextResult, 0, nullptr, false);
    if (!LaunchCalcDialog(text, model))
        return;
    m_calculation = text;
    SetCtlText(kCalcText, m_calculation);
}

CXMLExportDefinition::CXMLExportDefinition(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file)
    : CXMLExportBase(kTemplate, profile, file)
{
}

void CXMLExportDefinition::SetCalculation()
{
    m_calculation = m_profile.calculation;
    SetCtlText(kCalcText, m_calculation);
    m_currentRadio = kFromCalc;
}

void CXMLExportDefinition::OnSpecifyFileClicked()
{
    std::vector<Vireo::UniversalPath> files = m_files;
    // The dialog works on a local list, and m_files is replaced only on result 1.
    if (CSpecifyFileDlog(files, CSpecifyFileDlog::kXSLFiles, m_file.GetFile().GetPath().string()).DoModal() != 1)
        return;
    m_files = std::move(files);
    ShowFoundFile();
}

// First switches the whole block of ids from kFromFile to kCalcText by the check box, then narrows
// it to the selected source. The loop depends on those ids being consecutive. The radios keep the
// state from the first step, so the user can still change source.
void CXMLExportDefinition::AbleItems()
{
    const bool sheet = GetCtlCheck(kUseXSL) != 0;
    for (int id = kFromFile; id <= kCalcText; ++id)
        SetCtlEnable(id, sheet);
    if (!sheet)
        return;
    const int radio = GetCtlRadioGroup(kFromFile) + kFromFile;
    for (int id : { kSpecifyFile, kFileName })
        SetCtlEnable(id, radio == kFromFile);
    SetCtlEnable(kLocation, radio == kFromLocation);
    for (int id : { kSpecifyCalc, kCalcText })
        SetCtlEnable(id, radio == kFromCalc);
}

CXMLExportExecution::CXMLExportExecution(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file,
    Vireo::ScriptRuntimeBase* runtime)
    : CXMLExportBase(kTemplate, profile, file), m_runtime(runtime)
{
}

// Solves the calculation of the running step and puts its text in the location field, because this
// variant has no separate calculation choice. The radio moves to the location even if solving
// fails, and the field is then empty as SetItems left it.
void CXMLExportExecution::SetCalculation()
{
    // Without a running step there is nothing to solve: the location stays empty.
    if (m_runtime && !m_runtime->SolveCalculation(IMPEXP_kXMLCalculationSetting))
        SetCtlText(kLocation, m_runtime->GetScratchData().GetAsText());
    m_currentRadio = kFromLocation;
}

void CXMLExportExecution::OnSpecifyFileClicked()
{
    // Starts as the folder of the database file and holds the picked file once the dialog
    // succeeds.
    std::filesystem::path chosen = m_file.GetFile().GetPath().parent_path();
    if (!OpenMgr::GetFileDialog(&OpenMgr::XSLFileFilter, 0, chosen))
        return;
    // A single pick replaces the whole list, and the file prefix is given explicitly, so no search
    // is needed to display it.
    m_files = { Vireo::UniversalPath(Vireo::UniversalPath::kType_File, chosen.string()) };
    SCRIPTS_SetQuotedText(this, Vireo::unistring::FromUTF8(chosen.string()), kFileName);
    ShowCtl(kFileName, true, false);
    m_currentRadio = kFromFile;
    SetCtlRadioGroup(kFromFile, 0);
    AbleItems();
}

void CXMLExportExecution::AbleItems()
{
    // The same two steps as in the definition variant, but the block ends at kLocation and there
    // are just two sources, so whatever is not the file is the location.
    const bool sheet = GetCtlCheck(kUseXSL) != 0;
    for (int id = kFromFile; id <= kLocation; ++id)
        SetCtlEnable(id, sheet);
    if (!sheet)
        return;
    const bool file = GetCtlRadioGroup(kFromFile) == 0;
    for (int id : { kSpecifyFile, kFileName })
        SetCtlEnable(id, file);
    SetCtlEnable(kLocation, !file);
}
