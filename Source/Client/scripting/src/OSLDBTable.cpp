#include "scripting/OSLDBTable.h"

#include "Carbon/AEObjects.h"
#include "scripting/AE.h"
#include "scripting/AEThrow.h"
#include "scripting/CSDBTable.h"
#include "scripting/OMTable.h"
#include "scripting/OSLFactory.h"

#include <limits>

namespace {

constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kBestType = FourCharCode("pbst");
constexpr DescType kKind = FourCharCode("pKND");
constexpr DescType kLock = FourCharCode("pLCK");
constexpr DescType kRecord = FourCharCode("crow");
constexpr DescType kField = FourCharCode("ccol");
constexpr DescType kCell = FourCharCode("ccel");

void Code(DescType type, DescType code, AEDesc& result)
{
    ThrowIfOSErr(AECreateDesc(type, &code, sizeof code, &result));
}

int32_t Clamped(int64_t n)
{
    return int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

}

OSLDBTable::OSLDBTable(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* superModel)
    : OSLDBObject(file, superModel, FourCharCode("cTBL"))
{
    SetTableKeyOfInterest(table);
}

OSLDBTable::~OSLDBTable() = default;

OSLDBTable* OSLDBTable::CreateTableObject(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* container,
    AEDesc& token)
{
    return OSLAttachPeer<CSDBTable>(new OSLDBTable(file, table, container), token);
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

void OSLDBTable::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    switch (property) {
    case formUniqueID: {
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
    default:
        OSLDBObject::GetAEProperty(property, requestedType, result);
    }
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
        return true;
    default:
        return OSLDBObject::AEPropertyExists(property);
    }
}

void OSLDBTable::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    OSLObject::MakeSelfSpecifier(container, specifier);
}
