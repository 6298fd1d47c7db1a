/*
 * Presents a run of rows, mFirstRow to mLastRow of the row set mRows, to scripts as one record
 * object. Record positions given by scripts are relative to mFirstRow, while the row numbers
 * passed between methods count from the start of the set. Cells come from AddCell and smaller runs
 * from CreateRowObject; a whose clause is answered with a record object over a row set of its own.
 * Deleting and copying first collect record IDs, then change the table in a transaction, and
 * adjust the row set after the commit.
 */
#include "scripting/OSLDBRecord.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/DataEntryModel.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSDBRecord.h"
#include "OMTable.h"
#include "scripting/OSLDBCell.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "scripting/UAEDesc.h"
#include "WhoseClauseParser.h"

#include <algorithm>

namespace {

constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kRequest = FourCharCode("cRQT");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kAnyObject = FourCharCode("cobj");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kBestType = FourCharCode("pbst");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kProtection = FourCharCode("ppro");
constexpr DescType kCurrentRecord = FourCharCode("pCRW");
constexpr DescType kOmitted = FourCharCode("pOMT");

// The order of this iterator defines the field positions. Finding a cell by position, reading a
// record and writing a list of values share it, so changing it in one place would put values into
// the wrong fields. Members are counted from 1.
std::unique_ptr<Vireo::DBCatalog::DBMemberIterator> TableFields(const Vireo::DBRowSetPtr& rows)
{
    return OSLDBRows::FileOf(rows).GetSchema().GetFieldCatalog(rows->GetProxy().GetTable()).MakeFieldIterator();
}

// A new record of the table holding the source's stored values (its own
// serial numbers, creation values and globals).
Vireo::Error CopyRecord(Vireo::DBTableProxy& proxy, uint64_t source, Vireo::DBRowKey& copy)
{
    // The record is made first because SetField needs its key. Fields of a kind other than kNormal
    // are passed over, as are globals and auto-entered serial and creation values. An error
    // returns at once with the copy partly filled; DoClone then throws before its commit.
    if (Vireo::Error e = proxy.NewRecord(copy))
        return e;
    for (const auto& [field, def] : proxy.Fields()) {
        if (def.kind != Vireo::DBFieldDefinition::kNormal
            || (def.options
                & (Vireo::DBFieldDefinition::kGlobal | Vireo::DBFieldDefinition::kAutoEnterSerial
                    | Vireo::DBFieldDefinition::kAutoEnterCreation)))
            continue;
        for (int16_t rep = 1; rep <= def.repetitions; ++rep) {
            Vireo::DBData value;
            if (Vireo::Error e = proxy.GetField(source, field, rep, value))
                return e;
            if (Vireo::Error e = proxy.SetField(copy.Value(), field, rep, value))
                return e;
        }
    }
    return {};
}

}

OSLDBRecord::OSLDBRecord(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, bool isRequest,
    OSLModelObject* superModel, DescType classCode)
    : OSLDBObject(OSLDBRows::FileOf(rows), superModel, isRequest ? kRequest : classCode)
    , mRows(rows)
    , mFirstRow(firstRow)
    , mLastRow(lastRow)
    , mIsRequest(isRequest)
{
}

OSLDBRecord::~OSLDBRecord() = default;

// The rows must satisfy 1 <= firstRow <= lastRow <= row count, so a run over an empty set, which
// would end at row 0, gives null as well. Callers must test for null before they use the record.
OSLDBRecord* OSLDBRecord::CreateRecordObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    bool isRequest, OSLModelObject* superModel, DescType classCode)
{
    // A table's row set holds records only; requests are a window's.
    if (!rows || isRequest || firstRow <= 0 || lastRow <= 0 || rows->GetRowCount() < lastRow || firstRow > lastRow
        || !superModel || !classCode)
        return nullptr;
    auto* record = new OSLDBRecord(rows, firstRow, lastRow, isRequest, superModel, classCode);
    NSRef<CSDBRecord> peer = NSMake<CSDBRecord>();
    record->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = record;
    return record;
}

OSLDBCell* OSLDBRecord::CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel) const
{
    return OSLDBCell::CreateCellObject(rows, firstRow, lastRow, spec, firstRep, lastRep, isRequest, superModel, kCell);
}

OSLDBRecord* OSLDBRecord::CreateRowObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    bool isRequest, OSLModelObject* superModel) const
{
    return CreateRecordObject(rows, firstRow, lastRow, isRequest, superModel, kRecord);
}

uint64_t OSLDBRecord::GetTableKeyOfInterest() const
{
    return mRows->GetProxy().GetAlias();
}

// The cursor is not used: the level is the same for the whole run, which is why GetAEProperty can
// work it out once and repeat it for each row.
int32_t OSLDBRecord::GetAccessLevel(Vireo::DBCursor&) const
{
    if (GetFile().HasGlobalAccess())
        return 31;
    return OSLDBRows::RecordRights(mRows);
}

// index counts from 1; 0 or a number past the last field gives false and leaves the outputs alone.
// GetFieldIndex goes the other way, from a spec to its position.
bool OSLDBRecord::GetIndexField(unsigned long index, Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const
{
    auto fields = TableFields(mRows);
    if (index < 1 || index > static_cast<unsigned long>(fields->GetCount()))
        return false;
    spec = { GetTableKeyOfInterest(), fields->GetIndexedMember(int32_t(index)).GetSerialKeyValue(), 1 };
    firstRep = 1;
    lastRep = OSLDBRows::MakeField(GetFile(), spec).GetMaxRepetitions();
    return true;
}

bool OSLDBRecord::GetNamedField(const Vireo::unistring& name, Vireo::DBFieldSpec& spec, short& firstRep,
    short& lastRep) const
{
    firstRep = 1;
    return OMTable::GetNamedField(GetFile(), GetTableKeyOfInterest(), name, spec, lastRep);
}

int32_t OSLDBRecord::GetFieldIndex(const Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const
{
    firstRep = 1;
    lastRep = OSLDBRows::MakeField(GetFile(), spec).GetMaxRepetitions();
    return TableFields(mRows)->GetIndexByKey(Vireo::HBAbstractKey::Serial(spec.field));
}

int32_t OSLDBRecord::FieldCount() const
{
    return TableFields(mRows)->GetCount();
}

// The cell covers the whole run: for a record object over rows 5 to 7 it stands for three values
// of the same field. The row set pointer is copied because CreateCellObject takes it by non-const
// reference and this method is const.
void OSLDBRecord::AddCell(const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, AEDesc& token) const
{
    Vireo::DBRowSetPtr rows = mRows;
    OSLDBCell* cell = CreateCellObject(rows, mFirstRow, mLastRow, spec, firstRep, lastRep, GetClass() != kRecord,
        const_cast<OSLDBRecord*>(this));
    if (!cell)
        ThrowOSErr(errAENoSuchObject);
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

int32_t OSLDBRecord::CountSubModels(DescType desiredClass) const
{
    const int64_t rows = mLastRow - mFirstRow + 1;
    switch (desiredClass) {
    case kCell:
        // rows is 64 bits wide, so the product is too, and it is cut to INT32_MAX before the cast.
        // Five fields over three rows give 15.
        return int32_t(std::min<int64_t>(FieldCount() * rows, INT32_MAX));
    case kRecord:
    case kAnyObject:
        return int32_t(std::min<int64_t>(rows, INT32_MAX));
    default:
        return OSLDBObject::CountSubModels(desiredClass);
    }
}

void OSLDBRecord::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    switch (desiredClass) {
    case kRecord:
    case kRequest: {
        Vireo::DBRowSetPtr rows = mRows;
        // For rows 5 to 8, position 2 is row 6 and position 5 would be row 9, which is refused.
        // The test against mLastRow is needed because CreateRecordObject compares with the size of
        // the set, which may go on beyond this run.
        const int64_t row = mFirstRow + position - 1;
        OSLDBRecord* record = position < 1 || row > mLastRow
            ? nullptr
            : CreateRowObject(rows, row, row, desiredClass == kRequest, const_cast<OSLDBRecord*>(this));
        if (!record)
            ThrowOSErr(errAENoSuchObject);
        record->SetLaziness(true);
        PutInToken(record, token);
        return;
    }
    case kCell:
    case kField: {
        Vireo::DBFieldSpec spec;
        short firstRep = 1, lastRep = 1;
        if (position < 1 || !GetIndexField(static_cast<unsigned long>(position), spec, firstRep, lastRep))
            ThrowOSErr(errAENoSuchObject);
        AddCell(spec, firstRep, lastRep, token);
        return;
    }
    default:
        OSLDBObject::GetSubModelByPosition(desiredClass, position, token);
    }
}

void OSLDBRecord::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    if (desiredClass != kCell && desiredClass != kField) {
        OSLDBObject::GetSubModelByUName(desiredClass, name, token);
        return;
    }
    Vireo::DBFieldSpec spec;
    short firstRep = 1, lastRep = 1;
    if (!GetNamedField(name, spec, firstRep, lastRep))
        ThrowOSErr(errAENoSuchObject);
    AddCell(spec, firstRep, lastRep, token);
}

void OSLDBRecord::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (desiredClass != kCell) {
        OSLDBObject::GetSubModelByUniqueID(desiredClass, id, token);
        return;
    }
    Vireo::DBFieldSpec spec;
    GetDBFieldSpecFromAE(id, GetTableKeyOfInterest(), spec);
    // An ID of another table or of an unknown field returns with token untouched, whereas an
    // unknown name or position throws. After the check the repetition is set to 1, whatever the ID
    // carried, so that the cell starts at the first.
    if (spec.alias != GetTableKeyOfInterest()
        || !GetFile().GetSchema().GetFieldCatalog(mRows->GetProxy().GetTable()).MemberExists(
            Vireo::HBAbstractKey::Serial(spec.field)))
        return;
    spec.repetition = 1;
    AddCell(spec, 1, OSLDBRows::MakeField(GetFile(), spec).GetMaxRepetitions(), token);
}

void OSLDBRecord::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass != kRecord) {
        OSLDBObject::GetModelsInRange(desiredClass, first, last, token);
        return;
    }
    Vireo::DBRowSetPtr rows = mRows;
    OSLDBRecord* record
        = CreateRowObject(rows, mFirstRow + first - 1, mFirstRow + last - 1, false, const_cast<OSLDBRecord*>(this));
    if (!record)
        return;
    record->SetLaziness(true);
    PutInToken(record, token);
}

int32_t OSLDBRecord::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    // The inverse of GetSubModelByPosition: in a run that starts at row 5, a record starting at
    // row 7 has position 3. A cell's position is that of its field.
    if (auto* record = dynamic_cast<const OSLDBRecord*>(node); record && desiredClass == kRecord)
        return int32_t(record->mFirstRow - mFirstRow + 1);
    if (auto* cell = dynamic_cast<const OSLDBCell*>(node); cell && desiredClass == kCell) {
        short firstRep = 1, lastRep = 1;
        return GetFieldIndex(cell->GetFieldSpec(), firstRep, lastRep);
    }
    return OSLDBObject::GetPositionOfSubModel(desiredClass, node);
}

void OSLDBRecord::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    if (keyForm != formWhose) {
        OSLDBObject::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    if (mIsRequest)
        ThrowOSErr(errAEEventNotHandled);
    // The clause is to see this run alone, so its rows are put into a set of their own by ID.
    // Parsing over mRows would also take in rows before mFirstRow and after mLastRow.
    std::vector<uint64_t> rids;
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& at) { rids.push_back(at.GetRowID()); });
    Vireo::DBRowSetPtr run;
    if (Vireo::DBRowSet::FromRecords(mRows->GetProxy(), rids, run))
        ThrowOSErr(errAEEventNotHandled);
    AddWhoseRecords(keyData, desiredClass, run, const_cast<OSLDBRecord*>(this), token);
}

// Whatever is thrown inside leaves as errAEEventNotHandled, be it for a wrong class, the clause or
// a record that cannot be made. A set left empty counts too: its row count of 0 makes
// CreateRecordObject return null, so it is an error and not an empty result. rows is taken by
// value, so the caller's pointer is not changed.
void OSLDBRecord::AddWhoseRecords(const AEDesc& clause, DescType desiredClass, Vireo::DBRowSetPtr rows,
    OSLModelObject* container, AEDesc& token)
{
    try {
        if (desiredClass != kRecord)
            ThrowOSErr(errAEEventNotHandled);
        Vireo::DBFileUser& file = OSLDBRows::FileOf(rows);
        WhoseClauseParser::ParseWhoseDescriptor(clause, file, rows->GetProxy().GetAlias(), rows);
        OSLDBRecord* record = CreateRecordObject(rows, 1, rows->GetRowCount(), false, container, kRecord);
        if (!record)
            ThrowOSErr(errAEEventNotHandled);
        record->SetLaziness(true);
        PutInToken(record, token);
    } catch (...) {
        ThrowOSErr(errAEEventNotHandled);
    }
}

// IDs, access and protection are added once per row, so a run of three rows gives three of them;
// default type, lock, best type and name are given once for the whole run.
void OSLDBRecord::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    Vireo::DBCursor cursor(mRows);
    const int32_t level = GetAccessLevel(cursor);
    const auto perRecord = [&](const std::function<void(uint64_t)>& add) { ForEachRowID(add); };
    switch (property) {
    case formUniqueID:
        perRecord([&](uint64_t rid) { OSLDBRows::AddReal(result, double(rid)); });
        return;
    case kDefaultType:
        OSLDBRows::AddCode(result, typeType, typeChar);
        return;
    case kAccess:
        perRecord([&](uint64_t) { OSLDBRows::AddCode(result, typeEnumerated, DescType(level)); });
        return;
    case kLock:
        OSLDBRows::AddCode(result, typeEnumerated, FourCharCode("NOLK"));
        return;
    case kBestType:
        OSLDBRows::AddCode(result, typeType, mIsRequest ? typeAEList : GetClass());
        return;
    case kContents:
        if (GetBestType(requestedType) == typeObjectSpecifier)
            OSLDBObject::GetAEProperty(property, requestedType, result);
        else
            GetRowsValue(GetBestType(requestedType), result);
        return;
    case kName:
        OSLDBRows::AddText(result, {});
        return;
    case kProtection:
        perRecord([&](uint64_t) {
            OSLDBRows::AddCode(result, typeEnumerated, level < 2 ? FourCharCode("nmod") : FourCharCode("fpro"));
        });
        return;
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
    }
}

bool OSLDBRecord::AEPropertyExists(DescType property) const
{
    switch (property) {
    case formUniqueID:
    case kDefaultType:
    case kAccess:
    case kLock:
    case kBestType:
    case kContents:
    case kName:
    case kProtection:
        return true;
    case kOmitted:
        return mIsRequest;
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

void OSLDBRecord::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    if (property == kCurrentRecord) {
        SetCurrentRecord(value);
        return;
    }
    if (property == kOmitted) {
        SetRowsOmitted(value);
        return;
    }
    if (property != kContents) {
        OSLDBObject::SetAEProperty(property, value, result);
        return;
    }
    // commitAnyway is true, so values that were accepted are committed even if another field is
    // refused; the error is still thrown afterwards.
    Vireo::DBTransaction transaction(GetFile());
    OSLDBRows::Begin(transaction);
    SetRowsValue(transaction, value, true);
}

void OSLDBRecord::GetRowsValue(DescType type, AEDesc& result) const
{
    if (!mIsRequest && !GetFile().HasAccess(OSLDBRows::kExportRight))
        ThrowOSErr(errAEPrivilegeError);
    if (type == typeChar || type == FourCharCode("ctxt")) {
        GetRowsValueAsText(result);
        return;
    }
    // The record form calls GetAEProperty again for its parts. The data is asked for as typeChar
    // and so leads to the text branch above; asking for kRecord again would not end.
    if (type == kRecord) {
        AEDesc record;
        ThrowIfOSErr(AECreateList(nullptr, 0, true, &record));
        for (DescType key : { kName, DescType(formUniqueID), kAccess, kProtection }) {
            AEDesc item;
            GetAEProperty(key, AEDesc(), item);
            ThrowIfOSErr(AEPutKeyDesc(&record, key, &item));
        }
        AEDesc textType, data;
        ThrowIfOSErr(AECreateDesc(typeType, &typeChar, sizeof typeChar, &textType));
        GetAEProperty(kContents, textType, data);
        ThrowIfOSErr(AEPutKeyDesc(&record, FourCharCode("data"), &data));
        ThrowIfOSErr(AE_ChangeDescType(&record, kRecord));
        UAEDesc::AddDesc(&result, 0, record);
        return;
    }
    // Several rows get a fresh list, and what result held is dropped first. A single row skips
    // this and adds its values to result as it stands.
    if (mLastRow > mFirstRow) {
        AEDisposeDesc(&result);
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &result));
    }
    GetRowsValueAsList(result);
}

// Builds one list per record, even for a table with one field, and adds it when complete. A field
// that cannot be read still adds an empty text, so the item number stays the field position that
// SetRowsValue goes by.
void OSLDBRecord::GetRowsValueAsList(AEDesc& result) const
{
    auto fields = TableFields(mRows);
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
        AEDesc values;
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &values));
        for (int32_t i = 1; i <= fields->GetCount(); ++i) {
            const Vireo::DBFieldSpec spec { GetTableKeyOfInterest(), fields->GetIndexedMember(i).GetSerialKeyValue(), 1 };
            const Vireo::DBField field = OSLDBRows::MakeField(GetFile(), spec);
            OSLDBCell::GetSingleCellValueAsList(spec, field, field.GetMaxRepetitions(), cursor, values, false);
        }
        UAEDesc::AddDesc(&result, 0, values);
    });
}

// Each row is added as a text of its own, with tabs between the fields; the combination mode is
// set before the first text is added. An empty field keeps its tabs, so A, an empty value and C
// give A, two tabs and C.
void OSLDBRecord::GetRowsValueAsText(AEDesc& result) const
{
    OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
    auto fields = TableFields(mRows);
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
        Vireo::unistring text;
        for (int32_t i = 1; i <= fields->GetCount(); ++i) {
            if (i > 1)
                text += u'\t';
            const Vireo::DBFieldSpec spec { GetTableKeyOfInterest(), fields->GetIndexedMember(i).GetSerialKeyValue(), 1 };
            const Vireo::DBField field = OSLDBRows::MakeField(GetFile(), spec);
            Vireo::DBData scratch;
            Vireo::DataEntryModel::AppendCellRange(field, spec, field.GetMaxRepetitions(), cursor, scratch, text, 0xFFFF);
        }
        OSLDBRows::AddText(result, text);
    });
}

// Gives the same list to each row of the run, item i going to field i. The shorter side sets the
// end: three items for five fields leave fields 4 and 5 as they were, and items beyond the last
// field are ignored. The commit is made here, so callers must not add their own. Errors are thrown
// after it in a fixed order: unreadable item, first field error, commit error.
void OSLDBRecord::SetRowsValue(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway)
{
    AEDesc list;
    if (value.descriptorType == typeNull || AE_ConvertDescType(&value, typeAEList, &list) != noErr)
        ThrowOSErr(errAETypeError);
    long items = 0;
    AECountItems(&list, &items);
    auto fields = TableFields(mRows);
    Vireo::Error recorded;
    bool wrong = false;
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
        for (int32_t i = 1; i <= fields->GetCount() && i <= items; ++i) {
            AEDesc item;
            if (AEGetNthDesc(&list, i, typeWildCard, nullptr, &item) != noErr) {
                wrong = true;
                break;
            }
            const Vireo::DBFieldSpec spec { GetTableKeyOfInterest(), fields->GetIndexedMember(i).GetSerialKeyValue(), 1 };
            const Vireo::DBField field = OSLDBRows::MakeField(GetFile(), spec);
            // Any field that fails marks the record, not only its last one:
            // a value that was dropped is never reported as written.
            const Vireo::Error e = OSLDBCell::SetCellValue(transaction, GetLayoutKeyOfInterest(), mIsRequest, field,
                spec, cursor, item, 1, field.GetMaxRepetitions());
            if (e && !recorded)
                recorded = e;
        }
    });
    Vireo::Error committed;
    // With commitAnyway false, one recorded field error is enough to leave the transaction
    // uncommitted, the accepted fields included.
    if (!recorded || commitAnyway)
        committed = transaction.Commit();
    if (wrong)
        ThrowOSErr(errAEWrongDataType);
    if (recorded)
        throw TNError(recorded);
    if (committed)
        throw TNError(committed);
}

void OSLDBRecord::DeleteRows()
{
    std::vector<uint64_t> rids;
    // The IDs are read before the first delete, because deleting while walking by row number could
    // shift the rows still to come. A walk that fails ends here with nothing deleted.
    if (!OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& at) { rids.push_back(at.GetRowID()); }))
        ThrowOSErr(errAEEventFailed);
    Vireo::DBTransaction transaction(GetFile());
    OSLDBRows::Begin(transaction);
    for (uint64_t rid : rids)
        if (Vireo::Error e = mRows->GetProxy().DeleteRecord(rid))
            throw TNError(e);
    // The commit precedes the Omit calls, so a failed delete leaves the row set as it was.
    if (Vireo::Error e = transaction.Commit())
        throw TNError(e);
    // A set of some records keeps its positions only without the deleted.
    if (!mRows->IsAllRecords())
        for (uint64_t rid : rids)
            mRows->Omit(rid);
}

void OSLDBRecord::ForEachRowID(const std::function<void(uint64_t)>& visit) const
{
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& at) { visit(at.GetRowID()); });
}

void OSLDBRecord::SetRowsOmitted(const AEDesc&)
{
    // Records have no omitted state to set.
    ThrowOSErr(errAENotModifiable);
}

int64_t OSLDBRecord::DoClone()
{
    // Requests are not copied.
    if (mIsRequest)
        return 0;
    // The sources are listed before the copies are made, so that new records cannot join the walk
    // and be copied in turn.
    std::vector<uint64_t> sources;
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& at) { sources.push_back(at.GetRowID()); });
    if (sources.empty())
        return 0;
    Vireo::DBTransaction transaction(GetFile());
    OSLDBRows::Begin(transaction);
    std::vector<uint64_t> copies;
    for (uint64_t source : sources) {
        Vireo::DBRowKey copy;
        if (Vireo::Error e = CopyRecord(mRows->GetProxy(), source, copy))
            throw TNError(e);
        copies.push_back(copy.Value());
    }
    // Copies enter the row set after the commit, so a copy that fails adds no row.
    if (Vireo::Error e = transaction.Commit())
        throw TNError(e);
    for (uint64_t copy : copies)
        if (Vireo::Error e = mRows->AddRecord(copy))
            throw TNError(e);
    // The result is the row number of the last copy, with 0 kept for nothing copied. copies cannot
    // be empty here: an empty source list returned earlier, and each source either added a copy or
    // threw.
    return mRows->IndexOf(copies.back()) + 1;
}

// Expects a transaction that has already begun and sees to its commit. Without data the new record
// is committed as it is; with data SetRowsValue commits, and holds back if it recorded a field
// error.
void OSLDBRecord::TakeNewRecordData(Vireo::DBTransaction& transaction, const AEDesc& data)
{
    if (data.descriptorType != typeNull) {
        SetRowsValue(transaction, data, false);
        return;
    }
    if (Vireo::Error e = transaction.Commit())
        throw TNError(e);
}
