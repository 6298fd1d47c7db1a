#pragma once

#include "Carbon/AppleEvents.h"

// Grows a descriptor in place; failures are thrown.
class UAEDesc {
public:
    // A list gets the item at index (0: appended); "null" becomes a copy
    // of the item; a single value becomes a list of it and the item.
    static void AddDesc(AEDesc* target, long index, const AEDesc& item);
    static void AddPtr(AEDesc* target, long index, DescType type, const void* data, long size);
    // A "null" target becomes an empty record first.
    static void AddKeyDesc(AEDesc* target, AEKeyword keyword, const AEDesc& item);
};
