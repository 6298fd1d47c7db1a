/*
 * Supplies the texts, columns and button actions for the add and manage dialogs of recent finds.
 * Titles come from the string list shared with SavedFindsManager. The buttons change the
 * RecentFindsManager given to the constructor and then rebuild m_list, whose rows are drawn from
 * it; for the manage dialog that manager is a working copy, so removals count only after OK.
 */
#include "RecentFindsDialogExpert.h"

#include "app/TNAppFileUser.h"
#include "browse/CFindRequestsDlog.h"
#include "browse/RecentFindsManager.h"
#include "browse/SavedFindsManager.h"
#include "framework/CMacListCtrl.h"
#include "framework/XResString.h"

#include "Trellis/TNWindowModel.h"

#include <vector>

namespace {

constexpr int16_t kAddTitle = 2706, kClearText = 2709, kNameLabel = 2712;
// Indexed by column together with kColumnWidths; both need one entry for each of the four headers.
constexpr int16_t kColumnTitles[] = { 2706, 2705, 2722, 2723 };
constexpr int kColumnWidths[] = { 45, 45, 200, 330 };
constexpr int16_t kButtonATitle = 2727, kButtonBTitle = 107;

Vireo::unistring Text(int16_t index) { return XGetResString(SavedFindsManager::kStrings, index); }

}

RecentFindsDialogExpert::RecentFindsDialogExpert(Vireo::TNWindowModel& window, RecentFindsManager& manager)
    : m_window(window)
    , m_manager(manager)
    , m_list(*this)
{
}

Vireo::unistring RecentFindsDialogExpert::GetAddDialogTitle() const { return Text(kAddTitle); }

Vireo::unistring RecentFindsDialogExpert::GetAddDialogPreamble() const { return Text(kClearText); }

Vireo::unistring RecentFindsDialogExpert::GetObjectNameLabel() const { return Text(kNameLabel); }

Vireo::unistring RecentFindsDialogExpert::GetManageDialogTitle() const { return Text(kClearText); }

Vireo::unistring RecentFindsDialogExpert::GetManageDialogPreamble() const { return Text(kClearText); }

Vireo::unistring RecentFindsDialogExpert::GetItemListHeaderTitle(int column) const
{
    return column >= 0 && column < 4 ? Text(kColumnTitles[column]) : Vireo::unistring();
}

int RecentFindsDialogExpert::GetItemListHeaderSize(int column) const
{
    return column >= 0 && column < 4 ? kColumnWidths[column] : 0;
}

Vireo::unistring RecentFindsDialogExpert::GetManageButtonTitle(int button) const
{
    return button == kButtonA ? Text(kButtonATitle) : button == kButtonB ? Text(kButtonBTitle) : Vireo::unistring();
}

// Loads the find's requests into a local cursor for the dialog. A wrong object type, another kind
// of file user or requests that cannot be loaded give false without a dialog.
bool RecentFindsDialogExpert::DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel& window,
    ClientUserDataObject& object, const Vireo::unistring&)
{
    auto* find = dynamic_cast<RecentFindObject*>(&object);
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    if (!find || !file || !m_manager.RetrieveRecent(*find, *file, requests, alias))
        return false;
    return CFindRequestsDlog(window.GetFileUser(), requests, alias).DoModal() == 1;
}

bool RecentFindsDialogExpert::ManageButtonAction(Vireo::TNWindowModel&, int button, CMacListCtrl& list)
{
    if (button == kButtonA) {
        // All selected rows are turned into list positions before anything is removed, since
        // removal shifts the positions behind it. Rows without a position are skipped.
        std::vector<size_t> positions;
        for (long row = list.GetNextSelection(-1); row >= 0; row = list.GetNextSelection(row))
            if (const size_t at = m_list.PositionOfRow(int(row)); at != size_t(-1))
                positions.push_back(at);
        if (positions.empty())
            return false;
        // Remove first, rebuild second: the rows must reflect the shortened list.
        m_manager.RemoveObjects(std::move(positions));
        m_list.RebuildList();
        return true;
    }
    if (button != kButtonB)
        return false;
    m_manager.ClearListsForFile(true);
    m_list.RebuildList();
    return true;
}

bool RecentFindsDialogExpert::EnableManageButton(int button, const CMacListCtrl& list) const
{
    // Removing needs a selection, while emptying needs just one row in the list.
    if (button == kButtonA)
        return list.GetSelectedCount() > 0;
    if (button == kButtonB)
        return m_list.GetRowCount() > 0;
    return false;
}
