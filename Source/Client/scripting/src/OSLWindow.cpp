/*
 * Answers script events about a document window: finds, counts, creates and combines its records,
 * requests, cells, fields and layouts, and reads or sets its properties. Lookups by position,
 * name, id or range end in AddRecords, AddCell or a factory of another class, which puts the
 * object into the token. Two keys steer them: mLayoutKey, the layout whose fields are used, and
 * mTableKey, the table occurrence that ids are read against. FoundSet gives the window's found set
 * only while it belongs to mTableKey.
 */
#include "OSLWindow.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRequestTransaction.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "dialogs/TNError.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "framework/CocoaAssists.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSWindow.h"
#include "scripting/OMApplication.h"
#include "scripting/OMWindow.h"
#include "OSLApplication.h"
#include "OSLDBRows.h"
#include "OSLDBTable.h"
#include "OSLFactory.h"
#include "scripting/OSLField.h"
#include "OSLLayout.h"
#include "scripting/OSLRecord.h"
#include "OSLRequestRows.h"
#include "scripting/OSLResultCell.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UExtractFromAEDesc.h"
#include "WhoseClauseParser.h"

#include <algorithm>
#include <limits>

namespace {

constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kRequest = FourCharCode("cRQT");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kLayout = FourCharCode("ctbl");
constexpr DescType kTable = FourCharCode("cTBL");
constexpr DescType kScript = FourCharCode("cSCP");
constexpr DescType kDocument = FourCharCode("docu");
constexpr DescType kDatabase = FourCharCode("cDB ");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kBounds = FourCharCode("pbnd");
constexpr DescType kVisible = FourCharCode("pvis");
constexpr DescType kZoomed = FourCharCode("pzum");
constexpr DescType kCurrentCell = FourCharCode("pCCL");
constexpr DescType kCurrentLayout = FourCharCode("pCLY");
constexpr DescType kCurrentRecord = FourCharCode("pCRW");
constexpr DescType kCurrentTable = FourCharCode("pCTB");
constexpr DescType typeQDRectangle = FourCharCode("qdrt");
// Smallest content size that setting the bounds gives, unless the screen itself is smaller.
constexpr int16_t kMinHeight = 288;
constexpr int16_t kMinWidth = 330;

// Row counts are 64-bit, the counts and positions given to scripts 32-bit; larger ones become
// 2147483647. Only the upper end is limited.
int32_t Clamped(int64_t n)
{
    return int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

double ReadReal(const AEDesc& id)
{
    // Starts at 0, which the id lookups reject, as they need a value of at least 1.
    double value = 0;
    UExtractFromAEDesc::TheData(id, typeIEEE64BitFloatingPoint, &value, sizeof value);
    return value;
}

bool ReadBool(const AEDesc& value)
{
    uint8_t flag = 0;
    UExtractFromAEDesc::TheData(value, typeBoolean, &flag, sizeof flag);
    return flag != 0;
}

Vireo::TNFileUser& SolutionOf(Vireo::TNWindowModel& window)
{
    return window.GetFileUser();
}

// The program's document windows, or the model alone without a program.
TNAppSessionUI& WindowUI()
{
    static TNAppSessionUI modelOnly;
    TNAppSession* session = gCMacApp ? gCMacApp->GetSession() : nullptr;
    return session ? session->GetUI() : modelOnly;
}

}

// Starts out on the window's current layout. A later layout change in the window does not move
// this object, which keeps its layout until another one is set or looked up through it.
OSLWindow::OSLWindow(Vireo::TNWindowModel* window, OSLModelObject* superModel)
    : OSLObject(superModel, FourCharCode("cwin"))
    , mWindow(window)
{
    SetLayoutOfInterest(window ? window->GetLayoutKey() : 0);
}

OSLWindow::~OSLWindow() = default;

OSLWindow* OSLWindow::CreateWindowObject(Vireo::TNWindowModel* window, OSLModelObject* container, AEDesc& token)
{
    // Methods such as CountSubModels use mWindow without testing it, so an object for no window is
    // refused here.
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    return OSLAttachPeer<CSWindow>(new OSLWindow(window, container), token);
}

void OSLWindow::ShowWindow(Vireo::TNWindowModel& window)
{
    if (CTNNovaApp::TopDocumentWindow(true, false)) {
        CTNNovaApp::SelectWindow(&window);
        return;
    }
    window.GetSession().SetWindowVisible(window, true);
    window.GetSession().BringToFront(window);
}

// Sets the layout and the table occurrence derived from it together. mTableKey is cleared first,
// so a key without a layout leaves 0, not the occurrence of the layout before.
void OSLWindow::SetLayoutOfInterest(uint32_t layoutKey)
{
    mLayoutKey = layoutKey;
    mTableKey = 0;
    if (!mWindow)
        return;
    if (auto layout = SolutionOf(*mWindow).GetLayoutCatalog().GetLayout(layoutKey))
        mTableKey = mWindow->GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey());
}

uint32_t OSLWindow::GetLayoutInEffect() const
{
    // 0 means no layout was chosen, and the window's current one is used.
    return mLayoutKey ? mLayoutKey : mWindow->GetLayoutKey();
}

OSLModelObject* OSLWindow::CreateLayoutObject(uint32_t layoutKey, AEDesc& token) const
{
    return OSLLayout::CreateLayoutObject(mWindow->GetFileUser(), layoutKey, mWindow, const_cast<OSLWindow*>(this),
        token);
}

// The row set is handed out only if it belongs to mTableKey. Otherwise record ids and field keys
// would be matched against rows of another occurrence. Callers must expect an empty pointer.
Vireo::DBRowSetPtr OSLWindow::FoundSet() const
{
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*mWindow);
    if (!found || found->GetProxy().GetAlias() != mTableKey)
        return {};
    return found;
}

// Makes one object for rows first to last, counted from 1, and puts it into token. Returns null
// instead of throwing, so that each caller can pick its own error code. Requests get the class
// crow too; only isRequest tells them apart.
OSLRecord* OSLWindow::AddRecords(Vireo::DBRowSetPtr rows, int64_t first, int64_t last, AEDesc& token,
    bool isRequest) const
{
    OSLRecord* records = OSLRecord::CreateRecordObject(mWindow, GetLayoutInEffect(), rows, first, last, isRequest,
        const_cast<OSLWindow*>(this), kRecord);
    if (!records)
        return nullptr;
    records->SetLaziness(true);
    PutInToken(records, token);
    return records;
}

// Covers a single row, which is passed as both ends of the range. The found set is needed for
// requests too, because CreateCellObject refuses an empty row set; that ends in errAENoSuchObject.
void OSLWindow::AddCell(int64_t row, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, AEDesc& token,
    bool isRequest) const
{
    Vireo::DBRowSetPtr found = FoundSet();
    OSLResultCell* cell = OSLResultCell::CreateCellObject(mWindow, GetLayoutInEffect(), found, row, row, spec,
        firstRep, lastRep, isRequest, const_cast<OSLWindow*>(this), kCell);
    if (!cell)
        ThrowOSErr(errAENoSuchObject);
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

// Prefers the document or database that already contains the window. Only when there is none is a
// document object requested from the application, and only then is token passed on to be filled.
OSLModelObject* OSLWindow::DocumentObject(AEDesc& token) const
{
    OSLModelObject* container = GetSuperModel();
    if (container && (container->GetClass() == kDocument || container->GetClass() == kDatabase))
        return container;
    auto* application = dynamic_cast<OSLDBApplication*>(GetDefaultModel());
    if (!application)
        ThrowOSErr(errAENoSuchObject);
    return application->CreateDocumentObject(mWindow->GetFileUser(), token, kDocument);
}

void OSLWindow::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    // Scripts belong to the document, so the whole lookup is passed to it unchanged.
    if (desiredClass == kScript) {
        StAEDescriptor document;
        DocumentObject(document.mDesc)->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    if (keyForm != formWhose) {
        OSLObject::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    // Whose clauses are answered by a find within the found set.
    try {
        if (desiredClass != kRecord)
            ThrowOSErr(errAEEventNotHandled);
        Vireo::DBRowSetPtr rows = FoundSet();
        if (!rows)
            ThrowOSErr(errAEEventNotHandled);
        WhoseClauseParser::ParseWhoseDescriptor(keyData, mWindow->GetFileUser(), mTableKey, rows);
        if (!AddRecords(rows, 1, rows->GetRowCount(), token))
            ThrowOSErr(errAEEventNotHandled);
    } catch (...) {
        // Every failure, whatever its own code, leaves as errAEEventNotHandled, the code with
        // which an accessor declines a request it cannot answer.
        ThrowOSErr(errAEEventNotHandled);
    }
}

int32_t OSLWindow::CountSubModels(DescType desiredClass) const
{
    switch (desiredClass) {
    case kRecord: {
        Vireo::DBRowSetPtr found = FoundSet();
        return found ? Clamped(found->GetRowCount()) : 0;
    }
    case kRequest:
        return Clamped(int64_t(mWindow->GetRequestCursor().GetRequestCount()));
    case kField:
        return OMWindow::GetFieldCount(*mWindow, GetLayoutInEffect());
    case kCell: {
        Vireo::DBRowSetPtr found = FoundSet();
        // One cell per field and record: 4 fields and 100 found records make 400.
        return found ? Clamped(OMWindow::GetFieldCount(*mWindow, GetLayoutInEffect()) * found->GetRowCount()) : 0;
    }
    case kLayout:
        return int16_t(std::min<size_t>(SolutionOf(*mWindow).GetLayoutCatalog().Count(), INT16_MAX));
    case kScript: {
        StAEDescriptor document;
        return DocumentObject(document.mDesc)->CountSubModels(desiredClass);
    }
    default:
        return OSLObject::CountSubModels(desiredClass);
    }
}

void OSLWindow::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    switch (desiredClass) {
    case kRecord:
    case kRequest:
        if (!AddRecords(FoundSet(), position, position, token, desiredClass == kRequest))
            ThrowOSErr(errAENoSuchObject);
        return;
    case kField: {
        Vireo::DBFieldSpec spec;
        short first = 1, last = 1;
        if (!OMWindow::GetIndexedField(*mWindow, position, GetLayoutInEffect(), spec, first, last))
            ThrowOSErr(errAENoSuchObject);
        OSLField::CreateFieldObject(mWindow, GetLayoutInEffect(), spec, first, last, const_cast<OSLWindow*>(this),
            token);
        return;
    }
    case kCell: {
        // Cell n is field (n - 1) mod F + 1 of found record (n - 1) div F + 1.
        const int32_t fields = OMWindow::GetFieldCount(*mWindow, GetLayoutInEffect());
        Vireo::DBFieldSpec spec;
        short first = 1, last = 1;
        // Both tests come first: a position below 1 has no cell, and a layout without fields would
        // make the remainder divide by 0.
        if (position < 1 || fields < 1
            || !OMWindow::GetIndexedField(*mWindow, (position - 1) % fields + 1, GetLayoutInEffect(), spec, first,
                last))
            ThrowOSErr(errAENoSuchObject);
        // With 4 fields, cell 6 is field 5 % 4 + 1 = 2 of record 5 / 4 + 1 = 2.
        AddCell((position - 1) / fields + 1, spec, first, last, token);
        return;
    }
    case kLayout: {
        const uint32_t key = SolutionOf(*mWindow).GetLayoutCatalog().GetLayoutKey(position);
        if (!key)
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(key, token);
        // The layout just found becomes the one in effect, so later field and cell lookups on this
        // object use it.
        const_cast<OSLWindow*>(this)->mLayoutKey = key;
        return;
    }
    default:
        OSLObject::GetSubModelByPosition(desiredClass, position, token);
    }
}

void OSLWindow::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    switch (desiredClass) {
    case kField:
    case kCell: {
        Vireo::DBFieldSpec spec;
        short first = 1, last = 1;
        if (!OMWindow::GetNamedField(*mWindow, name, GetLayoutInEffect(), spec, first, last))
            ThrowOSErr(errAENoSuchObject);
        if (desiredClass == kField) {
            OSLField::CreateFieldObject(mWindow, GetLayoutInEffect(), spec, first, last, const_cast<OSLWindow*>(this),
                token);
            return;
        }
        // In find mode the cell is the first request's.
        AddCell(1, spec, first, last, token, mWindow->GetUserMode() == Vireo::DataEntryView::kFindMode);
        return;
    }
    case kLayout: {
        auto layout = SolutionOf(*mWindow).GetLayoutCatalog().FindLayoutByName(name);
        if (!layout)
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(layout->GetKey(), token);
        const_cast<OSLWindow*>(this)->mLayoutKey = layout->GetKey();
        return;
    }
    default:
        OSLObject::GetSubModelByUName(desiredClass, name, token);
    }
}

// Ids are checked before their objects are made. A record or cell also has to be in the found set,
// since its object is built from its row there, not from its id.
void OSLWindow::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    switch (desiredClass) {
    case kRecord: {
        const double value = ReadReal(id);
        Vireo::DBRowSetPtr found = FoundSet();
        // Values outside this range are refused before the conversion, as a real beyond the 64-bit
        // range cannot be converted; 1.8e19 lies just below 2^64. IndexOf counts from 0 and is
        // negative for a missing record, so adding 1 gives a row from 1 up, or something below 1
        // for no match.
        const int64_t row = found && value >= 1 && value < 1.8e19 ? found->IndexOf(uint64_t(value)) + 1 : 0;
        if (row < 1 || !AddRecords(found, row, row, token))
            ThrowOSErr(errAENoSuchObject);
        return;
    }
    case kCell: {
        uint64_t record = 0;
        Vireo::DBFieldSpec spec;
        GetDBCellSpecFromAE(id, mTableKey, record, spec);
        short first = 1, last = 1;
        Vireo::DBRowSetPtr found = FoundSet();
        const int64_t row = found ? found->IndexOf(record) + 1 : 0;
        if (row < 1 || !OMWindow::GetFieldIndex(*mWindow, GetLayoutInEffect(), spec, first, last))
            return;
        AddCell(row, spec, first, last, token);
        return;
    }
    case kField: {
        Vireo::DBFieldSpec spec;
        GetDBFieldSpecFromAE(id, mTableKey, spec);
        short first = 1, last = 1;
        if (!OMWindow::GetFieldIndex(*mWindow, GetLayoutInEffect(), spec, first, last))
            ThrowOSErr(errAENoSuchObject);
        OSLField::CreateFieldObject(mWindow, GetLayoutInEffect(), spec, first, last, const_cast<OSLWindow*>(this),
            token);
        return;
    }
    case kLayout: {
        const double value = ReadReal(id);
        const auto key = value >= 1 && value <= double(UINT32_MAX) ? uint32_t(value) : 0;
        if (!key || !SolutionOf(*mWindow).GetLayoutCatalog().GetLayout(key))
            ThrowOSErr(errAENoSuchObject);
        CreateLayoutObject(key, token);
        const_cast<OSLWindow*>(this)->mLayoutKey = key;
        return;
    }
    case kTable: {
        const double value = ReadReal(id);
        const uint64_t key = value >= 1 && value < 1.8e19 ? uint64_t(value) : 0;
        Vireo::DBFileUser& file = mWindow->GetFileUser();
        if (!key || !file.GetSchema().GetTableAliasCatalog().MemberExists(Vireo::HBAbstractKey::Serial(key)))
            ThrowOSErr(errAENoSuchObject);
        OSLDBTable::CreateTableObject(file, key, const_cast<OSLWindow*>(this), token);
        return;
    }
    default:
        OSLObject::GetSubModelByUniqueID(desiredClass, id, token);
    }
}

// Position 0 exists for the class ctbl alone and gives a table object, not a layout: the
// occurrence that comes first in order of creation. A file without occurrences gives
// errAENoSuchObject.
void OSLWindow::GetSubModelZeroPosition(DescType desiredClass, AEDesc& token) const
{
    if (desiredClass != kLayout)
        ThrowOSErr(errAENoSuchObject);
    Vireo::DBFileUser& file = mWindow->GetFileUser();
    const Vireo::DBCatalog& aliases = file.GetSchema().GetTableAliasCatalog();
    if (aliases.GetMemberCount(false) < 1)
        ThrowOSErr(errAENoSuchObject);
    const Vireo::HBAbstractKey key = aliases.MakeIterator(Vireo::DBCatalog::kByCreation)->GetIndexedMember(1);
    OSLDBTable::CreateTableObject(file, key.GetSerialKeyValue(), const_cast<OSLWindow*>(this), token);
}

// All records or requests become one object over the full row range instead of a list of single
// ones. Both need the found set, although only records take their count from it.
void OSLWindow::GetAllSubModels(DescType desiredClass, AEDesc& token) const
{
    if (desiredClass != kRecord && desiredClass != kRequest) {
        OSLObject::GetAllSubModels(desiredClass, token);
        return;
    }
    const bool requests = desiredClass == kRequest;
    Vireo::DBRowSetPtr found = FoundSet();
    const int64_t count = !found ? 0 : requests ? OSLRequestRows::Count(*mWindow) : found->GetRowCount();
    if (!found || !AddRecords(found, 1, count, token, requests))
        ThrowOSErr(errAENoSuchObject);
}

void OSLWindow::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass != kRecord && desiredClass != kRequest) {
        OSLObject::GetModelsInRange(desiredClass, first, last, token);
        return;
    }
    AddRecords(FoundSet(), first, last, token, desiredClass == kRequest);
}

// The reverse of GetSubModelByPosition. The node's type and desiredClass have to agree, otherwise
// the lookup falls through to errAENoSuchObject. Of a range of rows, the first one counts.
int32_t OSLWindow::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    short first = 1, last = 1;
    const uint32_t layout = GetLayoutInEffect();
    const bool rows = desiredClass == kRecord || desiredClass == kRequest;
    if (auto* record = dynamic_cast<const OSLDBRecord*>(node); record && rows)
        return Clamped(record->GetFirstRow());
    if (auto* field = dynamic_cast<const OSLDBField*>(node); field && desiredClass == kField)
        return OMWindow::GetFieldIndex(*mWindow, layout, field->GetFieldSpec(), first, last);
    if (auto* cell = dynamic_cast<const OSLDBCell*>(node); cell && desiredClass == kCell) {
        const int64_t fields = OMWindow::GetFieldCount(*mWindow, layout);
        // Field 2 of row 2 on a layout with 4 fields gives 2 + (2 - 1) * 4 = 6, the position that
        // leads back to the same cell.
        return Clamped(OMWindow::GetFieldIndex(*mWindow, layout, cell->GetFieldSpec(), first, last)
            + (cell->GetFirstRow() - 1) * fields);
    }
    if (auto* object = dynamic_cast<const OSLDBLayout*>(node); object && desiredClass == kLayout)
        return SolutionOf(*mWindow).GetLayoutCatalog().GetLayoutIndex(uint32_t(object->GetLayoutKeyOfInterest()));
    ThrowOSErr(errAENoSuchObject);
}

// Turns a list of record tokens into one record object. The ids of all their rows are gathered,
// limited to the found set, and made into a new row set. One item that is no record, or comes from
// another table occurrence, fails the whole merge. Lists of other classes stay as they are.
void OSLWindow::CombineSubItemsIntoOne(AEDesc& list, int count, DescType itemClass) const
{
    if (itemClass != kRecord)
        return;
    Vireo::DBRowSetPtr found = FoundSet();
    if (!found)
        ThrowOSErr(errAEWrongDataType);
    std::vector<uint64_t> rids;
    for (int i = 1; i <= count; ++i) {
        AEDesc item;
        const OSLDBRecord* record = nullptr;
        if (AEGetNthDesc(&list, i, typeWildCard, nullptr, &item) == noErr)
            record = dynamic_cast<const OSLDBRecord*>(GetModelFromToken(item));
        if (!record || record->GetTableKeyOfInterest() != mTableKey)
            ThrowOSErr(errAEWrongDataType);
        OSLDBRows::ForEachRow(record->GetRowSet(), record->GetFirstRow(), record->GetLastRow(),
            [&](Vireo::DBCursor& at) {
                // Only records of the found set are merged.
                if (found->IndexOf(at.GetRowID()) >= 0)
                    rids.push_back(at.GetRowID());
            });
    }
    Vireo::DBRowSetPtr merged;
    if (Vireo::DBRowSet::FromRecords(found->GetProxy(), rids, merged))
        ThrowOSErr(errAEWrongDataType);
    // The list descriptor is reused as the token of the merged object. It is emptied only now, so
    // that a failure up to here leaves the caller's items in place.
    AEDisposeDesc(&list);
    if (!AddRecords(merged, 1, merged->GetRowCount(), list))
        ThrowOSErr(errAEWrongDataType);
}

// Both parameters are optional. Without prdt, omitted is false; the flag matters for requests
// only, as CreateRecord does not use it for records.
OSLModelObject* OSLWindow::HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
    const AEDesc& event)
{
    if (elementClass != kRecord && elementClass != kRequest)
        return OSLObject::HandleCreateElementEvent(elementClass, position, target, event);
    StAEDescriptor data, omit;
    data.GetOptionalParamDesc(event, FourCharCode("data"), typeWildCard);
    omit.GetOptionalParamDesc(event, FourCharCode("prdt"), typeWildCard);
    const bool omitted = !omit.IsNull() && ReadBool(omit);
    return CreateRecord(data, omitted, elementClass == kRequest);
}

// Adds a record to the found set and fills it under one transaction: open it, create the record,
// announce the new row count, find the row, write the data. The open transaction is handed to
// TakeNewRecordData along with the data, so it must not be ended before that call.
OSLRecord* OSLWindow::CreateRecord(const AEDesc& data, bool omit, bool isRequest)
{
    Vireo::DBRowSetPtr found = FoundSet();
    if (!found)
        ThrowOSErr(errAEEventNotHandled);
    if (isRequest)
        return CreateRequest(found, data, omit);
    Vireo::DBTransaction transaction(mWindow->GetFileUser());
    OSLDBRows::Begin(transaction);
    Vireo::DBRowKey rid;
    if (Vireo::Error e = found->NewRecord(rid))
        throw TNError(e);
    mWindow->OnRowCountChange();
    // Looked up by id, because the new record's place in the found set is not assumed.
    const int64_t row = found->IndexOf(rid.Value()) + 1;
    AEDesc token;
    OSLRecord* record = AddRecords(found, row, row, token);
    if (!record)
        ThrowOSErr(errAEEventNotHandled);
    record->TakeNewRecordData(transaction, data);
    return record;
}

// Adds a request, writes its data and tells the window. Two transactions are at work: made covers
// the set of requests and can take the new one back, while transaction is the one that
// SetRowsValue is given for writing.
OSLRecord* OSLWindow::CreateRequest(Vireo::DBRowSetPtr found, const AEDesc& data, bool omit)
{
    Vireo::DBRequestCursor& requests = OSLRequestRows::Of(*mWindow);
    if (requests.GetRequestCount() >= Vireo::DBRequestCursor::kMaxRequests)
        throw TNError(Vireo::Error(Vireo::DBErr::kUnsupported));
    // A request whose data cannot be written is not kept.
    Vireo::DBRequestTransaction made(requests);
    requests.AddRequest(omit);
    // The new request is taken to be the last, so the count is its row: with 2 requests before, it
    // is row 3.
    const auto row = int64_t(requests.GetRequestCount());
    AEDesc token;
    OSLRecord* request = AddRecords(found, row, row, token, true);
    if (!request) {
        made.Abort();
        ThrowOSErr(errAEEventNotHandled);
    }
    try {
        if (data.descriptorType != typeNull) {
            Vireo::DBTransaction transaction(mWindow->GetFileUser());
            OSLDBRows::Begin(transaction);
            request->SetRowsValue(transaction, data, false);
        }
    } catch (...) {
        made.Abort();
        // The window is told after the abort, so that it shows the set without the failed request,
        // and before the error goes on to the caller.
        OSLRequestRows::Changed(*mWindow);
        throw;
    }
    made.Commit();
    OSLRequestRows::Changed(*mWindow);
    return request;
}

// Only properties with plain values are answered here. The current cell, layout, record and table
// are objects and come from GetModelProperty.
void OSLWindow::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    const auto flag = [&](bool value) { OSLDBRows::AddBool(result, value); };
    switch (property) {
    case FourCharCode("hclb"):
        return flag(!mWindow->HasFlag(Vireo::TNWindowModel::kFlagNoClose));
    case FourCharCode("isfl"):
    case FourCharCode("pmod"):
        return flag(false);
    case FourCharCode("iszm"):
        return flag(mWindow->HasFlag(Vireo::TNWindowModel::kFlagZoomable));
    case FourCharCode("prsz"):
    case FourCharCode("ptit"):
        return flag(!mWindow->HasFlag(Vireo::TNWindowModel::kFlagCard));
    case kVisible:
        return flag(mWindow->IsVisible());
    case kZoomed:
        return flag(WindowUI().IsDocWindowZoomed(*mWindow));
    case kBounds: {
        const Vireo::XRect frame = WindowUI().GetDocWindowContentBounds(*mWindow);
        // A QuickDraw rectangle holds top, left, bottom and right as 16-bit values, the order in
        // which SetAEProperty reads them back.
        const int16_t rect[4] = { frame.top, frame.left, frame.bottom, frame.right };
        ThrowIfOSErr(AECreateDesc(typeQDRectangle, rect, sizeof rect, &result));
        return;
    }
    case FourCharCode("pidx"): {
        const auto index = int16_t(OMApplication::GetWindowIndex(mWindow));
        ThrowIfOSErr(AECreateDesc(typeSInt16, &index, sizeof index, &result));
        return;
    }
    case kName:
        OSLDBRows::SetText(result, mWindow->GetWindowName());
        return;
    default:
        OSLObject::GetAEProperty(property, requestedType, result);
    }
}

void OSLWindow::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    switch (property) {
    case kVisible: {
        const bool visible = ReadBool(value);
        if (visible != mWindow->IsVisible())
            WindowUI().ShowDocWindow(*mWindow, visible);
        return;
    }
    case kZoomed:
        // ZoomDocWindow is given no target state, so it is called only when the window is not yet
        // as asked.
        if (ReadBool(value) != WindowUI().IsDocWindowZoomed(*mWindow))
            WindowUI().ZoomDocWindow(*mWindow);
        return;
    case kBounds: {
        int16_t rect[4] = {};
        UExtractFromAEDesc::TheData(value, typeQDRectangle, rect, sizeof rect);
        // At least the smallest document window, at most the main screen.
        const Vireo::XRect screen = GetMainDeviceRect();
        // A rectangle of top 50, left 100, bottom 150, right 300 is 100 high and 200 wide; it
        // grows to 288 by 330 and ends at bottom 338, right 430 if the screen is large enough. A
        // reversed rectangle, whose height or width is negative, is raised to the minimum in the
        // same way.
        int height = std::max<int>(rect[2] - rect[0], kMinHeight);
        int width = std::max<int>(rect[3] - rect[1], kMinWidth);
        // The screen limit comes second, so it wins over the minimum on a small screen. If the
        // screen's height or width is reported as 0, no limit applies in that direction.
        if (screen.Height() > 0)
            height = std::min(height, screen.Height());
        if (screen.Width() > 0)
            width = std::min(width, screen.Width());
        Vireo::XRect frame;
        frame.top = rect[0];
        frame.left = rect[1];
        // The sum may pass the 16-bit range: top 32700 plus 288 is 32988 and is cut to 32767
        // instead of turning negative.
        frame.bottom = int16_t(std::clamp<int>(rect[0] + height, INT16_MIN, INT16_MAX));
        frame.right = int16_t(std::clamp<int>(rect[1] + width, INT16_MIN, INT16_MAX));
        WindowUI().SetDocWindowContentBounds(*mWindow, frame);
        return;
    }
    default:
        OSLObject::SetAEProperty(property, value, result);
    }
}

bool OSLWindow::AEPropertyExists(DescType property) const
{
    switch (property) {
    case FourCharCode("hclb"):
    case FourCharCode("isfl"):
    case FourCharCode("iszm"):
    case FourCharCode("pidx"):
    case FourCharCode("pmod"):
    case FourCharCode("prsz"):
    case FourCharCode("ptit"):
    case kCurrentCell:
    case kCurrentLayout:
    case kCurrentRecord:
    case kCurrentTable:
    case kBounds:
    case kName:
    case kVisible:
    case kZoomed:
        return true;
    default:
        return OSLObject::AEPropertyExists(property);
    }
}

// Null means that the property is not one of the window's objects, or that the current table has
// no layout to come from. A current record or cell that does not exist at the moment throws
// errAENoSuchObject instead.
OSLModelObject* OSLWindow::GetModelProperty(DescType property) const
{
    AEDesc token;
    auto* self = const_cast<OSLWindow*>(this);
    switch (property) {
    case kCurrentLayout:
        // The layout the window shows, which may differ from the one in effect for this object.
        return CreateLayoutObject(mWindow->GetLayoutKey(), token);
    case kCurrentRecord: {
        Vireo::DBRowSetPtr found = FoundSet();
        // A current record outside the found set gives a row below 1 and so no object.
        const int64_t row = found ? found->IndexOf(mWindow->GetCurrentRecordID()) + 1 : 0;
        OSLRecord* record = row < 1 ? nullptr : AddRecords(found, row, row, token);
        if (!record)
            ThrowOSErr(errAENoSuchObject);
        return record;
    }
    case kCurrentCell: {
        Vireo::DBRowSetPtr found = FoundSet();
        const int64_t row = found ? found->IndexOf(mWindow->GetCurrentRecordID()) + 1 : 0;
        const Vireo::ActiveObjectBase* active = mWindow->GetDataEntryModel().GetActiveObject();
        const Vireo::FieldLayoutObject* object = active ? active->GetFieldLayoutObject() : nullptr;
        Vireo::DBFieldSpec spec;
        short first = 1, last = 1;
        if (row < 1 || !object
            || !OMWindow::GetNamedField(*mWindow, object->GetFieldName(), GetLayoutInEffect(), spec, first, last))
            ThrowOSErr(errAENoSuchObject);
        spec.repetition = 1;
        OSLResultCell* cell = OSLResultCell::CreateCellObject(mWindow, GetLayoutInEffect(), found, row, row, spec, 1, 1,
            false, self, kCell);
        if (!cell)
            ThrowOSErr(errAENoSuchObject);
        cell->SetLaziness(true);
        return cell;
    }
    case kCurrentTable: {
        auto layout = SolutionOf(*mWindow).GetLayoutCatalog().GetLayout(mWindow->GetLayoutKey());
        if (!layout)
            return nullptr;
        StAEDescriptor document;
        Vireo::DBFileUser& file = mWindow->GetFileUser();
        // The table is placed below the document, not below the window, and follows the layout the
        // window shows.
        return OSLDBTable::CreateTableObject(file, file.GetSchema().FindTableAlias(layout->GetTableAliasKey()),
            DocumentObject(document.mDesc), token);
    }
    default:
        return nullptr;
    }
}
