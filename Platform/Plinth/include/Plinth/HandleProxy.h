#pragma once

#include "Plinth/RefCountedObj.h"

#include <cstddef>
#include <cstdint>

namespace Vireo {

// A blob over a relocatable memory handle owned by someone else's memory
// manager: the subclass says how to resize, lock and unlock the handle;
// a position pointer keeps the handle locked until it is released.
class HandleProxy : public RefCountedObj {
public:
    HandleProxy(char** handle, size_t size) : m_handle(handle), m_size(size) {}
    ~HandleProxy() override = default;

    virtual bool SetSize(size_t size);
    // A pointer to the byte at pos (pos may equal the size); null past it.
    virtual uint8_t* GetPositionPtr(size_t pos);
    virtual void ReleasePositionPtr();

    size_t GetSize() const { return m_size; }
    char** GetHandle() const { return m_handle; }

protected:
    virtual bool H_SetHandleSize(char** handle, size_t size) = 0;
    virtual void H_Lock(char** handle) = 0;
    virtual void H_Unlock(char** handle) = 0;

    char** m_handle;
    size_t m_size;
    int m_lockDepth = 0;
};

}
