/*
 * Represents one field over a range of rows and repetitions as a scripting object, and reads or
 * writes its properties. CreateCellObject checks the range and builds the node with its Cocoa
 * peer; single repetitions and ranges of them become child nodes of the same class over the same
 * rows. Reads pass through GetAEProperty, which works out the access level first and leaves cell
 * contents to GetCellsValue. Writes pass through SetAEProperty, which checks permission before
 * WriteValue hands the whole range to WriteCells.
 */
#include "scripting/OSLDBCell.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/DataEntryModel.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSDBCell.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "OSLFactory.h"
#include "scripting/UAEDesc.h"

#include <algorithm>

namespace {

constexpr DescType kRepetition = FourCharCode("cREP");
constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kAccess = FourCharCode("pACS");
constexpr DescType kGlobal = FourCharCode("pGLL");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kRepetitions = FourCharCode("pRPS");
constexpr DescType kBestType = FourCharCode("pbst");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kFormula = FourCharCode("pfor");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kProtection = FourCharCode("ppro");
constexpr DescType kValue = FourCharCode("vlue");

}

// The stored spec takes its repetition from firstRep, not from the spec passed in: a spec at
// repetition 1 with firstRep 3 is kept at 3. Reads that use mSpec therefore start at the node's
// first repetition.
OSLDBCell::OSLDBCell(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, const Vireo::DBFieldSpec& spec,
    short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel, DescType classCode)
    : OSLDBObject(OSLDBRows::FileOf(rows), superModel, classCode)
    , mRows(rows)
    , mFirstRow(firstRow)
    , mLastRow(lastRow)
    , mFirstRep(firstRep)
    , mLastRep(lastRep)
    , mSpec { spec.alias, spec.field, firstRep }
    , mIsRequest(isRequest)
{
    // Registers the occurrence the cell is seen through, not its base table.
    SetTableKeyOfInterest(spec.alias);
}

OSLDBCell::~OSLDBCell() = default;

// Returns null rather than throwing for bad input, so callers must test the result. Rows count
// from 1 and both ends must exist: with 4 rows, a range 5 to 3 is refused because 5 exceeds the
// count.
OSLDBCell* OSLDBCell::CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
    DescType classCode)
{
    if (!rows || firstRow <= 0 || lastRow <= 0 || rows->GetRowCount() < std::max(firstRow, lastRow) || !classCode
        || !superModel)
        return nullptr;
    auto* cell = new OSLDBCell(rows, firstRow, lastRow, spec, firstRep, lastRep, isRequest, superModel, classCode);
    NSRef<CSDBCell> peer = NSMake<CSDBCell>();
    // Node and peer are linked in both directions, so each can be reached from the other.
    cell->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = cell;
    return cell;
}

OSLDBCell* OSLDBCell::CreateRepetitionObject(short firstRep, short lastRep) const
{
    // A local copy is needed because CreateCellObject takes a mutable reference and mRows is const
    // here. The new node has this cell as its parent and covers the same rows.
    Vireo::DBRowSetPtr rows = mRows;
    return CreateCellObject(rows, mFirstRow, mLastRow, mSpec, firstRep, lastRep, mIsRequest,
        const_cast<OSLDBCell*>(this), kRepetition);
}

Vireo::DBField OSLDBCell::MakeField() const
{
    return OSLDBRows::MakeField(OSLDBRows::FileOf(mRows), mSpec);
}

int32_t OSLDBCell::CountSubModels(DescType desiredClass) const
{
    if (desiredClass == kRepetition)
        return GetEndRepetition() - mFirstRep + 1;
    return OSLDBObject::CountSubModels(desiredClass);
}

void OSLDBCell::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass != kRepetition) {
        OSLDBObject::GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    // Positions are relative to the node's first repetition. In a cell that starts at repetition
    // 3, position 2 is repetition 4, and position 0 gives 2, which is refused.
    const int repetition = mFirstRep + position - 1;
    if (repetition < mFirstRep || repetition > GetEndRepetition())
        ThrowOSErr(errAENoSuchObject);
    OSLDBCell* element = CreateRepetitionObject(short(repetition), short(repetition));
    if (!element)
        return;
    element->SetLaziness(true);
    PutInToken(element, token);
}

void OSLDBCell::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass != kRepetition) {
        OSLDBObject::GetModelsInRange(desiredClass, first, last, token);
        return;
    }
    // Both ends are shifted the same way: in a cell that starts at 2, elements 1 to 3 are
    // repetitions 2 to 4. Each end is tested by itself, and one outside the cell fails the whole
    // request.
    const int from = mFirstRep + first - 1;
    const int to = mFirstRep + last - 1;
    const auto inside = [&](int r) { return r >= mFirstRep && r <= GetEndRepetition(); };
    if (!inside(from) || !inside(to))
        ThrowOSErr(errAENoSuchObject);
    OSLDBCell* element = CreateRepetitionObject(short(from), short(to));
    if (!element)
        ThrowOSErr(errAENoSuchObject);
    element->SetLaziness(true);
    PutInToken(element, token);
}

int32_t OSLDBCell::GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const
{
    if (desiredClass != kRepetition)
        return 0;
    auto* cell = dynamic_cast<const OSLDBCell*>(node);
    // 0 stands for no position, both for another class and for a node that is not a cell.
    return cell ? cell->mFirstRep : 0;
}

void OSLDBCell::ForEachRowID(const std::function<void(uint64_t)>& visit) const
{
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& at) { visit(at.GetRowID()); });
}

// Combines the record rights with the field's own level into a bit mask, so neither can grant what
// the other withholds. Rights 19 (16 + 2 + 1) with field level 2 give only bit 1; with level 3
// they give all 19. The cursor is not consulted, so the result is the same for every row.
int32_t OSLDBCell::GetAccessLevel(Vireo::DBCursor&, Vireo::DBField& field) const
{
    const int32_t rights = OSLDBRows::RecordRights(mRows);
    const int32_t level = field.GetAccessLevel();
    int32_t bits = 0;
    if ((rights & 1) && level > 1)
        bits |= 1;
    if ((rights & 2) && level > 2)
        bits |= 2;
    if ((rights & 16) && level > 2)
        bits |= 16;
    return bits;
}

void OSLDBCell::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    Vireo::DBCursor cursor(mRows);
    Vireo::DBField field = MakeField();
    // Worked out once, before the switch, and shared by the cases below.
    const int32_t level = GetAccessLevel(cursor, field);
    // Guards the properties that need some access; a mask of 0 throws errAEPrivilegeError before
    // anything is added to the result.
    const auto needLevel = [level] {
        if (!level)
            ThrowOSErr(errAEPrivilegeError);
    };
    // Adds one answer for each row in the range, so a cell over three rows gives three items.
    const auto perRecord = [&](const std::function<void(uint64_t)>& add) { ForEachRowID(add); };
    switch (property) {
    case formUniqueID:
        // The ID of a cell is a pair, record first and then field. Both travel as doubles, which
        // hold whole numbers exactly up to 2^53.
        perRecord([&](uint64_t rid) {
            AEDesc pair;
            OSLDBRows::AddReal(pair, double(rid));
            OSLDBRows::AddReal(pair, double(mSpec.field));
            UAEDesc::AddDesc(&result, 0, pair);
        });
        return;
    case kDefaultType:
        OSLDBRows::AddCode(result, typeType, OSLDBRows::DefaultType(field));
        return;
    case kAccess:
        perRecord([&](uint64_t) { OSLDBRows::AddCode(result, typeEnumerated, DescType(level)); });
        return;
    case kGlobal:
        needLevel();
        OSLDBRows::AddBool(result, field.GetDefinition().options & Vireo::DBFieldDefinition::kGlobal);
        return;
    case kLock:
        perRecord([&](uint64_t) {
            // The level is a mask here: below 2 means that neither bit 2 nor bit 16 is set.
            OSLDBRows::AddCode(result, typeEnumerated, level < 2 ? FourCharCode("pLCK") : FourCharCode("NOLK"));
        });
        return;
    case kRepetitions: {
        needLevel();
        // The width must agree with typeSInt16, because the bytes are copied by the size given.
        const int16_t count = int16_t(GetEndRepetition() + 1 - mFirstRep);
        UAEDesc::AddPtr(&result, 0, typeSInt16, &count, sizeof count);
        return;
    }
    case kBestType:
        OSLDBRows::AddCode(result, typeType, GetClass());
        return;
    case kContents:
        needLevel();
        // Only a request for a reference goes to the base class; any other type reads the cells.
        if (GetBestType(requestedType) == typeObjectSpecifier)
            OSLDBObject::GetAEProperty(property, requestedType, result);
        else
            GetCellsValue(GetBestType(requestedType), result);
        return;
    case kFormula: {
        // Checked before the kind of field, so even a field without a calculation throws TNError
        // 202 when the file lacks global access.
        if (!GetFile().HasGlobalAccess())
            throw TNError(202);
        Vireo::unistring formula;
        // A nonzero return means the text could not be fetched, and the formula is then answered
        // as empty. Fields of other kinds also answer empty text.
        if (field.GetKind() == Vireo::DBFieldDefinition::kCalculation
            && field.GetCalculationText(Vireo::DBFieldDefinition::kFormula, formula))
            formula = {};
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
        perRecord([&](uint64_t) {
            OSLDBRows::AddCode(result, typeEnumerated, level < 2 ? FourCharCode("nmod") : FourCharCode("fpro"));
        });
        return;
    case kValue:
        needLevel();
        // Asks for a list whatever type was requested, which takes GetCellsValue past its text and
        // cell branches.
        GetCellsValue(typeAEList, result);
        return;
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
    }
}

// The default type, best type and contents are answered by GetAEProperty too, but whether they
// exist is left to the base class.
bool OSLDBCell::AEPropertyExists(DescType property) const
{
    switch (property) {
    case formUniqueID:
    case kAccess:
    case kGlobal:
    case kLock:
    case kRepetitions:
    case kFormula:
    case kName:
    case kProtection:
    case kValue:
        return true;
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

void OSLDBCell::GetCellsValue(DescType type, AEDesc& result) const
{
    Vireo::DBFileUser& file = OSLDBRows::FileOf(mRows);
    // Cells of a request skip the export right; others need it even when the field itself is
    // readable.
    if (!mIsRequest && !file.HasAccess(OSLDBRows::kExportRight))
        ThrowOSErr(errAEPrivilegeError);
    Vireo::DBField field = MakeField();
    if (type == typeChar || type == FourCharCode("ctxt")) {
        // Set before the first text is added, and only for this form of reply.
        OSLDirector::GetDirector()->SetCombinationMode(kCombineWithTabs);
        bool first = true;
        OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
            Vireo::unistring text;
            // Every record adds its own text item, and each after the first begins with a tab.
            if (!first)
                text += u'\t';
            first = false;
            Vireo::DBData scratch;
            Vireo::DataEntryModel::AppendCellRange(field, mSpec, GetEndRepetition(), cursor, scratch, text, 0xFFFF);
            OSLDBRows::AddText(result, text);
        });
        return;
    }
    if (type == kCell) {
        AEDesc formula, name, defaultType, protection;
        // Read once and reused in every record below. Because the formula is among them, a request
        // for this type also fails with TNError 202 without global access.
        GetAEProperty(kFormula, AEDesc(), formula);
        GetAEProperty(kName, AEDesc(), name);
        GetAEProperty(kDefaultType, AEDesc(), defaultType);
        GetAEProperty(kProtection, AEDesc(), protection);
        OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
            AEDesc record;
            // The true makes this a keyword record instead of a plain list, which AEPutKeyDesc
            // requires.
            ThrowIfOSErr(AECreateList(nullptr, 0, true, &record));
            ThrowIfOSErr(AEPutKeyDesc(&record, kFormula, &formula));
            ThrowIfOSErr(AEPutKeyDesc(&record, kName, &name));
            ThrowIfOSErr(AEPutKeyDesc(&record, kDefaultType, &defaultType));
            ThrowIfOSErr(AEPutKeyDesc(&record, kProtection, &protection));
            Vireo::DBData value;
            AEDesc data;
            // Only the cell's first repetition goes into the record, and a read that returns an
            // error gives empty text instead of ending the reply.
            OSLDBRows::SetText(data, cursor.GetField(mSpec.field, mSpec.repetition, value) ? Vireo::unistring()
                                                                                             : value.GetAsText());
            ThrowIfOSErr(AEPutKeyDesc(&record, FourCharCode("data"), &data));
            // Relabelled once all its keywords are in, so the receiver sees a cell and not a
            // generic record.
            ThrowIfOSErr(AE_ChangeDescType(&record, kCell));
            UAEDesc::AddDesc(&result, 0, record);
        });
        return;
    }
    const bool single = mFirstRow == mLastRow;
    // Several records make a list of their values even when each value is
    // itself a list of repetitions.
    if (!single && result.descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &result));
    OSLDBRows::ForEachRow(mRows, mFirstRow, mLastRow, [&](Vireo::DBCursor& cursor) {
        GetSingleCellValueAsList(mSpec, field, GetEndRepetition(), cursor, result, single);
    });
}

void OSLDBCell::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    if (property != kContents && property != kValue) {
        OSLDBObject::SetAEProperty(property, value, result);
        return;
    }
    Vireo::DBField field = MakeField();
    // Permission is settled before the value is unpacked, so a refused write changes no cell.
    if (Vireo::Error e = AECanModifyField(field, GetLayoutKeyOfInterest(), mIsRequest))
        throw TNError(e);
    AEDesc item;
    // With a list index, only that item of the value is used, and an item that cannot be found is
    // replaced by an empty descriptor, which is still passed on. With index 0 the whole value is
    // used.
    if (GetListIndex() && !OSLDBRows::PickListItem(value, GetListIndex(), item))
        item = AEDesc();
    else if (!GetListIndex())
        item = value;
    WriteValue(field, item);
}

void OSLDBCell::WriteValue(const Vireo::DBField&, const AEDesc& value)
{
    // The field argument is not needed, as mSpec identifies the field. The same value descriptor
    // goes out with the full range of rows and repetitions, and WriteCells does the spreading.
    WriteCells(mRows, mSpec, GetLayoutKeyOfInterest(), mIsRequest, mFirstRow, mLastRow, value, mFirstRep,
        GetEndRepetition());
}
