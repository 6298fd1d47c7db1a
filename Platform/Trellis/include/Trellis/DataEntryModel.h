#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ReplaceSettings.h"
#include "Trellis/TNStyle.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Vireo {

class DBCursor;
class DBData;
class DBField;
struct DBFieldSpec;
class TNWindowModel;
class PortalLayoutObject;

// Entering and leaving objects and records of a window in browse and find
// mode. The window creates the active object; this model decides when.
class DataEntryModel {
public:
    explicit DataEntryModel(TNWindowModel& window) : m_window(window) {}

    // Whether the field may take a value in a record (in a find request
    // with isRequest), seen through a layout of that data access (3 full,
    // 2 view only): error 201 when it may not, 102 for no such field.
    static Error CanModifyField(const DBField& field, int32_t layoutAccess, bool isRequest);
    // Appends the text of the cursor's record's values of the field from
    // the field specification's repetition to lastRep, a group separator (U+001D) between
    // repetitions; value is scratch space. The first failed read is the
    // answer (its repetition adds nothing).
    static Error AppendCellRange(const DBField& field, const DBFieldSpec& spec, int16_t lastRep,
        const DBCursor& cursor, DBData& value, unistring& text, uint16_t flags);

    ActiveObjectBase* GetActiveObject() const { return m_active.get(); }
    // Makes the object active (leaving the current one first, with its
    // edit kept). Error 3 outside browse and find mode, 108 for an object
    // the layout does not have or that takes no entry. An object in a
    // portal is entered in a portal row (1-based, the first without).
    Error GotoObject(LayoutObject::Key key, int16_t repetition = 1, int64_t portalRow = 0);
    // The same at a record (its offset from 1; the current one without)
    // and a portal row, for a click (event, handed on, not kept) or a
    // keyboard move. kNoObjectKey leaves the active object.
    Error GotoObject(LayoutObject::Key key, int16_t repetition, int64_t portalRow, std::optional<int64_t> rowOffset,
        const void* event, TNStyle::State state);
    // For tests: the next go-to or exit answers the code and changes
    // nothing; 3000 stands for a trigger script that must run first.
    void SetNextAnswer(int16_t code) { m_nextAnswer = code; }
    void SetNextAnswerTriggerPending(bool on) { SetNextAnswer(on ? 3000 : 0); }
    // Leaves the active object; with commit its edit is kept.
    Error ExitObject(bool commit);
    // Layout mode: an object entered by its own means (a text object edited
    // in place) becomes the active one; the caller has left the last.
    void AdoptActiveObject(std::unique_ptr<ActiveObjectBase> active) { m_active = std::move(active); }
    // Opens a popover of the layout (at a portal row, 0 for none), leaving
    // the active object first; 3000 while a trigger script must run first.
    // Error 108 for an object that is not a popover of the layout.
    Error OpenPopover(LayoutObject::Key popover, int64_t portalRow);
    // Closes the open popover, leaving an object inside it.
    Error ExitPopover(bool commit);
    int64_t GetPopoverRow() const { return m_popoverRow; }
    // Shows a panel of a tab control; error 108 for an object that is not a panel.
    Error SelectPanel(LayoutObject::Key panel);
    // The object after (or before) the active one in the entry order:
    // fields that take entry in the mode, top to bottom, then left to
    // right, wrapping around. kNoObjectKey when the layout has none.
    LayoutObject::Key NextObject(bool forward) const;
    Error GotoNextObject(bool forward);
    // Steps the key through the entry order without entering: 0x4C forward,
    // 0x48 backward; from kNoObjectKey the first (last) object. False past
    // the end (no wrap). The portal row and repetition are set for the
    // object found; each repetition of a repeating field is a step.
    static constexpr uint8_t kNavigateForward = 0x4C, kNavigateBackward = 0x48;
    bool GetNextObject(int64_t& portalRow, LayoutObject::Key& key, int16_t& repetition, uint8_t navigation) const;
    // The same through a record whose portals have the rows given (from
    // each portal's first shown row), for stepping through another record
    // than the current one.
    using PortalRows = std::function<int64_t(const PortalLayoutObject&)>;
    bool GetNextObject(int64_t& portalRow, LayoutObject::Key& key, int16_t& repetition, uint8_t navigation,
        const PortalRows& rowsOf) const;

    // The record of the window's table created last; 0 when there is none.
    uint64_t GetLastRecordID() const;

    // Keeps the edits of the current record (leaving the active object).
    Error CommitRecord();
    // Drops them.
    void AbortRecord();
    bool IsRecordOpen() const { return m_openRid != 0; }
    // Whether reverting would drop anything: typing in the active field, an
    // open record in browse mode, or in find mode a current request that
    // differs from what it was when it became current.
    bool HasEditsToRevert() const;
    // Find mode: the current request as it was when it became current,
    // dropping what was typed since.
    void RevertRequest();
    // Marks the current record as being edited (locking it).
    Error OpenRecord();
    // A new record after the others, made current. In find mode a new,
    // empty request after the last, made current.
    Error CreateRow();
    // A new record after the others holding the stored values of the
    // current one (serial numbers and creation values are its own), made
    // current. In find mode a copy of the current request after the last.
    Error DuplicateRow();
    // Deletes the current record or request; the next (or last) becomes
    // current. The last request left is not deleted (error 3).
    Error DeleteRow();
    // Deletes every record of the found set (browse mode; error 3 else).
    Error DeleteFoundSet();
    // Deletes the related record of the portal row the active object is
    // in; the current record stays.
    Error DeletePortalRow();
    Error SelectRow(int64_t index);

    // Find mode's requests, the window's rows in that mode; entering find
    // mode starts with one empty request.
    DBRequestCursor& GetFindRequests() { return m_requests; }
    const DBRequestCursor& GetFindRequests() const { return m_requests; }
    // The request being edited, from 0; -1 without requests.
    int64_t GetCurrentRequestIndex() const;
    DBFindRequest* GetCurrentRequest();
    // Makes request index (from 0) current, keeping what was typed into
    // the one before. Error 101 for a request that does not exist.
    Error SelectRequest(int64_t index);
    // The current request omits records: flipped with toggle, else set.
    void SetOmitRequest(bool toggle, bool omit);
    // After the requests were replaced: with first the first request
    // becomes current (else the current one stays, within the set); with
    // notify the window hears of its new rows.
    void SetupRequestSet(bool first, bool notify);
    // Performs the requests on the layout's table; the window shows the
    // records found in browse mode. Error 401 when none matches (the found
    // set stays), 106 when the layout has no table.
    Error FindRecords();
    Error FindRecords(const DBRequestCursor& requests);
    // Finds records with text in any field of the layout's table shown on
    // the layout whose type can hold the text.
    Error QuickFind(const unistring& text);
    Error ShowAllRecords();
    // The records of the layout's table that are not in the found set.
    Error FindOmittedRecords();
    // The records whose active field holds the value it has in the current
    // record: as the new found set, narrowing it or adding to it. Error 3
    // without an active field of the layout's table.
    enum MatchMode { kMatchNew, kMatchConstrain, kMatchExtend };
    Error FindMatchingRecords(MatchMode mode);
    // Sorts the found set; the current record stays current.
    Error SortRecords(const DBSortSpec& spec);
    // Asks the window for the sort (SpecifySortSpec) and sorts, or shows
    // the records unsorted; error 1 when the window cancelled.
    Error SortRecords();
    // The found set in creation order; the current record stays current.
    Error UnsortRecords();
    // Omits the current record and the count-1 after it (count asked of the window).
    Error OmitMultiple();
    // Omits the current record without asking.
    Error OmitRecord();
    // The current record, or with all every record of the found set, as
    // text: the values of the layout's fields of its own table in layout
    // order, a tab between values and a line feed after each record.
    // Containers and concealed fields are left out. Error 106 when the
    // layout shows no table.
    Error CopyRecord(unistring& out, bool all);

    // Replace Field Contents: the active field of the layout's table gets,
    // in every record of the found set, its current contents, serial
    // numbers or a calculation's result, as the window's SpecifyReplace
    // chose (error 3 without such a field). One transaction: progress
    // answering false cancels it and nothing changes (error 1). Records
    // another user holds or that may not be changed are passed over and the
    // others replaced; the answer then counts both (kSkippedRecords).
    static constexpr int16_t kSkippedRecords = 2036;
    using ReplaceProgress = std::function<bool(int64_t done, int64_t total)>;
    Error ReplaceFieldContents(const ReplaceProgress& progress = {});
    ReplaceSettings& GetReplaceSettings() { return m_replace; }
    // Whether the field has an auto-enter serial number; out tells whether
    // serial numbers can be put into it and the entry options' next value.
    bool FetchSerialNumData(uint64_t field, ReplaceSerialNumType& out) const;

private:
    // Queues the object's trigger of the event.
    void FireObjectTrigger(LayoutObject::Key key, uint16_t event, LayoutObject::Key switchedPanel = 0);
    std::vector<LayoutObject::Key> EntryOrder() const;
    // A new request after the last (a copy of source when given), made current.
    Error AddRequest(std::optional<size_t> source);
    Error DeleteRequest();
    // The engine field of the active field object of the layout's table, or 0.
    uint64_t ActiveTableField() const;

    TNWindowModel& m_window;
    std::unique_ptr<ActiveObjectBase> m_active;
    uint64_t m_openRid = 0;
    int16_t m_nextAnswer = 0;
    int64_t m_popoverRow = 0;
    DBRequestCursor m_requests;
    size_t m_request = 0;
    // The current request as it became current, for reverting.
    DBFindRequest m_requestAsEntered;
    void NoteRequestEntered();
    ReplaceSettings m_replace;
    friend class TNWindowModel;
};

}
