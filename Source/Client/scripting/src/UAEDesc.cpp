/*
 * Builds up descriptors in place: a null target becomes the first item itself, and turns into a
 * list only when a second one arrives. Errors are thrown.
 */
#include "scripting/UAEDesc.h"

#include "AEThrow.h"

void UAEDesc::AddDesc(AEDesc* target, long index, const AEDesc& item)
{
    if (target->descriptorType == typeAEList) {
        ThrowIfOSErr(AEPutDesc(target, index, &item));
        return;
    }
    if (target->descriptorType == typeNull) {
        ThrowIfOSErr(AEDuplicateDesc(&item, target));
        return;
    }
    // The single value moves to the front of a new list before the item is added, so A plus B at
    // index 0 gives {A, B}.
    AEDesc old;
    ThrowIfOSErr(AEDuplicateDesc(target, &old));
    AEDisposeDesc(target);
    ThrowIfOSErr(AECreateList(nullptr, 0, false, target));
    ThrowIfOSErr(AEPutDesc(target, 0, &old));
    AEDisposeDesc(&old);
    ThrowIfOSErr(AEPutDesc(target, index, &item));
}

void UAEDesc::AddPtr(AEDesc* target, long index, DescType type, const void* data, long size)
{
    AEDesc item;
    ThrowIfOSErr(AECreateDesc(type, data, size_t(size), &item));
    AddDesc(target, index, item);
    AEDisposeDesc(&item);
}

void UAEDesc::AddKeyDesc(AEDesc* target, AEKeyword keyword, const AEDesc& item)
{
    // The true argument makes a record, not a plain list.
    if (target->descriptorType == typeNull)
        ThrowIfOSErr(AECreateList(nullptr, 0, true, target));
    ThrowIfOSErr(AEPutKeyDesc(target, keyword, &item));
}
