#pragma once

#include "framework/CMacRuntimeClass.h"

// The root class of the library.
class CMacObject {
public:
    virtual ~CMacObject() = default;
    virtual CMacRuntimeClass* GetRuntimeClass() const;
    virtual void AssertValid() const {}

    bool IsKindOf(const CMacRuntimeClass* rtClass) const;

    static CMacRuntimeClass classCMacObject;

protected:
    CMacObject() = default;
};

// The same pointer when obj is of rtClass or derived from it; null
// otherwise and for a null obj. It converts nothing.
CMacObject* CMacDynamicDownCast(CMacRuntimeClass* rtClass, CMacObject* obj);

// The checked down-cast with the type conversion the caller wants.
#define MAC_DYNAMIC_DOWNCAST(theClass, obj)                                                                     \
    static_cast<theClass*>(CMacDynamicDownCast(MAC_RUNTIME_CLASS(theClass), (obj)))
