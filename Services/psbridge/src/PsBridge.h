#pragma once

#include "XPC/CGPSConverter.h"
#include "XPC/xpc.h"

#include <cstddef>

// The conversion service's side of one client connection: it lives in the
// connection's context from the first message on and goes with the
// connection's finalizer.
class PsBridge {
public:
    ~PsBridge();

    static void Listener(xpc_connection_t connection);
    static void HandleEvent(xpc_connection_t connection, xpc_object_t event);
    static PsBridge* Create(xpc_connection_t connection);
    static void Finalizer(void* context);

    void HandleEvent(xpc_connection_t connection, xpc_object_t event, const char* command);
    bool ConvertData(const void* bytes, size_t length, xpc_object_t* outData);

private:
    CGPSConverterRef converter = nullptr;
};
