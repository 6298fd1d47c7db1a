#pragma once

#include "framework/CMacRuntimeClass.h"

// An entry of the X-layer class list: classes found by name before all
// others.
struct XRTClassInfo {
    CMacRuntimeClass* m_pClass;
};

// Appends the record to the X-layer list.
struct XRTClassInit {
    explicit XRTClassInit(XRTClassInfo* info);
};

// The record with that name: the X-layer list in registration order first,
// then the global class list; null when neither has it.
CMacRuntimeClass* XStrToClass(const char* className);

// Declares and defines the X-layer entry classX_RTClassInfo of a class.
#define X_DECLARE_RTCLASSINFO(theClass) static XRTClassInfo class##theClass##_RTClassInfo;
#define X_IMPLEMENT_RTCLASSINFO(theClass)                                                                       \
    constinit XRTClassInfo theClass::class##theClass##_RTClassInfo { MAC_RUNTIME_CLASS(theClass) };            \
    static XRTClassInit _xrtClassInit_##theClass(&theClass::class##theClass##_RTClassInfo);
