#pragma once

#include <cstdint>

// Relocatable memory blocks ("handles") and plain blocks on the ordinary
// heap, with the classic last-error value. A handle is the address of its
// block, whose first field points to the data, so *h is the data.

enum : int16_t {
    kXMemNoErr = 0,
    kXMemFullErr = -108,
    kXMemNilHandleErr = -109,
    kXMemNullPtrErr = -114,
    kXMemWrongHandleErr = -115,
    kXMemLockedErr = -117,
};

constexpr uint32_t kXHandleMagic = 0xCAFEFADE;
constexpr signed char kXHandleLocked = static_cast<signed char>(0x80);

struct XHandleBlock {
    char* data;
    uint32_t magic;
    long size;
    long capacity;
    uint8_t state;
};

char** XNewHandle(long size);
void XDisposeHandle(char** handle);
long XGetHandleSize(char** handle);
bool XSetHandleSize(char** handle, long newSize);
void XHLock(char** handle);
void XHUnlock(char** handle);
signed char XHGetState(char** handle);
void XHSetState(char** handle, signed char state);

char* XNewPtr(long size);
char* XNewPtrClear(long size);
void XDisposePtr(char* ptr);

// The last memory error of the process.
int16_t XMemError();
