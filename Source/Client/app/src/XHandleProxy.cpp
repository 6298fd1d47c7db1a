/*
 * Wraps a memory handle for Vireo::HandleProxy: one passed in stays the caller's, while for a null
 * one the proxy allocates its own and disposes of it when destroyed.
 */
#include "app/XHandleProxy.h"

#include "framework/XMemory.h"

#include <new>

namespace {

char** MakeHandle(char** handle, long size)
{
    if (handle)
        return handle;
    char** made = XNewHandle(size);
    if (!made)
        throw std::bad_alloc();
    return made;
}

}

XHandleProxy::XHandleProxy(char** handle, long size)
    : Vireo::HandleProxy(MakeHandle(handle, size), size_t(size < 0 ? 0 : size))
    , m_owned(handle == nullptr)
{
    // Size 0 with a given handle means the handle's real size is looked up.
    if (handle && size == 0)
        m_size = size_t(XGetHandleSize(handle));
}

XHandleProxy::~XHandleProxy()
{
    if (!m_owned)
        return;
    if (m_stateSaved)
        XHSetState(m_handle, m_savedState);
    XDisposeHandle(m_handle);
}

bool XHandleProxy::H_SetHandleSize(char** handle, size_t size) { return XSetHandleSize(handle, long(size)); }

void XHandleProxy::H_Lock(char** handle)
{
    m_savedState = XHGetState(handle);
    m_stateSaved = true;
    XHLock(handle);
}

void XHandleProxy::H_Unlock(char** handle)
{
    // Puts back the state from before H_Lock().
    XHSetState(handle, m_savedState);
    m_stateSaved = false;
}
