/*
 * Runs data entry for a window: it keeps the active object, the record open for editing and the
 * current find request, and carries out the commands on the found set. GotoObject leaves the old
 * object through ExitObject, opens the record if the new field locks on entry, and then enters.
 * Commands that add, remove or reorder rows first end the pending edit with CommitRecord or
 * AbortRecord, then set the window's cursor and notify it. In find mode the requests take the
 * place of rows, so creating and deleting rows is passed on to them.
 */
#include "Trellis/DataEntryModel.h"
#include "Trellis/TabOrderMgr.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBError.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutContainment.h"
#include "Trellis/LayoutRecordAccess.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/RecordNotices.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

namespace Vireo {

namespace {

// Kind 0 stands for an object that cannot become active. For objects other than fields, TakesEntry
// decides on this answer alone.
ActiveObjectBase::Kind KindFor(const LayoutObject& o)
{
    switch (o.GetKind()) {
    case LayoutObject::kField: return ActiveObjectBase::kFieldObject;
    case LayoutObject::kButton: case LayoutObject::kPopoverButton: return ActiveObjectBase::kButtonObject;
    case LayoutObject::kTabPanel: case LayoutObject::kSlidePanel: return ActiveObjectBase::kPanelObject;
    case LayoutObject::kPopover: return ActiveObjectBase::kPopoverObject;
    case LayoutObject::kExternal: return ActiveObjectBase::kWebViewerObject;
    case LayoutObject::kPortal: return ActiveObjectBase::kPortalRowObject;
    // A group with a script is pressed as one button.
    case LayoutObject::kGroup:
        return static_cast<const GroupLayoutObject&>(o).IsButton() ? ActiveObjectBase::kButtonObject : ActiveObjectBase::Kind(0);
    default: return ActiveObjectBase::Kind(0);
    }
}

// Which flag counts depends on the mode, so a field closed to entry in browse mode can still take
// find criteria.
bool TakesEntry(const LayoutObject& o, int16_t mode)
{
    if (o.IsDeleted())
        return false;
    if (o.GetKind() != LayoutObject::kField)
        return KindFor(o) != 0;
    auto& f = static_cast<const FieldLayoutObject&>(o);
    return !(f.GetFieldFlags() & (mode == DataEntryView::kFindMode ? FieldLayoutObject::kNoEntryInFind : FieldLayoutObject::kNoEntryInBrowse));
}

}

// A trigger's error leaves the object entered or left as it is.
void DataEntryModel::FireObjectTrigger(LayoutObject::Key key, uint16_t event, LayoutObject::Key switchedPanel)
{
    ScriptRuntimeBase* runtime = m_window.GetFileUser().GetScriptRuntime();
    const auto& layout = m_window.GetLayout();
    const LayoutObject* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    // For a panel switch, key is the tab control and is handed on together with the panel now
    // shown; for other events both arguments are 0. Without a runtime or a layout object nothing
    // fires.
    if (runtime && object)
        (void)runtime->FireScriptTrigger(m_window, object->GetScriptTrigger(event, false), switchedPanel ? key : 0, switchedPanel);
}

Error DataEntryModel::GotoObject(LayoutObject::Key key, int16_t repetition, int64_t portalRow)
{
    int16_t mode = m_window.GetUserMode();
    // Objects become active in browse and find mode alone; in another mode the request is refused
    // before anything changes.
    if (mode != DataEntryView::kBrowseMode && mode != DataEntryView::kFindMode)
        return Error(DBErr::kUnsupported);
    const auto& layout = m_window.GetLayout();
    const LayoutObject* o = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    if (!o || !TakesEntry(*o, mode))
        return Error(DBErr::kMemberMissing);
    // A portal itself is entered as one of its rows, the whole row active.
    const LayoutObject* portal = o->GetKind() == LayoutObject::kPortal ? o : o->GetOwningPortal();
    // Portal rows count from 1, and 0 means that the object is in no portal. A portal object asked
    // for with row 0 is entered in row 1.
    const int64_t row = portal ? std::max<int64_t>(1, portalRow) : 0;
    // Going to the object, repetition and row already active does nothing: what is being typed
    // stays and no trigger fires.
    if (m_active && m_active->GetObjectKey() == key && m_active->GetRepetition() == repetition
        && m_active->GetPortalRow() == row)
        return {};
    // A portal row without a related record has nothing to edit, unless a
    // new one is typed there; the active object stays.
    if (portal && mode == DataEntryView::kBrowseMode) {
        const auto& p = static_cast<const PortalLayoutObject&>(*portal);
        const uint64_t rid = m_window.GetCurrentRecordID();
        // The creation row lets a field in, but not the portal itself as a whole row.
        if (!p.GetRelatedRecord(m_window, rid, row) && (portal == o || row != p.GetCreationRow(m_window, rid)))
            return Error(DBErr::kMemberMissing);
    }
    // Comes after the checks, so a target refused by them leaves the old object active. From here
    // on a failure leaves no object active.
    if (Error e = ExitObject(true))
        return e;
    auto active = m_window.CreateActiveObject(KindFor(*o), key, repetition);
    if (!active)
        return Error(DBErr::kUnsupported);
    if (portal)
        active->SetPortal(portal->GetKey(), row);
    // The record is opened before Enter, so a record that cannot be edited stops the entry. In
    // find mode, and for objects that are not fields, no record is opened.
    if (o->GetKind() == LayoutObject::kField && mode == DataEntryView::kBrowseMode && active->LocksOnEntry())
        if (Error e = OpenRecord())
            return e;
    if (Error e = active->Enter())
        return e;
    // Stored once Enter has succeeded and before the trigger fires, so a script run by the trigger
    // finds the new object active.
    m_active = std::move(active);
    FireObjectTrigger(key, ScriptTrigger::kOnObjectEnter);
    return {};
}

Error DataEntryModel::GotoObject(LayoutObject::Key key, int16_t repetition, int64_t portalRow,
    std::optional<int64_t> rowOffset, const void*, TNStyle::State)
{
    // A set answer is used once: the exchange returns it and puts 0 back, so this call fails with
    // that code and the next one runs as usual.
    if (int16_t code = std::exchange(m_nextAnswer, 0))
        return Error(code);
    // The offset counts from 1 and the cursor from 0: offset 5 is the present row when the cursor
    // is 4, and otherwise becomes SelectRow(4). An offset of 0 or less is ignored.
    if (rowOffset && *rowOffset > 0 && *rowOffset != m_window.GetCursor() + 1)
        if (Error e = SelectRow(*rowOffset - 1))
            return e;
    // Going to no object means leaving the active one, with its value kept.
    if (key == LayoutObject::kNoObjectKey)
        return ExitObject(true);
    return GotoObject(key, repetition, portalRow);
}

Error DataEntryModel::ExitObject(bool commit)
{
    if (!m_active)
        return {};
    if (int16_t code = std::exchange(m_nextAnswer, 0))
        return Error(code);
    // Read before Exit, because the object and its flags are gone when the trigger fires. A
    // discarded edit does not count as modified.
    const bool modified = commit && m_active->HasStateFlag(ActiveObjectBase::kModified);
    m_active->SetStateFlags(ActiveObjectBase::kExiting);
    // Field objects have a value to write or drop; the other kinds leave without one.
    Error e = m_active->GetKind() == ActiveObjectBase::kFieldObject ? m_active->Exit(commit) : m_active->ExitNonDataEntry();
    // With commit false an error does not hold the exit up: the object is dropped and its value
    // with it.
    if (e && commit) {
        // A refused value keeps the object active.
        m_active->ClearStateFlags(ActiveObjectBase::kExiting);
        return e;
    }
    // The key is saved before the object is destroyed. The triggers fire afterwards, the one for
    // the change before the one for the exit.
    const LayoutObject::Key key = m_active->GetObjectKey();
    m_active.reset();
    if (modified)
        FireObjectTrigger(key, ScriptTrigger::kOnObjectModify);
    FireObjectTrigger(key, ScriptTrigger::kOnObjectExit);
    return {};
}

Error DataEntryModel::OpenPopover(LayoutObject::Key popover, int64_t portalRow)
{
    const auto& layout = m_window.GetLayout();
    const LayoutObject* object = layout ? layout->GetObjectStore().GetObject(popover) : nullptr;
    if (!object || object->GetKind() != LayoutObject::kPopover)
        return Error(DBErr::kMemberMissing);
    if (int16_t code = std::exchange(m_nextAnswer, 0))
        return Error(code);
    // If the popover itself is the active object it stays active. Another object must accept its
    // exit first, or the popover does not open.
    if (m_active && m_active->GetObjectKey() != popover)
        if (Error e = ExitObject(true))
            return e;
    layout->GetObjectStore().SetActivePopover(popover);
    m_popoverRow = portalRow;
    return {};
}

Error DataEntryModel::ExitPopover(bool commit)
{
    const auto& layout = m_window.GetLayout();
    if (!layout || layout->GetObjectStore().GetActivePopover() == LayoutObject::kNoObjectKey)
        return {};
    auto& store = layout->GetObjectStore();
    // The active object is exited just when it lies in the open popover; one elsewhere on the
    // layout stays active. If the exit is refused, the popover stays open with it.
    if (m_active) {
        const LayoutObject* active = store.GetObject(m_active->GetObjectKey());
        const LayoutObject* owner = active ? active->GetOwningPopover() : nullptr;
        if (owner && owner->GetKey() == store.GetActivePopover())
            if (Error e = ExitObject(commit))
                return e;
    }
    store.SetActivePopover(LayoutObject::kNoObjectKey);
    m_popoverRow = 0;
    return {};
}

Error DataEntryModel::SelectPanel(LayoutObject::Key panel)
{
    const auto& layout = m_window.GetLayout();
    const LayoutObject* object = layout ? layout->GetObjectStore().GetObject(panel) : nullptr;
    if (!object || (object->GetKind() != LayoutObject::kTabPanel && object->GetKind() != LayoutObject::kSlidePanel))
        return Error(DBErr::kMemberMissing);
    if (int16_t code = std::exchange(m_nextAnswer, 0))
        return Error(code);
    auto& store = layout->GetObjectStore();
    // Must be read before SetActivePanel, or the old and new panel would compare equal. Choosing
    // the panel already shown succeeds and fires no trigger.
    const bool switched = store.GetActivePanel(object->GetContainer()) != panel;
    store.SetActivePanel(object->GetContainer(), panel);
    if (switched)
        FireObjectTrigger(object->GetContainer(), ScriptTrigger::kOnPanelSwitch, panel);
    return {};
}

std::vector<LayoutObject::Key> DataEntryModel::EntryOrder() const
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return {};
    const int16_t mode = m_window.GetUserMode();
    const LayoutObjectStore& store = layout->GetObjectStore();
    const auto numbered = [](const LayoutObject& o) {
        IndexList numbers;
        o.LoadTabOrderList(numbers);
        // The first stored number decides: an empty list, or a number in front that is not above
        // 0, means the object is not numbered.
        return !numbers.empty() && numbers.front() > 0;
    };
    // What the window does not show is no stop: an object on a panel its
    // control does not show, in a closed popover, or hidden by its own or a
    // container's condition (find requests show every object).
    const uint64_t rid = m_window.GetCurrentRecordID();
    const auto hiddenByCondition = [&](const LayoutObject& o) {
        if (mode == DataEntryView::kFindMode || o.GetHideCondition().empty())
            return false;
        DBSchema& schema = m_window.GetFileUser().GetSchema();
        DBCalcFormula formula;
        // A condition that does not parse or evaluate hides nothing.
        if (formula.Parse(o.GetHideCondition(), schema.FindTableAlias(layout->GetTableAliasKey()), schema))
            return false;
        DBData value;
        return !formula.Evaluate(m_window.GetFileUser(), rid, value) && value.AsBoolean();
    };
    const auto shown = [&](const LayoutObject& o) {
        if (IsHiddenByNonActivePanelOrPopover(o))
            return false;
        // Objects of a portal's rows are shown or hidden row by row: only the
        // portal's own condition and its containers' are asked here.
        const LayoutObject* portal = o.GetKind() == LayoutObject::kPortal ? nullptr : o.GetOwningPortal();
        // Walks outwards through the containers, so one hidden container hides what lies in it.
        for (const LayoutObject* c = portal ? portal : &o; c; c = c->GetContainerObject())
            if (hiddenByCondition(*c))
                return false;
        return true;
    };
    // Fields by their numbers or their places; web viewers, buttons and tab
    // controls only where the stored tab order numbers them, a tab control
    // entered at its shown panel.
    const auto stops = TabOrderMgr::EntryStops(store, [&](const LayoutObject& o) {
        if (!shown(o))
            return false;
        // Asked before TakesEntry, which would refuse a tab control because KindFor gives 0 for
        // it.
        if (o.GetKind() == LayoutObject::kTabControl)
            return !o.IsDeleted() && numbered(o) && store.GetActivePanel(o.GetKey()) != LayoutObject::kNoObjectKey;
        if (!TakesEntry(o, mode))
            return false;
        if (o.GetKind() == LayoutObject::kField)
            return true;
        const auto* external = dynamic_cast<const ExternalLayoutObject*>(&o);
        const bool viewer = external && external->IsWebViewer();
        // Popovers, panels and portals pass TakesEntry but drop out here, since they are neither
        // web viewers nor buttons.
        return (viewer || KindFor(o) == ActiveObjectBase::kButtonObject) && numbered(o);
    });
    // An object is entered where its first repetition in the order stands.
    std::vector<LayoutObject::Key> out;
    for (const TabOrderMgr::Stop& stop : stops) {
        const LayoutObject* o = store.GetObject(stop.key);
        // The stop names the control, but GotoObject accepts panels and not controls, so the shown
        // panel's key takes its place.
        const LayoutObject::Key key = o && o->GetKind() == LayoutObject::kTabControl ? store.GetActivePanel(stop.key) : stop.key;
        // A key met again is dropped and keeps its first place: the stops A, B, A give A, B.
        if (std::find(out.begin(), out.end(), key) == out.end())
            out.push_back(key);
    }
    return out;
}

LayoutObject::Key DataEntryModel::NextObject(bool forward) const
{
    auto order = EntryOrder();
    if (order.empty())
        return LayoutObject::kNoObjectKey;
    // With nothing active, or an active object outside the order, the walk starts at the first
    // object going forward and at the last going back.
    auto it = m_active ? std::find(order.begin(), order.end(), m_active->GetObjectKey()) : order.end();
    if (it == order.end())
        return forward ? order.front() : order.back();
    size_t i = size_t(it - order.begin());
    size_t n = order.size();
    // Wraps at both ends. With four objects, forward from 3 gives (3 + 1) % 4 = 0, and back from 0
    // gives (0 + 4 - 1) % 4 = 3; adding n first keeps the unsigned index from passing below zero.
    return order[forward ? (i + 1) % n : (i + n - 1) % n];
}

Error DataEntryModel::GotoNextObject(bool forward)
{
    // In a portal's row the walk goes on through the row, then the next row.
    if (m_active && m_active->GetPortalRow() >= 1) {
        // Copies, because GetNextObject overwrites its arguments with the next stop.
        int64_t row = m_active->GetPortalRow();
        LayoutObject::Key key = m_active->GetObjectKey();
        int16_t repetition = m_active->GetRepetition();
        if (GetNextObject(row, key, repetition, forward ? kNavigateForward : kNavigateBackward))
            return GotoObject(key, repetition, row);
    }
    // Also reached when the walk out of a portal finds no further stop; NextObject then wraps
    // round, which GetNextObject does not.
    LayoutObject::Key k = NextObject(forward);
    if (k == LayoutObject::kNoObjectKey)
        return Error(DBErr::kMemberMissing);
    return GotoObject(k);
}

bool DataEntryModel::GetNextObject(int64_t& portalRow, LayoutObject::Key& key, int16_t& repetition,
    uint8_t navigation) const
{
    // The rows of a portal: its related records from its first shown row.
    return GetNextObject(portalRow, key, repetition, navigation, [&](const PortalLayoutObject& portal) -> int64_t {
        DBRowSetPtr rows;
        // A portal whose related set cannot be built counts as having no rows.
        if (portal.SetupRelatedSet(m_window, m_window.GetCurrentRecordID(), rows))
            return 0;
        // Rows scrolled past are not counted: 10 related records with a first row of 3 give 10 - 2
        // = 8. A first row below 1 is taken as 1.
        return std::max<int64_t>(0, rows->GetRowCount() - (std::max<int16_t>(1, portal.GetFirstRow()) - 1));
    });
}

bool DataEntryModel::GetNextObject(int64_t& portalRow, LayoutObject::Key& key, int16_t& repetition,
    uint8_t navigation, const PortalRows& rowsOf) const
{
    // The arguments are both start and result: on true they name the next stop, on false they are
    // unchanged. The next repetition is tried first, then the rest of the portal's row, then its
    // neighbouring row, and last the objects beyond.
    const std::vector<LayoutObject::Key> order = EntryOrder();
    const auto& layout = m_window.GetLayout();
    if (order.empty() || !layout)
        return false;
    const LayoutObjectStore& store = layout->GetObjectStore();
    const bool forward = navigation != kNavigateBackward;
    const auto portalOf = [&](LayoutObject::Key k) -> const PortalLayoutObject* {
        const LayoutObject* o = store.GetObject(k);
        return o ? static_cast<const PortalLayoutObject*>(o->GetOwningPortal()) : nullptr;
    };
    // A repeating field's repetitions come one after another: entered at
    // its first going forward, its last going back.
    const auto repetitionsOf = [&](LayoutObject::Key k) -> std::pair<int16_t, int16_t> {
        const auto* f = dynamic_cast<const FieldLayoutObject*>(store.GetObject(k));
        const int16_t first = f ? std::max<int16_t>(1, f->GetFirstRepetition()) : 1;
        // The pair is inclusive: a first repetition of 2 and a count of 3 give 2 and 4. An object
        // that is no field gives 1 and 1.
        return { first, int16_t(first + (f ? std::max<int16_t>(1, f->GetRepetitionCount()) : 1) - 1) };
    };
    const auto enterAt = [&](LayoutObject::Key k) {
        const auto [first, last] = repetitionsOf(k);
        return forward ? first : last;
    };
    const int64_t n = int64_t(order.size());
    const int64_t step = forward ? 1 : -1;
    int64_t at = std::find(order.begin(), order.end(), key) - order.begin();
    if (at < n) {
        const auto [first, last] = repetitionsOf(key);
        // A repetition outside the shown range does not step on; the walk moves to another object.
        if (repetition >= first && repetition <= last && (forward ? repetition < last : repetition > first)) {
            repetition = int16_t(repetition + step);
            return true;
        }
    }
    const PortalLayoutObject* inPortal = at < n ? portalOf(key) : nullptr;
    // A key outside the order starts the walk just beyond one end, so that the first step lands on
    // the first or the last object.
    if (at >= n)
        at = forward ? -1 : n;
    // Within a portal the walk goes through a row's objects, then the next row's.
    if (inPortal && portalRow >= 1) {
        // The order may mix a portal's objects with others, so objects outside this portal are
        // passed over while the row lasts.
        for (int64_t i = at + step; i >= 0 && i < n; i += step)
            if (portalOf(order[size_t(i)]) == inPortal) {
                key = order[size_t(i)];
                repetition = enterAt(key);
                return true;
            }
        const int64_t next = portalRow + step;
        // With three rows, going forward from row 2 enters row 3 at the portal's first object in
        // the order. From row 3 the next would be 4, so the walk leaves the portal.
        if (next >= 1 && next <= rowsOf(*inPortal)) {
            for (int64_t i = forward ? 0 : n - 1; i >= 0 && i < n; i += step)
                if (portalOf(order[size_t(i)]) == inPortal) {
                    key = order[size_t(i)];
                    portalRow = next;
                    repetition = enterAt(key);
                    return true;
                }
        }
    }
    for (int64_t i = at + step; i >= 0 && i < n; i += step) {
        // Objects of the portal just left are skipped, or the walk would enter the same portal
        // again.
        const PortalLayoutObject* portal = portalOf(order[size_t(i)]);
        if (portal && portal == inPortal && portalRow >= 1)
            continue;
        // A portal is entered at its first row going forward, its last going
        // back (row 0 when it has none).
        const int64_t rows = portal ? rowsOf(*portal) : 0;
        // An object outside a portal gets row 0 as well, since its row count is taken as 0.
        const int64_t row = rows == 0 ? 0 : forward ? 1 : rows;
        key = order[size_t(i)];
        portalRow = row;
        repetition = enterAt(key);
        return true;
    }
    return false;
}

Error DataEntryModel::OpenRecord()
{
    uint64_t rid = m_window.GetCurrentRecordID();
    // m_openRid is 0 while no record is open. A record already open is not begun a second time, so
    // entering field after field costs one BeginEdit.
    if (!rid || m_openRid == rid)
        return {};
    if (Error e = m_window.GetRowSet()->BeginEdit(rid))
        return e;
    // Set once BeginEdit has succeeded, so a commit or abort has an edit behind it.
    m_openRid = rid;
    m_window.OnRowStateChange();
    return {};
}

Error DataEntryModel::CommitRecord()
{
    // The active object goes first, because its value has to reach the record before the record is
    // committed. A refused value stops here with the record still open.
    if (Error e = ExitObject(true))
        return e;
    if (!m_openRid)
        return {};
    // Copied, since m_openRid is cleared before the notices that need the id.
    uint64_t rid = m_openRid;
    // After a failed commit m_openRid stays set, so the commit can be tried again or the record
    // aborted.
    if (Error e = m_window.GetRowSet()->CommitEdit(rid))
        return e;
    // Cleared before the notices and the trigger, so that they find the record closed.
    m_openRid = 0;
    m_window.OnRowStateChange();
    // Every window showing the record, or a value made of it, hears of it.
    if (const uint64_t table = m_window.GetLayoutTable())
        m_window.GetFileUser().NotifyRecordChange(table, rid);
    else
        m_window.NotifyDataChange(rid);
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordCommit);
    return {};
}

void DataEntryModel::AbortRecord()
{
    // Exited without commit, so typed text does not go into the record about to be aborted. With
    // no record open that is the whole effect, and no revert trigger fires.
    ExitObject(false);
    if (!m_openRid)
        return;
    m_window.GetRowSet()->AbortEdit(m_openRid);
    m_openRid = 0;
    m_window.OnRowStateChange();
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordRevert);
}

uint64_t DataEntryModel::GetLastRecordID() const
{
    // Just an engine row set has a proxy to ask; with another kind, or none, the answer is 0.
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    return rows ? rows->GetProxy().GetLastRecordID() : 0;
}

int64_t DataEntryModel::GetCurrentRequestIndex() const
{
    const size_t count = m_requests.GetRequestCount();
    // m_request may lie past the end after requests have gone, so it is limited here: 5 with three
    // requests gives 2. Without requests the index is -1.
    return count == 0 ? -1 : int64_t(std::min(m_request, count - 1));
}

DBFindRequest* DataEntryModel::GetCurrentRequest()
{
    const int64_t current = GetCurrentRequestIndex();
    return current < 0 ? nullptr : m_requests.GetRequest(size_t(current));
}

Error DataEntryModel::SelectRequest(int64_t index)
{
    if (index < 0 || index >= int64_t(m_requests.GetRequestCount()))
        return Error(DBErr::kRecordMissing);
    // Choosing the current request again leaves the active object and its typed text alone.
    if (index == GetCurrentRequestIndex())
        return {};
    // Before m_request moves, so that typed criteria go to the request they were typed in.
    if (Error e = CommitRecord())
        return e;
    m_request = size_t(index);
    NoteRequestEntered();
    m_window.OnRowSelectionChange();
    return {};
}

void DataEntryModel::NoteRequestEntered()
{
    const DBFindRequest* current = GetCurrentRequest();
    // This copy is what HasEditsToRevert compares with and RevertRequest restores, so it must be
    // renewed whenever another request becomes current. Without a request it is an empty one.
    m_requestAsEntered = current ? *current : DBFindRequest();
}

bool DataEntryModel::HasEditsToRevert() const
{
    // Text still being typed has reached neither the record nor the request, so it is asked for
    // separately.
    if (m_active && m_active->HasStateFlag(ActiveObjectBase::kModified))
        return true;
    if (m_window.GetUserMode() != DataEntryView::kFindMode)
        return IsRecordOpen();
    const int64_t current = GetCurrentRequestIndex();
    if (current < 0)
        return false;
    const DBFindRequest& request = m_requests.GetRequests()[size_t(current)];
    // The contents are compared, not a flag, so criteria changed and changed back do not count as
    // an edit.
    return request.omit != m_requestAsEntered.omit || request.criteria != m_requestAsEntered.criteria;
}

void DataEntryModel::RevertRequest()
{
    // Leaves the active object without commit first, or its text could still be written over the
    // restored request.
    ExitObject(false);
    if (DBFindRequest* current = GetCurrentRequest()) {
        *current = m_requestAsEntered;
        m_window.OnRowStateChange();
    }
}

void DataEntryModel::SetOmitRequest(bool toggle, bool omit)
{
    const int64_t current = GetCurrentRequestIndex();
    if (current < 0)
        return;
    // When toggle is set, the omit argument is ignored and the stored state is reversed.
    m_requests.SetOmitState(size_t(current), toggle ? !m_requests.GetOmitState(size_t(current)) : omit);
    if (m_window.GetUserMode() == DataEntryView::kFindMode)
        m_window.OnRowStateChange();
}

void DataEntryModel::SetupRequestSet(bool first, bool notify)
{
    // Unless the first request is asked for, an m_request still in range is kept. One past the end
    // moves to the last request, or to 0 when there are none: 4 with two requests becomes 1.
    if (first || m_request >= m_requests.GetRequestCount())
        m_request = first ? 0 : std::max<int64_t>(GetCurrentRequestIndex(), 0);
    // Done even when no notice is wanted, since the requests may have been replaced under the same
    // index.
    NoteRequestEntered();
    if (!notify || m_window.GetUserMode() != DataEntryView::kFindMode)
        return;
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
}

// Find mode's rows are its requests.
Error DataEntryModel::AddRequest(std::optional<size_t> source)
{
    // What was typed goes into the old request first, so a copy of that request contains it.
    if (Error e = CommitRecord())
        return e;
    if (source) {
        if (DBError e = m_requests.CopyRequest(*source))
            return Error(e.Code());
    } else if (m_requests.GetRequestCount() >= DBRequestCursor::kMaxRequests) {
        return Error(DBErr::kUnsupported);
    } else {
        m_requests.AddRequest();
    }
    // The last request becomes the current one, for a copy as well as for a new one.
    m_request = m_requests.GetRequestCount() - 1;
    NoteRequestEntered();
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    return {};
}

Error DataEntryModel::DeleteRequest()
{
    const int64_t current = GetCurrentRequestIndex();
    // The last remaining request cannot be deleted, so find mode keeps one to type in.
    if (current < 0 || m_requests.GetRequestCount() < 2)
        return Error(DBErr::kUnsupported);
    // What was typed goes with its request.
    ExitObject(false);
    if (Error e = Error(m_requests.DeleteRequest(size_t(current)).Code()))
        return e;
    // The request that follows moves into the freed place. Of three requests, deleting index 1
    // leaves 1 current, and deleting index 2 gives min(2, 1) = 1.
    m_request = std::min(size_t(current), m_requests.GetRequestCount() - 1);
    NoteRequestEntered();
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    return {};
}

Error DataEntryModel::CreateRow()
{
    if (m_window.GetUserMode() == DataEntryView::kFindMode)
        return AddRequest(std::nullopt);
    if (m_window.GetUserMode() != DataEntryView::kBrowseMode || !m_window.GetRowSet())
        return Error(DBErr::kUnsupported);
    // The old record has to be finished first; if it cannot be committed, no new one is made.
    if (Error e = CommitRecord())
        return e;
    uint64_t rid = 0;
    if (Error e = m_window.GetRowSet()->CreateRow(rid))
        return e;
    // The row set is asked for the new record's place, which is not assumed to be the end.
    m_window.m_cursor = m_window.GetRowSet()->IndexOf(rid);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    // The lambda hands out a reference to a window's cursor, so the helper can move the cursor as
    // well as read it.
    NotifyRecordsMadeOrDeleted(m_window, m_window.GetLayoutTable(), { rid }, false, [](TNWindowModel& w) -> int64_t& { return w.m_cursor; });
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordCreate);
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    // The new record stays; a set answer stands for its trigger's script to run first.
    if (int16_t code = std::exchange(m_nextAnswer, 0))
        return Error(code);
    return {};
}

Error DataEntryModel::DuplicateRow()
{
    if (m_window.GetUserMode() == DataEntryView::kFindMode) {
        const int64_t current = GetCurrentRequestIndex();
        return current < 0 ? Error(DBErr::kUnsupported) : AddRequest(size_t(current));
    }
    uint64_t source = m_window.GetCurrentRecordID();
    // The values are copied through the proxy, which just an engine row set offers.
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    if (m_window.GetUserMode() != DataEntryView::kBrowseMode || !source || !rows)
        return Error(DBErr::kUnsupported);
    // Committed first, so that the copy contains what was typed into the source.
    if (Error e = CommitRecord())
        return e;
    uint64_t rid = 0;
    if (Error e = rows->CreateRow(rid))
        return e;
    DBTableProxy& proxy = rows->GetProxy();
    DBSchema& schema = m_window.GetFileUser().GetSchema();
    for (uint64_t field : schema.GetFields(proxy.GetTable())) {
        DBFieldDefinition def;
        // Calculated and summary fields hold nothing to copy, and a field whose definition cannot
        // be read is passed over.
        if (schema.GetFieldDefinition(proxy.GetTable(), field, def) || def.kind != DBFieldDefinition::kNormal)
            continue;
        // Left out so that the copy keeps the serial and creation values of its own making. Global
        // fields are not copied either.
        if (def.options & (DBFieldDefinition::kGlobal | DBFieldDefinition::kAutoEnterSerial | DBFieldDefinition::kAutoEnterCreation))
            continue;
        for (int16_t rep = 1; rep <= def.repetitions; ++rep) {
            DBData value;
            if (Error e = proxy.GetField(source, field, rep, value))
                return e;
            if (Error e = proxy.SetField(rid, field, rep, value))
                return e;
        }
    }
    m_window.m_cursor = rows->IndexOf(rid);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    NotifyRecordsMadeOrDeleted(m_window, proxy.GetTable(), { rid }, false, [](TNWindowModel& w) -> int64_t& { return w.m_cursor; });
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordCreate);
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    return {};
}

Error DataEntryModel::DeleteRow()
{
    if (m_window.GetUserMode() == DataEntryView::kFindMode)
        return DeleteRequest();
    uint64_t rid = m_window.GetCurrentRecordID();
    if (m_window.GetUserMode() != DataEntryView::kBrowseMode || !rid)
        return Error(DBErr::kUnsupported);
    // Edits to a record about to be deleted are dropped, so a value that would be refused cannot
    // block the deletion.
    AbortRecord();
    if (Error e = m_window.GetRowSet()->DeleteRow(rid))
        return e;
    int64_t count = m_window.GetRowSet()->GetRowCount();
    // The next record moves into the freed place, so the cursor stays unless it was on the last
    // row: cursor 4 of five rows becomes min(4, 3) = 3. An empty set gives -1.
    m_window.m_cursor = count == 0 ? -1 : std::min(m_window.m_cursor, count - 1);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    NotifyRecordsMadeOrDeleted(m_window, m_window.GetLayoutTable(), { rid }, true, [](TNWindowModel& w) -> int64_t& { return w.m_cursor; });
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordDelete);
    m_window.FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    return {};
}

Error DataEntryModel::DeleteFoundSet()
{
    if (m_window.GetUserMode() != DataEntryView::kBrowseMode)
        return Error(DBErr::kUnsupported);
    AbortRecord();
    TNRowSet& rows = *m_window.GetRowSet();
    Error e;
    std::vector<uint64_t> deleted;
    // Ends when the set is empty or a deletion fails. It relies on DeleteRow taking the row out of
    // the set, since the last row is asked for anew each time.
    while (!e && rows.GetRowCount() > 0) {
        const uint64_t rid = rows.GetRowAt(rows.GetRowCount() - 1);
        e = rows.DeleteRow(rid);
        // Just the records really deleted are reported to the other windows.
        if (!e)
            deleted.push_back(rid);
    }
    const int64_t count = rows.GetRowCount();
    m_window.m_cursor = count == 0 ? -1 : std::min(m_window.m_cursor, count - 1);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    NotifyRecordsMadeOrDeleted(m_window, m_window.GetLayoutTable(), deleted, true, [](TNWindowModel& w) -> int64_t& { return w.m_cursor; });
    // After a failure the rows deleted before it stay deleted, and the cursor and the notices
    // above have already accounted for them.
    return e;
}

Error DataEntryModel::DeletePortalRow()
{
    const auto& layout = m_window.GetLayout();
    const LayoutObject* object = m_active && layout ? layout->GetObjectStore().GetObject(m_active->GetPortalKey()) : nullptr;
    const uint64_t rid = m_window.GetCurrentRecordID();
    if (m_window.GetUserMode() != DataEntryView::kBrowseMode || !object || object->GetKind() != LayoutObject::kPortal)
        return Error(DBErr::kUnsupported);
    const auto& portal = static_cast<const PortalLayoutObject&>(*object);
    // Looked up before CommitRecord, which ends the active object and with it the portal row's
    // number.
    const uint64_t related = portal.GetRelatedRecord(m_window, rid, m_active->GetPortalRow());
    if (!related)
        return Error(DBErr::kUnsupported);
    // What was typed is kept before the row goes.
    if (Error e = CommitRecord())
        return e;
    DBTableProxy records(m_window.GetFileUser(), portal.GetRelatedAlias(m_window));
    if (DBError e = records.DeleteRecord(related))
        return Error(e.Code());
    // rid is the record the window shows, whose portal has lost a row. The notice after it is
    // about the deleted record and its own table.
    m_window.NotifyDataChange(rid);
    NotifyRecordsMadeOrDeleted(m_window, records.GetTable(), { related }, true, [](TNWindowModel& w) -> int64_t& { return w.m_cursor; });
    return {};
}

Error DataEntryModel::SelectRow(int64_t index)
{
    return m_window.GotoRecord(index);
}

namespace {

// Gives 0 without a layout, without an occurrence name, or when the schema does not know the name.
// The finds answer that with kTableMissing.
uint64_t LayoutAlias(TNWindowModel& w)
{
    const auto& layout = w.GetLayout();
    if (!layout || layout->GetTableAliasKey().empty())
        return 0;
    return w.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
}

}

Error DataEntryModel::FindRecords()
{
    return FindRecords(m_requests);
}

Error DataEntryModel::FindRecords(const DBRequestCursor& requests)
{
    // Exiting the active object puts the last typed criterion into the requests before the find
    // reads them.
    if (Error e = CommitRecord())
        return e;
    uint64_t alias = LayoutAlias(m_window);
    if (!alias)
        return Error(DBErr::kTableMissing);
    RefCountedObjPtr<TNEngineRowSet> found;
    if (Error e = TNEngineRowSet::Find(m_window.GetFileUser(), alias, requests, found)) {
        DBError answer(e);
        // The window is shown the failure first. What answer holds afterwards decides: kCancelled
        // in find mode goes back to browse mode, and another code leaves the mode as it is.
        m_window.ConfirmQueryResult(answer);
        // Given up, the find leaves find mode for the records as they were.
        if (answer.Code() == DBErr::kCancelled && m_window.GetUserMode() == DataEntryView::kFindMode)
            if (Error back = m_window.SetUserMode(DataEntryView::kBrowseMode))
                return back;
        return answer;
    }
    // The mode changes before the rows do; if the change is refused, the window keeps its old row
    // set.
    if (m_window.GetUserMode() == DataEntryView::kFindMode)
        if (Error e = m_window.SetUserMode(DataEntryView::kBrowseMode))
            return e;
    m_window.SetRowSet(found);
    return {};
}

Error DataEntryModel::QuickFind(const unistring& text)
{
    const auto& layout = m_window.GetLayout();
    uint64_t alias = LayoutAlias(m_window);
    if (!alias)
        return Error(DBErr::kTableMissing);
    DBSchema& schema = m_window.GetFileUser().GetSchema();
    uint64_t table = schema.GetAliasTable(alias);
    // Layout fields carry their occurrence in front: with "Orders" the prefix is "Orders::", and
    // "Orders::Total" gives the field "Total". Fields of other occurrences lack the prefix and are
    // skipped.
    unistring prefix = layout->GetTableAliasKey() + u"::";
    DBRequestCursor requests;
    const auto& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& o = store.GetObjectAt(i);
        if (o.GetKind() != LayoutObject::kField)
            continue;
        const unistring& name = static_cast<const FieldLayoutObject&>(o).GetFieldName();
        if (!name.starts_with(prefix))
            continue;
        uint64_t field = schema.FindField(table, name.substr(prefix.size()));
        DBFieldDefinition def;
        if (!field || schema.GetFieldDefinition(table, field, def))
            continue;
        // Only fields that can hold the text: a date field is not searched for a word.
        DBData probe;
        if (def.dataType == DBDataType::kContainer || probe.SetAsText(text, def.dataType))
            continue;
        // Each field that qualifies gets a request of its own, rather than one request holding a
        // criterion per field.
        requests.AddRequest().Add(field, text);
    }
    // No field could hold the text, so the answer is no match and the find is not run without
    // requests.
    if (requests.GetRequestCount() == 0)
        return Error(DBErr::kNoRecordsMatch);
    return FindRecords(requests);
}

Error DataEntryModel::CopyRecord(unistring& out, bool all)
{
    out.clear();
    const auto& layout = m_window.GetLayout();
    uint64_t alias = LayoutAlias(m_window);
    if (!alias || !layout)
        return Error(DBErr::kTableMissing);
    DBSchema& schema = m_window.GetFileUser().GetSchema();
    uint64_t table = schema.GetAliasTable(alias);
    unistring prefix = layout->GetTableAliasKey() + u"::";
    std::vector<uint64_t> fields;
    const auto& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& o = store.GetObjectAt(i);
        if (o.GetKind() != LayoutObject::kField)
            continue;
        const auto& f = static_cast<const FieldLayoutObject&>(o);
        // A concealed value never reaches the clipboard.
        if (f.GetDisplayType() == FieldLayoutObject::kConcealed || !f.GetFieldName().starts_with(prefix))
            continue;
        uint64_t field = schema.FindField(table, f.GetFieldName().substr(prefix.size()));
        DBFieldDefinition def;
        if (!field || schema.GetFieldDefinition(table, field, def) || def.dataType == DBDataType::kContainer)
            continue;
        // A field placed twice on the layout gives one column, at the place where it is met first.
        if (std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    const auto& rows = m_window.GetRowSet();
    if (!rows)
        return {};
    DBTableProxy proxy(m_window.GetFileUser(), alias);
    // For one record the range is the cursor's row alone, and a cursor of -1 gives empty text
    // without an error.
    const int64_t first = all ? 0 : m_window.m_cursor;
    if (first < 0)
        return {};
    // A field the login has no access to gives the no-access text, as it shows.
    std::vector<bool> hidden;
    // Asked once per field and used for the rows below, in the same order as fields.
    for (uint64_t field : fields)
        hidden.push_back(IsFieldValueHidden(m_window, field, 0));
    const unistring noAccess = DBError::GetErrorString(Error(DBErr::kAccessDenied));
    const int64_t last = all ? rows->GetRowCount() : std::min(first + 1, rows->GetRowCount());
    for (int64_t row = first; row < last; ++row) {
        const uint64_t rid = rows->GetRowAt(row);
        for (size_t i = 0; i < fields.size(); ++i) {
            DBData value;
            // The tab comes before the value and regardless of it, so a field that cannot be read
            // leaves an empty cell and the columns stay in line.
            if (i)
                out += u'\t';
            if (hidden[i])
                out += noAccess;
            else if (!proxy.GetField(rid, fields[i], 1, value))
                out += value.GetAsText();
        }
        out += u'\n';
    }
    return {};
}

Error DataEntryModel::ShowAllRecords()
{
    // Pending edits are committed before the row set they belong to is replaced.
    if (Error e = CommitRecord())
        return e;
    uint64_t alias = LayoutAlias(m_window);
    if (!alias)
        return Error(DBErr::kTableMissing);
    RefCountedObjPtr<TNEngineRowSet> all;
    if (Error e = TNEngineRowSet::All(m_window.GetFileUser(), alias, all))
        return e;
    m_window.SetRowSet(all);
    return {};
}

Error DataEntryModel::FindOmittedRecords()
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows)
        return Error(DBErr::kUnsupported);
    // The record is committed while its own row set is still in the window, since CommitEdit goes
    // to that set.
    if (Error e = CommitRecord())
        return e;
    RefCountedObjPtr<TNEngineRowSet> omitted;
    if (Error e = TNEngineRowSet::Omitted(*rows, omitted))
        return e;
    m_window.SetRowSet(omitted);
    return {};
}

Error DataEntryModel::FindMatchingRecords(MatchMode mode)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    const auto& layout = m_window.GetLayout();
    if (!rows || !m_active || !layout || m_window.GetUserMode() != DataEntryView::kBrowseMode)
        return Error(DBErr::kUnsupported);
    const LayoutObject* object = layout->GetObjectStore().GetObject(m_active->GetObjectKey());
    if (!object || object->GetKind() != LayoutObject::kField)
        return Error(DBErr::kUnsupported);
    const unistring prefix = layout->GetTableAliasKey() + u"::";
    const unistring& name = static_cast<const FieldLayoutObject*>(object)->GetFieldName();
    if (!name.starts_with(prefix))
        return Error(DBErr::kUnsupported);
    DBSchema& schema = m_window.GetFileUser().GetSchema();
    uint64_t field = schema.FindField(rows->GetProxy().GetTable(), name.substr(prefix.size()));
    if (!field)
        return Error(DBErr::kUnsupported);
    // Taken now because CommitRecord ends the active object.
    int16_t repetition = m_active->GetRepetition();
    if (Error e = CommitRecord())
        return e;
    DBData value;
    // Read after the commit, so the match is made on what was just typed.
    if (Error e = rows->GetProxy().GetField(m_window.GetCurrentRecordID(), field, repetition, value))
        return e;
    DBRequestCursor requests;
    // The criterion is the stored text behind two equals signs, so "Paris" is searched as
    // "==Paris", in the same repetition.
    requests.AddRequest().Add(field, u"==" + value.GetAsText(), repetition);
    RefCountedObjPtr<TNEngineRowSet> found;
    // A new match searches the occurrence afresh. The other modes start from the present set, and
    // the flag tells extending from the remaining mode.
    Error e = mode == kMatchNew ? TNEngineRowSet::Find(m_window.GetFileUser(), rows->GetProxy().GetAlias(), requests, found)
                                : TNEngineRowSet::Refine(*rows, requests, mode == kMatchExtend, found);
    if (e) {
        DBError answer(e);
        m_window.ConfirmQueryResult(answer);
        return answer;
    }
    m_window.SetRowSet(found);
    return {};
}

Error DataEntryModel::UnsortRecords()
{
    // An empty sort specification stands for no sorting.
    return SortRecords(DBSortSpec());
}

Error DataEntryModel::SortRecords(const DBSortSpec& spec)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows)
        return Error(DBErr::kUnsupported);
    if (Error e = CommitRecord())
        return e;
    // Remembered by id, because sorting changes the positions.
    uint64_t current = m_window.GetCurrentRecordID();
    if (Error e = rows->Sort(spec))
        return e;
    // The cursor follows its record: if record 40 moves from row 2 to row 7, the cursor becomes 7.
    // With no current record it goes to the first row, or to -1 in an empty set.
    m_window.m_cursor = current ? rows->IndexOf(current) : (rows->GetRowCount() > 0 ? 0 : -1);
    m_window.OnRowSetChange();
    m_window.OnRowSelectionChange();
    return {};
}

Error DataEntryModel::SortRecords()
{
    // The window is offered the found set's present order to edit.
    DBSortSpec spec;
    if (auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get()); rows && rows->GetDBRowSet().IsSorted())
        spec = rows->GetDBRowSet().GetSortSpec();
    DataEntryView::SortAction action = DataEntryView::kSort;
    if (!m_window.SpecifySortSpec(spec, action))
        return Error(DBErr::kCancelled);
    // The action is looked at before the specification, which is ignored when unsorting.
    if (action == DataEntryView::kUnsort)
        return UnsortRecords();
    return SortRecords(spec);
}

Error DataEntryModel::OmitRecord()
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows || m_window.m_cursor < 0)
        return Error(DBErr::kUnsupported);
    if (Error e = CommitRecord())
        return e;
    if (Error e = rows->Omit(rows->GetRowAt(m_window.m_cursor)))
        return e;
    int64_t n = rows->GetRowCount();
    // The row after the omitted one moves up into its place, so the cursor changes just when it
    // was on the last row or the set is now empty.
    m_window.m_cursor = n == 0 ? -1 : std::min(m_window.m_cursor, n - 1);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    return {};
}

Error DataEntryModel::OmitMultiple()
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    if (!rows || m_window.m_cursor < 0)
        return Error(DBErr::kUnsupported);
    long long count = 1;
    // Asked before the commit, so a cancelled dialog leaves the edit open.
    if (!m_window.SpecifyOmitCount(count))
        return Error(DBErr::kCancelled);
    if (Error e = CommitRecord())
        return e;
    // The ids are gathered first, because each Omit shortens the set and moves the later rows up.
    // Cursor 2 with a count of 3 gathers rows 2, 3 and 4, and fewer if the set ends sooner.
    std::vector<uint64_t> doomed;
    for (int64_t i = m_window.m_cursor; i < rows->GetRowCount() && int64_t(doomed.size()) < count; ++i)
        doomed.push_back(rows->GetRowAt(i));
    for (uint64_t rid : doomed)
        if (Error e = rows->Omit(rid))
            return e;
    int64_t n = rows->GetRowCount();
    m_window.m_cursor = n == 0 ? -1 : std::min(m_window.m_cursor, n - 1);
    m_window.NotifyRowCountChange();
    m_window.OnRowSelectionChange();
    return {};
}


namespace {

constexpr int16_t kCancelled = 1, kNoField = 3;

// The serial value of the record at a position: the digits at the end of
// the initial value counted up by the increment, their width kept.
unistring SerialValue(const unistring& initial, int64_t position, int32_t increment)
{
    // Finds where the trailing digits begin. For "INV-009" with position 1 and increment 1 it
    // stops at 4: the number "009" reads as 9, becomes 10, is filled up to "010" and gives
    // "INV-010".
    size_t digits = initial.size();
    while (digits > 0 && initial[digits - 1] >= u'0' && initial[digits - 1] <= u'9')
        --digits;
    const std::string number = initial.substr(digits).ToUTF8();
    // Without trailing digits the count starts at 0, so "A" gives "A0" at position 0. At most the
    // last 18 digits are read, which a long long can hold.
    const long long start = number.empty() ? 0 : std::stoll(number.size() > 18 ? number.substr(number.size() - 18) : number);
    std::string value = std::to_string(start + position * int64_t(increment));
    if (value.size() < number.size())
        value.insert(0, number.size() - value.size(), '0');
    return initial.substr(0, digits) + unistring::FromUTF8(value);
}

}

uint64_t DataEntryModel::ActiveTableField() const
{
    // The answer is 0 unless the active object is a field of the layout's own occurrence. A
    // nonzero answer therefore also promises that m_active and the engine row set exist.
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    const auto& layout = m_window.GetLayout();
    if (!rows || !m_active || !layout)
        return 0;
    const LayoutObject* object = layout->GetObjectStore().GetObject(m_active->GetObjectKey());
    if (!object || object->GetKind() != LayoutObject::kField)
        return 0;
    const unistring prefix = layout->GetTableAliasKey() + u"::";
    const unistring& name = static_cast<const FieldLayoutObject*>(object)->GetFieldName();
    if (!name.starts_with(prefix))
        return 0;
    return m_window.GetFileUser().GetSchema().FindField(rows->GetProxy().GetTable(), name.substr(prefix.size()));
}

bool DataEntryModel::FetchSerialNumData(uint64_t field, ReplaceSerialNumType& out) const
{
    // Reset first, so an early false leaves default values behind.
    out = {};
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    DBFieldDefinition def;
    if (!rows || rows->GetProxy().GetFieldDefinition(field, def))
        return false;
    // Serial numbers can be put into ordinary text and number fields alone.
    out.possible = def.kind == DBFieldDefinition::kNormal
        && (def.dataType == DBDataType::kText || def.dataType == DBDataType::kNumber);
    const bool serial = def.options & DBFieldDefinition::kAutoEnterSerial;
    // Without an auto-entered serial the offer starts at 1. The result tells whether the field has
    // such a serial, so false can come with usable data in out.
    out.nextValue = unistring::FromUTF8(std::to_string(serial ? rows->GetProxy().GetNextSerial(field) : 1));
    return serial;
}

Error DataEntryModel::ReplaceFieldContents(const ReplaceProgress& progress)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(m_window.GetRowSet().get());
    const uint64_t field = m_window.GetUserMode() == DataEntryView::kBrowseMode ? ActiveTableField() : 0;
    if (!rows || !field)
        return Error(kNoField);
    // m_active exists because ActiveTableField found a field. It has to be read here, since the
    // commit below ends the active object.
    const int16_t repetition = m_active->GetRepetition();
    DBTableProxy& proxy = rows->GetProxy();
    // A field the login may only view, or a layout whose records it may
    // only view, is refused before the dialog.
    const DBField userField(m_window.GetFileUser(), proxy.GetTable(), HBAbstractKey::Serial(field));
    const int32_t access = LayoutRecordAccess(m_window);
    if (userField.GetAccessLevel() < 3 || access < 3)
        return Error(DBErr::kAccessDenied);
    // Also turns away calculated and summary fields and files opened read-only, before the user is
    // asked.
    if (Error e = CanModifyField(userField, access, false))
        return e;
    // Every edit must be stored before the loop opens records of its own; current is then read
    // from the stored value.
    if (Error e = CommitRecord())
        return e;
    DBData current;
    if (Error e = proxy.GetField(m_window.GetCurrentRecordID(), field, repetition, current))
        return e;
    DBFieldDefinition def;
    if (Error e = proxy.GetFieldDefinition(field, def))
        return e;
    const DBField dbField(m_window.GetFileUser().GetFile(), proxy.GetTable(), HBAbstractKey::Serial(field));
    // An error here, before the transaction begins, ends the replace with nothing written.
    if (Error e = m_window.SpecifyReplace(m_replace, current, dbField))
        return e;

    ReplaceSerialNumType serial;
    const bool autoSerial = FetchSerialNumData(field, serial);
    // Declared outside the block below because formula may point at it until the loop is done.
    DBCalcFormula parsed;
    const DBCalcFormula* formula = m_replace.GetCalcFormula();
    if (m_replace.kind == ReplaceSettings::kCalculation && !formula) {
        // Without a context table in the settings, the formula is read from the occurrence the
        // rows belong to.
        const uint64_t context = m_replace.contextTable == KUnknown ? proxy.GetAlias() : m_replace.contextTable.Value();
        if (Error e = parsed.Parse(m_replace.GetCalcFormulaText(), context, m_window.GetFileUser().GetSchema()))
            return e;
        formula = &parsed;
    }
    const bool fromEntryOptions = m_replace.kind == ReplaceSettings::kSerialNumbers && m_replace.useEntryOptions;
    const unistring initial = fromEntryOptions ? serial.nextValue : m_replace.initialValue;
    const int32_t increment = fromEntryOptions ? serial.increment : m_replace.increment;

    DBTransaction transaction(m_window.GetFileUser());
    // From here on an early return must abort first, so that a cancelled or failed replace leaves
    // no record changed.
    if (Error e = transaction.Begin())
        return e;
    const int64_t total = rows->GetRowCount();
    ErrorCount skipped;
    int64_t serialPosition = 0;
    for (int64_t i = 0; i < total; ++i) {
        // Called with the number of rows already handled; an answer of false cancels the whole
        // replace, not just the rest.
        if (progress && !progress(i, total)) {
            transaction.Abort();
            return Error(kCancelled);
        }
        const uint64_t rid = rows->GetRowAt(i);
        // For a kind that is neither serial numbers nor a calculation, the current record's value
        // is what goes into the rows.
        DBData value = current;
        if (m_replace.kind == ReplaceSettings::kSerialNumbers) {
            value = DBData::Text(SerialValue(initial, serialPosition, increment));
        } else if (m_replace.kind == ReplaceSettings::kCalculation) {
            if (Error e = formula->Evaluate(m_window.GetFileUser(), rid, value)) {
                transaction.Abort();
                return e;
            }
        }
        DBRecordCursor record(rows->GetDBRowSetPtr());
        // A row whose record cannot be reached is passed over, uses up no serial number and is not
        // counted as skipped.
        if (!record.Set(DBRowKey(rid)))
            continue;
        Error e = record.Open();
        if (!e)
            e = record.SetField(field, repetition, value.ConvertTo(def.dataType));
        if (!e)
            e = record.Commit();
        // Records in use or locked, and records the login may not change, are counted and left as
        // they are; first and second keep the two reasons apart. Another error gives up the whole
        // replace.
        if (e.Code() == DBErr::kInUse || e.Code() == DBErr::kLocked) {
            ++skipped.first;
        } else if (e.Code() == DBErr::kAccessDenied) {
            ++skipped.second;
        } else if (e) {
            transaction.Abort();
            return e;
        }
        // Reached after a skipped record as well as after a commit, so the cursor does not keep an
        // edit open for the next round.
        record.Abort();
        // Advances just when a record was written, so skipped records leave no gap: from 10, with
        // the second of three rows locked, the first gets 10 and the third 11.
        if (!e)
            ++serialPosition;
    }
    // One last call with everything handled, which can still cancel because nothing is committed
    // yet.
    if (progress && !progress(total, total)) {
        transaction.Abort();
        return Error(kCancelled);
    }
    if (m_replace.kind == ReplaceSettings::kSerialNumbers && m_replace.updateEntryOptions && autoSerial) {
        // serialPosition is now the number of records written, so this is the value after the last
        // one used: from "A10" by 1 with three written it is "A13", and 13 becomes the field's
        // next serial. It is set inside the transaction, so it is undone together with the
        // records.
        const unistring next = SerialValue(initial, serialPosition, increment);
        size_t digits = next.size();
        while (digits > 0 && next[digits - 1] >= u'0' && next[digits - 1] <= u'9')
            --digits;
        if (digits < next.size())
            if (Error e = proxy.SetNextSerial(field, std::stoull(next.substr(digits).ToUTF8()))) {
                transaction.Abort();
                return e;
            }
    }
    if (Error e = transaction.Commit())
        return e;
    // Many records are one report without a record.
    m_window.GetFileUser().NotifyRecordChange(proxy.GetTable(), total == 1 ? rows->GetRowAt(0) : 0);
    // The replace has been committed by now, so this error value reports the two counts of records
    // left out and not a failure of the whole.
    if (skipped.first || skipped.second)
        return ErrorCount::Make(kSkippedRecords, skipped);
    return {};
}

Error DataEntryModel::CanModifyField(const DBField& field, int32_t layoutAccess, bool isRequest)
{
    DBFieldDefinition def;
    if (Error e = field.GetFieldDefinition(def))
        return e;
    // A find request stores criteria and not field values, so access levels do not matter and just
    // summary fields are refused.
    if (isRequest)
        return def.kind == DBFieldDefinition::kSummary ? Error(201) : Error();
    if (def.kind != DBFieldDefinition::kNormal || layoutAccess < 3 || field.GetAccessLevel() < 3)
        return Error(201);
    // A field built without a file user, as the one given to SpecifyReplace is, skips the
    // read-only test.
    if (field.GetFileUser() && field.GetFileUser()->IsReadOnly())
        return Error(201);
    return {};
}

Error DataEntryModel::AppendCellRange(const DBField& field, const DBFieldSpec& spec, int16_t lastRep,
    const DBCursor& cursor, DBData& value, unistring& text, uint16_t)
{
    Error result;
    // The range ends at the smaller of lastRep and the field's own maximum, and starts at 1 when
    // the specification gives less.
    const int16_t last = std::min<int16_t>(lastRep, field.GetMaxRepetitions());
    for (int16_t rep = std::max<int16_t>(spec.repetition, 1); rep <= last; ++rep) {
        // The separator goes in before the value is read, so a repetition that fails still keeps
        // its place: with the second of three failing, the text is the first value, two separators
        // and the third value.
        if (rep > std::max<int16_t>(spec.repetition, 1))
            text += u'\u001D';
        value = DBData();
        if (Error e = cursor.GetField(spec.field, rep, value)) {
            // The first error is kept as the result, and the later repetitions are still read.
            if (!result)
                result = e;
            continue;
        }
        text += value.GetAsText();
    }
    return result;
}

}
