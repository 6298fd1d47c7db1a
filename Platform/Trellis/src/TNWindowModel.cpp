/*
 * Drives one window on a file: its layout, mode, view style, row set and cursor. Init loads a
 * private copy of a layout from the catalog, makes a row set if there is none and fires the
 * opening triggers. Moves between records, layouts and modes commit pending entry first, then
 * change state, call the hooks and fire script triggers. Layout edits stay in the window's copy
 * until SaveLayout writes it to the catalog. Changes made elsewhere come in through the Notify
 * methods, which reload, refresh or hold the news while data changes are nested. Error and DBError
 * test true on failure.
 */
#include "Trellis/TNWindowModel.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TableLayoutBuilder.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/WindowState.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

uint32_t WithDefaultFlags(int flags)
{
    const uint32_t f = uint32_t(flags) | TNWindowModel::kFlagToggleControls;
    return f & TNWindowModel::kFlagCard ? f : f | TNWindowModel::kFlagZoomable;
}

}

TNWindowModel::TNWindowModel(const TNFileUser& fileUser, uint32_t layoutKey, const unistring* name, const XRect* frame,
    int flags)
    // The window shares the file user; const only in the engine's callback signature.
    : m_fileUser(const_cast<TNFileUser*>(&fileUser)), m_layoutKey(layoutKey), m_flags(WithDefaultFlags(flags)),
      m_dataEntry(*this)
{
    // A window is named after its file unless it is given a name.
    m_name = name ? *name : fileUser.GetName();
    if (frame)
        m_frame = *frame;
    ReadStoredWindowState();
}

// Writes the grid and guide settings to the file under one key, which the windows of that file
// thus share. Returns true when the write succeeded.
bool TNWindowModel::StoreWindowState() const
{
    if (!m_fileUser)
        return false;
    HBFile& file = m_fileUser->GetHBFile();
    std::vector<uint8_t> bytes;
    // Starts from the stored state, or from the default if there is none or it cannot be read, so
    // that fields not set below survive the write.
    WindowState state = WindowState::Default();
    if (!file.Get(KStatus + KState, bytes))
        if (std::optional<WindowState> kept = WindowState::Read(bytes))
            state = *kept;
    state.gridFlags = uint8_t((HasGridFlag(1) ? WindowState::kGridShown : 0) | (HasGridFlag(2) ? WindowState::kGridSnaps : 0));
    state.gridSpacing = m_majorGridSpacing;
    state.gridSteps = m_minorGridSteps;
    state.guideFlags = uint8_t((HasGuideFlag(kShowGuides) ? WindowState::kGuidesShown : 0)
        | (HasGuideFlag(kSnapToGuides) ? WindowState::kGuidesSnap : 0));
    state.guides.clear();
    for (short i = 0; i < m_globalGuides.GetCount(); ++i)
        state.guides.push_back(m_globalGuides.Get(i));
    return !file.Put(KStatus + KState, state.Write());
}

void TNWindowModel::ReadStoredWindowState()
{
    std::vector<uint8_t> bytes;
    if (!m_fileUser || m_fileUser->GetHBFile().Get(KStatus + KState, bytes))
        return;
    const std::optional<WindowState> state = WindowState::Read(bytes);
    if (!state)
        return;
    // Infinity is clamped to 32000, but NaN passes through std::clamp unchanged. The isfinite test
    // catches it before lround, and the present spacing stays. A stored 12.6 becomes 13.
    const double spacing = std::clamp(state->gridSpacing, 1.0, 32000.0);
    SetGrid(std::isfinite(spacing) ? int32_t(std::lround(spacing)) : m_majorGridSpacing,
        state->gridSteps > 0 ? state->gridSteps : m_minorGridSteps,
        ((state->gridFlags & WindowState::kGridShown) ? 1u : 0u) | ((state->gridFlags & WindowState::kGridSnaps) ? 2u : 0u));
    SetGuideFlag(kShowGuides, state->guideFlags & WindowState::kGuidesShown);
    SetGuideFlag(kSnapToGuides, state->guideFlags & WindowState::kGuidesSnap);
    // Starts from an empty list, so the guides are replaced and not added to. A guide with a
    // non-finite position is skipped, while the first failed Add ends the loop.
    m_globalGuides = GuideList();
    for (const TGuide& guide : state->guides)
        if (std::isfinite(guide.position) && !m_globalGuides.Add(guide))
            break;
}

// Opens another window on the same file user. It shares the row set, starts at the same cursor,
// and takes the source's name and frame unless given others. With the same layout key m_copiesView
// is set, and Init then does not switch to the layout's default view.
TNWindowModel::TNWindowModel(const TNWindowModel& source, uint32_t layoutKey, const unistring* name, const XRect* frame,
    int flags)
    : RefCountedObj(), DataEntryView(source), m_fileUser(source.m_fileUser), m_layoutKey(layoutKey),
      m_name(name ? *name : source.m_name), m_frame(frame ? *frame : source.m_frame), m_zoom(source.m_zoom),
      m_flags(WithDefaultFlags(flags)), m_rows(source.m_rows), m_pageNumber(source.m_pageNumber), m_cursor(source.m_cursor),
      m_dataEntry(*this), m_copiesView(layoutKey == source.m_layoutKey)
{
    // The layout is not shared with the source. Init loads a separate copy, so edits in one window
    // do not reach the other before they are saved.
    m_layout = nullptr;
    // In find mode the requests are the rows it shows.
    m_dataEntry.m_requests = source.m_dataEntry.m_requests;
    m_dataEntry.m_request = source.m_dataEntry.m_request;
    m_dataEntry.m_requestAsEntered = source.m_dataEntry.m_requestAsEntered;
    ReadStoredWindowState();
}

TNWindowModel::~TNWindowModel()
{
    // A trigger's script queued for the window runs in no other.
    if (ScriptRuntimeBase* runtime = m_fileUser ? m_fileUser->GetScriptRuntime() : nullptr)
        runtime->ForgetWindow(*this);
    if (m_cardParent)
        m_cardParent->m_cardChild = nullptr;
    if (m_cardChild)
        m_cardChild->m_cardParent = nullptr;
}

TNSession& TNWindowModel::GetSession() const
{
    return m_fileUser->GetTNSession();
}

// Gives the window a fresh copy of a stored layout. Both refusals come before any member changes,
// so on error the window still has its old layout, key and view.
Error TNWindowModel::LoadLayout(uint32_t key, bool inDefaultView)
{
    auto stored = m_fileUser->GetLayoutCatalog().GetLayout(key);
    if (!stored)
        return Error(DBErr::kMemberMissing);
    if (stored->GetLayoutAccess() == TNLayout::kNoAccess)
        return Error(DBErr::kAccessDenied);
    // The window works on its own copy; layout mode writes it back. The
    // text ruler is the window's view setting and stays over a reload.
    const bool same = m_layout && key == m_layoutKey;
    const uint32_t ruler = same ? m_layout->GetEffectiveLayoutFlags() & TNLayout::kTextRuler : 0;
    m_layout = MakeRefCounted<TNLayout>(*stored);
    // The two values differ only in the ruler bit, so flipping that bit brings back the window's
    // setting.
    if (same && (m_layout->GetEffectiveLayoutFlags() & TNLayout::kTextRuler) != ruler)
        m_layout->SetPrintFlags(m_layout->GetEffectiveLayoutFlags() ^ TNLayout::kTextRuler);
    m_layoutKey = key;
    // Whether the layouts menu lists it is the catalog's to say.
    const bool hidden = m_fileUser->GetLayoutCatalog().IsLayoutHidden(key);
    const uint32_t member = m_layout->GetMemberFlags() & ~uint32_t(TNLayout::kNotInLayoutsMenu);
    m_layout->SetMemberFlags(hidden ? member | TNLayout::kNotInLayoutsMenu : member);
    if (inDefaultView)
        m_viewStyle = m_layout->GetDefaultView();
    // A view the layout does not offer gives way to the first one it does.
    if (uint8_t allowed = m_layout->GetAllowedViews(); !(allowed & (1u << m_viewStyle))) {
        // Bit n of the mask stands for style n. If the mask holds only the bit of kTableView, a
        // window in kFormView ends in kTableView; if it holds no style's bit, kFormView stays.
        m_viewStyle = kFormView;
        for (int16_t style = kFormView; style <= kTableView; ++style)
            if (allowed & (1u << style)) {
                m_viewStyle = style;
                break;
            }
    }
    return {};
}

// Must succeed before the window's events can run: until m_ready is set, layout and window
// triggers do nothing. A layout key of 0 picks the file's default layout.
Error TNWindowModel::Init()
{
    uint32_t key = m_layoutKey ? m_layoutKey : m_fileUser->GetDefaultLayoutKey();
    if (Error e = LoadLayout(key, !m_copiesView))
        return e;
    // A window copied from another already has its row set and cursor, so a set is made only where
    // there is none. The cursor counts from 0, and -1 means no row.
    if (!m_rows) {
        RefCountedObjPtr<TNRowSet> rows;
        if (Error e = m_fileUser->CreateRowSet(*m_layout, rows))
            return e;
        m_rows = rows;
        m_cursor = m_rows->GetRowCount() > 0 ? 0 : -1;
    }
    m_ready = true;
    OnLayoutChange();
    // The file's own events come before the layout's: its first window,
    // then every window. The window joins its file's list once it is open.
    if (m_fileUser->GetWindows().empty())
        FireWindowTrigger(ScriptTrigger::kOnFileOpen);
    FireWindowTrigger(ScriptTrigger::kOnWindowOpen);
    FireLayoutTrigger(ScriptTrigger::kOnLayoutEnter);
    FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    return {};
}

// kOnRecordLoad is dropped when there is no current record, as with an empty row set, and while
// m_holdRecordLoad is set.
void TNWindowModel::FireLayoutTrigger(uint16_t event)
{
    if (!m_layout || !m_ready)
        return;
    if (event == ScriptTrigger::kOnRecordLoad && (m_holdRecordLoad || GetCurrentRecordID() == 0))
        return;
    FireTrigger(m_layout->GetScriptTrigger(event, false));
}

void TNWindowModel::FireWindowTrigger(uint16_t event, bool now)
{
    ScriptRuntimeBase* runtime = m_fileUser->GetScriptRuntime();
    if (!m_ready || !runtime || !runtime->AllowFileTriggers())
        return;
    const ScriptTrigger* trigger = m_fileUser->GetWindowTriggers().GetScriptTrigger(event, false);
    if (now)
        (void)runtime->RunScriptTriggerNow(*this, trigger);
    else
        (void)runtime->FireScriptTrigger(*this, trigger);
}

// A trigger's error leaves the event done as it was.
void TNWindowModel::FireTrigger(const ScriptTrigger* trigger)
{
    if (ScriptRuntimeBase* runtime = m_fileUser->GetScriptRuntime(); runtime && trigger)
        (void)runtime->FireScriptTrigger(*this, trigger);
}

// Commits run first, while the old mode is still set, so a refused commit leaves the window in its
// mode. kOnModeExit then fires in the old mode, and kOnModeEnter in the new one after OnModeChange
// has run.
Error TNWindowModel::SetUserMode(int16_t mode)
{
    if (mode < kBrowseMode || mode > kPrintingMode)
        return Error(DBErr::kUnsupported);
    if (mode == m_mode)
        return {};
    if (m_mode == kBrowseMode || m_mode == kFindMode)
        if (Error e = m_dataEntry.CommitRecord())
            return e;
    if (m_mode == kLayoutMode)
        if (Error e = CommitLayoutEdits())
            return e;
    SetStateFlag(kStateLayoutOpen, false);
    int16_t old = m_mode;
    // Printing holds its mode only for the run: no mode triggers.
    const bool printing = old == kPrintingMode || mode == kPrintingMode;
    if (!printing)
        FireLayoutTrigger(ScriptTrigger::kOnModeExit);
    ExitMode(old);
    if (old <= kPreviewMode)
        m_previousMode = old;
    m_mode = mode;
    if (mode == kFindMode) {
        m_dataEntry.m_requests = DBRequestCursor();
        m_dataEntry.m_requests.AddRequest();
        m_dataEntry.SetupRequestSet(true, false);
    }
    if (mode == kLayoutMode)
        m_commands.Clear();
    OnModeChange(old);
    if (!printing)
        FireLayoutTrigger(ScriptTrigger::kOnModeEnter);
    return {};
}

// Refuses a style the layout does not offer and changes nothing, unlike LoadLayout, which falls
// back to an allowed view. Without a layout, each style in range is accepted.
Error TNWindowModel::SetViewStyle(int16_t style)
{
    if (style < kFormView || style > kTableView)
        return Error(DBErr::kUnsupported);
    if (m_layout && !(m_layout->GetAllowedViews() & (1u << style)))
        return Error(DBErr::kUnsupported);
    if (style == m_viewStyle)
        return {};
    m_viewStyle = style;
    OnViewChange();
    FireLayoutTrigger(ScriptTrigger::kOnViewChange);
    return {};
}

void TNWindowModel::SetDataEntryScaleFactor(double scale)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // rejected too. The limits 0.25 and 4.0 are themselves accepted.
    if (!(scale >= 0.25 && scale <= 4.0) || scale == m_scale)
        return;
    m_scale = scale;
    OnViewChange();
}

// Works in the order commit, load, new rows, events. The old layout is held in keepLayout, both to
// go back to if a step fails and to fire its exit trigger after the switch. Going to the current
// layout again reloads it without turning to its default view.
Error TNWindowModel::GotoLayout(uint32_t layoutKey)
{
    if (m_mode == kBrowseMode || m_mode == kFindMode)
        if (Error e = m_dataEntry.CommitRecord())
            return e;
    auto keepLayout = m_layout;
    auto keepKey = m_layoutKey;
    if (Error e = LoadLayout(layoutKey, layoutKey != keepKey)) {
        m_layout = keepLayout;
        m_layoutKey = keepKey;
        return e;
    }
    // A layout of another table shows that table's records.
    const unistring& table = m_layout->GetTableAliasKey();
    if (!table.empty() && (!keepLayout || keepLayout->GetTableAliasKey() != table)) {
        RefCountedObjPtr<TNRowSet> rows;
        if (Error e = m_fileUser->CreateRowSet(*m_layout, rows)) {
            m_layout = keepLayout;
            m_layoutKey = keepKey;
            return e;
        }
        // SetRowSet fires kOnRecordLoad itself. It is held back here so that it fires once, at the
        // end, after kOnLayoutEnter.
        m_holdRecordLoad = true;
        SetRowSet(rows);
        m_holdRecordLoad = false;
    }
    m_commands.Clear();
    OnLayoutChange();
    // FireLayoutTrigger would read the new layout from m_layout, so the exit trigger is taken
    // straight from the old one.
    if (keepLayout)
        FireTrigger(keepLayout->GetScriptTrigger(ScriptTrigger::kOnLayoutExit, false));
    FireLayoutTrigger(ScriptTrigger::kOnLayoutEnter);
    FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    return {};
}

bool TNWindowModel::HasDesignAccess() const
{
    return m_fileUser->HasGlobalAccess() && !m_fileUser->IsReadOnly() && m_layout
        && m_layout->GetLayoutAccess() == TNLayout::kFullAccess;
}

Error TNWindowModel::OpenLayout(bool forEditing, bool)
{
    if (!forEditing)
        return {};
    if (m_mode != kLayoutMode)
        return Error(DBErr::kUnsupported);
    if (!HasDesignAccess())
        return Error(DBErr::kAccessDenied);
    SetStateFlag(kStateLayoutOpen, true);
    return {};
}

// Writes the window's layout into the catalog's copy and saves the whole solution. Does nothing
// unless kStateLayoutChanged is set.
Error TNWindowModel::SaveLayout()
{
    if (!HasStateFlag(kStateLayoutChanged))
        return {};
    auto stored = m_fileUser->GetLayoutCatalog().GetLayout(m_layoutKey);
    if (!stored)
        return Error(DBErr::kMemberMissing);
    // Kept so that a failed save can put the catalog back, together with the layout's hidden
    // state. The window's own copy and its changed flag stay as they were, so the edits can be
    // saved again.
    TNLayout saved = *stored;
    TNCatalogOrder& order = m_fileUser->GetLayoutCatalog().GetOrder();
    const bool wasHidden = order.IsHidden(m_layoutKey);
    *stored = *m_layout;
    stored->GetObjectStore().ClearChangeFlags();
    order.SetHidden(m_layoutKey, (m_layout->GetMemberFlags() & TNLayout::kNotInLayoutsMenu) != 0);
    if (Error e = m_fileUser->SaveSolution()) {
        *stored = saved;
        order.SetHidden(m_layoutKey, wasHidden);
        return e;
    }
    SetStateFlag(kStateLayoutChanged, false);
    GetSession().PostNotification(m_fileUser.get(), TNSession::kLayoutListChanged);
    return {};
}

Error TNWindowModel::RevertLayout()
{
    SetStateFlag(kStateLayoutChanged, false);
    if (Error e = LoadLayout(m_layoutKey))
        return e;
    OnLayoutChange();
    return {};
}

bool TNWindowModel::NeedLayoutReload() const
{
    // Reloading would throw away edits not yet saved, so a changed or open layout is left alone.
    if (HasStateFlag(kStateLayoutChanged) || IsLayoutOpen())
        return false;
    auto stored = m_fileUser->GetLayoutCatalog().GetLayout(m_layoutKey);
    // The text ruler is left out of the comparison, since it is this window's view setting and
    // would otherwise force a reload.
    return stored && m_layout && !stored->SameAs(*m_layout, TNLayout::kTextRuler);
}

// Entry is committed while m_rows and m_cursor still point at the old record. The cursor then goes
// to the first row, or to -1 if the new set is null or empty.
void TNWindowModel::SetRowSet(RefCountedObjPtr<TNRowSet> rows)
{
    m_dataEntry.CommitRecord();
    m_rows = std::move(rows);
    m_cursor = m_rows && m_rows->GetRowCount() > 0 ? 0 : -1;
    OnRowSetChange();
    OnRowSelectionChange();
    FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
}

bool TNWindowModel::IsCommandEnabled(unsigned int command, bool user) const
{
    (void)user;
    const int64_t count = m_rows ? m_rows->GetRowCount() : 0;
    const bool browse = m_mode == kBrowseMode, find = m_mode == kFindMode;
    // A cursor outside the row set counts as no record, which turns off the commands that act on
    // one.
    const bool record = m_rows && m_cursor >= 0 && m_cursor < count;
    const bool writable = !m_fileUser->IsReadOnly();
    const bool create = writable && m_fileUser->HasAccess(DBAccess::kCreateRecords);
    const bool remove = writable && m_fileUser->HasAccess(DBAccess::kDeleteRecords);
    const bool field = m_dataEntry.GetActiveObject() != nullptr;
    switch (command) {
    case cmd::kRefreshWindow: // refresh
        return true;
    case cmd::kNewRecord: // new record
        return browse && m_rows && create;
    case cmd::kNewRecordFromRequest: // a new record from the current request
        return find && m_rows && create;
    case cmd::kNewRequest: // new, duplicate and delete request
    case cmd::kDuplicateRequest:
        return find;
    case cmd::kDeleteRequest:
        return find && m_dataEntry.m_requests.GetRequestCount() > 1;
    case cmd::kExcludeRequest: // the current request's omit option
        return find;
    case cmd::kDelete: // delete record
    case cmd::kDeleteRecord:
        return browse && record && remove;
    case cmd::kDeletePortalRow: { // delete the selected portal row
        const ActiveObjectBase* active = m_dataEntry.GetActiveObject();
        return browse && record && remove && active && active->GetKind() == ActiveObjectBase::kPortalRowObject;
    }
    case cmd::kDeleteAllRecords: // delete all
        return browse && count > 0 && remove;
    case cmd::kDuplicateRecord: // duplicate
        return browse && record && create;
    case cmd::kRevertRecord: // revert the record or the request
        return browse && record;
    case cmd::kRevertRequest:
        return find;
    case cmd::kExcludeRecord: // omit one, omit multiple
    case cmd::kExcludeSeveralRecords:
        return (browse || m_mode == kPreviewMode) && record;
    case cmd::kShowAllRecords: // show all, show omitted only
    case cmd::kShowExcludedRecords:
        return (browse || m_mode == kPreviewMode) && m_rows;
    case cmd::kEditPreviousFind: // modify last find
        return browse;
    case cmd::kContinue: // perform, constrain and extend the find
    case cmd::kContinueAndCancel:
    case cmd::kCancelScriptPause:
        // A pause the user may end is ended from the windows of its script's file.
        if (const ScriptRuntimeBase* runtime = m_fileUser->GetScriptRuntime(); runtime && runtime->IsPauseContinuable()) {
            const TNWindowModel* scriptWindow = runtime->GetWindow(false);
            return scriptWindow && &scriptWindow->GetFileUser() == &GetFileUser();
        }
        return find;
    case cmd::kSortRecords: // sort, unsort
    case cmd::kUnsort:
        return (browse || m_mode == kPreviewMode) && count > 0;
    case cmd::kViewAsForm: // view as form, list, table
    case cmd::kViewAsList:
    case cmd::kViewAsTable:
        // The distance from kViewAsForm is used as the bit number, so the three commands must be
        // consecutive and in the order of the view styles: kViewAsForm tests bit 0, kViewAsTable
        // bit 2.
        return (browse || find) && (!m_layout || (m_layout->GetAllowedViews() & (1u << (command - cmd::kViewAsForm))));
    case cmd::kSortAscendingByField: // sort by the active field
    case cmd::kSortDescendingByField:
        return browse && field && count > 0;
    case cmd::kReplaceFieldContents: // replace field contents, look up again
    case cmd::kLookUpAgain:
        return browse && field && count > 0 && writable && m_fileUser->HasAccess(DBAccess::kEditRecords);
    case cmd::kFindRecordsWithSameValue: // find matching records
    case cmd::kNarrowFoundSet:
    case cmd::kWidenFoundSet:
        return browse && field;
    case cmd::kPrintWithOptions: // print, print without dialog
    case cmd::kPrintWithoutDialog:
    case cmd::kPrint:
        return (browse || m_mode == kPreviewMode) && m_rows;
    case cmd::kSendMail: // send mail, send link
    case cmd::kSendLink:
        return browse;
    default:
        return false;
    }
}

int64_t TNWindowModel::GetRowCount() const
{
    if (m_mode == kFindMode)
        return int64_t(m_dataEntry.m_requests.GetRequestCount());
    return m_rows ? m_rows->GetRowCount() : 0;
}

uint64_t TNWindowModel::GetCurrentRowKey() const
{
    if (m_mode == kFindMode)
        return uint64_t(m_dataEntry.GetCurrentRequestIndex() + 1);
    return GetCurrentRecordID();
}

// The index counts from 0, and in find mode it picks a request. The record is committed before the
// cursor moves, so a failed commit keeps the window on it.
Error TNWindowModel::GotoRecord(int64_t index)
{
    if (m_mode == kFindMode)
        return m_dataEntry.SelectRequest(index);
    if (!m_rows || index < 0 || index >= m_rows->GetRowCount())
        return Error(DBErr::kRecordMissing);
    if (index == m_cursor)
        return {};
    if (Error e = m_dataEntry.CommitRecord())
        return e;
    m_cursor = index;
    OnRowSelectionChange();
    FireLayoutTrigger(ScriptTrigger::kOnRecordLoad);
    return {};
}

// Shifts a rectangle by the frame's top left corner. With the frame at top 40, left 100, the
// rectangle top 0, left 0, bottom 20, right 50 becomes 40, 100, 60, 150.
XRect TNWindowModel::ConvertToDesktopRect(const XRect& r) const
{
    return XRect { int16_t(r.top + m_frame.top), int16_t(r.left + m_frame.left), int16_t(r.bottom + m_frame.top),
        int16_t(r.right + m_frame.left) };
}

// Keeps the links one to one: the old parent forgets this window, and a card the new parent
// already had loses its parent. The destructor relies on both ends agreeing when it clears them.
void TNWindowModel::SetCardParent(TNWindowModel* parent)
{
    if (m_cardParent)
        m_cardParent->m_cardChild = nullptr;
    m_cardParent = parent;
    if (parent) {
        if (parent->m_cardChild)
            parent->m_cardChild->m_cardParent = nullptr;
        parent->m_cardChild = this;
        m_flags |= kFlagCard;
    }
}

// Centres the card on its parent without changing its size. A parent at left 100 and 800 wide puts
// a card 300 wide at 100 + 500 / 2 = 350. A card wider than its parent sticks out on both sides.
void TNWindowModel::UpdateCardWindowPosition()
{
    if (!m_cardParent)
        return;
    const XRect& p = m_cardParent->GetFrame();
    int w = m_frame.Width(), h = m_frame.Height();
    int left = p.left + (p.Width() - w) / 2, top = p.top + (p.Height() - h) / 2;
    m_frame = XRect { int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w) };
}

// Only the outermost EndUpdate refreshes. A call while the count is 0 is ignored, so the count
// cannot be taken below 0 here.
void TNWindowModel::EndUpdate()
{
    if (m_updateNesting > 0 && --m_updateNesting == 0)
        RefreshWindow();
}

// All changes held during the nesting end in one OnDataChange without a record id.
void TNWindowModel::EndDataChange()
{
    if (m_dataNesting > 0 && --m_dataNesting == 0 && m_pendingDataChange) {
        m_pendingDataChange = false;
        OnDataChange();
    }
}

// An rid of 0 means no particular record. While changes are held the id is not kept, so three
// records changed inside one nesting give a single general notice when it ends.
void TNWindowModel::NotifyDataChange(uint64_t rid)
{
    if (m_dataNesting > 0) {
        m_pendingDataChange = true;
        return;
    }
    if (rid)
        OnDataChange(rid);
    else
        OnDataChange();
}

uint64_t TNWindowModel::GetLayoutTable() const
{
    if (!m_layout || m_layout->GetTableAliasKey().empty())
        return 0;
    DBSchema& schema = m_fileUser->GetSchema();
    const uint64_t alias = schema.FindTableAlias(m_layout->GetTableAliasKey());
    return alias ? schema.GetAliasTable(alias) : 0;
}

void TNWindowModel::NotifyRecordChange(uint64_t table, uint64_t rid)
{
    if (!table || m_mode == kFindMode)
        return;
    // A change in another table goes to OnRelatedDataChange, or is held as a general change while
    // data changes are nested.
    if (table != GetLayoutTable()) {
        if (m_dataNesting > 0)
            m_pendingDataChange = true;
        else
            OnRelatedDataChange(table, rid);
        return;
    }
    // Summaries already due again need not ask whether the record is shown.
    if (m_rows && !m_rows->SummariesChanged() && (!rid || m_rows->IndexOf(rid) >= 0))
        m_rows->SetSummariesChanged(true);
    NotifyDataChange(rid);
}

void TNWindowModel::NotifyLayoutListChange()
{
    // The error from LoadLayout is negated, so OnLayoutChange runs only after a reload that
    // worked. OnLayoutListChange runs in either case.
    if (NeedLayoutReload() && !LoadLayout(m_layoutKey))
        OnLayoutChange();
    OnLayoutListChange();
}

void TNWindowModel::NotifyThemeChange()
{
    if (m_layout) {
        if (auto stored = m_fileUser->GetLayoutCatalog().GetLayout(m_layoutKey))
            m_layout->OnThemeChange(stored->GetThemeName());
    }
    OnThemeChange();
}

Error TNWindowModel::CloseWindow()
{
    return GetSession().CloseWindow(*this) ? Error() : Error(DBErr::kCancelled);
}

std::unique_ptr<ActiveObjectBase> TNWindowModel::CreateActiveObject(ActiveObjectBase::Kind kind, LayoutObject::Key key,
    int16_t repetition)
{
    return std::make_unique<ActiveObjectBase>(*this, kind, key, repetition);
}


std::vector<uint32_t> TNWindowModel::GetTableColumns() const
{
    return m_layout ? TableLayoutBuilder::GetColumns(*m_layout, false) : std::vector<uint32_t> {};
}

// Needs no layout mode, unlike OpenLayout, but makes the same access test. A layout that is
// already open is refused, so two edits cannot overlap.
Error TNWindowModel::OpenTableLayout()
{
    if (!HasDesignAccess())
        return Error(DBErr::kAccessDenied);
    if (IsLayoutOpen())
        return Error(DBErr::kUnsupported);
    SetStateFlag(kStateLayoutOpen, true);
    return {};
}

// Closes the layout and saves it. If the save fails, the window goes back to the catalog's layout
// and the edits are dropped.
Error TNWindowModel::CommitTableLayout()
{
    if (!IsLayoutOpen())
        return Error(DBErr::kUnsupported);
    SetStateFlag(kStateLayoutOpen, false);
    // Must come before SaveLayout, which returns at once while kStateLayoutChanged is clear.
    LayoutEdited();
    if (Error e = SaveLayout()) {
        (void)RevertLayout();
        return e;
    }
    OnLayoutChange();
    return {};
}

void TNWindowModel::AbortTableLayout()
{
    if (!IsLayoutOpen())
        return;
    SetStateFlag(kStateLayoutOpen, false);
    (void)RevertLayout();
}

// Sets the given columns to width and moves their right-hand neighbours along. Columns at 0 to
// 100, 100 to 200 and 200 to 300, with the first set to 150, become 0 to 150, 150 to 250 and 250
// to 350.
Error TNWindowModel::ResizeTableColumns(const std::vector<uint32_t>& keys, int16_t width)
{
    if (!HasDesignAccess())
        return Error(DBErr::kAccessDenied);
    const LayoutObjectStore& store = m_layout->GetObjectStore();
    int shift = 0;
    XRect before;
    for (uint32_t key : GetTableColumns()) {
        LayoutObject& object = *store.GetObject(key);
        XRect r = object.GetBounds();
        // Only a column beside the one before it follows its change: the
        // stacked fields of a form keep their places.
        if (r.left < before.right || r.top >= before.bottom || before.top >= r.bottom)
            shift = 0;
        // Holds the bounds from before the shift, so the next column is compared with where its
        // neighbour stood, not with where it now is.
        before = r;
        r.left = int16_t(r.left + shift);
        r.right = int16_t(r.right + shift);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            shift += width - r.Width();
            r.right = int16_t(r.left + width);
        }
        object.SetBounds(r);
    }
    LayoutEdited();
    return SaveLayout();
}

Error TNWindowModel::ReorderTableColumns(const std::vector<uint32_t>& moved, uint32_t target, bool before)
{
    if (!HasDesignAccess())
        return Error(DBErr::kAccessDenied);
    const std::vector<uint32_t> columns = GetTableColumns();
    if (Error e = TableLayoutBuilder::MoveColumns(*m_layout, columns, moved, target, before))
        return e;
    LayoutEdited();
    return SaveLayout();
}

// The window's own menu set wins over the layout's, and that over the file's default. A key of 0
// means not set.
uint32_t TNWindowModel::GetMenuSetKey() const
{
    if (m_menuSetKey)
        return m_menuSetKey;
    if (m_layout && m_layout->GetMenuSetKey())
        return m_layout->GetMenuSetKey();
    return GetFileUser().GetDefaultMenuSetKey();
}

}
