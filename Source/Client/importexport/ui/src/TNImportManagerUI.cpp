#include "importexport/TNImportManagerUI.h"

#include "importexport/CImportFirstRowOptionDlg.h"
#include "importexport/CImportSummaryDlog.h"
#include "importexport/TNImportMapDialog.h"
#include "dialogs/Task.h"
#include "dialogs/TNTaskHandler.h"
#include "layoutmode/LayoutGeneration.h"
#include "docwindow/TNDocWindow.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTranslationData.h"

namespace {

constexpr int32_t kImportTask = 2300;
constexpr uint16_t kImportPanelOptions = OpenMgr::kHideOtherFiles | OpenMgr::kShowForeign
    | OpenMgr::kForeignWithoutNew | OpenMgr::kImportPopup;

}

TNImportManagerUI::TNImportManagerUI(TNDocWindow& window)
    : Vireo::TNImportManager(window.GetFileUser()), m_window(window)
{
    if (const Vireo::TNLayout* layout = window.GetLayout().get())
        GetImportOptions().table = window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
}

Vireo::Error TNImportManagerUI::SpecifyImportFile(std::filesystem::path& path, Vireo::QuadChar& fileType, bool& chosen)
{
    chosen = false;
    bool created = false;
    if (!OpenMgr::AskOpenFilePath(path, fileType, created, kImportPanelOptions, 0, {}))
        return Vireo::Error(kCancelled);
    chosen = true;
    if (fileType == Vireo::TNTranslationData::FTAllAvailable)
        fileType = GuessFileType(path);
    return {};
}

Vireo::Error TNImportManagerUI::Run(Vireo::QuadChar fileType)
{
    std::filesystem::path path;
    bool chosen = false;
    if (Vireo::Error e = SpecifyImportFile(path, fileType, chosen))
        return e;
    // The records' progress shows once they take long; Cancel stops the import.
    const Vireo::unistring name = Vireo::unistring::FromUTF8(path.filename().string());
    Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kImportTask, true);
    SetProgress([&](int64_t done, int64_t end) {
        task.SetRange(0, end);
        if (!task.IsBegun())
            task.Begin(&name);
        return task.Step(done);
    });
    Vireo::Error e = PerformImport(path, fileType);
    SetProgress({});
    task.End();
    if (e)
        return e;
    // A new table gets its first layout, which the window then shows.
    if (GetImportOptions().madeNewTable)
        if (Vireo::TNLayout::Key layout = LAY_CreateTableLayout(m_window, GetImportOptions().table))
            m_window.GotoLayout(layout);
    m_window.UpdateWindow(true, false);
    // The record count shows the new records before the summary is read.
    m_window.MarkStatusArea();
    m_window.UpdateStatusAreaAsNeeded();
    DoSummary(name);
    return {};
}

bool TNImportManagerUI::SpecifyFirstRowIsNames(bool& names)
{
    Vireo::unistring question = XGetResString(329, 377);
    Vireo::Unicode::ParamText(question, Vireo::unistring::FromUTF8(GetSource().filename().string()), {}, {}, {});
    CImportFirstRowOptionDlg dialog(question, !names);
    if (dialog.DoModal() != 1)
        return false;
    names = !dialog.IsFirstRowData();
    return true;
}

Vireo::Error TNImportManagerUI::SpecifyMapping()
{
    if (Vireo::Error e = GenerateDefaultMapping())
        return e;
    TNImportMapDialog dialog(*this);
    return dialog.DoModal() == 1 ? Vireo::Error() : Vireo::Error(kCancelled);
}

void TNImportManagerUI::DoSummary(const Vireo::unistring& sourceText)
{
    CImportSummaryDlog(sourceText, GetAddedCount(), GetUpdatedCount(), GetLongRecordCount()).DoModal();
}
