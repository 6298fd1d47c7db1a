#include "framework/XMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

int16_t gMemError = kXMemNoErr;

// Shrinking by more than this gives the memory back.
constexpr long kShrinkSlack = 0x40000;

// The block of a valid handle, or null with the error set.
XHandleBlock* Check(char** handle)
{
    if (!handle) {
        gMemError = kXMemNilHandleErr;
        return nullptr;
    }
    auto* block = reinterpret_cast<XHandleBlock*>(handle);
    if (block->magic != kXHandleMagic) {
        gMemError = kXMemWrongHandleErr;
        return nullptr;
    }
    return block;
}

// malloc may answer null for 0 bytes; a handle always has a data block.
void* Allocate(long size)
{
    return std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
}

}

char** XNewHandle(long size)
{
    if (size < 0) {
        gMemError = kXMemFullErr;
        return nullptr;
    }
    auto* block = static_cast<XHandleBlock*>(std::malloc(sizeof(XHandleBlock)));
    char* data = block ? static_cast<char*>(Allocate(size)) : nullptr;
    if (!data) {
        std::free(block);
        gMemError = kXMemFullErr;
        return nullptr;
    }
    *block = XHandleBlock { data, kXHandleMagic, size, size, 0 };
    gMemError = kXMemNoErr;
    return reinterpret_cast<char**>(block);
}

void XDisposeHandle(char** handle)
{
    XHandleBlock* block = Check(handle);
    if (!block)
        return;
    if (!block->data) {
        gMemError = kXMemNullPtrErr;
        return;
    }
    std::free(block->data);
    block->data = nullptr;
    block->magic = 0;
    std::free(block);
    gMemError = kXMemNoErr;
}

long XGetHandleSize(char** handle)
{
    XHandleBlock* block = Check(handle);
    if (!block)
        return 0;
    gMemError = kXMemNoErr;
    return block->size;
}

bool XSetHandleSize(char** handle, long newSize)
{
    XHandleBlock* block = Check(handle);
    if (!block)
        return false;
    if (block->state & 0x80) {
        gMemError = kXMemLockedErr;
        return false;
    }
    if (newSize < 0) {
        gMemError = kXMemFullErr;
        return false;
    }
    if (newSize != block->size) {
        if (newSize > block->capacity || block->size - newSize > kShrinkSlack) {
            void* data = std::realloc(block->data, newSize > 0 ? static_cast<size_t>(newSize) : 1);
            if (!data) {
                gMemError = kXMemFullErr;
                return false;
            }
            block->data = static_cast<char*>(data);
            block->capacity = newSize;
        }
        block->size = newSize;
    }
    gMemError = kXMemNoErr;
    return true;
}

void XHLock(char** handle)
{
    if (XHandleBlock* block = Check(handle)) {
        block->state |= 0x80;
        gMemError = kXMemNoErr;
    }
}

void XHUnlock(char** handle)
{
    if (XHandleBlock* block = Check(handle)) {
        block->state &= 0x7F;
        gMemError = kXMemNoErr;
    }
}

signed char XHGetState(char** handle)
{
    XHandleBlock* block = Check(handle);
    if (!block)
        return 0;
    gMemError = kXMemNoErr;
    return static_cast<signed char>(block->state);
}

void XHSetState(char** handle, signed char state)
{
    if (XHandleBlock* block = Check(handle)) {
        block->state = static_cast<uint8_t>(state);
        gMemError = kXMemNoErr;
    }
}

char* XNewPtr(long size)
{
    char* p = size < 0 ? nullptr : static_cast<char*>(Allocate(size));
    gMemError = p ? kXMemNoErr : kXMemFullErr;
    return p;
}

char* XNewPtrClear(long size)
{
    char* p = size < 0 ? nullptr : static_cast<char*>(std::calloc(size > 0 ? static_cast<size_t>(size) : 1, 1));
    gMemError = p ? kXMemNoErr : kXMemFullErr;
    return p;
}

void XDisposePtr(char* ptr)
{
    if (!ptr) {
        gMemError = kXMemNullPtrErr;
        return;
    }
    std::free(ptr);
    gMemError = kXMemNoErr;
}

int16_t XMemError()
{
    return gMemError;
}
