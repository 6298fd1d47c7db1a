/*
 * Common ground of the database objects: it specifies an object by its unique ID, ties it to a
 * layout and that layout's table, and checks the export right before contents are read.
 */
#include "scripting/OSLDBObject.h"

#include "Carbon/AEObjects.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "OSLDBRows.h"

OSLDBObject::OSLDBObject(const Vireo::DBFileUser& file, OSLModelObject* superModel, DescType classID)
    : OSLObject(superModel, classID)
    , mFile(const_cast<Vireo::DBFileUser*>(&file))
{
}

OSLDBObject::~OSLDBObject() = default;

void OSLDBObject::MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const
{
    AEDesc id;
    GetAEProperty(formUniqueID, AEDesc(), id);
    ThrowIfOSErr(CreateObjSpecifier(GetClass(), &container, formUniqueID, &id, false, &specifier));
}

void OSLDBObject::SetLayoutKeyOfInterest(uint64_t key)
{
    // The key is stored even if no such layout is found; the table key then stays as it was.
    mLayoutKey = key;
    auto* user = dynamic_cast<Vireo::TNFileUser*>(mFile);
    if (!user)
        return;
    auto layout = user->GetLayoutCatalog().GetLayout(Vireo::TNLayout::Key(key));
    if (layout)
        SetTableKeyOfInterest(user->GetSchema().FindTableAlias(layout->GetTableAliasKey()));
}

// Returns the type the contents should take, or 0 when an object specifier was asked for and the
// base class has already answered. Callers must stop on 0.
DescType OSLDBObject::GetContentsType(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    if (!mFile->HasAccess(OSLDBRows::kExportRight))
        ThrowOSErr(errAEPrivilegeError);
    const DescType type = GetBestType(requestedType);
    if (type != typeObjectSpecifier)
        return type;
    OSLDBObject::GetAEProperty(property, requestedType, result);
    return 0;
}
