/*
 * Keeps a registry of runtime class records and answers type questions about objects. Static
 * MAC_CLASSINIT objects link their records into a list in the global block, which is set up by
 * whichever caller comes first. MacStrToClass walks that list by name, while IsKindOf follows the
 * m_pBaseClass chain and does not need the list.
 */
#include "framework/CMacObject.h"

#include "CMacStaticGlobals.h"

#include <cstddef>
#include <cstring>

constinit CMacRuntimeClass CMacObject::classCMacObject { "CMacObject", static_cast<int32_t>(sizeof(CMacObject)), 0xFFFF,
    nullptr, nullptr, nullptr };
static MAC_CLASSINIT _macClassInit_CMacObject(&CMacObject::classCMacObject);

bool CMacStaticGlobals::s_created = false;

namespace {

// With constinit the block has its value before any dynamic initialiser runs, so no later
// constructor can wipe records already linked in.
constinit CMacStaticGlobals gMacStaticGlobals;

}

CMacStaticGlobals* XGetMacStaticGlobals()
{
    if (!CMacStaticGlobals::s_created) {
        // The link offset must be known before the first AddHead, as it tells where in a record
        // the next pointer lies.
        gMacStaticGlobals.m_classList.Construct(offsetof(CMacRuntimeClass, m_pNextClass));
        CMacStaticGlobals::s_created = true;
    }
    return &gMacStaticGlobals;
}

void CMacSimpleList::AddHead(void* element)
{
    *GetNextPtr(element) = m_pHead;
    m_pHead = element;
}

CMacObject* CMacRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CMacRuntimeClass::IsDerivedFrom(const CMacRuntimeClass* base) const
{
    // The walk starts at this class itself, so a class counts as derived from itself. A null base
    // never matches.
    for (const CMacRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return true;
    }
    return false;
}

MAC_CLASSINIT::MAC_CLASSINIT(CMacRuntimeClass* newClass)
{
    XGetMacStaticGlobals()->m_classList.AddHead(newClass);
}

CMacRuntimeClass* MacStrToClass(const char* className)
{
    if (!className)
        return nullptr;
    const CMacSimpleList& list = XGetMacStaticGlobals()->m_classList;
    // Registration puts each record at the head, so the last match of the
    // walk is the record registered first.
    CMacRuntimeClass* found = nullptr;
    for (void* p = list.GetHead(); p; p = list.GetNext(p)) {
        auto* c = static_cast<CMacRuntimeClass*>(p);
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            found = c;
    }
    return found;
}

CMacRuntimeClass* CMacObject::GetRuntimeClass() const
{
    return &classCMacObject;
}

bool CMacObject::IsKindOf(const CMacRuntimeClass* rtClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(rtClass);
}

CMacObject* CMacDynamicDownCast(CMacRuntimeClass* rtClass, CMacObject* obj)
{
    if (!obj || !obj->IsKindOf(rtClass))
        return nullptr;
    return obj;
}
