/*
 * Edits a list of paths as text, one per line, and checks the lines on OK before it replaces
 * m_paths. The step id or kind given at construction selects the template, the panel behind the
 * Specify button and the path kinds that are accepted. A path chosen in a panel is only appended
 * to the text, so typed and chosen paths pass the same checks in OnOK. A file type given by the
 * caller is shared by the pop-up and the panels, and is written as soon as either changes it,
 * without waiting for OK.
 */
#include "scripts/CSpecifyFileDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "files/CExportAccViewModel.h"
#include "files/OpenMgr.h"
#include "framework/CocoaAssists.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "importexport/IMP.h"
#include "importexport/IMPEXP.h"
#include "importexport/ImportMenuMapping.h"
#include "scripts/SCRIPTS.h"

#include "AppKit/NSSavePanel.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>

namespace {

constexpr char16_t kReturn = u'\r';
constexpr int16_t kTypeList = 329;
constexpr int16_t kFirstPathType = 1393, kLastFilePathType = 1396, kLastImportPathType = 1397;
constexpr int16_t kErrBadPath = 3431;
constexpr short kImportStep = 35, kExportStep = 36, kSaveACopyStep = 37, kInsertPictureStep = 56,
                kExportFieldStep = 132, kImportFolderStep = 139, kSaveExcelStep = 143, kSavePDFStep = 144,
                kImportURLStep = 152, kInsertPDFStep = 158, kInsertAudioVideoStep = 159;
constexpr short kImportTypesMenu = 150, kExportTypesMenu = 36, kScriptImportTypesMenu = 158;
// The open panel of the import steps: the type pop-up, foreign files
// shown, other files hidden; Import Records offers its own pop-up,
// the folder import the scripting one.
constexpr uint16_t kImportPanelOptions = 0x0614, kFolderImportPanelOptions = 0x0A14;

// Takes script step ids and the dialog's own kinds, such as kFolders, in one number, so the two
// sets must not overlap. Ids not named here, the import steps 35 and 139 among them, get the plain
// file template.
uint32_t TemplateFor(short stepId)
{
    switch (stepId) {
    case CSpecifyFileDlog::kFolders:
        return CSpecifyFileDlog::kFolderTemplate;
    case kExportStep:
    case kSaveACopyStep:
    case kExportFieldStep:
    case kSaveExcelStep:
    case kSavePDFStep:
        return CSpecifyFileDlog::kOutputTemplate;
    case kInsertPictureStep:
        return CSpecifyFileDlog::kImageTemplate;
    case kImportURLStep:
        return CSpecifyFileDlog::kReferenceTemplate;
    case kInsertPDFStep:
        return CSpecifyFileDlog::kPDFTemplate;
    case kInsertAudioVideoStep:
        return CSpecifyFileDlog::kAudioVideoTemplate;
    default:
        return CSpecifyFileDlog::kFileTemplate;
    }
}

// The prefix begins with the kind, without regard to case.
bool BeginsWithKind(const Vireo::unistring& type, const Vireo::unistring& kind)
{
    // The length is tested first, so a prefix shorter than the kind fails while a longer one
    // passes if it starts with it.
    return type.size() >= kind.size() && Vireo::StringCaseCompare(type.str().substr(0, kind.size()), kind.str()) == 0;
}

// The lines of the text, split at carriage returns.
std::vector<Vireo::unistring> Lines(const Vireo::unistring& text)
{
    std::vector<Vireo::unistring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(kReturn, start)) != Vireo::unistring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The rest after the last return is a line too, even when empty: "a\r" gives "a" and "", and
    // an empty text gives one empty line. Since no line is dropped, an index here is also the line
    // number in the edit box, which OnOK uses to select a bad line.
    lines.push_back(text.substr(start));
    return lines;
}

// A line in its typed form; a line without a kind reads as a plain path.
bool ParseLine(const Vireo::unistring& line, Vireo::UniversalPath& path)
{
    if (line.find(u':') != Vireo::unistring::npos)
        return path.SetUserEntryFormat(line);
    // The file kind is lent to the line only so that it can be parsed. The prefix is taken off
    // again, so the path stays without a kind, and IsGoodPathType accepts an empty one.
    if (!path.SetUserEntryFormat(Vireo::UniversalPath::kType_File + u":" + line.str()))
        return false;
    path.SetPrefix({});
    return true;
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyFileDlog, CTNDialog)
MAC_ON_COMMAND(CSpecifyFileDlog::kSpecifyButton, OnSpecifyFileButton)
MAC_ON_CONTROL(1, CSpecifyFileDlog::kFileTypePopup, OnFileTypePopupSelChange)
MAC_END_MESSAGE_MAP()

CSpecifyFileDlog::CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short stepId,
    const Vireo::DBFileUser* file, Vireo::QuadChar* fileType)
    : CTNDialog(TemplateFor(stepId)), m_paths(paths), m_stepId(stepId), m_file(file), m_fileType(fileType)
{
}

// This form has no database file; the base path stands in for it when a chosen path is made
// relative.
CSpecifyFileDlog::CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short kind, std::string basePath)
    : CTNDialog(TemplateFor(kind)), m_paths(paths), m_stepId(kind), m_file(nullptr), m_basePath(std::move(basePath))
{
}

CSpecifyFileDlog::~CSpecifyFileDlog()
{
    // OnInitDialog created the menu and this class destroys it. It is kept that long because
    // GetFileTypeIndex counts its items.
    if (m_fileTypeMenu)
        m_fileTypeMenu->Destroy();
}

short CSpecifyFileDlog::FileTypeMenu() const
{
    // The pop-up needs both a type to write to and a step with a menu; 0 means that no pop-up is
    // installed.
    if (!m_fileType)
        return 0;
    switch (m_stepId) {
    case kImportStep:
        return kImportTypesMenu;
    case kExportStep:
        return kExportTypesMenu;
    case kImportFolderStep:
        return kScriptImportTypesMenu;
    default:
        return 0;
    }
}

short CSpecifyFileDlog::GetFileTypeIndex() const
{
    if (!m_fileType)
        return -1;
    switch (m_stepId) {
    case kImportStep:
    case kImportFolderStep: {
        const short position = ImportMenuMapping::TypeToMenu(*m_fileType);
        // A type whose position lies beyond the menu falls back to the first item: position 12 in
        // a menu of 10 gives 1. So does a call made before the menu exists.
        return m_fileTypeMenu && position <= m_fileTypeMenu->GetItemCount() ? position : 1;
    }
    case kSaveExcelStep:
        return 1;
    case kExportStep:
        return short(CExportAccViewModel::ExpTypeToMenu(*m_fileType));
    default:
        return -1;
    }
}

// The reverse of GetFileTypeIndex, writing straight to the caller's type. Saving to Excel has one
// type whatever the position, and steps without types change nothing.
void CSpecifyFileDlog::SetFileTypeIndex(short position)
{
    if (!m_fileType)
        return;
    switch (m_stepId) {
    case kImportStep:
    case kImportFolderStep:
        *m_fileType = ImportMenuMapping::MenuToType(position);
        break;
    case kExportStep:
        *m_fileType = CExportAccViewModel::ExpMenuToType(uint32_t(position));
        break;
    case kSaveExcelStep:
        *m_fileType = Vireo::TNTranslationData::FTExcel2007;
        break;
    default:
        break;
    }
}

void CSpecifyFileDlog::OnFileTypePopupSelChange()
{
    if (const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kFileTypePopup)))
        SetFileTypeIndex(popup->GetMenuSelection());
}

// The template, not the step, tells whether a check box is there. OnInitDialog and OnOK use the
// same test, so a box is read only where it was set.
bool CSpecifyFileDlog::ShowsFirstOption() const { return GetTemplateID() == kOutputTemplate; }

bool CSpecifyFileDlog::ShowsSecondOption() const
{
    return GetTemplateID() == kOutputTemplate || GetTemplateID() == kReferenceTemplate;
}

long CSpecifyFileDlog::DoModal()
{
    // The edit control's class has to be named before the dialog is created; OnInitDialog looks
    // for a control of that class.
    if (!AddCtlDynamic(kPaths, MAC_RUNTIME_CLASS(CTNEditCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CSpecifyFileDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    const Vireo::unistring text = Vireo::UniversalPathListToUnistring(m_paths);
    SetCtlText(kPaths, text);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kPaths))) {
        edit->SetLimitText(kTextLimit);
        // The caret goes to the end, so typing adds to the list instead of replacing it.
        edit->SetSel(int(text.size()), int(text.size()));
    }
    SetCtlFocus(kPaths);
    // OK is enabled whatever the text is, because the paths are checked only in OnOK.
    SetCtlEnable(1, true);
    // The Excel save panel is not part of this program, and the steps whose
    // paths name no file to choose add nothing here.
    const short noPanel[] = { kSaveExcelStep, kSavePDFStep, kImportURLStep };
    SetCtlEnable(kSpecifyButton, std::find(std::begin(noPanel), std::end(noPanel), m_stepId) == std::end(noPanel));
    const short menuId = FileTypeMenu();
    // The menu is stored in m_fileTypeMenu within the condition, before GetFileTypeIndex runs
    // below; without it, an import type would show as the first item.
    if (menuId && (m_fileTypeMenu = XMenu::Create(menuId))) {
        DLOG_InstallPopUp(kFileTypePopup, menuId, GetFileTypeIndex(), m_fileTypeMenu, 0, 0, 1, 0);
        ShowCtl(kFileTypePopup, 1, 1);
        ShowCtl(kFileTypeLabel, 1, 1);
    }
    if (ShowsFirstOption())
        SetCtlCheck(kFirstOption, m_firstOption ? 1 : 0);
    if (ShowsSecondOption())
        SetCtlCheck(kSecondOption, m_secondOption ? 1 : 0);
    return result;
}

bool CSpecifyFileDlog::AskPath(Vireo::UniversalPath& path)
{
    // The panels work on copies of the path and the type, so a cancelled panel in the cases below
    // changes neither.
    std::filesystem::path chosen = path.GetPath();
    Vireo::QuadChar type = m_fileType ? *m_fileType : Vireo::TNTranslationData::FTAllAvailable;
    bool created = false;
    switch (m_stepId) {
    case kImportStep:
    case kImportFolderStep:
        if (!OpenMgr::AskOpenFilePath(chosen, type, created,
                m_stepId == kImportStep ? kImportPanelOptions : kFolderImportPanelOptions, 0, {}))
            return false;
        break;
    case kExportStep:
        if (!ChooseExportFile(chosen, type))
            return false;
        break;
    case kFolders:
        if (!IMP_ChooseFolder(chosen, GetNativeDialogWindowPtr()))
            return false;
        // Appending an empty name adds the closing separator: /a/b becomes /a/b/, and a path that
        // already ends in one stays as it is. The last part then counts as a folder and not as a
        // file name, which OnOK requires of folders.
        chosen /= "";
        break;
    case kXMLFiles:
    case kXSLFiles: {
        auto files = CocoaDevToolSelectFileDialogRunModal(std::nullopt, std::nullopt, std::nullopt,
            m_stepId == kXMLFiles ? std::vector<std::string> { "xml" } : std::vector<std::string> { "xsl", "xslt" },
            false);
        if (!files || files->empty())
            return false;
        // One path is added for each press of the button, so only the first file is used.
        chosen = files->front();
        break;
    }
    default:
        // The remaining steps leave here at once: the function gets the path itself to fill in,
        // and the type and path are not set below.
        return SCRIPTS_SpecifyFile(path, m_stepId, m_file, m_compress);
    }
    // Reached only after a choice was made; the caller then moves the pop-up to this type.
    if (m_fileType)
        *m_fileType = type;
    path = Vireo::UniversalPath(Vireo::UniversalPath::kType_FilePlatform, chosen.string());
    return true;
}

void CSpecifyFileDlog::OnSpecifyFileButton()
{
    // The panel starts from the first path the dialog was opened with, not from the text now in
    // the box, since m_paths changes only on OK.
    Vireo::UniversalPath path = m_paths.empty() ? Vireo::UniversalPath() : m_paths.front();
    if (!AskPath(path))
        return;
    // The panel may have changed the type, so the pop-up is moved to match.
    if (m_fileType && FileTypeMenu())
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kFileTypePopup)))
            popup->SetMenuSelection(GetFileTypeIndex());
    // A list form uses its base path, other forms the path of the database file. Without a file
    // the base is empty.
    if (IsListForm())
        path.SetRelativeTo(m_basePath);
    else
        path.SetRelativeTo(m_file ? m_file->GetFile().GetPath().string() : std::string());
    // If nothing is left of the path once it is relative, a dot and the separator take its place,
    // so that the added line still names a folder.
    if (path.GetPath().empty())
        path = Vireo::UniversalPath(path.GetPrefix(), std::string(".") + char(Vireo::UniversalPath::kCharPathSeparator));
    Vireo::unistring line = path.GetUserEntryText();
    // Folder lines keep their closing separator, as OnOK refuses a folder line that has a file
    // name. Other steps need a file name, so for them the separator is cut and the last part
    // becomes the name.
    if (m_stepId != kFolders && !line.empty() && line.str().back() == Vireo::UniversalPath::kCharPathSeparator)
        line = line.substr(0, line.size() - 1);

    Vireo::unistring text;
    GetCtlText(kPaths, text);
    // The new path begins on a line of its own. With "a" in the box and "b" chosen, the text
    // becomes "a\rb" and the selection runs from 2 to 3, just the added path.
    if (!text.empty() && text.str().back() != kReturn)
        text += std::u16string(1, kReturn);
    const int start = int(text.size());
    text += line.str();
    SetCtlText(kPaths, text);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kPaths)))
        edit->SetSel(start, int(text.size()));
    SetCtlFocus(kPaths);
}

bool CSpecifyFileDlog::IsGoodPathType(const Vireo::unistring& type) const
{
    // No kind at all, or one that begins with a variable, is accepted for each step, as the
    // variable's value isn't known here.
    if (type.empty() || type.str().front() == u'$')
        return true;
    if (m_stepId == kInsertPictureStep || m_stepId == kInsertPDFStep)
        return BeginsWithKind(type, Vireo::UniversalPath::kType_Image);
    if (m_stepId == kInsertAudioVideoStep)
        return BeginsWithKind(type, Vireo::UniversalPath::kType_Movie);
    const bool import = m_stepId == kImportStep || m_stepId == kImportURLStep;
    // Both ends are included: strings 1393 to 1396 are the kinds for file steps, and the two
    // import steps tested above may also use 1397. The comparison is exact, unlike the one for
    // images and movies, which is why OnOK lowers the kind's case first.
    for (int16_t i = kFirstPathType; i <= (import ? kLastImportPathType : kLastFilePathType); ++i)
        if (type == XGetResString(kTypeList, i))
            return true;
    return false;
}

void CSpecifyFileDlog::OnOK()
{
    Vireo::unistring text;
    GetCtlText(kPaths, text);
    std::vector<Vireo::unistring> lines = Lines(text);
    bool examined = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        Vireo::unistring& line = lines[i];
        // Empty lines are passed over but stay in the list, so the line numbers still hold.
        if (line.empty())
            continue;
        examined = true;
        const size_t colon = line.find(u':');
        // Only the part before the colon is lowered: "FILE:Docs/A" becomes "file:Docs/A", and the
        // path keeps its case. The line is a reference, so the change also reaches the text put
        // together at the end.
        if (colon != Vireo::unistring::npos)
            line = line.substr(0, colon).Lowercase() + line.substr(colon).str();
        Vireo::UniversalPath path;
        bool good = ParseLine(line, path) && IsGoodPathType(path.GetPrefix());
        if (m_stepId == kFolders) {
            // A folder names no file, unless its name is a variable's.
            const std::string name = path.GetFileName();
            good = good && (name.empty() || name.front() == '$');
        } else {
            good = good && path.HasFileName();
        }
        if (good)
            continue;
        // The first bad line is selected and the dialog stays open, with m_paths and the options
        // as they were.
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kPaths)))
            edit->SelectLine(int(i));
        SetCtlFocus(kPaths);
        TNError::HandleError(TNError(kErrBadPath));
        return;
    }
    // A text of nothing but returns is refused, while a wholly empty one passes and is handed on
    // as an empty list.
    if (!text.empty() && !examined) {
        TNError::HandleError(TNError(kErrBadPath));
        return;
    }
    Vireo::unistring folded;
    // The returns go between the lines and not after the last, so the text has the same lines as
    // before, with the kinds in lower case.
    for (size_t i = 0; i < lines.size(); ++i)
        folded += (i ? std::u16string(1, kReturn) : std::u16string()) + lines[i].str();
    m_paths = Vireo::TextToUniversalPathList(folded);
    if (ShowsFirstOption())
        m_firstOption = GetCtlCheck(kFirstOption) != 0;
    if (ShowsSecondOption())
        m_secondOption = GetCtlCheck(kSecondOption) != 0;
    CTNDialog::OnOK();
}
