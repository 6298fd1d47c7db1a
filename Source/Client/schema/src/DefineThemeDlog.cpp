#include "schema/DefineThemeDlog.h"

#include "app/TNAppFileUser.h"
#include "cocoa/CocoaDialog.h"
#include "framework/CMacListCtrl.h"

#include "AppKit/NSWindow.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNThemeCatalog.h"

namespace {

constexpr int16_t kNoAccess = 3;

}

DefineThemeDlog::DefineThemeDlog(Vireo::TNThemeCatalog& themes, TNAppFileUser& file,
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
    SetParamText({}, {}, fileName);
    CTNDialog::OnInitDialog();
    // The title names the file as the texts do.
    if (NSWindow* window = GetCocoaDialog() ? GetCocoaDialog()->getwindow() : nullptr) {
        Vireo::unistring title = Vireo::unistring::FromUTF8(window->title());
        if (Vireo::Unicode::ParamText(title, {}, {}, fileName, {}))
            window->setTitle(title.ToUTF8());
    }
    m_behavior.OnInitDialog();
    m_count.UpdateItemCount();
    m_behavior.SelectMember(m_selection);
    m_behavior.OnListSelChanged();
    SetCtlFocus(kList);
    return false;
}

Vireo::HBAbstractKey DefineThemeDlog::GetSelection() const { return m_behavior.GetSingleSelection(); }

void DefineThemeDlog::OnOK()
{
    m_selection = GetSelection();
    if (m_behavior.OnOK())
        CTNDialog::OnOK();
    m_file.LayoutViewNeedsUpdatesInAllWindows();
}

void DefineThemeDlog::OnCancel()
{
    m_selection = GetSelection();
    if (m_behavior.OnCancel(true))
        CTNDialog::OnCancel();
    m_file.LayoutViewNeedsUpdatesInAllWindows();
}

Vireo::Error DoManageThemesDialog(TNAppFileUser& file)
{
    if (!file.HasGlobalAccess())
        return Vireo::Error(kNoAccess);
    Vireo::TNThemeCatalog& themes = file.GetThemeCatalog();
    if (Vireo::Error e = themes.AddBuiltInThemes())
        return e;
    DefineThemeDlog dialog(themes, file, Vireo::KUnknown);
    dialog.DoModal();
    return {};
}
