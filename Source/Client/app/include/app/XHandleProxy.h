#pragma once

#include "Plinth/HandleProxy.h"

// A memory handle of the class library handed to the engine as a blob.
class XHandleProxy : public Vireo::HandleProxy {
public:
    // Without a handle a new one of size bytes is made and owned (throws
    // std::bad_alloc when it cannot be); with a handle and size 0 the size
    // is the handle's.
    XHandleProxy(char** handle, long size);
    ~XHandleProxy() override;

    bool OwnsHandle() const { return m_owned; }

protected:
    bool H_SetHandleSize(char** handle, size_t size) override;
    void H_Lock(char** handle) override;
    void H_Unlock(char** handle) override;

private:
    bool m_owned = false;
    bool m_stateSaved = false;
    signed char m_savedState = 0;
};
