#pragma once

#include "Carbon/AppleEvents.h"
#include "Plinth/unistring.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRowSet.h"

#include <functional>

namespace Vireo {
class DBCursor;
class DBFileUser;
class DBTransaction;
}

// What the record, cell and field objects share: the engine objects of a
// row set and the values they add to descriptors. Failures are thrown as
// OSErr.
class OSLDBRows {
public:
    // The access right that also allows exporting records: reading values.
    static constexpr uint32_t kExportRight = 0x200;

    static Vireo::DBFileUser& FileOf(const Vireo::DBRowSetPtr& rows);
    static Vireo::DBField MakeField(Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec);
    // Calls visit with a cursor on each row from first to last (fewer when
    // the set ends); the number of rows visited.
    static int64_t ForEachRow(const Vireo::DBRowSetPtr& rows, int64_t first, int64_t last,
        const std::function<void(Vireo::DBCursor&)>& visit);
    // Bits 1 view, 2 edit, 16 delete of the records of the row set's table.
    static int32_t RecordRights(const Vireo::DBRowSetPtr& rows);
    // A savepoint that must open; its failure is thrown as a TNError.
    static void Begin(Vireo::DBTransaction& transaction);
    // The value as a list (a single value as a list of one); its item
    // count. errAETypeError when it cannot be one.
    static long ToList(const AEDesc& value, AEDesc& list);
    // The item at the list index (1-based) when the value is a list; the
    // value itself otherwise. False when the index is past the list.
    static bool PickListItem(const AEDesc& value, int32_t index, AEDesc& item);

    static void AddReal(AEDesc& result, double value);
    static void AddCode(AEDesc& result, DescType type, DescType code);
    static void AddBool(AEDesc& result, bool value);
    static void AddText(AEDesc& result, const Vireo::unistring& text);
    static void SetText(AEDesc& result, const Vireo::unistring& text);
    // "TEXT", "doub", "ldt ", "PICT" or "****" by the field's data type.
    static DescType DefaultType(const Vireo::DBField& field);
};
