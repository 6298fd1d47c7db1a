#pragma once

// Interprocess messages between a service and its clients: reference-counted
// objects (dictionaries of string and data entries), connections over a
// Unix-domain socket in the user's runtime folder, and the service's main
// loop. A connection delivers its events one after the other on a thread of
// its own; a reply handler runs on that thread too.

#include "Plinth/RefCountedObj.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct xpc_type_s {
    const char* name;
};
using xpc_type_t = const xpc_type_s*;

namespace XPC {
extern const xpc_type_s kDictionaryType;
extern const xpc_type_s kStringType;
extern const xpc_type_s kDataType;
extern const xpc_type_s kErrorType;
extern const xpc_type_s kConnectionType;
}

#define XPC_TYPE_DICTIONARY (&XPC::kDictionaryType)
#define XPC_TYPE_STRING (&XPC::kStringType)
#define XPC_TYPE_DATA (&XPC::kDataType)
#define XPC_TYPE_ERROR (&XPC::kErrorType)
#define XPC_TYPE_CONNECTION (&XPC::kConnectionType)

// Root of every object. A create function hands out one reference, which
// the caller gives back with xpc_release; an object passed to a handler or
// returned by a get function is borrowed.
class xpc_object : public Vireo::RefCountedObj {
public:
    virtual xpc_type_t Type() const = 0;
};

using xpc_object_t = xpc_object*;
using xpc_connection_t = xpc_object_t;
using xpc_handler_t = std::function<void(xpc_object_t)>;
using xpc_connection_handler_t = void (*)(xpc_connection_t);
using xpc_finalizer_t = void (*)(void* value);
// Queues are not modelled: handlers run on the connection's own thread.
using dispatch_queue_t = void*;

xpc_object_t xpc_retain(xpc_object_t object);
void xpc_release(xpc_object_t object);
xpc_type_t xpc_get_type(xpc_object_t object);

xpc_object_t xpc_string_create(const char* string);
const char* xpc_string_get_string_ptr(xpc_object_t string);

xpc_object_t xpc_data_create(const void* bytes, size_t length);
const void* xpc_data_get_bytes_ptr(xpc_object_t data);
size_t xpc_data_get_length(xpc_object_t data);

xpc_object_t xpc_dictionary_create(const char* const* keys, const xpc_object_t* values, size_t count);
// Null when the message was not sent with a reply handler.
xpc_object_t xpc_dictionary_create_reply(xpc_object_t original);
// Retains a string or data value; a null value removes the key.
void xpc_dictionary_set_value(xpc_object_t dictionary, const char* key, xpc_object_t value);
xpc_object_t xpc_dictionary_get_value(xpc_object_t dictionary, const char* key);
void xpc_dictionary_set_string(xpc_object_t dictionary, const char* key, const char* string);
const char* xpc_dictionary_get_string(xpc_object_t dictionary, const char* key);
void xpc_dictionary_set_data(xpc_object_t dictionary, const char* key, const void* bytes, size_t length);
// Null and a length of 0 when the key holds no data.
const void* xpc_dictionary_get_data(xpc_object_t dictionary, const char* key, size_t* length);
size_t xpc_dictionary_get_count(xpc_object_t dictionary);

#define XPC_ERROR_KEY_DESCRIPTION "XPCErrorDescription"
namespace XPC {
xpc_object_t ConnectionInvalid();
xpc_object_t ConnectionInterrupted();
}
// The peer went away, refused the connection, or was never reached.
#define XPC_ERROR_CONNECTION_INVALID (XPC::ConnectionInvalid())
// The peer closed the connection while a reply was outstanding.
#define XPC_ERROR_CONNECTION_INTERRUPTED (XPC::ConnectionInterrupted())

// A client connection to the named service; it connects on resume. A name
// that begins with '/' is the socket's path itself.
xpc_connection_t xpc_connection_create_mach_service(const char* name, dispatch_queue_t targetq, uint64_t flags);
void xpc_connection_set_event_handler(xpc_connection_t connection, xpc_handler_t handler);
void xpc_connection_resume(xpc_connection_t connection);
// Closes the connection: pending replies and the event handler receive
// XPC_ERROR_CONNECTION_INVALID, then the handler is dropped.
void xpc_connection_cancel(xpc_connection_t connection);
void xpc_connection_send_message(xpc_connection_t connection, xpc_object_t message);
void xpc_connection_send_message_with_reply(xpc_connection_t connection, xpc_object_t message,
    dispatch_queue_t replyq, xpc_handler_t handler);
// Never call it from one of the same connection's handlers.
xpc_object_t xpc_connection_send_message_with_reply_sync(xpc_connection_t connection, xpc_object_t message);
void xpc_connection_set_context(xpc_connection_t connection, void* context);
void* xpc_connection_get_context(xpc_connection_t connection);
// Called with the context when the connection's last reference goes.
void xpc_connection_set_finalizer_f(xpc_connection_t connection, xpc_finalizer_t finalizer);

// Listens on the service's socket and hands every accepted connection of
// the same user to the handler; serves until SIGTERM or SIGINT, then
// closes every connection, removes the socket and exits.
[[noreturn]] void xpc_main(xpc_connection_handler_t handler);

// The service xpc_main listens for; a name that begins with '/' is the
// socket's path itself.
void XPC_SetServiceName(const std::string& name);
// The socket of a service: in $XDG_RUNTIME_DIR, else in a private folder
// under /tmp (created 0700). Empty, with a reason, when neither is usable.
std::string XPC_ServiceSocketPath(const std::string& name, std::string* why);

// A frame larger than this closes the connection that carries it.
constexpr size_t XPC_MAX_FRAME_BYTES = size_t(64) << 20;
