/*
 * Shows the theme manager for a file as a modal dialog. The catalog leaves direct mode for as long
 * as the dialog lives, so changes stay pending until OK, and the destructor drops what is left and
 * restores the mode. The behavior object handles the list and its buttons, while the dialog itself
 * adds copy and paste for developer mode. DoManageThemesDialog is the way in: it checks access and
 * adds the built-in themes first.
 */
#include "schema/DefineThemeDlog.h"

#include "DesignSurface/DSFileUser.h"
#include "cocoa/CocoaDialog.h"
#include "framework/CMacApp.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacListCtrl.h"
#include "importexport/ItemExList.h"
#include "importexport/ItemExchange.h"

#include "AppKit/NSWindow.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNThemeCatalog.h"
#include "Plinth/CommandIds.h"

#include <algorithm>

namespace {

constexpr int16_t kNoAccess = 3;

bool DeveloperMode()
{
    return gCMacApp && gCMacApp->IsDeveloperMode();
}

}

MAC_BEGIN_MESSAGE_MAP(DefineThemeDlog, CTNDialog)
    MAC_ON_UPDATE_COMMAND_UI(cmd::kCopy, OnUpdateCopy)
    MAC_ON_COMMAND(cmd::kCopy, OnCopy)
    MAC_ON_UPDATE_COMMAND_UI(cmd::kPaste, OnUpdatePaste)
    MAC_ON_COMMAND(cmd::kPaste, OnPaste)
MAC_END_MESSAGE_MAP()

DefineThemeDlog::DefineThemeDlog(Vireo::TNThemeCatalog& themes, DSFileUser& file,
    const Vireo::HBAbstractKey& selection)
    : CTNDialog(kTemplate)
    , m_themes(themes)
    , m_file(file)
    , m_selection(selection)
    , m_wasDirect(themes.IsDirectMode())
    , m_listData(themes, file)
    , m_behavior(themes, file, this, m_listData)
    , m_count(this, kCount, m_listData)
{
    // Every change waits for OK.
    m_themes.SetDirectMode(false);
}

// Runs after OK and Cancel alike. The list control is detached while m_listData still exists, and
// pending changes are aborted before the earlier mode comes back, so they can't be carried into
// it.
DefineThemeDlog::~DefineThemeDlog()
{
    if (CMacListCtrl* list = m_behavior.GetListCtrl())
        m_listData.RemoveListCtrl(list);
    m_themes.Abort();
    m_themes.SetDirectMode(m_wasDirect);
}

bool DefineThemeDlog::OnInitDialog()
{
    const Vireo::unistring fileName = Vireo::unistring::FromUTF8(m_themes.GetFile().GetPath().filename().string());
    // The file name takes the third slot here and again for the title below, so one placeholder
    // works in both.
    SetParamText({}, {}, fileName);
    CTNDialog::OnInitDialog();
    // The title names the file as the texts do.
    if (NSWindow* window = GetCocoaDialog() ? GetCocoaDialog()->getwindow() : nullptr) {
        Vireo::unistring title = Vireo::unistring::FromUTF8(window->title());
        // The window title is written back only when ParamText reports a result.
        if (Vireo::Unicode::ParamText(title, {}, {}, fileName, {}))
            window->setTitle(title.ToUTF8());
    }
    m_behavior.OnInitDialog();
    m_count.UpdateItemCount();
    // The row can be selected only after the behavior has set up the list.
    m_behavior.SelectMember(m_selection);
    m_behavior.OnListSelChanged();
    SetCtlFocus(kList);
    return false;
}

Vireo::HBAbstractKey DefineThemeDlog::GetSelection() const { return m_behavior.GetSingleSelection(); }

bool DefineThemeDlog::IsCopyEnabled() const
{
    ItemKeyList keys;
    m_listData.GetSelectedItemKeys(keys, false, false);
    // The test for an empty selection is needed because all_of is true for an empty range. One
    // built-in theme among the selected ones is enough to turn Copy off.
    if (keys.empty() || !DeveloperMode())
        return false;
    return std::all_of(keys.begin(), keys.end(),
        [&](const Vireo::HBAbstractKey& key) { return Vireo::TNThemeMember(m_themes, key).IsCustom(); });
}

void DefineThemeDlog::OnUpdateCopy(CMacCmdUI* ui) { ui->Enable(IsCopyEnabled()); }

void DefineThemeDlog::OnCopy()
{
    // The command repeats the test of the menu update, so it does nothing if the selection no
    // longer qualifies.
    if (!IsCopyEnabled())
        return;
    ItemKeyList keys;
    m_listData.GetSelectedItemKeys(keys, false, false);
    BeginItemCopyTask(ItemExList::kThemes);
    SetItemTaskPrepPhase(int64_t(keys.size()), ItemExList::kThemes);
    for (size_t i = 0; i < keys.size(); ++i)
        if (!IncrementItemTaskStep(ItemExList::kThemes)) {
            // A step that returns false cancels the whole copy: the keys are emptied, CopyThemes
            // is skipped, and EndItemTask still closes the task.
            keys.clear();
            break;
        }
    if (!keys.empty())
        CopyThemes(m_file, keys);
    EndItemTask();
}

void DefineThemeDlog::OnUpdatePaste(CMacCmdUI* ui) { ui->Enable(DeveloperMode() && CanPasteThemes()); }

void DefineThemeDlog::OnPaste()
{
    if (DeveloperMode() && CanPasteThemes())
        m_behavior.OnPaste();
}

void DefineThemeDlog::OnOK()
{
    // Read while the list is still there, before the behavior and the dialog finish.
    m_selection = GetSelection();
    if (m_behavior.OnOK())
        CTNDialog::OnOK();
    // The layout views are marked for update even when the behavior refused and the dialog stays
    // open.
    m_file.LayoutViewNeedsUpdatesInAllWindows();
}

void DefineThemeDlog::OnCancel()
{
    m_selection = GetSelection();
    if (m_behavior.OnCancel(true))
        CTNDialog::OnCancel();
    m_file.LayoutViewNeedsUpdatesInAllWindows();
}

Vireo::Error DoManageThemesDialog(DSFileUser& file)
{
    if (!file.HasGlobalAccess())
        return Vireo::Error(kNoAccess);
    Vireo::TNThemeCatalog& themes = file.GetThemeCatalog();
    // Done before the dialog takes over the catalog. If it fails, the error is returned and no
    // dialog appears.
    if (Vireo::Error e = themes.AddBuiltInThemes())
        return e;
    DefineThemeDlog dialog(themes, file, Vireo::KUnknown);
    dialog.DoModal();
    // The result of DoModal is ignored, so Cancel counts as success too. Errors come only from the
    // two checks above.
    return {};
}
