/*
 * Resolves Apple event references to the records, fields and cells of one table, answers the
 * table's own properties and creates records. A position, name or id is first turned into a row or
 * a field spec, mostly through OMTable, and then wrapped in a model object that goes into the
 * caller's token. Record and cell objects refer to rows by their 1-based place in a row set of all
 * the table's records, so ids are converted to rows first. What cannot be found raises
 * errAENoSuchObject on some paths and leaves the token untouched on others.
 */
#include "OSLDBTable.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSDBTable.h"
#include "OMTable.h"
#include "scripting/OSLDBCell.h"
#include "scripting/OSLDBField.h"
#include "scripting/OSLDBRecord.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "OSLFactory.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UExtractFromAEDesc.h"

#include <limits>
#include <memory>

namespace {

constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kBestType = FourCharCode("pbst");
constexpr DescType kKind = FourCharCode("pKND");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kContents = FourCharCode("pcnt");

void Code(DescType type, DescType code, AEDesc& result)
{
    ThrowIfOSErr(AECreateDesc(type, &code, sizeof code, &result));
}

// Apple event counts and positions are 32-bit here, so 3,000,000,000 is reported as 2,147,483,647.
// Only the upper end is limited.
int32_t Clamped(int64_t n)
{
    return int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// Each call asks for a new set, and a failure to get one is reported as a missing object.
Vireo::DBRowSetPtr AllRecords(Vireo::DBFileUser& file, uint64_t table)
{
    Vireo::DBTableProxy proxy(file, table);
    Vireo::DBRowSetPtr rows;
    if (Vireo::DBRowSet::All(proxy, rows))
        ThrowOSErr(errAENoSuchObject);
    return rows;
}

uint64_t ReadRecordID(const AEDesc& id)
{
    double value = 0;
    UExtractFromAEDesc::TheData(id, typeIEEE64BitFloatingPoint, &value, sizeof value);
    // The range is tested before the cast because converting a double that does not fit in
    // uint64_t is undefined; 1.8e19 lies just below 2^64. The fraction is dropped, so 7.9 gives 7,
    // while 0.5, negative numbers and NaN give 0.
    return value >= 1 && value < 1.8e19 ? uint64_t(value) : 0;
}

// Bits of what the account may do with the table's records: 1 view, 6
// edit, 8 create, 16 delete.
int32_t TableAccessBits(Vireo::DBFileUser& file, uint64_t table)
{
    if (file.HasGlobalAccess())
        return 1 | 6 | 8 | 16;
    Vireo::DBCatalog sets(file.GetFile(), Vireo::DBCatalogKeys::kPrivileges);
    Vireo::DBPrivileges privileges(sets, file.GetPrivilegesKey());
    // Privileges are looked up for the table behind the alias, so two aliases of one table get the
    // same bits.
    const Vireo::DBAccess access
        = privileges.GetTableAccess(Vireo::HBAbstractKey::Serial(file.GetSchema().GetAliasTable(table)));
    // Each right is tested by itself: view and edit alone give 1 | 6 = 7, and all four give 31.
    // Edit is 6 here but 2 in OSLDBRows::RecordRights, so the two results cannot be compared bit
    // by bit.
    int32_t bits = 0;
    if (access.GetRowAccessLevel(Vireo::DBAccess::kView) > 0)
        bits |= 1;
    if (access.GetRowAccessLevel(Vireo::DBAccess::kEdit) > 0)
        bits |= 6;
    if (access.GetRowAccessLevel(Vireo::DBAccess::kCreate) > 0)
        bits |= 8;
    if (access.GetRowAccessLevel(Vireo::DBAccess::kDelete) > 0)
        bits |= 16;
    return bits;
}

}

OSLDBTable::OSLDBTable(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* superModel)
    : OSLDBObject(file, superModel, FourCharCode("cTBL"))
{
    // The base constructor does not take the table, and the methods below read it back through
    // GetTableKeyOfInterest, so it must be set here.
    SetTableKeyOfInterest(table);
}

OSLDBTable::~OSLDBTable() = default;

OSLDBTable* OSLDBTable::CreateTableObject(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* container,
    AEDesc& token)
{
    return OSLAttachPeer<CSDBTable>(new OSLDBTable(file, table, container), token);
}

// Returns null, with the token untouched, when no record object can be made for the span. Callers
// choose whether that is an error: GetAllSubModels accepts it, the others throw.
OSLDBRecord* OSLDBTable::AddRecords(int64_t first, int64_t last, AEDesc& token) const
{
    Vireo::DBRowSetPtr rows = AllRecords(GetFile(), GetTableKeyOfInterest());
    OSLDBRecord* records
        = OSLDBRecord::CreateRecordObject(rows, first, last, false, const_cast<OSLDBTable*>(this), kRecord);
    if (!records)
        return nullptr;
    records->SetLaziness(true);
    PutInToken(records, token);
    return records;
}

void OSLDBTable::AddCell(uint64_t record, const Vireo::DBFieldSpec& spec, short lastRep, AEDesc& token) const
{
    Vireo::DBRowSetPtr rows = AllRecords(GetFile(), GetTableKeyOfInterest());
    // IndexOf counts from 0 and rows from 1, so index 4 becomes row 5. A negative index ends up
    // below 1 and is reported as a missing cell.
    const int64_t row = rows->IndexOf(record) + 1;
    OSLDBCell* cell = row < 1
        ? nullptr
        : OSLDBCell::CreateCellObject(rows, row, row, spec, 1, lastRep, false, const_cast<OSLDBTable*>(this), kCell);
    if (!cell)
        ThrowOSErr(errAENoSuchObject);
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

int32_t OSLDBTable::CountSubModels(DescType desiredClass) const
{
    switch (desiredClass) {
    case kRecord:
        return Clamped(OMTable::GetRecordCount(GetFile(), GetTableKeyOfInterest()));
    case kField:
        return OMTable::GetFieldCount(GetFile(), GetTableKeyOfInterest());
    case kCell:
        return Clamped(OMTable::GetCellCount(GetFile(), GetTableKeyOfInterest()));
    default:
        return OSLDBObject::CountSubModels(desiredClass);
    }
}

// Properties with a simple answer return from inside the switch. Only kContents breaks out of it,
// and the code after the switch serves that property alone.
void OSLDBTable::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    switch (property) {
    case formUniqueID: {
        // Ids travel as doubles, which are exact up to 2^53; ReadRecordID reads record ids in the
        // same form.
        const double id = double(GetTableKeyOfInterest());
        ThrowIfOSErr(AECreateDesc(typeIEEE64BitFloatingPoint, &id, sizeof id, &result));
        return;
    }
    case kDefaultType:
        return Code(typeType, typeChar, result);
    case kBestType:
        return Code(typeType, FourCharCode("cTBL"), result);
    case kKind:
        return Code(typeEnumerated, FourCharCode("TABL"), result);
    case kLock:
        return Code(typeEnumerated, FourCharCode("NOLK"), result);
    case kName: {
        Vireo::unistring name;
        OMTable::GetTableName(GetFile(), GetTableKeyOfInterest(), name);
        ThrowIfOSErr(AECreateDesc(typeUnicodeText, name.data(), name.size() * 2, &result));
        return;
    }
    case kAccess:
        // The bits are sent as the number inside an enumerated descriptor, not as a four-character
        // code.
        return Code(typeEnumerated, DescType(TableAccessBits(GetFile(), GetTableKeyOfInterest())), result);
    case kContents:
        break;
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
        return;
    }
    const DescType type = GetContentsType(property, requestedType, result);
    // With a type of 0 there is nothing left to do, and result stays as GetContentsType left it.
    if (!type)
        return;
    Vireo::DBRowSetPtr rows = AllRecords(GetFile(), GetTableKeyOfInterest());
    // This record object serves only to read the values. It goes into no token, so the unique_ptr
    // must delete it. It can be null, and both branches below allow for that.
    std::unique_ptr<OSLDBRecord> records(OSLDBRecord::CreateRecordObject(rows, 1, rows->GetRowCount(), false,
        const_cast<OSLDBTable*>(this), kRecord));
    if (type == typeChar || type == FourCharCode("ctxt")) {
        // The mode is set before the texts are gathered, and CombineAEDesc is then given the same
        // one.
        OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
        StAEDescriptor texts;
        if (records)
            records->GetRowsValueAsText(texts.mDesc);
        CombineAEDesc(texts.mDesc, kCombineWithReturns);
        // With no text to return, the client still gets a text descriptor of length zero instead
        // of a null one.
        if (texts.IsNull())
            OSLDBRows::SetText(texts.mDesc, {});
        // result gets its own copy and so does not depend on the local texts.
        ThrowIfOSErr(AEDuplicateDesc(&texts.mDesc, &result));
        return;
    }
    // A missing record object gives an empty list, not an error.
    if (records)
        records->GetRowsValue(typeAEList, result);
    else
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &result));
}

bool OSLDBTable::AEPropertyExists(DescType property) const
{
    switch (property) {
    case formUniqueID:
    case kDefaultType:
    case kBestType:
    case kKind:
    case kLock:
    case kName:
    case kAccess:
        return true;
    // kContents is not listed above, so the base class decides whether it exists.
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

void OSLDBTable::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    // Calls OSLObject directly, passing over OSLDBObject in between.
    OSLObject::MakeSelfSpecifier(container, specifier);
}

void OSLDBTable::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    Vireo::DBFileUser& file = GetFile();
    const uint64_t table = GetTableKeyOfInterest();
    switch (desiredClass) {
    case kRecord:
        if (!AddRecords(position, position, token))
            ThrowOSErr(errAENoSuchObject);
        return;
    case kField: {
        Vireo::DBFieldSpec spec;
        short repetitions = 1;
        // The bounds are checked before the cast to short; otherwise a position such as 65537
        // would wrap round to 1 and pick the wrong field.
        if (position < 1 || position > INT16_MAX || !OMTable::GetIndexedField(file, table, short(position), spec, repetitions))
            ThrowOSErr(errAENoSuchObject);
        // The object spans repetitions 1 to the count that GetIndexedField filled in.
        OSLDBField::CreateFieldObject(file, spec, 1, repetitions, const_cast<OSLDBTable*>(this), token);
        return;
    }
    case kCell: {
        // Cell n is field (n - 1) mod F + 1 of record (n - 1) div F + 1.
        const int32_t fields = OMTable::GetFieldCount(file, table);
        Vireo::DBFieldSpec spec;
        short repetitions = 1;
        uint64_t record = 0;
        // The order of these tests matters: fields < 1 must come before the remainder and the
        // division, which would otherwise divide by zero in a table without fields.
        if (position < 1 || fields < 1
            || !OMTable::GetIndexedField(file, table, short((position - 1) % fields + 1), spec, repetitions)
            || !OMTable::GetIndexedRecord(file, table, (position - 1) / fields + 1, record))
            ThrowOSErr(errAENoSuchObject);
        AddCell(record, spec, repetitions, token);
        return;
    }
    default:
        OSLDBObject::GetSubModelByPosition(desiredClass, position, token);
    }
}

void OSLDBTable::GetAllSubModels(DescType desiredClass, AEDesc& token) const
{
    if (desiredClass != kRecord) {
        OSLDBObject::GetAllSubModels(desiredClass, token);
        return;
    }
    // All records become one object spanning the whole set. A null from AddRecords is ignored, so
    // getting no object is not an error here.
    AddRecords(1, OMTable::GetRecordCount(GetFile(), GetTableKeyOfInterest()), token);
}

void OSLDBTable::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    // Only fields and cells can be found by name; for other classes the token is left untouched
    // and no error is raised.
    if (desiredClass != kField && desiredClass != kCell)
        return;
    Vireo::DBFieldSpec spec;
    short repetitions = 1;
    if (!OMTable::GetNamedField(GetFile(), GetTableKeyOfInterest(), name, spec, repetitions))
        ThrowOSErr(errAENoSuchObject);
    if (desiredClass == kField) {
        OSLDBField::CreateFieldObject(GetFile(), spec, 1, repetitions, const_cast<OSLDBTable*>(this), token);
        return;
    }
    // A name identifies only the field, so a cell asked for by name is taken from the first
    // record. A table without one raises the error below.
    uint64_t record = 0;
    if (!OMTable::GetIndexedRecord(GetFile(), GetTableKeyOfInterest(), 1, record))
        ThrowOSErr(errAENoSuchObject);
    AddCell(record, spec, repetitions, token);
}

void OSLDBTable::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    Vireo::DBFileUser& file = GetFile();
    const uint64_t table = GetTableKeyOfInterest();
    switch (desiredClass) {
    case kRecord: {
        const uint64_t record = ReadRecordID(id);
        // An unknown record id returns quietly with the token untouched, whereas an unknown field
        // id below throws.
        if (!OMTable::VerifyRecordKey(file, table, record))
            return;
        Vireo::DBRowSetPtr rows = AllRecords(file, table);
        // The row is found in this set but used in the one AddRecords fetches for itself, so both
        // must list the records in the same order.
        const int64_t row = rows->IndexOf(record) + 1;
        if (!AddRecords(row, row, token))
            ThrowOSErr(errAENoSuchObject);
        return;
    }
    case kField: {
        Vireo::DBFieldSpec spec;
        short repetitions = 1;
        GetDBFieldSpecFromAE(id, table, spec);
        if (!OMTable::VerifyFieldKey(file, table, spec, repetitions))
            ThrowOSErr(errAENoSuchObject);
        // The object is to cover repetitions 1 to the field's count, so whatever repetition the id
        // carried is replaced by the first.
        spec.repetition = 1;
        OSLDBField::CreateFieldObject(file, spec, 1, repetitions, const_cast<OSLDBTable*>(this), token);
        return;
    }
    case kCell: {
        uint64_t record = 0;
        Vireo::DBFieldSpec spec;
        short repetitions = 1;
        GetDBCellSpecFromAE(id, table, record, spec);
        // Both halves of the cell id must be valid. As with records, a failure leaves the token
        // untouched.
        if (!OMTable::VerifyRecordKey(file, table, record) || !OMTable::VerifyFieldKey(file, table, spec, repetitions))
            return;
        spec.repetition = 1;
        AddCell(record, spec, repetitions, token);
        return;
    }
    default:
        OSLDBObject::GetSubModelByUniqueID(desiredClass, id, token);
    }
}

int32_t OSLDBTable::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    Vireo::DBFileUser& file = GetFile();
    const uint64_t table = GetTableKeyOfInterest();
    short repetitions = 1;
    // An object spanning several rows reports the position of its first row.
    if (auto* record = dynamic_cast<const OSLDBRecord*>(node); record && desiredClass == kRecord)
        return Clamped(record->GetFirstRow());
    if (auto* field = dynamic_cast<const OSLDBField*>(node); field && desiredClass == kField)
        return OMTable::GetFieldIndex(file, table, field->GetFieldSpec(), repetitions);
    if (auto* cell = dynamic_cast<const OSLDBCell*>(node); cell && desiredClass == kCell) {
        // The count is held in 64 bits so that the product below cannot overflow: 300,000 earlier
        // rows of 10,000 fields make 3,000,000,000, which Clamped then limits. Field 2 of row 3
        // with 4 fields gives 2 + 2 * 4 = 10.
        const int64_t fields = OMTable::GetFieldCount(file, table);
        return Clamped(OMTable::GetFieldIndex(file, table, cell->GetFieldSpec(), repetitions)
            + (cell->GetFirstRow() - 1) * fields);
    }
    ThrowOSErr(errAENoSuchObject);
}

void OSLDBTable::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass != kRecord) {
        OSLDBObject::GetModelsInRange(desiredClass, first, last, token);
        return;
    }
    // The span becomes a single record object, not one object for each row.
    if (!AddRecords(first, last, token))
        ThrowOSErr(errAENoSuchObject);
}

void OSLDBTable::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    if (keyForm != formWhose) {
        OSLDBObject::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
        return;
    }
    // A whose test starts from all the table's records; the class wanted is passed along with it.
    OSLDBRecord::AddWhoseRecords(keyData, desiredClass, AllRecords(GetFile(), GetTableKeyOfInterest()),
        const_cast<OSLDBTable*>(this), token);
}

// Replaces a list of record tokens with one token for a single record object. Lists of other
// classes stay as they are.
void OSLDBTable::CombineSubItemsIntoOne(AEDesc& list, int count, DescType itemClass) const
{
    if (itemClass != kRecord)
        return;
    // The items may come from different row sets, where equal row numbers can mean different
    // records, so record ids are collected. Items covering rows 2 to 3 and row 7 add three ids.
    std::vector<uint64_t> rids;
    Vireo::DBTableProxy proxy(GetFile(), GetTableKeyOfInterest());
    for (int i = 1; i <= count; ++i) {
        AEDesc item;
        const OSLDBRecord* record = nullptr;
        if (AEGetNthDesc(&list, i, typeWildCard, nullptr, &item) == noErr)
            record = dynamic_cast<const OSLDBRecord*>(GetModelFromToken(item));
        // Ids are meaningful only within their own table, so an item that is not a record, or
        // belongs to another file or table, rejects the whole list.
        if (!record || &record->GetFile() != &GetFile() || record->GetTableKeyOfInterest() != GetTableKeyOfInterest())
            ThrowOSErr(errAEWrongDataType);
        OSLDBRows::ForEachRow(record->GetRowSet(), record->GetFirstRow(), record->GetLastRow(),
            [&](Vireo::DBCursor& at) { rids.push_back(at.GetRowID()); });
    }
    Vireo::DBRowSetPtr combined;
    if (Vireo::DBRowSet::FromRecords(proxy, rids, combined))
        ThrowOSErr(errAEWrongDataType);
    // The span ends at the combined set's own row count, not at the number of ids collected.
    OSLDBRecord* records = OSLDBRecord::CreateRecordObject(combined, 1, combined->GetRowCount(), false,
        const_cast<OSLDBTable*>(this), kRecord);
    if (!records)
        ThrowOSErr(errAEWrongDataType);
    records->SetLaziness(true);
    // The old list is disposed only once its replacement exists, so an error thrown before this
    // point leaves the caller's list intact.
    AEDisposeDesc(&list);
    PutInToken(records, list);
}

OSLModelObject* OSLDBTable::HandleCreateElementEvent(DescType elementClass, DescType, OSLModelObject*,
    const AppleEvent& event)
{
    // Fields and cells cannot be created through this event.
    if (elementClass != kRecord)
        ThrowOSErr(errAEEventNotHandled);
    StAEDescriptor data;
    // The data parameter is optional, so a record can be created without initial values.
    data.GetOptionalParamDesc(event, FourCharCode("data"), typeWildCard);
    return CreateRecord(data);
}

OSLDBRecord* OSLDBTable::CreateRecord(const AEDesc& data)
{
    Vireo::DBRowSetPtr rows = AllRecords(GetFile(), GetTableKeyOfInterest());
    Vireo::DBTransaction transaction(GetFile());
    // The transaction opens before NewRecord so that creating the record and filling it fall under
    // the same one.
    OSLDBRows::Begin(transaction);
    Vireo::DBRowKey rid;
    if (Vireo::Error e = rows->NewRecord(rid))
        throw TNError(e);
    // The record was added through rows, so its place is looked up in that same set, and the
    // object then covers just that row.
    const int64_t row = rows->IndexOf(rid.Value()) + 1;
    OSLDBRecord* record = OSLDBRecord::CreateRecordObject(rows, row, row, false, this, kRecord);
    if (!record)
        ThrowOSErr(errAEEventNotHandled);
    record->SetLaziness(true);
    // This method does not commit; the open transaction is passed on together with the values for
    // the new record.
    record->TakeNewRecordData(transaction, data);
    return record;
}
