/*
 * Lets scripts address a field of a table as an object covering a range of its repetitions. Its
 * elements are cells and repetitions, both made by AddElement as cell objects over a row set of
 * the whole table; AllRecords builds that set anew for a request and it is not kept in the object.
 * Reading the contents passes the rights check in GetContentsType and then leaves as text, as a
 * property record or as a list, while writing them is handed to OSLDBCell::WriteCells.
 */
#include "scripting/OSLDBField.h"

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
#include "CSField.h"
#include "OMTable.h"
#include "scripting/OSLDBCell.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "OSLFactory.h"
#include "scripting/UAEDesc.h"

namespace {

constexpr DescType kRepetition = FourCharCode("cREP");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kGlobal = FourCharCode("pGLL");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kNullsAllowed = FourCharCode("pNLS");
constexpr DescType kRepetitions = FourCharCode("pRPS");
constexpr DescType kRepeating = FourCharCode("pRPT");
constexpr DescType kUnique = FourCharCode("pUNQ");
constexpr DescType kChoices = FourCharCode("pCHS");
constexpr DescType kBestType = FourCharCode("pbst");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kFormula = FourCharCode("pfor");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kProtection = FourCharCode("ppro");

}

// The spec keeps the field's alias and number but takes firstRep as its repetition, so reads that
// start at mSpec.repetition start at the first repetition this object covers.
OSLDBField::OSLDBField(const Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep,
    OSLModelObject* superModel)
    : OSLDBObject(file, superModel, kField)
    , mSpec { spec.alias, spec.field, firstRep }
    , mFirstRep(firstRep)
    , mLastRep(lastRep)
{
    SetTableKeyOfInterest(spec.alias);
}

OSLDBField::~OSLDBField() = default;

OSLDBField* OSLDBField::CreateFieldObject(const Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec,
    short firstRep, short lastRep, OSLModelObject* superModel, AEDesc& token)
{
    return OSLAttachPeer<CSField>(new OSLDBField(file, spec, firstRep, lastRep, superModel), token);
}

OSLDBCell* OSLDBField::CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
    DescType classCode) const
{
    return OSLDBCell::CreateCellObject(rows, firstRow, lastRow, spec, firstRep, lastRep, isRequest, superModel,
        classCode);
}

// The set is built per call, so row numbers hold for the records as they are at that moment. A
// failure is reported as a missing object.
Vireo::DBRowSetPtr OSLDBField::AllRecords() const
{
    Vireo::DBTableProxy proxy(GetFile(), mSpec.alias);
    Vireo::DBRowSetPtr rows;
    if (Vireo::DBRowSet::All(proxy, rows))
        ThrowOSErr(errAENoSuchObject);
    return rows;
}

// When no cell can be made, required chooses between an error and leaving token untouched. The
// callers ask for the error for cells and for the silent return for repetitions, which span the
// records from 1 to the table's count.
void OSLDBField::AddElement(DescType classCode, int64_t firstRow, int64_t lastRow, short firstRep, short lastRep,
    bool required, AEDesc& token) const
{
    Vireo::DBRowSetPtr rows = AllRecords();
    OSLDBCell* cell = CreateCellObject(rows, firstRow, lastRow, mSpec, firstRep, lastRep, false,
        const_cast<OSLDBField*>(this), classCode);
    if (!cell) {
        if (required)
            ThrowOSErr(errAENoSuchObject);
        return;
    }
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

int32_t OSLDBField::CountSubModels(DescType desiredClass) const
{
    if (desiredClass == kRepetition)
        return mLastRep - mFirstRep + 1;
    // A column has one cell per record; the count is cut to INT32_MAX because the result is 32
    // bits wide.
    if (desiredClass == kCell)
        return int32_t(std::min<int64_t>(OMTable::GetRecordCount(GetFile(), mSpec.alias), INT32_MAX));
    return OSLDBObject::CountSubModels(desiredClass);
}

void OSLDBField::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass == kRepetition) {
        // Positions count from the object's own first repetition. For one that covers repetitions
        // 2 to 4, position 1 is repetition 2 and position 4 would be 5, which is refused. The
        // check runs on int values, before the cast to short could wrap them.
        const int repetition = mFirstRep + position - 1;
        if (repetition < mFirstRep || repetition > mLastRep)
            ThrowOSErr(errAENoSuchObject);
        const int64_t count = OMTable::GetRecordCount(GetFile(), mSpec.alias);
        AddElement(kRepetition, 1, count, short(repetition), short(repetition), false, token);
        return;
    }
    if (desiredClass == kCell) {
        AddElement(kCell, position, position, mFirstRep, mLastRep, true, token);
        return;
    }
    OSLDBObject::GetSubModelByPosition(desiredClass, position, token);
}

void OSLDBField::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass == kRepetition) {
        // Both ends are shifted like a single position: for repetitions 2 to 4, the range 2 to 3
        // becomes 3 to 4. One end outside is enough to refuse it.
        const int from = mFirstRep + first - 1, to = mFirstRep + last - 1;
        const auto inside = [&](int r) { return r >= mFirstRep && r <= mLastRep; };
        if (!inside(from) || !inside(to))
            ThrowOSErr(errAENoSuchObject);
        AddElement(kRepetition, 1, OMTable::GetRecordCount(GetFile(), mSpec.alias), short(from), short(to), false,
            token);
        return;
    }
    if (desiredClass == kCell) {
        AddElement(kCell, first, last, mFirstRep, mLastRep, true, token);
        return;
    }
    OSLDBObject::GetModelsInRange(desiredClass, first, last, token);
}

int32_t OSLDBField::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    auto* cell = dynamic_cast<const OSLDBCell*>(node);
    if (cell && desiredClass == kRepetition)
        return cell->GetFirstRepetition();
    if (cell && desiredClass == kCell)
        return int32_t(cell->GetFirstRow());
    return OSLDBObject::GetPositionOfSubModel(desiredClass, node);
}

// A flag marks the first record instead of a test for empty text, because an empty first value
// still needs its separator: an empty value and "b" give a tab followed by b, not b alone.
void OSLDBField::GetColumnValueAsText(const Vireo::DBRowSetPtr& rows, const Vireo::DBField& field,
    const Vireo::DBFieldSpec& spec, short repetitions, Vireo::unistring& text, char16_t separator)
{
    bool first = true;
    OSLDBRows::ForEachRow(rows, 1, rows->GetRowCount(), [&](Vireo::DBCursor& cursor) {
        if (!first)
            text += separator;
        first = false;
        Vireo::DBData scratch;
        Vireo::DataEntryModel::AppendCellRange(field, spec, repetitions, cursor, scratch, text, 0xFFFF);
    });
}

// With a single record no list is made here, and the value goes to result as
// GetSingleCellValueAsList adds it. A result that already holds something is added to, not
// replaced. The last argument is false, so stored container bytes are not sent.
void OSLDBField::GetColumnValueAsList(const Vireo::DBRowSetPtr& rows, const Vireo::DBField& field,
    const Vireo::DBFieldSpec& spec, short repetitions, AEDesc& result)
{
    // Several records always make a list of their values, also when each
    // value is a list of repetitions.
    if (rows->GetRowCount() > 1 && result.descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &result));
    OSLDBRows::ForEachRow(rows, 1, rows->GetRowCount(), [&](Vireo::DBCursor& cursor) {
        OSLDBCell::GetSingleCellValueAsList(spec, field, repetitions, cursor, result, false);
    });
}

void OSLDBField::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    const Vireo::DBField field = OSLDBRows::MakeField(GetFile(), mSpec);
    const int32_t level = field.GetAccessLevel();
    // The check stands before the switch, so a level of 1 or less hides even the name and the
    // type. The later tests therefore see 2 or more: level 2 is reported as access 1 and nmod,
    // level 3 as access 3 and fpro.
    if (level <= 1)
        ThrowOSErr(errAEPrivilegeError);
    const Vireo::DBFieldDefinition& def = field.GetDefinition();
    switch (property) {
    case formUniqueID:
        OSLDBRows::AddReal(result, double(mSpec.field));
        return;
    case kDefaultType:
        OSLDBRows::AddCode(result, typeType, OSLDBRows::DefaultType(field));
        return;
    case kAccess:
        OSLDBRows::AddCode(result, typeEnumerated, level >= 3 ? 3 : 1);
        return;
    case kGlobal:
        OSLDBRows::AddBool(result, def.options & Vireo::DBFieldDefinition::kGlobal);
        return;
    case kLock:
        OSLDBRows::AddCode(result, typeEnumerated, FourCharCode("NOLK"));
        return;
    case kNullsAllowed:
        OSLDBRows::AddBool(result, !(def.options & Vireo::DBFieldDefinition::kRequired));
        return;
    case kRepetitions: {
        const int16_t count = field.GetMaxRepetitions();
        UAEDesc::AddPtr(&result, 0, typeSInt16, &count, sizeof count);
        return;
    }
    case kRepeating:
        OSLDBRows::AddCode(result, typeEnumerated,
            field.GetMaxRepetitions() < 2 ? FourCharCode("rSgl") : FourCharCode("rFxd"));
        return;
    case kUnique:
        OSLDBRows::AddBool(result, def.options & Vireo::DBFieldDefinition::kUnique);
        return;
    case kBestType:
        OSLDBRows::AddCode(result, typeType, kField);
        return;
    case kFormula: {
        // The access check precedes the kind check, so an account without global access gets the
        // error for ordinary fields as well. With access, a field that is not a calculation leaves
        // result untouched.
        if (!GetFile().HasGlobalAccess())
            throw TNError(202);
        if (def.kind != Vireo::DBFieldDefinition::kCalculation)
            return;
        Vireo::unistring formula;
        if (field.GetCalculationText(Vireo::DBFieldDefinition::kFormula, formula))
            ThrowOSErr(errAEEventFailed);
        OSLDBRows::AddText(result, formula);
        return;
    }
    case kName: {
        Vireo::unistring name;
        field.GetName(name);
        OSLDBRows::AddText(result, name);
        return;
    }
    case kProtection:
        OSLDBRows::AddCode(result, typeEnumerated, level < 3 ? FourCharCode("nmod") : FourCharCode("fpro"));
        return;
    case kContents:
        break;
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
        return;
    }
    // A type of 0 means that GetContentsType has already answered through the base class. It
    // throws without the export right, so the records are not opened before that right is known.
    const DescType type = GetContentsType(property, requestedType, result);
    if (!type)
        return;
    const Vireo::DBRowSetPtr rows = AllRecords();
    if (type == typeChar || type == FourCharCode("ctxt")) {
        OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
        Vireo::unistring text;
        GetColumnValueAsText(rows, field, mSpec, field.GetMaxRepetitions(), text, u'\t');
        OSLDBRows::AddText(result, text);
        return;
    }
    if (type == kField) {
        AEDesc record;
        ThrowIfOSErr(AECreateList(nullptr, 0, true, &record));
        // The properties are fetched through this same method. kFormula is among them, so its
        // global access check applies to the whole record form.
        for (DescType key : { kName, kNullsAllowed, kRepeating, kRepetitions, kUnique, kAccess, kFormula, kProtection }) {
            AEDesc item;
            GetAEProperty(key, AEDesc(), item);
            ThrowIfOSErr(AEPutKeyDesc(&record, key, &item));
        }
        // The data is asked for as typeChar, which leads to the text branch above; asking for
        // kField again would recurse without end.
        AEDesc textType, data;
        ThrowIfOSErr(AECreateDesc(typeType, &typeChar, sizeof typeChar, &textType));
        GetAEProperty(kContents, textType, data);
        ThrowIfOSErr(AEPutKeyDesc(&record, FourCharCode("data"), &data));
        ThrowIfOSErr(AE_ChangeDescType(&record, FourCharCode("crow")));
        UAEDesc::AddDesc(&result, 0, record);
        return;
    }
    GetColumnValueAsList(rows, field, mSpec, field.GetMaxRepetitions(), result);
}

bool OSLDBField::AEPropertyExists(DescType property) const
{
    switch (property) {
    case formUniqueID:
    case kDefaultType:
    case kAccess:
    case kChoices:
    case kGlobal:
    case kNullsAllowed:
    case kRepetitions:
    case kRepeating:
    case kUnique:
    case kFormula:
    case kName:
    case kProtection:
        return true;
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

void OSLDBField::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    if (property != kContents) {
        OSLDBObject::SetAEProperty(property, value, result);
        return;
    }
    // Written as a record's values are, with the field's rights checked.
    Vireo::DBRowSetPtr rows = AllRecords();
    // The final 0 makes SetCellsValue go on to the field's last repetition. With three records, a
    // plain "x" goes to repetition 1 of all three, while {"a","b"} gives a to record 1 and b to
    // record 2 and leaves the third as it was.
    OSLDBCell::WriteCells(rows, mSpec, GetLayoutKeyOfInterest(), false, 1, rows->GetRowCount(), value, 1, 0);
}
