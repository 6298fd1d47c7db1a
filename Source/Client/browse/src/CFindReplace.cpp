/*
 * Finds and replaces text in the objects of a layout and, outside layout mode, across records too.
 * DoFindReplace checks the operation, runs it and ends in Report. DoFind drives the walk: GetData
 * loads the current object's text into m_search, FindMatch steps through it, DoSelection selects
 * the match, and GetNextObject moves on to another field, record or layout object. A replacement
 * works on the selection the last find left, so it has to come before the next find. The match
 * positions and m_searchPos carry the place in the text between calls, and the start members tell
 * a wrapped walk where to end. Refusals are gathered in m_failed and m_locked and become one error
 * at the end.
 */
#include "browse/CFindReplace.h"

#include "browse/ActiveObject.h"
#include "browse/ActiveObjectView.h"
#include "browse/BRWS.h"
#include "CFindReplaceStatusDlog.h"

#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "Plinth/Task.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNDocWindow.h"
#include "framework/XResString.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "framework/XSound.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_UndoGroup.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"

#include "Plinth/TextBuffer.h"
#include "Plinth/UnicodeCategory.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBTextSearch.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/FlagLayoutObjectVisitor.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNLayout.h"
#include "Trellis/ScriptTrigger.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using DEV = Vireo::DataEntryView;
using Key = Vireo::LayoutObject::Key;
using LO = Vireo::LayoutObject;
constexpr int16_t kTriggerPending = Vireo::ScriptRuntimeBase::kErrTriggerPending;
// A record another session holds answers 8003, a file busy with another
// writer 301: either counts the record once as locked.
constexpr int16_t kRecordInUse = 301;
constexpr int16_t kRecordLocked = 8003;
constexpr int16_t kNoRecord = 101;
constexpr int16_t kStrings = 329;
constexpr int kPerformFindReplaceStep = 128;
constexpr int16_t kConfirmMessage = 2395;
constexpr int16_t kCurrentField = 2399, kAllFields = 2396, kCurrentRecord = 2400, kCurrentRequest = 2401,
                  kAllRecords = 2397, kAllRequests = 2398, kOnLayout = 2404, kForwardText = 2402, kBackwardText = 2403,
                  kAllText = 2411, kSeparator = 2412;
// Counted in UTF-16 units. A find or replace text of 45 units shows as its first 30 in the
// confirmation message.
constexpr size_t kShownLength = 30;
constexpr int32_t kFindReplaceTask = 1297;
constexpr int kTextTool = 2;

// Tells whether a character may border a whole word. Tab to carriage return are tested by number,
// because Unicode classes them as control characters and the categories below would miss them.
bool IsSeparator(char16_t c)
{
    if (c >= 0x09 && c <= 0x0D)
        return true;
    switch (Vireo::Unicode::GetCategory(c)) {
    case Vireo::Unicode::kSpaceSeparator:
    case Vireo::Unicode::kLineSeparator:
    case Vireo::Unicode::kParagraphSeparator:
    case Vireo::Unicode::kPunctuation:
        return true;
    default:
        return false;
    }
}

// Layout mode searches text objects and buttons.
bool HasLayoutText(const LO& object)
{
    const uint8_t kind = object.GetKind();
    return kind == LO::kText || kind == LO::kButton || kind == LO::kPopoverButton;
}

// The layout's objects in the store's order.
Vireo::LayoutObjectList LayoutObjects(const TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    return layout ? layout->GetObjectStore().GetAllObjects() : Vireo::LayoutObjectList();
}

// The object's place in the list; the list's size when it is not there.
ptrdiff_t PlaceOf(const Vireo::LayoutObjectList& objects, Key key)
{
    // A missing key yields the end of the list, so the difference equals the list's size.
    // GetNextLayoutObject and ReturnedToStartObject test for that before they use the result.
    return std::find_if(objects.begin(), objects.end(), [key](const LO* o) { return o->GetKey() == key; }) - objects.begin();
}

bool IsLockConflict(int16_t code) { return code == kRecordInUse || code == kRecordLocked; }

// Works on a copy, so the text in the settings keeps its full length and its line breaks. Carriage
// returns become spaces to keep the text on one line of the message.
Vireo::unistring ForDisplay(const Vireo::unistring& text)
{
    Vireo::unistring out = text.size() > kShownLength ? text.substr(0, kShownLength) : text;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == u'\r')
            out[i] = u' ';
    return out;
}

// Replaces the first marker for this digit, which is the character U+007F followed by the digit
// itself. A text without the marker stays as it is.
void ReplaceMarker(Vireo::unistring& text, char16_t digit, const Vireo::unistring& value)
{
    const char16_t marker[] = { u'\u007F', digit };
    const size_t at = text.find(std::u16string_view(marker, 2));
    if (at != Vireo::unistring::npos)
        text.str().replace(at, 2, value.str());
}

}

// The search starts from whatever is active in the window at this moment, so the text or object to
// start from must be active already. Layout mode forces scope 1 and within 0, since its walk
// covers the objects of one layout; the former values are kept for the destructor to put back,
// because the settings live on after this object.
CFindReplace::CFindReplace(TNDocWindow& window, CFindReplaceData& settings)
    : m_window(window), m_settings(settings), m_layoutMode(window.GetUserMode() == DEV::kLayoutMode),
      m_savedState(window)
{
    // Entering the texts searched takes no undo steps of its own.
    if (m_layoutMode)
        m_undoGroup = std::make_unique<LMU_UndoGroup>(window);
    // Going on with the next record belongs to a search that a trigger interrupted. Without a
    // trigger state in the runtime the flag is cleared, as GetNextField would otherwise pass over
    // the rest of the current record.
    Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    if (!runtime || !runtime->FindTriggerState(false))
        m_settings.continueWithNextRecord = false;
    if (m_layoutMode) {
        m_savedScope = m_settings.scope;
        m_savedWithin = m_settings.within;
        m_settings.scope = 1;
        m_settings.within = 0;
    } else if (AcrossAllRecordsIsDisallowed()) {
        m_settings.scope = 1;
    }
    Initialize();
    // One step that undoes every replacement; dropped again when nothing
    // was replaced.
    if (m_undoGroup)
        (void)m_undoGroup->Begin(Vireo::kUndoText);
}

// Decides whether the search has to keep to the current record. A running find and replace script
// step is exempt, whichever sign its step ID has, and so is a view style other than 0. For the
// rest, IsStatusLocked decides.
bool CFindReplace::AcrossAllRecordsIsDisallowed() const
{
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    if (runtime && std::abs(int(runtime->GetCurrentStepID())) == kPerformFindReplaceStep)
        return false;
    // Flag 0x80 of the window model lets a search cross records all the same.
    if (m_window.GetViewStyle() != 0 || m_window.HasFlag(0x80))
        return false;
    return m_window.IsStatusLocked();
}

CFindReplace::~CFindReplace()
{
    if (m_layoutMode) {
        if (m_replacedSomething && m_undoGroup)
            m_undoGroup->SetChanged();
        m_settings.scope = m_savedScope;
        m_settings.within = m_savedWithin;
        // A text left selected is edited on with the text tool.
        if (LAY_IsEditingLayoutText(m_window))
            m_window.GetControlMgr().SetCurrentTool(kTextTool, false);
    }
}

// The walk

void CFindReplace::Initialize()
{
    // Runs in the constructor and again in DoReplaceAll after the user has confirmed. ResetObjects
    // has to come before the steps that read m_current, and RememberStartObjects comes last
    // because the steps in between may still change the position it records.
    m_savedState.Reset(m_window);
    m_done = false;
    m_recordLockCounted = false;
    m_countThisObject = true;
    ResetObjects(false);
    m_summary = {};
    if (m_layoutMode) {
        ActiveObject* active = BRWS_GetActive(m_window);
        if (m_current != LO::kNoObjectKey && HaveText()) {
            // The text is entered again, its edits stored, the selection kept.
            const uint32_t start = active->GetText()->GetSelectionStart();
            // Both ends are read before the text is left, because they are put back once the text
            // is entered again.
            const uint32_t end = active->GetText()->GetSelectionEnd();
            (void)active->ExitNonDataEntry();
            if (LAY_EnterLayoutText(m_window, m_current, false, true))
                ++m_failed;
            if (HaveText())
                BRWS_GetActive(m_window)->GetText()->SetSelection(start, end);
        } else if (const auto& layout = m_window.GetLayout()) {
            Vireo::FlagLayoutObjectVisitor selected;
            selected.SetFlag(LO::kSelected, true);
            const Vireo::LayoutObjectList objects = layout->GetObjectStore().GetObjects(selected);
            if (!objects.empty())
                m_current = objects.front()->GetKey();
        }
    } else {
        const bool searching = !m_settings.findText.empty();
        // The record and field the search starts in are counted here, since GetNextRecord and
        // GetNextField add only those they move to. With an empty find text nothing is searched
        // and both counts stay 0.
        m_summary.recordsSearched = searching && m_window.GetCurrentRowKey() ? 1 : 0;
        m_summary.fieldsSearched = searching && m_current != Vireo::LayoutObject::kNoObjectKey ? 1 : 0;
    }
    RememberStartObjects();
}

// True only for active text that belongs to a field or to a layout object. Callers rely on it:
// after a true result they use the active object and its text without testing the pointers again.
bool CFindReplace::HaveText() const
{
    const ActiveObject* active = BRWS_GetActive(m_window);
    return active && active->HasActiveText() && active->GetText()
        && (active->GetActiveOwner() == Vireo::ActiveObjectBase::kOwnerField
            || active->GetActiveOwner() == Vireo::ActiveObjectBase::kOwnerLayoutText);
}

// Takes the current position from the active object or, with reset true, clears it so that the
// next walk begins before the first object. Portal row 0 and repetition 1 are also the values a
// walk over a fresh record starts with.
void CFindReplace::ResetObjects(bool reset)
{
    const ActiveObject* active = BRWS_GetActive(m_window);
    const bool field = !reset && active && active->GetKind() == Vireo::ActiveObjectBase::kFieldObject;
    m_current = field ? active->GetObjectKey() : Vireo::LayoutObject::kNoObjectKey;
    m_portalRow = field && active->GetPortalKey() != Vireo::LayoutObject::kNoObjectKey ? active->GetPortalRow() : 0;
    m_repetition = field ? active->GetRepetition() : 1;
    if (!reset && active && active->HasActiveText() && active->GetActiveOwner() == Vireo::ActiveObjectBase::kOwnerLayoutText)
        m_current = active->GetObjectKey();
}

void CFindReplace::GetTextOffsets()
{
    if (HaveText()) {
        const XInteractiveText* text = BRWS_GetActive(m_window)->GetText();
        m_matchStart = std::min(text->GetSelectionStart(), text->GetSelectionEnd());
        m_matchEnd = std::max(text->GetSelectionStart(), text->GetSelectionEnd());
    } else if (m_layoutMode && GetLayoutData()) {
        // No text is being edited, so all of it still lies ahead. A text of 12 characters is
        // searched forward from 0, and backward from 12 - 1 = 11, its last character.
        m_matchStart = m_matchEnd = Backward() ? uint32_t(m_search.size()) : 0;
    } else {
        m_matchStart = m_matchEnd = kNone;
    }
    // A selected match is not found again.
    m_searchPos = Backward() ? m_matchStart - 1 : m_matchEnd;
}

// Notes where the walk begins, for StopWrap and for the caret in DoStatus. With a selection from 4
// to 7, a forward search stores low 4 and high 7, a backward one low 7 and high 4. So m_startHigh
// is the edge from which the search sets out.
void CFindReplace::RememberStartObjects()
{
    GetTextOffsets();
    m_startObject = m_current;
    m_startPortalRow = m_portalRow;
    m_startRepetition = m_repetition;
    m_startLow = Backward() ? m_matchEnd : m_matchStart;
    m_startHigh = Backward() ? m_matchStart : m_matchEnd;
    m_startRecord = m_window.GetCurrentRowKey();
    m_wrapped = false;
}

// Leaves the current object and moves to the next one to search. A true result with error set
// means that the object could not be left, so a caller has to test the error as well as the
// result, as DoFind does.
bool CFindReplace::GetNextObject(Vireo::Error& error)
{
    // The walk holds window updates back until it ends; a freeze already
    // in force is left as it was.
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_window.GetScriptRuntime());
    const bool frozen = runtime && runtime->IsWindowUpdatingFrozen();
    if (runtime && !frozen)
        runtime->SetWindowUpdatingFrozen(true, true);
    // The destructor lifts the freeze on every return path below, but only if this call imposed
    // it.
    struct Thaw {
        DSScriptRuntimeBase* runtime;
        bool frozen;
        ~Thaw()
        {
            if (runtime && !frozen)
                runtime->SetWindowUpdatingFrozen(false, false);
        }
    } thaw { runtime, frozen };
    m_countThisObject = true;
    error = {};
    if (m_layoutMode)
        return GetNextLayoutObject();
    error = m_window.GetDataEntryModel().ExitObject(true);
    if (error)
        return true;
    // The remaining fields of this record come first. GetNextRecord is tried only when
    // GetNextField finds no further one.
    return GetNextField() || GetNextRecord(error);
}

bool CFindReplace::GetNextField()
{
    // The search was interrupted while it was leaving this record, whose fields are done, so the
    // walk passes straight on to GetNextRecord.
    if (m_settings.continueWithNextRecord)
        return false;
    const auto& layout = m_window.GetLayout();
    // The walk moves on copies and writes the members back only for a field it accepts, so objects
    // it passes over do not disturb the current position.
    int64_t portalRow = m_portalRow;
    int16_t repetition = m_repetition;
    Key key = m_current;
    const uint8_t navigation = Backward() ? Vireo::DataEntryModel::kNavigateBackward : Vireo::DataEntryModel::kNavigateForward;
    while (layout && m_window.GetDataEntryModel().GetNextObject(portalRow, key, repetition, navigation)) {
        const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(key));
        Vireo::DBFieldDefinition def;
        uint64_t alias = 0;
        const uint64_t id = !field ? 0
            : field->GetOwningPortal() ? Vireo::ActiveObjectBase::ResolvePortalField(m_window, *field, alias, def)
                                       : Vireo::ActiveObjectBase::ResolveField(m_window, *field, def);
        // A container has no text to search. A field that resolves to no ID is still stopped at
        // and counted; the walk in PrefilterRecords follows the same rule, or the totals for
        // skipped records would differ from those for visited ones.
        if (!field || (id && def.dataType == Vireo::DBDataType::kContainer))
            continue;
        // A search within one field still steps through all the objects, but accepts only the
        // position it started at. On another record that is the same field again.
        if (m_settings.within == 1 && (key != m_startObject || portalRow != m_startPortalRow || repetition != m_startRepetition))
            continue;
        m_current = key;
        m_portalRow = portalRow;
        m_repetition = repetition;
        ++m_summary.fieldsSearched;
        return true;
    }
    // Puts the position back on the start field. This matters after GetNextRecord has cleared it,
    // because GetData reads whatever m_current names.
    if (m_settings.within == 1) {
        m_current = m_startObject;
        m_portalRow = m_startPortalRow;
        m_repetition = m_startRepetition;
    }
    return false;
}

bool CFindReplace::GetNextRecord(Vireo::Error& error)
{
    m_recordLockCounted = false;
    m_settings.continueWithNextRecord = false;
    error = {};
    if (m_settings.scope == 1)
        return false;
    // A pending trigger ends this walk but not the search: the flag set here makes the resumed
    // search begin with the next record. Any other error just ends the walk and is handed to the
    // caller.
    if ((error = m_window.GetDataEntryModel().ExitObject(true))) {
        if (error.Code() == kTriggerPending)
            m_settings.continueWithNextRecord = true;
        return false;
    }
    const int64_t target = NextRecordToSearch(m_window.GetCursor() + (Backward() ? -1 : 1));
    // A move that SelectRow refuses ends the walk quietly: the method returns false while error
    // stays empty, which DoFind takes as the regular end.
    const bool moved = !m_window.GetDataEntryModel().SelectRow(target);
    if (moved) {
        ResetObjects(true);
        ++m_summary.recordsSearched;
    } else {
        m_countThisObject = false;
    }
    // The result is ignored on purpose. A record without a field to search is still a successful
    // move; GetData then finds nothing to read and DoFind goes on to the next record.
    if (moved)
        GetNextField();
    return moved;
}

// Works out in one go which records can hold a match, so that NextRecordToSearch can pass over the
// others without selecting them. It returns false wherever the outcome could differ from a walk
// record by record. The full walk then takes over, so a refusal costs time but loses no match and
// no count.
bool CFindReplace::PrefilterRecords()
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
    if (m_prefilterTried) {
        // A set whose records moved is walked record by record.
        if (m_prefiltered && (!rows || rows->GetDBRowSet().GetOrderStamp() != m_holdingOrder
                || rows->GetRowCount() != m_holdingCount))
            m_prefiltered = false;
        return m_prefiltered;
    }
    // Set before the tests below, so that a refusal too holds until DoFindReplace clears the mark
    // for the next operation.
    m_prefilterTried = true;
    m_prefiltered = false;
    const auto& layout = m_window.GetLayout();
    // Only a browse-mode walk over every field of records whose fields are
    // the layout's own stored texts can be answered by the file; a script
    // run as a record loads must see each record.
    if (m_everyRecord || !rows || !layout || m_layoutMode || m_window.GetUserMode() != DEV::kBrowseMode
        || m_settings.within != 0 || m_settings.findText.empty())
        return false;
    if (const Vireo::ScriptTrigger* load = layout->GetScriptTrigger(Vireo::ScriptTrigger::kOnRecordLoad, false))
        if (load->HasScript())
            return false;
    // A condition may hide an object on one record and show it on another:
    // their walks would differ from this one's.
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (const auto& object : store.GetAllObjects())
        if (!object->GetHideCondition().empty())
            return false;
    const Vireo::DataEntryModel& model = m_window.GetDataEntryModel();
    const uint8_t navigation = Backward() ? Vireo::DataEntryModel::kNavigateBackward : Vireo::DataEntryModel::kNavigateForward;
    // The fields the walk reads: the record's own, and each portal's in
    // its related records.
    struct Portal {
        const Vireo::PortalLayoutObject* object;
        std::vector<uint64_t> fields;
    };
    std::vector<uint64_t> fields;
    std::vector<Portal> portals;
    // Yields portals.size() for a portal that has not been collected yet, which is how the walk
    // below knows that it must add one.
    const auto placeOf = [&](const Vireo::PortalLayoutObject* portal) {
        return size_t(std::find_if(portals.begin(), portals.end(), [&](const Portal& p) { return p.object == portal; })
            - portals.begin());
    };
    // The fields a record's walk counts (as GetNextField does; a field that
    // resolves to none reads no value) when its portals have the rows given.
    const auto walk = [&](const std::vector<int64_t>& shown, bool collect) {
        // Tells the model how many rows to assume for a portal. A portal that is not collected, or
        // has no entry in shown, counts as having no rows.
        const auto rowsOf = [&](const Vireo::PortalLayoutObject& portal) {
            const size_t at = placeOf(&portal);
            return at < shown.size() ? shown[at] : 0;
        };
        int64_t counted = 0;
        int64_t portalRow = 0;
        int16_t repetition = 1;
        Key key = Vireo::LayoutObject::kNoObjectKey;
        while (model.GetNextObject(portalRow, key, repetition, navigation, rowsOf)) {
            const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(store.GetObject(key));
            if (!field)
                continue;
            const auto* portal = static_cast<const Vireo::PortalLayoutObject*>(field->GetOwningPortal());
            Vireo::DBFieldDefinition def;
            uint64_t alias = 0;
            const uint64_t id = portal ? Vireo::ActiveObjectBase::ResolvePortalField(m_window, *field, alias, def)
                                       : Vireo::ActiveObjectBase::ResolveField(m_window, *field, def);
            if (id && def.dataType == Vireo::DBDataType::kContainer)
                continue;
            // Counted before duplicates are dropped. A field placed twice on the layout is
            // searched twice on each record, but the file needs to be asked about it only once.
            ++counted;
            if (!collect)
                continue;
            std::vector<uint64_t>* into = &fields;
            if (portal) {
                if (placeOf(portal) == portals.size())
                    portals.push_back({ portal, {} });
                into = &portals[placeOf(portal)].fields;
            }
            if (id && std::find(into->begin(), into->end(), id) == into->end())
                into->push_back(id);
        }
        return counted;
    };
    // Walked with no related rows, a portal's fields are each stepped once.
    const int64_t counted = walk({}, true);
    // A filtered portal shows what its formula lets through; a replacement
    // may move related records to another record.
    if (!portals.empty() && m_settings.operation != FindReplaceType::kFind)
        return false;
    for (const Portal& p : portals)
        if ((p.object->GetPortalFlags() & Vireo::PortalLayoutObject::kFilterRecords) && !p.object->GetFilterCalcText().empty())
            return false;
    Vireo::DBRowSet& set = rows->GetDBRowSet();
    std::vector<int64_t> holding;
    // An error from the file's own search gives up the shortcut, not the operation.
    if (Vireo::DBTextSearch::PlacesHolding(set, fields, m_settings.findText, !m_settings.matchCase, holding))
        return false;
    // The records with related rows, each with its portals' rows.
    std::map<int64_t, std::vector<int64_t>> shownAt;
    for (size_t p = 0; p < portals.size(); ++p) {
        const uint64_t relationship = portals[p].object->GetRelationship(m_window);
        // Without a relationship no record has rows in the portal.
        if (!relationship)
            continue;
        std::vector<Vireo::DBTextSearch::Related> related;
        if (Vireo::DBTextSearch::RelatedHolding(set, relationship, portals[p].fields, m_settings.findText,
                !m_settings.matchCase, related))
            return false;
        // A portal may start at a later row. With first row 3 and 5 related records, 2 lie before
        // it and 3 rows are shown. A first row below 1 is treated as 1.
        const int64_t before = std::max<int16_t>(1, portals[p].object->GetFirstRow()) - 1;
        for (const auto& r : related)
            if (const int64_t shown = r.count - before; shown > 0) {
                // A record with portal rows is listed even when none of them holds the text,
                // because its field count differs from that of a record without rows. The resize
                // gives its other portals 0 rows until their turn comes.
                auto& rowsOf = shownAt[r.place];
                rowsOf.resize(portals.size());
                rowsOf[p] = shown;
                if (r.holding)
                    holding.push_back(r.place);
            }
    }
    // Each row of a portal steps through all its fields, so a walk counts
    // what it counts with one row in each portal that has rows, and a
    // portal's fields once more for each further row.
    std::vector<int64_t> perRow(portals.size(), -1);
    // Walks are costly, so each combination of portals with and without rows is walked once and
    // its count reused for all records that share it.
    std::map<std::vector<bool>, int64_t> withRows;
    const auto fieldsOf = [&](const std::vector<int64_t>& shown) {
        std::vector<bool> some(shown.size());
        std::vector<int64_t> ones(shown.size());
        for (size_t p = 0; p < shown.size(); ++p) {
            some[p] = shown[p] > 0;
            ones[p] = some[p] ? 1 : 0;
        }
        auto [at, fresh] = withRows.try_emplace(some, 0);
        if (fresh)
            at->second = walk(ones, false);
        // If the walk with one row in each filled portal counts 10 fields and a further row of one
        // portal adds 4, a record with 3 rows in that portal counts 10 + 2 * 4 = 18.
        int64_t n = at->second;
        for (size_t p = 0; p < shown.size(); ++p)
            if (shown[p] > 1) {
                // A negative value marks a portal that has not been measured. The cost of a
                // further row is the difference between a walk with two rows in this portal and
                // one with a single row.
                if (perRow[p] < 0) {
                    std::vector<int64_t> two = ones;
                    two[p] = 2;
                    perRow[p] = walk(two, false) - at->second;
                }
                n += (shown[p] - 1) * perRow[p];
            }
        return n;
    };
    // The map hands over its places in rising order, which the lower_bound in NextRecordToSearch
    // depends on.
    m_fieldsAt.clear();
    for (const auto& [place, shown] : shownAt)
        m_fieldsAt.emplace_back(place, fieldsOf(shown));
    // The record the walk leaves may hold values not stored yet.
    holding.push_back(m_window.GetCursor());
    // The binary search in NextRecordToSearch needs rising order. Duplicates arise when a record
    // matches in its own fields as well as in a portal, or is the current one besides.
    std::sort(holding.begin(), holding.end());
    holding.erase(std::unique(holding.begin(), holding.end()), holding.end());
    // The cursor added above can be negative, which names no place. Once the list is sorted and
    // free of duplicates, such a value can only stand in front.
    if (!holding.empty() && holding.front() < 0)
        holding.erase(holding.begin());
    m_holding = std::move(holding);
    // Later calls compare the set with these two values. Once either differs, the stored places
    // may name other records and the shortcut is dropped.
    m_holdingOrder = set.GetOrderStamp();
    m_holdingCount = rows->GetRowCount();
    // The value -1 matches no target, because NextRecordToSearch compares only places from 0 up.
    m_startPlace = m_startRecord ? rows->IndexOf(m_startRecord) : -1;
    m_fieldsPerRecord = counted;
    m_prefiltered = true;
    return true;
}

// Returns the next place that has to be visited and adds the records it passes over to the
// summary. With 10 records, text held at places 2 and 7 and the start elsewhere, a forward target
// of 3 counts places 3 to 6 and returns 7, which GetNextRecord then counts itself. The start
// record is a stop as well, since StopWrap has to see the walk come back to it. A target outside
// the set is returned unchanged.
int64_t CFindReplace::NextRecordToSearch(int64_t target)
{
    if (!PrefilterRecords())
        return target;
    const int64_t step = Backward() ? -1 : 1;
    // The last record is searched: the walk ends there as it would have.
    const int64_t last = Backward() ? 0 : m_holdingCount - 1;
    while (target >= 0 && target < m_holdingCount && target != last && target != m_startPlace
        && !std::binary_search(m_holding.begin(), m_holding.end(), target)) {
        ++m_summary.recordsSearched;
        // A pair with count 0 sorts no later than the entry for the same place, so lower_bound
        // lands on that entry if there is one. A record without an entry shows no portal rows and
        // counts m_fieldsPerRecord.
        const auto at = std::lower_bound(m_fieldsAt.begin(), m_fieldsAt.end(), std::pair<int64_t, int64_t>(target, 0));
        m_summary.fieldsSearched += at != m_fieldsAt.end() && at->first == target ? at->second : m_fieldsPerRecord;
        target += step;
    }
    return target;
}

// Moves to the next object that carries layout text, in the order of the store. Without a current
// object the walk enters at the first object, or at the last one when going backward.
bool CFindReplace::GetNextLayoutObject()
{
    const Vireo::LayoutObjectList objects = LayoutObjects(m_window);
    if (objects.empty())
        return false;
    const ptrdiff_t count = ptrdiff_t(objects.size());
    const ptrdiff_t step = Backward() ? -1 : 1;
    ptrdiff_t at = Backward() ? count - 1 : 0;
    if (m_current != LO::kNoObjectKey) {
        // HandleTextInsert notes the object's index before the object can vanish. If the object at
        // 4 is gone, its successor now stands at 4, so a forward walk goes on at 4 and a backward
        // one at 3.
        const ptrdiff_t found = PlaceOf(objects, m_current);
        // An object a replacement removed leaves its place to the next.
        at = found < count ? found + step : Backward() ? ptrdiff_t(m_layoutIndex) - 1 : ptrdiff_t(m_layoutIndex);
    }
    for (; at >= 0 && at < count; at += step)
        if (HasLayoutText(*objects[size_t(at)])) {
            m_current = objects[size_t(at)]->GetKey();
            return true;
        }
    // With the key cleared, the next call starts over from the end of the list where the direction
    // begins.
    m_current = LO::kNoObjectKey;
    return false;
}

// Numbers the entries in the order a forward walk meets them, so that two positions can be
// compared. The portal row is ignored for a field outside a portal. The result is -1 when the walk
// does not meet the entry.
int CFindReplace::EntryIndex(Key key, int64_t row, int16_t rep) const
{
    int64_t portalRow = 0;
    int16_t repetition = 1;
    Key k = Vireo::LayoutObject::kNoObjectKey;
    for (int i = 0; m_window.GetDataEntryModel().GetNextObject(portalRow, k, repetition, Vireo::DataEntryModel::kNavigateForward); ++i)
        if (k == key && repetition == rep && (portalRow == row || !IsPortalField(key)))
            return i;
    return -1;
}

bool CFindReplace::AtStartObject() const
{
    return m_current == m_startObject && m_portalRow == m_startPortalRow && m_repetition == m_startRepetition;
}

bool CFindReplace::IsPortalField(Key key) const
{
    const auto& layout = m_window.GetLayout();
    const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    return object && object->GetOwningPortal();
}

// Tells whether a wrapped walk has reached or passed the object it began at. Passing counts too,
// because the walk need not stop at that very object again. A start that is not in the order
// counts as reached: a search begun without an object has nothing left in front of its start.
bool CFindReplace::ReturnedToStartObject() const
{
    if (AtStartObject())
        return true;
    if (m_layoutMode) {
        const Vireo::LayoutObjectList objects = LayoutObjects(m_window);
        const ptrdiff_t count = ptrdiff_t(objects.size());
        const ptrdiff_t current = PlaceOf(objects, m_current), start = PlaceOf(objects, m_startObject);
        return current == count || start == count || current >= start;
    }
    const int current = EntryIndex(m_current, m_portalRow, m_repetition);
    const int start = EntryIndex(m_startObject, m_startPortalRow, m_startRepetition);
    return current < 0 || start < 0 || current >= start;
}

// Prepares the second pass of a search in direction all, from the beginning up to the starting
// point. Every other direction returns at once with m_done still set, and so DoFind ends there.
void CFindReplace::SetupWrap()
{
    if (m_settings.direction != FindReplaceType::kAll)
        return;
    if (m_settings.scope == 0)
        m_window.GetDataEntryModel().SelectRow(0);
    m_searchPos = 0;
    m_matchStart = m_matchEnd = kNone;
    if (m_settings.within == 0) {
        // The field the search started in has been counted once and the second pass will count it
        // again, so one is taken off in advance.
        if (!m_layoutMode && m_startObject != Vireo::LayoutObject::kNoObjectKey)
            --m_summary.fieldsSearched;
        m_current = Vireo::LayoutObject::kNoObjectKey;
        m_portalRow = 0;
        m_repetition = 1;
    }
    m_done = false;
    m_wrapped = true;
}

// Ends the second pass once it is back where the search began. If the caret stood at 10, a match
// from 4 to 8 is still new, whereas one from 9 to 12 reaches beyond 10 and ends the walk. DoFind
// passes true for passedEnd when the object has no further match to offer; back at the start field
// of the start record, that ends the walk too.
bool CFindReplace::StopWrap(bool passedEnd)
{
    if (!m_wrapped)
        return false;
    const uint32_t s = m_startHigh;
    const bool beforeStart = m_matchStart < s && s != kNone && m_matchEnd <= s;
    bool stop = false;
    if (m_layoutMode)
        stop = ReturnedToStartObject() && !beforeStart;
    else if (m_settings.scope == 1 && m_settings.within == 1)
        stop = !beforeStart;
    else if (m_window.GetCurrentRowKey() == m_startRecord && ReturnedToStartObject())
        stop = !beforeStart || passedEnd;
    if (!stop)
        return false;
    // The match the wrapped walk stops at is not reported.
    if (m_matchEnd != m_matchStart)
        --m_summary.found;
    return true;
}

// Matching

void CFindReplace::SetSearchText(const Vireo::unistring& text, uint32_t position)
{
    m_search = text;
    m_searchPos = position;
    m_matchStart = m_matchEnd = kNone;
}

// Loads the current object's text into m_search; false means there is nothing to search in it. If
// the object is being edited, its live text is taken instead of the stored value, since it may
// hold changes not stored yet and DoSelection applies the match positions to that same text.
bool CFindReplace::GetData()
{
    m_search = {};
    if (m_layoutMode)
        return GetLayoutData();
    if (m_current == Vireo::LayoutObject::kNoObjectKey)
        return false;
    const ActiveObject* active = BRWS_GetActive(m_window);
    const auto& layout = m_window.GetLayout();
    const auto* field = layout ? dynamic_cast<const Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(m_current)) : nullptr;
    const bool inPortal = field && field->GetOwningPortal();
    using AOB = Vireo::ActiveObjectBase;
    Vireo::DBFieldDefinition def;
    // A value the login may not see is not searched, so no match tells of it.
    if (field && m_window.GetUserMode() == DEV::kBrowseMode) {
        uint64_t alias = 0;
        const uint64_t id = inPortal ? AOB::ResolvePortalField(m_window, *field, alias, def) : AOB::ResolveField(m_window, *field, def);
        if (Vireo::IsFieldValueHidden(m_window, id, alias))
            return false;
    }
    if (HaveText() && active->GetObjectKey() == m_current && active->GetRepetition() == m_repetition
        && (!inPortal || active->GetPortalRow() == m_portalRow)) {
        m_search = active->GetText()->GetString();
        return !m_search.empty();
    }
    Vireo::DBData value;
    if (m_window.GetUserMode() == DEV::kBrowseMode && field) {
        // A portal's field is read in the related record of its row.
        const Vireo::Error e = inPortal ? AOB::ReadPortalField(m_window, *field, m_portalRow, m_repetition, value)
                                        : AOB::ReadField(m_window, AOB::ResolveField(m_window, *field, def), m_repetition, value);
        // Code 1 and a portal row without a record are taken as an empty value. Other errors count
        // the field as failed, though the walk goes on.
        if (e.Code() > 1 && e.Code() != kNoRecord)
            CountFailed();
    }
    m_search = value.GetAsText();
    return !m_search.empty();
}

bool CFindReplace::GetLayoutData()
{
    m_search = {};
    const auto& layout = m_window.GetLayout();
    const LO* object = layout ? layout->GetObjectStore().GetObject(m_current) : nullptr;
    if (!object)
        return false;
    const ActiveObject* active = BRWS_GetActive(m_window);
    // Text being edited is searched as it stands.
    if (HaveText() && active->GetObjectKey() == m_current)
        m_search = active->GetText()->GetString();
    else if (HasLayoutText(*object) || object->GetKind() == LO::kTabPanel) {
        // GetNextLayoutObject does not stop at tab panels, so the text of one is read here only
        // when the search starts at it.
        if (Vireo::ITextFlags::Of(*object) & Vireo::ITextFlags::kExpanded)
            m_search = Vireo::GetExpandedText(*object);
        else
            Vireo::IExtendedData::GetText(*object, m_search);
    }
    return !m_search.empty();
}

// Finds the next occurrence, whole word or not, and moves m_searchPos beyond it so that matches do
// not overlap. Forward, "aa" in "aaaa" is found at 0 and at 2. Backward with 3 characters to find,
// a match at 5 puts the next position at 2; a match at 2 leaves no room for another, and the
// position becomes kNone.
bool CFindReplace::FindPattern()
{
    const Vireo::TextBuffer buffer(m_search);
    const std::u16string_view what = m_settings.findText.str();
    const uint32_t length = uint32_t(what.size());
    m_matchStart = Backward() ? buffer.FindPrevLiteral(what, m_searchPos, !m_settings.matchCase)
                              : buffer.FindLiteral(what, m_searchPos, !m_settings.matchCase);
    if (m_matchStart == kNone)
        return false;
    m_matchEnd = m_matchStart + length;
    if (Backward())
        m_searchPos = m_matchStart < length ? kNone : m_matchStart - length;
    else
        m_searchPos = m_matchStart + length;
    return true;
}

// Both neighbours of the match must be separators or the ends of the text. In "concat the cat",
// the match for "cat" at 3 fails because of the letter before it, while the one at 11 passes: a
// space stands before it and the text ends after it.
bool CFindReplace::ConsiderAsWholeWord() const
{
    const size_t length = m_search.size();
    if (m_matchStart == 0 && m_matchEnd >= length)
        return true;
    const bool left = m_matchStart == 0 || IsSeparator(m_search[m_matchStart - 1]);
    const bool right = m_matchEnd >= length || IsSeparator(m_search[m_matchEnd]);
    return left && right;
}

// Repeats FindPattern until a match passes the whole word test, and counts only that one. When
// nothing is left both positions become kNone; as they are equal, StopWrap takes nothing off the
// count.
bool CFindReplace::FindMatch()
{
    bool found = FindPattern();
    while (found && m_settings.wholeWord && !ConsiderAsWholeWord())
        found = FindPattern();
    if (!found) {
        m_matchStart = m_matchEnd = kNone;
        return false;
    }
    ++m_summary.found;
    return true;
}

// Checks that the selection is itself a match, since the user may have moved it after the last
// find. FindLiteral can also report a later occurrence, so its result has to equal the start of
// the selection. When case is ignored, a selected "Cat" passes for "cat".
bool CFindReplace::VerifyString() const
{
    const XInteractiveText* text = HaveText() ? BRWS_GetActive(m_window)->GetText() : nullptr;
    if (!text)
        return false;
    const uint32_t start = std::min(text->GetSelectionStart(), text->GetSelectionEnd());
    const uint32_t end = std::max(text->GetSelectionStart(), text->GetSelectionEnd());
    if (end - start != m_settings.findText.size())
        return false;
    const Vireo::TextBuffer buffer(text->GetString());
    return buffer.FindLiteral(m_settings.findText.str(), start, !m_settings.matchCase) == start;
}

// Counts the current object as failed once, however many of its matches are refused. GetNextObject
// allows counting again when it moves on.
void CFindReplace::CountFailed()
{
    if (!m_countThisObject)
        return;
    ++m_failed;
    m_countThisObject = false;
}

// Counts the current record as locked once, even if several of its fields are refused.
// GetNextRecord clears the mark.
void CFindReplace::CountLocked()
{
    if (m_recordLockCounted)
        return;
    ++m_locked;
    m_recordLockCounted = true;
}

// Enters the current object and selects the match in it. Outside layout mode only edit boxes,
// drop-down lists and calendars are entered. A match in a field of another display type keeps the
// initial kNoDataAccess, is counted as failed, and DoFind searches on.
Vireo::Error CFindReplace::DoSelection()
{
    const auto& layout = m_window.GetLayout();
    const auto* field = layout ? dynamic_cast<const Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(m_current)) : nullptr;
    using F = Vireo::FieldLayoutObject;
    Vireo::Error result(kNoDataAccess);
    if (m_layoutMode) {
        result = LAY_EnterLayoutText(m_window, m_current, false, true);
        DocViewController* controller = m_window.GetDocViewController();
        LayoutView* view = controller ? controller->GetLayoutView() : nullptr;
        if (auto* object = view ? dynamic_cast<LayoutObjectView*>(view->GetView(m_current, 1, false)) : nullptr)
            if (LayoutObjectBehavior* behavior = object->GetBehavior())
                behavior->BecomeActive(nullptr);
    } else if (field && (field->GetDisplayType() == F::kEditBox || field->GetDisplayType() == F::kDropDownList
            || field->GetDisplayType() == F::kCalendar))
        result = m_window.GetDataEntryModel().GotoObject(m_current, m_repetition, m_portalRow);
    if (!result) {
        if (XInteractiveText* text = HaveText() ? BRWS_GetActive(m_window)->GetText() : nullptr)
            text->SetSelection(m_matchStart, m_matchEnd);
        if (auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView()))
            view->ScrollActiveViewToVisible(true);
        return result;
    }
    if (m_layoutMode)
        return result;
    if (IsLockConflict(result.Code()))
        CountLocked();
    else if (result.Code() != kTriggerPending)
        CountFailed();
    return result;
}

// The operations

Vireo::Error CFindReplace::Possible()
{
    // The first rule that applies decides the error. It is shown here, because DoFindReplace
    // returns on it without reaching Report.
    Vireo::Error e;
    const int16_t mode = m_window.GetUserMode();
    const auto& layout = m_window.GetLayout();
    if (layout && layout->GetLayoutAccess() < Vireo::TNLayout::kViewOnly)
        e = Vireo::Error(mode == DEV::kLayoutMode ? kNoLayoutAccess : kNoDataAccess);
    else if (mode == DEV::kPreviewMode)
        e = Vireo::Error(kNoDataAccess);
    else if (m_settings.within == 1) {
        const ActiveObject* active = BRWS_GetActive(m_window);
        if (active && active->GetKind() == Vireo::ActiveObjectBase::kFieldObject
            && active->GetFieldDefinition().dataType == Vireo::DBDataType::kContainer)
            e = Vireo::Error(kWithinContainer);
        else if (!HaveText())
            e = Vireo::Error(kNoActiveField);
    }
    TNError::HandleError(TNError(e));
    return e;
}

Vireo::Error CFindReplace::DoFindReplace()
{
    if (Vireo::Error e = Possible())
        return e;
    // What the file answers holds for this operation only.
    m_prefilterTried = m_prefiltered = false;
    m_task = std::make_unique<Vireo::Task>(&TNTaskHandler::GetDefaultHandler(), kFindReplaceTask, true);
    m_task->Begin();
    m_failed = m_locked = 0;
    Vireo::Error result;
    switch (m_settings.operation) {
    case FindReplaceType::kFind:
        result = DoFind();
        // Objects that could not be selected do not make a plain find fail, so the counts are
        // cleared before Report could turn them into an error.
        m_failed = m_locked = 0;
        break;
    case FindReplaceType::kReplaceAndFind:
        result = DoReplaceAndFind();
        break;
    case FindReplaceType::kReplace:
        result = DoReplaceText();
        m_failed = m_locked = 0;
        break;
    case FindReplaceType::kReplaceAll:
        result = DoReplaceAll();
        break;
    default:
        break;
    }
    if (result.Code() == kTriggerPending)
        if (Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime())
            runtime->CaptureActiveState(m_savedState);
    if (ActiveObject* active = BRWS_GetActive(m_window))
        active->ResetUndo(0);
    // The task has to end before Report, which may open an alert or the status dialog.
    m_task.reset();
    Report(result);
    return result;
}

// Searches on from the current position until a match is selected, an error stops it or the walk
// is over. When it returns without an error, m_done tells the cases apart: false means that a
// match is selected, true that there is none left.
Vireo::Error CFindReplace::DoFind()
{
    Vireo::Error result;
    m_done = m_settings.findText.empty();
    if (m_done)
        return result;
    bool stop = false;
    bool moved = false;
    do {
        // The user cancelled the task.
        if (m_task && !m_task->Continue()) {
            m_done = true;
            break;
        }
        if (GetData()) {
            // In the first object m_searchPos still lies behind the selection or the last match,
            // so a repeated find continues inside the same text. Objects reached later are
            // searched from their near end.
            if (moved)
                SetSearchText(m_search, Backward() ? uint32_t(m_search.size()) : 0);
            while (FindMatch() && !(stop = StopWrap(false))) {
                // A match that cannot be selected does not end the search. The loop tries the next
                // one in this text, and GetNextObject clears the error when it moves on.
                result = DoSelection();
                if (!result || result.Code() == kTriggerPending)
                    return result;
            }
        }
        // A walk that stopped at a match has taken that match back already.
        if (!stop)
            stop = StopWrap(true);
        moved = true;
        // Leaving the object failing for another reason than a cancel or a
        // trigger ends the walk with that error rather than trying again.
        m_done = stop || !GetNextObject(result) || result.Code() == kCancelled || bool(result);
        if (result.Code() == kTriggerPending)
            return result;
        // The walk has come to its end without an error. SetupWrap may now start the second pass
        // by clearing m_done, and since it also sets m_wrapped, a third pass cannot follow.
        if (!result && m_done && !m_wrapped) {
            SetupWrap();
            // The wrapped walk starts at the first object of the layout.
            if (m_layoutMode && !m_done)
                GetNextLayoutObject();
        }
    } while (!m_done);
    return result;
}

// Replaces the selection if it is a match. Any other selection, or an empty find text, is left
// alone without an error, which is why DoReplaceAll can call this before its first find.
Vireo::Error CFindReplace::DoReplaceText()
{
    if (!HaveText())
        return {};
    ActiveObject* active = BRWS_GetActive(m_window);
    if (!active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify)) {
        if (!VerifyString() || m_settings.findText.empty())
            return {};
        return HandleTextInsert();
    }
    // In layout mode each refused replacement counts.
    if (m_layoutMode)
        ++m_failed;
    else
        CountFailed();
    return active->GrabWriteAccess(false, true);
}

// A text of 100 characters with 10 selected and 25 to insert would grow to 115. The sum is taken
// in 64 bits so that it cannot wrap, and the result has to stay below the largest 32-bit value
// because positions in the text are 32-bit numbers. The min keeps the subtraction from going below
// zero.
bool CFindReplace::ReplacementFits(uint32_t length, uint32_t selected, uint64_t replacement)
{
    const uint64_t after = uint64_t(length) - std::min(selected, length) + replacement;
    return after < 0xFFFFFFFFull;
}

Vireo::Error CFindReplace::HandleTextInsert()
{
    ActiveObject* active = BRWS_GetActive(m_window);
    XInteractiveText* text = active->GetText();
    const uint32_t s = std::min(text->GetSelectionStart(), text->GetSelectionEnd());
    const uint32_t e = std::max(text->GetSelectionStart(), text->GetSelectionEnd());
    if (!ReplacementFits(text->GetLength(), e - s, m_settings.replaceText.size())) {
        // Ends the whole walk. The length is tested before write access is requested, so the text
        // is still untouched at this point.
        m_done = true;
        return Vireo::Error(kTextTooLong);
    }
    // Write access has to be granted before anything is inserted. An insertion that fails gives no
    // code of its own and is reported as kNoDataAccess.
    Vireo::Error result = active->GrabWriteAccess(true, true);
    if (!result && !active->InsertText(m_settings.replaceText, 0))
        result = Vireo::Error(kNoDataAccess);
    if (IsLockConflict(result.Code())) {
        CountLocked();
        return result;
    }
    if (result) {
        if (!m_layoutMode)
            CountFailed();
        // The selection is put back, while m_searchPos stays beyond the match. The next find
        // therefore moves on instead of meeting the refused match again.
        text->SetSelection(s, e);
        return result;
    }
    m_replacedSomething = true;
    if (m_layoutMode) {
        // The replacement is stored in the object, which is entered again;
        // an object left without text is gone then.
        m_layoutIndex = size_t(PlaceOf(LayoutObjects(m_window), m_current));
        (void)LAY_EnterLayoutText(m_window, m_current, false, true);
        // Entering the object again may have replaced the active object and its text, so both
        // pointers are fetched anew. From here on text may be null.
        active = BRWS_GetActive(m_window);
        text = HaveText() ? active->GetText() : nullptr;
        if (text && text->GetLength() == 0) {
            (void)active->ExitNonDataEntry();
            text = nullptr;
        }
    }
    // Signed, because the text may shrink. Replacing 3 characters with 5 gives 2, and a match from
    // 10 to 13 then ends at 15; replacing 5 with 3 gives -2.
    const int64_t delta = int64_t(m_settings.replaceText.size()) - int64_t(m_settings.findText.size());
    m_matchEnd = uint32_t(int64_t(m_matchEnd) + delta);
    // A forward search goes on behind the inserted text. Without this, replacing "a" with "aa"
    // would keep finding its own result.
    m_searchPos = Backward() ? m_matchStart - 1 : m_matchEnd;
    // In the second pass a replacement in the start object lies in front of the starting point, so
    // that point moves along with the text. With a delta of 2, a start at 20 becomes 22, and
    // StopWrap still compares against the same character.
    if (m_wrapped && AtStartObject()) {
        m_startLow = uint32_t(int64_t(m_startLow) + delta);
        m_startHigh = uint32_t(int64_t(m_startHigh) + delta);
    }
    const uint32_t caret = Backward() ? s : uint32_t(s + m_settings.replaceText.size());
    if (text)
        text->SetSelection(caret, caret);
    ++m_summary.replaced;
    return {};
}

// An error from the replacement is shown at once and does not prevent the find. The counts are
// then cleared, so what remains comes from the find alone. It is turned into an error only when
// the find succeeds outside layout mode; otherwise the counts are cleared again and Report has
// nothing to add.
Vireo::Error CFindReplace::DoReplaceAndFind()
{
    TNError::HandleError(TNError(DoReplaceText()));
    m_failed = m_locked = 0;
    Vireo::Error result = DoFind();
    if (!result && !m_layoutMode)
        SetupConflictErrors(result);
    else
        m_failed = m_locked = 0;
    return result;
}

// Asks the user before everything is replaced, naming both texts, the fields and records covered,
// and the direction. Layout mode leaves out fields and records, as it searches neither. A script
// step that runs without a dialog counts as confirmed.
bool CFindReplace::Confirm()
{
    if (const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime(); runtime && runtime->IsStepWithoutDialog())
        return true;
    const bool find = m_window.GetUserMode() == DEV::kFindMode;
    const Vireo::unistring separator = XGetResString(kStrings, kSeparator);
    Vireo::unistring where;
    if (!m_layoutMode) {
        where.append(XGetResString(kStrings, m_settings.within == 1 ? kCurrentField : kAllFields).str());
        where.append(separator.str());
        where.append(XGetResString(kStrings, m_settings.scope == 1 ? (find ? kCurrentRequest : kCurrentRecord)
                                                                   : (find ? kAllRequests : kAllRecords)).str());
        where.append(separator.str());
    }
    where.append(XGetResString(kStrings, kOnLayout).str());
    const int16_t direction = m_settings.direction == FindReplaceType::kBackward ? kBackwardText
        : m_settings.direction == FindReplaceType::kAll ? kAllText : kForwardText;
    if (const Vireo::unistring d = XGetResString(kStrings, direction); !d.empty()) {
        where.append(separator.str());
        where.append(d.str());
    }
    Vireo::unistring message = XGetResString(kStrings, kConfirmMessage);
    ReplaceMarker(message, u'0', ForDisplay(m_settings.findText));
    ReplaceMarker(message, u'1', ForDisplay(m_settings.replaceText));
    ReplaceMarker(message, u'2', where);
    TNError::ErrorParamText(message);
    return TNError::ConfirmAlert(TNError(kConfirmReplaceAll)) == 1;
}

// Alternates replacing and finding: each round replaces the match that the previous DoFind
// selected, and the first round takes a selection that already is a match. The loop runs until
// m_done is set. A refused replacement does not end it, but a text that would grow too long does.
Vireo::Error CFindReplace::DoReplaceAll()
{
    if (!Confirm())
        return Vireo::Error(kCancelled);
    Initialize();
    Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    // No trigger runs while the replacements are made.
    const bool triggers = runtime && runtime->GetMasterTriggerSwitch();
    if (runtime)
        runtime->SetMasterTriggerSwitch(false);
    // Gives the trigger switch its former state back on every way out, so triggers that were off
    // before remain off.
    struct Restore {
        Vireo::ScriptRuntimeBase* runtime;
        bool triggers;
        ~Restore()
        {
            if (runtime)
                runtime->SetMasterTriggerSwitch(triggers);
        }
    } restore { runtime, triggers };
    m_window.InvalContentArea();
    Vireo::Error result;
    while (!m_done) {
        result = DoReplaceText();
        if (result.Code() == kTextTooLong)
            break;
        result = DoFind();
    }
    return result;
}

// Turns the counts of refusals into the operation's error. Outside layout mode locked records take
// precedence: with 2 locked and 1 failed the error is kRecordsLocked, but both numbers travel with
// it. Layout mode has one error for both and reports the larger count. With both counts at 0 the
// error passed in stays as it is.
void CFindReplace::SetupConflictErrors(Vireo::Error& error)
{
    if (m_layoutMode) {
        if (m_failed > 0 || m_locked > 0) {
            m_locked = std::max(m_failed, m_locked);
            error = Vireo::Error(kLayoutObjectsFailed);
        }
    } else if (m_locked > 0)
        error = Vireo::Error(kRecordsLocked);
    else if (m_failed > 0)
        error = Vireo::Error(m_window.GetUserMode() == DEV::kFindMode ? kFailedInFind : kFailedInBrowse);
    if (m_locked > 0 || m_failed > 0)
        error = Vireo::ErrorCount::Make(error.Code(), { m_locked, m_failed });
}

// Takes the error by value, so a conflict error added here reaches the user and m_reported but not
// the result DoFindReplace returns. It is added only when the walk is over; a find that stopped at
// a match leaves its counts out.
void CFindReplace::Report(Vireo::Error error)
{
    if (m_done)
        SetupConflictErrors(error);
    m_reported = error;
    TNError::HandleError(TNError(error));
    DoStatus(error);
}

// Does nothing while the search can still go on. At the end, a replace all shows its summary
// unless its script step runs without a dialog; the other operations, and such a step, just beep.
void CFindReplace::DoStatus(const Vireo::Error& error)
{
    if (!m_done)
        return;
    const Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    if (m_settings.operation == FindReplaceType::kReplaceAll && !(runtime && runtime->IsStepWithoutDialog()))
        CFindReplaceStatusDlog(m_window, m_summary, error).DoModal();
    else
        XSound::SysBeep(20);
    if (!HaveText()) {
        // With no text active the position is cleared, so the next find begins before the first
        // object.
        ResetObjects(true);
    } else if (m_settings.direction == FindReplaceType::kAll) {
        // A walk over everything leaves the caret where it started.
        XInteractiveText* text = BRWS_GetActive(m_window)->GetText();
        if (text->GetSelectionStart() == text->GetSelectionEnd() && m_startHigh != kNone) {
            // Replacements may have made the text shorter than the place where the search started,
            // so that place is held to the text's length.
            const uint32_t at = std::min(m_startHigh, text->GetLength());
            text->SetSelection(at, at);
        }
    }
    // The caret may have moved above, so the offsets are read again for the next find to start
    // from where it stands now.
    GetTextOffsets();
}

// Runs a find and replace script step. The step's options are stored in the application's shared
// settings, so they stay in force after the step.
Vireo::Error CFindReplace::DoScriptStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step)
{
    auto* window = dynamic_cast<TNDocWindow*>(runtime.GetWindow(true));
    if (!window)
        return Vireo::Error(kNoDataAccess);
    using Step = Vireo::TNScriptStep;
    // Starts from the lowest value and holds whatever is read to the range. For a setting that
    // runs from 0 to 1, a stored 5 becomes 1.
    auto number = [&step](uint16_t setting, int32_t lowest, int32_t highest) {
        int64_t n = lowest;
        step.GetNumericData(setting, n);
        return int32_t(std::clamp<int64_t>(n, lowest, highest));
    };
    // The result of the calculation is picked up from the runtime's scratch data. A calculation
    // that fails yields an empty text, and an empty find text makes DoFind end at once.
    auto text = [&runtime](uint16_t setting) {
        return runtime.SolveCalculation(setting) ? Vireo::unistring() : runtime.GetScratchData().GetAsText();
    };
    FindReplaceType options;
    options.operation = std::clamp<int32_t>(step.option, FindReplaceType::kFind, FindReplaceType::kReplaceAll);
    options.direction = number(Step::kDirection, FindReplaceType::kForward, FindReplaceType::kAll);
    options.scope = number(Step::kScope, 0, 1);
    options.within = number(Step::kWithin, 0, 1);
    options.matchCase = step.optionBits & Step::kMatchCase;
    options.wholeWord = step.optionBits & Step::kWholeWord;
    options.findText = text(Step::kValue);
    options.replaceText = text(Step::kReplaceText);
    CFindReplaceData& settings = CFindReplaceData::Application();
    settings.Set(options);
    // The object lives for this statement only, so its destructor has already put back the
    // settings that layout mode forces before the script goes on.
    const Vireo::Error result = CFindReplace(*window, settings).DoFindReplace();
    // An operation a trigger interrupted goes on when the trigger ends.
    return result.Code() == kTriggerPending ? Vireo::Error() : result;
}
