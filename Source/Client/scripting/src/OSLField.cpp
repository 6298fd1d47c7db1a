/*
 * Answers script requests for a field as a column of the found set in one window: its cells are
 * rows of that set, and its contents are read or written over the whole set. CreateFieldObject
 * builds the node and puts it into a token; later requests for cells go through FoundSet and
 * AddCells, while other element classes fall to OSLDBField. The node keeps no found set of its own
 * but asks the window for it on each request, so a row position holds only while that set stays
 * the same. Choices come from the value list the field shows on the layout.
 */
#include "scripting/OSLField.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "CSField.h"
#include "scripting/OMWindow.h"
#include "OSLDBRows.h"
#include "scripting/OSLDirector.h"
#include "OSLFactory.h"
#include "scripting/OSLRecord.h"
#include "scripting/OSLResultCell.h"
#include "scripting/UExtractFromAEDesc.h"

namespace {

constexpr DescType kCell = FourCharCode("ccel");
constexpr DescType kChoices = FourCharCode("pCHS");
constexpr DescType kContents = FourCharCode("pcnt");
constexpr DescType kName = FourCharCode("pnam");
// GetChoicesAEList accepts display types 1 to 6 as showing a list; it uses 0 for a field that is
// not on the layout.
constexpr uint8_t kLastListDisplay = 6;

}

OSLField::OSLField(Vireo::TNWindowModel* window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec, short firstRep,
    short lastRep, OSLModelObject* superModel)
    : OSLDBField(window->GetFileUser(), spec, firstRep, lastRep, superModel)
    , mWindow(window)
{
    SetLayoutKeyOfInterest(layoutKey);
}

OSLField::~OSLField() = default;

OSLField* OSLField::CreateFieldObject(Vireo::TNWindowModel* window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
    short firstRep, short lastRep, OSLModelObject* superModel, AEDesc& token)
{
    // Must come before the constructor, which dereferences the window to hand its file to the base
    // class.
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    return OSLAttachPeer<CSField>(new OSLField(window, layoutKey, spec, firstRep, lastRep, superModel), token);
}

// Throws errAENoSuchObject instead of returning null, so callers here use the result without a
// check of their own.
Vireo::DBRowSetPtr OSLField::FoundSet() const
{
    Vireo::DBRowSetPtr found = OSLRecord::FoundSet(*mWindow);
    if (!found)
        ThrowOSErr(errAENoSuchObject);
    return found;
}

// Works from the file behind the rows, not from mWindow. A file that is no TNFileUser gives the
// cell a null window, and the layout key passed is 0 in either case.
OSLDBCell* OSLField::CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
    const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
    DescType classCode) const
{
    auto* solution = dynamic_cast<Vireo::TNFileUser*>(&OSLDBRows::FileOf(rows));
    return OSLResultCell::CreateCellObject(solution ? solution->GetDefaultWindow() : nullptr, 0, rows, firstRow,
        lastRow, spec, firstRep, lastRep, isRequest, superModel, classCode);
}

// Rows are 1-based and both ends are included, so position 3 arrives as 3 to 3. The range is not
// compared with the row count here; a null cell from CreateCellObject is what becomes
// errAENoSuchObject.
void OSLField::AddCells(int64_t firstRow, int64_t lastRow, AEDesc& token) const
{
    Vireo::DBRowSetPtr found = FoundSet();
    OSLResultCell* cell = OSLResultCell::CreateCellObject(mWindow, uint32_t(GetLayoutKeyOfInterest()), found, firstRow,
        lastRow, GetFieldSpec(), GetFieldSpec().repetition, GetLastRepetition(), false, const_cast<OSLField*>(this),
        kCell);
    if (!cell)
        ThrowOSErr(errAENoSuchObject);
    // This CreateCellObject takes no token, so laziness and the token are set by hand, in the same
    // order OSLAttachPeer uses.
    cell->SetLaziness(true);
    PutInToken(cell, token);
}

int32_t OSLField::CountSubModels(DescType desiredClass) const
{
    // The row count is 64-bit and the answer 32-bit, so a larger set is reported as INT32_MAX
    // instead of wrapping.
    if (desiredClass == kCell)
        return int32_t(std::min<int64_t>(FoundSet()->GetRowCount(), INT32_MAX));
    return OSLDBField::CountSubModels(desiredClass);
}

void OSLField::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass == kCell) {
        AddCells(position, position, token);
        return;
    }
    OSLDBField::GetSubModelByPosition(desiredClass, position, token);
}

void OSLField::GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const
{
    if (desiredClass == kCell) {
        AddCells(first, last, token);
        return;
    }
    OSLDBField::GetModelsInRange(desiredClass, first, last, token);
}

// A cell's id is the id of its row. It is looked up in the found set and turned into a position,
// so a row outside the current set is not found even if the id is valid elsewhere.
void OSLField::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (desiredClass != kCell) {
        OSLDBField::GetSubModelByUniqueID(desiredClass, id, token);
        return;
    }
    double value = 0;
    UExtractFromAEDesc::TheData(id, typeIEEE64BitFloatingPoint, &value, sizeof value);
    // The bounds are tested before the cast because converting a negative or too large double to
    // uint64_t is undefined; 1.8e19 lies just under 2^64, and NaN fails both tests. The +1 makes
    // the index a 1-based row: index 0 gives row 1, while -1 gives 0 and ends in
    // errAENoSuchObject.
    const int64_t row = value >= 1 && value < 1.8e19 ? FoundSet()->IndexOf(uint64_t(value)) + 1 : 0;
    if (row < 1)
        ThrowOSErr(errAENoSuchObject);
    AddCells(row, row, token);
}

void OSLField::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    const Vireo::DBFieldSpec& spec = GetFieldSpec();
    const Vireo::DBField field = OSLDBRows::MakeField(GetFile(), spec);
    const int32_t level = field.GetAccessLevel();
    Vireo::DBSchema& schema = GetFile().GetSchema();
    // Answered ahead of the access check below: under level 2 the name stays empty and is returned
    // as empty text, where other properties raise a privilege error.
    if (property == kName) {
        Vireo::unistring name;
        // As a script names it: the occurrence only for another one's field,
        // nothing quoted.
        if (level >= 2) {
            // A field Total reached through an occurrence Orders reads Orders::Total; if the
            // occurrence's name can't be fetched, the bare field name is kept.
            field.GetName(name);
            Vireo::unistring occurrence;
            if (spec.alias != GetTableKeyOfInterest()
                && !schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), occurrence))
                name = occurrence + u"::" + name.str();
        }
        OSLDBRows::AddText(result, name);
        return;
    }
    if (level <= 1)
        ThrowOSErr(errAEPrivilegeError);
    switch (property) {
    case kContents: {
        if (!GetFile().HasAccess(OSLDBRows::kExportRight))
            ThrowOSErr(errAEPrivilegeError);
        // Reading contents needs the export right on top of field access, and that is checked
        // before the type is chosen, so a request for an object specifier is refused as well.
        const DescType type = GetBestType(requestedType);
        if (type == typeObjectSpecifier) {
            OSLDBField::GetAEProperty(property, requestedType, result);
            return;
        }
        const Vireo::DBRowSetPtr found = FoundSet();
        if (type == typeChar || type == FourCharCode("ctxt")) {
            OSLDirector::GetDirector()->SetCombinationMode(kCombineWithReturns);
            Vireo::unistring text;
            GetColumnValueAsText(found, field, spec, GetLastRepetition(), text, u'\t');
            OSLDBRows::AddText(result, text);
            return;
        }
        GetColumnValueAsList(found, field, spec, GetLastRepetition(), result);
        return;
    }
    case kChoices: {
        // The choices can depend on a record, so a cursor is set to the window's current row. The
        // +1 turns the window's cursor into the row offset that DBCursor takes.
        Vireo::DBCursor cursor(FoundSet());
        cursor.SetRowOffset(mWindow->GetCursor() + 1);
        GetChoicesAEList(*mWindow, uint32_t(GetLayoutKeyOfInterest()), spec, &cursor, result);
        return;
    }
    // For a field of another occurrence the occurrence's key is added first and the field's key
    // second; a field of the table of interest gives the field's key alone.
    case formUniqueID:
        if (spec.alias != GetTableKeyOfInterest())
            OSLDBRows::AddReal(result, double(spec.alias));
        OSLDBRows::AddReal(result, double(spec.field));
        return;
    default:
        OSLDBField::GetAEProperty(property, requestedType, result);
    }
}

// Setting the contents writes the value to rows 1 through the row count of the found set. The
// right to modify the field is checked once before the first write, so a refusal leaves the rows
// untouched.
void OSLField::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    if (property != kContents) {
        OSLDBField::SetAEProperty(property, value, result);
        return;
    }
    Vireo::DBRowSetPtr found = FoundSet();
    const Vireo::DBField field = OSLDBRows::MakeField(OSLDBRows::FileOf(found), GetFieldSpec());
    if (Vireo::Error e = OSLDBCell::AECanModifyField(field, GetLayoutKeyOfInterest(), false))
        throw TNError(e);
    OSLDBCell::WriteCells(found, GetFieldSpec(), GetLayoutKeyOfInterest(), false, 1, found->GetRowCount(), value, 1, 0);
}

void OSLField::GetChoicesAEList(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
    const Vireo::DBCursor* cursor, AEDesc& result)
{
    const OMWindow::FieldList list = OMWindow::GetFields(window, layoutKey);
    const auto at = std::find_if(list.fields.begin(), list.fields.end(), [&](const OMWindow::Field& f) {
        return f.spec.alias == spec.alias && f.spec.field == spec.field;
    });
    // A field missing from the layout gives 0, and the test for 0 comes first in the next
    // condition, so the end iterator is not dereferenced.
    const uint8_t display = at == list.fields.end() ? 0 : at->object->GetDisplayType();
    if (display == 0 || display > kLastListDisplay || at->object->GetValueList().empty()) {
        OSLDBRows::AddText(result, {});
        return;
    }
    std::unique_ptr<Vireo::DBValueListIter> choices;
    // Row id 0 is passed when there is no cursor or it is not on a valid row.
    const uint64_t rid = cursor && cursor->IsValid() ? cursor->GetRowID() : 0;
    if (Vireo::DBValueListIter::FromValueList(window.GetFileUser(), at->object->GetValueList(), spec.alias, rid,
            choices))
        return;
    for (size_t i = 0; i < choices->GetCount(); ++i)
        OSLDBRows::AddText(result, choices->GetItem(i));
}
