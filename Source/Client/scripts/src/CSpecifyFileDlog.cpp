#include "scripts/CSpecifyFileDlog.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"
#include "scripts/SCRIPTS.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"

#include <algorithm>

namespace {

constexpr char16_t kReturn = u'\r';
constexpr int16_t kTypeList = 329;
constexpr int16_t kFirstPathType = 1393, kLastFilePathType = 1396, kLastImportPathType = 1397;
constexpr int16_t kErrBadPath = 3431;
constexpr short kImportStep = 35, kExportStep = 36, kSaveACopyStep = 37, kInsertPictureStep = 56,
                kExportFieldStep = 132, kImportFolderStep = 139, kSaveExcelStep = 143, kSavePDFStep = 144,
                kImportURLStep = 152, kInsertPDFStep = 158, kInsertAudioVideoStep = 159;

uint32_t TemplateFor(short stepId)
{
    switch (stepId) {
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
    return type.size() >= kind.size() && Vireo::StringCaseCompare(type.str().substr(0, kind.size()), kind.str()) == 0;
}

// The lines of the text, split at carriage returns.
std::vector<Vireo::unistring> Lines(const Vireo::unistring& text)
{
    std::vector<Vireo::unistring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(kReturn, start)) != Vireo::unistring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// A line in its typed form; a line without a kind reads as a plain path.
bool ParseLine(const Vireo::unistring& line, Vireo::UniversalPath& path)
{
    if (line.find(u':') != Vireo::unistring::npos)
        return path.SetUserEntryFormat(line);
    if (!path.SetUserEntryFormat(Vireo::UniversalPath::kType_File + u":" + line.str()))
        return false;
    path.SetPrefix({});
    return true;
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyFileDlog, CTNDialog)
MAC_ON_COMMAND(CSpecifyFileDlog::kSpecifyButton, OnSpecifyFileButton)
MAC_END_MESSAGE_MAP()

CSpecifyFileDlog::CSpecifyFileDlog(std::vector<Vireo::UniversalPath>& paths, short stepId,
    const Vireo::DBFileUser* file)
    : CTNDialog(TemplateFor(stepId)), m_paths(paths), m_stepId(stepId), m_file(file)
{
}

bool CSpecifyFileDlog::ShowsFirstOption() const { return GetTemplateID() == kOutputTemplate; }

bool CSpecifyFileDlog::ShowsSecondOption() const
{
    return GetTemplateID() == kOutputTemplate || GetTemplateID() == kReferenceTemplate;
}

long CSpecifyFileDlog::DoModal()
{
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
        edit->SetSel(int(text.size()), int(text.size()));
    }
    SetCtlFocus(kPaths);
    SetCtlEnable(1, true);
    // The import and export panels, and the steps whose paths name no
    // file to choose, add nothing here.
    const short noPanel[] = { kImportStep, kExportStep, kImportFolderStep, kSaveExcelStep, kSavePDFStep,
        kImportURLStep };
    SetCtlEnable(kSpecifyButton, std::find(std::begin(noPanel), std::end(noPanel), m_stepId) == std::end(noPanel));
    if (ShowsFirstOption())
        SetCtlCheck(kFirstOption, m_firstOption ? 1 : 0);
    if (ShowsSecondOption())
        SetCtlCheck(kSecondOption, m_secondOption ? 1 : 0);
    return result;
}

void CSpecifyFileDlog::OnSpecifyFileButton()
{
    Vireo::UniversalPath path = m_paths.empty() ? Vireo::UniversalPath() : m_paths.front();
    if (!SCRIPTS_SpecifyFile(path, m_stepId, m_file))
        return;
    path.SetRelativeTo(m_file ? m_file->GetFile().GetPath().string() : std::string());
    if (path.GetPath().empty())
        path = Vireo::UniversalPath(path.GetPrefix(), std::string(".") + char(Vireo::UniversalPath::kCharPathSeparator));
    Vireo::unistring line = path.GetUserEntryText();
    if (!line.empty() && line.str().back() == Vireo::UniversalPath::kCharPathSeparator)
        line = line.substr(0, line.size() - 1);

    Vireo::unistring text;
    GetCtlText(kPaths, text);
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
    if (type.empty() || type.str().front() == u'$')
        return true;
    if (m_stepId == kInsertPictureStep || m_stepId == kInsertPDFStep)
        return BeginsWithKind(type, Vireo::UniversalPath::kType_Image);
    if (m_stepId == kInsertAudioVideoStep)
        return BeginsWithKind(type, Vireo::UniversalPath::kType_Movie);
    const bool import = m_stepId == kImportStep || m_stepId == kImportURLStep;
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
        if (line.empty())
            continue;
        examined = true;
        const size_t colon = line.find(u':');
        if (colon != Vireo::unistring::npos)
            line = line.substr(0, colon).Lowercase() + line.substr(colon).str();
        Vireo::UniversalPath path;
        const bool good = ParseLine(line, path) && IsGoodPathType(path.GetPrefix()) && path.HasFileName();
        if (good)
            continue;
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kPaths)))
            edit->SelectLine(int(i));
        SetCtlFocus(kPaths);
        TNError::HandleError(TNError(kErrBadPath));
        return;
    }
    if (!text.empty() && !examined) {
        TNError::HandleError(TNError(kErrBadPath));
        return;
    }
    Vireo::unistring folded;
    for (size_t i = 0; i < lines.size(); ++i)
        folded += (i ? std::u16string(1, kReturn) : std::u16string()) + lines[i].str();
    m_paths = Vireo::TextToUniversalPathList(folded);
    if (ShowsFirstOption())
        m_firstOption = GetCtlCheck(kFirstOption) != 0;
    if (ShowsSecondOption())
        m_secondOption = GetCtlCheck(kSecondOption) != 0;
    CTNDialog::OnOK();
}
