#pragma once

#include <cstdint>

class CMacObject;

// The run-time class record of one class of the library. Records are
// constant-initialised (so they exist before any static initialiser runs)
// and linked into the global class list by MAC_CLASSINIT; they are never
// freed or changed after that.
struct CMacRuntimeClass {
    using CreateFn = CMacObject* (*)();

    constexpr CMacRuntimeClass(const char* className, int32_t objectSize, uint32_t schema, CreateFn create,
        CMacRuntimeClass* baseClass, CMacRuntimeClass* nextClass)
        : m_lpszClassName(className)
        , m_nObjectSize(objectSize)
        , m_wSchema(schema)
        , m_pfnCreateObject(create)
        , m_pBaseClass(baseClass)
        , m_pNextClass(nextClass)
    {
    }

    // A new default-constructed instance that the caller owns; null when
    // the class cannot be created from its record.
    CMacObject* CreateObject() const;
    // True when base is this record or one of its bases (by identity).
    bool IsDerivedFrom(const CMacRuntimeClass* base) const;

    const char* m_lpszClassName;
    int32_t m_nObjectSize;
    uint32_t m_wSchema;
    CreateFn m_pfnCreateObject;
    CMacRuntimeClass* m_pBaseClass;
    CMacRuntimeClass* m_pNextClass;
};

// Links a record in at the head of the global class list.
struct MAC_CLASSINIT {
    explicit MAC_CLASSINIT(CMacRuntimeClass* newClass);
};

// The record of the class with that name in the global class list (of two
// with one name, the one registered first), or null. Case-sensitive.
CMacRuntimeClass* MacStrToClass(const char* className);

#define MAC_RUNTIME_CLASS(theClass) (&theClass::class##theClass)

// In the class: the record and GetRuntimeClass.
#define MAC_DECLARE_DYNAMIC(theClass)                                                                           \
public:                                                                                                       \
    static CMacRuntimeClass class##theClass;                                                                  \
    CMacRuntimeClass* GetRuntimeClass() const override;

// As MAC_DECLARE_DYNAMIC, plus CreateObject for creation from the record.
#define MAC_DECLARE_DYNCREATE(theClass)                                                                         \
    MAC_DECLARE_DYNAMIC(theClass)                                                                             \
    static CMacObject* CreateObject();

#define MAC_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, pfnNew)                                                 \
    constinit CMacRuntimeClass theClass::class##theClass { #theClass, static_cast<int32_t>(sizeof(theClass)),  \
        0xFFFF, pfnNew, MAC_RUNTIME_CLASS(baseClass), nullptr };                                              \
    CMacRuntimeClass* theClass::GetRuntimeClass() const { return MAC_RUNTIME_CLASS(theClass); }               \
    static MAC_CLASSINIT _macClassInit_##theClass(MAC_RUNTIME_CLASS(theClass));

// In the class's source file.
#define MAC_IMPLEMENT_DYNAMIC(theClass, baseClass) MAC_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

#define MAC_IMPLEMENT_DYNCREATE(theClass, baseClass)                                                            \
    CMacObject* theClass::CreateObject() { return new theClass; }                                             \
    MAC_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)
