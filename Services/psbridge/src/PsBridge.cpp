/*
 * Answers "convert" messages on XPC connections by turning PostScript into PDF. Listener installs
 * the handler, the static HandleEvent filters events and finds or creates the connection's bridge,
 * and the member overload converts and replies. One converter serves the requests of a connection
 * until the finalizer deletes the bridge.
 */
#include "PsBridge.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* kConversionFailed = "The PostScript data could not be converted to PDF.";

}

PsBridge::~PsBridge()
{
    if (converter)
        CFRelease(converter);
}

void PsBridge::Listener(xpc_connection_t connection)
{
    // The handler goes in before resume, because events can arrive as soon as the connection runs.
    xpc_connection_set_event_handler(connection, [connection](xpc_object_t event) { HandleEvent(connection, event); });
    xpc_connection_resume(connection);
}

void PsBridge::HandleEvent(xpc_connection_t connection, xpc_object_t event)
{
    auto* bridge = static_cast<PsBridge*>(xpc_connection_get_context(connection));
    if (xpc_get_type(event) == XPC_TYPE_ERROR)
        return;
    // A message that is no dictionary and one without a "msg" string both give null here and get
    // no reply.
    const char* command = xpc_get_type(event) == XPC_TYPE_DICTIONARY ? xpc_dictionary_get_string(event, "msg") : nullptr;
    if (!command)
        return;
    if (!bridge)
        bridge = Create(connection);
    bridge->HandleEvent(connection, event, command);
}

PsBridge* PsBridge::Create(xpc_connection_t connection)
{
    auto bridge = std::make_unique<PsBridge>();
    CGPSConverterCallbacks callbacks {};
    // Without a converter every conversion fails and is answered as failed.
    bridge->converter = CGPSConverterCreate(nullptr, &callbacks, nullptr);
    // The connection owns the object from here; its finalizer deletes it.
    PsBridge* owned = bridge.release();
    xpc_connection_set_context(connection, owned);
    xpc_connection_set_finalizer_f(connection, Finalizer);
    return owned;
}

void PsBridge::Finalizer(void* context)
{
    delete static_cast<PsBridge*>(context);
}

void PsBridge::HandleEvent(xpc_connection_t connection, xpc_object_t event, const char* command)
{
    if (std::strcmp(command, "convert") != 0)
        return;
    size_t length = 0;
    const void* bytes = xpc_dictionary_get_data(event, "PSData", &length);

    xpc_object_t data = nullptr;
    // The second attempt runs only if the first fails. ConvertData writes data on success alone,
    // so no object from a failed attempt is lost.
    bool converted = ConvertData(bytes, length, &data) || ConvertData(bytes, length, &data);

    xpc_object_t reply = xpc_dictionary_create_reply(event);
    // Without a reply object there is nobody to answer, so the finished PDF is dropped.
    if (!reply) {
        xpc_release(data);
        return;
    }
    // A failed conversion is answered too, without "PDFData", so that the
    // client's reply handler always runs and can tell it from success.
    if (converted)
        xpc_dictionary_set_value(reply, "PDFData", data);
    else
        xpc_dictionary_set_string(reply, "error", kConversionFailed);
    // The reply keeps its own reference to the PDF, so this one is given up whether or not it was
    // used.
    xpc_release(data);
    xpc_connection_send_message(connection, reply);
    xpc_release(reply);
}

bool PsBridge::ConvertData(const void* bytes, size_t length, xpc_object_t* outData)
{
    if (!converter)
        return false;
    // The provider reads the caller's bytes in place and has no release callback, so they must
    // stay valid until the conversion returns.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes, length, nullptr);
    CFMutableDataRef pdf = CFDataCreateMutable(kCFAllocatorDefault, 0);
    CGDataConsumerRef consumer = CGDataConsumerCreateWithCFData(pdf);

    bool ok = CGPSConverterConvert(converter, provider, consumer, nullptr);
    CFRelease(consumer);
    CFRelease(provider);
    // xpc_data_create copies the bytes, which lets the buffer be released below.
    if (ok)
        *outData = xpc_data_create(CFDataGetBytePtr(pdf), size_t(CFDataGetLength(pdf)));
    CFRelease(pdf);
    return ok;
}
