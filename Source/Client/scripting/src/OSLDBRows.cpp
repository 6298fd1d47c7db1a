/*
 * Gives the record, cell and field objects their shared row and descriptor helpers. Some start
 * from a row set: they find its file, walk a span of its rows with a cursor and work out what the
 * account may do with its records. The others turn values into Apple event descriptors or take
 * them apart. The class keeps no state, so callers pass in whatever is read or filled.
 */
#include "OSLDBRows.h"

#include "Stratum/DBCursor.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "scripting/UAEDesc.h"

Vireo::DBFileUser& OSLDBRows::FileOf(const Vireo::DBRowSetPtr& rows)
{
    return rows->GetProxy().GetFileUser();
}

// Only the alias and field of the spec count here; its repetition is ignored. The schema resolves
// the alias to its table.
Vireo::DBField OSLDBRows::MakeField(Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec)
{
    return Vireo::DBField(file, file.GetSchema().GetAliasTable(spec.alias), Vireo::HBAbstractKey::Serial(spec.field));
}

int64_t OSLDBRows::ForEachRow(const Vireo::DBRowSetPtr& rows, int64_t first, int64_t last,
    const std::function<void(Vireo::DBCursor&)>& visit)
{
    Vireo::DBCursor cursor(rows);
    int64_t visited = 0;
    if (first < 1 || !cursor.SetRowOffset(first))
        return 0;
    // The offset is compared before Next moves the cursor, so a span of 3 to 5 visits 3, 4 and 5
    // and does not step on to 6.
    do {
        visit(cursor);
        ++visited;
    } while (cursor.GetRowOffset() < last && cursor.Next());
    return visited;
}

int32_t OSLDBRows::RecordRights(const Vireo::DBRowSetPtr& rows)
{
    Vireo::DBFileUser& file = FileOf(rows);
    if (file.HasGlobalAccess())
        return 1 | 2 | 16;
    // A table with access of its own follows it, the others the file's.
    Vireo::DBAccess access;
    // own decides for all three rights at once, so table and file rights are not mixed in one
    // answer. View and edit without delete gives 1 | 2 = 3.
    const bool own = Vireo::DBPrivileges::GetOwnTableAccess(file.GetFile(), file.GetPrivilegesKey(),
        rows->GetProxy().GetTable(), access);
    const auto may = [&](uint32_t right, int32_t selector) {
        return own ? access.GetRowAccessLevel(selector) != Vireo::DBAccess::kNo : file.HasAccess(right);
    };
    return (may(Vireo::DBAccess::kViewRecords, Vireo::DBAccess::kView) ? 1 : 0)
        | (may(Vireo::DBAccess::kEditRecords, Vireo::DBAccess::kEdit) ? 2 : 0)
        | (may(Vireo::DBAccess::kDeleteRecords, Vireo::DBAccess::kDelete) ? 16 : 0);
}

void OSLDBRows::Begin(Vireo::DBTransaction& transaction)
{
    if (Vireo::Error e = transaction.Begin())
        throw TNError(e);
}

bool OSLDBRows::PickListItem(const AEDesc& value, int32_t index, AEDesc& item)
{
    // Here item is a plain struct copy that shares value's data, while AEGetNthDesc below makes a
    // new descriptor for the caller to dispose.
    if (value.descriptorType != typeAEList || index < 1) {
        item = value;
        return true;
    }
    return AEGetNthDesc(&value, index, typeWildCard, nullptr, &item) == noErr;
}

void OSLDBRows::AddReal(AEDesc& result, double value)
{
    UAEDesc::AddPtr(&result, 0, typeIEEE64BitFloatingPoint, &value, sizeof value);
}

void OSLDBRows::AddCode(AEDesc& result, DescType type, DescType code)
{
    UAEDesc::AddPtr(&result, 0, type, &code, sizeof code);
}

void OSLDBRows::AddBool(AEDesc& result, bool value)
{
    const uint8_t byte = value;
    UAEDesc::AddPtr(&result, 0, typeBoolean, &byte, 1);
}

void OSLDBRows::AddText(AEDesc& result, const Vireo::unistring& text)
{
    const std::u16string& units = text.str();
    // The size is in bytes, two for each UTF-16 unit, so "abc" passes 6.
    UAEDesc::AddPtr(&result, 0, typeUnicodeText, units.data(), long(units.size() * 2));
}

void OSLDBRows::SetText(AEDesc& result, const Vireo::unistring& text)
{
    const std::u16string& units = text.str();
    ThrowIfOSErr(AECreateDesc(typeUnicodeText, units.data(), units.size() * 2, &result));
}

DescType OSLDBRows::DefaultType(const Vireo::DBField& field)
{
    Vireo::DBFieldDefinition def;
    // A nonzero error means the definition could not be read; the field then gets the wildcard,
    // like a data type without a case.
    if (field.GetFieldDefinition(def))
        return typeWildCard;
    switch (def.dataType) {
    case Vireo::DBDataType::kText:
        return typeChar;
    case Vireo::DBDataType::kNumber:
        return typeIEEE64BitFloatingPoint;
    case Vireo::DBDataType::kDate:
    case Vireo::DBDataType::kTime:
    case Vireo::DBDataType::kTimestamp:
        return typeLongDateTime;
    case Vireo::DBDataType::kContainer:
        return FourCharCode("PICT");
    }
    return typeWildCard;
}

long OSLDBRows::ToList(const AEDesc& value, AEDesc& list)
{
    if (AE_ConvertDescType(&value, typeAEList, &list) != noErr)
        ThrowOSErr(errAETypeError);
    long items = 0;
    AECountItems(&list, &items);
    return items;
}
