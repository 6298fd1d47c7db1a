/*
 * Handles clicks on the empty rows and empty columns of a table view. A click on an empty row
 * leaves the active object, creates a record and enters the clicked field; the empty column offers
 * a hook that creates a field. Leaving the object or creating the record can report a pending
 * trigger, and the rest of the work is then handed to the script runtime as an action to run
 * later. Other errors from these steps are shown to the user once, where the row click or the hook
 * ends.
 */
#include "docwindow/TableViewEmptyRowClickTrigger.h"

#include "app/AppUpdateCommand.h"
#include "app/TNCustomMenuBar.h"
#include "app/TNCustomMenusDirector.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IEvent.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/GotoObjectTrigger.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Stratum/DBSchema.h"
#include "Plinth/CommandIds.h"

#include <memory>

namespace {

// An error with this code means the work is postponed, so it is returned without being shown.
constexpr int16_t kTriggerPending = 3000;

// Runs New Record as the menus map it: false when the command is off or a
// custom item mapped to it ran instead.
bool NewRecordIsTheWindowsOwn(TNDocWindow& window)
{
    TNCustomMenusDirector* director = TNCustomMenusDirector::GetDirector();
    uint32_t id = director->MapRealIDToCustomID(cmd::kNewRecord);
    // The enabled check comes before the custom item is tried, so a disabled command runs neither
    // way.
    if (!AppCommandEnabled(&window, cmd::kNewRecord, Scripted::No))
        return false;
    TNCustomMenuBar* bar = director->GetCustomMenuBar();
    // Only a custom item that reports the command as handled stops the window's own New Record;
    // otherwise control falls through to true.
    if (bar && director->IsCustomMenuSetInstalled() && TNCustomMenuBar::IsCustomID(id)
        && bar->AppHandleCommand(&window, id))
        return false;
    return true;
}

// Enters the clicked field of the new record, else the next one that takes
// entry after it; a pop-up menu field opens its menu at the next idle.
Vireo::Error EnterClickedField(TNDocWindow& window, Vireo::LayoutObject::Key key, int16_t repetition)
{
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    Vireo::Error e;
    if (key != Vireo::LayoutObject::kNoObjectKey)
        e = entry.GotoObject(key, repetition, 0);
    // Reached with no key, or when the clicked field refused entry. In the second case the search
    // goes on from that field's key and repetition.
    if (key == Vireo::LayoutObject::kNoObjectKey || e) {
        int64_t portalRow = 0;
        // With nothing further to enter, this returns the refusal of the clicked field, or no
        // error if no field was clicked: the new record then stays without an active field.
        if (!entry.GetNextObject(portalRow, key, repetition, Vireo::DataEntryModel::kNavigateForward))
            return e;
        e = entry.GotoObject(key, repetition, portalRow);
    }
    if (e)
        return e;
    if (Vireo::ActiveObjectBase* active = entry.GetActiveObject();
        active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActivePopupMenu)
        active->SetFlag(Vireo::ActiveObjectBase::kFlagOpenPopupAtIdle, true);
    return {};
}

}

void TableViewEmptyRowClickTrigger::PerformAction(Vireo::TNWindowModel& window)
{
    auto* doc = dynamic_cast<TNDocWindow*>(&window);
    // The window may have changed layout while the action waited; the key belongs to the old
    // layout, so the click is dropped.
    if (doc && doc->GetLayoutKey() == m_layoutKey)
        TableViewEmptyRowClick(*doc, m_spec, m_key, m_row);
}

Vireo::Error TableViewEmptyRowClick(TNDocWindow& window, const Vireo::DBFieldSpec& spec, Vireo::LayoutObject::Key key,
    int64_t row)
{
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // The object being edited must be left before a record is created, and leaving it may fail or
    // start a trigger.
    Vireo::Error e = entry.ExitObject(true);
    if (e.Code() == kTriggerPending) {
        // The whole click is queued again, because no record exists yet. When it is replayed it
        // starts from ExitObject once more.
        if (Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime())
            runtime->CaptureTriggerAction(
                std::make_unique<TableViewEmptyRowClickTrigger>(spec, key, row, window.GetLayoutKey()), nullptr, true);
        return e;
    }
    if (!e) {
        // Disabled, or done by a custom menu item: neither counts as an error, and no field is
        // entered here.
        if (!NewRecordIsTheWindowsOwn(window))
            return {};
        e = entry.CreateRow();
        if (e.Code() == kTriggerPending) {
            // The new record's trigger runs first; the field is entered after it.
            if (Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime())
                runtime->CaptureTriggerAction(std::make_unique<Vireo::GotoObjectTrigger>(key,
                                                  spec.repetition, row, window.GetCurrentRecordID()),
                    nullptr, true);
            return e;
        }
        if (!e)
            e = EnterClickedField(window, key, spec.repetition);
    }
    // Both pending cases have returned by now, so what arrives here is a real failure.
    if (e)
        TNError::HandleError(e);
    return e;
}

void TNDocWindow::TableViewEmptyRowMouseDown(LayoutObjectView& view, const IMouseButtonDownEvent* event)
{
    if (!event || !AllowMouseDown())
        return;
    // The focus leaves for the empty row first; what went wrong there has been reported.
    if (auto* active = dynamic_cast<IActiveObjectView*>(GetActiveObjectView());
        active && active->EnterTableViewEmptyRowObject(view.GetPartsView(), event) != 0)
        return;
    // Button 1 opens the context menu. The pending display is flushed first, so the window is up
    // to date beneath it.
    if (event->button == 1) {
        FlushPendingDisplay(false);
        DoContextMenu(view.GetScreenCoordinatesFromLocal(event->location), -1, -1);
        return;
    }
    if (event->button != 0)
        return;
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    Vireo::LayoutObject::Key key = Vireo::LayoutObject::kNoObjectKey;
    // A click on anything but a field keeps the empty key, and the first field that takes entry is
    // used instead.
    if (object && object->GetKind() == Vireo::LayoutObject::kField)
        key = object->GetKey();
    Vireo::DBFieldSpec spec;
    spec.repetition = view.GetRepetition();
    TableViewEmptyRowClick(*this, spec, key, view.GetPortalRowOffset());
}

void TNDocWindow::TableViewEmptyColumnMouseDown(LayoutObjectView& view, const IMouseButtonDownEvent* event)
{
    if (!event || !AllowMouseDown())
        return;
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    // Finds the part by the top edge of the object; -1 stands for no part when the object or the
    // layout is missing.
    const int16_t part = object && GetLayout() ? int16_t(GetLayout()->GetPartList().PartAt(object->GetBounds().top)) : -1;
    if (PartsView* parts = view.GetPartsView()) {
        auto* active = dynamic_cast<IActiveObjectView*>(GetActiveObjectView());
        if (active && active->EnterObject(*parts, event) != 0)
            return;
    }
    if (event->button == 1) {
        FlushPendingDisplay(false);
        DoContextMenu(view.GetScreenCoordinatesFromLocal(event->location), -1, part);
        return;
    }
    const Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    // The hook is optional, and no field is created while a script is running or paused.
    if (event->button != 0 || !sCreateFieldForColumn || (runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused())))
        return;
    Vireo::DBFieldSpec spec;
    if (Vireo::Error e = sCreateFieldForColumn(*this, spec))
        TNError::HandleError(e);
}

void TNDocWindow::GutterViewMouseDown(const Vireo::CoordPoint& point) { DoContextMenu(point, -1, -1); }

void TNDocWindow::InitDefaultFieldSpec(Vireo::DBFieldSpec& spec) const
{
    // A spec that already names a table or a field is left untouched.
    if (spec.alias || spec.field)
        return;
    spec = m_defaultFieldSpec;
    // With no default either, the table of the current layout is used.
    if (!spec.alias && !spec.field && GetLayout())
        spec.alias = GetFileUser().GetSchema().FindTableAlias(GetLayout()->GetTableAliasKey());
}
