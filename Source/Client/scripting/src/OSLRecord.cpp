/*
 * Gives scripts a run of consecutive rows of a window, either records of a row set or find
 * requests, and branches on IsRequest() where the two differ. Records are reached by a cursor over
 * the row set, requests by their number in the window; rows count from one here. The layout key of
 * interest selects the fields and their order, and reading and writing lists both follow that
 * order. SetRowsValue passes the caller's transaction to WriteRows, which commits it, and adds a
 * separate transaction for request criteria. A move held up by a script trigger is queued and
 * repeated later.
 */
#include "scripting/OSLRecord.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRequestTransaction.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TriggerAction.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSRecord.h"
#include "scripting/OMWindow.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "OSLRequestRows.h"
#include "scripting/OSLResultCell.h"
#include "OSLWindow.h"
#include "scripting/UAEDesc.h"
#include "Stratum/DBError.h"

namespace {

constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kCurrentCell = FourCharCode("pCCL");
constexpr DescType kOmitted = FourCharCode("pOMT");
// GoToRow treats an error with this code as a move put off, not as one that failed.
constexpr int16_t kTriggerPending = 3000;

// Repeats a move into a record once the script trigger that deferred it
// has run.
class GotoRowTrigger : public Vireo::TriggerAction {
public:
    GotoRowTrigger(uint32_t layoutKey, uint64_t tableKey, int64_t row, bool isRequest)
        : mLayoutKey(layoutKey)
        , mTableKey(tableKey)
        , mRow(row)
        , mIsRequest(isRequest)
    {
    }
    void PerformAction(Vireo::TNWindowModel& window) override
    {
        // The complete move runs again, including the layout and mode steps, in the window passed
        // in at that time. If it is put off once more, GoToRow queues another of these actions.
        OSLRecord::GoToRow(window, mLayoutKey, mTableKey, mRow, mIsRequest);
    }

private:
    uint32_t mLayoutKey;
    uint64_t mTableKey;
    int64_t mRow;
    bool mIsRequest;
};

// The values of a portal field in the records related to the cursor's:
// the rows the portal shows, all of them when its flag 1 is set.
void AddRelatedValues(Vireo::TNWindowModel& window, const Vireo::PortalLayoutObject& portal,
    const OMWindow::Field& field, Vireo::DBCursor& cursor, AEDesc& result)
{
    AEDesc values;
    ThrowIfOSErr(AECreateList(nullptr, 0, false, &values));
    Vireo::DBRowSetPtr related;
    // SetupRelatedSet returns an error that is true on failure. On failure, or with no related
    // set, the list stays empty but is still added below, so the field keeps its place in the
    // result.
    if (!portal.SetupRelatedSet(window, cursor.GetRowID(), related) && related) {
        const int64_t first = std::max<int64_t>(portal.GetFirstRow(), 1);
        // With 10 related records and a portal that starts at row 3, 10 - 3 + 1 = 8 remain. If the
        // portal has 5 rows and flag 1 is clear, this drops to 5, which gives rows 3 to 7.
        int64_t count = related->GetRowCount() - first + 1;
        if (!(portal.GetPortalFlags() & 1))
            count = std::min<int64_t>(count, portal.GetRowCount());
        // The field is made from the related set's own file, which can differ from the file of the
        // record.
        const Vireo::DBField engineField = OSLDBRows::MakeField(OSLDBRows::FileOf(related), field.spec);
        OSLDBRows::ForEachRow(related, first, first + count - 1, [&](Vireo::DBCursor& at) {
            OSLDBCell::GetSingleCellValueAsList(field.spec, engineField, field.lastRepetition, at, values, false);
        });
    }
    UAEDesc::AddDesc(&result, 0, values);
}

}

OSLRecord::OSLRecord(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows, int64_t firstRow,
    int64_t lastRow, bool isRequest, OSLModelObject* superModel, DescType classCode)
    : OSLDBRecord(rows, firstRow, lastRow, isRequest, superModel, classCode)
    , mWindow(window)
{
    SetLayoutKeyOfInterest(layoutKey);
}

OSLRecord::~OSLRecord() = default;

OSLRecord* OSLRecord::CreateRecordObject(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows,
    int64_t firstRow, int64_t lastRow, bool isRequest, OSLModelObject* superModel, DescType classCode)
{
    // Bad arguments give null instead of an exception, so callers must test the result. Rows count
    // from one and both ends belong to the run: 3 to 3 is a single record.
    if (!window || !rows || firstRow <= 0 || lastRow <= 0 || firstRow > lastRow || !superModel || !classCode)
        return nullptr;
    // Requests are counted in the window, not in rows, though rows must be set for them too. With
    // 4 requests, a run from 2 to 5 gives null.
    if ((isRequest ? OSLRequestRows::Count(*window) : rows->GetRowCount()) < lastRow)
        return nullptr;
    auto* record = new OSLRecord(window, layoutKey, rows, firstRow, lastRow, isRequest, superModel, classCode);
    NSRef<CSRecord> peer = NSMake<CSRecord>();
    record->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = record;
    return record;
}

Vireo::DBRowSetPtr OSLRecord::FoundSet(Vireo::TNWindowModel& window)
{
    // A missing row set, or one of another kind, turns into an empty pointer here, which callers
    // have to test for.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    return rows ? rows->GetDBRowSetPtr() : Vireo::DBRowSetPtr();
}

OSLDBCell* OSLRecord::CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel) const
{
    return OSLResultCell::CreateCellObject(mWindow, uint32_t(GetLayoutKeyOfInterest()), rows, firstRow, lastRow, spec,
        firstRep, lastRep, isRequest, superModel, kCell);
}

OSLDBRecord* OSLRecord::CreateRowObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, bool isRequest,
    OSLModelObject* superModel) const
{
    return CreateRecordObject(mWindow, uint32_t(GetLayoutKeyOfInterest()), rows, firstRow, lastRow, isRequest,
        superModel, kRecord);
}

bool OSLRecord::GetIndexField(unsigned long index, Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const
{
    // The limit is tested before the cast, since a larger index would not fit in an int.
    return index <= INT32_MAX
        && OMWindow::GetIndexedField(*mWindow, int(index), uint32_t(GetLayoutKeyOfInterest()), spec, firstRep, lastRep);
}

bool OSLRecord::GetNamedField(const Vireo::unistring& name, Vireo::DBFieldSpec& spec, short& firstRep,
    short& lastRep) const
{
    return OMWindow::GetNamedField(*mWindow, name, uint32_t(GetLayoutKeyOfInterest()), spec, firstRep, lastRep);
}

int32_t OSLRecord::GetFieldIndex(const Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const
{
    return OMWindow::GetFieldIndex(*mWindow, uint32_t(GetLayoutKeyOfInterest()), spec, firstRep, lastRep);
}

int32_t OSLRecord::CountSubModels(DescType desiredClass) const
{
    const int32_t fields = OMWindow::GetFieldCount(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
    // Each field counts once per row: 8 fields in rows 3 to 5 make 24 cells. The row numbers are
    // 64-bit, so the product is formed in 64 bits and capped before it is narrowed.
    if (desiredClass == kCell)
        return int32_t(std::min<int64_t>(fields * (GetLastRow() - GetFirstRow() + 1), INT32_MAX));
    if (desiredClass == kField)
        return fields;
    return OSLDBRecord::CountSubModels(desiredClass);
}

void OSLRecord::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (desiredClass != kCell) {
        OSLDBRecord::GetSubModelByUniqueID(desiredClass, id, token);
        return;
    }
    Vireo::DBFieldSpec spec;
    GetDBFieldSpecFromAE(id, GetTableKeyOfInterest(), spec);
    short firstRep = 1, lastRep = 1;
    // Zero means the field is not on the layout of interest; the token then stays untouched and no
    // error is raised. The call also receives both repetition bounds by reference, and they are
    // used for the cell below.
    if (!GetFieldIndex(spec, firstRep, lastRep))
        return;
    spec.repetition = firstRep;
    Vireo::DBRowSetPtr rows = GetRowSet();
    OSLDBCell* cell = CreateCellObject(rows, GetFirstRow(), GetLastRow(), spec, firstRep, lastRep, IsRequest(),
        const_cast<OSLRecord*>(this));
    if (!cell)
        return;
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

OSLModelObject* OSLRecord::GetModelProperty(DescType property) const
{
    // A current cell exists only for a single record, not for a run of records or a request.
    if (property != kCurrentCell || GetFirstRow() != GetLastRow() || IsRequest())
        return nullptr;
    const Vireo::ActiveObjectBase* active = mWindow->GetDataEntryModel().GetActiveObject();
    const Vireo::FieldLayoutObject* object = active ? active->GetFieldLayoutObject() : nullptr;
    if (!object)
        return nullptr;
    Vireo::DBFieldSpec spec;
    short firstRep = 1, lastRep = 1;
    // The active field is looked up again by name on this object's layout, so a field that is
    // active but absent from that layout yields null.
    if (!GetNamedField(object->GetFieldName(), spec, firstRep, lastRep))
        return nullptr;
    Vireo::DBRowSetPtr found = FoundSet(*mWindow);
    // IndexOf counts from zero and rows from one, so index 4 becomes row 5. Without a found set
    // the row is 0 and the test below ends the search.
    const int64_t row = found ? found->IndexOf(mWindow->GetCurrentRecordID()) + 1 : 0;
    if (row < 1)
        return nullptr;
    Vireo::DBCursor here(GetRowSet());
    // This object can rest on a row set other than the window's found set, so record IDs are
    // compared, not row numbers. The cursor has to be placed before its ID is read, which the
    // order of the two tests ensures.
    if (!here.SetRowOffset(GetFirstRow()) || here.GetRowID() != mWindow->GetCurrentRecordID())
        return nullptr;
    spec.repetition = 1;
    // The cell refers to the window's found set and the row found there, not to this object's own
    // row set and row. Everything it needs is known by now, so a failure throws instead of
    // returning null.
    OSLDBCell* cell = OSLResultCell::CreateCellObject(mWindow, uint32_t(GetLayoutKeyOfInterest()), found, row, row,
        spec, 1, 1, false, const_cast<OSLRecord*>(this), kCell);
    if (!cell)
        ThrowOSErr(errAENoSuchObject);
    cell->SetLaziness(true);
    return cell;
}

void OSLRecord::SetCurrentRecord(const AEDesc& record)
{
    OSLRecord* target = nullptr;
    try {
        target = dynamic_cast<OSLRecord*>(GetModelFromToken(record));
    } catch (OSErr) {
    }
    // The class is tested as well as the type, because CreateRecordObject can make an OSLRecord
    // with another class code.
    if (!target || target->GetClass() != kRecord)
        ThrowOSErr(errAEEventNotHandled);
    target->GoToRow();
}

void OSLRecord::GoToRow()
{
    // A run of several rows names no single place to go to, so nothing happens and no error is
    // raised.
    if (!mWindow || GetFirstRow() != GetLastRow())
        return;
    const Vireo::Error e
        = GoToRow(*mWindow, uint32_t(GetLayoutKeyOfInterest()), GetTableKeyOfInterest(), GetFirstRow(), IsRequest());
    // For a pending trigger the static GoToRow has already dealt with the repeat, so the script
    // gets no error.
    if (e && e.Code() != kTriggerPending)
        throw TNError(e);
}

// Shows the window, then switches layout, sets the mode and selects the row, in that order; a
// failed step skips those after it. A layout key of 0 keeps the current layout. Rows count from
// one here and from zero in the window's calls, so row 1 is passed on as 0.
Vireo::Error OSLRecord::GoToRow(Vireo::TNWindowModel& window, uint32_t layoutKey, uint64_t tableKey, int64_t row,
    bool isRequest)
{
    OSLWindow::ShowWindow(window);
    Vireo::Error e;
    if (layoutKey && layoutKey != window.GetLayoutKey())
        e = window.GotoLayout(layoutKey);
    if (!e)
        e = window.SetUserMode(isRequest ? Vireo::DataEntryView::kFindMode : Vireo::DataEntryView::kBrowseMode);
    if (!e) {
        // The found set is read only after the layout switch, so the check sees what the window
        // shows now. A record's row number has meaning only in a set of the same table, hence the
        // comparison of aliases.
        Vireo::DBRowSetPtr found = FoundSet(window);
        if (isRequest)
            e = window.GetDataEntryModel().SelectRequest(row - 1);
        else if (!found || found->GetProxy().GetAlias() != tableKey)
            e = Vireo::Error(Vireo::DBErr::kRecordMissing);
        else
            e = window.GotoRecord(row - 1);
    }
    // Whichever step was put off, the action keeps all arguments of the move. Without a script
    // runtime nothing is queued, yet the code is still returned to the caller.
    if (e.Code() == kTriggerPending)
        if (Vireo::ScriptRuntimeBase* runtime = window.GetSession().GetScriptRuntime())
            runtime->CaptureTriggerAction(std::make_unique<GotoRowTrigger>(layoutKey, tableKey, row, isRequest),
                nullptr, true);
    return e;
}

// Makes the given records the window's row set. False means the window was not touched: it is
// returned for requests, missing sets, a found set of another table, or when the new set can't be
// built.
bool OSLRecord::ShowRows(Vireo::TNWindowModel* window, uint64_t tableKey, Vireo::DBRowSetPtr& rows, uint32_t layoutKey,
    bool isRequest, int64_t firstRow, int64_t lastRow)
{
    if (!window || isRequest || !rows)
        return false;
    Vireo::DBRowSetPtr found = FoundSet(*window);
    if (!found || found->GetProxy().GetAlias() != tableKey)
        return false;
    // Row numbers hold only within rows, so the new set is built from record IDs: rows 2 to 4 give
    // three IDs.
    std::vector<uint64_t> rids;
    if (!OSLDBRows::ForEachRow(rows, firstRow, lastRow, [&](Vireo::DBCursor& at) { rids.push_back(at.GetRowID()); }))
        return false;
    Vireo::DBRowSetPtr shown;
    Vireo::RefCountedObjPtr<Vireo::TNEngineRowSet> set;
    // Both calls return a true value on failure, and the second needs the set made by the first,
    // so it runs only after that one succeeds.
    if (Vireo::DBRowSet::FromRecords(found->GetProxy(), rids, shown) || Vireo::TNEngineRowSet::FromRows(shown, set))
        return false;
    window->SetRowSet(set);
    OSLWindow::ShowWindow(*window);
    if (layoutKey && layoutKey != window->GetLayoutKey())
        window->GotoLayout(layoutKey);
    return true;
}

// For requests the value passed to visit is the request's number counted from one, not a record
// ID. GetAEProperty relies on this when it subtracts one to index the request cursor.
void OSLRecord::ForEachRowID(const std::function<void(uint64_t)>& visit) const
{
    if (!IsRequest()) {
        OSLDBRecord::ForEachRowID(visit);
        return;
    }
    OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) { visit(uint64_t(row)); });
}

void OSLRecord::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    if (!IsRequest()) {
        OSLDBRecord::MakeSelfSpecifier(container, specifier);
        return;
    }
    // A request is known by its place among the window's requests.
    const auto index = int32_t(GetFirstRow());
    AEDesc position;
    ThrowIfOSErr(AECreateDesc(typeSInt32, &index, sizeof index, &position));
    ThrowIfOSErr(CreateObjSpecifier(GetClass(), &container, formAbsolutePosition, &position, false, &specifier));
}

void OSLRecord::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    // Only the omit state of requests is answered here; for records the same property goes to the
    // base class like the others.
    if (property != kOmitted || !IsRequest()) {
        OSLDBRecord::GetAEProperty(property, requestedType, result);
        return;
    }
    const Vireo::DBRequestCursor& requests = OSLRequestRows::Of(*mWindow);
    ForEachRowID([&](uint64_t row) { OSLDBRows::AddBool(result, requests.GetOmitState(size_t(row - 1))); });
}

void OSLRecord::SetRowsOmitted(const AEDesc& value)
{
    if (!IsRequest()) {
        OSLDBRecord::SetRowsOmitted(value);
        return;
    }
    AEDesc list;
    const long items = OSLDBRows::ToList(value, list);
    // Every state is read before any is set: a bad item changes nothing.
    std::vector<bool> states;
    // Values beyond the number of rows are ignored, and rows without a value keep their state.
    for (long k = 1; k <= items && k <= GetLastRow() - GetFirstRow() + 1; ++k) {
        AEDesc item;
        ThrowIfOSErr(AEGetNthDesc(&list, k, typeWildCard, nullptr, &item));
        uint8_t flag = 0;
        AEDesc coerced;
        if (AECoerceDesc(&item, typeBoolean, &coerced) != noErr || AEGetDescDataSize(&coerced) < 1)
            ThrowOSErr(errAETypeError);
        AEGetDescData(&coerced, &flag, sizeof flag);
        states.push_back(flag != 0);
    }
    Vireo::DBRequestCursor& requests = OSLRequestRows::Of(*mWindow);
    size_t k = 0;
    // The end of the run follows from the states collected: two values for rows 2 to 4 give 2 + 2
    // - 1 = 3, so rows 2 and 3 are set. The counter k moves on once per visited row to keep states
    // and rows in step.
    OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetFirstRow() + int64_t(states.size()) - 1,
        [&](int64_t row) { requests.SetOmitState(size_t(row - 1), states[k++]); });
    OSLRequestRows::Changed(*mWindow);
}

void OSLRecord::DeleteRows()
{
    if (!IsRequest()) {
        OSLDBRecord::DeleteRows();
        return;
    }
    Vireo::DBRequestCursor& requests = OSLRequestRows::Of(*mWindow);
    const int64_t count = OSLRequestRows::Count(*mWindow);
    // CreateRecordObject checked the run when the object was made, but requests may have been
    // deleted since. A run that now starts past the end fails; one that only ends past it is cut
    // short.
    if (GetFirstRow() > count)
        ThrowOSErr(errAEEventFailed);
    const int64_t last = std::min(GetLastRow(), count);
    // Find mode keeps one request, as the window's own delete does.
    if (last - GetFirstRow() + 1 >= count)
        throw TNError(Vireo::Error(Vireo::DBErr::kUnsupported));
    // Going backwards keeps the numbers still to be deleted valid, since each deletion moves the
    // later requests down. Rows 2 to 4 are deleted as indexes 3, 2 and 1.
    for (int64_t row = last; row >= GetFirstRow(); --row)
        if (Vireo::DBError e = requests.DeleteRequest(size_t(row - 1)))
            throw TNError(e);
    OSLRequestRows::Changed(*mWindow);
}

void OSLRecord::GetRowsValueAsText(AEDesc& result) const
{
    // Requests add one text per row to the result, so the way of combining them is set first.
    // Records are joined here into a single text, with a return between rows.
    OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
    const OMWindow::FieldList list = OMWindow::GetFields(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
    if (IsRequest()) {
        OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) {
            Vireo::unistring text;
            for (const OMWindow::Field& field : list.fields) {
                // The address tells the first field from the others, which works because the loop
                // variable is a reference into the list and not a copy.
                if (&field != &list.fields.front())
                    text += u'\t';
                OSLRequestRows::AppendCriteria(*mWindow, GetTableKeyOfInterest(), row, field.spec,
                    field.lastRepetition, text);
            }
            OSLDBRows::AddText(result, text);
        });
        return;
    }
    Vireo::unistring text;
    bool firstRecord = true;
    OSLDBRows::ForEachRow(GetRowSet(), GetFirstRow(), GetLastRow(), [&](Vireo::DBCursor& cursor) {
        if (!firstRecord)
            text += u'\r';
        firstRecord = false;
        bool firstField = true;
        for (const OMWindow::Field& field : list.fields) {
            // Values of the record's own occurrence; related ones are
            // values of other records.
            if (field.spec.alias != GetTableKeyOfInterest() || field.object->GetOwningPortal())
                continue;
            // The flag changes only when a field is really written, so skipped related fields
            // leave no extra tabs: own field A, a related field and own field B give A, one tab,
            // B.
            if (!firstField)
                text += u'\t';
            firstField = false;
            const Vireo::DBField engineField = OSLDBRows::MakeField(GetFile(), field.spec);
            Vireo::DBData scratch;
            Vireo::DataEntryModel::AppendCellRange(engineField, field.spec, field.lastRepetition, cursor, scratch, text,
                0xFFFF);
        }
    });
    OSLDBRows::AddText(result, text);
}

void OSLRecord::GetRowsValueAsList(AEDesc& result) const
{
    if (IsRequest()) {
        // Fields in portals are criteria of the request itself.
        const OMWindow::FieldList list = OMWindow::GetFields(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
        OSLRequestRows::ForEachRow(*mWindow, GetFirstRow(), GetLastRow(), [&](int64_t row) {
            AEDesc values;
            ThrowIfOSErr(AECreateList(nullptr, 0, false, &values));
            for (const OMWindow::Field& field : list.fields)
                OSLRequestRows::AddCriteria(*mWindow, GetTableKeyOfInterest(), row, field.spec, field.lastRepetition,
                    values);
            // Each request gives one nested list, so the outer list counts requests.
            UAEDesc::AddDesc(&result, 0, values);
        });
        return;
    }
    OSLDBRows::ForEachRow(GetRowSet(), GetFirstRow(), GetLastRow(), [&](Vireo::DBCursor& cursor) {
        const OMWindow::FieldList list = OMWindow::GetFields(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
        AEDesc values;
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &values));
        for (const OMWindow::Field& field : list.fields) {
            // A field in a portal gives a nested list of related values, even an empty one.
            // WriteRows matches items to fields by position and expects a list in the same place.
            const auto* portal = dynamic_cast<const Vireo::PortalLayoutObject*>(field.object->GetOwningPortal());
            if (portal && !IsRequest()) {
                AddRelatedValues(*mWindow, *portal, field, cursor, values);
                continue;
            }
            const Vireo::DBField engineField = OSLDBRows::MakeField(GetFile(), field.spec);
            OSLDBCell::GetSingleCellValueAsList(field.spec, engineField, field.lastRepetition, cursor, values, false);
        }
        UAEDesc::AddDesc(&result, 0, values);
    });
}

void OSLRecord::SetRowsValue(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway)
{
    if (!IsRequest()) {
        WriteRows(transaction, value, commitAnyway, nullptr);
        return;
    }
    // Criteria are kept when the records would be committed, and dropped
    // otherwise.
    Vireo::DBRequestTransaction requests(OSLRequestRows::Of(*mWindow));
    try {
        WriteRows(transaction, value, commitAnyway, &requests);
    } catch (...) {
        // WriteRows reports its errors by throwing, and with commitAnyway it does so after
        // committing, so this path is also reached when the criteria have already been committed.
        requests.Abort();
        OSLRequestRows::Changed(*mWindow);
        throw;
    }
    OSLRequestRows::Changed(*mWindow);
}

// Matches list items to rows, and the items within each to the layout's fields. The first field
// error is remembered while the other fields and rows are still written; it is thrown at the end.
// Items of the wrong type throw at once, before the commit.
void OSLRecord::WriteRows(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway,
    Vireo::DBRequestTransaction* requestChanges)
{
    if (value.descriptorType == typeNull)
        return;
    AEDesc list;
    long items = OSLDBRows::ToList(value, list);
    bool several = GetLastRow() > GetFirstRow();
    // Rows 3 to 5 given one plain value: items becomes 3 and several false, so each row gets that
    // value in its first field. Rows 3 and 4 given a list of two lists: several stays true and
    // each inner list fills one row. One row given a list of two values: they go to its first two
    // fields.
    const bool single = value.descriptorType != typeAEList || items == 1;
    if (several && single) {
        items = long(GetLastRow() - GetFirstRow() + 1);
        several = false;
    }
    const OMWindow::FieldList fields = OMWindow::GetFields(*mWindow, uint32_t(GetLayoutKeyOfInterest()));
    Vireo::Error recorded;
    OSErr fetchFailed = noErr;
    // Records are walked with a cursor of the row set, requests by number.
    Vireo::DBCursor cursor(GetRowSet());
    int64_t request = GetFirstRow();
    // The last request is limited to those that exist now, so a run that has lost requests ends
    // early.
    const int64_t requests = IsRequest() ? std::min(GetLastRow(), OSLRequestRows::Count(*mWindow)) : 0;
    const bool placed = IsRequest() ? request <= requests : cursor.SetRowOffset(GetFirstRow());
    const auto atLastRow = [&] { return IsRequest() ? request >= requests : cursor.GetRowOffset() >= GetLastRow(); };
    const auto nextRow = [&] { return IsRequest() ? ++request <= requests : cursor.Next(); };
    // The loop is skipped in this case, and the error is thrown at the end like a field error.
    if (!placed)
        recorded = Vireo::Error(Vireo::DBErr::kRecordMissing);
    for (long j = 1; placed && (IsRequest() || cursor.IsValid()); ++j) {
        AEDesc values = list;
        long fieldCount = single ? 1 : items;
        if (several) {
            AEDesc item;
            if (OSErr e = AEGetNthDesc(&list, j, typeWildCard, nullptr, &item)) {
                fetchFailed = e;
                break;
            }
            // In a write to several rows each item must be a list of field values or be
            // convertible to one.
            if (AE_ConvertDescType(&item, typeAEList, &values) != noErr)
                ThrowOSErr(errAETypeError);
            AECountItems(&values, &fieldCount);
        }
        long place = 0;
        for (const OMWindow::Field& field : fields.fields) {
            // Fields beyond the items keep their contents, and items beyond the fields are
            // ignored: 2 items on a layout with 5 fields write the first 2.
            if (++place > fieldCount)
                break;
            AEDesc item;
            if (OSErr e = AEGetNthDesc(&values, place, typeWildCard, nullptr, &item)) {
                fetchFailed = e;
                break;
            }
            Vireo::Error outcome;
            const auto* portal = dynamic_cast<const Vireo::PortalLayoutObject*>(field.object->GetOwningPortal());
            if (portal && !IsRequest()) {
                if (item.descriptorType != typeAEList)
                    ThrowOSErr(errAEWrongDataType);
                Vireo::DBRowSetPtr related;
                if (!portal->SetupRelatedSet(*mWindow, cursor.GetRowID(), related) && related) {
                    const Vireo::DBField engineField = OSLDBRows::MakeField(OSLDBRows::FileOf(related), field.spec);
                    outcome = OSLDBCell::AECanModifyField(engineField, GetLayoutKeyOfInterest(), IsRequest());
                    long count = 0;
                    AECountItems(&item, &count);
                    long k = 0;
                    // Items go to the related records from the first on, up to the shorter of the
                    // two: 5 items for 3 related records write 3. Missing related records are not
                    // created.
                    if (!outcome)
                        OSLDBRows::ForEachRow(related, 1, std::min<int64_t>(count, related->GetRowCount()),
                            [&](Vireo::DBCursor& at) {
                                AEDesc relatedValue;
                                AEGetNthDesc(&item, ++k, typeWildCard, nullptr, &relatedValue);
                                const Vireo::Error e = OSLDBCell::SetCellValue(transaction, GetLayoutKeyOfInterest(),
                                    IsRequest(), engineField, field.spec, at, relatedValue, 1,
                                    engineField.GetMaxRepetitions());
                                // The first error among the related records stands for the field;
                                // later records are still tried.
                                if (e && !outcome)
                                    outcome = e;
                            });
                }
            } else {
                const Vireo::DBField engineField = OSLDBRows::MakeField(GetFile(), field.spec);
                // A field that can't be modified is passed over without an error, but its item is
                // used up, so later items still meet their own fields. In the portal branch above,
                // the same refusal counts as an error.
                if (OSLDBCell::AECanModifyField(engineField, GetLayoutKeyOfInterest(), IsRequest()))
                    continue;
                if (IsRequest())
                    outcome = OSLRequestRows::SetCriteria(*mWindow, GetLayoutKeyOfInterest(), GetTableKeyOfInterest(),
                        request, engineField, field.spec, item, 1, engineField.GetMaxRepetitions());
                else
                    outcome = OSLDBCell::SetCellValue(transaction, GetLayoutKeyOfInterest(), IsRequest(), engineField,
                        field.spec, cursor, item, 1, engineField.GetMaxRepetitions());
            }
            if (outcome && !recorded)
                recorded = outcome;
        }
        // nextRow moves the position, so it comes last and runs only when another row and another
        // item are due. For rows 2 to 5 with two lists, the loop stops after row 3 because j has
        // reached items.
        if (fetchFailed || atLastRow() || j >= items || !nextRow())
            break;
    }
    Vireo::Error committed;
    // After a field error nothing is committed unless commitAnyway is set. Request criteria are
    // committed under the same condition.
    if (!recorded || commitAnyway) {
        committed = transaction.Commit();
        if (requestChanges)
            requestChanges->Commit();
    }
    if (recorded)
        throw TNError(recorded);
    if (committed)
        throw TNError(committed);
    // An item that couldn't be fetched doesn't hold back the commit, so what was written before it
    // is kept. It is reported only when there is no field or commit error to throw first.
    if (fetchFailed)
        ThrowOSErr(fetchFailed);
}
