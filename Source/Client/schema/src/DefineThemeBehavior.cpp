/*
 * Adds the rules for themes to the general catalog dialog behavior: list columns, button states,
 * duplicating, pasting, importing and deleting. Two members carry state between steps.
 * m_shownNames holds the names in use while a duplicate command runs, and m_themesDeleted
 * remembers a deletion until OnOK, which then clears undo in layout mode windows.
 */
#include "schema/DefineThemeBehavior.h"

#include "dialogs/NamingHelpers.h"

#include "schema/TNThemeListData.h"

#include "dialogs/TNError.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"
#include "importexport/ItemExchange.h"

#include "Trellis/CommandManagerBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNThemeCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace {

constexpr short kStrings = 329, kNameTitle = 1435, kCountTitle = 1440;
constexpr int16_t kThemeInUse = 3100, kNotOnClipboard = 408;
// Column ids of the list model: the name and the use count.
constexpr long kNameColumn = 2, kCountColumn = 3;

}

// Edit (101) has nothing to do in this edition and stays off.
const TNCatalogDialogSpec DefineThemeBehavior::kSpec { 100, 102, 103, -1, 101, -1, 104, 1 };

DefineThemeBehavior::DefineThemeBehavior(Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file, XWndView* view,
    TNThemeListData& list)
    : TNCatalogDialogBehavior(themes, view, kSpec, list), m_themes(themes), m_file(file), m_themeList(list)
{
}

void DefineThemeBehavior::InitListCtrl()
{
    CMacListCtrl* control = GetListCtrl();
    if (!control)
        return;
    control->InsertColumn(0, XGetResString(kStrings, kNameTitle), kListAlignLeft, 100, kNameColumn, 0);
    control->InsertColumn(1, XGetResString(kStrings, kCountTitle), kListAlignLeft, 160, kCountColumn, 0);
    control->SetFillerColumn(0);
    m_list.AddListCtrl(control);
}

void DefineThemeBehavior::AbleItems(int event)
{
    TNCatalogDialogBehavior::AbleItems(event);
    if (!m_view)
        return;
    const bool selected = m_selectionState == 1 || m_selectionState == 2;
    // m_selectedKey is used only in state 1. In the other states the member is built on KUnknown,
    // and one stays false.
    const Vireo::TNThemeMember theme(m_themes, m_selectionState == 1 ? m_selectedKey : Vireo::KUnknown);
    const bool one = m_selectionState == 1 && theme.Exists();
    // The name alone doesn't decide: a custom theme that carries the classic id as its name isn't
    // treated as the classic theme.
    const bool classic = one && !theme.IsCustom() && theme.GetName() == Vireo::unistring(Vireo::kTNLAYOUT_CLASSIC_THEME_ID);
    m_view->SetCtlEnable(kSpec.editButton, 0);
    // Duplicate is off only with no selection or with the classic theme as the single selection.
    // In state 2 it stays on even if the classic theme is among the selected rows.
    m_view->SetCtlEnable(kSpec.duplicateButton, selected && !classic ? 1 : 0);
    if (!m_view->IsCtlEnabled(kSpec.editButton))
        m_view->SetDefCtl(1);
}

// MemberDuplicated casts its arguments to TNThemeMember, so members made here must stay of that
// type.
std::unique_ptr<Vireo::DBCatalogMember> DefineThemeBehavior::MakeMember(const Vireo::HBAbstractKey& key)
{
    return std::make_unique<Vireo::TNThemeMember>(m_themes, key);
}

Vireo::unistring DefineThemeBehavior::MemberDuplicated(Vireo::DBCatalogMember& copy, Vireo::DBCatalogMember& source,
    const Vireo::unistring& sourceName)
{
    // A copy is a custom theme of the same styles.
    auto& theme = static_cast<Vireo::TNThemeMember&>(copy);
    theme.SetCustom(true);
    theme.SetBaseName(static_cast<Vireo::TNThemeMember&>(source).GetBaseName());
    const Vireo::unistring name = MakeDupDisplayName(sourceName, copy.GetMaxNameLen(), m_shownNames);
    // Recording the new name lets the next copy in the same run see it, so that two copies made
    // together don't start from the same set of names.
    m_shownNames.insert(name);
    return name;
}

void DefineThemeBehavior::OnDuplicateButton()
{
    // The names are read once before the base class makes the copies, and dropped afterwards so
    // that a later command starts from the catalog's current names.
    const std::vector<Vireo::unistring> names = m_themes.GetDisplayNames();
    m_shownNames = std::set<Vireo::unistring>(names.begin(), names.end());
    TNCatalogDialogBehavior::OnDuplicateButton();
    m_shownNames.clear();
}

void DefineThemeBehavior::OnPasteOrImport(bool paste)
{
    // The catalog must be open before themes are added. If opening fails, the error is shown and
    // nothing is pasted or imported.
    if (!m_themes.IsOpen())
        if (const Vireo::DBError e = m_themes.Open(false)) {
            TNError::HandleError(TNError(e));
            return;
        }
    ItemKeyList made;
    if (paste) {
        const Vireo::Error e = PasteThemes(m_file, &made);
        // kNotOnClipboard passes without a message. After an error the code still goes on, since
        // made may already hold themes that the list has to show.
        if (e.Code() != kNotOnClipboard)
            TNError::HandleError(TNError(e));
    } else {
        ImportThemes(m_file, &made);
    }
    if (made.empty())
        return;
    // The list is rebuilt before the rows are looked up, because the keys in made are new to it. A
    // key without a row is skipped, and the rest end up selected together.
    m_list.RebuildList();
    if (CMacListCtrl* control = GetListCtrl()) {
        control->SelectNone();
        for (const Vireo::HBAbstractKey& key : made)
            if (const int row = m_list.GetItemIndex(key); row >= 0)
                control->SelectItem(row, 1, 1, 1);
    }
    // AbleItems reads the selection state, so the change of selection is reported first.
    OnListSelChanged();
    AbleItems(kCreated);
}

void DefineThemeBehavior::OnDeleteButton()
{
    // The classic theme stays: it leaves the selection first.
    if (CMacListCtrl* control = GetListCtrl())
        for (long row = control->GetNextSelection(-1); row >= 0; row = control->GetNextSelection(row)) {
            Vireo::HBAbstractKey key;
            if (!m_list.GetItemKey(int(row), key))
                continue;
            const Vireo::TNThemeMember theme(m_themes, key);
            if (!theme.IsCustom() && theme.GetName() == Vireo::unistring(Vireo::kTNLAYOUT_CLASSIC_THEME_ID)) {
                control->SelectItem(row, 0, 0, 0);
                // One row at most is taken out. Stopping here also avoids continuing the search
                // from a row that was just deselected.
                break;
            }
        }
    // The base class gets to delete only after it has been told of the reduced selection.
    OnListSelChanged();
    TNCatalogDialogBehavior::OnDeleteButton();
}

// Refuses a theme that is still in use and otherwise leaves the deletion to the base class.
Vireo::DBError DefineThemeBehavior::DeletingMember(const Vireo::HBAbstractKey& key)
{
    const Vireo::TNThemeMember theme(m_themes, key);
    Vireo::unistring layoutName;
    // Only built-in themes are looked up in the file's layout catalog, by base name. Custom themes
    // depend on the check by key in the next condition, which is skipped when this one hits, so
    // layoutName keeps the layout found here.
    const bool stored = !theme.IsCustom() && m_file.GetLayoutCatalog().IsThemeInUse(theme.GetBaseName(), layoutName);
    if (stored || m_themeList.IsThemeInUse(key, layoutName)) {
        // Sets the theme and layout names for the message before the error code goes back.
        TNError::ErrorParamText(theme.GetDisplayName(), layoutName);
        return Vireo::DBError(kThemeInUse);
    }
    Vireo::DBError e = TNCatalogDialogBehavior::DeletingMember(key);
    // Set only after a successful deletion, so a refused one doesn't cost the user any undo steps
    // in OnOK.
    if (!e)
        m_themesDeleted = true;
    return e;
}

bool DefineThemeBehavior::OnOK()
{
    // Undo is touched only once the base class has accepted OK. If it refuses, the undo steps
    // stay.
    if (!TNCatalogDialogBehavior::OnOK())
        return false;
    // The undo steps of layout mode may name a theme that is gone.
    if (m_themesDeleted)
        for (Vireo::TNWindowModel* window : m_file.GetWindows())
            if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
                window->GetCommandManager().Clear(false);
    return true;
}
