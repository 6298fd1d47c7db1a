#pragma once

#include <cstddef>

struct CMacRuntimeClass;

// An intrusive singly linked list: a head and the position of the link
// field inside each linked record.
class CMacSimpleList {
public:
    void Construct(size_t nextOffset) { m_nNextOffset = nextOffset; }
    void* GetHead() const { return m_pHead; }
    void* GetNext(void* element) const { return *GetNextPtr(element); }
    void AddHead(void* element);

private:
    void** GetNextPtr(void* element) const { return reinterpret_cast<void**>(static_cast<char*>(element) + m_nNextOffset); }

    void* m_pHead = nullptr;
    size_t m_nNextOffset = 0;
};

// The library's static globals. Zero-initialised, so they can be used by a
// static initialiser of any file, before their own file's initialisers ran.
struct CMacStaticGlobals {
    CMacSimpleList m_classList;
    static bool s_created;
};

// The block of static globals, set up on first use.
CMacStaticGlobals* XGetMacStaticGlobals();
